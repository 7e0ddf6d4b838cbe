/*
 * Runs leer_margen_impresion() on one margen.TXT per table row and checks either the margin left
 * in g.margen_impresion or the message shown. The rows share the data folder, the message list and
 * g, so each pass resets all three before the read.
 */
#include "base/files.h"
#include "base/state.h"
#include "shell/margen.h"
#include "support/fixture.h"

#include <QFile>

namespace {
class PrintMarginTest : public InstallationTest {};
}  // namespace

TEST_F(PrintMarginTest, FirstSixCharactersOfLineOneAreTheMargin)
{
    struct Case {
        const char* what;
        const char* fileName;  // as it lies in the data folder
        QStringList lines;
        int expected;  // -1000: not read, the message shows
    };
    const QStringList rest = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // Rounding up every half would give 3 for 2.5, which the third row rejects. "  12  texto"
    // passes because its first six characters are "  12  ", while "12abc" fits whole, letters
    // included. 999999 also fits in six characters but exceeds 32767. The three-line row starts
    // with a valid 5, so its refusal comes from the missing fourth line.
    const Case cases[] = {
        {"number form of the small files", "margen.TXT", QStringList{QStringLiteral(" 5 ")} + rest, 5},
        {"negative", "margen.TXT", QStringList{QStringLiteral("-7")} + rest, -7},
        {"half to the even neighbour, down", "margen.TXT", QStringList{QStringLiteral("2.5")} + rest, 2},
        {"half to the even neighbour, up", "margen.TXT", QStringList{QStringLiteral("3.5")} + rest, 4},
        {"only six characters count", "margen.TXT", QStringList{QStringLiteral("  12  texto")} + rest, 12},
        {"name in other case", "MARGEN.txt", QStringList{QStringLiteral("9")} + rest, 9},
        {"letters in the six characters", "margen.TXT", QStringList{QStringLiteral("12abc")} + rest, -1000},
        {"empty first line", "margen.TXT", QStringList{QString()} + rest, -1000},
        {"beyond a 16-bit integer", "margen.TXT", QStringList{QStringLiteral("999999")} + rest, -1000},
        {"three lines", "margen.TXT", {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0")}, -1000},
        {"no file", nullptr, {}, -1000},
    };
    if (testServer()) GTEST_SKIP() << "los nombres y las lineas del archivo margen.TXT: solo sin servidor";
    g.ruta_datos = folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where file names are case-sensitive these are two files, and one left by an earlier row
        // could be read in place of this row's.
        QFile::remove(file(QStringLiteral("margen.TXT")));
        QFile::remove(file(QStringLiteral("MARGEN.txt")));
        if (c.fileName) Files::writeLines(file(QString::fromLatin1(c.fileName)), c.lines);
        messages->clear();
        // No row expects 33, so finding it afterwards shows that a failed read left the margin
        // untouched.
        g.margen_impresion = 33;
        leer_margen_impresion();
        if (c.expected == -1000) {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("no se encontro margen.txt")}));
            EXPECT_EQ(g.margen_impresion, 33);
        } else {
            EXPECT_TRUE(messages->texts().isEmpty());
            EXPECT_EQ(g.margen_impresion, c.expected);
        }
    }
}
