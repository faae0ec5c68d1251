#include "levels/Birthday_Party.h"
