// Saves that the host cuts short, through the program itself: a file-size limit and a kill.
// Neither may end in a file cut short, a temporary file left behind or an old file lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"

namespace {

using scenario::Repeat;
using scratch_files::FileText;
using scratch_files::FolderNames;
using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

// From the title page into the Edit menu, then `saves` times the whole field to A.LIF (its
// start-up cells, a few dozen lines), then back to the main menu and quit.
std::string SaveScript(int saves) {
    std::string save = "wd{Enter}A{Enter}" + Repeat("{Left}", 40) + Repeat("{Up}", 49) + " " +
                       Repeat("{Right}", 159) + Repeat("{Down}", 98) + " ";
    return "xe" + Repeat(save, saves) + "{F1}q";
}

// Starts vivarix-headless on the script in `folder`; `limit_bytes` > 0 sets a file-size limit
// with SIGXFSZ as a shell leaves it; `own_group` makes it the leader of a process group of its
// own, as a shell's job is.
pid_t StartHeadless(const std::string& script, const ScratchFolder& folder, rlim_t limit_bytes = 0,
                    bool own_group = false) {
    std::string binary = VIVARIX_BINARY_DIR "/vivarix-headless";
    std::string dir = folder.path().string();
    pid_t child = fork();
    if (child == 0) {
        if (own_group) {
            setpgid(0, 0);
        }
        if (limit_bytes > 0) {
            signal(SIGXFSZ, SIG_DFL);
            rlimit limit = {limit_bytes, limit_bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execl(binary.c_str(), binary.c_str(), "--script", script.c_str(), "--dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int WaitStatus(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Waits for every child and for every process orphaned under this one: a save's helper process
// may finish its rename after the program was killed.
void ReapAll() {
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
}

class SaveFaults : public testing::Test {
  protected:
    void SetUp() override { script_ = (scripts_ / "save.txt").string(); }

    ScratchFolder scripts_;
    std::string script_;
};

TEST_F(SaveFaults, FileSizeLimitIsReportedAndTheOldFileSurvives) {
    ScratchFolder folder;
    WriteFile(folder / "A.LIF", "old\r\n");
    // The failed save shows its reason and waits for a key: "x" goes back to the Edit menu.
    WriteFile(script_, "xewd{Enter}A{Enter}" + Repeat("{Left}", 40) + Repeat("{Up}", 49) + " " +
                           Repeat("{Right}", 159) + Repeat("{Down}", 98) + " x{F1}q");
    int status = WaitStatus(StartHeadless(script_, folder, 16));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"A.LIF"});
    EXPECT_EQ(FileText(folder / "A.LIF"), "old\r\n");
}

// Killed at any moment of a run that saves again and again, the program leaves A.LIF either
// absent or whole, and nothing else.
TEST_F(SaveFaults, KilledDuringSavesLeavesNoTemporaryFile) {
    WriteFile(script_, SaveScript(30));
    std::string whole;
    long run_micros = 0; // how long a whole run takes: the kills fall anywhere within it
    {
        ScratchFolder folder;
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(WaitStatus(StartHeadless(script_, folder)), 0);
        run_micros = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
        whole = FileText(folder / "A.LIF");
        ASSERT_GT(whole.size(), 20u);
    }
    // The program's orphans come to this process rather than to init, so that ReapAll sees
    // them end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::mt19937 random(17);
    int killed_with_file = 0;
    for (int round = 0; round < 200; ++round) {
        ScratchFolder folder;
        pid_t child = StartHeadless(script_, folder);
        usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(run_micros + 1)));
        kill(child, SIGKILL);
        ReapAll();
        std::vector<std::string> names = FolderNames(folder.path());
        if (names.empty()) {
            continue;
        }
        ASSERT_EQ(names, std::vector<std::string>{"A.LIF"}) << "round " << round;
        ASSERT_EQ(FileText(folder / "A.LIF"), whole) << "round " << round;
        ++killed_with_file;
    }
    // Most kills land after the first save: the test saw saves being cut short.
    EXPECT_GT(killed_with_file, 20);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Pictures, recordings and dumps under a file-size limit fail with the reason, as a full disk
// fails them: the runner ends with status 2 rather than by SIGXFSZ, and no file is cut short,
// left behind or lost.
TEST_F(SaveFaults, PicturesUnderAFileSizeLimitFailWholeAndTheOldFileSurvives) {
    const char* items[] = {"{shot %}", "{shot43 %}", "{record %}{wait 5}{stop}", "{dump %}"};
    for (const char* item : items) {
        ScratchFolder folder;
        const std::string path = (folder / "OUT").string();
        WriteFile(path, "old");
        std::string keys = std::string("x") + item + "q";
        keys.replace(keys.find('%'), 1, path);
        WriteFile(script_, keys);
        int status = WaitStatus(StartHeadless(script_, folder, 16));
        ASSERT_TRUE(WIFEXITED(status)) << item << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << item;
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"OUT"}) << item;
        EXPECT_EQ(FileText(path), "old") << item;
    }
}

// The whole process group killed (a desktop's session end, kill -- -PGID) may take the helper
// that renames a save with it and leave a complete hidden copy; the next save in that folder
// removes it. A.LIF is whole, or absent, at every moment.
TEST_F(SaveFaults, CopiesLeftByKilledGroupsGoWithTheNextSave) {
    WriteFile(script_, SaveScript(20));
    ScratchFolder folder;
    ASSERT_EQ(WaitStatus(StartHeadless(script_, folder)), 0);
    const std::string whole = FileText(folder / "A.LIF");
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::mt19937 random(23);
    for (int round = 0; round < 60; ++round) {
        pid_t child = StartHeadless(script_, folder, 0, true);
        usleep(static_cast<useconds_t>(1000 + random() % 40000));
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        ReapAll();
        for (const std::string& name : FolderNames(folder.path())) {
            if (name != "A.LIF") {
                ASSERT_EQ(name.rfind(".vivarix-", 0), 0u) << "round " << round << ": " << name;
            }
        }
        ASSERT_EQ(FileText(folder / "A.LIF"), whole) << "round " << round;
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    WriteFile(script_, SaveScript(1));
    ASSERT_EQ(WaitStatus(StartHeadless(script_, folder)), 0);
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"A.LIF"});
    EXPECT_EQ(FileText(folder / "A.LIF"), whole);
}

} // namespace
