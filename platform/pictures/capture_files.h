#pragma once
// Where the window puts the screenshots and recordings a user asks for, and their names.

#include <ctime>
#include <filesystem>
#include <string_view>

// The pictures folder of the user-dirs settings (XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs) if it exists, else
// ~/Pictures if it exists, else the current folder.
std::filesystem::path PicturesFolder();

// A name in `folder` that no file has yet and that sorts by time: vivarix-YYYYMMDD-HHMMSS.EXT
// from the local time `when`, with _2, _3, ... after the time (sorting after the first) if that
// name is taken.
std::filesystem::path NewCaptureFile(const std::filesystem::path& folder, std::time_t when,
                                     std::string_view extension);
