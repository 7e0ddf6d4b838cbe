// A text fitted to its column, the columns of a laid-out page, and the recording
// printer's reading of what a page shows over itself.
#include "print/column_fit.h"
#include "print/printer.h"

#include <gtest/gtest.h>

namespace {

// Only the size is set, so every other font property keeps its default. A width measured here
// therefore compares directly with what fit() measures for the same size.
PrintFont font(double size = 10)
{
    PrintFont f;
    f.size = size;
    return f;
}

double widthOf(const QString& text, double size = 10) { return ColumnFit::textWidth(text, font(size)); }

// Matches on the beginning of the text because fitting may cut the end off. The first match in
// drawing order wins, and null means nothing was drawn with that beginning.
const PrintOp* drawn(const RecordingPrinter& rec, const QString& startingWith)
{
    for (const PrintOp& op : rec.ops())
        if (op.kind == PrintOp::Text && op.text.startsWith(startingWith)) return &op;
    return nullptr;
}

}  // namespace

TEST(ColumnFit, ATextIsSetSmallerThenCutButAFigureIsNeverCut)
{
    const QString name = QStringLiteral("COMERCIAL LOS ANDES SOCIEDAD ANONIMA CERRADA");
    const QString amount = QStringLiteral("1250.50");
    const QString labelled = QStringLiteral("TOTAL :  1250.50");
    // Widths are shares of the measured width, not fixed numbers, so the cases do not depend on
    // which font the machine has. `whole` means the text comes back unchanged, and `smaller` means
    // the size falls below the 10 points asked for.
    const struct Case {
        const char* name;
        QString text;
        double width;
        bool whole;
        bool smaller;
    } cases[] = {
        {"fits as it is", name, widthOf(name) + 1, true, false},
        {"a little too wide: smaller, whole", name, widthOf(name) * 0.8, true, true},
        {"far too wide: smaller and cut", name, widthOf(name) * 0.3, false, true},
        {"an amount far too wide: smaller still, whole", amount, widthOf(amount) * 0.45, true, true},
        {"a label ending in an amount keeps its figures", labelled, widthOf(labelled) * 0.5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnFit::Fitted f = ColumnFit::fit(c.text, c.width, font());
        EXPECT_EQ(f.text == c.text, c.whole) << f.text.toStdString();
        EXPECT_EQ(f.font.size < 10, c.smaller) << f.font.size;
        // Checked with the fitted font, not the one asked for. It holds for the uncut amounts too,
        // which can only meet it by shrinking.
        EXPECT_LE(ColumnFit::textWidth(f.text, f.font), c.width);
        // A cut text must be a plain beginning of the original, without a dangling space. The size
        // floor is checked only here, because an amount may have to go below it to stay whole.
        if (!c.whole) {
            EXPECT_TRUE(c.text.startsWith(f.text));
            EXPECT_FALSE(f.text.endsWith(u' '));
            EXPECT_GE(f.font.size, 10 * ColumnFit::kSmallestShare);
        }
    }
}

TEST(ColumnFit, AColumnRunsToTheNextTextOnItsLineOrToThePageEdge)
{
    // Each entry is page, x, y and text, with an optional width of its own at the end.
    const QList<PlacedText> texts = {
        {1, 1000, 2000, QStringLiteral("CAJA X12")},
        {1, 1800, 2000, QString()},  // an empty field still ends the one before it
        {1, 3000, 2050, QStringLiteral("COLA")},
        {1, 3000, 2400, QStringLiteral("next line")},  // another line: no end for "CAJA X12"
        {1, 9000, 2400, QStringLiteral("20.00")},
        {2, 1100, 2000, QStringLiteral("other page")},
        {1, 500, 5000, QStringLiteral("given"), 700},
    };
    const QList<double> room = ColumnFit::columns(texts, 11906, font());
    ASSERT_EQ(room.size(), texts.size());
    // The empty field at 1800 ends the column that starts at 1000: 1800 - 1000 = 800, less the
    // gap.
    EXPECT_EQ(room[0], 800 - ColumnFit::kGap);
    // The next text sits at y 2050 instead of 2000 and still counts as the same line, so the room
    // is 3000 - 1800 = 1200, less the gap.
    EXPECT_EQ(room[1], 1200 - ColumnFit::kGap);
    EXPECT_EQ(room[2], 11906 - 3000);
    EXPECT_EQ(room[3], 6000 - ColumnFit::kGap);
    EXPECT_EQ(room[4], 11906 - 9000);
    // Texts on page 1 at the same height do not limit this one, so it runs to the page edge.
    EXPECT_EQ(room[5], 11906 - 1100);
    // A width given with the text is taken as it is, although the page edge is 11406 twips away.
    EXPECT_EQ(room[6], 700);
}

TEST(ColumnFit, DrawingPlacedTextsKeepsEachInItsColumn)
{
    RecordingPrinter rec;
    const QList<PlacedText> texts = {
        {1, 3000, 2000, QStringLiteral("CAJA X12")},
        {1, 3800, 2000, QStringLiteral("COLA X 1 CAJA X12")},
        {2, 500, 2000, QStringLiteral("second page")},
    };
    // Three pages are asked for while the texts reach only page 2, so the last page must come out
    // blank and not be dropped. draw() also ends the document itself.
    ColumnFit::draw(texts, 3, rec, 8);
    EXPECT_EQ(rec.documentsEnded(), 1);
    EXPECT_EQ(rec.pageCount(), 3);
    const PrintOp* unit = drawn(rec, QStringLiteral("CAJA"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->room, 800 - ColumnFit::kGap);
    EXPECT_LE(ColumnFit::textWidth(unit->text, unit->font), unit->room);
    EXPECT_EQ(drawn(rec, QStringLiteral("second"))->font.size, 8);  // the size again on a new page
    EXPECT_EQ(rec.collisions(), QStringList{});
    // The surface is left at the size asked for, whatever size a fitted text needed.
    EXPECT_EQ(rec.FontSize, 8);
}

TEST(RecordingPrinterCollisions, TextsOverEachOtherWiderThanTheirColumnOrOffThePage)
{
    RecordingPrinter rec;
    rec.CurrentX = 3000;
    rec.CurrentY = 2000;
    rec.PrintInline(QStringLiteral("CAJA X12"));
    rec.CurrentX = 3500;
    rec.CurrentY = 2000;
    rec.PrintInline(QStringLiteral("COLA"));
    // On the next line, 200 below: no overlap.
    rec.CurrentX = 3000;
    rec.CurrentY = 2200;
    rec.PrintInline(QStringLiteral("CAJA X12"));
    // Only 406 twips remain before the edge of a page 11906 wide, too few for this word.
    rec.CurrentX = 11500;
    rec.CurrentY = 3000;
    rec.PrintInline(QStringLiteral("edge"));
    rec.EndDoc();
    rec.CurrentX = 1000;
    rec.CurrentY = 1000;
    rec.PrintInColumn(QStringLiteral("fitted"), 2000);
    rec.CurrentX = 1000;
    rec.CurrentY = 1000;
    rec.PrintInColumn(QStringLiteral("fitted"), 2000);  // the same text twice, one over the other
    // A figure is printed whole, smaller, even where it cannot fit.
    rec.CurrentX = 5000;
    rec.CurrentY = 5000;
    rec.PrintInColumn(QStringLiteral("1250.50"), 50);
    rec.EndDoc();
    // Within each document, texts that are too wide or off the page come before overlaps. Both
    // documents say "page 1" because numbering restarts after EndDoc.
    QStringList found = rec.collisions();
    ASSERT_EQ(found.size(), 4) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[2].startsWith(QStringLiteral("page 1: \"1250.50\" is wider than its column ("))) << found[2].toStdString();
    // This message also holds measured widths, which vary with the font, so only its beginning was
    // compared and the rest of the list is matched exactly.
    found.removeAt(2);
    EXPECT_EQ(found, (QStringList{
                         QStringLiteral("page 1: \"edge\" runs past the printable page"),
                         QStringLiteral("page 1: \"CAJA X12\" overlaps \"COLA\""),
                         QStringLiteral("page 1: \"fitted\" overlaps \"fitted\""),
                     }));
    rec.clear();
    EXPECT_EQ(rec.collisions(), QStringList{});
}
