/*
 * Turns a document's rows into blocks of text and works out the page and height of each. plainRow
 * and serviceRow make a block with heights measured from its own top, a PageBuilder gathers the
 * blocks with the header and footer texts, and build gives every text its final place.
 * readPositions supplies the coordinates for the forms that keep theirs in a table. Refusals
 * travel in the returned value's ok and messages, so a caller tests ok before it uses the points
 * or texts.
 */
#include "documents/print/layout_common.h"

#include "data/db.h"
#include "documents/model/document.h"

#include <QSqlQuery>
#include <algorithm>

namespace Documents {

QList<QStringList> gridRows(const DocumentState& doc, DocumentView::Grid grid)
{
    const DocumentView view(doc, grid);
    QList<QStringList> rows;
    for (int i = 0; i < view.lineCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < view.columnCount(); ++c) cells << view.cell(i, c);
        rows << cells;
    }
    return rows;
}

QString currencySymbol(const QString& currencyName)
{
    return currencyName == QLatin1String("Soles") ? QStringLiteral("S/.") : QStringLiteral("$ ");
}

QString monthName(int month)
{
    static const char* const names[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                        "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QList<PlacedText> textsOnPage(const PrintLayout& layout, int page)
{
    QList<PlacedText> out;
    for (const PlacedText& t : layout.texts)
        if (t.page == page) out << t;
    return out;
}

QStringList servicePieces(const QString& description)
{
    QStringList pieces;
    const qsizetype n = description.size();
    qsizetype p = 0;
    // Each turn takes at least one character, be it only the "*", so the loop ends. Fifty plain
    // characters give pieces of 44 and 6; 44 characters, a "*" and "B" give the 44 and "B" with no
    // empty piece between, because the "*" is skipped in the same turn.
    while (p < n) {
        QString piece;
        while (p < n && description[p] != u'*' && piece.size() < 44) piece += description[p++];
        pieces << piece;
        if (p < n && description[p] == u'*') ++p;  // the "*" ends the piece and is not printed
    }
    return pieces;
}

QString msgNoRoomForLines()
{
    return QStringLiteral("El formulario no tiene lugar para las lineas del documento: no se imprimio");
}

PageBuilder::Row serviceRow(const PrintView& doc, int r, double xPieces, double xPrice, double xAmount,
                            const QString& symbol)
{
    enum { kArticle = 1, kPrice = 4, kAmount = 7 };
    PageBuilder::Row row;
    const QStringList pieces = servicePieces(doc.cell(r, kArticle));
    for (int i = 0; i < pieces.size(); ++i) {
        row.add(xPieces, 300.0 * i, pieces[i]);
        if (i == 0) {
            row.add(xPrice, 0, symbol + doc.cell(r, kPrice));
            row.add(xAmount, 0, symbol + doc.cell(r, kAmount));
        }
    }
    // Two pieces stand at 0 and 300, and the next row starts at 1000.
    row.height = 300.0 * double(pieces.size()) + 400;
    return row;
}

PageBuilder::Row plainRow(const PrintView& doc, int r, std::initializer_list<RowCell> cells, double height)
{
    PageBuilder::Row row;
    // A cell the row lacks reads as empty text but is still placed, so it counts for the row's
    // extent like a filled one.
    for (const RowCell& c : cells) row.add(c.x, 0, (c.symbol ? doc.symbol : QString()) + doc.cell(r, c.column));
    row.height = height;
    return row;
}

QString wordsLine(const PrintView& doc) { return QStringLiteral("SON :    ") + doc.words; }

void putWords(PageBuilder& b, double x, double y, const PrintView& doc)
{
    // Leaving the words out also lengthens the lines area, down to the next item below: on the
    // printed receipt from 10000 to 10900.
    if (!doc.words.isEmpty()) b.footer(x, y, wordsLine(doc));
}

void putLabelledTotals(PageBuilder& b, double y, const PrintView& doc)
{
    if (doc.isInvoice()) {
        b.footer(5000, y, QStringLiteral("Sub Total : ") + doc.subtotal);
        b.footer(6600, y, QStringLiteral("IGV :     ") + doc.tax);
    }
    b.footer(8000, y, QStringLiteral("Total :    ") + doc.total);
}

PrintLayout PageBuilder::build(const QString& tooSmall) const
{
    PrintLayout out;
    // The lines area ends at the first item printed at or below its top.
    double limit = pageHeight_;
    // Header texts bound the area as well as footer texts; one placed exactly at the top leaves no
    // room for a line. Texts above the top do not count.
    for (const QList<PlacedText>* fixed : {&header_, &footer_})
        for (const PlacedText& t : *fixed)
            if (t.y >= top_) limit = std::min(limit, t.y);
    auto extent = [](const Row& r) {
        double bottom = 0;
        for (const PlacedText& t : r.texts) bottom = std::max(bottom, t.y + kLineHeight);
        return bottom;
    };
    // Tested before any text is placed: a block too tall for a fresh page would not fit on a later
    // one either. Only the texts count, not the gap after them.
    for (const Row& r : rows_)
        if (top_ + extent(r) > limit) {
            out.fail(tooSmall);
            return out;
        }

    int page = 1;
    auto putHeader = [&] {
        for (PlacedText t : header_) {
            t.page = page;
            out.texts << t;
        }
    };
    putHeader();
    double y = top_;
    for (const Row& r : rows_) {
        // A text ending exactly on the limit still fits: with a top of 1900 and a limit of 6500,
        // rows 400 apart reach 6300, twelve to the page.
        if (y + extent(r) > limit) {
            ++page;
            putHeader();
            y = top_;
        }
        for (PlacedText t : r.texts) {
            t.page = page;
            t.y += y;
            out.texts << t;
        }
        y += r.height;
    }
    for (PlacedText t : footer_) {
        t.page = page;
        out.texts << t;
    }
    out.pages = page;
    return out;
}

std::optional<Positions::Point> Positions::at(const QString& key) const
{
    for (const auto& [k, p] : points)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return p;
    return std::nullopt;
}

QString msgMissingPosition(const QString& key, int tipo)
{
    return QStringLiteral("Falta la posicion de impresion \"%1\" (tipo %2): no se imprimio").arg(key).arg(tipo);
}

Positions readPositions(QSqlDatabase db, int tipo, const QStringList& keys)
{
    Positions out;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT comen, numx, numy FROM impres_param WHERE tipo = ? ORDER BY rid"),
                           {tipo}, QStringLiteral("impres_param"));
    QList<std::pair<QString, std::pair<QVariant, QVariant>>> stored;
    while (q.next()) stored.append({Db::text(q, 0), {q.value(1), q.value(2)}});
    for (const QString& key : keys) {
        // The first stored row wins even when its coordinates are unusable: a null leaves both
        // flags false and the key is refused, without trying a later row.
        const auto row = std::find_if(stored.begin(), stored.end(),
                                      [&key](const auto& s) { return s.first.compare(key, Qt::CaseInsensitive) == 0; });
        bool okX = false, okY = false;
        double x = 0, y = 0;
        if (row != stored.end() && !row->second.first.isNull() && !row->second.second.isNull()) {
            x = row->second.first.toDouble(&okX);
            y = row->second.second.toDouble(&okY);
        }
        if (okX && okY)
            out.points.append({key, Positions::Point{x, y}});
        else
            out.fail(msgMissingPosition(key, tipo));
    }
    return out;
}

}  // namespace Documents
