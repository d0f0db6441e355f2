// libFuzzer entry: any bytes as a pattern file, the first byte picking its format.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/lif_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure =
        CheckFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
