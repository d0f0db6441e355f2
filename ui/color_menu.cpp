#include "ui/program.h"

void ColorMenu() {}
