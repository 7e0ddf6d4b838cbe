// A return to the supplier is a document of the purchases' series: it takes the series'
// next number, is listed with the purchases, keeps its lines at the price the supplier
// pays back and books what the supplier gives back in the cash register; the next
// purchase takes the number after it, and the purchase window does not open it.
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

TEST_F(PurchaseReturnNumberTest, AReturnIsADocumentOfTheSeriesWithWhatTheSupplierOwesBack)
{
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE datos_generales SET codigo_compra = 3"));
    // The card holds 20 at 14.00.
    Db::exec(Db::get(QStringLiteral("daz")),
             QStringLiteral("INSERT INTO movim_anglo (id_artic, tipo, STK, CANTS, punitS, impS) "
                            "VALUES ('P1', 'compra', 'STK1', 20, 14, 280)"));
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE almacen SET stock_actual = 20 WHERE id_articulo = 'P1'"));

    PurchaseWindow* r = open(Win::FRMFACTUR1D);
    ASSERT_TRUE(r);
    EXPECT_FALSE(shownCaptions(r).contains(QStringLiteral("Nro. doc.")));
    // Two notebooks go back at 150.00 each, the supplier's price.
    add(r, pickOf("P1", "CUADERNO", "S", "14"), "2", "150");
    EXPECT_EQ(QStringList({text(r, "Text6"), text(r, "Text7"), text(r, "Text8")}).join(u'|'),
              QStringLiteral("300.00|57.00|357.00"));
    messages->clear();
    r->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Operacion terminada: devolucion 4, el proveedor devuelve 357.00")});
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("18"));
    // Listed with the purchases, netting them; its line at its own price.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, tipo_doc, estado, subtotal, igv, total FROM consul_compras1")),
              QStringLiteral("4|D|DEVOLUCION|-300|-57|-357"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, id_articulo, cantidad, precio_unit, importe FROM det_doc_compra")),
              QStringLiteral("4|P1|-2|150|-300"));
    // The supplier gives back 357.00 into the cash register.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, tipo_doc, mov, ingreso, total FROM caja_almacen")),
              QStringLiteral("4|D|compra|357|357"));
    // The card takes the two out at what they are worth on it.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, cantC, impC, CANTS, impS FROM movim_anglo "
                                  "WHERE tipo = 'devolucion de proveedor'")),
              QStringLiteral("4|-2|-28|18|252"));
    EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra FROM datos_generales")), QStringLiteral("4"));

    // The purchase window takes the number after it, and does not open the return.
    PurchaseWindow* p = open(Win::FRMFACTUR1);
    ASSERT_TRUE(p);
    EXPECT_EQ(box<QLabel>(p, "Label14")->text(), QStringLiteral("5"));
    messages->clear();
    EXPECT_FALSE(p->openSaved(4, {}).ok);
    add(p, pickOf("P1", "CUADERNO", "S", "3"), "1");
    type(p, "Tfac", QStringLiteral("77"));
    messages->clear();
    p->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts().value(0), QStringLiteral("El Documento 5 ha sido grabado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_compra ORDER BY nro_doc")), QStringLiteral("4\n5"));
}

}  // namespace
