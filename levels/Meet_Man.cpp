#include "levels/Meet_Man.h"
