#pragma once
// SHA-256 for the password hashes (installation.h). The compression runs on the
// processor's SHA instructions when it has them; otherwise on OpenSSL's libcrypto,
// loaded the first time it is needed. A processor with the instructions never loads
// the library, so the program does not carry it (about 1.5 MB resident) for the
// whole run just to check one password at the login.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Sha256 {

// Which code compresses the blocks. Tests compare the two.
enum class Engine {
    Fastest,  // the processor's instructions when present, else the library
    Library,  // libcrypto
};

// The processor has the SHA instructions (and the SSE4.1 they come with).
bool processorHasShaInstructions();

using Digest = std::array<std::uint8_t, 32>;

// The eight words of the state, after the blocks hashed so far.
struct State {
    std::uint32_t h[8];
};

State initialState();

// Hashes `blocks` 64-byte blocks into the state. False when the library is needed and
// cannot be loaded.
bool compress(State& state, const std::uint8_t* data, std::size_t blocks, Engine engine = Engine::Fastest);

// A whole message hashed at once; false as compress.
bool hash(const std::uint8_t* data, std::size_t size, Digest& out, Engine engine = Engine::Fastest);

// Incremental hashing of a message of any length.
class Hasher {
public:
    explicit Hasher(Engine engine = Engine::Fastest);
    // Starts from a state already holding `hashedBlocks` whole blocks.
    Hasher(const State& state, std::uint64_t hashedBlocks, Engine engine = Engine::Fastest);
    void update(const std::uint8_t* data, std::size_t size);
    // False when the compression failed at any step.
    bool finish(Digest& out);

private:
    State state_;
    std::uint64_t length_ = 0;  // bytes
    std::uint8_t buffer_[64] = {};
    std::size_t buffered_ = 0;
    Engine engine_;
    bool ok_ = true;
};

// Writes the state's words big-endian: the digest of a finished message.
Digest digestOf(const State& state);

// Compares two digests in a time that does not depend on where they differ.
bool sameBytes(const void* a, const void* b, std::size_t size);

// Overwrites memory that held a secret, in a way the compiler keeps.
void wipe(void* data, std::size_t size);

}  // namespace Sha256
