#pragma once
// A list that offers a choice (a picker, a pick list), read a page at a time: the first
// page when it is filled, the next one each time its user scrolls to the end of the rows
// shown, until a page comes back short. Opening a picker over a catalogue of a hundred
// thousand products reads one page, not the catalogue.
#include <QObject>

#include <functional>

class QAbstractScrollArea;

class PageFeed : public QObject {
public:
    // The rows a list reads at a time.
    static constexpr int kPageRows = 200;
    // Appends up to `count` rows to the list and answers how many it appended: `first` is
    // 0 for a list just emptied, else the rows it already holds (a sorted list reads the
    // rows after its last one by key: see common/keyed_pages.h). It may throw DbError: the feed
    // stops where it was.
    using Reader = std::function<int(int first, int count)>;

    // Follows `view`'s vertical scroll bar; the feed belongs to the view.
    explicit PageFeed(QAbstractScrollArea* view);

    // Reads the first page of a list just emptied (at least `atLeast` rows, when a list
    // read again keeps the rows its user had reached), and the next ones as the view
    // scrolls.
    void start(Reader read, int atLeast = 0);
    // Reads no more pages: the list was filled otherwise (a search's few rows).
    void stop();
    // Reads the next page now, when there is one; answers whether rows came.
    bool next();

    bool more() const { return more_; }
    int rowsRead() const { return read_; }

private:
    Reader reader_;
    int read_ = 0;
    bool more_ = false;
};
