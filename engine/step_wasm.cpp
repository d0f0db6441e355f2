// The generation step in WebAssembly SIMD (128 bits): step_blocks.h's passes for 8 words per
// register, for the web page built with it. A browser without it cannot load that module at all,
// so the page then loads the one built without, which has the scalar path only.
//
// The tests and the benchmarks compile this unit a second time with VIVARIX_STEP_EMULATED,
// against SIMDe's implementation of the same intrinsics (its native aliases), as
// EmulatedWasmSimdStepKernels: the WebAssembly logic then runs on any processor.

#if defined(__wasm_simd128__) || defined(VIVARIX_STEP_EMULATED)

#include "engine/generation.h"
#include "engine/step_blocks.h"
#include "engine/step_paths.h"

#include <cstdint>
#include <cstring>

#if defined(VIVARIX_STEP_EMULATED)
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/wasm/simd128.h>
#else
#include <wasm_simd128.h>
#endif

namespace {

// No unsigned high multiply in WebAssembly SIMD: step_blocks.h moves the slice indices' bits
// with shifts instead.
struct WasmSimdOps {
    static constexpr int Words = 8;
    using Vector = v128_t;
    static Vector Load(const void* p) { return wasm_v128_load(p); }
    static void Store(void* p, Vector v) { wasm_v128_store(p, v); }
    static Vector Splat(std::uint16_t x) { return wasm_i16x8_splat(static_cast<std::int16_t>(x)); }
    static Vector And(Vector a, Vector b) { return wasm_v128_and(a, b); }
    static Vector Or(Vector a, Vector b) { return wasm_v128_or(a, b); }
    static Vector Xor(Vector a, Vector b) { return wasm_v128_xor(a, b); }
    static Vector Add(Vector a, Vector b) { return wasm_i16x8_add(a, b); }
    template <int kBits> static Vector ShiftRight(Vector v) { return wasm_u16x8_shr(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return wasm_i16x8_shl(v, kBits); }
    // The x86 byte shuffle that step_blocks.h expects, where index bits 6-4 do not count and bit
    // 7 gives 0: i8x16.swizzle gives 0 for every index from 16 up, so those bits are cleared.
    static Vector Shuffle(Vector table, Vector index) {
        return wasm_i8x16_swizzle(
            table, wasm_v128_and(index, wasm_i8x16_splat(static_cast<std::int8_t>(0x8F))));
    }
    static Vector BroadcastSlice(const std::uint8_t* slice) { return wasm_v128_load(slice); }
    static bool Clean(Vector dirt) {
        return !wasm_v128_any_true(wasm_v128_and(dirt, Splat(NotLiveBits)));
    }
};

// SumTable looked up lane by lane, where it does not split into slices: WebAssembly has no gather.
struct WasmSimdEntrySums {
    void Block(v128_t previous, v128_t current, v128_t incoming, std::uint16_t* out) const {
        std::uint16_t index[WasmSimdOps::Words];
        WasmSimdOps::Store(index, FormIndex<WasmSimdOps>(previous, current, incoming));
        for (int lane = 0; lane < WasmSimdOps::Words; ++lane) {
            out[lane] = SumTable[index[lane]];
        }
    }
};

// The bit-sliced step's block (step_bitsliced.h): two 64-bit plane words, 16 field bytes packed
// or unpacked at a time.
struct WasmSimdPlanes {
    static constexpr int Lanes = 2;
    static constexpr int FieldBytes = 16;
    static constexpr int PackBytes = 4 * FieldBytes;
    using Vector = v128_t;
    using Dirt = v128_t;
    static Vector Load(const void* p) { return wasm_v128_load(p); }
    static void Store(void* p, Vector v) { wasm_v128_store(p, v); }
    static Vector And(Vector a, Vector b) { return wasm_v128_and(a, b); }
    static Vector Or(Vector a, Vector b) { return wasm_v128_or(a, b); }
    static Vector Xor(Vector a, Vector b) { return wasm_v128_xor(a, b); }
    static Vector AndNot(Vector a, Vector b) { return wasm_v128_andnot(b, a); } // ~a & b
    template <int kBits> static Vector ShiftRight(Vector v) { return wasm_u64x2_shr(v, kBits); }
    template <int kBits> static Vector ShiftLeft(Vector v) { return wasm_i64x2_shl(v, kBits); }
    static Dirt NoDirt() { return wasm_i64x2_splat(0); }
    static bool Clean(Dirt dirt) { return WasmSimdOps::Clean(dirt); }

    // Four blocks' masks of 16 bits as one 64-bit store: a quarter of the stores of one a mask.
    static Dirt Pack(const std::uint8_t* bytes, std::uint8_t* even, std::uint8_t* odd, Dirt dirt) {
        std::uint64_t even_bits = 0;
        std::uint64_t odd_bits = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector v = Load(bytes + FieldBytes * i);
            even_bits |= std::uint64_t{static_cast<std::uint16_t>(wasm_i8x16_bitmask(v))}
                         << (16 * i);
            odd_bits |=
                std::uint64_t{static_cast<std::uint16_t>(wasm_i8x16_bitmask(wasm_i16x8_shl(v, 4)))}
                << (16 * i);
            dirt = Or(dirt, v);
        }
        std::memcpy(even, &even_bits, sizeof even_bits);
        std::memcpy(odd, &odd_bits, sizeof odd_bits);
        return dirt;
    }

    // 16 bits of each plane as 16 bytes: the two planes' bits in one register, each plane's
    // byte that holds a field byte's bit copied into it by a fixed shuffle, then the bit picked
    // out of it; 80h where the even bit is set, 08h where the odd one is.
    static Vector Unpack(const std::uint8_t* even, const std::uint8_t* odd) {
        std::uint16_t e;
        std::uint16_t o;
        std::memcpy(&e, even, sizeof e);
        std::memcpy(&o, odd, sizeof o);
        const Vector both = wasm_i32x4_splat(static_cast<std::int32_t>(e | std::uint32_t{o} << 16));
        const Vector bit = wasm_i64x2_splat(static_cast<std::int64_t>(0x8040201008040201u));
        const Vector even_bits = wasm_i8x16_eq(
            And(wasm_i8x16_shuffle(both, both, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1),
                bit),
            bit);
        const Vector odd_bits = wasm_i8x16_eq(
            And(wasm_i8x16_shuffle(both, both, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3),
                bit),
            bit);
        return Or(And(even_bits, wasm_i8x16_splat(static_cast<std::int8_t>(0x80))),
                  And(odd_bits, wasm_i8x16_splat(0x08)));
    }
};

using WasmSimdKernels =
    VectorKernels<WasmSimdOps, WasmSimdEntrySums, SliceRule<WasmSimdOps>, WasmSimdPlanes>;

} // namespace

#if defined(VIVARIX_STEP_EMULATED)
const StepKernels EmulatedWasmSimdStepKernels = WasmSimdKernels::Kernels;
#else
const StepKernels WasmSimdStepKernels = WasmSimdKernels::Kernels;
#endif

#endif
