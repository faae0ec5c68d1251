#include "levels/Kiss_Screen.h"
