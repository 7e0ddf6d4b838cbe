/*
 * Turns the text of grid rows into rows of a scratch table for a report to read. stageGrid()
 * checks each row's width against the field map, mapRows() picks and joins the cells, and stage()
 * empties and refills the table in one transaction. Refusals and caught DbErrors come back in the
 * StageOutcome.
 */
#include "print/print_staging.h"

#include "data/db.h"
#include "data/statement_cache.h"

#include <algorithm>

namespace PrintStaging {

namespace {

// A table name cannot be a bound value and is pasted into the SQL text, so stage() accepts just
// these two.
bool isScratch(const QString& table)
{
    return table == QLatin1String("impres1") || table == QLatin1String("impres2");
}

// For impres1 and 2 fields: INSERT INTO impres1 ("1", "2") VALUES (?, ?). The quotes make the
// digits column names instead of numbers.
QString insertSql(const QString& table, int count)
{
    QStringList fields, marks;
    for (int i = 1; i <= count; ++i) {
        fields << QStringLiteral("\"%1\"").arg(i);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace

int columnsNeeded(const FieldMap& map)
{
    int needed = 0;
    for (const Field& f : map) {
        needed = std::max(needed, f.column + 1);
        // A field that joins columns 2 and 5 needs 6 columns.
        if (f.joinedWith) needed = std::max(needed, *f.joinedWith + 1);
    }
    return needed;
}

QVector<QStringList> mapRows(const QVector<QStringList>& gridRows, const FieldMap& map)
{
    QVector<QStringList> out;
    out.reserve(gridRows.size());
    for (const QStringList& cells : gridRows) {
        QStringList row;
        row.reserve(map.size());
        for (const Field& f : map) {
            QString text = cells.value(f.column);
            if (f.joinedWith) text += QLatin1Char(' ') + cells.value(*f.joinedWith);
            // Null becomes empty text here, so stage() stores an empty string for a missing cell
            // and not NULL.
            row << (text.isNull() ? QStringLiteral("") : text);
        }
        out << row;
    }
    return out;
}

StageOutcome stage(QSqlDatabase db, const QVector<QStringList>& rows, const QString& what, const QString& table)
{
    StageOutcome out;
    if (!isScratch(table)) {
        out.fail(QStringLiteral("No se puede imprimir: la tabla de impresion %1 no existe.").arg(table));
        return out;
    }
    int width = 0;
    for (const QStringList& row : rows) width = std::max(width, int(row.size()));
    const int limit = table == QLatin1String("impres1") ? 14 : 18;
    if (width > limit) {
        out.fail(QStringLiteral("No se puede imprimir: el reporte tiene %1 campos y la tabla de impresion %2.")
                     .arg(width)
                     .arg(limit));
        return out;
    }
    try {
        Transaction tx(db);
        Db::StatementCache cache(db);
        Db::Cached::Run(db, QStringLiteral("DELETE FROM ") + table, table).exec();
        for (const QStringList& row : rows) {
            // An empty row has no fields to list, so it is written with a NULL in field "1"; the
            // table keeps one row per grid row.
            if (row.isEmpty()) {
                Db::Cached::Run(db, QStringLiteral("INSERT INTO %1 (\"1\") VALUES (NULL)").arg(table), table).exec();
                continue;
            }
            Db::Cached::Run run(db, insertSql(table, int(row.size())), table);
            for (const QString& field : row) {
                if (field.isNull())
                    run.null();
                else
                    run.text(field);
            }
            run.exec();
        }
        // Reached only when the delete and each insert have succeeded; a DbError before it jumps
        // to the handler with nothing committed.
        tx.commit();
    } catch (const DbError& e) {
        out.failSave(e, what);
        return out;
    }
    out.rows = int(rows.size());
    return out;
}

QString tooNarrowMessage(int columns, int needed)
{
    return QStringLiteral("Este cuadro no se puede imprimir: tiene %1 columnas y el reporte necesita %2. "
                          "Muestre un listado de movimientos e imprima de nuevo.")
        .arg(columns)
        .arg(needed);
}

StageOutcome stageGrid(QSqlDatabase db, const QVector<QStringList>& gridRows, const FieldMap& map,
                       const QString& what, const QString& table)
{
    const int needed = columnsNeeded(map);
    // Every row is checked before the table is touched. Without this, mapRows() would quietly
    // print missing columns as blanks.
    for (const QStringList& cells : gridRows) {
        if (cells.size() < needed) {
            StageOutcome out;
            out.fail(tooNarrowMessage(int(cells.size()), needed));
            return out;
        }
    }
    return stage(db, mapRows(gridRows, map), what, table);
}

}  // namespace PrintStaging
