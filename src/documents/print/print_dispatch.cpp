/*
 * Chooses the printed form in two steps: printGroupOf turns a window into a group, and printRoute
 * turns that group and the document type into a route. Both are pure lookups that keep no state
 * and print nothing. The remaining functions supply the fixed message texts and the user-level
 * test.
 */
#include "documents/print/print_dispatch.h"

namespace Documents {

PrintGroup printGroupOf(const WindowName& window)
{
    struct Member {
        const WindowName* name;
        PrintGroup group;
    };
    // The table holds addresses, but the search compares the names they point to, so an equal copy
    // of a window name is found too. A window absent from the table gets None, the same as
    // frm_PRODUC.
    static const Member members[] = {
        {&Win::frm_busq_venta, PrintGroup::Sales},  {&Win::frm_busq_venta2, PrintGroup::Sales},
        {&Win::frm_busq_venta3, PrintGroup::Sales}, {&Win::frm_GR_ALMACEN, PrintGroup::WarehouseGuide},
        {&Win::frm_busq_orden, PrintGroup::Guides}, {&Win::frm_busq_guia, PrintGroup::Guides},
        {&Win::frm_busq_gr, PrintGroup::Guides},    {&Win::frm_INSUMO, PrintGroup::Other},
        {&Win::frm_PINTURA, PrintGroup::Other},     {&Win::frm_pagarletra, PrintGroup::Other},
        {&Win::frm_PRODUC, PrintGroup::None},       {&Win::frm_busq_venta1, PrintGroup::CashDesk},
    };
    for (const Member& m : members)
        if (*m.name == window) return m.group;
    return PrintGroup::None;
}

// The order of the tests matters. The cash desk is settled first, so a credit note there gives
// NoLayout and not CreditNoteRefused. The credit note is tested next, because the two guide groups
// after it ignore the type and would print it on their own form.
PrintRoute printRoute(PrintGroup group, DocType type)
{
    if (group == PrintGroup::None) return PrintRoute::NotHere;
    // The cash desk bills three types: the invoice on its form, the others as a receipt.
    if (group == PrintGroup::CashDesk) {
        if (type == DocType::Factura) return PrintRoute::InvoiceOnPrinter;
        if (type == DocType::Boleta || type == DocType::Ticket) return PrintRoute::ReceiptPreview;
        return PrintRoute::NoLayout;
    }
    if (type == DocType::NotaCredito) return PrintRoute::CreditNoteRefused;
    if (group == PrintGroup::Guides) return PrintRoute::GuideOnPrinter;
    if (group == PrintGroup::WarehouseGuide) return PrintRoute::InvoiceOnPrinter;
    // Only Sales and Other get this far. A Ticket ends in NoLayout here, though the cash desk
    // previews it as a receipt.
    switch (type) {
        case DocType::Factura:
            return PrintRoute::InvoiceOnPrinter;
        case DocType::Boleta:
            return PrintRoute::ReceiptPreview;
        case DocType::NotaPedido:
            return PrintRoute::OrderNotePreview;
        case DocType::Proforma:
            return PrintRoute::ProformaPreview;
        case DocType::Guia:
        case DocType::Ticket:
        case DocType::OrdenProduccion:
        // Already returned above; listed so that the switch names the type without a default.
        case DocType::NotaCredito:
            break;
    }
    return PrintRoute::NoLayout;
}

QString msgNoLayout(DocType type)
{
    return QStringLiteral("El tipo de documento %1 no tiene formato de impresion").arg(displayName(type));
}
QString msgCreditNoteRefused()
{
    return QStringLiteral("La Nota de Credito no tiene formato de impresion: no se imprime como otro documento");
}
QString questionSaveFirst() { return QStringLiteral("Al imprimir se grabaran los datos, desea continuar?"); }
QString questionTitle() { return QStringLiteral("ADVERTENCIA"); }
QString msgNothingToPrint() { return QStringLiteral("no hay datos para imprimir"); }
QString msgTableEditorLevel() { return QStringLiteral("Solo un usuario de nivel 1 puede cambiar esta tabla"); }
// Level 1 exactly: 0 is refused just as 2 is.
bool mayEditPrintTables(int userLevel) { return userLevel == 1; }
QString msgNoPermission() { return QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"); }
QString msgCounterCare() { return QStringLiteral("Debe tener mucho cuidado en modificar estos valores"); }

}  // namespace Documents
