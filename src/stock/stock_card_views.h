#pragma once
// The listings of the valued stock card (`movim_anglo`) that the movement report window
// shows in its stock-card grid: every row of a period, the card of one article, the rows
// of one document, the articles whose code or name begins with a text, and the rows of
// one accounting month. Each listing is data: its SELECT over the views `movim_anglo1`
// or `movim_anglo2` with every value bound, its order, and the widths and header texts
// it gives the grid; read() runs it. The few texts the window keeps between listings
// (the date keys, the group filter, the article filter) are one `Filters`, which the
// listings set and the window's other listings read. No widgets.
#include "base/outcome.h"
#include "data/db.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <optional>
#include <vector>

namespace StockCardViews {

// The four windows that show the listings; they differ in record source and layout.
enum class Variant { frm_mov3anglo2, frm_mov5, frm_repgerencia2, frm_repgerencia1 };

// The article filter a listing leaves for the window's movement list: the code of the
// article whose card was shown, or the pattern of the last search by code or by name
// (as typed, followed by "*"). Empty text: no filter.
struct ArticleFilter {
    enum class By { Code, CodePattern, NamePattern };
    By by = By::Code;
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};

// The texts the window keeps between listings, one name each. The date keys are
// "yyyymmdd" (the form of `fecha_num`), empty until a listing forms them. The group
// filter is empty (every group) until the group chooser sets it; nothing clears it. The
// product chooser's search by name keeps its own pattern: it has no place here.
struct Filters {
    QString fecha_desde;
    QString fecha_hasta;
    QString filtro_grupo;
    ArticleFilter filtro_articulo;
};

// A condition of a WHERE clause with the values bound to its "?"; empty sql: none.
struct Condition {
    QString sql;
    QVariantList params;
};
// The group filter and the article filter as conditions over a view that has the
// columns `grupo`, `id_artic` and `articulo` (the stock-card views, MOVIMIENTOS_grupos):
// `grupo = ?`; `id_artic = ?` for a card's code, `id_artic LIKE ? ESCAPE '\'` or
// `articulo LIKE ? ESCAPE '\'` for a search's pattern ("*" and "?" wildcards, every
// other character itself).
Condition groupCondition(const Filters& filters);
Condition articleCondition(const Filters& filters);

// The group chooser's prompt, "Grupos", the text its list shows before a group is
// picked.
QString groupPrompt();
// The group chooser accepted with `chosen` in its list: the group filter becomes it
// (empty: every group again). Accepted on its prompt, the filter stays as it was and
// the answer is false.
bool acceptGroup(Filters& filters, const QString& chosen);

// What a listing does to the grid after it is filled: column widths in twips (2 hides
// a column) and header texts written into header row 0 or 1, in this order.
struct Width {
    int column;
    int twips;
};
struct Header {
    int row;
    int column;
    QString text;
};
struct Layout {
    std::vector<Width> widths;
    std::vector<Header> headers;
};

// One listing: every column of `source` for the rows meeting `where` (its "?" bound
// to `params`), ordered by `orderBy`, and the layout the grid takes afterwards.
struct View {
    QString source;  // "movim_anglo1" or "movim_anglo2"
    QString where;
    QVariantList params;
    QString orderBy;
    Layout layout;
    QString sql() const;
};

// What a listing read: the source's column names and every row as the grid's texts
// (NULL as an empty text). A listing of a month holds a couple of million cells: they lie
// flat, the texts one after another in one buffer, row after row, each row as wide as
// `columns`, so that reading them costs no allocation per cell.
class Listing {
public:
    QStringList columns;

    int rowCount() const { return rowCount_; }
    // A cell's text, as a view into the listing (valid while it lives unchanged) or as
    // a string of its own; empty outside the listing.
    QStringView text(int row, int column) const;
    QString cell(int row, int column) const { return text(row, column).toString(); }
    // One row, or every row, as lists of texts (for the short listings and the tests).
    QStringList row(int row) const;
    QList<QStringList> rowList() const;
    int columnOf(const QString& name) const;  // -1 when the listing has no such column

    // A row added at the end, as wide as `columns` (cut, or filled with empty texts).
    void addRow(const QStringList& cells);
    // A row added cell by cell: addCell once for each column, then endRow.
    void addCell(QStringView text)
    {
        chars_.append(text);
        ends_.push_back(quint32(chars_.size()));
    }
    // A cell given as the UTF-8 bytes it is stored with, decoded straight into the
    // listing's buffer.
    void addUtf8Cell(QByteArrayView bytes);
    void endRow() { ++rowCount_; }
    static Listing of(const QStringList& columns, const QList<QStringList>& rows);

private:
    QString chars_;
    QList<quint32> ends_;  // where each cell's text ends in chars_
    int rowCount_ = 0;
};

// The rows of a statement as text (an empty value as empty text), with its column
// names, through Db::readText; `table` names the source in a failure. Throws DbError.
Listing readRows(QSqlDatabase db, const QString& sql, const QString& table, const QVariantList& params);

// The window's boxes a listing reads, as typed.
struct Period {
    QString desde;  // Text10, "dd/mm/yyyy" ("5/3/05" reads too)
    QString hasta;  // Text11
};
struct AccountingMonth {
    QString mes;   // Tmesc: compared with `mes` as typed ("05", never "5")
    QString anho;  // Tanho: compared with `anho`, four digits as text
};
enum class DateMode {
    All,    // every date
    Range,  // "Por rango de fecha": fecha_num from the start key to the end key
    Month,  // "Por mes contable": mes and anho of the accounting month
};

// A listing ready to read, or the message why not (a date box that holds no date).
// A refused listing leaves the filters as they were.
struct Prepared : Outcome {
    View view;
};

// "&Ver todos": the rows of the period in stock book `book`, of the group filter when
// it is set; by article (articulo, inic, fecha_num, id_mov) or in posting order (id_mov).
// frm_repgerencia2 always lists by article; frm_mov5, which offers no such listing, gets
// frm_mov3anglo2's. Sets the date keys. `tipoInstalacion` is
// g.tipo_instalacion (above 1 widens column 2 in frm_repgerencia2).
Prepared fullListing(Variant variant, Filters& filters, const Period& period, bool byArticle, const QString& book,
                     const QString& tipoInstalacion);

// "&Aceptar" of the product chooser: the card of the article `code` (compared whole),
// over the period, the accounting month or every date, of the group filter when it is
// set, both stock books, ordered by inic then id_mov (every variant compares the code
// whole, so the card of A1 holds nothing of A10). Sets the date keys, and the article
// filter to the code.
Prepared articleCard(Variant variant, Filters& filters, const Period& period, DateMode mode,
                     const AccountingMonth& month, const QString& code);

// "Nro  Doc": every row whose nro_doc is the number `typed` starts with (0 when none),
// ordered by inic, fecha_num, id_mov. Changes no filter.
Prepared documentCard(const QString& typed);

// "Codigo" and "Artículo": the rows of the stock book whose code (name) begins with the
// typed text, kept as typed with "*" appended ("*" and "?" keep their wildcard meaning,
// a quote or "%" is plain text), over the period, the accounting month or every date,
// ordered by inic, fecha_num, id_mov. No group filter. Sets the date keys, and the
// article filter to the pattern (by code or by name).
enum class SearchBy { Code, Name };
Prepared search(Variant variant, SearchBy by, Filters& filters, const Period& period, DateMode mode,
                const AccountingMonth& month, const QString& typed, const QString& book);

// The month view of frm_repgerencia2: every row (any row kind) of the accounting month
// in stock book `book`, of the group filter when it is set, in posting order; the year
// is the number `month.anho` starts with, bound as text as every other listing binds
// `anho` ("2005abc" reads 2005). Marks the entry, exit and balance groups in
// header row 1. Sets the date keys.
Prepared monthView(Filters& filters, const Period& period, const AccountingMonth& month, const QString& book,
                   const QString& tipoInstalacion);

// Runs the listing on the main database's connection. Throws DbError.
Listing read(QSqlDatabase db, const View& view);
// The same for a window: a failing read gives a Spanish message (details in the error
// log) instead of throwing.
struct Read : Outcome {
    Listing listing;
};
Read show(QSqlDatabase db, const View& view);

}  // namespace StockCardViews
