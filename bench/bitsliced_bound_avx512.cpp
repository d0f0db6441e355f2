// The bound in AVX-512 (F), called only where the processor has it. GCC's unmasked 64-bit shifts
// and vpandnq start from an undefined register, which its -Wmaybe-uninitialized reports; the
// masked forms start from zero.
#if defined(__x86_64__)

#include "tests/support/reference_life.h"

// Every header with inline functions of its own comes before this line: the bound's templates,
// after it, are compiled for this unit's instruction set.
#pragma GCC target("avx512f")

#include "bench/bitsliced_bound.h"

#include <immintrin.h>

namespace {

struct Avx512Ops {
    static constexpr int Lanes = 8;
    using Vector = __m512i;
    static Vector Load(const void* p) { return _mm512_loadu_si512(p); }
    static void Store(void* p, Vector v) { _mm512_storeu_si512(p, v); }
    static Vector And(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm512_maskz_andnot_epi64(0xFF, a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) {
        return _mm512_maskz_srli_epi64(0xFF, v, kBits);
    }
    template <int kBits> static Vector ShiftLeft(Vector v) {
        return _mm512_maskz_slli_epi64(0xFF, v, kBits);
    }
};

} // namespace

void bound::GenerationAvx512(const std::uint8_t* from, std::uint8_t* to) {
    GenerationOf<Avx512Ops>(from, to);
}

#endif
