#include "view/plot_step.h"
