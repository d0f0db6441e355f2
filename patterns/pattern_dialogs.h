#pragma once
// The pattern files: the save dialog (.LIF), the load dialog (.LIF and the public formats of
// pattern_formats.h) and the existence test.

#include <string_view>

void WriteLifeFile();
void ReadLifeFile();
bool FileExists(std::string_view name);
