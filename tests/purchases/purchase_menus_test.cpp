// The menus' routes to the purchase window, live now that it is built: the business
// menus' "&Compras" (level 1 only; past installation kind 1 with the product picker),
// their "Compras" entries, and the hotel menu's "Compras", which opens the picker too,
// whose pick goes into the purchase window's line editor. The disabled tests draw both
// purchase windows for the documentation.
#include "purchases/purchase_window_fixture.h"

#include "catalog/product_picker_window.h"
#include "forms/datasource.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTableView>

using namespace PurchaseWindowFixture;

namespace {

class PurchaseMenusTest : public PurchaseWindowTest {};

TEST_F(PurchaseMenusTest, TheMenusOpenThePurchaseWindow)
{
    struct Case {
        const WindowName* menu;
        const char* control;
        qint16 level;
        const char* installation;
        bool opens;
        bool withPicker;
        QStringList said;
    };
    const QString noPermission = QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION");
    const std::vector<Case> cases = {
        {&Win::frmprincip2, "SSCommand9", 1, "1", true, false, {}},
        {&Win::frmprincip2, "SSCommand9", 2, "1", false, false, {noPermission}},
        {&Win::frmprincip2, "SSCommand9", 1, "2", true, true, {}},
        {&Win::frmprincip3, "SSCommand9", 1, "1", true, false, {}},
        {&Win::frmprincip4, "comp1", 1, "1", true, false, {}},
        {&Win::frmmenu1, "comp", 1, "0", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu->str().toStdString()) + " " + c.control);
        g.nivel_usuario = c.level;
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        messages->clear();
        Forms::press(*c.menu, QString::fromLatin1(c.control));
        EXPECT_EQ(messages->texts(), c.said);
        auto* w = dynamic_cast<PurchaseWindow*>(Forms::loaded(Win::FRMFACTUR1));
        EXPECT_EQ(w && w->isVisible(), c.opens);
        Form* picker = Forms::loaded(Win::frm_kardex2);
        EXPECT_EQ(picker && picker->isVisible(), c.withPicker);
        if (c.withPicker && w && picker) {
            // The picker lists the shop's products; its pick fills this window's editor.
            EXPECT_EQ(g.destino_busqueda, QStringLiteral("compra"));
            auto* form = dynamic_cast<ProductPickerForm*>(picker);
            ASSERT_TRUE(form);
            ListingModel* m = form->Data7->model();
            ASSERT_GT(m->rowCount(), 0);
            form->MSFlexGrid3->setCurrentIndex(m->index(0, 3));
            form->press(QStringLiteral("Command7"));
            EXPECT_EQ(text(w, "Text12"), m->rowCount() ? QStringLiteral("COLA 500ML") : QString());
        }
        Forms::unloadAll();
    }
}

// Both purchase windows as the user meets them, within a 1366x768 screen.
TEST_F(PurchaseMenusTest, DISABLED_Screenshots)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w);
    add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
    add(w, pickOf("B1", "COLA 500ML", "D", "1"), "24");
    type(w, "Tfac", QStringLiteral("1234"));
    w->resize(qMin(w->width(), 1366), qMin(w->height(), 768));
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("FRMFACTUR1")));
    PurchaseWindow* r = open(Win::FRMFACTUR1D);
    ASSERT_TRUE(r);
    add(r, pickOf("P1", "CUADERNO", "S", "3"), "2");
    r->resize(qMin(r->width(), 1366), qMin(r->height(), 768));
    EXPECT_TRUE(saveScreenshot(r, QStringLiteral("FRMFACTUR1D")));
}

}  // namespace
