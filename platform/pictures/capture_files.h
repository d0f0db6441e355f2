#pragma once
// Where the window puts the screenshots and recordings a user asks for, and their names.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/whole_file/whole_file.h"

// The pictures folder of the user-dirs settings (XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs) if it exists, else
// ~/Pictures if it exists, else the current folder.
std::filesystem::path PicturesFolder();

// A name in `folder` that no file has yet and that sorts by time: vivarix-YYYYMMDD-HHMMSS.EXT
// from the local time `when`, with _2, _3, ... after the time (sorting after the first) if that
// name is taken.
std::filesystem::path NewCaptureFile(const std::filesystem::path& folder, std::time_t when,
                                     std::string_view extension);

// How a finished picture file is named: replacing a file of its name (the runner's, named by the
// script), or as a new capture, never over anything: when its name was taken while it was being
// made (a link planted there included), the next of NewCaptureFile's names that is free.
enum class CaptureNaming { Replace, NewCapture };

// Names the complete picture `file` (platform/whole_file/whole_file.h) `path`, or the name it got
// instead. Returns the reason it failed, if it did.
std::string NameCapture(PendingFile& file, std::string& path, CaptureNaming naming);

// `content` as a new capture file named `path`, or the name it got instead.
std::string SaveNewCapture(std::string& path, std::string_view content);

// What a front end says of a capture file once it is done: "saved NAME", or "cannot write NAME:
// PROBLEM" when `problem` says why it could not be.
std::string SavedOrWhyNot(const std::string& name, const std::string& problem);
