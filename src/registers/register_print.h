#pragma once
// Printing a register's list ("&Imprimir") and copying it for a spreadsheet ("Copiar a
// Excel"). A print copies every listed row into the connection's scratch table
// (impres1 or impres2, each program's own copy) through the register's column map,
// which names the list's fields: after a search refilled the list from another query
// the same fields are printed, wherever they now stand. A list without the map's
// fields is refused before the scratch table is touched. The window then runs the
// report (Reports::run with the PrintSpec's report file and variant). No widgets: the
// window asks the question and shows the outcome.
#include "base/outcome.h"
#include "registers/register_listing.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace Registers {

// Where one field of a scratch row comes from.
struct PrintField {
    enum class Source {
        Column,     // the list's column named `column`
        StartDate,  // the start-date box as typed
        EndDate,    // the end-date box as typed
    };
    int field = 1;    // the scratch field "1", "2", ...
    QString column;   // Source::Column: the list's field name (letter case ignored)
    Source source = Source::Column;
    bool trailingBlank = false;  // the text followed by one blank
    bool operator==(const PrintField&) const = default;
};

// What one register prints: its question, scratch table, report and column map.
struct PrintSpec {
    QString scratchTable;  // "impres1" or "impres2"
    QString reportFile;    // as the report host is asked: "\impventas.RPT"
    QString variant;       // the report definition's variant, empty for none
    // The question before printing (title "ADVERTENCIA", Yes/No/Cancel, Yes the
    // default), none when the register prints at once.
    std::optional<QString> question;
    QList<PrintField> fields;
    // An empty cell leaves its field empty (NULL) rather than empty text.
    bool emptyCellsAsNull = false;
    // The list's columns the map reads, in map order, without repeats.
    QStringList columnsNeeded() const;
};

// The registers' maps; a register's row names one (frmcontrol2 and frm_repventas1 share
// the sales map, frmcontrol3 and frm_repdetventas1 the sales-line map).
enum class PrintMapKind {
    Sales,       // the sales list into impres2, "\impventas.RPT", with the question
    Guides,      // the guide list (gr_ventas) into impres2, "\impventas.RPT"
    AllColumns,  // every column of consul_ventas1 into impres2, "\IMPRES3D.RPT" (variant "registro")
    Simple,      // every column of consul_ventas into impres1, "\IMPRES3.RPT"
    OrderNotes,  // the order-note list into impres1, "\IMPRES3.RPT"
    Purchases,   // every column of consul_compras1 into impres2, "\reporcompra.RPT"
    SalesLines,  // the sales-line list into impres2, "\impdetventas.RPT", with the two dates
};
PrintSpec printSpec(PrintMapKind kind);

// The question's title and text.
QString printQuestionTitle();  // "ADVERTENCIA"
QString printQuestion();       // "realmente desea IMPRIMIR este documento?"

// The list as the window shows it: its field names (row 0 before any heading is
// written over them) and its rows as text.
struct PrintInput {
    QStringList fields;
    QList<QStringList> rows;
    QString startDate;  // Text10 as typed
    QString endDate;    // Text11 as typed
};

// A listing as printed, with the date boxes as typed.
PrintInput printInput(const Listing& listing, const QString& startDate = {}, const QString& endDate = {});

// The scratch rows a list gives, each the values of fields "1", "2", ... up to the
// map's highest field (a null string: the field left empty). Refused, with the missing
// columns named, when the list lacks one of the map's columns.
struct PrintRowsOutcome : Outcome {
    QList<QStringList> rows;
};
PrintRowsOutcome printRows(const PrintSpec& spec, const PrintInput& list);

// The print's save: refused as printRows() is, before the scratch table is touched;
// otherwise one transaction on `db` that empties the PrintSpec's scratch table and writes
// one row per listed row (an empty list leaves it empty). On ok the window runs
// Reports::run({spec.reportFile, action, ..., spec.variant}) on the same connection.
struct PrintOutcome : Outcome {
    int rows = 0;
};
PrintOutcome fillScratch(QSqlDatabase db, const PrintSpec& spec, const PrintInput& list);
QString msgMissingColumns(const QStringList& missing);

// The values the report's texts name ({desde} and {hasta}: the date boxes as typed),
// for Reports::Request::params.
QVariantMap printParams(const PrintInput& list);

// ---- "Copiar a Excel" ------------------------------------------------------------------

// The whole list for the clipboard, heading row first (the headings the grid shows),
// every column, hidden ones included: ReportExport::gridText. The window puts it on the
// clipboard and then shows copiedMessage().
QString spreadsheetText(const QStringList& headings, const QList<QStringList>& rows);
// A listing under the headings the grid shows (its layout's over its field names).
QString spreadsheetText(const QStringList& headings, const Listing& listing);
QString copiedMessage();  // "Ahora debe abrir Excel y poner la opcion pegar"

}  // namespace Registers
