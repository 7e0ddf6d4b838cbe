/*
 * Checks the text that table rows turn into, its round trip through the clipboard, and the opening
 * of documents through a callback that stands in for the real opener. The clipboard and the opener
 * outlive a single test, so what one test leaves there can reach the next.
 */
#include "forms/clipboard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(Clipboard, RowsAreTabSeparatedAndEndedByCrLf)
{
    // A tab or line break inside a cell becomes one space, CR LF counting as one break, so it
    // can't pass for a separator. A null cell keeps its column and an empty row its line end.
    const struct {
        QList<QStringList> rows;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{QStringLiteral("a")}}, "a\r\n"},
        {{{QStringLiteral("COD"), QStringLiteral("DESCRIPCION")}, {QStringLiteral("001"), QStringLiteral("ARROZ")}},
         "COD\tDESCRIPCION\r\n001\tARROZ\r\n"},
        {{{QStringLiteral("a"), QString(), QStringLiteral("c")}}, "a\t\tc\r\n"},
        {{{QStringLiteral("x\ty"), QStringLiteral("linea1\r\nlinea2"), QStringLiteral("p\nq")}},
         "x y\tlinea1 linea2\tp q\r\n"},
        {{{}, {QStringLiteral("b")}}, "\r\nb\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Clipboard::rowsText(c.rows), QString::fromLatin1(c.text)) << c.text;
}

TEST(Clipboard, CopiedRowsArePastedBack)
{
    Clipboard::setText(QStringLiteral("Año 2026 — ñandú"));
    EXPECT_EQ(Clipboard::text(), QStringLiteral("Año 2026 — ñandú"));
    Clipboard::copyRows(
        {{QStringLiteral("HABITACION"), QStringLiteral("TOTAL")}, {QStringLiteral("101"), QStringLiteral("45.00")}});
    EXPECT_EQ(Clipboard::text(), QStringLiteral("HABITACION\tTOTAL\r\n101\t45.00\r\n"));
    Clipboard::clear();
    // QString compares null and empty as equal, so either passes.
    EXPECT_EQ(Clipboard::text(), QString());
}

TEST(Clipboard, DocumentsOpenThroughTheReplaceableOpener)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TINTAS.XLS"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    QList<QUrl> opened;
    bool answer = true;
    // Captures locals by reference, so it must be unset before they go out of scope.
    setDocumentOpener([&](const QUrl& url) {
        opened << url;
        return answer;
    });
    // The calls add up across cases: staying at 1 shows that missing and empty paths never reach
    // the opener.
    const struct {
        QString path;
        bool result;
        int calls;
    } cases[] = {
        {path, true, 1},
        {dir.filePath(QStringLiteral("no_existe.doc")), false, 1},
        {QString(), false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openDocument(c.path), c.result) << c.path.toStdString();
        EXPECT_EQ(opened.size(), c.calls) << c.path.toStdString();
    }
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(path));
    answer = false;  // nothing could open it
    EXPECT_FALSE(openDocument(path));
    // The second call proves the false came from the opener's answer.
    EXPECT_EQ(opened.size(), 2);
    setDocumentOpener(nullptr);
}
