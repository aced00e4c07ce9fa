#include "model/calculation_run.h"
