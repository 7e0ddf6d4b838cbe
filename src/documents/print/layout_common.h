#pragma once
// What the printed forms of a document are made of. A layout is plain data: each text
// with its page and its top-left corner in twips, worked out without a printer from a
// read-only view of the document (PrintView). `drawLayout` puts it on any print
// surface (the printer, a PDF, the preview, the tests' recording printer), so what the
// tests record is what the paper gets.
//
// Every form has a lines area: its lines start at a fixed Y and may go down to the
// first item printed below them. A document with more lines than the area holds goes
// on over further pages, each with the form's header again, and the footer (words and
// totals) on the last page; nothing is ever printed over another item. A form whose
// area cannot hold one line is refused with a message before anything is printed.
#include "base/outcome.h"
#include "documents/model/doc_type.h"
#include "documents/model/document.h"
#include "print/column_fit.h"
#include "print/printer.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace Documents {

struct DocumentState;

// The document as the layouts read it: the texts a form prints, taken from the
// document, its totals and what its save stored. Plain values, so a preview keeps the
// document it shows.
struct PrintView {
    enum class Terms { None, Contado, Credito, Cheque };

    DocType type = DocType::Factura;
    QString typeName;  // "Factura": the forms print the sub-total and IGV only for it
    QString number;
    QString date;              // "dd - mm - yyyy"
    QString day, month, year;  // "5", "Enero", "2026"
    QString customerName, address, ruc, phone, fax;
    QString sellerName;
    QString orderNumber;
    QString guideNumber;  // only the guide made for this document
    Terms terms = Terms::Contado;
    QString termsCaption;  // the caption of the option chosen: "Contado", "Letra", "Cheque"
    QString dueDate;       // the due date the save stored; empty when none
    QString bank;
    QString subtotal, tax, total;  // as the totals show them: "1250.50"
    QString currencyName;          // "Soles", "Dolares"
    QString symbol;                // "S/." or "$ "
    QString words;                 // the total in words; empty when it has none
    bool withTax = false;          // "Con IGV"
    bool servicesMode = false;     // the lines print in their services form
    bool annulled = false;         // the stored document is annulled: it is not printed
    QList<QStringList> rows;       // the line grid's sixteen cells per line

    QString cell(int row, int column) const { return rows.value(row).value(column); }
    bool credit() const { return terms == Terms::Credito; }
    bool isInvoice() const { return typeName == QLatin1String("Factura"); }
};

// The line grid's cells of the document's lines, as the window shows them.
QList<QStringList> gridRows(const DocumentState& doc, DocumentView::Grid grid = DocumentView::Grid::Lines);
// "S/." for exactly "Soles", "$ " for any other currency.
QString currencySymbol(const QString& currencyName);
// "Enero" ... "Diciembre".
QString monthName(int month);

using ::PlacedText;

struct PrintLayout : Outcome {
    QList<PlacedText> texts;
    int pages = 1;
};

// The texts on one page, in order.
QList<PlacedText> textsOnPage(const PrintLayout& layout, int page);

// A service line's description cut as the forms print it: pieces of at most 44
// characters, a "*" ending a piece early and never printed. An empty description has
// no piece; a "*" at the very end starts none; "*" first or two in a row give an
// empty piece.
QStringList servicePieces(const QString& description);

// Builds a paginated layout. Header texts go on every page, footer texts on the last;
// rows go down the lines area from `linesTop`, each as a block that never splits, and
// a row that would reach the first item at or below `linesTop` (or the page's end)
// starts a new page. A line is kLineHeight high.
class PageBuilder {
public:
    static constexpr double kLineHeight = 200;

    PageBuilder(double linesTop, double pageHeight) : top_(linesTop), pageHeight_(pageHeight) {}

    void header(double x, double y, const QString& text) { header_ << PlacedText{1, x, y, text}; }
    void footer(double x, double y, const QString& text) { footer_ << PlacedText{1, x, y, text}; }

    // A row: its texts with their Y measured from the row's top, and the height it
    // takes before the next row starts.
    struct Row {
        QList<PlacedText> texts;
        double height = 0;
        void add(double x, double dy, const QString& text) { texts << PlacedText{1, x, dy, text}; }
    };
    void row(Row r) { rows_ << std::move(r); }

    // The layout; refused with `tooSmall` when the lines area cannot hold a row.
    PrintLayout build(const QString& tooSmall) const;

private:
    double top_;
    double pageHeight_;
    QList<PlacedText> header_;
    QList<PlacedText> footer_;
    QList<Row> rows_;
};

// "El formulario no tiene lugar para las lineas del documento".
QString msgNoRoomForLines();

// The pieces the fixed forms are made of.
// A line in services form: the description's pieces one under the other, 300 apart,
// the price and the amount (each after `symbol`) beside the first, 400 more after the
// last; an empty description prints nothing and only moves the next row down.
PageBuilder::Row serviceRow(const PrintView& doc, int r, double xPieces, double xPrice, double xAmount,
                            const QString& symbol = {});
// A plain line: the given grid columns at their X, the currency symbol before those
// that take it, one printed row, `height` to the next.
struct RowCell {
    double x;
    int column;
    bool symbol = false;
};
PageBuilder::Row plainRow(const PrintView& doc, int r, std::initializer_list<RowCell> cells, double height);
// "SON :    " and the total in words.
QString wordsLine(const PrintView& doc);
// The footer's words at (x, y): left out when the total has no words.
void putWords(PageBuilder& b, double x, double y, const PrintView& doc);
// The labelled totals on one line at `y`: "Sub Total : " and "IGV :     " for a
// Factura only, then "Total :    ".
void putLabelledTotals(PageBuilder& b, double y, const PrintView& doc);

// The print positions of a form (`impres_param`), read afresh at every print.
struct Positions : Outcome {
    struct Point {
        double x = 0;
        double y = 0;
    };
    // Keys compared as the table's NOCASE column compares them.
    std::optional<Point> at(const QString& key) const;
    QList<std::pair<QString, Point>> points;
};
// The rows of `keys` of kind `tipo`, the first stored row of each key. A key without a
// row, or with a coordinate that is not a number, refuses the whole print, naming it,
// before anything is printed: "Falta la posicion de impresion "cliente" (tipo 0)".
Positions readPositions(QSqlDatabase db, int tipo, const QStringList& keys);
QString msgMissingPosition(const QString& key, int tipo);

// Puts a layout on a surface as one document: page by page, each text at its point and
// fitted to its column (ColumnFit), then EndDoc. A failure on the way abandons the
// document (KillDoc), so no job is left half open. A refused layout prints nothing.
inline void drawLayout(const PrintLayout& layout, PrintSurface& out)
{
    if (layout.ok) ColumnFit::draw(layout.texts, layout.pages, out);
}

}  // namespace Documents
