/*
 * Draws a TextLabel and a QLabel of the same text into images and compares the results, so
 * QLabel's own output is the reference rather than stored pictures. The helpers dress both labels
 * alike, render them and reduce each image to the box of its non-white pixels, which works only
 * for dark text on the white ground they set up. A single plain line may be off by one pixel in
 * place or extent; rich text, several lines, a frame or a margin must match in every pixel.
 * Further tests change the text and font of one living label and check its colour and clipping.
 */
#include "forms/text_label.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A new QImage holds undefined pixels, hence the white fill. DrawWindowBackground is left out, so
// a widget without autoFillBackground leaves that white showing through.
QImage rendered(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The box of the pixels that differ from white, empty when there is no text.
QRect inked(const QImage& image)
{
    // A default QRect is null, and uniting it with another gives the other, so the first inked
    // pixel starts the box. Ink at (3,5) and (10,8) gives left 3, top 5, width 8, height 4.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

// A label of the kind given, white, the given size and alignment, showing `text`.
template <class Label>
void setUp(Label& l, const QString& text, Qt::Alignment alignment, const QSize& size)
{
    l.setText(text);
    l.setAlignment(alignment);
    QPalette p = l.palette();
    p.setColor(QPalette::Window, Qt::white);
    l.setPalette(p);
    l.setAutoFillBackground(true);
    l.resize(size);
}

void expectDrawnAsQLabel(TextLabel& fast, const QString& text, Qt::Alignment alignment, const QSize& size)
{
    // The reference takes its font from the label under test, so the comparison still holds after
    // a test has enlarged that font.
    QLabel plain;
    plain.setFont(fast.font());
    setUp(plain, text, alignment, size);
    setUp(fast, text, alignment, size);
    const QRect want = inked(rendered(plain));
    const QRect got = inked(rendered(fast));
    // Two blank images would agree on every edge, so the reference must have ink before the boxes
    // mean anything.
    ASSERT_FALSE(want.isEmpty()) << text.toStdString();
    // The text's ink is where a QLabel puts it, to the pixel.
    EXPECT_LE(std::abs(got.left() - want.left()), 1) << text.toStdString();
    EXPECT_LE(std::abs(got.top() - want.top()), 1) << text.toStdString();
    EXPECT_LE(std::abs(got.width() - want.width()), 1) << text.toStdString();
    EXPECT_LE(std::abs(got.height() - want.height()), 1) << text.toStdString();
}

}  // namespace

TEST(TextLabelTest, DrawsItsTextWhereAQLabelWouldAndAsLarge)
{
    const struct {
        const char* text;
        Qt::Alignment alignment;
    } cases[] = {
        {"Habit :", Qt::AlignLeft | Qt::AlignVCenter},
        {"Tiempo pedido:", Qt::AlignLeft | Qt::AlignTop},
        {"120", Qt::AlignRight | Qt::AlignVCenter},
        {"10/03/2026", Qt::AlignHCenter | Qt::AlignBottom},
        {"Habitacion lista", Qt::AlignCenter},
    };
    for (const auto& c : cases) {
        TextLabel fast;
        expectDrawnAsQLabel(fast, QString::fromLatin1(c.text), c.alignment, QSize(200, 40));
    }
    // The empty text has no ink to compare, so only its size hints are checked; the run of spaces
    // must count in the width as it does in a QLabel.
    for (const char* text : {"Habit :", "Cada habitacion limpia     dispone de :", ""}) {
        QLabel plain(QString::fromLatin1(text));
        TextLabel fast(QString::fromLatin1(text));
        // A layout gives both the same room.
        EXPECT_LE(std::abs(fast.sizeHint().width() - plain.sizeHint().width()), 1) << text;
        EXPECT_EQ(fast.sizeHint().height(), plain.sizeHint().height()) << text;
        EXPECT_EQ(fast.minimumSizeHint(), fast.sizeHint()) << text;
    }
}

TEST(TextLabelTest, ShowsItsNewTextAndFontOnceChanged)
{
    // One label serves the whole test, so a layout kept from an earlier text or font would show in
    // the next comparison.
    TextLabel fast;
    expectDrawnAsQLabel(fast, QStringLiteral("1"), Qt::AlignLeft | Qt::AlignVCenter, QSize(300, 60));
    const int oneWide = fast.sizeHint().width();
    // A text laid out once must not stay on screen or in the layout after the next one.
    expectDrawnAsQLabel(fast, QStringLiteral("10:05:00 ocupada"), Qt::AlignLeft | Qt::AlignVCenter, QSize(300, 60));
    EXPECT_GT(fast.sizeHint().width(), oneWide);

    // Only the font changes between the two hints, so the growth cannot come from the text.
    const QSize before = fast.sizeHint();
    QFont larger = fast.font();
    larger.setPointSize(larger.pointSize() * 2);
    fast.setFont(larger);
    EXPECT_GT(fast.sizeHint().width(), before.width());
    EXPECT_GT(fast.sizeHint().height(), before.height());
    expectDrawnAsQLabel(fast, QStringLiteral("10:05:00 ocupada"), Qt::AlignLeft | Qt::AlignVCenter, QSize(300, 60));
}

TEST(TextLabelTest, TextInThePaletteColourAndClippedToTheLabel)
{
    TextLabel fast(QStringLiteral("10:05:00"));
    QPalette p = fast.palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    fast.setPalette(p);
    // The image starts white; unless the label paints its black ground over it, the search below
    // would find white without any text drawn.
    fast.setAutoFillBackground(true);
    fast.resize(200, 30);
    const QImage image = rendered(fast);
    bool white = false;
    for (int y = 0; y < image.height() && !white; ++y)
        for (int x = 0; x < image.width() && !white; ++x) white = image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white) << "the text is not drawn in the palette's text colour";

    // Too narrow for its text: nothing is drawn past the label's own edge.
    QWidget parent;
    parent.resize(200, 30);
    QPalette pp = parent.palette();
    pp.setColor(QPalette::Window, Qt::white);
    parent.setPalette(pp);
    parent.setAutoFillBackground(true);
    auto* narrow = new TextLabel(QStringLiteral("Cada habitacion limpia dispone de"), &parent);
    narrow->setGeometry(0, 0, 40, 30);
    const QRect ink = inked(rendered(parent));
    ASSERT_FALSE(ink.isEmpty());
    // The label covers columns 0 to 39 of a parent 200 wide, and right() is the last column inside
    // the box, hence 39 and not 40.
    EXPECT_LE(ink.right(), 39);
}

TEST(TextLabelTest, WhatIsNotOnePlainLineIsDrawnByQLabel)
{
    // Rich text, two lines, a frame and a margin: exactly as a QLabel draws them.
    const auto same = [](const QString& text, const std::function<void(QLabel&)>& dress) {
        QLabel plain(text);
        TextLabel fast(text);
        // The cast gives both entries the type QLabel*, without which the braced list has no
        // single type to deduce.
        for (QLabel* l : {&plain, static_cast<QLabel*>(&fast)}) {
            dress(*l);
            l->resize(220, 60);
        }
        EXPECT_EQ(plain.sizeHint(), fast.sizeHint()) << text.toStdString();
        // Whole images are compared here, not ink boxes, so a shifted frame line or a different
        // shade fails too.
        EXPECT_EQ(rendered(plain), rendered(fast)) << text.toStdString();
    };
    same(QStringLiteral("<b>Ocupada</b> desde las 10"), [](QLabel&) {});
    same(QStringLiteral("Ocupada\ndesde las 10"), [](QLabel&) {});
    same(QStringLiteral("Ocupada"), [](QLabel& l) { l.setFrameShape(QFrame::Box); });
    same(QStringLiteral("Ocupada"), [](QLabel& l) { l.setMargin(6); });
}
