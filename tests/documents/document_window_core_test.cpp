// The sales window's keys, payment choice, line editor, discount, advanced and serial
// searches, unpacking and leaving.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/save/unpack.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "values/date_box.h"
#include "values/money_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

// The store, its units and products the window's own search reads.
void stockTheStore()
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('BEBIDAS'), ('INSUMOS'), ('UTILES');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12'), ('CUADERNOS', 'UTILES', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1),
    ('B200', 'BEBIDAS', 'GASEOSAS', 'TONICA 1L', 30, 40, 4, 1),
    ('U100', 'UTILES', 'CUADERNOS', 'CUADERNO RAYADO', 3, 5, 5, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 4, 3, 0), ('B200', '1', '1', 0, 6, 0), ('U100', '1', '1', 9, 0, 0);
)sql"));
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.cod_local_predefinido = QStringLiteral("1");
}

class DocumentWindowCoreTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        stockTheStore();
    }

    DocumentWindow* open()
    {
        DocumentWindow* w = fromVentas();
        messages->clear();
        return w;
    }
    static QStringList articles(const DocumentWindow* w)
    {
        QStringList out;
        for (const Line& l : w->document().lines) out << l.article + u':' + l.productId;
        return out;
    }
};

}  // namespace

// Enter walks the customer's rows and the line editor; the quantity and the discount
// amount hand the line over at once.
TEST_F(DocumentWindowCoreTest, EnterRoutes)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    struct Case {
        const char* box;
        const char* focus;  // where the focus goes, or "" when it stays
        int lines;          // the lines of the document after the key
    };
    // The fax box is hidden: the telephone goes on to the RUC.
    const Case cases[] = {
        {"Text28", "Text10", 0}, {"Text10", "Text4", 0}, {"Text4", "Combo5", 0}, {"Text12", "", 0},
        {"Text29", "Text30", 0}, {"Text11", "", 1},      {"Text35", "", 2},
    };
    const char* products[] = {"B100", "U100"};
    int found = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (c.lines > int(w->document().lines.size())) find(w, QString::fromLatin1(products[found++]), true, 0);
        QWidget* before = w->focusWidget();
        enter(box<QWidget>(w, c.box));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        if (*c.focus) {
            EXPECT_EQ(w->focusWidget(), box<QWidget>(w, c.focus));
        } else if (c.lines == 0) {
            EXPECT_EQ(w->focusWidget(), before);
        }
        EXPECT_EQ(int(w->document().lines.size()), c.lines);
    }
    // Enter in the percentage works the discount amount out and moves on to it.
    find(w, QStringLiteral("B2"), true, 0);
    type(w, "Text11", QStringLiteral("2"));
    type(w, "Text29", QStringLiteral("40.00"));
    type(w, "Text30", QStringLiteral("10"));
    enter(box(w, "Text30"));
    EXPECT_EQ(text(w, "Text35"), QStringLiteral("8.00"));
    EXPECT_EQ(w->focusWidget(), box<QWidget>(w, "Text35"));
}

// The telephone, fax and RUC boxes keep digits and Backspace only.
TEST_F(DocumentWindowCoreTest, DigitBoxesRefuseEveryOtherCharacter)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    for (const char* name : {"Text10", "Text19", "Text4"}) {
        SCOPED_TRACE(name);
        QLineEdit* b = box(w, name);
        b->clear();
        b->setFocus();
        for (const QString& typed : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("a"),
                                     QStringLiteral("."), QStringLiteral("-"), QStringLiteral(" "),
                                     QStringLiteral("\x16"), QStringLiteral("3")})
            key(b, typed == QStringLiteral("\x16") ? int(Qt::Key_V) : int(typed.front().unicode()), typed);
        EXPECT_EQ(b->text(), QStringLiteral("123"));
        key(b, Qt::Key_Backspace, QStringLiteral("\b"));
        EXPECT_EQ(b->text(), QStringLiteral("12"));
    }
}

// The line editor as the window drives it: each step, the lines after it, the message
// and what the editor shows (a refusal keeps what the user typed).
TEST_F(DocumentWindowCoreTest, LineEditorSteps)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    auto* grid = box<FlexGrid>(w, "MSFlexGrid1");
    const QString commaMessage = parseQuantity(QStringLiteral("1,5"), QStringLiteral("La cantidad")).message;
    ASSERT_FALSE(commaMessage.isEmpty());
    struct Step {
        std::function<void()> run;
        QStringList lines;
        QStringList messages;
        QString editorArticle;
        QString editorQuantity;
    };
    const auto take = [&](const char* code, const char* quantity) {
        return [=] {
            find(w, QString::fromLatin1(code), true, 0);
            type(w, "Text11", QString::fromLatin1(quantity));
            w->runHandler(QStringLiteral("Command23"));
        };
    };
    const auto stockOfB200 = [](const char* stock) {
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = ? WHERE id_articulo = 'B200'"),
                 {QString::fromLatin1(stock)});
    };
    const auto onRow = [&](int row, const char* button) {
        return [=] {
            grid->setRow(row);
            w->runHandler(QString::fromLatin1(button));
        };
    };
    const std::vector<Step> steps = {
        {take("B100", "2"), {"COLA 500ML:B100"}, {}, "", ""},
        // The same product again: refused, the editor keeps it.
        {take("B100", "1"), {"COLA 500ML:B100"}, {LineMessages::repeated}, "COLA 500ML", "1"},
        // A decimal comma: refused, the quantity typed stays.
        {take("U100", "1,5"), {"COLA 500ML:B100"}, {commaMessage}, "CUADERNO RAYADO", "1,5"},
        {take("U100", "1.5"), {"COLA 500ML:B100", "CUADERNO RAYADO:U100"}, {}, "", ""},
        // Row 0 is the grid's header: nothing is loaded.
        {onRow(0, "Command3"), {"COLA 500ML:B100", "CUADERNO RAYADO:U100"}, {LineMessages::blank}, "", ""},
        // A line modified with another product takes that product.
        {onRow(1, "Command3"), {"COLA 500ML:B100", "CUADERNO RAYADO:U100"}, {}, "COLA 500ML", "2"},
        // A product without stock is refused; the line being modified stays in the editor.
        {[&] { find(w, QStringLiteral("B200"), true, 0); },
         {"COLA 500ML:B100", "CUADERNO RAYADO:U100"},
         {LineMessages::zeroStock},
         "COLA 500ML",
         "2"},
        {[&] {
             w->runHandler(QStringLiteral("Command22"));  // "Terminar Modif": nothing written
         },
         {"COLA 500ML:B100", "CUADERNO RAYADO:U100"},
         {},
         "COLA 500ML",
         "2"},
        {onRow(1, "Command3"), {"COLA 500ML:B100", "CUADERNO RAYADO:U100"}, {}, "COLA 500ML", "2"},
        {[&] {
             // The search puts another product into the editor; ">>" writes it over the line.
             stockOfB200("5");
             take("B200", "3")();
             stockOfB200("0");
         },
         {"TONICA 1L:B200", "CUADERNO RAYADO:U100"},
         {},
         "",
         ""},
        // Deleting acts on the line (the one below moves up), not on a column of it.
        {onRow(1, "Command13"), {"CUADERNO RAYADO:U100"}, {}, "", ""},
        {onRow(2, "Command13"), {"CUADERNO RAYADO:U100"}, {LineMessages::blank}, "", ""},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        messages->clear();
        s.run();
        EXPECT_EQ(articles(w), s.lines);
        EXPECT_EQ(messages->texts(), s.messages);
        EXPECT_EQ(text(w, "Text12"), s.editorArticle);
        if (!s.editorQuantity.isEmpty()) {
            EXPECT_EQ(text(w, "Text11"), s.editorQuantity);
        }
    }
    // The modified line took the new product's columns, with its own number kept.
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("CUADERNO RAYADO"));
    EXPECT_EQ(grid->TextMatrix(1, 8), QStringLiteral("U100"));
}

// "Terminar Modif" shows only while a line is being modified.
TEST_F(DocumentWindowCoreTest, ModifyModeIsShown)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("B1"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_TRUE(box<QPushButton>(w, "Command22")->isHidden());
    box<FlexGrid>(w, "MSFlexGrid1")->setRow(1);
    w->runHandler(QStringLiteral("Command3"));
    EXPECT_FALSE(box<QPushButton>(w, "Command22")->isHidden());
    EXPECT_FALSE(box<QLabel>(w, "Label46")->isHidden());
    w->runHandler(QStringLiteral("Command22"));
    EXPECT_TRUE(box<QPushButton>(w, "Command22")->isHidden());
    EXPECT_FALSE(w->document().modifying.has_value());
}

// Credit needs a customer chosen (not the anonymous one the window starts with); it
// shows the bank, which the header stores.
TEST_F(DocumentWindowCoreTest, CreditNeedsACustomerAndKeepsTheBank)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (7, 'Ana Rojas')"));
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    auto* credit = box<QRadioButton>(w, "Option2");
    for (const char* name : {"", "   ", "ANONIMO"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        messages->clear();
        type(w, "Text41", QString::fromLatin1(name));
        credit->click();
        EXPECT_EQ(messages->texts(), QStringList{creditNeedsCustomerMessage()});
        EXPECT_TRUE(box<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_TRUE(box<QFrame>(w, "Frame9")->isHidden());
    }
    messages->clear();
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    credit->click();
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(box<QFrame>(w, "Frame9")->isHidden());
    type(w, "Tbanco", QStringLiteral("BANCO DEL SUR"));
    find(w, QStringLiteral("B1"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    w->runHandler(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    const QSqlRecord stored = [] {
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT banco, cond_pago, estado FROM doc_venta"));
        q.next();
        return q.record();
    }();
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("BANCO DEL SUR"));
    EXPECT_EQ(stored.value(1).toString(), QStringLiteral("Letra"));
    EXPECT_EQ(stored.value(2).toString(), QStringLiteral("Por Cancelar"));
}

// The document's discount is its own: Enter twice takes it off once, a line's own
// discount is not taken again, and a text that is no amount says so.
TEST_F(DocumentWindowCoreTest, DocumentDiscountCountsOnceApartFromTheLines)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("B1"), true, 0);  // 24.00, 10 % of its own: 21.60
    type(w, "Text30", QStringLiteral("10"));
    enter(box(w, "Text30"));
    w->runHandler(QStringLiteral("Command23"));
    struct Case {
        const char* discount;
        const char* total;  // Factura, IGV normal
        bool refused;
    };
    const Case cases[] = {
        {"0.00", "25.70", false}, {"5", "20.70", false}, {"5", "20.70", false},
        {"5,50", "20.70", true},  {"", "25.70", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        messages->clear();
        type(w, "Text36", QString::fromLatin1(c.discount));
        enter(box(w, "Text36"));
        EXPECT_EQ(messages->texts(), c.refused ? QStringList{Money::msgNotANumber(QStringLiteral("El descuento del documento"), QString::fromLatin1(c.discount))} : QStringList{});
        EXPECT_EQ(text(w, "Text8"), QString::fromLatin1(c.total));
    }
    // Choosing the type again changes nothing already shown.
    type(w, "Text36", QStringLiteral("5"));
    enter(box(w, "Text36"));
    auto* types = box<QComboBox>(w, "Combo1");
    for (int i = 0; i < 3; ++i) Q_EMIT types->activated(types->currentIndex());
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("20.70"));
}

// The currency box sets the document's currency until the first line fixes it.
TEST_F(DocumentWindowCoreTest, CurrencyUntilTheFirstLine)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    auto* currency = box<QComboBox>(w, "Combo3");
    currency->setCurrentText(QStringLiteral("Dolares"));
    Q_EMIT currency->activated(currency->currentIndex());
    EXPECT_EQ(w->document().header.currency, Currency::Dolares);
    find(w, QStringLiteral("B1"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
    EXPECT_FALSE(currency->isEnabled());
    currency->setCurrentText(QStringLiteral("Soles"));
    Q_EMIT currency->activated(currency->currentIndex());
    EXPECT_EQ(w->document().header.currency, Currency::Dolares);
    EXPECT_EQ(currency->currentText(), QStringLiteral("Dolares"));
    w->runHandler(QStringLiteral("Command29"));
    w->runHandler(QStringLiteral("cmdnuevo"));
    EXPECT_TRUE(currency->isEnabled());
}

// The small buttons of the search panel: "<" puts it away, "PRODUCTOS  >" brings it
// back with what it listed.
TEST_F(DocumentWindowCoreTest, SmallButtonsShowAndHideTheSearch)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    type(w, "txtbusqueda", QStringLiteral("CU"));
    w->runHandler(QStringLiteral("cmdbuscar"));
    struct Case {
        const char* button;
        bool shown;
    };
    for (const Case& c : {Case{"Command42", false}, Case{"Command42", false}, Case{"Command28", true}}) {
        SCOPED_TRACE(c.button);
        w->runHandler(QString::fromLatin1(c.button));
        EXPECT_EQ(!box<QFrame>(w, "Frame5")->isHidden(), c.shown);
    }
    EXPECT_EQ(w->found().size(), 1u);
    EXPECT_EQ(text(w, "txtbusqueda"), QStringLiteral("CU"));
}

// The date typed is the document's date; a text that is no date is refused and the
// date shown again.
TEST_F(DocumentWindowCoreTest, DocumentDateAsTyped)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    struct Case {
        const char* typed;
        QDate date;
        const char* shown;
        bool refused;
    };
    const Case cases[] = {
        {"05 - 03 - 2026", QDate(2026, 3, 5), "05 - 03 - 2026", false},
        {"7 - 4 - 2026", QDate(2026, 4, 7), "07 - 04 - 2026", false},
        {"31 - 02 - 2026", QDate(2026, 4, 7), "07 - 04 - 2026", true},
        {"hoy", QDate(2026, 4, 7), "07 - 04 - 2026", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        type(w, "txtfecha", QString::fromLatin1(c.typed));
        Q_EMIT box(w, "txtfecha")->editingFinished();
        EXPECT_EQ(messages->texts(),
                  c.refused ? QStringList{DateBox::msgNotADate(QStringLiteral("La fecha del documento"),
                                                               QString::fromLatin1(c.typed))}
                            : QStringList{});
        EXPECT_EQ(w->document().header.date, c.date);
        EXPECT_EQ(text(w, "txtfecha"), QString::fromLatin1(c.shown));
    }
}

// "&Salir" asks before dropping a document with unsaved lines.
TEST_F(DocumentWindowCoreTest, LeavingAsksWhileLinesAreUnsaved)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("B1"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    messages->answer(Msg::No);
    w->runHandler(QStringLiteral("Command12"));
    EXPECT_EQ(messages->texts(), QStringList{leaveUnsavedQuestion()});
    EXPECT_EQ(Forms::loaded(Win::frm_busq_venta), w);
    messages->clear();
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command12"));
    EXPECT_EQ(messages->texts(), QStringList{leaveUnsavedQuestion()});
    EXPECT_EQ(Forms::loaded(Win::frm_busq_venta), nullptr);

    // Nothing to lose: no question.
    w = open();
    ASSERT_TRUE(w);
    w->runHandler(QStringLiteral("Command12"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(Forms::loaded(Win::frm_busq_venta), nullptr);
}

// The advanced search by group, sub-group and description.
TEST_F(DocumentWindowCoreTest, AdvancedSearchByGroup)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    auto* groups = box<QComboBox>(w, "tgrupo");
    QStringList offered;
    for (int i = 0; i < groups->count(); ++i) offered << groups->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("UTILES")}));
    struct Case {
        const char* group;
        const char* subgroup;
        const char* description;
        QStringList found;
    };
    const Case cases[] = {
        {"BEB", "", "", {"COLA 500ML", "TONICA 1L"}},
        {"BEB", "", "TON", {"TONICA 1L"}},
        {"", "CUAD", "", {"CUADERNO RAYADO"}},
        {"", "", "COLA", {"CUADERNO RAYADO"}},  // no group, no sub-group: the grid keeps its rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.subgroup + "/" + c.description);
        groups->setEditText(QString::fromLatin1(c.group));
        type(w, "tsubgrupo", QString::fromLatin1(c.subgroup));
        type(w, "tdescrip", QString::fromLatin1(c.description));
        w->runHandler(QStringLiteral("Cmdbuscar2"));
        QStringList names;
        for (const ProductPick& p : w->found()) names << p.article;
        EXPECT_EQ(names, c.found);
    }
    // Enter in the group box searches by the group alone.
    groups->setEditText(QStringLiteral("UTI"));
    type(w, "tsubgrupo", QStringLiteral("GASEOSAS"));
    type(w, "tdescrip", QString());
    enter(groups);
    EXPECT_EQ(text(w, "tsubgrupo"), QString());
    ASSERT_EQ(w->found().size(), 1u);
    EXPECT_EQ(w->found().front().article, QStringLiteral("CUADERNO RAYADO"));
}

// With the serial switch, accepting a product lists its unsold items; an item sold
// since is refused; a new search lists products again.
TEST_F(DocumentWindowCoreTest, SerialItemsOfTheProduct)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO det_doc_compra (nro_doc, id_articulo, articulo, precio_unit, importe, garantia, serie, cant_stk, est)
VALUES (1, 'U100', 'CUADERNO RAYADO', 3, 3, 6, 'S-1', 1, 0), (2, 'U100', 'CUADERNO RAYADO', 3, 3, 12, 'S-2', 1, 0),
       (3, 'U100', 'CUADERNO RAYADO', 3, 3, 12, 'S-3', 0, 1);
)sql"));
    g.modo_inventario = 1;
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(box<QCheckBox>(w, "Cserie")->isChecked());
    find(w, QStringLiteral("U1"), true, 0);
    ASSERT_TRUE(w->listsSerialItems());
    auto* list = box<FlexGrid>(w, "MSFlexGrid4");
    EXPECT_EQ(list->Rows(), 3);  // the header and the two unsold items
    EXPECT_EQ(list->TextMatrix(2, DocSearch::SerNumber), QStringLiteral("S-2"));
    // Another PC sells S-1 meanwhile: refused.
    Db::exec(daz(), QStringLiteral("UPDATE det_doc_compra SET est = 1 WHERE serie = 'S-1'"));
    w->acceptFound(0);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("EL PRODUCTO CON NRO DE SERIE S-1 YA FUE VENDIDO")});
    messages->clear();
    w->acceptFound(1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    w->runHandler(QStringLiteral("Command23"));
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->document().lines.front().serial, QStringLiteral("S-2"));
    EXPECT_EQ(w->document().lines.front().warranty, QStringLiteral("12"));
    // A new search ends serial mode: its rows are products.
    box<QCheckBox>(w, "Cserie")->setChecked(false);
    find(w, QStringLiteral("B1"), true, 0);
    EXPECT_FALSE(w->listsSerialItems());
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("COLA 500ML"));
}

// "&Desempacar" on the product of the search grid: asked first, then one package opened
// in the current store with its movement row, and the grid shows the new stock.
TEST_F(DocumentWindowCoreTest, UnpackFromTheSearchGrid)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    box<QRadioButton>(w, "Optcod")->setChecked(true);
    type(w, "txtbusqueda", QStringLiteral("B1"));
    w->runHandler(QStringLiteral("cmdbuscar"));
    box<FlexGrid>(w, "MSFlexGrid4")->setRow(1);
    messages->answer(Msg::No);
    w->runHandler(QStringLiteral("Command26"));
    EXPECT_EQ(messages->texts(), QStringList{unpackQuestion()});
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'B100'")).toInt(),
              4);
    messages->clear();
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command26"));
    EXPECT_EQ(messages->texts(), (QStringList{unpackQuestion(), ProductPicker::msgUnpacked()}));
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen "
                                                 "WHERE id_articulo = 'B100'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 15);
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT local_o FROM MOVIMIENTOS WHERE tipo = 'desempaque'")).toString(),
              QStringLiteral("1"));
    auto* found = box<FlexGrid>(w, "MSFlexGrid4");
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColPackages), QStringLiteral("3"));
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColLooseUnits), QStringLiteral("15"));
    EXPECT_EQ(found->TextMatrix(0, DocSearch::ColLooseUnits), QStringLiteral("Stock unid."));
    EXPECT_TRUE(w->document().lines.empty());
}
