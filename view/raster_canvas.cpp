#include "view/raster_canvas.h"
