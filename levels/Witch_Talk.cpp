#include "levels/Witch_Talk.h"
