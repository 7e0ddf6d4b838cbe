// The product card family driven as the catalogue browsers and the picker drive it:
// the mode set just before loading, the browser's selection behind it, the fields
// filled and "&Aceptar" pressed.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_browser.h"
#include "catalog/product_card.h"
#include "catalog/products.h"
#include "catalog/register_catalog.h"
#include "support/other_pc.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

namespace {

// The browser behind the card: its selection is set by the test, its refreshes counted.
class FakeBrowser : public Form, public CatalogueBrowser {
public:
    // Built under the real browser's window name, so whatever looks that window up by name finds
    // this one.
    FakeBrowser() : Form(Win::frm_kardex1.str()) {}
    WindowName browserName() const override { return Win::frm_kardex1; }
    QString currentCategory() const override { return sub.grupo; }
    SubcategoryChoice currentSubcategory() const override { return sub; }
    QString currentProductCode() const override { return code; }
    void refreshCategories(const QString& = {}) override {}
    void refreshSubcategories(const QString& = {}) override {}
    // The only refresh that leaves a trace; the category and sub-category ones do nothing, so a
    // test that counts refreshes counts product lists alone.
    void refreshProducts() override { ++refreshes; }

    // Its fields are filled in this order: category, sub-category, purchase currency, sale
    // currency, formula switch, percentage. The last two are text, so an empty value can be told
    // from a zero.
    SubcategoryChoice sub;
    QString code;
    int refreshes = 0;
};

// Keeps NULL apart from an empty string in the joined rows: a NULL brand reads "~", an empty one
// reads as nothing between two bars.
QString nullText(const QVariant& v) { return v.isNull() ? QStringLiteral("~") : v.toString(); }

// Puts the fake browser behind the cards and offers helpers that act as a user (type, key), read
// the tables back as one line of text (product, stockRows, counter) or write as a second PC
// (otherPc).
class ProductCardTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // The registration must come before the get, which would otherwise build the form
        // registered earlier for this name and not a FakeBrowser. The pointer is kept for the
        // whole test and not deleted here.
        Forms::registerForm(Win::frm_kardex1, [] { return new FakeBrowser(); });
        browser = Forms::get<FakeBrowser>(Win::frm_kardex1);
        g.esquema_codigo = QStringLiteral("2");
        g.tipo_instalacion = QStringLiteral("1");
        // Sale prices proposed from a cost in dollars are multiplied by this rate: 10 plus 30 per
        // cent is 13, and 13 at 3.5 is 45.5.
        g.tipo_cambio = 3.5f;
        // A store in which P1 has no stock row, so that copying the product there has a row to
        // create.
        Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local, direcc) VALUES ('7', 'ANEXO', ' ')"));
        seed();
    }
    // The catalogue every case starts from: the sub-categories ROPA / BANO and BLANCOS /
    // SABANAS, P1 in ROPA / BANO with stock rows in stores 1 and 2, the product counter at
    // 41, P1 chosen in the browser.
    void seed()
    {
        // Emptied first because tests with a table of cases call seed() again for each case, and
        // the rows left by the case before would collide with the new ones or show up in the
        // results.
        for (const char* table : {"articulos", "almacen", "subgrupos", "grupos", "movimientos"})
            Db::exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const auto& [grupo, subgrupo] : {std::pair{"ROPA", "BANO"}, std::pair{"BLANCOS", "SABANAS"}}) {
            BrowserRows::category(db, QString::fromLatin1(grupo));
            BrowserRows::subcategory(db, QString::fromLatin1(grupo), QString::fromLatin1(subgrupo));
        }
        // Cost 4, sale price 6 and unit price 1.5 all differ, so a column written into the wrong
        // place shows. The description ends in a space on purpose: the modify test checks that it
        // reaches the card untrimmed.
        Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, "
                                    "stock_min, descripcion, mostrar, marca, modelo, igv) VALUES ('P1', 'ROPA', "
                                    "'BANO', 'TOALLA', 4, 6, 1.5, 2, 'vieja ', 1, 'REY', 'LOZA', 1)"));
        Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, "
                                    "stock_actual, stock_actual_unid) VALUES ('P1', '1', '1', 'ROPA', 'BANO', 8, 3), "
                                    "('P1', '2', '1', 'ROPA', 'BANO', 9, 0)"));
        // The next product created from the counter gets 42, shown and stored as "000042".
        Db::exec(db, QStringLiteral("UPDATE datos_generales SET id_articulo = 41"));
        // The formula switch is "0" here, so typing a cost proposes no sale price unless a test
        // turns the formula on.
        browser->sub = {QStringLiteral("ROPA"),  QStringLiteral("BANO"), QStringLiteral("Soles"),
                        QStringLiteral("Soles"), QStringLiteral("0"),    QStringLiteral("0")};
        browser->code = QStringLiteral("P1");
        browser->refreshes = 0;
        // Messages and shown windows pile up otherwise, and a case would be compared with what an
        // earlier one left behind.
        messages->clear();
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        // The base class closes down first; only then is the fake's registration, which outlives
        // this fixture, replaced.
        CatalogTest::TearDown();
        registerCatalogForms();  // the real browser again for the tests that follow
    }

    // The card as the browser opens it: loaded in the mode, then handed the browser.
    ProductCard* open(const WindowName& card, const QString& mode)
    {
        // The mode has to be set before the get, because loading the card reads it. A card still
        // loaded from an earlier case would not load again in the new mode, so the loops unload
        // theirs at the end.
        g.modo_edicion = mode;
        auto* c = Forms::get<ProductCard>(card);
        if (c) c->openFor(browser);
        return c;
    }
    static QLineEdit* box(Form* f, const char* name) { return f->control<QLineEdit>(QString::fromLatin1(name)); }
    // Delivers the focus event straight to the widget, so the handlers for entering and leaving a
    // field run at once, without a visible or active window. sendEvent does not take ownership, so
    // an event on the stack is enough.
    static void send(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    static void key(QWidget* w, int k)
    {
        // Return carries the text "\r" as a real key press does; arrows carry none. No release
        // event follows.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(w, &e);
    }
    // What a user does in a field: enters it, types, leaves it.
    static void type(Form* f, const char* name, const QString& text)
    {
        QLineEdit* t = box(f, name);
        // Lets one list of fields serve all the cards: a box the card lacks, or one it hides, is
        // skipped without failing. isVisibleTo asks whether the box would show if the card did, so
        // it also works on a card that was never shown.
        if (!t || !t->isVisibleTo(f)) return;  // a user reaches only what is shown
        // Entering comes before the text changes, so the card can tell a changed value from one
        // merely passed through when the field is left.
        send(t, QEvent::FocusIn);
        t->setText(text);
        send(t, QEvent::FocusOut);
    }
    // Returns the product row as 17 cells joined by bars, or "none" when the code does not exist.
    // Tests pick cells by position counted from zero: 1 is the name, 3 the sale price, 9 and 10
    // the brand and model. Inserting a column in the middle of the list shifts all of these.
    QString product(const QString& code)
    {
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT id_articulo, articulo, PC, PV, PV_unidad, stock_min, "
                                              "stock_max, descripcion, mostrar, marca, modelo, igv, grupo, "
                                              "subgrupo, observacion, PV1, PV2 FROM articulos WHERE id_articulo = ?"),
                               {code});
        if (!q.next()) return QStringLiteral("none");
        QStringList cells;
        // The bound must match the number of columns selected above.
        for (int i = 0; i < 17; ++i) cells << nullText(q.value(i));
        return cells.join(u'|');
    }
    // Joins the stock rows with "/" in the order of their ids, so a row added later comes last; no
    // rows give an empty string. P1 as seeded reads "1|1|8|3| |ROPA|BANO/2|1|9|0| |ROPA|BANO" once
    // its location is stored as a space.
    QString stockRows(const QString& code)
    {
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT cod_local, cod_u, stock_actual, stock_actual_unid, ubicacion, "
                                              "grupo, subgrupo FROM almacen WHERE id_articulo = ? ORDER BY id_almacen"),
                               {code});
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i) cells << nullText(q.value(i));
            rows << cells.join(u'|');
        }
        return rows.join(u'/');
    }
    // The last number handed out, not the next one: it reads 41 while a new card already shows
    // 000042.
    int counter() { return Db::scalar(db, QStringLiteral("SELECT id_articulo FROM datos_generales")).toInt(); }
    // What another PC does on the same data folder, through a connection of its own.
    void otherPc(const QString& sql)
    {
        // The query and the connection object are temporaries that end with this statement, so
        // nothing here still holds the connection when it is closed by name below. Closing it lets
        // the next call open the same name again.
        Db::exec(anotherPcConnection(QStringLiteral("daz"), QStringLiteral("otro_pc")), sql);
        Db::close(QStringLiteral("otro_pc"));
    }

    FakeBrowser* browser = nullptr;
};

}  // namespace

// Fills every card with the same values in both modes, saves, and compares the whole product row,
// its stock rows, the counter, the windows shown and the browser's refreshes. What differs between
// the cards is therefore all in the table of cases.
TEST_F(ProductCardTest, SaveInEachModeOfEachCopy)
{
    struct Case {
        WindowName card;
        const char* mode;
        const char* code;     // the row to read afterwards
        const char* product;  // its columns, "~" for NULL
        const char* stock;    // its stock rows
        // How far the counter goes beyond 41: 1 when the save used a code from it, 0 when the code
        // was there already or came from the picker.
        int counterMoves;
        QStringList route;       // windows shown by the save
        QStringList menus = {};  // menu entries used before typing
    };
    // In mode 5 the first three cards take code 000042 and open one stock row in store 1 with the
    // typed 2. In mode 6 they change P1: store 1 goes from 8 to 2 and keeps its 3 loose units,
    // store 2 keeps its 9, and the minimum stock stays 2. The last card stores the typed 2 as the
    // maximum (seventh cell) and starts its stock at 0, under the category written into the card
    // and not the browser's. In mode 6 it writes no product but still closes and shows the list.
    const Case cases[] = {
        {Win::frmalma3,
         "5",
         "000042",
         "000042|NUEVO|10|15|15|0|~|azul |1|--|~|0|ROPA|BANO|IQPF|~|~",
         "1|1|2|0| |ROPA|BANO",
         1,
         {}},
        {Win::frmalma3,
         "6",
         "P1",
         "P1|NUEVO|10|15|15|2|~|azul |1|REY|LOZA|1|ROPA|BANO|~|~|~",
         "1|1|2|3| |ROPA|BANO/2|1|9|0| |ROPA|BANO",
         0,
         {}},
        {Win::frmalma4,
         "5",
         "000042",
         "000042|NUEVO|10|15|15|1|~|azul |1|1|0|0|ROPA|BANO|~|~|~",
         "1|1|2|0| |ROPA|BANO",
         1,
         {}},
        {Win::frmalma4,
         "6",
         "P1",
         "P1|NUEVO|10|15|15|2|~|azul |1|1|0|1|ROPA|BANO|~|~|~",
         "1|1|2|3| |ROPA|BANO/2|1|9|0| |ROPA|BANO",
         0,
         {}},
        {Win::frmalma3b,
         "5",
         "000042",
         "000042|NUEVO|10|15|15|0|~|azul |1|1|0|0|ROPA|BANO|IQPF|20|25",
         "1|1|2|0| |ROPA|BANO",
         1,
         {},
         {QStringLiteral("marc22"), QStringLiteral("definirmas")}},
        {Win::frmalma3b,
         "6",
         "P1",
         "P1|NUEVO|10|15|15|2|~|azul |1|1|0|1|ROPA|BANO|~|20|25",
         "1|1|2|3| |ROPA|BANO/2|1|9|0| |ROPA|BANO",
         0,
         {},
         {QStringLiteral("marc22"), QStringLiteral("definirmas")}},
        {Win::frmalma3a,
         "5",
         "P1-A",
         "P1-A|NUEVO|10|15|~|0|2|azul |1|~|~|0|BLANCOS|SABANAS|~|~|~",
         "1|1|0|0| |BLANCOS|SABANAS",
         0,
         {QStringLiteral("frmlistado")}},
        {Win::frmalma3a, "6", "P1-A", "none", "", 0, {QStringLiteral("frmlistado")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.str().toStdString() + " mode " + c.mode);
        seed();
        // A null card stops the test here rather than crashing on the first field.
        ProductCard* card = open(c.card, QString::fromLatin1(c.mode));
        ASSERT_NE(card, nullptr);
        if (c.card == Win::frmalma3a) {
            // The picker writes the picked product's code and category into the new card.
            box(card, "Text3")->setText(QStringLiteral("P1-A"));
            box(card, "Text5")->setText(QStringLiteral("BLANCOS"));
            box(card, "Text9")->setText(QStringLiteral("SABANAS"));
        }
        // Menu entries go first: a box that an entry has yet to reveal is still hidden, and type()
        // would pass over it.
        for (const QString& entry : c.menus) card->press(entry);
        type(card, "Text6", QStringLiteral("NUEVO"));
        type(card, "Text7", QStringLiteral("10"));
        type(card, "Text8", QStringLiteral("15"));
        // Where the card does not show a minimum stock the text is "12abc", which must leave no
        // trace: no expected row holds a 12. Where it is shown the box is left empty and a new
        // product gets 0.
        type(card, "Text11", card->variant().minStockShown ? QString() : QStringLiteral("12abc"));
        type(card, "Text12", QStringLiteral("2"));
        type(card, "Text13", QStringLiteral("azul"));
        type(card, "Tmarca", QStringLiteral("1"));
        type(card, "Tmodelo", QStringLiteral("0"));
        type(card, "Tpv2", QStringLiteral("20"));
        type(card, "Tpv3", QStringLiteral("25"));
        // Cleared after the card is open and filled, so the log holds only the windows the save
        // itself shows.
        Forms::clearRouteLog();
        ASSERT_TRUE(card->press(QStringLiteral("Command1")));

        // A save that closes the card reports nothing; the saved message belongs to a card kept
        // open.
        EXPECT_EQ(messages->texts().join(u'/').toStdString(), "");
        EXPECT_EQ(product(QString::fromLatin1(c.code)).toStdString(), c.product);
        EXPECT_EQ(stockRows(QString::fromLatin1(c.code)).toStdString(), c.stock);
        EXPECT_EQ(counter(), 41 + c.counterMoves);
        EXPECT_FALSE(Forms::loaded(c.card));
        EXPECT_EQ(Forms::routeLog(), c.route);
        // The picker's card leaves the browser's product list alone; the others refresh it exactly
        // once.
        EXPECT_EQ(browser->refreshes, c.card == Win::frmalma3a ? 0 : 1);
    }
}

// Checks which optional fields appear for a category and an installation type. The category is
// compared exactly: with the same card and installation "INSUMOS" shows Option3 and "Insumos" does
// not.
TEST_F(ProductCardTest, OpeningShowsWhatTheSelectionAndTheInstallationAsk)
{
    struct Case {
        WindowName card;
        const char* grupo;
        const char* instalacion;
        bool iqpfShown;
        bool levelShown;
    };
    const Case cases[] = {
        {Win::frmalma3, "INSUMOS", "1", true, false},    {Win::frmalma3, "Insumos", "1", false, false},
        {Win::frmalma3b, "INSUMOS ", "0", false, false}, {Win::frmalma4, "INSUMOS", "0", false, true},
        {Win::frmalma4, "ROPA", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.str().toStdString() + " " + c.grupo);
        // Selection and installation are both set before the card opens, since opening is what
        // decides the visibility.
        browser->sub.grupo = QString::fromLatin1(c.grupo);
        g.tipo_instalacion = QString::fromLatin1(c.instalacion);
        ProductCard* card = open(c.card, QStringLiteral("5"));
        EXPECT_EQ(card->control<QRadioButton>(QStringLiteral("Option3"))->isVisibleTo(card), c.iqpfShown);
        EXPECT_EQ(box(card, "Text5")->isVisibleTo(card), c.levelShown);
        // The same code in each case: opening only shows the next number, and a card unloaded
        // without saving does not use it up.
        EXPECT_EQ(box(card, "Text3")->text(), QStringLiteral("000042"));
        card->Unload();
    }
}

// Leaving a changed cost proposes cost plus the formula's percentage as the sale price, and the
// unit price follows it. Only the cost is touched, so whatever appears in the other two boxes was
// proposed by the card or loaded with the product.
TEST_F(ProductCardTest, SalePriceProposedFromAChangedCost)
{
    struct Case {
        WindowName card;
        const char* mode;
        const char* compra;
        const char* venta;
        bool formulaOn;
        double formula;
        const char* cost;  // typed into the cost ("" empties it); "=" passes through it unchanged
        const char* sale;  // the sale price afterwards
        const char* unit;  // the per-unit price afterwards
    };
    // 10 plus 30 per cent is 13. Bought in dollars and sold in soles it is multiplied by 3.5:
    // 45.5, or 7 x 1.125 x 3.5 = 27.5625; "soles" in small letters converts too. The other way
    // round nothing is divided, so 13 stays 13. Emptying P1's cost gives 1.3, as a cost of 1
    // would, while an empty cost on a new card proposes nothing. Passing through P1's cost
    // unchanged leaves 6 and 1.5; typing 5 replaces both with 6.5.
    const Case cases[] = {
        {Win::frmalma3, "5", "Soles", "Soles", true, 30, "10", "13", "13"},
        {Win::frmalma4, "5", "Dolares", "soles", true, 30, "10", "45.5", "45.5"},
        {Win::frmalma3b, "5", "Dolares", "Soles", true, 12.5, "7", "27.5625", "27.5625"},
        {Win::frmalma3, "5", "Soles", "Dolares", true, 30, "10", "13", "13"},
        {Win::frmalma3, "6", "Soles", "Soles", true, 30, "", "1.3", "1.3"},
        {Win::frmalma3, "5", "Soles", "Soles", true, 30, "", "", ""},
        {Win::frmalma3, "5", "Soles", "Soles", false, 30, "10", "", ""},
        {Win::frmalma3, "6", "Soles", "Soles", true, 30, "=", "6", "1.5"},
        {Win::frmalma3, "6", "Soles", "Soles", true, 30, "5", "6.5", "6.5"},
        {Win::frmalma3a, "5", "Soles", "Soles", true, 30, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.str().toStdString() + " cost " + c.cost);
        seed();
        browser->sub = {QStringLiteral("ROPA"),
                        QStringLiteral("BANO"),
                        QString::fromLatin1(c.compra),
                        QString::fromLatin1(c.venta),
                        c.formulaOn ? QStringLiteral("1") : QStringLiteral("0"),
                        QString::number(c.formula)};
        ProductCard* card = open(c.card, QString::fromLatin1(c.mode));
        QLineEdit* cost = box(card, "Text7");
        send(cost, QEvent::FocusIn);
        // "=" skips the change, so the field is entered and left with the value it was loaded
        // with.
        if (qstrcmp(c.cost, "=") != 0) cost->setText(QString::fromLatin1(c.cost));
        send(cost, QEvent::FocusOut);
        EXPECT_EQ(box(card, "Text8")->text(), QString::fromLatin1(c.sale));
        EXPECT_EQ(box(card, "Text4")->text(), QString::fromLatin1(c.unit));
        // The card puts its own replacement text into an emptied cost, and which text that is
        // depends on the variant.
        if (qstrcmp(c.cost, "") == 0) {
            EXPECT_EQ(cost->text(), card->variant().emptyPrice);
        }
        card->Unload();
    }
}

// Wherever loose units are sold the card shows the price of one, proposed from the
// sale price over the units in a package (a box of 100 at 15 is 0.15 a nail), and a
// product whose unit price is the package's price copied shows what one unit sells at.
TEST_F(ProductCardTest, TheUnitPriceIsShownWhereLooseUnitsAreSoldAndIsAUnitsPrice)
{
    Db::exec(db, QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) "
                                "VALUES ('M100', 'CAJA X100', 100)"));
    // Links the sub-category to a package of 100, the number by which the card divides a sale
    // price: 15 becomes 0.15.
    Db::exec(db, QStringLiteral("UPDATE subgrupos SET medida_venta = 'M100' WHERE subgrupo = 'BANO'"));
    // Makes P1 a product whose unit price is a copy of the package price. The card must show 0.15
    // for it, not the stored 15.
    Db::exec(db, QStringLiteral("UPDATE articulos SET PV = 15, PV_unidad = 15 WHERE id_articulo = 'P1'"));
    struct Case {
        const char* installation;
        qint16 series;
        bool shown;
    };
    // Loose units are sold in an installation of type "0", or in type "1" when modo_series is 2.
    // The third case is a shop without them, where the box is hidden.
    for (const Case& c : {Case{"1", 2, true}, Case{"0", 0, true}, Case{"1", 0, false}}) {
        SCOPED_TRACE(std::string(c.installation) + " " + std::to_string(c.series));
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        g.modo_series = c.series;
        ProductCard* card = open(Win::frmalma3, QStringLiteral("6"));
        EXPECT_EQ(box(card, "Text4")->isVisibleTo(card), c.shown);
        EXPECT_EQ(card->control<QLabel>(QStringLiteral("Label9"))->isVisibleTo(card), c.shown);
        // Checked in the hidden case too: the card works the unit price out whether or not it
        // shows it.
        EXPECT_EQ(box(card, "Text4")->text(), QStringLiteral("0.15"));
        type(card, "Text8", QStringLiteral("28"));
        EXPECT_EQ(box(card, "Text4")->text(), QStringLiteral("0.28"));
        // Where it is shown the owner sets it.
        type(card, "Text4", QStringLiteral("0.30"));
        card->press(QStringLiteral("Command1"));
        EXPECT_DOUBLE_EQ(Db::scalar(db, QStringLiteral("SELECT PV FROM articulos WHERE id_articulo = 'P1'")).toDouble(),
                         28);
        // In the hidden case type() never reached the box, so the 0.28 proposed from 28 is what
        // gets saved instead of 0.30.
        EXPECT_DOUBLE_EQ(
            Db::scalar(db, QStringLiteral("SELECT PV_unidad FROM articulos WHERE id_articulo = 'P1'")).toDouble(),
            c.shown ? 0.3 : 0.28);
        // A save that succeeds closes the card, so the pointer may be used only while the form is
        // still loaded.
        if (Forms::loaded(Win::frmalma3)) card->Unload();
        // This loop does not call seed(), so the prices are put back by hand; otherwise the next
        // case would open with 28.
        Db::exec(db, QStringLiteral("UPDATE articulos SET PV = 15, PV_unidad = 15 WHERE id_articulo = 'P1'"));
    }
    // The fixture's own set-up does not touch modo_series, so the test puts it back.
    g.modo_series = 0;
}

// Presses one key in one field and checks where the focus lands; fields hidden on that card are
// stepped over in both directions.
TEST_F(ProductCardTest, EnterAndArrowsSkipHiddenFields)
{
    struct Case {
        WindowName card;
        const char* from;
        int key;
        const char* to;
        const char* installation = "0";  // "1": a shop that sells no loose units
    };
    const int enter = Qt::Key_Return, up = Qt::Key_Up, down = Qt::Key_Down;
    // In a shop Enter on the sale price (Text8) goes straight to Text12 because the unit price
    // (Text4) is hidden, and Up comes back the same way. Up on Text3 stays put, as nothing
    // precedes it. The two directions need not mirror each other: on frmalma3b Enter on Text8 goes
    // to Text4, yet Up from Text12 goes to Text8.
    const Case cases[] = {
        {Win::frmalma3, "Text8", enter, "Text12", "1"},     {Win::frmalma3, "Text12", down, "Text13", "1"},
        {Win::frmalma3, "Text13", up, "Text12", "1"},       {Win::frmalma3, "Text12", up, "Text8", "1"},
        {Win::frmalma3, "Text13", enter, "Command1", "1"},  {Win::frmalma3, "Text3", up, "Text3", "1"},
        // The hotel sells loose units: its card shows their price after the sale price.
        {Win::frmalma3, "Text8", enter, "Text4"},           {Win::frmalma3, "Text4", enter, "Text12"},
        {Win::frmalma3, "Text12", up, "Text4"},
        {Win::frmalma4, "Text8", enter, "Text4"},           {Win::frmalma4, "Text4", enter, "Text12"},
        {Win::frmalma4, "Text5", enter, "Text12"},          {Win::frmalma3b, "Text12", up, "Text8"},
        {Win::frmalma3b, "Text8", enter, "Text4"},
        {Win::frmalma3a, "Text4", enter, "Text11"},         {Win::frmalma3a, "Text11", enter, "Text12"},
        {Win::frmalma3a, "Text13", enter, "Command1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.str().toStdString() + " " + c.from + " " + c.installation);
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        ProductCard* card = open(c.card, QStringLiteral("5"));
        card->show();
        // The application reports a focus widget only for its active window, so the card has to be
        // shown and activated before focus can be followed.
        QApplication::setActiveWindow(card);
        QWidget* from = card->control<QWidget>(QString::fromLatin1(c.from));
        from->setFocus();
        key(from, c.key);
        // No focus at all is compared as an empty name, which fails the check instead of crashing.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.to));
        card->Unload();
    }
}

// Presses copy three times: with an impossible stock, with a good one, and again once the row
// exists. Only the second writes, which gives the three messages in that order and a single
// refresh.
TEST_F(ProductCardTest, HotelCardCopiesTheProductIntoTheChosenStore)
{
    ProductCard* card = open(Win::frmalma3b, QStringLiteral("6"));
    auto* stores = card->control<QComboBox>(QStringLiteral("cboLocal"));
    ASSERT_NE(stores, nullptr);
    // The list carries the store code as item data, so the store is found by its code and not by
    // its name or position.
    stores->setCurrentIndex(stores->findData(QStringLiteral("7")));
    // Reads as a valid number but is far beyond any stock, so it shows that the range is checked
    // as well as the format.
    box(card, "Text12")->setText(QStringLiteral("1e300"));
    card->press(QStringLiteral("Command4"));
    box(card, "Text12")->setText(QStringLiteral("5"));
    card->press(QStringLiteral("Command4"));
    // The menu entry leads to the same copy as the button, here refused because store 7 got its
    // row a moment ago.
    card->press(QStringLiteral("crearest"));
    EXPECT_EQ(messages->texts(),
              (QStringList{Catalogue::msgStockNotNumber(), Products::msgCopied(), Products::msgAlreadyInStore()}));
    // The new row takes the typed 5 and the product's category and starts with no loose units; the
    // rows of stores 1 and 2 are untouched.
    EXPECT_EQ(stockRows(QStringLiteral("P1")).toStdString(),
              "1|1|8|3| |ROPA|BANO/2|1|9|0| |ROPA|BANO/7|1|5|0| |ROPA|BANO");
    EXPECT_EQ(counter(), 41);
    EXPECT_EQ(browser->refreshes, 1);
}

// With Check1 set the card stays open after a save and prepares the next product: the code from
// top1, or the counter's next number while that is empty, and the name from top2.
TEST_F(ProductCardTest, KeptOpenForTheNextProduct)
{
    ProductCard* card = open(Win::frmalma3, QStringLiteral("5"));
    EXPECT_EQ(box(card, "Text3")->text(), QStringLiteral("000042"));
    card->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    box(card, "top2")->setText(QStringLiteral("TOALLA "));
    box(card, "Text6")->setText(QStringLiteral("A"));
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(box(card, "Text3")->text(), QStringLiteral("000043"));
    EXPECT_EQ(box(card, "Text6")->text(), QStringLiteral("TOALLA "));
    // Affects the product after this one: the next press still saves 000043, and only then does
    // the card move on to P1.
    box(card, "top1")->setText(QStringLiteral("P1"));
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(box(card, "Text3")->text(), QStringLiteral("P1"));
    // The code is taken: refused before anything is written, the card stays as it is.
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), (QStringList{Products::msgSaved(), Products::msgSaved(), Products::msgRefused()}));
    // Two products were created, 42 and 43; the refused third save did not move the counter.
    EXPECT_EQ(counter(), 43);
    // The card held "TOALLA " with a trailing space, so the bare name proves that P1 was not
    // overwritten.
    EXPECT_EQ(product(QStringLiteral("P1")).section(u'|', 1, 1), QStringLiteral("TOALLA"));
    EXPECT_TRUE(Forms::loaded(Win::frmalma3));
}

// The code from the browser is matched whole but without regard to case: "P_" must not find P1,
// though "_" stands for any character in a LIKE pattern, while "p1" does find it.
TEST_F(ProductCardTest, ModifyOpensTheExactCodeAndKeepsIt)
{
    browser->code = QStringLiteral("P_");
    open(Win::frmalma3, QStringLiteral("6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE DETECTO UNA MALA OPERACION")});
    Forms::unload(Win::frmalma3);

    messages->clear();
    browser->code = QStringLiteral("p1");
    ProductCard* card = open(Win::frmalma3, QStringLiteral("6"));
    EXPECT_TRUE(box(card, "Text3")->isReadOnly());
    EXPECT_EQ(box(card, "Text12")->text(), QStringLiteral("8"));
    EXPECT_EQ(box(card, "Text13")->text(), QStringLiteral("vieja "));
    EXPECT_FALSE(card->control<QRadioButton>(QStringLiteral("Option3"))->isChecked());
    // Read-only stops the user but not setText. The save must still go to the product that was
    // opened, so no P9 appears.
    box(card, "Text3")->setText(QStringLiteral("P9"));  // what a program could still do
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(product(QStringLiteral("P9")), QStringLiteral("none"));
    // One separator means two rows: the save added no stock row to P1.
    EXPECT_EQ(stockRows(QStringLiteral("P1")).count(u'/'), 1);
}

// Another PC sells from the product's stock row while the card is open in modify mode.
TEST_F(ProductCardTest, ModifyWritesTheStockOnlyWhenTypedAndFromWhatIsStoredThen)
{
    struct Case {
        const char* why;
        int nivel;
        const char* typed;  // into the stock box; "" leaves it as shown
        QStringList shown;
        const char* stockRow;  // store 1's row afterwards
        const char* movements;
        const char* price;
    };
    // An untouched stock box leaves the 5 alone although the price is saved. A typed 20 is logged
    // as a movement of 15, which is 20 less the stored 5, not 12 as the shown 8 would give. In the
    // two refused cases the price stays 6 although 15 was typed, so a save is all or nothing.
    const Case cases[] = {
        {"a price edit keeps the other PC's sale", 2, "", {}, "5", "", "15"},
        {"a count typed by level 1 is logged from the stock read in the save",
         1,
         "20",
         {},
         "20",
         "Ajuste|15|20|ANA",
         "15"},
        {"a count typed by another level is refused whole", 2, "20", {Catalogue::msgStockLevel()}, "5", "", "6"},
        {"a count out of range is refused whole", 1, "1e300", {Catalogue::msgStockNotNumber()}, "5", "", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        seed();
        g.nivel_usuario = c.nivel;
        ProductCard* card = open(Win::frmalma3, QStringLiteral("6"));
        ASSERT_EQ(box(card, "Text12")->text(), QStringLiteral("8"));
        type(card, "Text8", QStringLiteral("15"));
        if (*c.typed) type(card, "Text12", QString::fromLatin1(c.typed));
        // Has to fall between opening the card and saving it; earlier, the card would simply load
        // the 5.
        otherPc(QStringLiteral("UPDATE almacen SET stock_actual = 5 WHERE id_articulo = 'P1' AND cod_local = '1'"));
        card->press(QStringLiteral("Command1"));
        EXPECT_EQ(messages->texts(), c.shown);
        // The first row is store 1's, and its third cell is the stock.
        EXPECT_EQ(stockRows(QStringLiteral("P1")).section(u'/', 0, 0).section(u'|', 2, 2),
                  QString::fromLatin1(c.stockRow));
        EXPECT_EQ(stockRows(QStringLiteral("P1")).section(u'/', 1), QStringLiteral("2|1|9|0| |ROPA|BANO"));
        // %g drops the decimals of a whole number, so 15.0 reads as 15. No movements give an empty
        // string.
        EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT tipo || '|' || printf('%g', cantidad) || '|' || "
                                                         "printf('%g', stock) || '|' || usuario FROM movimientos"))
                      .join(u' '),
                  QString::fromLatin1(c.movements));
        EXPECT_EQ(product(QStringLiteral("P1")).section(u'|', 3, 3), QString::fromLatin1(c.price));
        // By name, because a successful save has already closed the card and the pointer may no
        // longer be valid.
        Forms::unload(Win::frmalma3);
    }
}

// A card kept open after a save edits the same rows again: the count it saved is not
// written a second time over another PC's sale.
TEST_F(ProductCardTest, ACardKeptOpenWritesATypedCountOnce)
{
    ProductCard* card = open(Win::frmalma3, QStringLiteral("6"));
    card->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    type(card, "Text12", QStringLiteral("20"));
    card->press(QStringLiteral("Command1"));
    // Comes after the first save, so a card that still regarded its 20 as typed would write it
    // over this 5.
    otherPc(QStringLiteral("UPDATE almacen SET stock_actual = 5 WHERE id_articulo = 'P1' AND cod_local = '1'"));
    type(card, "Text8", QStringLiteral("15"));
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), (QStringList{Products::msgSaved(), Products::msgSaved()}));
    // The second save changed only the price: the stock is the other PC's 5 and the 3 loose units
    // are still there.
    EXPECT_EQ(stockRows(QStringLiteral("P1")).section(u'/', 0, 0), QStringLiteral("1|1|5|3| |ROPA|BANO"));
    // The single movement belongs to the first save.
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(product(QStringLiteral("P1")).section(u'|', 3, 3), QStringLiteral("15"));
}

// Another PC renames or deletes the browser's sub-category while a new product is typed,
// or the opening stock is no count a stock row may hold: nothing is written.
TEST_F(ProductCardTest, NewProductIsRefusedUnderACategoryThatIsGoneOrWithAnImpossibleStock)
{
    struct Case {
        const char* otherPc;  // "" when the other PC does nothing
        const char* stock;
        QString shown;
    };
    // The first case renames the sub-category and the second deletes only its parent category;
    // both give the same message. The other four fail on the stock: too large, negative, with a
    // decimal comma, and not a number.
    const Case cases[] = {
        {"UPDATE subgrupos SET subgrupo = 'BANOS' WHERE subgrupo = 'BANO'", "2", Products::msgNoSubcategory()},
        {"DELETE FROM grupos WHERE grupo = 'ROPA'", "2", Products::msgNoSubcategory()},
        {"", "1e300", Catalogue::msgStockNotNumber()},
        {"", "-3", Catalogue::msgStockNotNumber()},
        // A count that is no number is refused, never read as far as it goes ("2,5" as 2).
        {"", "2,5", Catalogue::msgStockNotNumber()},
        {"", "abc", Catalogue::msgStockNotNumber()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.otherPc) + " " + c.stock);
        seed();
        ProductCard* card = open(Win::frmalma3, QStringLiteral("5"));
        type(card, "Text6", QStringLiteral("NUEVO"));
        type(card, "Text12", QString::fromLatin1(c.stock));
        // Done after the card has opened with a valid selection, so the refusal has to come from a
        // check made at the save.
        if (*c.otherPc) otherPc(QString::fromLatin1(c.otherPc));
        card->press(QStringLiteral("Command1"));
        EXPECT_EQ(messages->texts(), QStringList{c.shown});
        EXPECT_EQ(product(QStringLiteral("000042")), QStringLiteral("none"));
        EXPECT_EQ(stockRows(QStringLiteral("000042")), QString());
        // Neither the product, its stock row nor the counter may change, so 000042 is still free
        // for the next attempt.
        EXPECT_EQ(counter(), 41);
        // The card stays open with what was typed, so the user can correct it and save again.
        EXPECT_TRUE(Forms::loaded(Win::frmalma3));
        Forms::unload(Win::frmalma3);
    }
}

// The hotel card shows the room-implement flags it keeps in brand and model, and saving
// with their panel open keeps them.
TEST_F(ProductCardTest, HotelCardShowsAndKeepsTheRoomFlags)
{
    Db::exec(db, QStringLiteral("UPDATE articulos SET marca = '1', modelo = '1' WHERE id_articulo = 'P1'"));
    ProductCard* card = open(Win::frmalma3b, QStringLiteral("6"));
    // Opens the panel that holds both flags; the save below runs with it open.
    card->press(QStringLiteral("marc22"));
    EXPECT_EQ(box(card, "Tmarca")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(card, "Tmodelo")->text(), QStringLiteral("1"));
    // Gives the save a real change to write, so the flags are checked after the row has been
    // updated.
    type(card, "Text8", QStringLiteral("7"));
    card->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(product(QStringLiteral("P1")).section(u'|', 9, 10), QStringLiteral("1|1"));
}

// The sub-category's formula switch and percentage as stored: an empty one stays empty,
// and only a switch reading 1 proposes a sale price.
TEST_F(ProductCardTest, FormulaIsShownAsStoredAndOnlyOneProposes)
{
    struct Case {
        const char* conFormula;
        const char* formula;
        const char* sale;  // after a cost of 10
    };
    const Case cases[] = {{"", "", ""}, {"2", "30", ""}, {"1", "30", "13"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conFormula);
        // Set before the card opens, because opening hands it the selection.
        browser->sub.con_formula = QString::fromLatin1(c.conFormula);
        browser->sub.formula = QString::fromLatin1(c.formula);
        ProductCard* card = open(Win::frmalma3, QStringLiteral("5"));
        EXPECT_EQ(card->control<QLabel>(QStringLiteral("lfor1"))->text(), QString::fromLatin1(c.conFormula));
        EXPECT_EQ(card->control<QLabel>(QStringLiteral("lfor2"))->text(), QString::fromLatin1(c.formula));
        // With the switch at "1" and 30 per cent, 10 gives 13; "2" with the same percentage gives
        // nothing.
        type(card, "Text7", QStringLiteral("10"));
        EXPECT_EQ(box(card, "Text8")->text(), QString::fromLatin1(c.sale));
        card->Unload();
    }
}

// Follows the panel with brand and model: choosing a brand replaces the text in its box, while
// Enter in a list adds the list's text and a space to what is there.
TEST_F(ProductCardTest, BrandPanelBuildsBrandAndModel)
{
    Db::exec(db, QStringLiteral("INSERT INTO marcas (marca) VALUES ('BASA'), ('REY')"));
    ProductCard* card = open(Win::frmalma3, QStringLiteral("5"));
    card->press(QStringLiteral("marc22"));
    auto* brands = card->control<QComboBox>(QStringLiteral("Combo4"));
    auto* models = card->control<QComboBox>(QStringLiteral("Combo3"));
    EXPECT_EQ(models->itemText(0), QStringLiteral("LOZA"));  // an empty model table leaves the list
    brands->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    Q_EMIT brands->activated(1);
    EXPECT_EQ(box(card, "Tmarca")->text(), QStringLiteral("REY"));
    key(brands->lineEdit(), Qt::Key_Return);
    // The chosen "REY" was already in the box, and Enter appended "REY " to it.
    EXPECT_EQ(box(card, "Tmarca")->text(), QStringLiteral("REYREY "));
    // A model that is not in the list is accepted as typed.
    models->setEditText(QStringLiteral("ACME"));
    key(models->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box(card, "Tmodelo")->text(), QStringLiteral("ACME "));
    key(box(card, "Tmodelo"), Qt::Key_Return);  // saves through "&Graba"
    // The trailing spaces are stored as they stand, and the code shows that Enter in the last box
    // saved a new product.
    EXPECT_EQ(product(QStringLiteral("000042")).section(u'|', 9, 10), QStringLiteral("REYREY |ACME "));
}

// The DISABLED_ prefix keeps it out of normal runs; GoogleTest runs it only when disabled tests
// are asked for.
TEST_F(ProductCardTest, DISABLED_Screenshot)
{
    browser->sub = {QStringLiteral("INSUMOS"), QStringLiteral("LIMPIEZA"), QStringLiteral("Dolares"),
                    QStringLiteral("Soles"),   QStringLiteral("1"),        QStringLiteral("30")};
    for (const WindowName& w : {Win::frmalma3, Win::frmalma3b, Win::frmalma4, Win::frmalma3a}) {
        ProductCard* card = open(w, QStringLiteral("6"));
        card->show();
        // The cards must fit a screen of 1366 by 768.
        EXPECT_LE(card->width(), 1366);
        EXPECT_LE(card->height(), 768);
        EXPECT_TRUE(saveScreenshot(card, w.str()));
        card->Unload();
    }
}
