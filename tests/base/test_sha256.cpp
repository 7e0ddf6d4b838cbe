#include "base/sha256.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Path {
    const char* name;
    Sha256::Compress compress;  // nullptr where this processor lacks it
};

void PrintTo(const Path& path, std::ostream* out) { *out << path.name; }

QByteArray digestHex(const QByteArray& message, Sha256::Compress compress)
{
    unsigned char digest[Sha256::kDigestBytes];
    Sha256::hash(message.constData(), size_t(message.size()), digest, compress);
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex();
}

// The same message given to the hasher in uneven parts: some inside one block, some
// filling one exactly, some across two.
QByteArray digestHexInParts(const QByteArray& message, Sha256::Compress compress)
{
    const qsizetype parts[] = {1, 63, 64, 65, 7, 0, 128};
    Sha256::Hasher hasher(compress);
    qsizetype at = 0;
    for (int i = 0; at < message.size(); ++i) {
        const qsizetype size = std::min(parts[i % std::size(parts)], message.size() - at);
        hasher.update(message.constData() + at, size_t(size));
        at += size;
    }
    unsigned char digest[Sha256::kDigestBytes];
    hasher.finish(digest);
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex();
}

class Sha256Paths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override
    {
        if (!GetParam().compress) GTEST_SKIP() << "este procesador no tiene " << GetParam().name;
    }
};

}  // namespace

// The published digests of FIPS 180-4's examples, and messages that end on either side of
// the padding's boundary (55 bytes leave room for the length in the last block, 56 and 64 do
// not), each hashed whole and in parts.
TEST_P(Sha256Paths, DigestsMatchThePublishedExamples)
{
    struct Case {
        QByteArray message;
        const char* digest;
    };
    QByteArray counting;
    for (int i = 0; i < 768; ++i) counting += char(i & 0xff);
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {QByteArray(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {QByteArray(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        // Every byte value, high bits included.
        {counting, "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message.size()) + " bytes");
        EXPECT_EQ(digestHex(c.message, GetParam().compress), QByteArray(c.digest));
        EXPECT_EQ(digestHexInParts(c.message, GetParam().compress), QByteArray(c.digest));
    }
}

// The state words after whole blocks are the compression's own: "abc" padded by hand into
// one block and compressed once from the initial value.
TEST_P(Sha256Paths, OneCompressionOfAPaddedBlock)
{
    unsigned char block[Sha256::kBlockBytes] = {'a', 'b', 'c', 0x80};
    block[Sha256::kBlockBytes - 1] = 24;  // the length in bits
    Sha256::State state = Sha256::initialState();
    GetParam().compress(state, block, 1);
    const std::uint32_t expected[8] = {0xba7816bf, 0x8f01cfea, 0x414140de, 0x5dae2223,
                                       0xb00361a3, 0x96177a9c, 0xb410ff61, 0xf20015ad};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(state.h[i], expected[i]) << "H" << i;
}

INSTANTIATE_TEST_SUITE_P(Compressions, Sha256Paths,
                         ::testing::Values(Path{"portable", &Sha256::compressPortable},
                                           Path{"extensiones SHA", Sha256::shaExtensions()}),
                         [](const ::testing::TestParamInfo<Path>& param) {
                             return std::string(param.index == 0 ? "Portable" : "ShaExtensions");
                         });

// The processor's SHA extensions are used where the kernel lists them, and only there.
TEST(Sha256, TheSHAExtensionsAreChosenWhereTheProcessorHasThem)
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly)) GTEST_SKIP() << "sin /proc/cpuinfo";
    QByteArray flags;
    for (QByteArray line = cpuinfo.readLine(); !line.isEmpty(); line = cpuinfo.readLine())
        if (line.startsWith("flags")) {
            flags = " " + line.mid(line.indexOf(':') + 1).simplified() + " ";
            break;
        }
    if (flags.isEmpty()) GTEST_SKIP() << "el procesador no lista sus extensiones";
    const bool listed = flags.contains(" sha_ni ") && flags.contains(" sse4_1 ") && flags.contains(" ssse3 ");
    EXPECT_EQ(Sha256::shaExtensions() != nullptr, listed) << flags.toStdString();
    EXPECT_EQ(Sha256::compressor(), listed ? Sha256::shaExtensions() : &Sha256::compressPortable);
}

TEST(Secret, EqualReadsEveryByteAndWipeClearsThem)
{
    struct Case {
        QByteArray a;
        QByteArray b;
        bool equal;
    };
    const Case cases[] = {
        {QByteArray(32, 'k'), QByteArray(32, 'k'), true},
        {"x" + QByteArray(31, 'k'), QByteArray(32, 'k'), false},  // the first byte differs
        {QByteArray(31, 'k') + "x", QByteArray(32, 'k'), false},  // only the last one
        {QByteArray(32, '\x01'), QByteArray(32, '\x81'), false},  // only the high bit
        {QByteArray(), QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toHex().toStdString());
        EXPECT_EQ(Secret::equal(c.a.constData(), c.b.constData(), size_t(c.a.size())), c.equal);
    }
    unsigned char key[40];
    for (unsigned char& k : key) k = 0xa5;
    Secret::wipe(key + 4, 32);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(key[i], (i >= 4 && i < 36) ? 0 : 0xa5) << i;
}
