// A return to the supplier records no document: its window shows no document number,
// and the purchase series' next number is still the next purchase's after returns.
#include "purchases/purchase_window_fixture.h"

#include <gtest/gtest.h>

using namespace PurchaseWindowFixture;

namespace {

class PurchaseReturnNumberTest : public PurchaseWindowTest {
protected:
    // The header's captions the window shows.
    static QStringList shownCaptions(Form* w)
    {
        QStringList out;
        for (QLabel* l : box<QWidget>(w, "Frame1")->findChildren<QLabel*>())
            if (l->isVisibleTo(w) && !l->text().isEmpty()) out << l->text();
        return out;
    }
};

TEST_F(PurchaseReturnNumberTest, AReturnShowsNoNumberAndLeavesThePurchaseSeriesAlone)
{
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE datos_generales SET codigo_compra = 3"));

    PurchaseWindow* r = open(Win::FRMFACTUR1D);
    ASSERT_TRUE(r);
    EXPECT_FALSE(shownCaptions(r).contains(QStringLiteral("Nro. doc.")));
    EXPECT_FALSE(box<QLabel>(r, "Label14")->isVisibleTo(r));
    EXPECT_EQ(box<QLabel>(r, "Label14")->text(), QString());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        add(r, pickOf("P1", "CUADERNO", "S", "3"), "2");
        messages->clear();
        r->press(QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Operacion terminada")});
        EXPECT_EQ(box<QLabel>(r, "Label14")->text(), QString());
        // "&Nuevo" starts the next return, without a number either.
        r->press(QStringLiteral("cmdnuevo"));
        EXPECT_EQ(box<QLabel>(r, "Label14")->text(), QString());
        EXPECT_FALSE(shownCaptions(r).contains(QStringLiteral("Nro. doc.")));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("46"));
    EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra FROM datos_generales")), QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_compra")), QStringLiteral("0"));

    // The purchase window still shows the number its next save takes, and takes it.
    PurchaseWindow* p = open(Win::FRMFACTUR1);
    ASSERT_TRUE(p);
    EXPECT_TRUE(shownCaptions(p).contains(QStringLiteral("Nro. doc.")));
    EXPECT_EQ(box<QLabel>(p, "Label14")->text(), QStringLiteral("4"));
    add(p, pickOf("P1", "CUADERNO", "S", "3"), "1");
    type(p, "Tfac", QStringLiteral("77"));
    messages->clear();
    p->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts().value(0), QStringLiteral("El Documento 4 ha sido grabado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_compra")), QStringLiteral("4"));
}

}  // namespace
