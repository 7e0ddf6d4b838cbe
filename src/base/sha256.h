#pragma once

#include <cstddef>
#include <cstdint>

// SHA-256 (FIPS 180-4), the hash under the password derivation (installation.cpp). The
// compression has two forms that give the same words: a portable one, and on x86-64 one
// with the processor's SHA extensions, chosen once by what the processor says it has.
// The tests run the published vectors through each. The passwords need no crypto
// library, linked or loaded: the derivation's keys, pads and digests are wiped through
// volatile stores (Secret::wipe) and a derived key is compared without an early exit
// (Secret::equal). The derivation hashes the HMAC pads once and each round is two single
// compressions of a block padded once, the digest read from the state words
// (bench/bench_startup.cpp holds it beside libcrypto's own compression of as many blocks,
// the only place that library is loaded).
namespace Sha256 {

constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kDigestBytes = 32;

// The eight working words of the hash, H0 to H7.
struct State {
    std::uint32_t h[8];
};

// The initial hash value, H(0).
State initialState();

// Compresses `count` blocks of 64 bytes, one after another, into `state`.
using Compress = void (*)(State& state, const unsigned char* blocks, std::size_t count);

void compressPortable(State& state, const unsigned char* blocks, std::size_t count);
// The compression with the SHA extensions, or nullptr where the processor has none of them.
Compress shaExtensions();
// The compression of this processor: the SHA extensions' where it has them.
Compress compressor();

// The state words as the 32 bytes of a digest (each word big-endian).
void digestOf(const State& state, unsigned char* digest);

// A message hashed as its parts arrive. What it holds of the message is wiped when it goes.
class Hasher {
public:
    explicit Hasher(Compress compress = compressor());
    Hasher(const Hasher&) = default;
    Hasher& operator=(const Hasher&) = default;
    ~Hasher();

    void update(const void* data, std::size_t size);
    // Pads the message and writes its digest; nothing may be added after it.
    void finish(unsigned char* digest);
    // The working words: the hash state of the message so far, whole once the message
    // fills whole blocks.
    const State& state() const { return state_; }

private:
    State state_;
    unsigned char buffer_[kBlockBytes];
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes of the message
    Compress compress_;
};

// The digest of a whole message.
void hash(const void* data, std::size_t size, unsigned char* digest, Compress compress = compressor());

}  // namespace Sha256

// Handling the bytes of a secret: keys, pads and digests of a password.
namespace Secret {
// Sets every byte to zero, also where the bytes are never read again.
void wipe(void* data, std::size_t size);
// Whether the two runs of bytes are equal, in a time that does not depend on where they differ.
bool equal(const void* a, const void* b, std::size_t size);
}  // namespace Secret
