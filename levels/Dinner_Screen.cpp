#include "levels/Dinner_Screen.h"
