/*
 * Draws one two-page sample on a preview and checks that the preview keeps it, shows it, paints it
 * and prints it without changing an operation. The preview is itself a print surface, so the same
 * drawing code can feed it, a recording printer or the preview inside a window. Printing replays
 * the kept pages on the current printer, which the fixture replaces with a recorder that the tests
 * read through `rec`. The expected counts all come from the sample: three operations on page 1 and
 * two on page 2.
 */
#include "print/preview.h"
#include "print/printer.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto recording = std::make_unique<RecordingPrinter>();
        // The plain pointer is taken before ownership moves to setPrinter(), and is good only
        // while that recorder stays the current printer.
        rec = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override { setPrinter(nullptr); }

    // A two-page document: a heading and a frame on page 1, a landscape page 2.
    static void drawSample(PrintSurface& s)
    {
        s.FontSize = 14;
        s.FontBold = true;
        s.CurrentX = 1440;
        s.CurrentY = 1440;
        s.Print(QStringLiteral("BOLETA DE VENTA"));
        s.FontBold = false;
        s.FontSize = 10;
        // Print sends the pen back to x = 0 and down one line, so only x has to be set again.
        s.CurrentX = 1440;
        s.Print(QStringLiteral("Cliente: JUAN PEREZ"));
        s.Box(1300, 1300, 9000, 3000);
        // Must come before NewPage: a page already being drawn keeps its shape, and the new
        // orientation applies to the page that starts next.
        s.Orientation = PrintSurface::Landscape;
        s.NewPage();
        s.CurrentX = 720;
        s.CurrentY = 720;
        s.Print(QStringLiteral("Pagina dos"));
        s.Line(720, 1200, 12000, 1200);
        s.EndDoc();
        // Set back after the document is closed, so the next one on this surface starts upright
        // and page 2 stays landscape.
        s.Orientation = PrintSurface::Portrait;
    }

    // Pixels darker than light grey inside a rectangle of an image.
    static int darkPixels(const QImage& image, const QRect& area)
    {
        // The area is clipped to the image first, so a rectangle partly or wholly outside counts
        // fewer pixels or none and never reads out of bounds.
        int n = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 200) ++n;
        return n;
    }

    QTemporaryDir dir;
    RecordingPrinter* rec = nullptr;
};

}  // namespace

TEST_F(PreviewTest, KeepsWhatIsDrawnPageByPage)
{
    PrintPreview preview;
    RecordingPrinter same;
    drawSample(preview);
    drawSample(same);

    ASSERT_EQ(preview.pageCount(), 2);
    EXPECT_EQ(preview.pages()[0].orientation, PrintSurface::Portrait);
    EXPECT_EQ(preview.pages()[1].orientation, PrintSurface::Landscape);
    // The preview keeps exactly what a printer is given.
    QList<PrintOp> kept = preview.opsOnPage(1) + preview.opsOnPage(2);
    EXPECT_EQ(kept, same.ops());

    const QList<PrintOp> page1 = preview.opsOnPage(1);
    ASSERT_EQ(page1.size(), 3);
    EXPECT_EQ(page1[0].text, QStringLiteral("BOLETA DE VENTA"));
    EXPECT_EQ(page1[0].x, 1440);
    EXPECT_EQ(page1[0].y, 1440);
    EXPECT_TRUE(page1[0].font.bold);
    EXPECT_EQ(page1[1].text, QStringLiteral("Cliente: JUAN PEREZ"));
    EXPECT_EQ(page1[2].kind, PrintOp::Box);
    // Pages count from 1. A number outside the document gives an empty list.
    EXPECT_TRUE(preview.opsOnPage(3).isEmpty());
    EXPECT_TRUE(preview.opsOnPage(0).isEmpty());
}

TEST_F(PreviewTest, MovesBetweenPagesAndClears)
{
    PrintPreview preview;
    drawSample(preview);
    // Asking for a page that does not exist never leaves the document: 5 stays on page 2, while 0
    // and -3 stay on page 1.
    const struct {
        int ask;
        int shown;
    } moves[] = {{2, 2}, {5, 2}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& m : moves) {
        preview.showPage(m.ask);
        EXPECT_EQ(preview.shownPage(), m.shown) << m.ask;
    }
    preview.nextPage();
    EXPECT_EQ(preview.shownPage(), 2);
    preview.previousPage();
    EXPECT_EQ(preview.shownPage(), 1);

    preview.CurrentX = 500;
    // Clearing also puts the pen back at the origin. The shown page is 1 even with no pages, and
    // the next Print opens page 1 by itself.
    preview.clear();
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_EQ(preview.shownPage(), 1);
    EXPECT_EQ(preview.CurrentX, 0);
    preview.Print(QStringLiteral("de nuevo"));
    ASSERT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(preview.opsOnPage(1).size(), 1);

    // A document begun after EndDoc replaces the one kept.
    preview.EndDoc();
    preview.Print(QStringLiteral("reemplazo"));
    ASSERT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(preview.opsOnPage(1).first().text, QStringLiteral("reemplazo"));
}

TEST_F(PreviewTest, PaintsThePageShownAtItsZoom)
{
    PrintPreview preview;
    drawSample(preview);

    // In whole numbers 11906 / 15 is 793 and 16838 / 15 is 1122; one more pixel covers the
    // remainder, giving 794 by 1123.
    const QImage page1 = preview.renderPage(1, 1.0);
    // A4 at 15 twips to a pixel.
    EXPECT_EQ(page1.width(), 11906 / 15 + 1);
    EXPECT_EQ(page1.height(), 16838 / 15 + 1);
    // The heading sits at 1440 twips = 96 pixels from the corner; the frame's left side at 1300.
    EXPECT_GT(darkPixels(page1, QRect(96, 96, 300, 25)), 50);
    // 1300 / 15 is about 86.7, so a strip three pixels wide from 85 catches the line however it is
    // rounded.
    EXPECT_GT(darkPixels(page1, QRect(85, 120, 3, 60)), 50);
    // Nothing was drawn in the lower half.
    EXPECT_EQ(darkPixels(page1, QRect(0, 600, page1.width(), 500)), 0);

    const QImage page2 = preview.renderPage(2, 2.0);
    EXPECT_EQ(page2.width(), int(16838 * 2 / 15.0) + 1);                  // landscape, twice the size
    // At double zoom 1200 twips fall at pixel 160, inside the strip from 158 to 162. The line runs
    // from pixel 96 to 1600, about 1500 dark pixels.
    EXPECT_GT(darkPixels(page2, QRect(0, 158, page2.width(), 5)), 1000);  // the line at 1200 twips

    // The widget itself paints the page it shows.
    preview.setZoom(0.5);
    preview.showPage(1);
    QImage shot(preview.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which could otherwise be counted as dark.
    shot.fill(Qt::white);
    preview.render(&shot);
    EXPECT_EQ(preview.size(), preview.sizeHint());
    // The page starts 12 pixels inside the widget, and 1440 twips are 48 pixels at half zoom, so
    // the heading begins at 60, 60.
    EXPECT_GT(darkPixels(shot, QRect(12 + 48, 12 + 48, 150, 15)), 20);

    preview.clear();
    EXPECT_EQ(darkPixels(preview.renderPage(1), QRect(0, 0, 800, 1200)), 0);
}

TEST_F(PreviewTest, PrintsExactlyWhatItShows)
{
    PrintPreview preview;
    drawSample(preview);
    preview.print();
    EXPECT_EQ(rec->documentsEnded(), 1);
    EXPECT_EQ(rec->pageOrientations(), QList<int>({PrintSurface::Portrait, PrintSurface::Landscape}));
    EXPECT_EQ(rec->ops(), preview.opsOnPage(1) + preview.opsOnPage(2));
    // Replaying page 2 turns the shared printer to landscape, and that must not carry over into
    // the next document.
    EXPECT_EQ(Printer().Orientation, PrintSurface::Portrait);

    // A preview with nothing in it prints nothing.
    rec->clear();
    PrintPreview empty;
    empty.print();
    EXPECT_TRUE(rec->ops().isEmpty());
    EXPECT_EQ(rec->documentsEnded(), 0);
}

TEST_F(PreviewTest, TheWindowPagesAndPrints)
{
    PreviewWindow window(QStringLiteral("Vista previa"));
    drawSample(*window.preview());
    // value(0) gives null when the window has no label, which the next check catches.
    auto* label = window.findChildren<QLabel*>().value(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Página 1 de 2"));
    window.findChild<QPushButton*>(QStringLiteral("Siguiente"))->click();
    EXPECT_EQ(window.preview()->shownPage(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("Página 2 de 2"));
    window.findChild<QPushButton*>(QStringLiteral("Acercar"))->click();
    EXPECT_DOUBLE_EQ(window.preview()->zoom(), 1.25);

    window.findChild<QPushButton*>(QStringLiteral("Imprimir"))->click();
    EXPECT_EQ(rec->documentsEnded(), 1);
    // Both pages are printed, 3 + 2 operations, although page 2 is showing and the zoom has
    // changed.
    EXPECT_EQ(rec->ops().size(), 5);
}
