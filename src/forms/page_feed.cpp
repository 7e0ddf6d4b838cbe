/*
 * Turns scroll bar movement into page reads. start() takes the reader and fetches the first page,
 * and the value handler calls next() at the bottom for as long as the last page came back full.
 */
#include "forms/page_feed.h"

#include "forms/forms.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

PageFeed::PageFeed(QAbstractScrollArea* view) : QObject(view)
{
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, Forms::guarded([this, bar] {
                if (more_ && bar->value() >= bar->maximum()) next();
            }));
}

void PageFeed::start(Reader read, int atLeast)
{
    reader_ = std::move(read);
    read_ = 0;
    // Cleared before the read, so that rows moving the scroll bar as they are appended cannot
    // start a nested next(), and a throw leaves the feed stopped.
    more_ = false;
    const int count = std::max(kPageRows, atLeast);
    const int got = reader_(0, count);
    read_ = got;
    more_ = got == count;
}

void PageFeed::stop()
{
    reader_ = {};
    more_ = false;
}

bool PageFeed::next()
{
    if (!more_ || !reader_) return false;
    // A failed read stops the feed; the rows read so far stay.
    more_ = false;
    const int got = reader_(read_, kPageRows);
    read_ += got;
    more_ = got == kPageRows;
    return got > 0;
}
