/*
 * Prepares what a register shows for a list and for the document chosen in it. Layout functions
 * give column widths and headings, and tenColumnRows() rearranges a listing into a fixed set of
 * columns. chosenDocument() turns a grid row into a ListedDoc, which documentRow(), detailRows(),
 * documentLines() and copyOf() then use to read the database. Those four resolve the document type
 * first and share salesKey() for the condition on sales tables. Refusals and read errors come back
 * in the returned Outcome, so callers check it before using the data.
 */
#include "registers/register_viewer.h"

#include "data/db.h"
#include "documents/save/document_links.h"
#include "forms/headings.h"
#include "values/values.h"

#include <cmath>

namespace Registers {

using Documents::DocType;

namespace {

// The width a grid column has before a layout widens or narrows it: the layouts that
// change a column relative to its width start from this one, so they stay absolute.
constexpr int kBaseWidth = 1000;

// Builds one width per entry of `changes`, in column order from 0: a change of -140 gives 1000 -
// 140 = 860. The two lists may differ in length. A null heading leaves the column's own name in
// place, while a heading of blanks is not null and does replace it.
ListLayout relative(const std::vector<int>& changes, const QStringList& headings)
{
    ListLayout l;
    for (int c = 0; c < int(changes.size()); ++c) l.widths.push_back({c, kBaseWidth + changes[size_t(c)]});
    for (int c = 0; c < headings.size(); ++c)
        if (!headings[c].isNull()) l.headings.push_back({c, headings[c]});
    return l;
}

// Ignores letter case and stops at the first match; callers must test for -1 before using the
// result as an index.
int columnOf(const QStringList& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// "?, ?" for `n` values.
QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// A day count as the registers show a date ("05/03/2024"); any other text as it is.
QString dateText(const QString& value)
{
    bool number = false;
    const double days = value.toDouble(&number);
    // Text such as "05/03/2024" does not parse as a number, so a date already written out passes
    // through unchanged, as does an empty cell.
    if (!number || value.trimmed().isEmpty()) return value;
    return fromDayCount(days).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The type a listed sales row stands for: its kept type, else its code read again.
std::optional<DocType> typeOf(const ListedDoc& doc)
{
    if (doc.type) return doc.type;
    return Documents::typeFromCode(doc.code);
}

// A query's result held in memory, with the cells of each row in the order of the SELECT list.
struct Read {
    QStringList columns;
    QList<QStringList> rows;
};

// Reads the whole result as text before returning. An SQL NULL becomes a null string, which
// documentRow() relies on to tell a missing value from an empty one. Nothing is caught here: a
// DbError goes up to the caller, which names what could not be read.
Read readRows(QSqlDatabase db, const QString& sql, const QString& table, const QVariantList& params)
{
    Read out;
    Db::TextRead how;
    how.params = params;
    // The names are written through this pointer into `out`, so `out` has to outlive the read.
    how.columns = &out.columns;
    Db::readText(db, sql, table, how, [&](const Db::TextRow& row) {
        QStringList cells;
        cells.reserve(row.count());
        for (int i = 0; i < row.count(); ++i) cells << (row.isNull(i) ? QString() : row.text(i));
        out.rows << cells;
    });
    return out;
}

// The sales rows of a type and number: "tipo_doc IN (...) AND nro_doc = ?" and its values.
struct KeyCondition {
    QString sql;
    QVariantList params;
};
// One type can be stored under several codes, hence the IN list. With two codes the text is
// "tipo_doc IN (?, ?) AND nro_doc = ?" and the params are the two codes and then the number; that
// order must match the markers. Text appended after the condition must not bring markers of its
// own unless their values are added too.
KeyCondition salesKey(DocType type, qint64 number)
{
    const QStringList codes = Documents::salesHeaderCodes(type);
    KeyCondition k;
    k.sql = QStringLiteral("tipo_doc IN (%1) AND nro_doc = ?").arg(marks(codes.size()));
    for (const QString& c : codes) k.params << c;
    k.params << number;
    return k;
}

}  // namespace

// ---- Layouts --------------------------------------------------------------------------------

QStringList headedFields(const QStringList& fields)
{
    // The sales, order, purchase and line views' columns.
    static const Headings headings = {
        {QStringLiteral("fecha_tex"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha_num"), QStringLiteral("Día")},
        {QStringLiteral("tipo_doc"), QStringLiteral("Tipo")},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro. doc.")},
        {QStringLiteral("nro_guia"), QStringLiteral("Guía")},
        {QStringLiteral("subtotal"), QStringLiteral("Subtotal")},
        {QStringLiteral("igv"), QStringLiteral("IGV")},
        {QStringLiteral("total"), QStringLiteral("Total")},
        {QStringLiteral("saldo"), QStringLiteral("Saldo")},
        {QStringLiteral("moneda"), QStringLiteral("Moneda")},
        {QStringLiteral("cambio_moneda"), QStringLiteral("Tipo de cambio")},
        {QStringLiteral("estado"), QStringLiteral("Estado")},
        {QStringLiteral("nombre_cliente"), QStringLiteral("Cliente")},
        {QStringLiteral("clientes.nombre"), QStringLiteral("Cliente")},
        {QStringLiteral("id_cliente"), QStringLiteral("Cód. cliente")},
        {QStringLiteral("CLIRUC"), QStringLiteral("RUC")},
        {QStringLiteral("CLIDIRE"), QStringLiteral("Dirección")},
        {QStringLiteral("CLIFONO"), QStringLiteral("Teléfono")},
        {QStringLiteral("CLIFAX"), QStringLiteral("Fax")},
        {QStringLiteral("proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("id_proveedor"), QStringLiteral("Cód. proveedor")},
        {QStringLiteral("cond_pago"), QStringLiteral("Cond. pago")},
        {QStringLiteral("forma_pago"), QStringLiteral("Forma de pago")},
        {QStringLiteral("vencimiento"), QStringLiteral("Vencimiento")},
        {QStringLiteral("vendedor"), QStringLiteral("Vendedor")},
        {QStringLiteral("vendedores.nombre"), QStringLiteral("Vendedor")},
        {QStringLiteral("id_vendedor"), QStringLiteral("Cód. vendedor")},
        {QStringLiteral("nro_orden"), QStringLiteral("Nro. orden")},
        {QStringLiteral("nro_compra"), QStringLiteral("Nro. compra")},
        {QStringLiteral("id_compra"), QStringLiteral("Registro")},
        {QStringLiteral("forma_entrega"), QStringLiteral("Entrega")},
        {QStringLiteral("fecha_entrega"), QStringLiteral("Entregado")},
        {QStringLiteral("fecha_cancel"), QStringLiteral("Cancelado")},
        {QStringLiteral("contab"), QStringLiteral("Contab.")},
        {QStringLiteral("tipo"), QStringLiteral("Clase")},
        {QStringLiteral("STK"), QStringLiteral("Libro")},
        {QStringLiteral("id_articulo"), QStringLiteral("Código")},
        {QStringLiteral("articulo"), QStringLiteral("Artículo")},
        {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("medida"), QStringLiteral("Medida")},
        {QStringLiteral("precio_unit"), QStringLiteral("P. unit.")},
        {QStringLiteral("importe"), QStringLiteral("Importe")},
        {QStringLiteral("IGVinc"), QStringLiteral("IGV incl.")},
        {QStringLiteral("obs"), QStringLiteral("Obs.")},
        {QStringLiteral("nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("garantia"), QStringLiteral("Garantía")},
        {QStringLiteral("serie"), QStringLiteral("Serie")},
        {QStringLiteral("id_detv"), QStringLiteral("Línea")},
        {QStringLiteral("id_detc"), QStringLiteral("Línea")},
    };
    // One heading for each field, in the same order, so column positions stay valid for the headed
    // row.
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) out << headingOf(headings, f);
    return out;
}

// The highest column index named by a width or a heading, plus one. The Sales layout sets widths
// up to column 21, so it gives 22; a layout with no entries gives 0.
int ListLayout::columnsNeeded() const
{
    int n = 0;
    for (const ColumnWidth& w : widths) n = std::max(n, w.column + 1);
    for (const ColumnHeading& h : headings) n = std::max(n, h.column + 1);
    return n;
}

QStringList ListLayout::headersOver(const QStringList& fields) const
{
    QStringList row = fields;
    // Headings beyond the end of the row are ignored, so a layout can be laid over a list with
    // fewer columns and the row keeps its length.
    for (const ColumnHeading& h : headings)
        if (h.column >= 0 && h.column < row.size()) row[h.column] = h.text;
    return row;
}

std::optional<int> ListLayout::widthOf(int column) const
{
    std::optional<int> found;
    // The loop runs to the end on purpose of the result: if a column is listed twice, the later
    // width counts. No entry gives an empty optional, which is different from a width of 0.
    for (const ColumnWidth& w : widths)
        if (w.column == column) found = w.twips;
    return found;
}

// Columns are addressed by position, not by name, so each layout fits only a list whose columns
// stand in the expected order.
ListLayout listLayout(ListLayoutKind kind)
{
    switch (kind) {
    case ListLayoutKind::FieldNames:
        return {};
    case ListLayoutKind::Sales: {
        ListLayout l;
        l.headings = {{0, QStringLiteral(" Fecha")},    {6, QStringLiteral("TOTAL")},
                      {10, QStringLiteral("RUC")},      {11, QStringLiteral("Doc Pago")},
                      {12, QStringLiteral("Cond Pago")}, {13, QStringLiteral("fecha Vcto")}};
        l.widths = {{0, 1200}, {1, 700}, {2, 800}, {3, 700}, {7, 800}, {9, 1800}, {11, 800}};
        // A width of 2 twips leaves columns 16 to 21 practically invisible while their values stay
        // in the list.
        for (int c = 16; c <= 21; ++c) l.widths.push_back({c, 2});
        return l;
    }
    case ListLayoutKind::OrderNotes: {
        ListLayout l;
        // Columns 2, 3, 7 and 8 are narrowed to 2 or 3 twips, so they hold their cells without
        // showing them.
        l.widths = {{0, 1500}, {2, 2}, {3, 2}, {7, 3}, {8, 3}, {9, 3000}, {10, 600}};
        l.headings = {{0, QStringLiteral(" Fecha")}};
        return l;
    }
    case ListLayoutKind::SalesLines: {
        ListLayout l;
        l.widths = {{0, 600}, {3, 2000}, {4, 1000}, {5, 1000}};
        return l;
    }
    // Goes with the rows tenColumnRows() builds: column 0 is the added empty cell and columns 1 to
    // 9 follow tenColumnFields(). The state in column 8 gets a heading of blanks.
    case ListLayoutKind::TenColumn: {
        ListLayout l = relative({0, 0, -140, -80, -100, 100, 2000, 1500, 1000, 1000},
                                {QStringLiteral("Lin"), QStringLiteral(" Fecha"), QStringLiteral(" Nro doc"),
                                 QStringLiteral(" subtotal"), QStringLiteral(" IGV"), QStringLiteral(" total"),
                                 QStringLiteral("   cliente"), QStringLiteral("vendedor"), QStringLiteral("      "),
                                 QStringLiteral("moneda")});
        // relative() pushes column 0 first, so entry 0 is that column. Its change of 0 gave 1000;
        // this replaces it with a width too small to see.
        l.widths[0].twips = 2;
        return l;
    }
    // Differs from TenColumn in width mainly for the customer and the seller: 2000 each here,
    // against 3000 and 2500 there.
    case ListLayoutKind::TenColumnEarliest: {
        ListLayout l = relative({0, 0, -140, -80, -100, 100, 1000, 1000, 1000, 1000},
                                {QStringLiteral("Lin"), QStringLiteral(" Fecha"), QStringLiteral(" Nro doc"),
                                 QStringLiteral("subtotal"), QStringLiteral("IGV"), QStringLiteral("total"),
                                 QStringLiteral("cliente"), QStringLiteral("vendedor"), QStringLiteral("      "),
                                 QStringLiteral("moneda")});
        l.widths[0].twips = 2;
        return l;
    }
    }
    return {};
}

// ---- The ten-column document list ---------------------------------------------------------

QStringList tenColumnFields()
{
    // The order is fixed by its users: TenColumn's headings count on it, and tenColumnRows()
    // treats the first entry as the date. A field added or moved here needs the same change in
    // both ten-column layouts.
    return {QStringLiteral("fecha"),           QStringLiteral("nro_doc"),          QStringLiteral("subtotal"),
            QStringLiteral("igv"),             QStringLiteral("total"),            QStringLiteral("clientes.nombre"),
            QStringLiteral("vendedores.nombre"), QStringLiteral("estado"),         QStringLiteral("moneda")};
}

QString msgNoDocuments() { return QStringLiteral("no hay facuras con los datos especificados"); }

TenColumnOutcome tenColumnRows(const QStringList& fields, const QList<QStringList>& rows)
{
    TenColumnOutcome out;
    QList<int> at;
    QStringList missing;
    for (const QString& name : tenColumnFields()) {
        const int c = columnOf(fields, name);
        if (c < 0) missing << name;
        // A missing name stores -1 as well, which keeps `at` in step with the field list. The -1
        // is never used as an index, because the refusal below returns first.
        at << c;
    }
    if (!missing.isEmpty()) {
        out.fail(QStringLiteral("La lista no tiene las columnas %1: no se puede mostrar como lista de documentos.")
                     .arg(missing.join(QStringLiteral(", "))));
        return out;
    }
    for (const QStringList& row : rows) {
        // Starts the row with one null cell for column 0, so field i of the list lands in column i
        // + 1.
        QStringList cells{QString()};
        for (int i = 0; i < at.size(); ++i) {
            const QString value = at[i] < row.size() ? row[at[i]] : QString();
            // Only the date, at i = 0, may arrive as a day count; the remaining cells are passed
            // on as read.
            cells << (i == 0 ? dateText(value) : value);
        }
        out.rows << cells;
    }
    // An empty list is reported by notice() and not by fail(), unlike the missing columns above.
    if (out.rows.isEmpty()) out.notice(msgNoDocuments());
    return out;
}

TenColumnOutcome tenColumnRows(const Listing& listing)
{
    QList<QStringList> rows;
    rows.reserve(listing.rowCount());
    for (int r = 0; r < listing.rowCount(); ++r) rows << listing.row(r);
    return tenColumnRows(listing.fields, rows);
}

// ---- The chosen row ------------------------------------------------------------------------

ChosenDoc chosenDocument(const Listing& listing, int row)
{
    ChosenDoc out;
    // A row of -1, as for no selection, is refused by the same test as one past the end. The check
    // must come first, since docs is indexed without one.
    if (row < 0 || row >= listing.rowCount()) return static_cast<ChosenDoc&>(out.fail(noSelectionMessage()));
    const std::optional<ListedDoc>& doc = listing.docs[size_t(row)];
    // A row without a ListedDoc is one whose type was not recognised. The message quotes the row's
    // tipo_doc cell, or an empty text when the list has no such column.
    if (!doc) {
        const int type = listing.columnOf(QStringLiteral("tipo_doc"));
        return static_cast<ChosenDoc&>(out.fail(unknownTypeMessage(type < 0 ? QString() : listing.cell(row, type))));
    }
    out.doc = *doc;
    return out;
}

// ---- The earliest register's document grid and detail grid --------------------------------

ListLayout documentGridLayout()
{
    // Thirteen columns in the order of the cells documentRow() returns. The changes are relative
    // to 1000, so the first five are 700 wide.
    return relative({-300, -300, -300, -300, -300, 200, 500, 500, 0, 0, 0, 500, 500},
                    {QStringLiteral("Fecha"), QStringLiteral("documento"), QStringLiteral("nro doc"),
                     QStringLiteral("subtotal"), QStringLiteral("igv"), QStringLiteral("total"),
                     QStringLiteral("nombre"), QStringLiteral("direccion"), QStringLiteral("telefono"),
                     QStringLiteral("fax"), QStringLiteral("ruc"), QStringLiteral("vendedor"),
                     QStringLiteral("moneda")});
}

ListLayout detailGridLayout()
{
    // Nine widths but seven headings: columns 7 and 8 are sized without being renamed. They match
    // the article id and the null cell that detailRows() puts at the end of each row.
    return relative({300, 300, 700, 400, 500, 300, 300, 0, 0},
                    {QStringLiteral("descrip"), QStringLiteral("marca"), QStringLiteral("cantid"),
                     QStringLiteral("P. unit"), QStringLiteral("% desc"), QStringLiteral("descuento"),
                     QStringLiteral("parcial")});
}

// Accepts only documents from the sales table, because consul_ventas is searched with the sales
// codes. A purchase or a remission guide is refused with the unknown-type message, even if its
// type can be read.
DocumentRowOutcome documentRow(QSqlDatabase db, const ListedDoc& doc)
{
    DocumentRowOutcome out;
    if (doc.number <= 0) return static_cast<DocumentRowOutcome&>(out.fail(noSelectionMessage()));
    const std::optional<DocType> type = typeOf(doc);
    if (doc.table != DocTable::Sales || !type)
        return static_cast<DocumentRowOutcome&>(out.fail(msgUnknownType(doc.code)));
    const KeyCondition key = salesKey(*type, doc.number);
    try {
        // The SELECT order is what the indexes below depend on. The quoted names with a dot are
        // single column names of consul_ventas, not a table and a column.
        const Read r = readRows(db,
                                QStringLiteral("SELECT fecha, tipo_doc, nro_doc, subtotal, igv, total, "
                                               "\"clientes.nombre\", CLIDIRE, CLIFONO, CLIFAX, CLIRUC, "
                                               "\"vendedores.nombre\", moneda, fecha_tex FROM consul_ventas WHERE ") +
                                    key.sql + QStringLiteral(" LIMIT 1"),
                                QStringLiteral("consul_ventas"), key.params);
        if (r.rows.isEmpty()) return static_cast<DocumentRowOutcome&>(out.fail(Documents::LinkedDocuments::msgNotFound()));
        const QStringList& row = r.rows.front();
        // Fourteen columns are read and thirteen shown; the last, fecha_tex at index 13, only
        // serves as a substitute for the date.
        out.cells = row.mid(0, 13);
        out.cells[0] = row[0].isEmpty() ? row[13] : dateText(row[0]);
        // Columns 8, 9 and 10 are telephone, fax and RUC. Only NULL becomes "0"; an empty text
        // stays empty.
        for (int c : {8, 9, 10})
            if (out.cells[c].isNull()) out.cells[c] = QStringLiteral("0");
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("el documento"));
    }
    return out;
}

// Unlike documentRow(), this also takes a remission guide, whose lines are looked up by the sales
// codes of its type. A document without lines gives an ok outcome with no rows and no notice.
DetailRowsOutcome detailRows(QSqlDatabase db, const ListedDoc& doc)
{
    DetailRowsOutcome out;
    if (doc.number <= 0) return static_cast<DetailRowsOutcome&>(out.fail(noSelectionMessage()));
    const std::optional<DocType> type = typeOf(doc);
    if (doc.table == DocTable::Purchase || !type)
        return static_cast<DetailRowsOutcome&>(out.fail(msgUnknownType(doc.code)));
    const KeyCondition key = salesKey(*type, doc.number);
    try {
        const Read r = readRows(db,
                                QStringLiteral("SELECT ITMDESC, MARCODI, cantidad, precio_unit, descuento, importe, "
                                               "id_articulo FROM consul_det_artic WHERE ") +
                                    key.sql + QStringLiteral(" ORDER BY id_detv"),
                                QStringLiteral("consul_det_artic"), key.params);
        for (const QStringList& row : r.rows)
            out.rows << QStringList{row[0], row[1], row[2], row[3], QStringLiteral(" "), row[4], row[5], row[6], QString()};
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("las lineas del documento"));
    }
    return out;
}

// ---- The lines panel -----------------------------------------------------------------------

QString closeCaption() { return QStringLiteral("Cerrar"); }
QString msgNoLines() { return QStringLiteral("El documento no tiene lineas."); }
QString msgUnknownType(const QString& code) { return unknownTypeMessage(code); }

// Chooses the table, the title and the key by the kind of document, then runs one read for both.
// Both SELECT lists yield eight columns in the order of the headings, so either result fits the
// same grid.
LinesPanel documentLines(QSqlDatabase db, const ListedDoc& doc)
{
    LinesPanel out;
    out.headings = {QStringLiteral("Código"),  QStringLiteral("Artículo"), QStringLiteral("Cantidad"),
                    QStringLiteral("Unidad"),  QStringLiteral("P. unit"),  QStringLiteral("Descuento"),
                    QStringLiteral("Importe"), QStringLiteral("Serie")};
    out.layout.widths = {{0, 1200}, {1, 3600}, {2, 1000}, {3, 1000}, {4, 1200}, {5, 1100}, {6, 1200}, {7, 1600}};
    // Headings and widths are filled in before the first refusal, so even a refused panel carries
    // its column setup.
    for (int c = 0; c < out.headings.size(); ++c) out.layout.headings.push_back({c, out.headings[c]});
    if (doc.number <= 0) return static_cast<LinesPanel&>(out.fail(noSelectionMessage()));
    QString sql;
    QString table;
    QVariantList params;
    if (doc.table == DocTable::Purchase) {
        const QString code = doc.code.trimmed();
        // The first arg() fills the lowest marker, %1, with the number, and the second fills %2
        // with the code: number 45 with code X reads "Compra X 45".
        out.title = (code.isEmpty() ? QStringLiteral("Compra %1") : QStringLiteral("Compra %2 %1"))
                        .arg(doc.number)
                        .arg(code);
        // The purchase of that number and type: its own lines, by the header they belong to.
        sql = QStringLiteral("SELECT id_articulo, articulo, cantidad, medida, precio_unit, descuento, importe, serie "
                             "FROM det_doc_compra WHERE id_compra = (SELECT id_compra FROM doc_compra WHERE "
                             "nro_doc = ? AND COALESCE(tipo_doc, '') = ? ORDER BY id_compra LIMIT 1) "
                             "ORDER BY id_detc");
        table = QStringLiteral("det_doc_compra");
        // The order follows the markers in the inner SELECT: number first, then code.
        params = {doc.number, code};
    } else {
        const std::optional<DocType> type = typeOf(doc);
        if (!type) return static_cast<LinesPanel&>(out.fail(msgUnknownType(doc.code)));
        out.title = QStringLiteral("%1 %2").arg(Documents::displayName(*type)).arg(doc.number);
        const KeyCondition key = salesKey(*type, doc.number);
        // Here obs fills the column headed "Unidad", where the purchase branch uses medida;
        // copyOf() likewise takes a line's unit name from obs.
        sql = QStringLiteral("SELECT id_articulo, articulo, cantidad, obs, precio_unit, descuento, importe, serie "
                             "FROM det_doc_venta WHERE ") +
              key.sql + QStringLiteral(" ORDER BY id_detv");
        table = QStringLiteral("det_doc_venta");
        params = key.params;
    }
    try {
        out.rows = readRows(db, sql, table, params).rows;
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("las lineas del documento"));
        // Returning here keeps a failed read from also being reported as a document without lines.
        return out;
    }
    if (out.rows.isEmpty()) out.notice(msgNoLines());
    return out;
}

// ---- Copying a listed document into the sales window ---------------------------------------

QString msgPurchaseNotCopied() { return QStringLiteral("Una compra no se copia a un documento de venta."); }

// Gathers the header, the lines and then the customer and seller records into one CopiedDocument.
// `copy` refers to the member of `out` and is filled as the reads go on, so after a refusal or a
// read error it may be partly filled; use it only when the outcome is ok.
CopyOutcome copyOf(QSqlDatabase db, const ListedDoc& doc)
{
    CopyOutcome out;
    if (doc.number <= 0) return static_cast<CopyOutcome&>(out.fail(noSelectionMessage()));
    if (doc.table == DocTable::Purchase) return static_cast<CopyOutcome&>(out.fail(msgPurchaseNotCopied()));
    const std::optional<DocType> type = typeOf(doc);
    if (!type) return static_cast<CopyOutcome&>(out.fail(msgUnknownType(doc.code)));
    Documents::CopiedDocument& copy = out.copy;
    copy.type = *type;
    copy.number = doc.number;
    const KeyCondition key = salesKey(*type, doc.number);
    try {
        // Tells a document that was not found from one found without lines; the two get different
        // messages further down.
        bool header = false;
        QString customerId;
        QString sellerId;
        // A guide's header stands in doc_gr under its own code and nro_guia. It gives the seller's
        // name but no id, so sellerId stays empty and the seller lookup below is skipped. The
        // lines are still read from det_doc_venta with the sales key.
        if (doc.table == DocTable::RemissionGuide) {
            const Read r = readRows(db,
                                    QStringLiteral("SELECT id_cliente, nombre_cliente, moneda, vendedor FROM doc_gr "
                                                   "WHERE tipo_doc = ? AND nro_guia = ? ORDER BY rid LIMIT 1"),
                                    QStringLiteral("doc_gr"),
                                    {Documents::remissionHeaderCode(*type), doc.number});
            if (!r.rows.isEmpty()) {
                header = true;
                const QStringList& h = r.rows.front();
                customerId = h[0];
                copy.customer.name = h[1];
                copy.currency = Documents::currencyNamed(h[2]);
                copy.seller.name = h[3];
            }
        } else {
            const Read r = readRows(db,
                                    QStringLiteral("SELECT id_cliente, nombre_cliente, moneda, id_vendedor, vendedor "
                                                   "FROM doc_venta WHERE ") +
                                        key.sql + QStringLiteral(" ORDER BY rid LIMIT 1"),
                                    QStringLiteral("doc_venta"), key.params);
            if (!r.rows.isEmpty()) {
                header = true;
                const QStringList& h = r.rows.front();
                customerId = h[0];
                copy.customer.name = h[1];
                copy.currency = Documents::currencyNamed(h[2]);
                sellerId = h[3].trimmed();
                copy.seller.name = h[4];
            }
        }
        // Covers both a currency that was not recognised and a missing header.
        if (copy.currency == Documents::Currency::None) copy.currency = Documents::Currency::Soles;

        QSqlQuery lines = Db::exec(db,
                                   QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, "
                                                  "id_articulo, medida, obs, garantia FROM det_doc_venta WHERE ") +
                                       key.sql + QStringLiteral(" ORDER BY id_detv"),
                                   key.params, QStringLiteral("det_doc_venta"));
        while (lines.next()) {
            Documents::Line l;
            // The size is taken before the line is added, so numbering starts at 1 and has no
            // gaps.
            l.number = int(copy.lines.size()) + 1;
            l.article = Db::text(lines, 0);
            // Quantities and percentages are held in thousandths, prices and discounts in
            // hundredths: 2.5 becomes 2500 and 12.34 becomes 1234. Rounding matters because 0.29 *
            // 100 comes out just under 29 in floating point and a plain cast would give 28. A NULL
            // reads as 0.
            l.quantity = {std::llround(lines.value(1).toDouble() * 1000.0)};
            l.unitPrice = std::llround(lines.value(2).toDouble() * 100.0);
            l.discountPercent = {std::llround(lines.value(3).toDouble() * 1000.0)};
            l.discount = std::llround(lines.value(4).toDouble() * 100.0);
            l.productId = Db::text(lines, 5);
            l.measureKind = Db::text(lines, 6);
            l.unitName = Db::text(lines, 7);
            // A NULL warranty stays a null string instead of becoming "0"; a stored 12.0 is
            // written "12".
            l.warranty = lines.value(8).isNull() ? QString() : QString::number(lines.value(8).toDouble());
            l.use = QStringLiteral("D");
            copy.lines.push_back(l);
        }
        // Releases the finished query before the customer and seller reads use the same
        // connection.
        lines.finish();
        // The order of the two tests matters: neither header nor lines means not found, a header
        // alone means no lines. Lines without a header are still copied.
        if (!header && copy.lines.empty())
            return static_cast<CopyOutcome&>(out.fail(Documents::LinkedDocuments::msgNotFound()));
        if (copy.lines.empty()) return static_cast<CopyOutcome&>(out.fail(Documents::LinkedDocuments::msgNoLines()));

        if (!customerId.trimmed().isEmpty()) {
            copy.customer.id = customerId.trimmed();
            const Read c = readRows(db,
                                    QStringLiteral("SELECT nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC FROM clientes "
                                                   "WHERE id_cliente = ?"),
                                    QStringLiteral("clientes"), {customerId.trimmed().toLongLong()});
            // The customer's record takes precedence over what the document kept, but an empty
            // name there leaves the document's own. Without a record, only the id and the
            // document's name are passed on.
            if (!c.rows.isEmpty()) {
                const QStringList& r = c.rows.front();
                if (!r[0].isEmpty()) copy.customer.name = r[0];
                copy.customer.address = r[1];
                copy.customer.phone = r[2];
                copy.customer.fax = r[3];
                copy.customer.ruc = r[4];
            }
        }
        if (!sellerId.isEmpty()) {
            const Read s = readRows(db, QStringLiteral("SELECT nombre FROM vendedores WHERE id_vendedor = ?"),
                                    QStringLiteral("vendedores"), {sellerId.toLongLong()});
            // The id is kept even when vendedores has no such seller; in that case the name stays
            // the one written in the document.
            copy.seller.id = sellerId;
            if (!s.rows.isEmpty() && !s.rows.front()[0].isEmpty()) copy.seller.name = s.rows.front()[0];
        }
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("el documento"));
    }
    return out;
}

}  // namespace Registers
