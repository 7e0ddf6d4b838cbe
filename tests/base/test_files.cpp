/*
 * Runs the Files functions against real files in temporary folders and checks the exact bytes,
 * permission bits and decoded lines that result. Text is written through Files and read back both
 * raw and through readLines, so the on-disk form and the parsed form are pinned separately. Two
 * pieces of process-wide state are touched, the umask and g.ruta_datos, and each test that changes
 * one deals with it before returning at its end.
 */
#include "base/files.h"
#include "base/state.h"
#include "support/installation_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(Files, NumberFieldIsThePrintToFileForm)
{
    struct Case {
        double value;
        const char* expected;
    };
    // A non-negative number has a space where the minus sign would stand, and each field ends in a
    // space: 3.48 gives " 3.48 " but -1.25 gives "-1.25 ". One third shows the cut at seven
    // significant digits.
    const Case cases[] = {
        {3.48, " 3.48 "}, {3.5, " 3.5 "}, {0, " 0 "}, {12, " 12 "}, {-1.25, "-1.25 "}, {1.0 / 3.0, " 0.3333333 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::numberField(c.value), QString::fromLatin1(c.expected));
    EXPECT_EQ(Files::numberField(6LL), QStringLiteral(" 6 "));
}

TEST(Files, LinesAreWrittenWithCrLfAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dol.txt"));
    ASSERT_TRUE(Files::writeLines(path, {Files::numberField(3.5), QStringLiteral("x")}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file was opened without QIODevice::Text, so the carriage returns arrive untranslated and
    // the comparison sees the real line ends, including the one after the last line.
    EXPECT_EQ(f.readAll(), QByteArray(" 3.5 \r\nx\r\n"));
    f.close();
    const auto lines = Files::readLines(path);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, QStringList({QStringLiteral(" 3.5 "), QStringLiteral("x")}));
    // A missing file yields no value, which callers can tell apart from an empty list.
    EXPECT_FALSE(Files::readLines(dir.filePath(QStringLiteral("missing.txt"))).has_value());
}

TEST(Files, WhatTheProgramWritesIsForItsOwnerAndGroupAndKeepsItsModeWhenReplaced)
{
    // The usual mask, which alone would leave every file readable by any account.
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(Files::makeFolder(made));
    // The parent created along the way counts too. Under mask 022 a plain mkdir asking for 0770
    // would leave 0750, without the group's write bit.
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("a"))), 0770);
    EXPECT_EQ(fileMode(made), 0770);
    EXPECT_EQ(fileMode(dir.path()), 0700);  // a folder already there keeps its own mode
    EXPECT_TRUE(Files::makeFolder(made));

    const QString lines = made + QStringLiteral("/param.txt");
    const QString bytes = made + QStringLiteral("/notas.rtf");
    const QString empty = made + QStringLiteral("/nuevo.db");
    ASSERT_TRUE(Files::writeLines(lines, {QStringLiteral("1")}));
    ASSERT_TRUE(Files::writeFile(bytes, "{\\rtf1}"));
    ASSERT_TRUE(Files::createNew(empty));
    for (const QString& p : {lines, bytes, empty}) EXPECT_EQ(fileMode(p), 0660) << p.toStdString();

    // Replaced, a file keeps its mode: the program's, or the one its administrator gave it.
    ASSERT_TRUE(Files::writeLines(lines, {QStringLiteral("2")}));
    EXPECT_EQ(fileMode(lines), 0660);
    // 0640 differs from the 0660 given to new files, so a replacement that reapplied the default
    // mode would show up below.
    ASSERT_EQ(::chmod(QFile::encodeName(bytes).constData(), 0640), 0);
    ASSERT_TRUE(Files::writeFile(bytes, "{\\rtf1 x}"));
    EXPECT_EQ(fileMode(bytes), 0640);
    EXPECT_EQ(*Files::readLines(lines), QStringList{QStringLiteral("2")});

    // A new file is never made over anything: a file, or a link even when it points nowhere.
    const QString outside = dir.filePath(QStringLiteral("fuera"));
    const QString link = made + QStringLiteral("/enlace.pdf");
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_FALSE(Files::createNew(link));
    EXPECT_FALSE(Files::createNew(lines));
    // Opening the dangling link with plain creation would follow it and make its target, so the
    // target's absence shows the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(*Files::readLines(lines), QStringList{QStringLiteral("2")});
    ::umask(mask);
}

TEST(Files, NamesAreFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Files::writeLines(dir.filePath(QStringLiteral("enlace2.txt")), {QStringLiteral(" 6 ")}));
    // The answer carries the name as spelled on disk, not as requested, so it can be opened on a
    // case-sensitive file system.
    EXPECT_EQ(Files::findFile(dir.path(), QStringLiteral("ENLACE2.TXT")), dir.filePath(QStringLiteral("enlace2.txt")));
    // A file that does not exist yet keeps the name as asked.
    EXPECT_EQ(Files::findFile(dir.path(), QStringLiteral("margen.TXT")), dir.filePath(QStringLiteral("margen.TXT")));
    g.ruta_datos = dir.path();
    EXPECT_EQ(Files::dataFile(QStringLiteral("Enlace2.Txt")), dir.filePath(QStringLiteral("enlace2.txt")));
    // Comes after the last use of g.ruta_datos, which names a folder that is deleted when dir goes
    // out of scope.
    resetProcessState();
}

TEST(Files, TypedNamesStayInsideTheirFolder)
{
    QTemporaryDir dir;
    // Both kinds of separator are refused, even in a/b.txt, which would stay inside the folder;
    // the empty name is refused as well.
    for (const char* bad : {"../x.db", "/etc/passwd", "a/b.txt", "..", "", "c:\\x", "a\\..\\b"})
        EXPECT_FALSE(Files::childPath(dir.path(), QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(*Files::childPath(dir.path(), QStringLiteral("copia.afx")), dir.filePath(QStringLiteral("copia.afx")));
    EXPECT_EQ(Files::stripLeadingSeparator(QStringLiteral("\\ayuda1.rtf")), QStringLiteral("ayuda1.rtf"));
}

TEST(Files, LinesAreDecodedAsUtf8ElseLatin1AndReadOnlyAsFarAsWanted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("param.txt"));
    // It holds no line end, so wherever it is appended it forms one unfinished line of 3,145,728
    // bytes.
    const QByteArray big(3 * 1024 * 1024, 'x');  // past the size any settings file has
    struct Case {
        const char* what;
        QByteArray bytes;
        int maxLines;
        // No value means the read was refused; an empty file gives an empty list instead.
        std::optional<QStringList> expected;
    };
    // In the Latin-1 case, byte f3 followed by 'n' is not valid UTF-8, which forces the fallback.
    // With two lines wanted, "1\r\n2\r\n" plus the large block succeeds because both end before
    // it, while "1\r\n" plus the block fails because the second line is the block itself.
    const Case cases[] = {
        {"UTF-8 accents", "C:\\Recepci\xc3\xb3n\r\nA\xc3\xb1o\r\n", -1,
         QStringList{QStringLiteral("C:\\Recepción"), QStringLiteral("Año")}},
        {"Latin-1 accents", "C:\\Recepci\xf3n\r\nA\xf1o\r\n", -1,
         QStringList{QStringLiteral("C:\\Recepción"), QStringLiteral("Año")}},
        {"byte-order mark dropped",
         "\xef\xbb\xbf"
         "1\r\n2",
         -1, QStringList{QStringLiteral("1"), QStringLiteral("2")}},
        {"LF alone and a last line without end", "1\n\n3", -1,
         QStringList{QStringLiteral("1"), QString(), QStringLiteral("3")}},
        {"only the lines wanted", "1\r\n2\r\n3\r\n", 2, QStringList{QStringLiteral("1"), QStringLiteral("2")}},
        {"fewer lines than wanted", "1\r\n", 18, QStringList{QStringLiteral("1")}},
        {"empty file", "", -1, QStringList{}},
        {"the wanted lines before megabytes", QByteArray("1\r\n2\r\n") + big, 2,
         QStringList{QStringLiteral("1"), QStringLiteral("2")}},
        {"a huge file read whole", QByteArray("1\r\n") + big, -1, std::nullopt},
        {"a wanted line that never ends", QByteArray("1\r\n") + big, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes QFile's buffer, without which readLines could see a partial file.
        f.close();
        EXPECT_EQ(Files::readLines(path, c.maxLines), c.expected);
    }
}
