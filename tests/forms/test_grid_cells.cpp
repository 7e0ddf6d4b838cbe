// The text a grid fed by a table or a listing shows for a stored value, as each engine's
// driver hands it over: a real, a whole number, a text, a typed or untyped NULL.
#include "forms/grid_cells.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QVariant real(double v) { return QVariant(v); }
QVariant whole(qlonglong v) { return QVariant(v); }
QVariant text(const char* v) { return QVariant(QString::fromUtf8(v)); }

struct Case {
    const char* column;
    QVariant value;
    const char* shown;
};

TEST(GridCellsTest, AmountsShowTwoDecimalsDaysShowAsDatesAndEverythingElseAsStored)
{
    const Case cases[] = {
        // Amounts: a real with its two decimals, rounded to the cent as the tables keep it.
        {"ingreso", real(352592.59), "352592.59"},
        {"TOTAL", real(123456.78), "123456.78"},
        {"egreso", real(150.5), "150.50"},
        {"saldo", real(-0.05), "-0.05"},
        {"importe", real(0), "0.00"},
        {"PV", real(1000000), "1000000.00"},
        {"precio_unit", real(2.675), "2.68"},
        {"total", real(0.1 + 0.2), "0.30"},
        // ... a whole number (the products' tax mark) and a text stay as stored.
        {"igv", whole(1), "1"},
        {"saldo", text("150.5"), "150.5"},
        {"total", text("S/. 20"), "S/. 20"},
        // Days: a day count (its time of day left out) or an eight-digit key.
        {"fecha", real(46384), "28/12/2026"},
        {"fecha", real(46384.999), "28/12/2026"},
        {"fecha", whole(46384), "28/12/2026"},
        {"Fecha", real(1), "31/12/1899"},
        {"fechanum", text("20261228"), "28/12/2026"},
        {"fecha_num", whole(20260301), "01/03/2026"},
        {"fechanum1", real(20240315), "15/03/2024"},
        {"fecha", text("20261228"), "28/12/2026"},
        // ... anything else in a day's column as stored: a day already written, a
        // weekday's name, an impossible key, a count out of every calendar.
        {"fecha", text("28/12/2026"), "28/12/2026"},
        {"fecha", text("Lunes"), "Lunes"},
        {"fechanum", text("20261340"), "20261340"},
        {"fechanum", text("2026122"), "2026122"},
        {"fecha", real(0), "0"},
        {"fecha", real(3000000), "3000000"},
        // Every other column as stored: a quantity keeps its decimals, a code of digits
        // stays a code, a whole number stays whole, a real as the files write it.
        {"cantidad", real(352592.59), "352592.59"},
        {"cantidad", real(1.125), "1.125"},
        {"stock_actual", real(1000000), "1000000"},
        {"stock_actual", real(0.1 + 0.2), "0.3"},
        {"id_articulo", text("20261228"), "20261228"},
        {"id_articulo", text("000123"), "000123"},
        {"nro_doc", whole(46384), "46384"},
        {"id", whole(20261228), "20261228"},
        {"descripcion", text("ARROZ"), "ARROZ"},
        // NULL is empty whichever type the driver gives it (the server's is typed as its column).
        {"ingreso", QVariant(QMetaType(QMetaType::Double)), ""},
        {"fecha", QVariant(QMetaType(QMetaType::Double)), ""},
        {"fechanum", QVariant(QMetaType(QMetaType::QString)), ""},
        {"cantidad", QVariant(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        EXPECT_EQ(GridCells::text(c.value, QString::fromUtf8(c.column)), QString::fromUtf8(c.shown));
    }
}

TEST(GridCellsTest, TheKindOfAColumnIsToldByItsNameAlone)
{
    using K = GridCells::Kind;
    const std::pair<const char*, K> kinds[] = {
        {"ingreso", K::Amount}, {"Egreso", K::Amount},     {"total", K::Amount},    {"importe", K::Amount},
        {"precio", K::Amount},  {"PC", K::Amount},         {"Prec_V", K::Amount},   {"fecha", K::Date},
        {"FECHANUM", K::Date},  {"fecha_num", K::Date},    {"fecha_tex", K::Plain}, {"cantidad", K::Plain},
        {"stock", K::Plain},    {"id_articulo", K::Plain}, {"nro_doc", K::Plain},   {"descuento", K::Plain},
    };
    for (const auto& [column, kind] : kinds) EXPECT_EQ(GridCells::kindOf(QString::fromUtf8(column)), kind) << column;
    // A name that holds an amount in its own table only.
    EXPECT_EQ(GridCells::kindOf(u"cantidad"_s, u"sumas1"_s), K::Amount);
    EXPECT_EQ(GridCells::kindOf(u"Cantidad"_s, u"CAJA_CHICA"_s), K::Amount);
    EXPECT_EQ(GridCells::kindOf(u"ventas"_s, u"sumas"_s), K::Amount);
    EXPECT_EQ(GridCells::kindOf(u"cantidad"_s, u"det_doc_venta"_s), K::Plain);
    EXPECT_EQ(GridCells::kindOf(u"cantidad"_s, u"inventario_utiles1"_s), K::Plain);
    EXPECT_EQ(GridCells::kindOf(u"ventas"_s), K::Plain);
}

}  // namespace
