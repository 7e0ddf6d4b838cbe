#include "base/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace Sha256 {

namespace {
// The round constants: the first 32 bits of the fractional parts of the cube roots of
// the first 64 primes.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr State kInitial = {{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
                             0x5be0cd19}};

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
constexpr std::uint32_t bigSigma0(std::uint32_t x) { return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22); }
constexpr std::uint32_t bigSigma1(std::uint32_t x) { return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25); }
constexpr std::uint32_t smallSigma0(std::uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
constexpr std::uint32_t smallSigma1(std::uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }
constexpr std::uint32_t choose(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) ^ (~x & z); }
constexpr std::uint32_t majority(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) ^ (x & z) ^ (y & z);
}

inline std::uint32_t readBigEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

#if defined(__x86_64__)
// SHA256RNDS2 works on the state split in two: A, B, E, F in one register and C, D, G, H
// in the other (the first named in the highest lane). Each call does two rounds, with the
// two words of message plus constant in the low half of its third operand.
__attribute__((target("sha,sse4.1"))) void compressShaExtensions(State& state, const unsigned char* blocks,
                                                                 std::size_t count)
{
    // The words as the message holds them (big-endian) into the lanes.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state.h[0]));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state.h[4]));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);

    for (; count > 0; --count, blocks += kBlockBytes) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        // The schedule in four registers of four words, each in turn replaced by the next
        // four: W[t] = σ1(W[t-2]) + W[t-7] + σ0(W[t-15]) + W[t-16].
        __m128i w[4];
#pragma GCC unroll 16
        for (int group = 0; group < 16; ++group) {
            __m128i& words = w[group & 3];
            if (group < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)),
                                         byteOrder);
            } else {
                const __m128i& previous = w[(group + 3) & 3];  // W[t-4..t-1]
                const __m128i& before = w[(group + 2) & 3];    // W[t-8..t-5]
                __m128i next = _mm_sha256msg1_epu32(words, w[(group + 1) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(previous, before, 4));
                words = _mm_sha256msg2_epu32(next, previous);
            }
            __m128i input =
                _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            input = _mm_shuffle_epi32(input, 0x0e);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state.h[0]), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state.h[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// CPUID: SSSE3 and SSE4.1 in leaf 1, the SHA extensions in leaf 7.
bool processorHasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned kSha = 1u << 29;
    return sse && (b & kSha);
}
#endif
}  // namespace

State initialState() { return kInitial; }

void compressPortable(State& state, const unsigned char* blocks, std::size_t count)
{
    for (; count > 0; --count, blocks += kBlockBytes) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t) w[t] = readBigEndian(blocks + 4 * t);
        for (int t = 16; t < 64; ++t)
            w[t] = smallSigma1(w[t - 2]) + w[t - 7] + smallSigma0(w[t - 15]) + w[t - 16];
        std::uint32_t a = state.h[0], b = state.h[1], c = state.h[2], d = state.h[3];
        std::uint32_t e = state.h[4], f = state.h[5], g = state.h[6], h = state.h[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t t1 = h + bigSigma1(e) + choose(e, f, g) + kRound[t] + w[t];
            const std::uint32_t t2 = bigSigma0(a) + majority(a, b, c);
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state.h[0] += a;
        state.h[1] += b;
        state.h[2] += c;
        state.h[3] += d;
        state.h[4] += e;
        state.h[5] += f;
        state.h[6] += g;
        state.h[7] += h;
    }
}

Compress shaExtensions()
{
#if defined(__x86_64__)
    static const bool present = processorHasShaExtensions();
    return present ? &compressShaExtensions : nullptr;
#else
    return nullptr;
#endif
}

Compress compressor()
{
    static const Compress chosen = [] {
        const Compress extensions = shaExtensions();
        return extensions ? extensions : &compressPortable;
    }();
    return chosen;
}

void digestOf(const State& state, unsigned char* digest)
{
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t word = state.h[i];
        digest[4 * i] = (word >> 24) & 0xff;
        digest[4 * i + 1] = (word >> 16) & 0xff;
        digest[4 * i + 2] = (word >> 8) & 0xff;
        digest[4 * i + 3] = word & 0xff;
    }
}

Hasher::Hasher(Compress compress) : state_(kInitial), buffer_{}, compress_(compress) {}

Hasher::~Hasher()
{
    Secret::wipe(&state_, sizeof state_);
    Secret::wipe(buffer_, sizeof buffer_);
}

void Hasher::update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    length_ += size;
    if (buffered_ > 0) {
        const std::size_t taken = std::min(size, kBlockBytes - buffered_);
        std::memcpy(buffer_ + buffered_, bytes, taken);
        buffered_ += taken;
        bytes += taken;
        size -= taken;
        if (buffered_ < kBlockBytes) return;
        compress_(state_, buffer_, 1);
        buffered_ = 0;
    }
    const std::size_t whole = size / kBlockBytes;
    if (whole > 0) compress_(state_, bytes, whole);
    bytes += whole * kBlockBytes;
    size -= whole * kBlockBytes;
    if (size > 0) std::memcpy(buffer_, bytes, size);
    buffered_ = size;
}

void Hasher::finish(unsigned char* digest)
{
    // The message, the byte 0x80, zeros up to 8 bytes before the end of a block, and the
    // message's length in bits (big-endian) in those 8 bytes.
    const std::uint64_t bits = length_ * 8;
    buffer_[buffered_++] = 0x80;
    if (buffered_ > kBlockBytes - 8) {
        std::memset(buffer_ + buffered_, 0, kBlockBytes - buffered_);
        compress_(state_, buffer_, 1);
        buffered_ = 0;
    }
    std::memset(buffer_ + buffered_, 0, kBlockBytes - 8 - buffered_);
    for (int i = 0; i < 8; ++i) buffer_[kBlockBytes - 1 - i] = (bits >> (8 * i)) & 0xff;
    compress_(state_, buffer_, 1);
    buffered_ = 0;
    digestOf(state_, digest);
}

void hash(const void* data, std::size_t size, unsigned char* digest, Compress compress)
{
    Hasher hasher(compress);
    hasher.update(data, size);
    hasher.finish(digest);
}

}  // namespace Sha256

namespace Secret {

void wipe(void* data, std::size_t size)
{
    // Through a volatile pointer: the stores stay, though nothing reads the bytes after them.
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

bool equal(const void* a, const void* b, std::size_t size)
{
    // Every byte is read, wherever the first difference is.
    const volatile auto* x = static_cast<const volatile unsigned char*>(a);
    const volatile auto* y = static_cast<const volatile unsigned char*>(b);
    unsigned char difference = 0;
    for (std::size_t i = 0; i < size; ++i) difference |= x[i] ^ y[i];
    return difference == 0;
}

}  // namespace Secret
