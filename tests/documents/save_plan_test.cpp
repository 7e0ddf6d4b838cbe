// The save plan of every document window: which writers a save runs, in order, by the
// window, the document's type and the user's choices.
#include "documents/save/save_plan.h"

#include <gtest/gtest.h>

using namespace Documents;

namespace {

QString planText(const WindowName& window, DocType type, SaveFlags flags = {})
{
    const SavePlan plan = planFor(*profileOf(window), type, flags);
    if (plan.handOverToCashDesk) return QStringLiteral("a caja");
    QStringList names;
    for (SaveStep s : plan.steps) names << stepName(s);
    return names.join(u' ');
}

}  // namespace

SaveFlags with(bool services, StockBook book = StockBook::One, bool serial = false, bool credit = false)
{
    SaveFlags f;
    f.services = services;
    f.stockBook = book;
    f.serialMode = serial;
    f.credit = credit;
    return f;
}

SaveFlags withBills()
{
    SaveFlags f = with(false, StockBook::One, false, true);
    f.bills = true;
    return f;
}

SaveFlags linkedGuide()
{
    SaveFlags f;
    f.linkedGuide = true;
    return f;
}

TEST(SavePlanTest, EveryMemberByTypeAndFlags)
{
    struct Case {
        WindowName window;
        DocType type;
        SaveFlags flags;
        const char* plan;
    };
    const Case cases[] = {
        // The sales window: a sale posts everything, a guide books no cash, a proforma
        // writes only its header and lines; services change nothing there.
        {Win::frm_busq_venta, DocType::Factura, {}, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta, DocType::Boleta, {}, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta, DocType::Ticket, {}, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta, DocType::Guia, {}, "numero stock cabecera lineas kardex"},
        {Win::frm_busq_venta, DocType::Proforma, {}, "numero cabecera lineas"},
        {Win::frm_busq_venta, DocType::NotaPedido, {}, "numero stock cabecera lineas kardex"},
        {Win::frm_busq_venta, DocType::NotaCredito, {}, "numero stock cabecera lineas kardex"},
        {Win::frm_busq_venta, DocType::Factura, with(true), "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta, DocType::Factura, with(false, StockBook::Two), "numero stock cabecera lineas caja"},
        {Win::frm_busq_venta, DocType::Factura, with(false, StockBook::One, true),
         "numero stock cabecera lineas series kardex caja"},
        {Win::frm_busq_venta, DocType::Factura, with(false, StockBook::One, false, true),
         "numero stock cabecera lineas kardex"},
        // The two other sales windows post neither stock card nor cash while services
        // are sold, but a guide keeps its stock card.
        {Win::frm_busq_venta2, DocType::Factura, {}, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta2, DocType::Factura, with(true), "numero stock cabecera lineas"},
        {Win::frm_busq_venta3, DocType::Guia, with(true), "numero stock cabecera lineas kardex"},
        // The warehouse guide moves stock and posts its stock card whatever the type.
        {Win::frm_GR_ALMACEN, DocType::Proforma, {}, "numero stock cabecera lineas kardex"},
        // The order windows: a guide moves no stock and posts no stock card.
        {Win::frm_busq_orden, DocType::Guia, {}, "numero cabecera lineas"},
        {Win::frm_busq_guia, DocType::Boleta, with(true), "numero stock cabecera lineas"},
        {Win::frm_busq_gr, DocType::Factura, {}, "numero stock guia de remision lineas kardex caja"},
        {Win::frm_busq_gr, DocType::Guia, {}, "numero guia de remision lineas"},
        // A guide handed over with its invoice keeps the invoice's lines; a credit
        // document of the guide windows saves, with no bills unless a schedule goes with it.
        {Win::frm_busq_gr, DocType::Guia, linkedGuide(), "numero guia de remision"},
        {Win::frm_busq_gr, DocType::Factura, with(false, StockBook::One, false, true),
         "numero stock guia de remision lineas kardex"},
        {Win::frm_busq_orden, DocType::Factura, with(false, StockBook::One, false, true),
         "numero stock cabecera lineas kardex"},
        {Win::frm_busq_venta, DocType::Factura, withBills(), "numero stock cabecera lineas kardex letras"},
        {Win::frm_busq_gr, DocType::Factura, withBills(), "numero stock guia de remision lineas kardex letras"},
        {Win::frm_busq_venta, DocType::Guia, withBills(), "numero stock cabecera lineas kardex"},
        {Win::frm_busq_venta, DocType::Proforma, withBills(), "numero cabecera lineas"},
        // The payments window takes no document number.
        {Win::frm_pagarletra, DocType::Boleta, {}, "stock cabecera lineas kardex caja"},
        // The workshop windows: less on their own documents, a sale's header and lines
        // on a proforma or a guide.
        {Win::frm_PRODUC, DocType::Boleta, {}, "numero stock cabecera kardex"},
        {Win::frm_PRODUC, DocType::Guia, {}, "numero stock cabecera lineas kardex"},
        {Win::frm_INSUMO, DocType::Factura, {}, "stock lineas kardex caja"},
        {Win::frm_INSUMO, DocType::Proforma, {}, "cabecera lineas"},
        {Win::frm_PINTURA, DocType::Boleta, {}, "numero stock cabecera lineas kardex"},
        {Win::frm_PINTURA, DocType::Proforma, {}, "numero cabecera lineas"},
        // The cash desk: its movement log and cash book, then the billed order goes.
        {Win::frm_busq_venta1,
         DocType::Boleta,
         {},
         "numero stock cabecera lineas movimientos libro de caja pedido cobrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + displayName(c.type).toStdString());
        EXPECT_EQ(planText(c.window, c.type, c.flags).toStdString(), c.plan);
    }
}

TEST(SavePlanTest, TheCashDeskModeHandsTheSaleOverInsteadOfSaving)
{
    SaveFlags f;
    f.cashDeskMode = true;
    EXPECT_EQ(planText(Win::frm_busq_venta, DocType::Factura, f), QStringLiteral("a caja"));
    // The warehouse guide runs no checks and saves in any mode; the cash desk is the
    // receiving end.
    EXPECT_EQ(planText(Win::frm_GR_ALMACEN, DocType::Guia, f), QStringLiteral("numero stock cabecera lineas kardex"));
    EXPECT_NE(planText(Win::frm_busq_venta1, DocType::Boleta, f), QStringLiteral("a caja"));
}
