// The movement log's listings of the movement report and the cash control on a small
// log: which movements each listing keeps and in what order, the totals of the sales
// it lists in cents, the layouts, and the grouped totals' print map.
#include "catalog/catalog_logic_fixture.h"
#include "data/db.h"
#include "stock/movement_views.h"
#include "values/money_text.h"

#include <gtest/gtest.h>

using namespace MovementViews;

namespace {

// One line of MOVIMIENTOS without its stores, which these tests leave unset. The three amounts may
// be missing and are then stored as NULL.
struct LogRow {
    QString idArtic, articulo, fechaNum, medida, tipo;
    double cantidad, cantidadUnid;
    std::optional<double> importe, pCompra, ganancia;
};

// Ten movements around December 2026, with rows 1 and 10 one day outside it at either end. The
// tests name them by id_mov, so the insertion order in SetUp must not change.
class MovementViewsTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        // A9 is a CLAVO of another group than A1, so a search by name finds both and one by code
        // or group tells them apart.
        for (auto [code, grupo, name] : {std::tuple{"A1", "FERRETERIA", "CLAVO"},
                                         {"A2", "FERRETERIA", "TORNILLO"},
                                         {"B1", "PINTURAS", "PINTURA"},
                                         {"A9", "PINTURAS", "CLAVO"},
                                         {"A%", "FERRETERIA", "CIENTO%"}})
            Db::exec(db, "INSERT INTO articulos (id_articulo, grupo, articulo) VALUES (?, ?, ?)",
                     {QString::fromUtf8(code), QString::fromUtf8(grupo), QString::fromUtf8(name)});
        // id_mov 1..10, in this order.
        const QList<LogRow> rows{
            {"A1", "CLAVO", "20261130", "CAJAS", "venta", 5, 0, 100, 50, 50},           // 1 before
            {"A1", "CLAVO", "20261201", "CAJAS", "venta", 2, 0, 10.10, 6.05, 4.05},     // 2
            {"A2", "TORNILLO", "20261203", "unidades", "Traslado", 1, 0, 0.1, {}, {}},  // 3
            {"A1", "CLAVO", "20261205", "unidades", "venta", 0, 3, 0.10, 0.20, -0.10},  // 4
            {"A2", "TORNILLO", "20261206", "unidades", "compra", 1, 0, 0.1, {}, {}},    // 5
            {"B1", "PINTURA", "20261207", "CAJAS", "compra", 4, 0, 80, 80, 0},          // 6
            {"A9", "CLAVO", "20261210", "CAJAS", "venta", 1, 0, 1.00, 0.50, 0.50},      // 7
            {"A2", "TORNILLO", "20261231", "unidades", "Traslado", 1, 0, 0.1, {}, {}},  // 8
            {"A%", "CIENTO%", "20261215", "CAJAS", "venta", 1, 0, 2, 1, 1},             // 9
            {"A1", "CLAVO", "20270101", "CAJAS", "venta", 9, 0, 90, 45, 45},            // 10 after
        };
        // Turns a missing amount into an invalid QVariant, which is bound as NULL.
        auto v = [](const std::optional<double>& d) { return d ? QVariant(*d) : QVariant(); };
        for (const LogRow& r : rows)
            Db::exec(db,
                     "INSERT INTO MOVIMIENTOS (id_artic, articulo, fecha_num, medida, tipo, cantidad, cantidad_unid, "
                     "importe, p_compra, ganancia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {r.idArtic, r.articulo, r.fechaNum, r.medida, r.tipo, r.cantidad, r.cantidadUnid, v(r.importe),
                      v(r.pCompra), v(r.ganancia)});
    }

    QList<qint64> ids(const Table& t)
    {
        QList<qint64> list;
        // The column is looked up by name, so the reader does not depend on where a listing puts
        // id_mov.
        const int c = t.columnOf(QStringLiteral("id_mov"));
        for (int r = 0; r < t.rowCount(); ++r) list << t.cell(r, c).toLongLong();
        return list;
    }
};

// Both ends belong to the period: row 2 falls on the first day and row 8 on the last.
const Period kDecember{"20261201", "20261231"};

}  // namespace

TEST_F(MovementViewsTest, EachListingKeepsItsMovementsInOrderWithTheTotalsOfItsSales)
{
    struct Case {
        const char* name;
        Query query;
        QList<qint64> ids;
        Totals totals;  // sales only: ingreso, ganancia in cents
    };
    // By article the names run CIENTO%, CLAVO, PINTURA, TORNILLO, and posting order holds within
    // each name. The sales of the month are rows 2, 4, 7 and 9: 10.10 + 0.10 + 1.00 + 2 = 13.20,
    // profit 4.05 - 0.10 + 0.50 + 1 = 5.45. A code left out does not filter, while an empty code
    // lists nothing. In PINTURAS the sales filter drops row 6, a purchase, and keeps row 7.
    const QList<Case> cases{
        {"Ver todos: the month by article, then posting order, ends included",
         {.period = kDecember, .byArticle = true},
         {9, 2, 4, 7, 6, 3, 5, 8},
         {1320, 545}},
        {"the month in posting order, every kind: the totals still count the sales alone",
         {.period = kDecember},
         {2, 3, 4, 5, 6, 7, 8, 9},
         {1320, 545}},
        {"the sales only", {.period = kDecember, .kinds = Kinds::SalesOnly}, {2, 4, 7, 9}, {1320, 545}},
        {"a group", {.period = kDecember, .grupo = "FERRETERIA"}, {2, 3, 4, 5, 8, 9}, {1220, 495}},
        {"an article's code compared whole", {.period = kDecember, .code = QString("A1")}, {2, 4}, {1020, 395}},
        {"an empty code lists nothing", {.period = kDecember, .code = QString()}, {}, {0, 0}},
        {"a code pattern filters the code",
         {.period = kDecember, .codePattern = "A*"},
         {2, 3, 4, 5, 7, 8, 9},
         {1320, 545}},
        {"a code pattern's % is itself", {.period = kDecember, .codePattern = "A%*"}, {9}, {200, 100}},
        {"a name pattern filters the name, not the code",
         {.period = kDecember, .namePattern = "CLA*"},
         {2, 4, 7},
         {1120, 445}},
        {"a name pattern as a code matches nothing", {.period = kDecember, .codePattern = "CLA*"}, {}, {0, 0}},
        {"group and kind together",
         {.period = kDecember, .grupo = "PINTURAS", .kinds = Kinds::SalesOnly},
         {7},
         {100, 50}},
        {"the last day alone: a transfer, no sale", {.period = {"20261231", "20261231"}}, {8}, {0, 0}},
        {"start after the end", {.period = {"20261231", "20261201"}}, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result out = list(db, c.query);
        ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
        EXPECT_EQ(ids(out.table), c.ids);
        EXPECT_EQ(out.totals, c.totals);
        // saleTotals must agree with the totals that come with the list for the same query.
        EXPECT_EQ(saleTotals(db, c.query), c.totals);
    }
}

TEST_F(MovementViewsTest, ThePlainCallsListThePeriodTheArticleAndTheGroupedTotals)
{
    EXPECT_EQ(ids(allOfPeriod(db, "20261201", "20261231")), (QList<qint64>{9, 2, 4, 7, 6, 3, 5, 8}));
    // The wider period takes in rows 1 and 10. Row 7 is also a CLAVO but has code A9, so it stays
    // out.
    EXPECT_EQ(ids(productOfPeriod(db, "A1", "20261101", "20270131")), (QList<qint64>{1, 2, 4, 10}));
    const auto grouped = groupedOfPeriod(db, "20261201", "20261231");
    ASSERT_EQ(grouped.size(), 4u);
    // Index 1 because CIENTO% sorts first; the amounts are in cents and join codes A1 and A9 under
    // one name.
    EXPECT_EQ(grouped[1].articulo, "CLAVO");
    EXPECT_EQ(grouped[1].venta, 1120);
    EXPECT_EQ(grouped[1].ganancia, 445);
    // Every column of the log, as the grid shows them by position.
    const Table t = allOfPeriod(db, "20261201", "20261201");
    // These positions are fixed: the layouts address columns by number, so a column inserted into
    // the view would shift widths and captions.
    EXPECT_EQ(t.columns.value(1), "fecha_tex");
    EXPECT_EQ(t.columns.value(17), "importe");
    EXPECT_EQ(t.columns.value(24), "ganancia");
}

TEST_F(MovementViewsTest, AFailingReadIsSaidAndNothingIsListed)
{
    // With the view gone the query fails; the result must carry the message and no rows.
    Db::exec(db, "DROP VIEW MOVIMIENTOS_grupos");
    const Result out = list(db, {.period = kDecember});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(
        out.texts(),
        QStringList{"No se pudo leer la lista de movimientos: falló la base de datos (tabla MOVIMIENTOS_grupos)."});
    EXPECT_EQ(out.table.rowCount(), 0);
}

TEST(MovementViewsText, TotalsArePlainNumbersAndTheKindFilterIsExact)
{
    // Trailing zeros and an unneeded decimal point are dropped: 123450 cents are "1234.5" and -300
    // are "-3". Below one unit the sign and the leading zero stay, as in "-0.05".
    const struct {
        Cents cents;
        const char* text;
    } amounts[] = {{0, "0"}, {123450, "1234.5"}, {123456, "1234.56"}, {-300, "-3"}, {-5, "-0.05"}, {1000000, "10000"}};
    for (const auto& a : amounts) EXPECT_EQ(Money::plainText(a.cents), a.text) << a.cents;

    // One exact text selects every kind. Another case, a trailing blank or an empty text falls
    // back to the sales alone.
    EXPECT_EQ(kindsOf("ventas y compras"), Kinds::All);
    for (const char* other : {"Ventas", "Ventas y compras", "ventas y compras ", "", "otra"})
        EXPECT_EQ(kindsOf(other), Kinds::SalesOnly) << other;
}

TEST(MovementViewsText, TheLayoutsAndTheGroupedPrintMap)
{
    using L = MovementReport::Layout;
    EXPECT_EQ(allLayout(1), (L{{0, 2}, {2, 1200}, {3, 4500}}));
    // The list for 2 is the one for 1 with three more entries, so columns 2 and 3 appear twice;
    // the repeats are kept and their order matters.
    EXPECT_EQ(allLayout(2), (L{{0, 2}, {2, 1200}, {3, 4500}, {1, 2}, {2, 4500}, {3, 900}}));
    const L sales = salesLayout(false);
    EXPECT_EQ(sales.front(), (MovementReport::ColumnLayout{8, 2000}));
    EXPECT_EQ(sales.size(), 18);
    // The argument changes the end of the layout: with true the last entry gives column 1 a width
    // of 2.
    EXPECT_EQ(salesLayout(true).back(), (MovementReport::ColumnLayout{1, 2}));
    EXPECT_EQ(allMovementsLayout().value(1), (MovementReport::ColumnLayout{13, 1100, QStringLiteral("mov de unid")}));

    using F = PrintStaging::Field;
    // Both shapes of the grouped totals fill six fields. By unit, the first field takes columns 0
    // and 1, the article and its unit, and the figures move up one column. Columns of any other
    // listing give no map.
    EXPECT_EQ(groupedPrintMap({"articulo", "cant", "cant_unid", "tot_venta", "tot_compra", "ganan"}),
              (PrintStaging::FieldMap{F{0}, F{1}, F{2}, F{3}, F{4}, F{5}}));
    EXPECT_EQ(groupedPrintMap({"articulo", "medida", "cant", "cant_unid", "tot_venta", "tot_compra", "ganan"}),
              (PrintStaging::FieldMap{F{0, 1}, F{2}, F{3}, F{4}, F{5}, F{6}}));
    EXPECT_EQ(groupedPrintMap({"id_mov", "fecha_tex"}), std::nullopt);
}
