/*
 * Turns a listing into scratch-table rows for a report, and into text for the clipboard. A
 * register's kind picks a PrintSpec from printSpec(), printInput() joins the listing with the two
 * date texts, and fillScratch() has printRows() place each cell by column name before
 * PrintStaging::stage() writes the result. What differs between registers sits in the PrintSpec,
 * so the row building is shared. No state is kept between calls; each step works from its
 * arguments.
 */
#include "registers/register_print.h"

#include "data/db.h"
#include "print/print_staging.h"
#include "roomreport/report_export.h"

namespace Registers {

namespace {

PrintField col(int field, const char* column, bool trailingBlank = false)
{
    return {.field = field,
            .column = QString::fromLatin1(column),
            .source = PrintField::Source::Column,
            .trailingBlank = trailingBlank};
}
PrintField date(int field, PrintField::Source source) { return {.field = field, .column = {}, .source = source}; }

// Takes the first match, so of two columns with the same name the leftmost is used; -1 means the
// name is absent.
int columnOf(const QStringList& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The length given to each scratch row. The Sales map runs from field 2 to field 10, so it gives
// 10 although it has 9 entries; an empty map gives 0.
int highestField(const PrintSpec& spec)
{
    int n = 0;
    for (const PrintField& f : spec.fields) n = std::max(n, f.field);
    return n;
}

}  // namespace

QStringList PrintSpec::columnsNeeded() const
{
    QStringList out;
    // Date fields are skipped because their text comes from the PrintInput. The first spelling of
    // a repeated name is the one kept.
    for (const PrintField& f : fields)
        if (f.source == PrintField::Source::Column && columnOf(out, f.column) < 0) out << f.column;
    return out;
}

QString printQuestionTitle() { return QStringLiteral("ADVERTENCIA"); }
QString printQuestion() { return QStringLiteral("realmente desea IMPRIMIR este documento?"); }

// The field numbers are the contract with the report file: changing one moves the value to another
// scratch field.
PrintSpec printSpec(PrintMapKind kind)
{
    PrintSpec s;
    const QString impres1 = QStringLiteral("impres1");
    const QString impres2 = QStringLiteral("impres2");
    switch (kind) {
    case PrintMapKind::Sales:
        s.scratchTable = impres2;
        s.reportFile = QStringLiteral("\\impventas.RPT");
        s.question = printQuestion();
        s.fields = {col(2, "subtotal"), col(3, "igv"),     col(4, "total"),          col(5, "tipo_doc"),
                    col(6, "nro_doc"),  col(7, "moneda"),  col(8, "nombre_cliente"), col(9, "CLIRUC"),
                    col(10, "fecha_tex")};
        break;
    case PrintMapKind::Guides:
        // A guide keeps no subtotal, tax or tax number: those fields stay empty.
        s.scratchTable = impres2;
        s.reportFile = QStringLiteral("\\impventas.RPT");
        // The numbers agree with the Sales map's, because both kinds name the same report file.
        s.fields = {col(4, "total"),          col(5, "tipo_doc"), col(6, "nro_doc"), col(7, "moneda"),
                    col(8, "nombre_cliente"), col(10, "fecha_tex")};
        break;
    case PrintMapKind::AllColumns:
        s.scratchTable = impres2;
        s.reportFile = QStringLiteral("\\IMPRES3D.RPT");
        s.variant = QStringLiteral("registro");
        // The other kinds leave this flag false, so their empty cells are staged as empty text.
        s.emptyCellsAsNull = true;
        s.fields = {col(1, "nro_doc"),   col(2, "subtotal"), col(3, "igv"),            col(4, "total"),
                    col(5, "moneda"),    col(6, "fecha_tex"), col(7, "estado"),        col(8, "nombre_cliente"),
                    col(9, "CLIRUC")};
        break;
    case PrintMapKind::Simple:
    case PrintMapKind::OrderNotes:
        s.scratchTable = impres1;
        s.reportFile = QStringLiteral("\\IMPRES3.RPT");
        s.fields = {col(1, "nro_doc"), col(2, "total"), col(3, "moneda"), col(4, "tipo_doc"), col(5, "fecha_tex")};
        break;
    case PrintMapKind::Purchases:
        s.scratchTable = impres2;
        s.reportFile = QStringLiteral("\\reporcompra.RPT");
        // The currency too: a list of soles and dollars says which each amount is.
        s.fields = {col(1, "nro_doc"), col(2, "subtotal"), col(3, "igv"), col(4, "total"),
                    col(5, "tipo_doc", true), col(6, "moneda")};
        break;
    case PrintMapKind::SalesLines:
        s.scratchTable = impres2;
        s.reportFile = QStringLiteral("\\impdetventas.RPT");
        // Fields 12 and 13 take the typed dates, so each row repeats the same two texts. Field 1
        // has no entry and stays null.
        s.fields = {col(2, "cantidad"),  col(3, "precio_unit"), col(4, "importe"), col(5, "tipo_doc"),
                    col(6, "nro_doc"),   col(7, "fecha_tex"),   col(8, "articulo"), col(9, "estado"),
                    col(10, "nombre"),   col(11, "moneda"),     date(12, PrintField::Source::StartDate),
                    date(13, PrintField::Source::EndDate),      col(14, "obs")};
        break;
    }
    return s;
}

// The first marker also completes the verb: one name gives "le falta la columna igv", two give "le
// faltan las columnas igv, total". Both values go into one arg() call, so a percent sign in a
// column name is not read as a marker.
QString msgMissingColumns(const QStringList& missing)
{
    return QStringLiteral("Esta lista no se puede imprimir: le falta%1 %2. Muestre la lista con \"&Mostrar\" e "
                          "imprima de nuevo.")
        .arg(missing.size() > 1 ? QStringLiteral("n las columnas") : QStringLiteral(" la columna"),
             missing.join(QStringLiteral(", ")));
}

PrintInput printInput(const Listing& listing, const QString& startDate, const QString& endDate)
{
    PrintInput in;
    in.fields = listing.fields;
    in.rows.reserve(listing.rowCount());
    for (int r = 0; r < listing.rowCount(); ++r) in.rows << listing.row(r);
    in.startDate = startDate;
    in.endDate = endDate;
    return in;
}

PrintRowsOutcome printRows(const PrintSpec& spec, const PrintInput& list)
{
    PrintRowsOutcome out;
    QHash<QString, int> at;
    QStringList missing;
    // Each name is looked up before a row is built, so the refusal can list the missing columns
    // together. The hash is keyed by the map's spelling, which is also what at.value() asks for
    // below.
    for (const QString& name : spec.columnsNeeded()) {
        const int c = columnOf(list.fields, name);
        if (c < 0)
            missing << name;
        else
            at.insert(name, c);
    }
    if (!missing.isEmpty()) return static_cast<PrintRowsOutcome&>(out.fail(msgMissingColumns(missing)));
    const int count = highestField(spec);
    for (const QStringList& row : list.rows) {
        QStringList fields(count);  // null strings: fields left empty
        for (const PrintField& f : spec.fields) {
            QString text;
            switch (f.source) {
            case PrintField::Source::Column: {
                const int c = at.value(f.column);
                // A row may be shorter than the field list; a column past its end reads as empty.
                // Null is first made empty text, which leaves the choice between null and empty to
                // emptyCellsAsNull.
                text = c < row.size() ? row[c] : QString();
                if (text.isNull()) text = QStringLiteral("");
                break;
            }
            case PrintField::Source::StartDate: text = list.startDate.isNull() ? QStringLiteral("") : list.startDate; break;
            case PrintField::Source::EndDate: text = list.endDate.isNull() ? QStringLiteral("") : list.endDate; break;
            }
            // The blank is added before the empty test, so an empty cell with trailingBlank
            // becomes one blank and is not turned into null.
            if (f.trailingBlank) text += u' ';
            if (spec.emptyCellsAsNull && text.isEmpty()) text = QString();
            // Field numbers count from 1 and the list from 0: field 10 lands at index 9. A
            // PrintField numbered below 1 would index outside the list.
            fields[f.field - 1] = text;
        }
        out.rows << fields;
    }
    return out;
}

PrintOutcome fillScratch(QSqlDatabase db, const PrintSpec& spec, const PrintInput& list)
{
    PrintOutcome out;
    const PrintRowsOutcome rows = printRows(spec, list);
    if (!rows) {
        // Only the Outcome part is carried over, so the row count stays 0.
        static_cast<Outcome&>(out) = rows;
        return out;
    }
    // The one scratch staging: emptied and refilled in one transaction.
    const PrintStaging::StageOutcome staged =
        PrintStaging::stage(db, rows.rows, QStringLiteral("la lista para imprimir"), spec.scratchTable);
    if (!staged) {
        static_cast<Outcome&>(out) = staged;
        return out;
    }
    out.rows = staged.rows;
    return out;
}

QVariantMap printParams(const PrintInput& list)
{
    // The two keys are the names the report's texts refer to, so they must change together with
    // those texts.
    return {{QStringLiteral("desde"), list.startDate}, {QStringLiteral("hasta"), list.endDate}};
}

// ---- "Copiar a Excel" ----------------------------------------------------------------------

QString spreadsheetText(const QStringList& headings, const QList<QStringList>& rows)
{
    GridText grid;
    // One place more than the rows, for the headings that go in first.
    grid.cells.reserve(rows.size() + 1);
    grid.cells << headings;
    for (const QStringList& row : rows) grid.cells << row;
    return ReportExport::gridText(grid);
}

QString spreadsheetText(const QStringList& headings, const Listing& listing)
{
    QList<QStringList> rows;
    rows.reserve(listing.rowCount());
    for (int r = 0; r < listing.rowCount(); ++r) rows << listing.row(r);
    return spreadsheetText(headings, rows);
}

QString copiedMessage() { return ReportExport::kCopiedMessage; }

}  // namespace Registers
