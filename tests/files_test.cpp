// DOS-like files: typed names resolved as DOS would, files read whole, the collection's folder.

#include "platform/pc/files.h"

#include "tests/support/scratch_files.h"
#include "tests/support/work_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using scratch_files::FileText;
using scratch_files::WriteFile;

using FilesTest = WorkFolderTest;

// The names are typed with root_/work as the current folder and root_/collection as the fallback.
// Each case is checked by the text of the file found, since one name can exist in both places and
// the path alone would not say which was meant.
TEST_F(FilesTest, TypedNamesResolveAsDosWould) {
    WriteFile("GLIDER.LIF", "work glider");
    fs::create_directories("Sub/Deeper");
    WriteFile("Sub/Inner.LIF", "inner");
    WriteFile("Sub/Deeper/LAST.LIF", "last");
    fs::create_directories("DIR.LIF");
    WriteFile(root_ / "collection/GLIDER.LIF", "collection glider");
    WriteFile(root_ / "collection/COLL.LIF", "collection");
    // A pipe exists under its name but is no regular file. Opening one for reading normally waits
    // for a writer, so a lookup that did so would hang here rather than fail.
    ASSERT_EQ(mkfifo("PIPE.LIF", 0644), 0);
    // Made neither in name order nor against it, so that the order the folder lists them in
    // tells nothing: each holds its own name.
    for (const char* name : {"case.LIF", "Case.lif", "CASE.lif", "CaSE.LIF", "cASE.lif"}) {
        WriteFile(name, name);
    }
    std::string absolute = (root_ / "work").string();

    struct Case {
        const char* what;
        std::string typed;
        std::string content; // of the file found; empty: not found
    };
    // The embedded NUL case passes its length: 10 characters of GLIDER.LIF, the NUL and the X make
    // 12. Without it the string would end at the NUL and become a name that is found. In the last
    // case no variant matches the typed letters exactly, and capitals sort before small letters,
    // so CASE.lif comes before CaSE.LIF, Case.lif and the two starting with a small c.
    const Case cases[] = {
        {"exact name, current folder before the collection", "GLIDER.LIF", "work glider"},
        {"other letter case", "glider.lif", "work glider"},
        {"backslash folders", "SUB\\INNER.LIF", "inner"},
        {"slash folders, case per part", "sub/deeper/last.lif", "last"},
        {"mixed separators", "sub\\Deeper/Last.Lif", "last"},
        {"doubled separator", "Sub\\\\Inner.LIF", "inner"},
        {"parent folder", "..\\work\\glider.lif", "work glider"},
        {"absolute name", absolute + "\\glider.LIF", "work glider"},
        {"relative name from the collection", "coll.lif", "collection"},
        {"missing file", "MISSING.LIF", ""},
        {"missing folder", "NODIR\\GLIDER.LIF", ""},
        {"a file is no folder", "GLIDER.LIF\\X.LIF", ""},
        {"a folder is no file", "DIR.LIF", ""},
        {"a named pipe is no file", "PIPE.LIF", ""},
        {"trailing separator", "GLIDER.LIF\\", ""},
        {"empty name", "", ""},
        {"only a separator", "\\", ""},
        {"embedded NUL", std::string("GLIDER.LIF\0X", 12), ""},
        {"wildcards are no wildcards", "GLID*.LIF", ""},
        {"no shell expansion", "$(echo GLIDER.LIF)", ""},
        {"of several case variants the first in name order", "cAsE.lIf", "CASE.lif"},
    };
    for (const Case& c : cases) {
        std::string path = FindReadTarget(c.typed).path;
        // Empty content marks a name that must not be found, so no file in the tree that a case
        // expects to find may be empty.
        if (c.content.empty()) {
            EXPECT_EQ(path, "") << c.what;
        } else {
            EXPECT_EQ(FileText(path), c.content) << c.what;
        }
    }
}

// An entry that cannot be read says why, and a name that leads to one in the current folder
// is not looked for in the collection.
TEST_F(FilesTest, EntriesThatCannotBeReadSayWhy) {
    fs::create_directories("DIR.LIF");
    ASSERT_EQ(mkfifo("PIPE.LIF", 0644), 0);
    // The link leads to a device, which is neither a folder nor a regular file, so the reason has
    // to come from what the link leads to.
    fs::create_symlink("/dev/null", "NULL.LIF");
    fs::create_symlink("NOWHERE.LIF", "DANGLING.LIF");
    // A link to itself can never be resolved: the system gives up with an error, unlike the
    // dangling link, whose target is simply missing.
    fs::create_symlink("LOOP.LIF", "LOOP.LIF");
    // The collection holds readable files under the same names, so a lookup that went on past the
    // current folder's entry would return a path and fail the check for an empty one.
    WriteFile(root_ / "collection/LOOP.LIF", "collection loop");
    fs::create_directories("GLIDER.LIF");
    WriteFile(root_ / "collection/GLIDER.LIF", "collection glider");
    WriteFile(root_ / "collection/DANGLING.LIF", "collection dangling");
    struct Case {
        const char* typed;
        std::string reason;
    };
    const Case cases[] = {
        {"dir.lif", "not a file"},    {"PIPE.LIF", "not a file"},
        {"null.lif", "not a file"},   {"glider.lif", "not a file"},
        {"MISSING.LIF", "not found"}, {"loop.lif", "too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        FileTarget target = FindReadTarget(c.typed);
        EXPECT_EQ(target.path, "") << c.typed;
        EXPECT_EQ(target.reason, c.reason) << c.typed;
    }
    // A link that leads nowhere is no entry: the collection's file is found.
    EXPECT_EQ(FileText(FindReadTarget("DANGLING.LIF").path), "collection dangling");
}

// Root reads any file whatever its permission bits: the file is looked for by a user who may
// not read it.
TEST_F(FilesTest, FileWithoutReadPermissionSaysSo) {
    WriteFile("SECRET.LIF", "d\r\n0  0\r\n");
    WriteFile(root_ / "collection/SECRET.LIF", "collection secret");
    fs::permissions("SECRET.LIF", fs::perms::none);
    // After the child changes user it needs search permission on each folder along the way.
    // Without it the refusal could come from a folder instead of from the file.
    fs::permissions(root_.path(), static_cast<fs::perms>(0755));
    fs::permissions(root_ / "work", static_cast<fs::perms>(0755));
    fs::permissions(root_ / "collection", static_cast<fs::perms>(0755));
    // A process that gives up root cannot take it back, so only a child does it and the test
    // itself keeps its rights.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        FileTarget target = FindReadTarget("secret.lif");
        // The child reports by exit code alone: 0 for the expected answer, 1 for another one, 2
        // when the user could not be changed. _exit ends it without running the test program's
        // exit handlers a second time.
        _exit(target.path.empty() && target.reason == "permission denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so a child killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FilesTest, AbsoluteNamesDoNotFallBackToTheCollection) {
    WriteFile(root_ / "collection/COLL.LIF", "collection");
    // The leading separator makes the name absolute. The second check shows that the collection
    // does hold the file, so the first one fails to find it for that reason alone.
    EXPECT_EQ(FindReadTarget("\\COLL.LIF").path, "");
    EXPECT_NE(FindReadTarget("COLL.LIF").path, "");
}

TEST_F(FilesTest, CollectionFolderBesideTheExecutableOrInShare) {
    SetCollectionFolder("");
    fs::create_directories(root_ / "a/bin");
    EXPECT_EQ(FindCollectionFolder((root_ / "a/bin").string()), "");
    fs::create_directories(root_ / "a/share/vivarix/patterns");
    // fs::equivalent compares the folders themselves, not their spelling, so a result that goes
    // through ".." passes too.
    EXPECT_TRUE(fs::equivalent(FindCollectionFolder((root_ / "a/bin").string()),
                               root_ / "a/share/vivarix/patterns"));
    // The share folder is still there, so this shows that the one beside the executable wins.
    fs::create_directories(root_ / "a/bin/patterns");
    EXPECT_TRUE(
        fs::equivalent(FindCollectionFolder((root_ / "a/bin").string()), root_ / "a/bin/patterns"));
    EXPECT_EQ(FindCollectionFolder(""), "");
}

TEST_F(FilesTest, ReadTextFileRefusesWhatIsNoPatternFile) {
    std::string content = "stale";
    WriteFile("SMALL.LIF", "d\r\n1  2\r\n");
    // An empty result means success; otherwise it is the reason for the refusal.
    EXPECT_EQ(ReadTextFile("SMALL.LIF", content), "");
    EXPECT_EQ(content, "d\r\n1  2\r\n");

    // A sparse file costs no disk space and is far beyond any pattern.
    WriteFile("HUGE.LIF", "");
    fs::resize_file("HUGE.LIF", 2 * MaxTextFileBytes);
    EXPECT_EQ(ReadTextFile("HUGE.LIF", content), "file too large");
    // The text of SMALL.LIF was still in content before this call, so a refused file must also
    // clear it.
    EXPECT_EQ(content, "");

    fs::create_directories("DIR.LIF");
    EXPECT_EQ(ReadTextFile("DIR.LIF", content), "not a file");
    EXPECT_EQ(ReadTextFile("GONE.LIF", content), "not found");
}

} // namespace
