// Where the window saves screenshots and recordings, and what it names them.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures/capture_files.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

// Sets an environment variable for one scope, and puts the old value back.
class ScopedVariable {
  public:
    // Takes the old value as a string before setting the new one, because setenv may invalidate
    // the pointer getenv returned. The name is kept only as a pointer, so it has to outlive the
    // object; the tests pass literals.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        setenv(name, value.c_str(), 1);
    }
    // A variable that was not set is removed again and not set to an empty text, since code that
    // reads it can tell the two apart.
    ~ScopedVariable() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    // Tells an unset variable from one set to an empty text; old_ is empty for both.
    bool had_;
    std::string old_;
};

// Checks the order in which PicturesFolder looks: the folder the settings name if it exists, then
// Pictures under the home folder, then the current folder. Most cases that expect the settings'
// folder also make a Pictures folder, so a setting that was missed would show.
TEST(CaptureFiles, PicturesFolderFromTheSettingsThenPicturesThenHere) {
    struct Case {
        const char* name;
        const char* settings; // user-dirs.dirs; nullptr: none
        const char* folders;  // made under the home folder, blank-separated
        const char* expected; // under the home folder; "." the current folder
    };
    // An @ in the settings stands for the home folder's path, which is known only at run time. In
    // the commented case the folder Bilder does exist, so only the comment sign keeps it from
    // being chosen.
    const Case cases[] = {
        {"the settings' folder under $HOME",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "Bilder Pictures", "Bilder"},
        {"an absolute folder, shell-escaped", "XDG_PICTURES_DIR=\"@/My\\\"Shots\\\"\"\n",
         "My\"Shots\" Pictures", "My\"Shots\""},
        {"the last setting counts", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         "A B", "B"},
        {"a setting that names no folder", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", "Pictures",
         "Pictures"},
        {"a commented setting", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder Pictures",
         "Pictures"},
        {"no settings", nullptr, "Pictures", "Pictures"},
        {"no settings and no Pictures", nullptr, "", "."},
    };
    for (const Case& c : cases) {
        const ScratchFolder home;
        const ScratchFolder here;
        fs::create_directories(home / ".config");
        const std::string home_text = home.path().string();
        if (c.settings != nullptr) {
            std::string settings = c.settings;
            for (std::size_t at; (at = settings.find('@')) != std::string::npos;) {
                settings.replace(at, 1, home_text);
            }
            WriteFile(home / ".config" / "user-dirs.dirs", settings);
        }
        std::string folders = c.folders;
        // Splits the names at blanks. For "Bilder Pictures" the first name ends at 6 and the
        // second starts at 7 and ends at 15; start then becomes 16 and the loop stops. An empty
        // list makes no folder.
        for (std::size_t start = 0; start < folders.size();) {
            std::size_t end = folders.find(' ', start);
            end = end == std::string::npos ? folders.size() : end;
            fs::create_directories(home / folders.substr(start, end - start));
            start = end + 1;
        }
        const ScopedVariable home_variable("HOME", home_text);
        // If this were set, the settings would be looked for there and not in the .config folder
        // written above.
        unsetenv("XDG_CONFIG_HOME");
        const fs::path old_current = fs::current_path();
        // The current folder belongs to the whole process. It is put back right after the call,
        // before the check and before the scratch folder it points to goes out of scope.
        fs::current_path(here.path());
        const fs::path found = PicturesFolder();
        fs::current_path(old_current);
        const fs::path expected = std::string(c.expected) == "." ? here.path() : home / c.expected;
        EXPECT_EQ(found, expected) << c.name;
    }
}

// The process stands in a folder that has been deleted, so asking for the current path fails and
// fs::current_path() would throw. The home folder has neither settings nor Pictures, which forces
// the last fallback, and the answer must then be the relative "." and not an exception.
TEST(CaptureFiles, ARemovedCurrentFolderIsStillHere) {
    const ScratchFolder home;
    const ScratchFolder scratch;
    const ScopedVariable home_variable("HOME", home.path().string());
    unsetenv("XDG_CONFIG_HOME");
    const fs::path old_current = fs::current_path();
    fs::create_directories(scratch / "gone");
    fs::current_path(scratch / "gone");
    fs::remove(scratch / "gone");
    fs::path found;
    EXPECT_NO_THROW(found = PicturesFolder());
    fs::current_path(old_current);
    EXPECT_EQ(found, fs::path("."));
}

// The settings file lies directly in the folder XDG_CONFIG_HOME names, while $HOME inside it still
// means the home folder. Pictures exists as well, so a search that missed the settings would
// return that one.
TEST(CaptureFiles, SettingsFolderFollowsXdgConfigHome) {
    const ScratchFolder home;
    const ScratchFolder config;
    fs::create_directories(home / "Shots");
    fs::create_directories(home / "Pictures");
    WriteFile(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    const ScopedVariable home_variable("HOME", home.path().string());
    const ScopedVariable config_variable("XDG_CONFIG_HOME", config.path().string());
    EXPECT_EQ(PicturesFolder(), home / "Shots");
}

TEST(CaptureFiles, NamesSortByTimeAndNeverReplaceAFile) {
    // The name is made from local time, so the zone is fixed and tzset makes the C library take it
    // over. Otherwise the expected hour would depend on the machine.
    const ScopedVariable zone("TZ", "UTC");
    tzset();
    const ScratchFolder dir;
    constexpr time_t When = 1797934503; // 22 December 2026, 10:15:03 UTC
    const fs::path first = NewCaptureFile(dir.path(), When, "png");
    EXPECT_EQ(first, dir / "vivarix-20261222-101503.png");
    // A name counts as taken only once a file has it, so the file must be written before the next
    // name is asked for. The number belongs to the full name with its extension: the gif of the
    // same second gets none.
    WriteFile(first, "taken");
    const fs::path second = NewCaptureFile(dir.path(), When, "png");
    EXPECT_EQ(second, dir / "vivarix-20261222-101503_2.png");
    WriteFile(second, "taken");
    EXPECT_EQ(NewCaptureFile(dir.path(), When, "png"), dir / "vivarix-20261222-101503_3.png");
    EXPECT_EQ(NewCaptureFile(dir.path(), When, "gif"), dir / "vivarix-20261222-101503.gif");
    // Within the second and beyond, the names sort in the order they were taken.
    EXPECT_LT(first.filename().string(), second.filename().string());
    EXPECT_LT(second.filename().string(),
              NewCaptureFile(dir.path(), When + 1, "png").filename().string());
}

// A name taken while the picture was being made, by a file or by a link planted there, is
// neither replaced nor written through: the picture takes the next free name. The runner's
// pictures, named by the script, replace a file of their name (a link itself, not its target).
TEST(CaptureFiles, ANameTakenMeanwhileIsNeverWrittenThrough) {
    const ScratchFolder dir;
    const fs::path victim = dir / "victim";
    WriteFile(victim, "precious");
    struct Case {
        const char* what;
        CaptureNaming naming;
        bool plant_link;   // a link to the victim, else a file, at the wanted name
        const char* named; // the name the picture gets
    };
    const Case cases[] = {
        {"new capture, link planted", CaptureNaming::NewCapture, true, "shot_2.png"},
        {"new capture, file planted", CaptureNaming::NewCapture, false, "shot_2.png"},
        {"replaced, link planted", CaptureNaming::Replace, true, "shot.png"},
        {"replaced, file planted", CaptureNaming::Replace, false, "shot.png"},
    };
    // The wanted name is taken before the picture is named, as it would be if someone had been
    // quicker. Each case has a folder of its own, so the list of names in it can be checked
    // exactly.
    for (const Case& c : cases) {
        const ScratchFolder shots;
        const fs::path wanted = shots / "shot.png";
        if (c.plant_link) {
            fs::create_symlink(victim, wanted);
        } else {
            WriteFile(wanted, "other");
        }
        PendingFile file;
        // The pending file is opened with the folder alone and gets its name only after the
        // picture has been written. These calls return an error text, and an empty one means
        // success.
        ASSERT_EQ(OpenPendingFile(shots.path().string(), file), "") << c.what;
        ASSERT_EQ(WritePendingFile(file, "picture"), "") << c.what;
        // NameCapture reads the wanted name from path and writes back the one it used, which for a
        // new capture may be another: shot.png goes in and shot_2.png comes out.
        std::string path = wanted.string();
        EXPECT_EQ(NameCapture(file, path, c.naming), "") << c.what;
        ClosePendingFile(file);
        EXPECT_EQ(path, (shots / c.named).string()) << c.what;
        EXPECT_EQ(scratch_files::FileText(shots / c.named), "picture") << c.what;
        EXPECT_EQ(scratch_files::FileText(victim), "precious") << c.what;
        // For a new capture, whatever was planted must still be there and of the same kind. The
        // exact list of names also shows that the pending file leaves no extra name behind.
        if (c.naming == CaptureNaming::NewCapture) {
            EXPECT_EQ(fs::is_symlink(wanted), c.plant_link) << c.what;
            EXPECT_EQ(scratch_files::FolderNames(shots.path()),
                      (std::vector<std::string>{"shot.png", "shot_2.png"}))
                << c.what;
        } else {
            EXPECT_EQ(scratch_files::FolderNames(shots.path()),
                      std::vector<std::string>{"shot.png"})
                << c.what;
        }
    }
}

// The name a new capture gets skips a link planted at the name of its second, dangling or not.
TEST(CaptureFiles, NewNamesSkipLinks) {
    const ScopedVariable zone("TZ", "UTC");
    tzset();
    const ScratchFolder dir;
    constexpr time_t When = 1797934503;
    // The target does not exist. A check that follows links would call this name free, so the link
    // itself has to count as taking it.
    fs::create_symlink(dir / "nowhere", dir / "vivarix-20261222-101503.png");
    EXPECT_EQ(NewCaptureFile(dir.path(), When, "png"), dir / "vivarix-20261222-101503_2.png");
}

} // namespace
