#include "view/number_text.h"
