#include "ui/program.h"

void ShowAbout() {}
