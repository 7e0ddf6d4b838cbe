#pragma once
// A sorted list read a page at a time by key: each page starts after the last row shown,
// from its values in the list's sort columns, so that the database seeks the page on the
// index of those columns instead of counting and sorting every row before it. The page
// deep in the list then costs what the first one does. What a list's pages are read
// with (PageFeed) hands its reader the rows read so far; the reader keeps the last row's
// values. No widgets, no driver: the statements' conditions and orders only.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace KeyedPages {

// The order of a list: by its first column, then by the next ones, which together tell
// every row apart. When the first column may be Null, the rows without it come first (on
// either engine), by the other columns.
struct Order {
    QStringList columns;
    bool firstMayBeNull = false;
    // Whether an index gives the rows in this order. A source the database sorts for each
    // page (a view that starts from other rows) reads each page in one statement, its
    // rows without a first column put first by the order itself, rather than in one
    // statement for those rows and one for the rest, which would each sort the source.
    bool indexed = true;
};

// One statement of a page: the rows that pass `where` (its values in `params`), in the
// order of `orderBy`.
struct Step {
    QString where;
    QVariantList params;
    QString orderBy;
};

// The statements that read, one after the other, the rows after the row whose values in
// the order's columns are `last` (empty: from the first row): run them in turn until a
// page is full.
std::vector<Step> after(const Order& order, const QVariantList& last);

}  // namespace KeyedPages
