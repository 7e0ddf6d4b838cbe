/*
 * Turns a stored value into the text of a grid cell in two steps: the column's name, with its
 * table where one is given, picks a Kind, and the Kind picks the formatting. The names are looked
 * up in fixed sets, each built once at its first use. StoredValue has the last word on whether a
 * value is an amount or a day; when it gives nothing back, the cell falls through to the plain
 * text, so an unexpected value still shows. Values already held as text join the same path through
 * listedText.
 */
#include "forms/grid_cells.h"

#include "values/stored_value.h"
#include "values/values.h"

#include <QSet>

#include <optional>

namespace GridCells {

namespace {

// The money the tables keep: the cash registers' and books' movements and balances, the
// documents' figures and lines, the bills' and instalments' amounts, the prices.
const QSet<QString>& amountColumns()
{
    // Entries must be in lower case, because kindOf lowers the column's name before the lookup. A
    // name listed here counts as an amount in whatever table it appears.
    static const QSet<QString> names = {QStringLiteral("ingreso"),
                                        QStringLiteral("egreso"),
                                        QStringLiteral("total"),
                                        QStringLiteral("total del dia"),
                                        QStringLiteral("saldo"),
                                        QStringLiteral("subtotal"),
                                        QStringLiteral("igv"),
                                        QStringLiteral("importe"),
                                        QStringLiteral("monto"),
                                        QStringLiteral("valor_factura"),
                                        QStringLiteral("ingreso_subtotal"),
                                        QStringLiteral("ingreso_igv"),
                                        QStringLiteral("ingreso_total"),
                                        QStringLiteral("egreso_subtotal"),
                                        QStringLiteral("egreso_igv"),
                                        QStringLiteral("egreso_total"),
                                        QStringLiteral("para_oficina"),
                                        QStringLiteral("para_usuario"),
                                        QStringLiteral("caja_almacen"),
                                        QStringLiteral("cantidad_inicial"),
                                        QStringLiteral("costo"),
                                        QStringLiteral("precio"),
                                        QStringLiteral("precio_unit"),
                                        QStringLiteral("pv"),
                                        QStringLiteral("pv1"),
                                        QStringLiteral("pv2"),
                                        QStringLiteral("pv_unidad"),
                                        QStringLiteral("pc"),
                                        QStringLiteral("prec_v"),
                                        QStringLiteral("prec_c"),
                                        // the stock card's unit costs and amounts
                                        QStringLiteral("puniti"),
                                        QStringLiteral("impi"),
                                        QStringLiteral("punitc"),
                                        QStringLiteral("impc"),
                                        QStringLiteral("punitv"),
                                        QStringLiteral("impv"),
                                        QStringLiteral("punits"),
                                        QStringLiteral("imps")};
    return names;
}

// Amounts under names that hold something else in other tables (a quantity of goods,
// a count): "table.column".
const QSet<QString>& amountsOfTheirTable()
{
    // Both halves of a key are lower case: column "Cantidad" of table "Caja_Chica" is looked up as
    // "caja_chica.cantidad" and is an amount, while "cantidad" with no table stays Plain.
    static const QSet<QString> names = {QStringLiteral("sumas.tipeos"),
                                        QStringLiteral("sumas.otros"),
                                        QStringLiteral("sumas.copias"),
                                        QStringLiteral("sumas.ventas"),
                                        QStringLiteral("sumas1.cantidad"),
                                        QStringLiteral("caja_chica.cantidad"),
                                        QStringLiteral("caja_chica_ampliado.cantidad"),
                                        QStringLiteral("tarifas_hora.p15"),
                                        QStringLiteral("tarifas_hora.p30"),
                                        QStringLiteral("tarifas_hora.p45"),
                                        QStringLiteral("tarifas_hora.p60"),
                                        QStringLiteral("tarifas_hora.p120")};
    return names;
}

// The days: a day count, or the "yyyymmdd" key a listing orders and selects by.
const QSet<QString>& dateColumns()
{
    static const QSet<QString> names = {QStringLiteral("fecha"), QStringLiteral("fechanum"),
                                        QStringLiteral("fecha_num"), QStringLiteral("fechanum1")};
    return names;
}

bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

QString plain(const QVariant& v)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows "0.3", not "0.30000000000000004". From
    // 1e15 up, the 'g' format turns to an exponent.
    if (isReal(v)) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

}  // namespace

Kind kindOf(const QString& column, const QString& table)
{
    const QString name = column.toLower();
    if (amountColumns().contains(name)) return Kind::Amount;
    // Without a table these names cannot be told apart, so the text() overload that takes only a
    // column name shows them as Plain.
    if (!table.isEmpty() && amountsOfTheirTable().contains(table.toLower() + u'.' + name)) return Kind::Amount;
    if (dateColumns().contains(name)) return Kind::Date;
    return Kind::Plain;
}

QString text(const QVariant& value, Kind kind)
{
    // The server's driver hands a NULL number over typed as its column, whose text is "0".
    if (value.isNull() || !value.isValid()) return {};
    switch (kind) {
        case Kind::Amount:
            // An empty optional is no error: the break leads to the plain text below, as for a
            // whole number 1 in `igv`, which shows "1".
            if (const std::optional<QString> amount = StoredValue::amount(value)) return *amount;
            break;
        case Kind::Date:
            if (const std::optional<QDate> day = StoredValue::day(value)) return fmtDate(*day);
            break;
        case Kind::Plain:
            break;
    }
    // Reached by Plain columns and by values that StoredValue did not take as an amount or a day.
    return plain(value);
}

QString listedText(QStringView stored, Kind kind)
{
    if (kind == Kind::Plain || stored.isEmpty()) return stored.toString();
    if (kind == Kind::Amount) {
        bool number = false;
        const double value = stored.toDouble(&number);
        // The text is parsed with a decimal point whatever the system's locale, then passed on as
        // a real number: "7.5" becomes 7.5 and shows "7.50". A text that does not parse, such as
        // "7,5", goes on below as text.
        if (number) return text(QVariant(value), kind);
    }
    // Day keys stay text here, since a day is recognised in that form too: "20240305" shows
    // "05/03/2024".
    return text(QVariant(stored.toString()), kind);
}

}  // namespace GridCells
