#include "util/tools.h"
