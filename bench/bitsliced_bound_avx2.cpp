// The bound in AVX2, called only where the processor has it.
#if defined(__x86_64__)

#include "tests/support/reference_life.h"

// Every header with inline functions of its own comes before this line: the bound's templates,
// after it, are compiled for this unit's instruction set.
#pragma GCC target("avx2")

#include "bench/bitsliced_bound.h"

#include <immintrin.h>

namespace {

struct Avx2Ops {
    static constexpr int Lanes = 4;
    using Vector = __m256i;
    static Vector Load(const void* p) { return _mm256_loadu_si256(static_cast<const Vector*>(p)); }
    static void Store(void* p, Vector v) { _mm256_storeu_si256(static_cast<Vector*>(p), v); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm256_andnot_si256(a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) { return _mm256_srli_epi64(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return _mm256_slli_epi64(v, kBits); }
};

} // namespace

void bound::GenerationAvx2(const std::uint8_t* from, std::uint8_t* to) {
    GenerationOf<Avx2Ops>(from, to);
}

#endif
