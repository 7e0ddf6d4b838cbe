// A migration that has landed may already have run on an installation: editing it
// would leave that installation with a schema no later migration expects. Every
// script's checksum is pinned here; a change to a database is a new script at the
// end of its list, whose checksum is added below once it lands.
#include "data/db.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PinnedSchema {
    const char* schema;
    std::vector<const char*> sha256;  // of each script's UTF-8 text, oldest first
};

const std::vector<PinnedSchema> kPinned = {
    {"daz",
     {"ccc6cb6c746638be44b1354f992f720ef4e4cdc69a238367c825710937002d80",
      "fe3daf3849eda6ee4c4b250e3bd54afb778a07043f3220d65ae1a7b06ee3e59c",
      "fd4ad5a590c228c98510f20821d7fed708cc7010464482aebf64dbb309659a5e",
      "1a54c4ca4c6cbb9f7131f191c24d775e6517dbaa42321dc79d5df8d9178d9040",
      "c905d65afb0de4d1ca0e89938281b78a19ddf0d127d746f930d2e2410390d702",
      "b945ab60ea0980f57574b86a9bc965a1773af9e17cbdb9ff130d1c1c50fbab36",
      "f22a1e06974b6709a98b1a16f2d7ad82b920c6cde157dde558abce5b144e8828",
      "af2bc7321ed3502757695d66751c62f674ed610c4d91046a21ebee6ed75ff340",
      "7b646d4227a4839398db2d738220a585642da04b3088c432492fd1f627388f58",
      "b00c80a378b38b11f435d799f32b702b3f7bf6cc16c57393a1b9e494ded1e32c",
      "64c3daf5284d168bb160a7a04c3a582913def20620f43c77ae9866e6f9bb79ba",
      "c8b01dc09aeae090812efc367fe5526e026ff0c9293bfb8757e7dc1f580664be",
      "f77387c0f83eccd229295f63596ddc7339b50de5fa7a76c72db3a847d21bbc59",
      "14a6fcef3a9bb5bfa4299f991745a476d18ad3c3a81003998ce5769e687f9dbe",
      "adb1f1fe5699a1362feb49068afdad793b94105a7ff5a9a41d7c58f03b0fd2d9",
      "0f746540dc86cbfbdfbbfd695a5a920bbb1f0006adb15cb81fa6a6afc1f35bd3",
      "6abe5e9d5f88def16f4976462ff38b2c5a0d9d436186673eb607ce51ae624724",
      "da6140d9385ee324ae9b708cb05f19151d0b1f3b6ccd608b8f02b165e96e058d",
      "879786801cea1e5b674209735b0ca0a9f3260fbed31dd79642001e1365c38214",
      // the installation's settings on a server
      "6b8cbff79ada0065b8c3d6bd37f7da3801cdf530d71a340b9459e2d9e6b3722a",
      // the picker's and the card's listings on their indexes
      "7467d27d10b2ddb67311fec3809998a2be0414f927afbf36dc0eb42bffc0fce3",
      // the pick lists' pages on their names' indexes
      "bfaaed8fa6430dd670b15f782a9c29d5dba01cd6d9c475d6ab4e19b2c537fbcd",
      // the petty-cash rows' year, deduced for the rows stored before it was kept
      "b09d900072db5fc272907abfea909b6aa063a38f57d05240667031639ba56267"}},
    {"red1",
     {"f9acd9596f92927972a46ec7520f2f9d292a98f34385f7af8b80afbe5a30ab2b",
      "40055189cad85fe3c7cfa0e7f32dcf5e2ebed300b7ffb3d60a59ea41ba6d012b",
      // a hand entry's author apart from its attendant's number
      "3d2a8a97a31d0a200f6c77006d3872c517a4f01abe97ba2130230b63fd376c32"}},
    {"agenda",
     {"d97109c96beb1ccbfef566871c395653571550c14e14477a1c6d4a4d0abc0be4",
      "2b346db6b750178cd7b8752e159e0d56ad3d1d20081d8f23e468ba8ea1fb7b1d"}},
    {"base1", {"cef69bef9b4f38a9f9d0161ffa000e6993ec9b2d539bdc61962fa7526627f570"}},
    {"GRABA", {"2958a6aedd2bb8e6988899965e3d26a3c998faf18b919d15a7a692f1cd19a006"}},
    {"menu", {"18bc478022ca7c7bf8fdd8564a29ad3e6dcdd9c3bcfb89928f343362787611a2"}},
};

}  // namespace

TEST(MigrationsTest, LandedMigrationsAreNeverEdited)
{
    for (const PinnedSchema& pinned : kPinned) {
        const std::vector<const char*>& steps = schemaMigrations(QString::fromLatin1(pinned.schema));
        EXPECT_GE(steps.size(), pinned.sha256.size())
            << pinned.schema << ": a landed migration was removed; restore it and append a new one instead";
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string sum =
                QCryptographicHash::hash(QByteArray(steps[i]), QCryptographicHash::Sha256).toHex().toStdString();
            if (i >= pinned.sha256.size())
                ADD_FAILURE() << pinned.schema << " migration " << i + 1 << " is not pinned: add \"" << sum
                              << "\" to its list here";
            else
                EXPECT_EQ(sum, pinned.sha256[i])
                    << pinned.schema << " migration " << i + 1
                    << " changed after it landed: restore it and append a new migration with the change instead";
        }
    }
}
