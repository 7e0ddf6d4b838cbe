#include "forms/grid_cells.h"

#include "values/money_text.h"
#include "values/values.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace GridCells {

namespace {

// The money the tables keep: the cash registers' and books' movements and balances, the
// documents' figures and lines, the bills' and instalments' amounts, the prices.
const QSet<QString>& amountColumns()
{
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

// The largest day count a date holds: 31 December 9999.
constexpr double kLastDay = 2958465;

bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

QString plain(const QVariant& v)
{
    if (isReal(v)) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// An eight-digit "yyyymmdd" that is a day, written as a text or a number.
std::optional<QDate> dateKey(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return parseDate(t);
}

std::optional<QDate> dayOf(const QVariant& v)
{
    if (isReal(v) || isWholeNumber(v)) {
        const double n = v.toDouble();
        if (!std::isfinite(n)) return std::nullopt;
        if (n == std::floor(n) && n >= 10000101 && n <= 99991231) return dateKey(QString::number(qint64(n)));
        if (n >= 1 && n <= kLastDay) return fromDayCount(n).date();
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) return dateKey(v.toString());
    return std::nullopt;
}

}  // namespace

Kind kindOf(const QString& column, const QString& table)
{
    const QString name = column.toLower();
    if (amountColumns().contains(name)) return Kind::Amount;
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
            if (isReal(value) && std::isfinite(value.toDouble()))
                return Money::twoDecimals(Money::centsOf(value.toDouble()));
            break;
        case Kind::Date:
            if (const std::optional<QDate> day = dayOf(value); day && day->isValid()) return fmtDate(*day);
            break;
        case Kind::Plain:
            break;
    }
    return plain(value);
}

}  // namespace GridCells
