/*
 * Packs a field into a strip of bits and steps it a 64-bit word at a time. A table lists this step
 * beside the wider ones, each with a check to call before its generation runs.
 */
#include "bench/bitsliced_bound.h"

#include <cstring>
#include <iterator>

namespace {

struct ScalarOps {
    // Rows 1 to 96 take 1920 bytes, which is 240 whole words, so the last store ends exactly at
    // row 97.
    static constexpr int Lanes = 1;
    using Vector = std::uint64_t;
    static Vector Load(const void* p) {
        Vector v;
        // Blocks start at byte 20, so words are often unaligned; memcpy allows that.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void Store(void* p, Vector v) { std::memcpy(p, &v, sizeof v); }
    static Vector And(Vector a, Vector b) { return a & b; }
    static Vector Or(Vector a, Vector b) { return a | b; }
    static Vector Xor(Vector a, Vector b) { return a ^ b; }
    // Inverts the first operand, as the AVX intrinsics do.
    static Vector AndNot(Vector a, Vector b) { return ~a & b; }
    template <int kBits> static Vector ShiftRight(Vector v) { return v >> kBits; }
    template <int kBits> static Vector ShiftLeft(Vector v) { return v << kBits; }
};

} // namespace

namespace bound {

void Load(const reference::Field& field, Strip& strip) {
    // Bits are only ever set below, so old ones must go first.
    std::memset(strip.storage, 0, sizeof strip.storage);
    std::uint8_t* bits = strip.Bits();
    for (int n = 4; n < reference::Rows * reference::Columns; ++n) {
        if (field.live[static_cast<std::size_t>(n)] != 0) {
            // Cell 163 (x = 3, y = 1) becomes bit 3 of byte 20.
            bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] | 1u << (n % 8));
        }
    }
}

void GenerationScalar(const std::uint8_t* from, std::uint8_t* to) {
    GenerationOf<ScalarOps>(from, to);
}

namespace {

bool Always() {
    return true;
}

#if defined(__x86_64__)
bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}
#endif

} // namespace

const Build Builds[] = {
    {"Bound64", Always, GenerationScalar},
#if defined(__x86_64__)
    {"BoundAvx2", HasAvx2, GenerationAvx2},
    {"BoundAvx512", HasAvx512, GenerationAvx512},
#endif
};
// Counted here because the header declares the array without its size.
const int BuildCount = static_cast<int>(std::size(Builds));

} // namespace bound
