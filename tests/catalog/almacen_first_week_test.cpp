// The shop's "ALMACEN" as its owner meets it in the first week: a category or
// sub-category just added is the one chosen, so the next step (a sub-category, a product)
// goes under it; and Escape pressed in a window the catalogue opened closes that window
// only, never the catalogue behind it.
#include "catalog/catalogue.h"
#include "catalog/category_editor_window.h"
#include "catalog/hotel_catalogue_window.h"
#include "support/first_day.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

class AlmacenFirstWeekTest : public FirstDayTest {
protected:
    AlmacenFirstWeekTest() : FirstDayTest(QStringLiteral("almacen")) {}

    HotelCatalogueWindow* openCatalogue()
    {
        logIn(nullptr);
        Form* menu = Forms::loaded(Win::frmprincip2);
        EXPECT_TRUE(menu && menu->isVisible());
        if (!menu) return nullptr;
        click(menu, "SSCommand8");  // "Edicion de Produc."
        messages->clear();
        return dynamic_cast<HotelCatalogueWindow*>(Forms::loaded(Win::frm_kardex1b));
    }

    // The category editor through its picture button, the name typed and accepted.
    void add(HotelCatalogueWindow* browser, const char* button, const char* nameBox, const char* name)
    {
        click(browser, button);
        auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
        ASSERT_TRUE(editor && editor->isVisible());
        type(editor, nameBox, QString::fromLatin1(name));
        click(editor, "Command1");
        EXPECT_FALSE(Forms::loaded(Win::frm_alma3a));
    }

    // Escape as the user presses it, on the focused control of the active window.
    static void pressEscape(QWidget* window, QWidget* focused)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
};

TEST_F(AlmacenFirstWeekTest, WhatWasJustAddedIsChosenForTheNextStep)
{
    HotelCatalogueWindow* browser = openCatalogue();
    ASSERT_TRUE(browser && browser->isVisible());
    add(browser, "Image1", "Text3", "HERRAMIENTAS");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA CATEGORIA        ")});
    EXPECT_EQ(browser->Combo1->currentText(), QStringLiteral("HERRAMIENTAS"));
    // The sub-category goes under it without choosing it again.
    messages->clear();
    add(browser, "Image4", "Text5", "MANUALES");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA SUB CATEGORIA        ")});
    EXPECT_EQ(browser->Combo2->currentText(), QStringLiteral("MANUALES"));
    QSqlQuery stored = Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT grupo, subgrupo FROM subgrupos"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString() + u'|' + stored.value(1).toString(), QStringLiteral("HERRAMIENTAS|MANUALES"));
    EXPECT_FALSE(stored.next());
    // A second category added is the one chosen, its sub-categories listed (none yet).
    messages->clear();
    add(browser, "Image1", "Text3", "PINTURAS");
    EXPECT_EQ(browser->Combo1->currentText(), QStringLiteral("PINTURAS"));
    EXPECT_EQ(browser->Combo2->count(), 0);
}

TEST_F(AlmacenFirstWeekTest, EscapeClosesWhatIsOpenInsideTheCatalogueBeforeTheCatalogue)
{
    HotelCatalogueWindow* browser = openCatalogue();
    ASSERT_TRUE(browser && browser->isVisible());
    // The category editor, a window of its own.
    click(browser, "Image1");
    auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(editor && editor->isVisible());
    pressEscape(editor, box(editor, "Text3"));
    EXPECT_FALSE(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(Forms::loaded(Win::frm_kardex1b) && browser->isVisible());

    // A product on its card, under the category and sub-category added.
    add(browser, "Image1", "Text3", "UTILES");
    add(browser, "Image4", "Text5", "ESCOLAR");
    Forms::setModalDriver([this](Form* card) {
        type(card, "Text3", QStringLiteral("P1"));
        type(card, "Text6", QStringLiteral("CUADERNO"));
        type(card, "Text7", QStringLiteral("3"));
        type(card, "Text8", QStringLiteral("5"));
        type(card, "Text12", QStringLiteral("50"));
        click(card, "Command1");
    });
    click(browser, "Command13");
    Forms::setModalDriver(nullptr);
    ASSERT_GT(browser->MSFlexGrid4->model()->rowCount(), 0);  // the product listed

    // The stock editor on the product's stock: Escape closes the editor, nothing written.
    const int stock = Catalogue::StoreLine::stock_actual;
    browser->MSFlexGrid4->setCurrentIndex(browser->MSFlexGrid4->model()->index(0, stock));
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    browser->MSFlexGrid4->setFocus();
    Forms::setModalDriver([](Form* shown) {
        ADD_FAILURE() << "Enter on the stock opened " << shown->objectName().toStdString();
        shown->hide();
    });
    QTest::keyClick(browser->MSFlexGrid4, Qt::Key_Return);
    Forms::setModalDriver(nullptr);
    ASSERT_FALSE(browser->Text4->isHidden());
    browser->Text4->setText(QStringLiteral("8"));
    pressEscape(browser, browser->Text4);
    EXPECT_TRUE(browser->Text4->isHidden());
    ASSERT_TRUE(Forms::loaded(Win::frm_kardex1b) && browser->isVisible());
    QSqlQuery left = Db::exec(Db::get(QStringLiteral("daz")),
                              QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'"));
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toDouble(), 50);

    // The panel that moves a product to another group: Escape closes the panel.
    click(browser, "Command20");
    auto* panel = box<QWidget>(browser, "Frame5");
    ASSERT_TRUE(panel && panel->isVisible());
    pressEscape(browser, browser->MSFlexGrid4);
    EXPECT_TRUE(panel->isHidden());
    ASSERT_TRUE(Forms::loaded(Win::frm_kardex1b) && browser->isVisible());

    // With nothing open inside it, Escape is the catalogue's "&Salir".
    pressEscape(browser, browser->Combo1);
    EXPECT_FALSE(Forms::loaded(Win::frm_kardex1b));
}

}  // namespace
