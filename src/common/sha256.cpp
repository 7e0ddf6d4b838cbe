/*
 * Hashes messages with SHA-256, 64 bytes at a time. A Hasher gathers input into whole blocks and
 * passes them to compress, which picks the processor's instructions or libcrypto's
 * SHA256_Transform and updates the eight state words in place. finish pads the message, writes the
 * digest and wipes what is left, so a Hasher serves one message: update as often as needed, then
 * finish once. A failed compression is remembered and told only by finish.
 */
#include "common/sha256.h"

// Only the type of libcrypto's context is taken from its header: the library itself is
// loaded at run time, and only on a processor without the SHA instructions.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define MOSTRADOR_SHA_NI 1
#endif

namespace Sha256 {

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

#ifdef MOSTRADOR_SHA_NI
// Besides the SHA bit, SSSE3 is needed for the byte shuffle and alignr, and SSE4.1 for the blend;
// one missing sends the work to the library.
bool detectShaInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & bit_SSSE3) != 0;
    const bool sse41 = (c & bit_SSE4_1) != 0;
    // Leaf 7 may be read only if the processor has it: a leaf above the maximum can answer with
    // another leaf's bits.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    const bool sha = (b & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
}

// The SHA extensions keep the state as two registers, ABEF and CDGH; each
// sha256rnds2 runs two rounds, and sha256msg1/msg2 extend the message schedule.
__attribute__((target("sha,sse4.1,ssse3"))) void compressWithInstructions(std::uint32_t h[8],
                                                                         const std::uint8_t* data,
                                                                         std::size_t blocks)
{
    // Reverses the bytes inside each 32-bit word, since SHA-256 reads its message big-endian:
    // bytes 61 62 63 80 must become the word 0x61626380.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0]));  // DCBA
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4]));  // HGFE
    tmp = _mm_shuffle_epi32(tmp, 0xB1);                // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);          // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i savedAbef = state0;
        const __m128i savedCdgh = state1;
        __m128i w[4];
#pragma GCC unroll 16
        // Each pass does four rounds, 64 in all. w is a ring of the last four schedule vectors:
        // pass 4 reads all of them, then overwrites w[0], the oldest.
        for (int i = 0; i < 16; ++i) {
            __m128i m;
            if (i < 4) {
                m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
            } else {
                // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], four words at a time.
                __m128i t = _mm_sha256msg1_epu32(w[(i - 4) & 3], w[(i - 3) & 3]);
                // Joins two neighbouring vectors, W[t-8..t-5] and W[t-4..t-1], and drops the first
                // word, which leaves W[t-7..t-4].
                t = _mm_add_epi32(t, _mm_alignr_epi8(w[(i - 1) & 3], w[(i - 2) & 3], 4));
                m = _mm_sha256msg2_epu32(t, w[(i - 1) & 3]);
            }
            w[i & 3] = m;
            __m128i k =
                _mm_add_epi32(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * i])));
            // sha256rnds2 takes its two round inputs from the low half of k, so the shuffle brings
            // the high half down for the second call. After two rounds the old ABEF is the new
            // CDGH, which is why the registers swap roles and are back in place after the second
            // call.
            state1 = _mm_sha256rnds2_epu32(state1, state0, k);
            k = _mm_shuffle_epi32(k, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, k);
        }
        state0 = _mm_add_epi32(state0, savedAbef);
        state1 = _mm_add_epi32(state1, savedCdgh);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);     // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), state1);
}
#endif

// libcrypto's block function, looked up once. The library marks itself never to be
// unloaded, so the pointer stays good for the rest of the run.
using TransformFn = void (*)(SHA256_CTX*, const unsigned char*);

// A failed load is not tried again: call_once has finished, fn stays null and later calls get null
// too. Threads arriving during the load wait for it.
TransformFn libraryTransform()
{
    static TransformFn fn = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen(MOSTRADOR_LIBCRYPTO_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        fn = reinterpret_cast<TransformFn>(dlsym(lib, "SHA256_Transform"));
    });
    return fn;
}

bool compressWithLibrary(std::uint32_t h[8], const std::uint8_t* data, std::size_t blocks)
{
    const TransformFn transform = libraryTransform();
    if (!transform) return false;
    SHA256_CTX ctx;
    std::memset(&ctx, 0, sizeof ctx);
    std::copy(h, h + 8, ctx.h);
    for (; blocks > 0; --blocks, data += 64) transform(&ctx, data);
    std::copy(ctx.h, ctx.h + 8, h);
    // The context held a state derived from the message, so it is cleared before the stack is
    // reused.
    wipe(&ctx, sizeof ctx);
    return true;
}

}  // namespace

bool processorHasShaInstructions()
{
#ifdef MOSTRADOR_SHA_NI
    // Detected once, at the first call; the initialisation of a local static is thread-safe.
    static const bool has = detectShaInstructions();
    return has;
#else
    return false;
#endif
}

State initialState()
{
    return State{{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}};
}

bool compress(State& state, const std::uint8_t* data, std::size_t blocks, Engine engine)
{
#ifdef MOSTRADOR_SHA_NI
    if (engine == Engine::Fastest && processorHasShaInstructions()) {
        compressWithInstructions(state.h, data, blocks);
        return true;
    }
#else
    (void)engine;
#endif
    return compressWithLibrary(state.h, data, blocks);
}

// The shifts give the same bytes on any processor: 0x6a09e667 is written as 6a 09 e6 67.
Digest digestOf(const State& state)
{
    Digest out;
    for (int i = 0; i < 8; ++i) {
        out[size_t(4 * i)] = std::uint8_t(state.h[i] >> 24);
        out[size_t(4 * i + 1)] = std::uint8_t(state.h[i] >> 16);
        out[size_t(4 * i + 2)] = std::uint8_t(state.h[i] >> 8);
        out[size_t(4 * i + 3)] = std::uint8_t(state.h[i]);
    }
    return out;
}

Hasher::Hasher(Engine engine) : state_(initialState()), engine_(engine) {}

// length_ starts at the bytes already hashed, because the padding must carry the length of the
// whole message: one earlier block counts as 64.
Hasher::Hasher(const State& state, std::uint64_t hashedBlocks, Engine engine)
    : state_(state), length_(hashedBlocks * 64), engine_(engine)
{
}

// Fills a started block first, then compresses whole blocks straight from the caller's memory,
// then keeps the tail; buffered_ is below 64 on return. With 10 bytes waiting and 150 arriving, 54
// complete the block, 64 are compressed directly and 32 are kept.
void Hasher::update(const std::uint8_t* data, std::size_t size)
{
    length_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min(size, 64 - buffered_);
        std::memcpy(buffer_ + buffered_, data, take);
        buffered_ += take;
        data += take;
        size -= take;
        if (buffered_ < 64) return;
        // compress stands left of && so that it runs even after a failure, while ok_ can never
        // turn true again.
        ok_ = compress(state_, buffer_, 1, engine_) && ok_;
        buffered_ = 0;
    }
    if (size >= 64) {
        ok_ = compress(state_, data, size / 64, engine_) && ok_;
        data += size / 64 * 64;
        size %= 64;
    }
    std::memcpy(buffer_, data, size);
    buffered_ = size;
}

// Appends 0x80, zeros and the length in bits as the last eight bytes. A tail of 55 bytes still
// fits in one block; with 56, buffered_ becomes 57, so that block is filled with zeros and
// compressed, and the length goes in a second one. out is written even on failure: only the
// returned value tells whether it is a digest.
bool Hasher::finish(Digest& out)
{
    const std::uint64_t bits = length_ * 8;
    buffer_[buffered_++] = 0x80;
    if (buffered_ > 56) {
        std::memset(buffer_ + buffered_, 0, 64 - buffered_);
        ok_ = compress(state_, buffer_, 1, engine_) && ok_;
        buffered_ = 0;
    }
    std::memset(buffer_ + buffered_, 0, 56 - buffered_);
    for (int i = 0; i < 8; ++i) buffer_[56 + i] = std::uint8_t(bits >> (56 - 8 * i));
    ok_ = compress(state_, buffer_, 1, engine_) && ok_;
    out = digestOf(state_);
    wipe(buffer_, sizeof buffer_);
    wipe(&state_, sizeof state_);
    return ok_;
}

bool hash(const std::uint8_t* data, std::size_t size, Digest& out, Engine engine)
{
    Hasher h(engine);
    h.update(data, size);
    return h.finish(out);
}

// Gathers the differences of all the bytes instead of stopping at the first; volatile makes the
// compiler perform each read. A size of 0 compares equal.
bool sameBytes(const void* a, const void* b, std::size_t size)
{
    const volatile std::uint8_t* x = static_cast<const volatile std::uint8_t*>(a);
    const volatile std::uint8_t* y = static_cast<const volatile std::uint8_t*>(b);
    std::uint8_t diff = 0;
    for (std::size_t i = 0; i < size; ++i) diff = std::uint8_t(diff | (x[i] ^ y[i]));
    return diff == 0;
}

// Volatile writes may not be dropped, as plain ones could be when the memory is not read again.
void wipe(void* data, std::size_t size)
{
    volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace Sha256
