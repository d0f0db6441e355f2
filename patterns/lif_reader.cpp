/*
 * Loading does nothing here, and every name counts as absent.
 */
#include "patterns/lif.h"

void ReadLifeFile() {}
bool FileExists(std::string_view) { return false; }
