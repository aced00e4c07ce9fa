#include "view/scene.h"
