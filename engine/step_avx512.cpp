// The generation step in AVX-512 (F, BW, VBMI): step_blocks.h's passes for 32 words per register.
// Compiled for AVX-512 as a whole and called only after step_paths.cpp has found it on the
// processor.
//
// The tests compile this unit a second time with VIVARIX_STEP_EMULATED, against SIMDe's portable
// implementation of the same intrinsics (its native aliases, no target), as
// EmulatedAvx512StepKernels: the AVX-512 logic then runs on any processor.

#if defined(__x86_64__) || defined(VIVARIX_STEP_EMULATED)

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(VIVARIX_STEP_EMULATED)
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>
#else
// Every header with inline functions of its own comes before this line: compiled for AVX-512, the
// linker could pick such a function for callers on any processor.
#pragma GCC target("avx512f,avx512bw,avx512vbmi")
#include <immintrin.h>
#endif

#include "engine/step_blocks.h"

namespace {

struct Avx512Ops {
    static constexpr int Words = 32;
    using Vector = __m512i;
    static Vector Load(const void* p) { return _mm512_loadu_si512(p); }
    static void Store(void* p, Vector v) { _mm512_storeu_si512(p, v); }
    static Vector Splat(std::uint16_t x) { return _mm512_set1_epi16(static_cast<short>(x)); }
    static Vector And(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm512_add_epi16(a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) { return _mm512_srli_epi16(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return _mm512_slli_epi16(v, kBits); }
    static Vector MultiplyHigh(Vector a, Vector b);
    static Vector Shuffle(Vector table, Vector index) { return _mm512_shuffle_epi8(table, index); }
    static Vector BroadcastSlice(const std::uint8_t* slice) {
        return _mm512_maskz_broadcast_i32x4(
            0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(slice)));
    }
    static bool Clean(Vector dirt) { return _mm512_test_epi16_mask(dirt, Splat(NotLiveBits)) == 0; }
};

// GCC's unmasked forms of some of these (and of the 64-bit shifts and vpandnq below) start from an
// undefined register, which its -Wmaybe-uninitialized reports in optimised builds; the masked forms
// start from zero.
#if defined(VIVARIX_STEP_EMULATED)
// SIMDe 0.7.4 lacks these four; they do what Intel documents for vpmulhuw, vpmovzxwd,
// vpgatherdd (scale 2, every lane) and vpmovdw.
// `f` on each of the 16 lanes of `v`, of type In, giving lanes of type Out.
template <class Out, class In, class OutVector, class InVector, class F>
OutVector EachLane(InVector v, F f) {
    static_assert(sizeof(InVector) == 16 * sizeof(In) && sizeof(OutVector) == 16 * sizeof(Out));
    In in[16];
    Out out[16];
    std::memcpy(in, &v, sizeof in);
    for (int i = 0; i < 16; ++i) {
        out[i] = f(in[i]);
    }
    OutVector result;
    std::memcpy(&result, out, sizeof result);
    return result;
}

__m512i Avx512Ops::MultiplyHigh(__m512i a, __m512i b) {
    std::uint16_t x[32], y[32], high[32];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    for (int i = 0; i < 32; ++i) {
        high[i] = static_cast<std::uint16_t>((static_cast<unsigned>(x[i]) * y[i]) >> 16);
    }
    __m512i result;
    std::memcpy(&result, high, sizeof result);
    return result;
}

__m512i WidenIndex(__m256i index) {
    return EachLane<std::uint32_t, std::uint16_t, __m512i>(
        index, [](std::uint16_t i) { return std::uint32_t{i}; });
}

__m512i GatherEntries(__m512i index) {
    return EachLane<std::uint32_t, std::uint32_t, __m512i>(index, [](std::uint32_t i) {
        std::uint32_t entries;
        std::memcpy(&entries, reinterpret_cast<const std::uint8_t*>(SumTable) + 2 * i,
                    sizeof entries);
        return entries;
    });
}

__m256i NarrowEntries(__m512i entries) {
    return EachLane<std::uint16_t, std::uint32_t, __m256i>(
        entries, [](std::uint32_t e) { return static_cast<std::uint16_t>(e); });
}
#else
__m512i Avx512Ops::MultiplyHigh(__m512i a, __m512i b) {
    return _mm512_mulhi_epu16(a, b);
}

__m512i WidenIndex(__m256i index) {
    return _mm512_maskz_cvtepu16_epi32(0xFFFF, index);
}

// (At -O0 GCC's gather is a macro that converts its mask to a signed type.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
__m512i GatherEntries(__m512i index) {
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, index, SumTable, 2);
}
#pragma GCC diagnostic pop

__m256i NarrowEntries(__m512i entries) {
    return _mm512_maskz_cvtepi32_epi16(0xFFFF, entries);
}
#endif

// SumTable[I] for sixteen indices. The gather reads SumTable[I] and SumTable[I + 1] as one 32-bit
// value: I is even, so both are inside the table, and vpmovdw keeps the low half, SumTable[I].
__m256i GatherSums(__m256i index) {
    return NarrowEntries(GatherEntries(WidenIndex(index)));
}

// SumTable looked up entry by entry, by gathers, where it does not split into slices.
struct Avx512EntrySums {
    void Block(__m512i previous, __m512i current, __m512i incoming, std::uint16_t* out) const {
        const __m512i index = FormIndex<Avx512Ops>(previous, current, incoming);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            GatherSums(_mm512_maskz_extracti64x4_epi64(0xF, index, 0)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                            GatherSums(_mm512_maskz_extracti64x4_epi64(0xF, index, 1)));
    }
};

// The whole 256-byte RuleTable in four registers: vpermi2b looks up 128 entries by index bits
// 6-0, and bit 7 picks the half.
struct Avx512Rule {
    __m512i table[4] = {_mm512_loadu_si512(RuleTable), _mm512_loadu_si512(RuleTable + 64),
                        _mm512_loadu_si512(RuleTable + 128), _mm512_loadu_si512(RuleTable + 192)};

    __m512i Next(__m512i s) const {
        const __m512i lower = _mm512_permutex2var_epi8(table[0], s, table[1]);
        const __m512i upper = _mm512_permutex2var_epi8(table[2], s, table[3]);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(s), lower, upper);
    }
};

// The bit-sliced step's block (step_bitsliced.h): eight 64-bit plane words, 64 field bytes
// packed or unpacked at a time, one mask bit a byte.
struct Avx512Planes {
    static constexpr int Lanes = 8;
    static constexpr int FieldBytes = 64;
    static constexpr int PackBytes = FieldBytes;
    using Vector = __m512i;
    using Dirt = __m512i;
    static Vector Load(const void* p) { return _mm512_loadu_si512(p); }
    static void Store(void* p, Vector v) { _mm512_storeu_si512(p, v); }
    static Vector And(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm512_maskz_andnot_epi64(0xFF, a, b); }
#if defined(VIVARIX_STEP_EMULATED)
    // SIMDe 0.7.4 lacks the masked 64-bit shifts.
    template <int kBits> static Vector ShiftRight(Vector v) {
        return _mm512_srli_epi64(v, kBits);
    }
    template <int kBits> static Vector ShiftLeft(Vector v) {
        return _mm512_slli_epi64(v, kBits);
    }
#else
    template <int kBits> static Vector ShiftRight(Vector v) {
        return _mm512_maskz_srli_epi64(0xFF, v, kBits);
    }
    template <int kBits> static Vector ShiftLeft(Vector v) {
        return _mm512_maskz_slli_epi64(0xFF, v, kBits);
    }
#endif
    static Dirt NoDirt() {
        return _mm512_setzero_si512();
    }
    static bool Clean(Dirt dirt) {
        return Avx512Ops::Clean(dirt);
    }

    static void PutBits(std::uint8_t* plane, std::uint64_t bits) {
        std::memcpy(plane, &bits, sizeof bits);
    }

    static std::uint64_t GetBits(const std::uint8_t* plane) {
        std::uint64_t bits;
        std::memcpy(&bits, plane, sizeof bits);
        return bits;
    }

    static Dirt Pack(const std::uint8_t* bytes, std::uint8_t* even, std::uint8_t* odd, Dirt dirt) {
        const Vector v = Load(bytes);
        PutBits(even, _mm512_movepi8_mask(v));
        PutBits(odd, _mm512_test_epi8_mask(v, _mm512_set1_epi8(0x08)));
        return Or(dirt, v);
    }

    static Vector Unpack(const std::uint8_t* even, const std::uint8_t* odd) {
        return Or(_mm512_maskz_mov_epi8(GetBits(even), _mm512_set1_epi8(static_cast<char>(0x80))),
                  _mm512_maskz_mov_epi8(GetBits(odd), _mm512_set1_epi8(0x08)));
    }
};

using Avx512Kernels = VectorKernels<Avx512Ops, Avx512EntrySums, Avx512Rule, Avx512Planes>;

} // namespace

#if defined(VIVARIX_STEP_EMULATED)
const StepKernels EmulatedAvx512StepKernels = Avx512Kernels::Kernels;
#else
const StepKernels Avx512StepKernels = Avx512Kernels::Kernels;
#endif

#endif
