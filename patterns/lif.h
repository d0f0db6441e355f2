#pragma once
// The .LIF pattern files: the save dialog, the load dialog and the existence test.

#include <string_view>

void WriteLifeFile();
void ReadLifeFile();
bool FileExists(std::string_view name);
