/*
 * Draws one plain line from a cached QStaticText and hands everything else to QLabel. plain()
 * picks the route at each size query and each paint, and laidOut() renews the cache when the
 * label's text differs from the text it was made for.
 */
#include "forms/text_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static_.setTextFormat(Qt::PlainText);
    static_.setPerformanceHint(QStaticText::AggressiveCaching);
}

bool TextLabel::plain() const
{
    // QLabel's default indent is -1, so only an indent set above zero sends the label to QLabel.
    if (!pixmap().isNull() || wordWrap() || frameWidth() != 0 || margin() != 0 || indent() > 0 || buddy())
        return false;
    const QString t = text();
    if (t.isEmpty() || t.contains(u'\n') || t.contains(u'\t')) return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
}

const QStaticText& TextLabel::laidOut() const
{
    const QString t = text();
    // QLabel::setText() is not virtual, so a new text is noticed here, at its next use.
    if (t != laidOutText_) {
        static_.setText(t);
        static_.prepare(QTransform(), font());
        laidOutText_ = t;
    }
    return static_;
}

QSize TextLabel::sizeHint() const
{
    if (!plain()) return QLabel::sizeHint();
    const QSizeF s = laidOut().size();
    // As a QLabel: the text's advance by the font's line height.
    return {int(std::ceil(s.width())), fontMetrics().height()};
}

QSize TextLabel::minimumSizeHint() const
{
    if (!plain()) return QLabel::minimumSizeHint();
    return sizeHint();
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (!plain()) return QLabel::paintEvent(event);
    const QStaticText& st = laidOut();
    const QRect r = contentsRect();
    const QSizeF s = st.size();
    // Swaps left and right in a right-to-left layout, so the tests below deal with real sides.
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = r.x();
    // QRect::right() is x + width - 1, hence the + 1: in a rectangle at 0, 100 wide, a text of 30
    // starts at 70.
    if (a & Qt::AlignRight)
        x = r.right() + 1 - s.width();
    else if (a & Qt::AlignHCenter)
        x = r.x() + (r.width() - s.width()) / 2;
    const int h = fontMetrics().height();
    int y = r.y();
    if (a & Qt::AlignBottom)
        y = r.bottom() + 1 - h;
    else if (!(a & Qt::AlignTop))
        y = r.y() + (r.height() - h) / 2;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    if (s.width() > r.width() || h > r.height()) p.setClipRect(r);
    p.drawStaticText(QPointF(x, y), st);
}

void TextLabel::changeEvent(QEvent* event)
{
    // A laid-out text is never empty (an empty one is QLabel's): forgetting it lays the
    // next one out in the new font.
    if (event->type() == QEvent::FontChange) laidOutText_.clear();
    QLabel::changeEvent(event);
}
