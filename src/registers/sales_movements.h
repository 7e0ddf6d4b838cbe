#pragma once
// The sales movement lists ("Movimientos de Artículos") and the sales statistics
// ("Estadistica de ventas"): every list is one SELECT over its view with every typed or
// picked value bound, read as rows of text (a NULL is an empty cell, a `fecha` day
// count is written "dd/mm/yyyy"). The print of the movement list stages the grid's rows
// into this program's scratch table by the map of the kind of movement. No widgets: the
// windows show what comes back.
#include "base/outcome.h"
#include "print/print_staging.h"
#include "values/values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <utility>
#include <vector>

namespace SalesMovements {

// What a list read: its column names and its rows, cells as text.
struct Table {
    QStringList fields;
    QVector<QStringList> rows;
};

struct ListResult : Outcome {
    Table table;
};

// One statement's rows as a list (the statistics' views too): `params` bound to its `?`,
// a column named `fecha` (a day count) written "dd/mm/yyyy"; a failing read gives
// "No se pudo leer <what>: ..." (details in the error log).
ListResult readList(QSqlDatabase db, const QString& sql, const QString& source, const QVariantList& params,
                    const QString& what);

// --- The date boxes -------------------------------------------------------------

// The boxes as the window fills them when it opens: the end box today, the start box
// one calendar month before (the last day of that month when the day does not exist
// in it), both "dd/mm/yyyy".
struct OpeningDates {
    QString start;
    QString end;
};
OpeningDates openingDates(const QDate& today);

// The two boxes read day/month/year into their `fecha_num` texts ("20240305"); a box
// that holds no date is refused with a message naming it:
// "La fecha inicial "x" no es una fecha. Escríbala como dd/mm/aaaa." (or "final").
// `desde` and `hasta` are the fecha_num texts of the two boxes.
using Range = BoxDates;
Range readRange(const QString& startText, const QString& endText);

// --- The sales lines (movimientos2) ----------------------------------------------

// How the grid shows a list: the title, header texts by column and widths (twips) by
// column. A list that sets none leaves the grid's field names and widths.
struct Layout {
    QString title;
    std::vector<std::pair<int, QString>> headings;
    std::vector<std::pair<int, int>> widths;
};

// Every sales line, by document number; shown with salesLayout().
ListResult allSales(QSqlDatabase db);
Layout salesLayout();
// The sales lines whose `fecha_num` lies within the two boxes (both ends included), by
// document number; refused (the grid stays as it was) when a box holds no date.
ListResult salesBetween(QSqlDatabase db, const QString& startText, const QString& endText);
// The lines of the documents numbered with the number `typed` starts with (0 when it
// starts with none), read as Val reads it.
ListResult salesOfDocument(QSqlDatabase db, const QString& typed);

// --- The stock movements by kind (movimientos1) ------------------------------------

// "ingresos": entries (origin store "INGRESOS"); "traslados": neither entries nor
// purchases nor sales; "ventas": sales (destination store "SE VENDIO"); the comparison
// is exact. Any other kind lists nothing (`listed` false) and the grid keeps its rows;
// the layout's headings and widths apply in every case.
struct KindResult : ListResult {
    bool listed = false;
    Layout layout;
    std::vector<int> hiddenColumns;  // given a width of 2 twips
};
KindResult movementsOfKind(QSqlDatabase db, const QString& tipoMovimiento, const QString& startText,
                           const QString& endText);

// --- The print ---------------------------------------------------------------------

// The report file the movement list prints through.
QString reportFile();  // "\IMPRES2.RPT"
// The fields of the scratch rows by kind of movement; none for any other kind.
std::optional<PrintStaging::FieldMap> printMap(const QString& tipoMovimiento);
// Empties `impres1` and writes one row per grid row (data rows only, in the order the
// grid shows them) by the map of the kind, in one transaction; any other kind leaves the
// table empty. A failure leaves the table as it was and says so once.
PrintStaging::StageOutcome stagePrint(QSqlDatabase db, const QString& tipoMovimiento,
                                      const QVector<QStringList>& gridRows);

}  // namespace SalesMovements
