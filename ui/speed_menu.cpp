#include "ui/program.h"

void SpeedMenu() {}
