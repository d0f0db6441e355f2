/*
 * Saving does nothing here: nothing is asked for or written.
 */
#include "patterns/lif.h"

void WriteLifeFile() {}
