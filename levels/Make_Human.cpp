#include "levels/Make_Human.h"
