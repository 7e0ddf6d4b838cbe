#pragma once
// The scratch print staging every grid print shares: a grid's rows copied into this
// program's own scratch table (`impres1`, or `impres2`/`impres`'s numbered fields),
// one row per grid row, fields "1", "2", ... taken from the row's cells by a field
// map, in one transaction: the table is emptied and refilled, or left as it was when a
// step fails. The window then runs the report over it (Reports::run, on the same
// connection: the table is a TEMP table of that connection, so two programs sharing a
// data folder never print each other's rows). "Fill without a report" is the same
// staging without the run. No widgets: the window hands its grid over as text.
#include "base/outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace PrintStaging {

// Where one field of a scratch row comes from: a grid column, or two joined by one
// blank ("id" and "articulo" as "A1 Arroz").
struct Field {
    int column = 0;
    std::optional<int> joinedWith = std::nullopt;
    bool operator==(const Field&) const = default;
};

// The fields "1", "2", ... in order.
using FieldMap = QList<Field>;

// The highest grid column a map reads, plus one (0 for an empty map).
int columnsNeeded(const FieldMap& map);

// The scratch rows of `gridRows` (each a grid row's cell texts, the data rows only, in
// the order the grid shows them): one per grid row, each the map's fields in order. A
// cell the row lacks gives an empty text.
QVector<QStringList> mapRows(const QVector<QStringList>& gridRows, const FieldMap& map);

struct StageOutcome : Outcome {
    int rows = 0;  // rows written
};

// Empties `table` ("impres1" or "impres2") and writes `rows` into fields "1", "2", ...
// (a null text stored as NULL) in one transaction on `db`. `what` names the print in
// the Spanish failure message ("el reporte de movimientos"); a failure is logged,
// rolled back and said once, and the table keeps what it held. No rows: the table is
// left empty (a print of an empty grid prints an empty report).
StageOutcome stage(QSqlDatabase db, const QVector<QStringList>& rows, const QString& what,
                   const QString& table = QStringLiteral("impres1"));

// mapRows() then stage(): refused, before the table is touched, when a grid row is
// narrower than the map reads (a grouped result of six columns under a map of the
// movement list), with the message below.
StageOutcome stageGrid(QSqlDatabase db, const QVector<QStringList>& gridRows, const FieldMap& map,
                       const QString& what, const QString& table = QStringLiteral("impres1"));

// "Este cuadro no se puede imprimir: tiene 6 columnas y el reporte necesita 16. ..."
QString tooNarrowMessage(int columns, int needed);

}  // namespace PrintStaging
