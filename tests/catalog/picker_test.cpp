// The product pickers: their searches, the pick handed to a purchase window's line
// editor (a test window stands in for the purchase windows), and the unpacking of a
// package into loose units.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "catalog/product_picker_window.h"
#include "catalog/product_picker.h"
#include "forms/datasource.h"
#include "forms/page_feed.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

namespace {

using ProductPicker::SearchField;

// Stands in for the purchase windows: records each pick it receives.
class TestPurchaseWindow : public PurchaseLine {
public:
    // Picks are appended and not replaced, so a test can check both that a pick arrived and that
    // it arrived once.
    void takePick(const PurchasePick& pick) override { picks.push_back(pick); }
    int stockBook() const override { return book; }

    std::vector<PurchasePick> picks;
    // Chooses the stock figure a pick carries: with 1 product 100 shows its 3 packages, with 2 the
    // 8 held in stk2.
    int book = 1;
};

// A width in twips as the screen shows it (whole pixels of 15 twips).
int shown(int twips) { return twips / 15 * 15; }

// Every field of a pick, in the order the line editor gets them.
QStringList fieldsOf(const PurchasePick& p)
{
    // The price is optional, and the marker text keeps "no price" apart from an empty price. The
    // expected strings in the tests depend on this field order.
    return {p.id_articulo,
            p.articulo,
            p.cantidad,
            p.moneda,
            p.cod_local,
            p.cod_u,
            p.stock,
            p.unidad,
            p.precio.value_or(QStringLiteral("(sin precio)")),
            p.incluido_igv ? QStringLiteral("1") : QStringLiteral("0")};
}

// Fixture for both pickers. It puts its own resolver in place of the one that finds purchase
// windows, so a pick ends in one of the four test windows below, and it fills a small catalogue
// whose figures differ enough to show which stock row was used.
class PickerTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // setResolver returns the resolver it replaces, which is kept so that TearDown can put it
        // back.
        previous_ = PurchaseLines::setResolver([this](const WindowName& w, bool show) -> PurchaseLine* {
            // A lookup that does not ask to show the window finds it only if the test says it is
            // loaded. A lookup with show succeeds either way, as if the window were opened, and is
            // recorded in opened.
            if (!show && !purchaseLoaded) return nullptr;
            if (show) opened << w.str();
            if (w == Win::FRMFACTUR1) return &compra;
            if (w == Win::FRMFACTUR1D) return &compraD;
            if (w == Win::frmcompras2) return &compras2;
            if (w == Win::FRMFACTURa) return &venta;
            return nullptr;
        });
        // Two sub-categories with their units, a second store and use.
        exec("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('5', 'CAJA X12', 12)");
        exec("INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('5', 'CAJA X12', 12)");
        exec(
            "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta) "
            "VALUES ('GASEOSAS', 'INSUMOS', 'Dolares', 'Soles', '5', '5')");
        // VASOS points to unit 9, which is not added here. The unpacking test uses its product 20
        // for the case where the package size is not known.
        exec(
            "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta) "
            "VALUES ('VASOS', 'OTROS', 'Soles', 'Soles', '9', '9')");
        exec("INSERT INTO locales (cod_local, local, direcc) VALUES ('2', 'ANEXO', ' ')");
        exec("INSERT INTO usos (cod_u, uso) VALUES ('2', 'BAR')");
        product("100", "INSUMOS", "GASEOSAS", "COLA 1L", 2.5, 1);
        product("101", "INSUMOS", "GASEOSAS", "AGUA", 1.2, 0);
        // The apostrophe here and the percent sign in the next code are deliberate: a search must
        // treat both as plain characters, not as the end of an SQL text or as a LIKE wildcard.
        product("20", "OTROS", "VASOS", "VASO D'ORO", 0.5, 0);
        product("10%", "OTROS", "VASOS", "BANDEJA", 3, 0);
        // Product 100 has three stock rows: two uses in store 1 and one row in store 2. Since the
        // counts differ, a wrong store or use shows up as a wrong number.
        stock("100", "1", "1", 3, 2, 8);
        stock("100", "2", "1", 6, 0, 0);
        stock("100", "1", "2", 4, 1, 0);
        stock("101", "1", "1", 0, 5, 0);
        stock("20", "1", "1", 7, 0, 0);
        stock("10%", "1", "1", 1, 0, 0);
    }
    void TearDown() override
    {
        // The resolver's lambda holds a pointer to this fixture, so it must be taken out before
        // the fixture is destroyed.
        PurchaseLines::setResolver(previous_);
        CatalogTest::TearDown();
    }

    void exec(const char* sql) { Db::exec(db, QString::fromLatin1(sql)); }
    // The sale price is fixed at 9. Values are bound, so a name such as VASO D'ORO needs no
    // quoting.
    void product(const QString& id, const QString& grupo, const QString& subgrupo, const QString& articulo, double pc,
                 int igv)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, igv) "
                                "VALUES (?, ?, ?, ?, ?, 9, ?)"),
                 {id, grupo, subgrupo, articulo, pc, igv});
    }
    void stock(const QString& id, const QString& local, const QString& use, double packages, double units, double stk2)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                                "stk2) VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, local, use, packages, units, stk2});
    }
    QStringList stockRow(const QString& id, const QString& local, const QString& use)
    {
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen "
                                              "WHERE id_articulo = ? AND cod_local = ? AND cod_u = ?"),
                               {id, local, use});
        // A missing row gives an empty list, which is what the unpacking test expects for code
        // 999.
        if (!q.next()) return {};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    // The codes a listing holds, in its order.
    // The codes of a search's rows in the order the picker's list shows them.
    static QStringList codes(const ProductPicker::Query& query)
    {
        DataSource source;
        source.setDatabase(QStringLiteral("daz"));
        // The order is handed over apart from the SQL text, so running query.sql alone gives no
        // promise about the order of its rows.
        source.setRecordSource(query.sql, query.params, query.order);
        source.Refresh();
        QStringList out;
        for (int r = 0; r < source.rowCount(); ++r) out << source.value(r, 0).toString();
        return out;
    }
    // Returns the codes of the rows read so far. With a list longer than a page this is less than
    // the whole result until the list has been scrolled.
    static QStringList listed(ProductPickerForm* w)
    {
        QStringList out;
        ListingModel* m = w->Data7->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, 0)).toString();
        return out;
    }
    // Makes current the list line of the product in use `codU`.
    static void selectCode(ProductPickerForm* w, const QString& code, const QString& codU = QStringLiteral("1"))
    {
        ListingModel* m = w->Data7->model();
        // The code alone is not enough, because product 100 has one line per use. The search
        // covers only loaded rows, so a line past the first page must be scrolled to first.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->record(r).value(0).toString() == code && m->record(r).value(QStringLiteral("cod_u")) == codU) {
                w->MSFlexGrid3->setCurrentIndex(m->index(r, 3));
                return;
            }
        // ADD_FAILURE marks the test as failed but does not end it; the caller goes on with
        // whatever line was current.
        ADD_FAILURE() << "no line of " << code.toStdString();
    }
    // Tests that depend on the settings in g set them before the first call, because loading the
    // window already reads some of them and fills the list.
    ProductPickerForm* picker(const WindowName& name = Win::frm_kardex2) { return Forms::get<ProductPickerForm>(name); }

    TestPurchaseWindow compra, compraD, compras2, venta;
    // Starts as false, so a test that wants a purchase window found without opening it has to set
    // this.
    bool purchaseLoaded = false;
    QStringList opened;

private:
    PurchaseLines::Resolver previous_;
};

}  // namespace

TEST_F(PickerTest, SearchesListTheCurrentStoreByPrefixOrderedByDescription)
{
    struct Case {
        QString text;
        SearchField field;
        bool allCategories;
        int book;
        QString local;
        QStringList codes;
    };
    // Descriptions sort as AGUA, BANDEJA, COLA, VASO, hence 101, 10%, 100 twice and 20. Case does
    // not matter, as "co" finds COLA. Searching the code "10%" finds that product alone; as a
    // wildcard it would also match 100 and 101. Without all categories the OTROS products drop
    // out, and the stock book does not change which rows are listed.
    const Case cases[] = {
        {"", SearchField::Description, true, 1, "PRINCIPAL", {"101", "10%", "100", "100", "20"}},
        {"", SearchField::Description, true, 1, "ANEXO", {"100"}},
        {"co", SearchField::Description, true, 1, "PRINCIPAL", {"100", "100"}},
        {"VASO D'", SearchField::Description, true, 1, "PRINCIPAL", {"20"}},
        {"10", SearchField::Code, true, 1, "PRINCIPAL", {"101", "10%", "100", "100"}},
        {"10%", SearchField::Code, true, 1, "PRINCIPAL", {"10%"}},
        {"", SearchField::Description, false, 1, "PRINCIPAL", {"101", "100", "100"}},
        {"", SearchField::Description, false, 2, "PRINCIPAL", {"101", "100", "100"}},
        {"%", SearchField::Description, true, 1, "PRINCIPAL", {}},
    };
    for (const Case& c : cases) {
        const auto query = ProductPicker::searchQuery({.text = c.text,
                                                       .field = c.field,
                                                       .allCategories = c.allCategories,
                                                       .stockBook = c.book,
                                                       .local = c.local});
        EXPECT_EQ(codes(query), c.codes) << c.text.toStdString() << " book " << c.book;
    }
    // The product 100 has two uses in the store: one list line each.
    const auto both = ProductPicker::searchQuery({.text = "COLA", .local = "PRINCIPAL"});
    QSqlQuery q = Db::exec(db, both.sql, both.params);
    QStringList stocks;
    while (q.next())
        stocks << q.value(ProductPicker::ColCodU).toString() + '=' + q.value(ProductPicker::ColStock).toString();
    // The SQL is run here without the query's separate order, so the lines are sorted before they
    // are compared.
    stocks.sort();
    EXPECT_EQ(stocks, QStringList({"1=3", "2=4"}));
}

TEST_F(PickerTest, LoadListsTheStoreAndTheCodeSearchShowsTheCodeColumn)
{
    auto* w = picker();
    EXPECT_EQ(g.consulta_busqueda, QStringLiteral("venta"));
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_EQ(listed(w), QStringList({"101", "10%", "100", "100", "20"}));
    // A width of 2 is a column kept shut: the list opens without the code and the purchase price,
    // and a search by code opens the code column.
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColCode), 2);
    // 4000 twips are 266 whole pixels, so the expected width is 3990. Comparing with 4000 itself
    // would fail.
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColArticulo), shown(4000));
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColPC), 2);
    EXPECT_GT(w->listColumnWidth(ProductPicker::ColMedida), 2);  // the default width
    EXPECT_EQ(w->MSFlexGrid3->currentIndex().column(), ProductPicker::ColArticulo);

    w->Optcod->setChecked(true);
    w->txtbusqueda->setText(QStringLiteral("2"));
    w->runHandler(QStringLiteral("cmdbuscar"));
    EXPECT_EQ(listed(w), QStringList({"20"}));
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColCode), shown(1400));

    w->runHandler(QStringLiteral("moss"));
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColSubgrupo), shown(2000));
    w->OptNom->setChecked(true);
    w->txtbusqueda->clear();
    // A search by name lays the columns out afresh, which shuts both the code column and the
    // sub-group column that "moss" had opened.
    w->runHandler(QStringLiteral("cmdbuscar"));
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColCode), 2);
    EXPECT_EQ(w->listColumnWidth(ProductPicker::ColSubgrupo), 2);
}

// Whatever is listed, a shown column is as wide as its heading and its values.
TEST_F(PickerTest, EveryListShowsWholeHeadingsAndValues)
{
    g.destino_busqueda = QStringLiteral("compra");
    auto* w = picker();
    // An empty result means that no cell is cut off. The check is repeated after each change of
    // list, because other columns and values are shown then.
    EXPECT_EQ(clippedCells(w->MSFlexGrid3), QStringList{});
    w->Optcod->setChecked(true);
    w->txtbusqueda->setText(QStringLiteral("10"));
    w->runHandler(QStringLiteral("cmdbuscar"));
    EXPECT_EQ(clippedCells(w->MSFlexGrid3), QStringList{});
    selectCode(w, QStringLiteral("100"));
    w->runHandler(QStringLiteral("Command9"));
    EXPECT_EQ(listed(w), QStringList({"100", "100"}));
    EXPECT_EQ(clippedCells(w->MSFlexGrid3), QStringList{});
}

// Both pickers head their lists in Spanish; the columns keep their names.
TEST_F(PickerTest, BothPickersHeadTheirListsInSpanish)
{
    struct Case {
        const WindowName* window;
        std::vector<std::pair<const char*, const char*>> headings;  // column name, heading shown
    };
    const Case cases[] = {
        {&Win::frm_kardex2,
         {{"id_articulo", "Código"}, {"articulo", "Artículo"}, {"stock_actual", "Stock"}, {"PV", "P. Venta"},
          {"PC", "P. Compra"}, {"stock_min", "Stock mín."}, {"medida_compra", "Medida compra"},
          {"fecha_compra", "Fecha compra"}}},
        {&Win::frm_kardex2a,
         {{"id_articulo", "Código"}, {"stock_actual", "Stock"}, {"PC", "P. Compra"}, {"PV", "P. Venta"},
          {"stock_actual_unid", "Stock unid."}, {"articulos.descripcion", "Descripción"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name());
        auto* w = picker(*c.window);
        const QAbstractItemModel* list = w->MSFlexGrid3->model();
        for (const auto& [name, heading] : c.headings) {
            // The column is found by its field name and not by position, so reordering the query
            // does not break the test. indexOf gives -1 for a missing name, and the assertion
            // stops there before a heading is asked for.
            const int col = w->Data7->model()->record().indexOf(QString::fromLatin1(name));
            ASSERT_GE(col, 0) << name;
            EXPECT_EQ(list->headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(heading)) << name;
        }
    }
}

TEST_F(PickerTest, StartsEmptyOrLimitedAsTheSettingsSay)
{
    // These settings must stand before the picker is loaded, as they decide whether the opening
    // list is filled and whether the box for all categories is offered.
    g.modo_inventario = 2;
    g.rubro_negocio = 1;
    g.tipo_instalacion = QStringLiteral("2");
    auto* w = picker();
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_FALSE(w->Check3->isChecked());
    w->runHandler(QStringLiteral("cmdbuscar"));
    // The search text is still empty, so the missing 10% and 20 are due to the category limit:
    // both belong to OTROS.
    EXPECT_EQ(listed(w), QStringList({"101", "100", "100"}));
    EXPECT_TRUE(w->Check3->isHidden());
}

TEST_F(PickerTest, PickHandsEveryFieldToThePurchaseWindowOrNothing)
{
    struct Case {
        QString destino;
        int level;
        int book;    // the purchase window's stock book
        bool loose;  // "Unidades" chosen in the unit panel
        QString code;
        QString target;  // empty: nothing handed over
        QString fields;  // the pick's fields joined by "|"
        QStringList messages;
    };
    const QString noPermission = ProductPicker::msgNoPermission();
    // The first string reads: code, name, quantity 1, D for Dolares, store 1, use 1, stock 3,
    // unit, price with two decimals, tax flag. Book 2 changes the stock to 8. Loose units give
    // stock 2 and no price. Level 3 is refused with a message, while an empty destination does
    // nothing and says nothing.
    const Case cases[] = {
        {"compra", 1, 1, false, "100", "FRMFACTUR1", "100|COLA 1L|1|D|1|1|3|medida|2.50|1", {}},
        {"compraD", 2, 1, false, "20", "FRMFACTUR1D", "20|VASO D'ORO|1|S|1|1|7|medida|0.50|0", {}},
        {"compra", 1, 2, false, "100", "FRMFACTUR1", "100|COLA 1L|1|D|1|1|8|medida|2.50|1", {}},
        {"compra", 1, 1, true, "100", "FRMFACTUR1", "100|COLA 1L|1|D|1|1|2|unidades|(sin precio)|1", {}},
        {"compra", 3, 1, false, "100", "", "", {noPermission}},
        {"", 1, 1, false, "100", "", "", {}},
        // The earlier sales window takes its products from this picker too.
        {"venta", 1, 1, false, "100", "FRMFACTURa", "100|COLA 1L|1|D|1|1|3|medida|2.50|1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destino.toStdString() + " level " + std::to_string(c.level));
        // The test windows live through all the cases, so old picks and opened names would
        // otherwise be counted again.
        compra.picks.clear();
        compraD.picks.clear();
        venta.picks.clear();
        opened.clear();
        messages->clear();
        purchaseLoaded = true;
        compra.book = c.book;
        g.nivel_usuario = qint16(c.level);
        g.destino_busqueda = c.destino;
        auto* w = picker();
        w->runHandler(QStringLiteral("cmdbuscar"));
        selectCode(w, c.code);
        w->Option2->setChecked(c.loose);
        w->runHandler(QStringLiteral("Command7"));
        EXPECT_EQ(messages->texts(), c.messages);
        const std::vector<PurchasePick>& got = c.target == QLatin1String("FRMFACTUR1D")  ? compraD.picks
                                               : c.target == QLatin1String("FRMFACTURa") ? venta.picks
                                                                                         : compra.picks;
        if (c.target.isEmpty()) {
            EXPECT_TRUE(compra.picks.empty() && compraD.picks.empty());
            // This covers all the windows, including the sales window whose picks are not checked
            // on the line above.
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_NE(Forms::loaded(Win::frm_kardex2), nullptr);  // stays open
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(fieldsOf(got[0]).join(u'|'), c.fields);
            EXPECT_EQ(opened, QStringList{c.target});
            EXPECT_EQ(Forms::loaded(Win::frm_kardex2), nullptr);  // closed after the pick
        }
        // A refused case leaves the picker open. Unloading it gives the next case a window loaded
        // with its own settings.
        Forms::unload(Win::frm_kardex2);
    }
}

TEST_F(PickerTest, AnEmptyListHandsOverNothing)
{
    g.destino_busqueda = QStringLiteral("compra");
    auto* w = picker();
    w->txtbusqueda->setText(QStringLiteral("no existe"));
    w->runHandler(QStringLiteral("cmdbuscar"));
    // pickCurrent reports false, and the purchase window must not even be opened when there is no
    // current line.
    EXPECT_FALSE(w->pickCurrent());
    EXPECT_TRUE(compra.picks.empty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PickerTest, KeptOpenThePickerPicksProductAfterProduct)
{
    g.destino_busqueda = QStringLiteral("compra");
    auto* w = picker();
    // With this box ticked a pick does not close the picker, so the same pointer stays valid
    // through the loop.
    w->Check2->setChecked(true);
    for (const char* code : {"101", "20", "10%"}) {
        selectCode(w, QString::fromLatin1(code));
        w->runHandler(QStringLiteral("Command7"));
    }
    EXPECT_EQ(Forms::loaded(Win::frm_kardex2), w);
    ASSERT_EQ(compra.picks.size(), 3u);
    EXPECT_EQ(compra.picks.back().id_articulo, QStringLiteral("10%"));
    EXPECT_EQ(listed(w).size(), 5);
}

TEST_F(PickerTest, UnpackingOpensOneWholePackageOnlyForLevelOne)
{
    struct Case {
        QString code;
        int level;
        QStringList after;  // packages, loose units, second book of the row in store 1, use 1
        QStringList messages;
        int movements;
    };
    const QString noPermission = ProductPicker::msgNoPermission();
    // The cases build on each other. The first opens one of 3 packages of 12, leaving 2 packages
    // and 2 + 12 = 14 loose units, with the second book still at 8. The two refused levels must
    // then find exactly that. Product 101 has 5 loose units but no package to open.
    const Case cases[] = {
        {"100", 1, {"2", "14", "8"}, {ProductPicker::msgUnpacked()}, 1},
        {"100", 3, {"2", "14", "8"}, {noPermission}, 0},
        {"100", 2, {"2", "14", "8"}, {noPermission}, 0},
        {"101", 1, {"0", "5", "0"}, {"NO HAY UNA CAJA COMPLETA PARA DESEMPACAR"}, 0},
        {"20", 1, {"7", "0", "0"}, {"LA MEDIDA DE VENTA DEL SUBGRUPO NO INDICA CUANTAS UNIDADES TRAE LA CAJA"}, 0},
        {"999", 1, {}, {"EL PRODUCTO NO TIENE STOCK EN ESTE LOCAL"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " level " + std::to_string(c.level));
        const int before = movements();
        const auto out = ProductPicker::unpack(
            db, {.id_articulo = c.code, .articulo = "X", .cod_local = "1", .nivel = c.level, .usuario = "ANA"});
        EXPECT_EQ(out.texts(), c.messages);
        EXPECT_EQ(stockRow(c.code, "1", "1"), c.after);
        // The log is compared as a difference, so a refused unpacking must add no movement and a
        // done one exactly one.
        EXPECT_EQ(movements() - before, c.movements);
    }
    // Only the row of the current store and use 1 changed; the move is logged.
    EXPECT_EQ(stockRow("100", "2", "1"), QStringList({"6", "0", "0"}));
    EXPECT_EQ(stockRow("100", "1", "2"), QStringList({"4", "1", "0"}));
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT tipo, id_artic, local_o, uso_o, cantidad, cantidad_unid, stock, "
                                              "stock_unidades, usuario FROM MOVIMIENTOS"));
    ASSERT_TRUE(q.next());
    QStringList logged;
    for (int i = 0; i < 9; ++i) logged << q.value(i).toString();
    // The movement holds what was opened, 1 package of 12 units, followed by the stock after the
    // change, 2 packages and 14 units.
    EXPECT_EQ(logged, QStringList({"desempaque", "100", "1", "1", "1", "12", "2", "14", "ANA"}));
}

TEST_F(PickerTest, UnpackingFromTheWindowKeepsTheRowCurrentAndShowsTheNewCount)
{
    auto* w = picker();
    selectCode(w, QStringLiteral("100"));
    const int row = w->MSFlexGrid3->currentIndex().row();
    w->runHandler(QStringLiteral("Command11"));
    EXPECT_EQ(messages->texts(), QStringList{ProductPicker::msgUnpacked()});
    // The list shows a new count after the unpacking, and the cursor must stay on the same line so
    // that the user can go on from there.
    EXPECT_EQ(w->MSFlexGrid3->currentIndex().row(), row);
    EXPECT_EQ(w->Data7->value(row, ProductPicker::ColStock).toString(), QStringLiteral("2"));
}

TEST_F(PickerTest, StockViewListsTheProductInThePredefinedStoreAndPicksFromIt)
{
    g.destino_busqueda = QStringLiteral("compra");
    auto* w = picker();
    selectCode(w, QStringLiteral("100"));
    w->runHandler(QStringLiteral("Command9"));
    // The two lines are the two uses in store 1. The row with 6 packages in store 2 is left out.
    EXPECT_EQ(listed(w), QStringList({"100", "100"}));
    // Command9 has replaced the list, so the line in use 1 is chosen again before picking; the
    // other line would hand over use 2 and stock 4.
    selectCode(w, QStringLiteral("100"));
    w->runHandler(QStringLiteral("stockunidades"));
    EXPECT_FALSE(w->MSFlexGrid3->isColumnHidden(19));
    EXPECT_GE(w->listColumnWidth(19), shown(1500));
    EXPECT_EQ(clippedCells(w->MSFlexGrid3), QStringList{});
    w->runHandler(QStringLiteral("Command7"));
    ASSERT_EQ(compra.picks.size(), 1u);
    EXPECT_EQ(fieldsOf(compra.picks[0]),
              QStringList({"100", "COLA 1L", "1", "D", "1", "1", "3", "medida", "2.50", "1"}));
}

TEST_F(PickerTest, EarlierPickerSearchesArticulos2AndPicksIntoTheEarlierPurchaseWindow)
{
    auto* w = picker(Win::frm_kardex2a);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mantenimiento"));
    EXPECT_EQ(listed(w).size(), 6);  // every stock row of every store and use
    EXPECT_EQ(w->Data7->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));

    struct Case {
        const char* box;
        const char* button;
        QString text;
        QStringList codes;
    };
    // Each box has its own button and searches its own field. The code "10" gives five lines
    // because 100 counts once per stock row, in whatever store or use.
    const Case cases[] = {
        {"Text1", "Command6", "10", {"100", "100", "100", "101", "10%"}},
        {"Text1", "Command6", "10%", {"10%"}},
        {"Text2", "Command2", "vaso", {"20"}},
        {"Text4", "Command4", "GAS", {"100", "100", "100", "101"}},
        {"Text5", "Command5", "OTR", {"20", "10%"}},
    };
    for (const Case& c : cases) {
        w->control<QLineEdit>(QString::fromLatin1(c.box))->setText(c.text);
        w->runHandler(QString::fromLatin1(c.button));
        QStringList got = listed(w);
        // Both lists are sorted because these cases check which rows are found and not their
        // order.
        got.sort();
        QStringList want = c.codes;
        want.sort();
        EXPECT_EQ(got, want) << c.button << " " << c.text.toStdString();
    }
    Db::exec(db, QStringLiteral("UPDATE articulos SET descripcion = 'tapa roja' WHERE id_articulo = '20'"));
    // "roj" stands in the middle of "tapa roja", so this box looks inside the description, not
    // just at its start.
    w->Text3->setText(QStringLiteral("roj"));
    w->runHandler(QStringLiteral("Command3"));
    EXPECT_EQ(listed(w), QStringList{"20"});

    g.destino_busqueda = QStringLiteral("compra");
    // No line is chosen first: the single row left by the search must already be the current one.
    // The destination is "compra", yet this picker hands over to frmcompras2 and not to
    // FRMFACTUR1.
    w->runHandler(QStringLiteral("Command1_0"));
    ASSERT_EQ(compras2.picks.size(), 1u);
    EXPECT_EQ(fieldsOf(compras2.picks[0]),
              QStringList({"20", "VASO D'ORO", "1", "S", "1", "1", "7", "medida", "0.50", "0"}));
    EXPECT_EQ(opened, QStringList{"frmcompras2"});
    EXPECT_EQ(Forms::loaded(Win::frm_kardex2a), nullptr);
}

TEST_F(PickerTest, DISABLED_Screenshot)
{
    auto* w = picker();
    w->resize(660, 457);
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, Win::frm_kardex2.str()));
    auto* earlier = picker(Win::frm_kardex2a);
    earlier->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(earlier, Win::frm_kardex2a.str()));
}

TEST_F(PickerTest, EnterSearchesFromTheBoxAndPicksFromTheList)
{
    g.destino_busqueda = QStringLiteral("compraD");
    auto* w = picker();
    w->txtbusqueda->setText(QStringLiteral("vaso"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent does not take ownership of the event, so the same key press can be sent again to
    // the list below. In the box Enter searches, and in the list it picks.
    QApplication::sendEvent(w->txtbusqueda, &enter);
    EXPECT_EQ(listed(w), QStringList{"20"});
    // This pick closes the picker, so w must not be used after this line.
    QApplication::sendEvent(w->MSFlexGrid3, &enter);
    ASSERT_EQ(compraD.picks.size(), 1u);
    EXPECT_EQ(compraD.picks[0].id_articulo, QStringLiteral("20"));
    EXPECT_EQ(Forms::loaded(Win::frm_kardex2), nullptr);
}

// A catalogue longer than a page: each picker opens reading its first page only, finds a
// product past that page by what the user types, brings the rest as the user goes to the
// end of the list, and a package unpacked past the first page leaves every row reached
// listed, with the row current.
TEST_F(PickerTest, ThePickersReadAPageAtOpeningAndFindByTypingAndScrolling)
{
    // One full page and 40 rows more, so the last products are certain to lie past the first page
    // whatever the page size is.
    const int extra = PageFeed::kPageRows + 40;
    // Padding to four digits makes text order equal to number order, and ZZ puts these products
    // after the fixture's own. The highest number is therefore the last row of the list.
    const auto name = [](int i) { return QStringLiteral("ZZ PRODUCTO %1").arg(i, 4, 10, QLatin1Char('0')); };
    const auto code = [](int i) { return QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')); };
    // All the rows go in under one transaction, which must be committed before the pickers read
    // them.
    Transaction catalogue(db);
    for (int i = 0; i < extra; ++i) {
        product(code(i), "INSUMOS", "GASEOSAS", name(i), 1, 0);
        stock(code(i), "1", "1", 3, 0, 0);
    }
    catalogue.commit();
    // Ctrl+End goes to the last row read so far, and reaching it brings in more rows, which moves
    // the end. The key is therefore pressed several times; further presses at the true end do no
    // harm.
    const auto toEnd = [](QTableView* list) {
        for (int round = 0; round < 5; ++round) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        }
    };
    const struct {
        WindowName window;
        const char* box;
        const char* search;
        // The first picker lists the 5 lines of store 1 and the earlier one all 6 stock rows, each
        // with the added products on top.
        int all;  // the rows of the whole list
    } cases[] = {
        {Win::frm_kardex2, "txtbusqueda", "cmdbuscar", 5 + extra},  // the store's lines
        {Win::frm_kardex2a, "Text2", "Command2", 6 + extra},        // every stock line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        auto* w = picker(c.window);
        w->show();
        processEvents();
        EXPECT_EQ(w->Data7->rowCount(), PageFeed::kPageRows);

        auto* box = w->control<QLineEdit>(QString::fromLatin1(c.box));
        box->setText(name(extra - 1));
        w->runHandler(QString::fromLatin1(c.search));
        // The product sought is not among the rows read at opening, so finding it shows that the
        // search asks the database and not just the loaded list.
        EXPECT_EQ(listed(w), QStringList{code(extra - 1)});

        box->setText(QStringLiteral("ZZ"));
        w->runHandler(QString::fromLatin1(c.search));
        EXPECT_EQ(w->Data7->rowCount(), PageFeed::kPageRows);
        toEnd(w->MSFlexGrid3);
        // This is an assertion because the next line reads row extra - 1, which exists only when
        // the whole result has been loaded.
        ASSERT_EQ(w->Data7->rowCount(), extra);
        EXPECT_EQ(w->Data7->value(extra - 1, QStringLiteral("articulo")).toString(), name(extra - 1));
        box->clear();
        w->runHandler(QString::fromLatin1(c.search));
        toEnd(w->MSFlexGrid3);
        EXPECT_EQ(w->Data7->rowCount(), c.all);
        // Without this the next case, or the part after the loop, could meet a window that still
        // holds this search and its loaded rows.
        w->Unload();
    }

    g.nivel_usuario = 1;
    auto* w = picker();
    w->show();
    processEvents();
    toEnd(w->MSFlexGrid3);
    selectCode(w, code(extra - 1));
    const int row = w->MSFlexGrid3->currentIndex().row();
    // Guards the purpose of the test: on a row of the first page the checks below would pass even
    // if the list were read again from its first page only.
    ASSERT_GE(row, PageFeed::kPageRows);
    w->runHandler(QStringLiteral("Command11"));
    EXPECT_EQ(messages->texts(), QStringList{ProductPicker::msgUnpacked()});
    EXPECT_EQ(w->MSFlexGrid3->currentIndex().row(), row);
    EXPECT_EQ(w->Data7->value(row, ProductPicker::ColStock).toString(), QStringLiteral("2"));
}
