#pragma once
// bgolly (Debian's golly package, installed by scripts/setup.sh --tests) as a peer reader of
// pattern files.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace golly {

constexpr const char* Bgolly = "/usr/bin/bgolly";

// bgolly's own reading of `file`, written back as RLE to `out`; false when it failed.
inline bool RunBgolly(const std::filesystem::path& file, const std::filesystem::path& out) {
    pid_t child = fork();
    if (child == 0) {
        // bgolly reports each generation and the file it wrote.
        if (freopen("/dev/null", "w", stdout) == nullptr ||
            freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(127);
        }
        execl(Bgolly, Bgolly, "-m", "0", "-o", out.c_str(), file.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace golly
