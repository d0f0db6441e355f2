/*
 * Chooses the folder for captures, makes time-stamped names in it and gives a finished file its
 * final name. NewCaptureFile merely looks for a name that is free at that moment and reserves
 * nothing, so NameCapture tries names again once the content is complete, this time in exclusive
 * mode, and hands the name it got back through the caller's `path`. Failures to name or write a
 * file travel as text, with an empty string for success.
 */
#include "platform/pictures/capture_files.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps is_directory from throwing, so a path that is missing or cannot be
// examined just counts as no folder.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// One line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures" or ="/an/absolute/path", the
// quoted text shell-escaped. Empty when the line is not that setting.
fs::path PicturesSetting(const std::string& line, const fs::path& home) {
    constexpr std::string_view Key = "XDG_PICTURES_DIR=\"";
    constexpr std::string_view HomePrefix = "$HOME";
    if (line.compare(0, Key.size(), Key) != 0) {
        return {};
    }
    std::string value;
    // Stops at the first unescaped quote; a backslash is dropped and the character after it kept,
    // so `a\"b` yields `a"b`.
    for (std::size_t i = Key.size(); i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value += line[i];
    }
    // With home /home/me, "$HOME/Pictures" becomes "/home/me" + "/Pictures". The strings are
    // joined because the `/` operator of fs::path would let the absolute "/Pictures" replace the
    // home folder.
    if (value.compare(0, HomePrefix.size(), HomePrefix) == 0) {
        return home.empty() ? fs::path{}
                            : fs::path(home.string() + value.substr(HomePrefix.size()));
    }
    return value.empty() || value[0] != '/' ? fs::path{} : fs::path(value);
}

fs::path FolderFromSettings(const fs::path& home) {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over like an unset one.
    const fs::path config = config_home != nullptr && config_home[0] == '/'
                                ? fs::path(config_home)
                                : (home.empty() ? fs::path{} : home / ".config");
    if (config.empty()) {
        return {};
    }
    std::ifstream settings(config / "user-dirs.dirs");
    fs::path folder;
    for (std::string line; std::getline(settings, line);) {
        const fs::path setting = PicturesSetting(line, home);
        if (!setting.empty()) {
            folder = setting; // as the shell that reads the file would, the last one counts
        }
    }
    return folder;
}

} // namespace

fs::path PicturesFolder() {
    const char* home_text = std::getenv("HOME");
    const fs::path home = home_text != nullptr ? fs::path(home_text) : fs::path{};
    const fs::path configured = FolderFromSettings(home);
    if (IsFolder(configured)) {
        return configured;
    }
    if (!home.empty() && IsFolder(home / "Pictures")) {
        return home / "Pictures";
    }
    // A current folder that was removed has no path: "." names it still, and a file made there
    // fails as any other write does.
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? fs::path(".") : here;
}

namespace {

// The n-th name of a capture: BASE.EXT, then BASE_2.EXT, BASE_3.EXT, ...
fs::path CaptureName(const fs::path& folder, const std::string& base, std::string_view extension,
                     int n) {
    std::string name = base;
    if (n > 1) {
        name.append("_").append(std::to_string(n));
    }
    return folder / name.append(".").append(extension);
}

// Far more captures than anyone makes in one second.
constexpr int MaxCaptureNames = 1000;

} // namespace

fs::path NewCaptureFile(const fs::path& folder, std::time_t when, std::string_view extension) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "vivarix-%Y%m%d-%H%M%S", &local);
    fs::path path = CaptureName(folder, stamp, extension, 1);
    std::error_code error;
    // symlink_status looks at a link itself, so even one that points nowhere makes the name count
    // as taken.
    for (int n = 2; fs::exists(fs::symlink_status(path, error)) && n <= MaxCaptureNames; ++n) {
        path = CaptureName(folder, stamp, extension, n);
    }
    return path;
}

std::string NameCapture(PendingFile& file, std::string& path, CaptureNaming naming) {
    if (naming == CaptureNaming::Replace) {
        return NamePendingFile(file, path, Naming::Replace);
    }
    const fs::path wanted(path);
    const std::string base = wanted.stem().string();
    // extension() includes the dot, which CaptureName adds itself. `path` must have an extension
    // here: substr(1) throws on an empty string.
    const std::string extension = wanted.extension().string().substr(1);
    std::string reason;
    for (int n = 1; n <= MaxCaptureNames; ++n) {
        const std::string name = CaptureName(wanted.parent_path(), base, extension, n).string();
        reason = NamePendingFile(file, name, Naming::Exclusive);
        // Only a taken name is worth another try; success or a different failure ends the loop,
        // and `path` changes on success alone.
        if (reason != FileExistsReason) {
            if (reason.empty()) {
                path = name;
            }
            break;
        }
    }
    return reason;
}

std::string SaveNewCapture(std::string& path, std::string_view content) {
    // The lambda holds `path` by reference, so the name NameCapture settles on reaches the caller.
    return WriteWholeFile(path, content, [&](PendingFile& file) {
        return NameCapture(file, path, CaptureNaming::NewCapture);
    });
}

std::string SavedOrWhyNot(const std::string& name, const std::string& problem) {
    return problem.empty() ? "saved " + name : CannotWrite(name, problem);
}
