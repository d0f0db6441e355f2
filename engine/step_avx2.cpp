// The generation step in AVX2: step_blocks.h's passes for 16 words per register, SumTable and
// RuleTable looked up by step_slices.h's byte shuffles (SumTable by gathers where it does not
// split into slices). The unit is compiled for AVX2 as a whole (the pragma below) and its kernels
// are called only after step_paths.cpp has found AVX2 on the processor, so the program still runs
// on any x86-64. The AVX-512 path is step_avx512.cpp.

#if defined(__x86_64__)

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Every header with inline functions of its own comes before this line: compiled for AVX2, the
// linker could pick such a function for callers on any processor.
#pragma GCC target("avx2")

#include "engine/step_blocks.h"

#include <immintrin.h>

namespace {

struct Avx2Ops {
    static constexpr int Words = 16;
    using Vector = __m256i;
    static Vector Load(const void* p) { return _mm256_loadu_si256(static_cast<const Vector*>(p)); }
    static void Store(void* p, Vector v) { _mm256_storeu_si256(static_cast<Vector*>(p), v); }
    static Vector Splat(std::uint16_t x) { return _mm256_set1_epi16(static_cast<short>(x)); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) { return _mm256_srli_epi16(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return _mm256_slli_epi16(v, kBits); }
    static Vector MultiplyHigh(Vector a, Vector b) { return _mm256_mulhi_epu16(a, b); }
    static Vector Shuffle(Vector table, Vector index) { return _mm256_shuffle_epi8(table, index); }
    static Vector BroadcastSlice(const std::uint8_t* slice) {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(slice)));
    }
    static bool Clean(Vector dirt) { return _mm256_testz_si256(dirt, Splat(NotLiveBits)) != 0; }
};

// SumTable[I] for eight indices, in the low halves of 32-bit lanes, the high halves cleared. The
// gather reads SumTable[I] and SumTable[I + 1] as one 32-bit value: I is even, so both are inside
// the table. (At -O0 GCC's gather is a macro whose all-ones mask converts to a signed type.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
__m256i GatherSums(__m128i index) {
    const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(SumTable),
                                                   _mm256_cvtepu16_epi32(index), 2);
    return _mm256_and_si256(entries, _mm256_set1_epi32(0xFFFF));
}
#pragma GCC diagnostic pop

// SumTable looked up entry by entry, where it does not split into slices.
struct Avx2EntrySums {
    void Block(__m256i previous, __m256i current, __m256i incoming, std::uint16_t* out) const {
        const __m256i index = FormIndex<Avx2Ops>(previous, current, incoming);
        const __m256i first = GatherSums(_mm256_castsi256_si128(index));
        const __m256i second = GatherSums(_mm256_extracti128_si256(index, 1));
        // vpackusdw packs within 128-bit halves (first 0-3, second 0-3, first 4-7, second 4-7).
        Avx2Ops::Store(out, _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8));
    }
};

// Plane bit i of a 32-bit group as byte i: the byte of the group that holds the bit, copied into
// each byte of a 128-bit half by the shuffle (bits 0-15 into the low half, 16-31 into the high),
// then the bit picked out of it.
alignas(32) constexpr std::uint8_t ByteOfBit[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                    2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};

// The bit-sliced step's block (step_bitsliced.h): four 64-bit plane words, 32 field bytes packed
// or unpacked at a time.
struct Avx2Planes {
    static constexpr int Lanes = 4;
    static constexpr int FieldBytes = 32;
    static constexpr int PackBytes = 2 * FieldBytes;
    using Vector = __m256i;
    using Dirt = __m256i;
    static Vector Load(const void* p) { return Avx2Ops::Load(p); }
    static void Store(void* p, Vector v) { Avx2Ops::Store(p, v); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm256_andnot_si256(a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) { return _mm256_srli_epi64(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return _mm256_slli_epi64(v, kBits); }
    static Dirt NoDirt() { return _mm256_setzero_si256(); }
    static bool Clean(Dirt dirt) { return Avx2Ops::Clean(dirt); }

    // Two masks of 32 bits as one 64-bit store: half the stores of one a mask.
    static void PutBits(std::uint8_t* plane, int low, int high) {
        const std::uint64_t value =
            static_cast<std::uint32_t>(low) | std::uint64_t{static_cast<std::uint32_t>(high)} << 32;
        std::memcpy(plane, &value, sizeof value);
    }

    static Dirt Pack(const std::uint8_t* bytes, std::uint8_t* even, std::uint8_t* odd, Dirt dirt) {
        const Vector low = Load(bytes);
        const Vector high = Load(bytes + FieldBytes);
        PutBits(even, _mm256_movemask_epi8(low), _mm256_movemask_epi8(high));
        PutBits(odd, _mm256_movemask_epi8(_mm256_slli_epi16(low, 4)),
                _mm256_movemask_epi8(_mm256_slli_epi16(high, 4)));
        return Or(dirt, Or(low, high));
    }

    // 32 plane bits as 32 bytes, all ones where the bit is set.
    static Vector Spread(const std::uint8_t* plane) {
        std::uint32_t bits;
        std::memcpy(&bits, plane, sizeof bits);
        const Vector copies =
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), Load(ByteOfBit));
        const Vector bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201u));
        return _mm256_cmpeq_epi8(And(copies, bit), bit);
    }

    static Vector Unpack(const std::uint8_t* even, const std::uint8_t* odd) {
        return Or(And(Spread(even), _mm256_set1_epi8(static_cast<char>(0x80))),
                  And(Spread(odd), _mm256_set1_epi8(0x08)));
    }
};

} // namespace

const StepKernels Avx2StepKernels =
    VectorKernels<Avx2Ops, Avx2EntrySums, SliceRule<Avx2Ops>, Avx2Planes>::Kernels;

#endif
