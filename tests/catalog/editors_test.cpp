// The category editor (frm_alma3a) in each of its modes, with a stand-in browser behind
// it, and the units, stores and uses editor (frm_alma3b): its saves, its deletes asked
// first, and the unit it hands back.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "catalog/catalogue_browser.h"
#include "catalog/categories.h"
#include "catalog/category_editor_window.h"
#include "catalog/lookup_table_window.h"
#include "forms/flexgrid.h"
#include "support/grid_headings.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace Qt::StringLiterals;

// Declared outside the unnamed namespace because the definition lives elsewhere. Inside it, this
// would name a different function, private to this file, and the link would fail.
void registerHotelCatalogueBrowser();

namespace {

// Stands in for the hotel's browser during these tests: it offers a chosen category and
// sub-category and records what the editor asked it to refresh.
class StandInBrowser : public Form, public CatalogueBrowser {
public:
    StandInBrowser() : Form(Win::frm_kardex1b.str()) {}
    // Loading leaves this window's name in the shared state g, where it can outlast the window.
    // The test that runs with no browser clears it for that reason.
    void Form_Load() override { g.form_origen_articulo = browserName().str(); }
    WindowName browserName() const override { return Win::frm_kardex1b; }
    QString currentCategory() const override { return category; }
    // Only the pair is filled in. Anything else the editor shows about the sub-category, such as
    // the formula 15 in mode 4, therefore has to come from the database.
    SubcategoryChoice currentSubcategory() const override
    {
        SubcategoryChoice c;
        c.grupo = category;
        c.subgrupo = subcategory;
        return c;
    }
    QString currentProductCode() const override { return {}; }
    // The argument is ignored. Just the kind of list is noted, in call order, so a test can tell
    // that exactly one refresh was asked for and which one.
    void refreshCategories(const QString& = {}) override { refreshed << QStringLiteral("categorias"); }
    void refreshSubcategories(const QString& = {}) override { refreshed << QStringLiteral("subcategorias"); }
    void refreshProducts() override { refreshed << QStringLiteral("productos"); }

    QString category;
    QString subcategory;
    QStringList refreshed;
};

class EditorsTest : public CatalogTest {
public:
    void TearDown() override
    {
        CatalogTest::TearDown();
        registerHotelCatalogueBrowser();  // the real browser again for the tests that follow
    }
    void SetUp() override
    {
        CatalogTest::SetUp();
        Forms::registerForm(Win::frm_kardex1b, [] { return new StandInBrowser; });
        using namespace BrowserRows;
        // ROPA and COCINA both hold a sub-category VARIOS with one product and its stock row.
        for (const QString& grupo : {QStringLiteral("ROPA"), QStringLiteral("COCINA")}) {
            category(db, grupo);
            subcategory(db, grupo, QStringLiteral("VARIOS"));
            product(db, grupo + QStringLiteral("-1"), grupo, QStringLiteral("VARIOS"));
            stock(db, grupo + QStringLiteral("-1"), QStringLiteral("1"), grupo, QStringLiteral("VARIOS"));
        }
        // Only ROPA gets a formula. COCINA keeps 0 and 0.0 from the seed, so an update that
        // ignored the category would show in its row.
        Db::exec(db, QStringLiteral("UPDATE subgrupos SET con_formula = 1, formula = 15 WHERE grupo = 'ROPA'"));
        // Both tables get the same two units, and 02 is the highest code, so the next unit added
        // is given 3. The INSERT names no columns and depends on each table having exactly four.
        for (const QString& table : {QStringLiteral("medidas_ventas"), QStringLiteral("medidas_compras")})
            Db::exec(db, QStringLiteral("INSERT INTO %1 VALUES ('01', 'Unidades', 1, NULL), ('02', 'Cajas', 12, NULL)")
                             .arg(table));
    }

    StandInBrowser* browser(const QString& category, const QString& subcategory = {})
    {
        auto* b = Forms::get<StandInBrowser>(Win::frm_kardex1b);
        b->category = category;
        b->subcategory = subcategory;
        return b;
    }
    // The editor as a browser opens it: the loaded stand-in hands itself over; with none
    // loaded the editor is shown with nobody behind it.
    CategoryEditorWindow* categoryEditor(const QString& mode)
    {
        // The mode has to be in the shared state before the window opens, because that is where
        // the editor takes it from.
        g.modo_edicion = mode;
        if (auto* b = dynamic_cast<StandInBrowser*>(Forms::loaded(Win::frm_kardex1b))) {
            if (!CatalogueBrowsers::openEditor(*b, Win::frm_alma3a, false)) return nullptr;
        } else {
            auto* w = Forms::get<CategoryEditorWindow>(Win::frm_alma3a);
            if (!w) return nullptr;
            w->openFor(nullptr);
            w->Show();
        }
        return dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    }
    LookupTableWindow* unitsEditor(const QString& mode)
    {
        g.modo_edicion = mode;
        // Returns null when the window declines to open, as it does for a mode that is not a
        // number. Tests that expect it to open use the pointer directly.
        if (!Forms::show(Win::frm_alma3b)) return nullptr;
        return dynamic_cast<LookupTableWindow*>(Forms::loaded(Win::frm_alma3b));
    }
    // Joins the first column of the sorted rows with "|", so a whole table can be compared with
    // one literal.
    QString row(const QString& sql) { return BrowserRows::column(db, sql).join(u'|'); }
    // "code:grupo/subgrupo" of the products, sorted.
    QString filing(const QString& table)
    {
        return row(QStringLiteral("SELECT id_articulo || ':' || grupo || '/' || subgrupo FROM %1").arg(table));
    }
};

// One trip through the editor: the mode and the browser's choice open it, type fills the fields,
// and after saving the query result, the messages and the single refresh are compared.
struct CategoryModeCase {
    const char* name;
    const char* mode;
    const char* subcategory;  // the browser's choice
    // Runs between opening and saving, so it can also check what the editor shows at first, as the
    // rename in mode 4 does.
    std::function<void(CategoryEditorWindow*)> type;
    const char* rowsQuery;
    const char* rows;
    QStringList messages;
    const char* refreshed;
};

TEST_F(EditorsTest, EachModeSavesItsRowRefreshesTheBrowserAndCloses)
{
    // quote() in the queries separates NULL from an empty text: the new category has the empty
    // description '', while a sub-category without a formula has NULL in both columns. The "."
    // after the description in mode 2 would expose any blank added at its end.
    const CategoryModeCase cases[] = {
        {"1 adds a category with no description",
         "1",
         "",
         [](CategoryEditorWindow* w) { w->Text3->setText(QStringLiteral("BEBIDAS")); },
         "SELECT grupo || '/' || quote(descripcion1) FROM grupos",
         "BEBIDAS/''|COCINA/'COCINA'|ROPA/'ROPA'",
         {QStringLiteral("SE AGREGO UNA CATEGORIA        ")},
         "categorias"},
        {"2 keeps the description as it was and carries the new code",
         "2",
         "",
         [](CategoryEditorWindow* w) { w->Text3->setText(QStringLiteral("TEXTIL")); },
         "SELECT grupo || '/' || descripcion1 || '.' FROM grupos",
         "COCINA/COCINA.|TEXTIL/ROPA.",
         {},
         "categorias"},
        {"3 adds a sub-category with its units and no formula",
         "3",
         "",
         [](CategoryEditorWindow* w) {
             w->Text5->setText(QStringLiteral("CAMISAS"));
             // Combo1 is the sale currency: the row reads Soles/Dolares, purchase first, so the
             // purchase currency stays at its initial Soles.
             w->Combo1->setCurrentText(QStringLiteral("Dolares"));
             // Delivers a purchase unit as the units window would. The sale unit is not touched
             // and is saved as the default 01.
             w->receiveUnit(Categories::Lookup::PurchaseUnits, QStringLiteral("02"), QStringLiteral("Cajas"));
             w->Text11->setText(QStringLiteral("algodon"));
         },
         "SELECT subgrupo || '/' || moneda_compra || '/' || moneda_venta || '/' || medida_compra || '/' || "
         "medida_venta || '/' || descripcion2 || '/' || quote(con_formula) || '/' || quote(formula) "
         "FROM subgrupos WHERE subgrupo = 'CAMISAS'",
         "CAMISAS/Soles/Dolares/02/01/algodon/NULL/NULL",
         {QStringLiteral("SE AGREGO UNA SUB CATEGORIA        ")},
         "subcategorias"},
        {"3 with the formula accepted stores it",
         "3",
         "",
         [](CategoryEditorWindow* w) {
             w->Text5->setText(QStringLiteral("CAMISAS"));
             w->press(QStringLiteral("con_formu"));
             w->Check1->setChecked(true);
             // The number is read up to the comma, so "12,5" is stored as 12 and the query prints
             // 12.0.
             w->Text12->setText(QStringLiteral("12,5"));
         },
         "SELECT subgrupo || '/' || con_formula || '/' || formula FROM subgrupos WHERE subgrupo = 'CAMISAS'",
         "CAMISAS/1/12.0",
         {QStringLiteral("SE AGREGO UNA SUB CATEGORIA        ")},
         "subcategorias"},
        {"4 saves the formula it shows and renames by the pair",
         "4",
         "VARIOS",
         [](CategoryEditorWindow* w) {
             // The boxes must already hold ROPA's stored formula. Saving writes what they show, so
             // starting blank would wipe the formula on a plain rename.
             EXPECT_TRUE(w->Check1->isChecked());
             EXPECT_EQ(w->Text12->text(), QStringLiteral("15"));
             w->Text5->setText(QStringLiteral("OTROS"));
             w->Text12->setText(QStringLiteral("20"));
         },
         "SELECT grupo || '/' || subgrupo || '/' || quote(con_formula) || '/' || quote(formula) FROM subgrupos",
         "COCINA/VARIOS/0/0.0|ROPA/OTROS/1/20.0",
         {},
         "subcategorias"},
        {"4 with the formula turned down stores none",
         "4",
         "VARIOS",
         [](CategoryEditorWindow* w) { w->Check1->setChecked(false); },
         "SELECT quote(con_formula) || '/' || quote(formula) FROM subgrupos WHERE grupo = 'ROPA'",
         "NULL/NULL",
         {},
         "subcategorias"},
    };
    for (const CategoryModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = browser(QStringLiteral("ROPA"), QString::fromLatin1(c.subcategory));
        b->refreshed.clear();
        CategoryEditorWindow* w = categoryEditor(QString::fromLatin1(c.mode));
        // Stops the test here, since type would otherwise be called with a null editor.
        ASSERT_TRUE(w);
        c.type(w);
        // A successful save closes the editor, so w is not touched after this press.
        w->press(QStringLiteral("Command1"));
        EXPECT_EQ(row(QString::fromLatin1(c.rowsQuery)), QString::fromLatin1(c.rows));
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(b->refreshed, QStringList{QString::fromLatin1(c.refreshed)});
        EXPECT_FALSE(Forms::loaded(Win::frm_alma3a));
        messages->clear();
        // Back to the rows every case starts from.
        Db::exec(db, QStringLiteral("UPDATE grupos SET grupo = 'ROPA' WHERE grupo = 'TEXTIL'"));
        Db::exec(db, QStringLiteral(
                         "UPDATE articulos SET grupo = 'ROPA', subgrupo = 'VARIOS' WHERE id_articulo = 'ROPA-1'"));
        Db::exec(db,
                 QStringLiteral("UPDATE almacen SET grupo = 'ROPA', subgrupo = 'VARIOS' WHERE id_articulo = 'ROPA-1'"));
        Db::exec(db, QStringLiteral("DELETE FROM grupos WHERE grupo = 'BEBIDAS'"));
        // Has to run before the update below. After a mode 3 case ROPA holds both VARIOS and
        // CAMISAS, and that update renames every sub-category of ROPA to VARIOS, which would leave
        // two rows with the same pair.
        Db::exec(db, QStringLiteral("DELETE FROM subgrupos WHERE subgrupo = 'CAMISAS'"));
        // Finds the row whether the case renamed the sub-category, the category or neither, and
        // restores the formula that the last case sets to NULL. COCINA's row matches none of the
        // conditions.
        Db::exec(db, QStringLiteral("UPDATE subgrupos SET subgrupo = 'VARIOS', grupo = 'ROPA', con_formula = 1, "
                                    "formula = 15 WHERE subgrupo = 'OTROS' OR grupo IN ('ROPA', 'TEXTIL')"));
    }
}

TEST_F(EditorsTest, SubcategoryRenameMovesOnlyThatCategorysProductsAndStockRows)
{
    browser(QStringLiteral("ROPA"), QStringLiteral("VARIOS"));
    CategoryEditorWindow* w = categoryEditor(QStringLiteral("4"));
    // The editor takes the category from the browser's choice, so only the name needs typing.
    EXPECT_EQ(w->Text6->text(), QStringLiteral("ROPA"));
    EXPECT_EQ(w->Text9->text(), QString());       // the seeded sub-category names no unit
    w->Text5->setText(QStringLiteral("varios"));  // capitals alone are a new code
    w->press(QStringLiteral("Command1"));
    // Compared with capitals, so "ROPA/VARIOS" left in either table would fail. COCINA-1 has to
    // keep its own VARIOS.
    const QString expected = QStringLiteral("COCINA-1:COCINA/VARIOS|ROPA-1:ROPA/varios");
    EXPECT_EQ(filing(QStringLiteral("articulos")), expected);
    EXPECT_EQ(filing(QStringLiteral("almacen")), expected);
}

// A refused save must leave the editor open with its message, so the typing is not lost, and write
// no row.
TEST_F(EditorsTest, WhatCannotBeSavedKeepsTheWindowAndWritesNothing)
{
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(CategoryEditorWindow*)> type;
        QStringList messages;
    };
    const Case cases[] = {
        {"purchase currency typed in small letters",
         "3",
         [](CategoryEditorWindow* w) {
             w->Text5->setText(QStringLiteral("CAMISAS"));
             // The box accepts free text: a QComboBox that cannot be edited would ignore a text it
             // does not list, and the check for "soles" would never be reached.
             w->Combo3->setCurrentText(QStringLiteral("soles"));
         },
         {QStringLiteral("solo puede poner Soles o Dolares")}},
        {"category renamed onto another",
         "2",
         [](CategoryEditorWindow* w) { w->Text3->setText(QStringLiteral("COCINA")); },
         {Categories::msgRepeatedCode()}},
        {"sub-category added twice",
         "3",
         [](CategoryEditorWindow* w) { w->Text5->setText(QStringLiteral("VARIOS")); },
         {Categories::msgRepeatedCode()}},
    };
    // Two lists run together without a separator. That is enough here, as the string is only
    // compared with the same query run after the loop.
    const QString before = row(QStringLiteral("SELECT grupo || '/' || subgrupo FROM subgrupos")) +
                           row(QStringLiteral("SELECT grupo FROM grupos"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser(QStringLiteral("ROPA"));
        CategoryEditorWindow* w = categoryEditor(QString::fromLatin1(c.mode));
        c.type(w);
        w->press(QStringLiteral("Command1"));
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_TRUE(Forms::loaded(Win::frm_alma3a));
        // The refused save left the editor open, so it is dismissed before the next case asks for
        // it in another mode.
        w->press(QStringLiteral("Command8"));
        messages->clear();
    }
    EXPECT_EQ(row(QStringLiteral("SELECT grupo || '/' || subgrupo FROM subgrupos")) +
                  row(QStringLiteral("SELECT grupo FROM grupos")),
              before);
}

TEST_F(EditorsTest, WithNoBrowserOnlyANewCategoryCanBeMade)
{
    g.form_origen_articulo.clear();
    CategoryEditorWindow* w = categoryEditor(QStringLiteral("2"));
    // Mode 2 changes the category chosen in a browser. With none there is nothing to change, and
    // the editor says so as it opens.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no hay un elemento valido")});
    w->press(QStringLiteral("Command8"));
    messages->clear();

    w = categoryEditor(QStringLiteral("1"));
    // The hotel's choice of a sub-category's use comes only with the hotel's browser.
    EXPECT_FALSE(w->control<QComboBox>(QStringLiteral("cboUso"))->isVisibleTo(w));
    w->Text3->setText(QStringLiteral("BEBIDAS"));
    w->press(QStringLiteral("Command1"));
    // With a browser behind it the same save announces "SE AGREGO UNA CATEGORIA"; here it stays
    // silent.
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(row(QStringLiteral("SELECT grupo FROM grupos")), QStringLiteral("BEBIDAS|COCINA|ROPA"));
}

// ---- units, stores and uses ---------------------------------------------------------

struct LookupModeCase {
    // Picks the table: 1 sale units, 2 purchase units, 3 stores, 4 uses.
    const char* mode;
    const char* code;    // typed (stores and uses); units get theirs
    const char* third;   // quantity or address
    const char* listed;  // the list after adding and modifying
};

TEST_F(EditorsTest, EachTableIsAddedToAndModifiedFromItsList)
{
    // None of the expected lists below contains this store, so a list that let code 0 through
    // would fail in mode 3.
    BrowserRows::store(db, QStringLiteral("0"), QStringLiteral("OCULTO"));
    // The new unit is 3 because 02 is the highest code, and it is not padded to 03. In mode 2 the
    // empty quantity is still empty after the modification. Uses have no third column, so their
    // rows read "1/PRINCIPAL".
    const LookupModeCase cases[] = {
        {"1", "", "6", "01/Unidades/1|02/Cajas/12|3/Media docena/6"},
        {"2", "", "", "01/Unidades/1|02/Cajas/12|3/Media docena/"},
        {"3", "4", " ", "1/PRINCIPAL/ |4/Media docena/ "},
        {"4", "2", "", "1/PRINCIPAL|2/Media docena"},
    };
    for (const LookupModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        LookupTableWindow* w = unitsEditor(QString::fromLatin1(c.mode));
        // Starts a new row. Frame1 is hidden while a row is being typed and comes back once it is
        // saved, which the two checks around the typing follow.
        w->press(QStringLiteral("Command3"));
        EXPECT_TRUE(w->Frame1->isHidden());
        // For units this leaves the code field empty, and the list still shows the row with code
        // 3.
        w->Text5->setText(QString::fromLatin1(c.code));
        w->Text3->setText(QStringLiteral("Docena"));
        w->Text4->setText(QString::fromLatin1(c.third));
        w->press(QStringLiteral("Command1"));
        EXPECT_FALSE(w->Frame1->isHidden());

        // Modify the row just added: the last one listed.
        w->MSFlexGrid1->setRow(w->MSFlexGrid1->Rows() - 1);
        w->press(QStringLiteral("Command5"));
        // The fields must be filled from the chosen row. It also proves that the row selected is
        // the one just added.
        EXPECT_EQ(w->Text3->text(), QStringLiteral("Docena"));
        w->Text3->setText(QStringLiteral("Media docena"));
        w->press(QStringLiteral("Command1"));

        QStringList listed;
        // Starts at 1 to skip the headings and takes the column count from the grid, as uses have
        // one column fewer.
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < w->MSFlexGrid1->Cols(); ++col) cells << w->MSFlexGrid1->TextMatrix(r, col);
            listed << cells.join(u'/');
        }
        EXPECT_EQ(listed.join(u'|').toStdString(), c.listed);
        EXPECT_EQ(messages->texts(), QStringList());
        // A window left loaded would stay on its old table when the next mode is asked for, as
        // StoresOpenedFromTheMenuCannotBeSelected shows.
        w->press(QStringLiteral("Command4"));
    }
}

TEST_F(EditorsTest, EachTableIsHeadedInSpanishUnderItsTitle)
{
    struct Case {
        const char* mode;
        const char* title;
        QStringList headings;
    };
    const Case cases[] = {
        {"1", "Medidas de Venta", {u"Código"_s, u"Descripción"_s, u"Cantidad"_s}},
        {"2", "Medidas de Compra", {u"Código"_s, u"Descripción"_s, u"Cantidad"_s}},
        {"3", "Locales", {u"Código"_s, u"Local"_s, u"Dirección"_s}},
        {"4", "Usos", {u"Código"_s, u"Uso"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LookupTableWindow* w = unitsEditor(QString::fromLatin1(c.mode));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(shownHeadings(w->MSFlexGrid1), c.headings);
        // Lets pending layout work finish, so the widths measured next are those the user would
        // see.
        QApplication::processEvents();
        QStringList cut;
        // Keeps just the entries for row 0, the headings. A clipped data cell does not fail this
        // test.
        for (const QString& cell : clippedCells(w->MSFlexGrid1))
            if (cell.startsWith(u"0,"_s)) cut << cell;
        EXPECT_EQ(cut, QStringList{});
        w->press(QStringLiteral("Command4"));
    }
}

TEST_F(EditorsTest, DeletingAsksFirstAndRefusesWhatIsInUse)
{
    // The window is opened once and serves all the cases, and the units are put in use after that.
    // The refusal therefore has to come from the tables as they stand when the delete is asked
    // for.
    LookupTableWindow* w = unitsEditor(QStringLiteral("1"));
    // Row 1 is "01", which the sub-categories use; row 2 is "02", which nothing uses.
    Db::exec(db, QStringLiteral("UPDATE subgrupos SET medida_venta = '01'"));
    struct Case {
        int row;
        int answer;
        QStringList after;  // messages after the question
        const char* left;
    };
    // The order matters: 02 is really deleted only by the last case, because the first two need it
    // still listed in row 2.
    const Case cases[] = {
        {2, Msg::No, {}, "01|02"},
        {2, Msg::Cancel, {}, "01|02"},
        {1, Msg::Yes, {Categories::msgInUse(Categories::Lookup::SaleUnits)}, "01|02"},
        {2, Msg::Yes, {}, "01"},
    };
    for (const Case& c : cases) {
        w->MSFlexGrid1->setRow(c.row);
        w->MSFlexGrid1->setCol(1);  // the code is read from column 0 whatever the column
        // Set before the press, because the question is shown and answered while the press is
        // running.
        messages->answer(c.answer);
        w->press(QStringLiteral("Command6"));
        // Stops the test if nothing was asked, since front() on an empty list is undefined.
        ASSERT_FALSE(messages->shown().empty());
        const ShownBox& question = messages->shown().front();
        EXPECT_EQ(question.text, QStringLiteral("desea eliminar este ITEM?"));
        EXPECT_EQ(question.title, QStringLiteral("ADVERTENCIA"));
        // The second button, No, is the default, so pressing Enter without reading deletes
        // nothing.
        EXPECT_EQ(question.buttons, Msg::YesNoCancel | Msg::DefaultButton2);
        // Skips the question itself. For the unit in use the one message left is the refusal; for
        // the others nothing more may be shown.
        EXPECT_EQ(messages->texts().mid(1), c.after);
        EXPECT_EQ(row(QStringLiteral("SELECT medida_venta FROM medidas_ventas")), QString::fromLatin1(c.left));
        messages->clear();
    }
}

TEST_F(EditorsTest, TheChosenUnitGoesBackToTheCategoryEditor)
{
    browser(QStringLiteral("ROPA"));
    CategoryEditorWindow* editor = categoryEditor(QStringLiteral("3"));
    // The pointers belong to the open category editor, so the cases hold only while that window
    // stays loaded.
    struct Case {
        const char* button;
        const char* caption;
        QLineEdit* code;
        QLineEdit* name;
    };
    // Sale units fill Text10 and Text9, purchase units Text8 and Text7. Each case checks its own
    // pair, so a unit delivered to the wrong fields is noticed.
    const Case cases[] = {{"Command3", "Medidas de Venta", editor->Text10, editor->Text9},
                          {"Command2", "Medidas de Compra", editor->Text8, editor->Text7}};
    for (const Case& c : cases) {
        editor->press(QString::fromLatin1(c.button));
        auto* units = Forms::get<LookupTableWindow>(Win::frm_alma3b);
        ASSERT_TRUE(units);
        EXPECT_EQ(units->windowTitle(), QString::fromLatin1(c.caption));
        // Row 2 is 02, "Cajas", below the headings and 01. It also differs from the default 01, so
        // a unit that was never handed back would be seen.
        units->MSFlexGrid1->setRow(2);
        // In the units window Command2 means choose: it passes the row to the category editor and
        // closes the window.
        units->press(QStringLiteral("Command2"));
        EXPECT_EQ(c.code->text(), QStringLiteral("02"));
        EXPECT_EQ(c.name->text(), QStringLiteral("Cajas"));
        EXPECT_FALSE(Forms::loaded(Win::frm_alma3b));
    }
    // The editor's own mode did not follow the units editor's.
    editor->Text5->setText(QStringLiteral("CAJONES"));
    // The save must still add a sub-category, although the units window was opened in modes of its
    // own in between.
    editor->press(QStringLiteral("Command1"));
    // Purchase unit followed by sale unit, both 02. Had the sale unit not come back, this would
    // read 0201.
    EXPECT_EQ(row(QStringLiteral("SELECT medida_compra || medida_venta FROM subgrupos WHERE subgrupo = 'CAJONES'")),
              QStringLiteral("0202"));
}

TEST_F(EditorsTest, StoresOpenedFromTheMenuCannotBeSelected)
{
    LookupTableWindow* w = unitsEditor(QStringLiteral("3"));
    EXPECT_EQ(w->lookup(), Categories::Lookup::Stores);
    // The window keeps the table it was opened with: a second request from the menu raises it
    // without switching it from stores to uses.
    Forms::press(Win::frmprincip2, QStringLiteral("SSCommand24"));  // "Usos": the same window comes forward
    EXPECT_EQ(Forms::get<LookupTableWindow>(Win::frm_alma3b), w);
    EXPECT_EQ(w->lookup(), Categories::Lookup::Stores);
    // Command2 hands a unit back to a category editor, and no such editor opened this window.
    EXPECT_FALSE(w->Command2->isEnabled());
}

// The two windows treat a bad mode differently: the category editor opens, and its save just
// closes it, while the lookup window does not open at all.
TEST_F(EditorsTest, AModeThatIsNotANumberOpensNothingToSave)
{
    const QString before = row(QStringLiteral("SELECT grupo FROM grupos"));
    CategoryEditorWindow* editor = categoryEditor(QStringLiteral("x"));
    editor->Text3->setText(QStringLiteral("BEBIDAS"));
    editor->press(QStringLiteral("Command1"));
    EXPECT_FALSE(Forms::loaded(Win::frm_alma3a));
    EXPECT_EQ(row(QStringLiteral("SELECT grupo FROM grupos")), before);

    EXPECT_FALSE(unitsEditor(QStringLiteral("x")));
    // Only the lookup window speaks. The category editor closed without a message, or there would
    // be two texts here.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION")});
}

// GoogleTest skips a test whose name starts with DISABLED_ unless disabled tests are asked for, so
// these pictures are not taken in an ordinary run.
TEST_F(EditorsTest, DISABLED_Screenshot)
{
    // The seeded sub-categories name no unit, so without this the unit fields would be empty in
    // the picture.
    Db::exec(db, QStringLiteral("UPDATE subgrupos SET medida_compra = '02', medida_venta = '01'"));
    browser(QStringLiteral("ROPA"), QStringLiteral("VARIOS"));
    CategoryEditorWindow* editor = categoryEditor(QStringLiteral("4"));
    editor->press(QStringLiteral("con_formu"));
    // Lets the window finish its layout and painting before it is captured.
    processEvents();
    EXPECT_TRUE(saveScreenshot(editor, Win::frm_alma3a.str()));
    editor->press(QStringLiteral("Command3"));
    processEvents();
    EXPECT_TRUE(saveScreenshot(Forms::get(Win::frm_alma3b), Win::frm_alma3b.str()));
}

}  // namespace
