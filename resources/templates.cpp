#include "resources/templates.h"
