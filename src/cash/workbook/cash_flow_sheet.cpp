/*
 * Reads `caja_flujo` into a Sheet, answers every cell from that copy and writes typed figures back
 * to the table. read() fills the records and the text listing in one pass, and cell() works out
 * the profits from the records without another query. saveFigure() finds the column with
 * columnOf() and a month's record with monthAt(), so it needs the same Sheet the user was looking
 * at. Neither saveFigure() nor addMonth() changes a Sheet: a saved figure appears only after a new
 * read().
 */
#include "cash/workbook/cash_flow_sheet.h"

#include "cash/workbook/stored_value.h"
#include "data/db.h"
#include "values/money_text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace CashFlowSheet {

namespace {

const QString kTable = QStringLiteral("caja_flujo");

using Money::centsOf;

using StoredValue::centsAt;

// A stored value as the list shows it: numbers as plain text, a NULL empty.
QString listText(const QVariant& v)
{
    if (v.isNull()) return {};
    switch (v.metaType().id()) {
    // Goes through cents so that an amount reads the same here as in the sheet: 12.50 gives
    // "12.5".
    case QMetaType::Double: return figureText(centsOf(v.toDouble()));
    default: return v.toString();
    }
}

// Indexed by Row, so a new row needs its caption at the same position. cell() decodes these as
// Latin-1: an accented letter saved here as UTF-8 would show as two characters.
const char* const kCaptions[kRows] = {
    "Rubro / mes",      "Aporte inicial",  "Inventario inicial", "Gastos administrativos",
    "Ingreso en ventas", "Ingreso en servicios", "Valor en Stock",  "Impuestos",
    "Utilidad Bruta",   "Utilidad Neta",   "Saldo acumulado",
};
// The sign of each figure row, as the sheet shows it: "-" taken off, "+" added, and
// the stock value "0": added to the gross profit, taken off the net profit.
const char* const kSigns[kFigures] = {"-", "+", "+", "0", "-"};

// A figure with no value shows as blank, although the profits count it as 0.
QString textOf(const std::optional<Cents>& figure) { return figure ? figureText(*figure) : QString(); }

// The column of `caja_flujo` a cell of the sheet writes; nothing for a cell that holds
// no figure.
std::optional<QString> columnOf(int row, int col)
{
    if (col == kOpeningCol) {
        if (row == Aporte) return QStringLiteral("ap1");
        if (row == Inventario) return QStringLiteral("eq1");
        return std::nullopt;
    }
    // Works because the rows from GastosRow on, the Figure values and figureColumns() share one
    // order: row 5 gives index 2, `ingre2`. The column has no upper limit here, so callers also
    // ask monthAt() whether a record stands behind it.
    if (col >= kFirstMonthCol && row >= GastosRow && row <= ImpuestosRow) return figureColumns().at(row - GastosRow);
    return std::nullopt;
}

}  // namespace

// ---- Numbers -------------------------------------------------------------------------

QString figureText(Cents figure)
{
    return Money::plainText(figure);
}

// ---- The records ---------------------------------------------------------------------

const QStringList& figureColumns()
{
    static const QStringList columns{QStringLiteral("gast1"), QStringLiteral("ingre1"), QStringLiteral("ingre2"),
                                     QStringLiteral("vstock"), QStringLiteral("impu")};
    return columns;
}

Cents grossProfit(const Record& m)
{
    // With expenses 1000, sales 5000, services 2000, stock 3000 and taxes 500 (in cents), the
    // gross profit is 8500 and the net profit below is 2500; they differ by twice the stock value.
    const auto f = [&m](Figure which) { return m.figures[which].value_or(0); };
    return -f(Gastos) + f(Ventas) + f(Servicios) + f(Stock) - f(Impuestos);
}

Cents netProfit(const Record& m)
{
    const auto f = [&m](Figure which) { return m.figures[which].value_or(0); };
    return -f(Gastos) + f(Ventas) + f(Servicios) - f(Stock) - f(Impuestos);
}

// ---- The sheet -------------------------------------------------------------------------

const Record* Sheet::monthAt(int col) const
{
    // Record 0 is the opening one, so column 3 shows records[1]. The pointer returned points into
    // `records` and is valid only while that list stays unchanged.
    const int index = col - kFirstMonthCol + 1;
    if (col < kFirstMonthCol || index >= records.size()) return nullptr;
    return &records[index];
}

QString Sheet::cell(int row, int col) const
{
    if (row < 0 || row >= kRows || col < 0 || col >= columnCount()) return {};
    if (col == kCaptionCol) return QString::fromLatin1(kCaptions[row]);
    // The heading counts columns and ignores the stored `mes`: column 2 is "MES0" and column 3
    // "MES1", whatever month that record holds.
    if (row == Heading) return col == kSignCol ? QString() : QStringLiteral("MES%1").arg(col - kOpeningCol);
    if (col == kSignCol)
        return row >= GastosRow && row <= ImpuestosRow ? QString::fromLatin1(kSigns[row - GastosRow]) : QString();
    if (col == kOpeningCol) {
        // An empty table still has the caption, sign and opening columns, so this cell can be
        // asked for with no record behind it.
        if (records.isEmpty()) return {};
        if (row == Aporte) return textOf(records.first().ap1);
        if (row == Inventario) return textOf(records.first().eq1);
        return {};
    }
    const Record* month = monthAt(col);
    if (!month) return {};
    if (row >= GastosRow && row <= ImpuestosRow) return textOf(month->figures[row - GastosRow]);
    if (row == Bruta) return figureText(grossProfit(*month));
    if (row == Neta) return figureText(netProfit(*month));
    return {};
}

QVector<QStringList> Sheet::cells() const
{
    QVector<QStringList> out;
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        for (int c = 0; c < columnCount(); ++c) row << cell(r, c);
        out << row;
    }
    return out;
}

Sheet read(QSqlDatabase db)
{
    Sheet sheet;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT * FROM caja_flujo ORDER BY id"), {}, kTable);
    const QSqlRecord fields = q.record();
    for (int c = 0; c < fields.count(); ++c) sheet.listing.columns << fields.fieldName(c);
    // Positions are looked up by name once, before the loop, because SELECT * leaves the column
    // order to the table.
    const int ap1 = fields.indexOf(QStringLiteral("ap1"));
    const int eq1 = fields.indexOf(QStringLiteral("eq1"));
    const int mes = fields.indexOf(QStringLiteral("mes"));
    const int id = fields.indexOf(QStringLiteral("id"));
    int figure[kFigures];
    for (int f = 0; f < kFigures; ++f) figure[f] = fields.indexOf(figureColumns().at(f));
    while (q.next()) {
        Record r;
        r.id = q.value(id).toLongLong();
        r.ap1 = centsAt(q, ap1);
        r.eq1 = centsAt(q, eq1);
        // A NULL month stays without a value; toInt() alone would turn it into 0.
        if (!q.value(mes).isNull()) r.mes = q.value(mes).toInt();
        for (int f = 0; f < kFigures; ++f) r.figures[f] = centsAt(q, figure[f]);
        sheet.records << r;
        QStringList row;
        for (int c = 0; c < fields.count(); ++c) row << listText(q.value(c));
        sheet.listing.rows << row;
    }
    return sheet;
}

bool isFigureCell(const Sheet& shown, int row, int col)
{
    if (!columnOf(row, col)) return false;
    // An opening cell accepts a figure even when the table is empty, since saveFigure() then
    // creates the record.
    return col == kOpeningCol || shown.monthAt(col) != nullptr;
}

Outcome saveFigure(QSqlDatabase db, const Sheet& shown, int row, int col, const QString& typed)
{
    const std::optional<QString> column = columnOf(row, col);
    // The cell and the typed text are both checked before the transaction opens, so these refusals
    // never touch the table.
    if (!column || (col != kOpeningCol && !shown.monthAt(col))) return Outcome::refused(msgNotAFigureCell());
    const Money::Read read = Money::read(typed, {.what = shown.cell(row, kCaptionCol), .emptyAllowed = true});
    if (!read) return Outcome::refused(read.message);
    const Cents figure = *read.cents;

    Transaction t(db);
    if (col == kOpeningCol) {
        // The opening record is the first one the table holds now; another PC may have
        // made it since the sheet was read.
        const QVariant first =
            Db::scalar(db, QStringLiteral("SELECT id FROM caja_flujo ORDER BY id LIMIT 1"), {}, kTable);
        // Only the typed column is filled in a new opening record; the INSERT does not name the
        // other opening figure. The column name is put into the SQL text because a placeholder can
        // stand only for a value, and it comes from the fixed names in columnOf().
        if (!first.isValid() || first.isNull())
            Db::exec(db, QStringLiteral("INSERT INTO caja_flujo (%1) VALUES (?)").arg(*column), {Money::stored(figure)},
                     kTable);
        else
            Db::exec(db, QStringLiteral("UPDATE caja_flujo SET %1 = ? WHERE id = ?").arg(*column),
                     {Money::stored(figure), first}, kTable);
    } else {
        // Uses the key from the sheet as shown, not the column's position, so records added or
        // removed since then cannot shift the figure to another month. Unlike the opening branch,
        // this one never inserts.
        const QSqlQuery q = Db::exec(db, QStringLiteral("UPDATE caja_flujo SET %1 = ? WHERE id = ?").arg(*column),
                                     {Money::stored(figure), shown.monthAt(col)->id}, kTable);
        if (q.numRowsAffected() < 1) return Outcome::refused(msgGone());
    }
    t.commit();
    return {};
}

Outcome addMonth(QSqlDatabase db, const NewMonth& month)
{
    bool whole = false;
    // toInt() fails on "", "3.5" and "julio", while " 7 " is trimmed and gives 7.
    const int mes = month.mes.trimmed().toInt(&whole);
    if (!whole || mes < 1 || mes > 12) return Outcome::refused(msgBadMonth(month.mes));
    static const char* const kWhat[kFigures] = {"Gastos adm", "Ingresos ventas", "Ingresos servicios",
                                                 "Valor stock", "Impuestos"};
    // The values must follow the column list of the INSERT below: `mes` first, then the figures in
    // Figure order. One unreadable figure ends the call before anything is written.
    QVariantList values{mes};
    for (int f = 0; f < kFigures; ++f) {
        const Money::Read figure =
            Money::read(month.figures[f], {.what = QString::fromLatin1(kWhat[f]), .emptyAllowed = true});
        if (!figure) return Outcome::refused(figure.message);
        values << Money::stored(*figure.cents);
    }

    Transaction t(db);
    // The first record holds the opening figures: a month is never the first one.
    if (Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM caja_flujo"), {}, kTable).toLongLong() == 0)
        Db::exec(db, QStringLiteral("INSERT INTO caja_flujo (ap1, eq1) VALUES (NULL, NULL)"), {}, kTable);
    // Existing months are not consulted: entering 7 again asks for another record, which would
    // show in a column of its own.
    Db::exec(db,
             QStringLiteral("INSERT INTO caja_flujo (mes, gast1, ingre1, ingre2, vstock, impu) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             values, kTable);
    t.commit();
    return {};
}

QString msgNotAFigureCell()
{
    return QStringLiteral("Esa celda no guarda una cifra. Haga doble clic en una cifra del aporte o del "
                          "inventario inicial, o de un mes.");
}

QString msgGone()
{
    return QStringLiteral("Ese mes ya no existe: otro usuario lo borró. No se grabó nada.");
}

QString msgBadMonth(const QString& typed)
{
    return QStringLiteral("Mes: \"%1\" no es un mes. Escriba su número, de 1 a 12. No se grabó nada.")
        .arg(typed.trimmed());
}

}  // namespace CashFlowSheet
