#include "documents/model/profile.h"

#include <algorithm>
#include <array>

namespace Documents {

namespace {

using T = DocType;

constexpr std::array kSalesTypes = {T::Factura, T::Boleta, T::Guia};
constexpr std::array kSalesTypesWide = {T::Factura, T::Boleta, T::Guia, T::NotaPedido, T::Proforma};
constexpr std::array kOrderTypes = {T::Factura, T::Boleta, T::Guia, T::NotaPedido, T::Proforma, T::NotaCredito};
constexpr std::array kWorkshopTypes = {T::Factura, T::Boleta,   T::Guia,       T::NotaPedido,
                                       T::Ticket,  T::Proforma, T::NotaCredito};
constexpr std::array kCashDeskTypes = {T::Factura, T::Boleta, T::Ticket};
constexpr std::array kProformaAndGuide = {T::Proforma, T::Guia};

// The two sales windows with the wider type list: prices of their own, two-letter
// codes everywhere, nothing posted while services are being sold.
DocWindowProfile wideSalesWindow(WindowName name)
{
    return {.name = name,
            .caption = "Documento de ventas",
            .owner = "frm_busq_venta",
            .types = kSalesTypesWide,
            .showsGuideNumber = true,
            .warnsEarlierInvoice = true,
            .sendsToCashDesk = false,
            .headerCodes = CodeSet::TwoLetter,
            .lineCodes = CodeSet::TwoLetter,
            .stockCardCodes = CodeSet::TwoLetter,
            .stockCardWhileServices = false,
            .cashCodes = CodeSet::CashTagTwo,
            .cashWhileServices = false,
            .serialOnlyInSerialMode = true};
}

// The order and order-note windows: a hidden type box starting on a Guia, products
// searched by name, a Guia that moves no stock.
DocWindowProfile orderWindow(WindowName name, const char* caption, const char* owner, CategoryFilter category)
{
    return {.name = name,
            .caption = caption,
            .owner = owner,
            .types = kOrderTypes,
            .startType = T::Guia,
            .newType = T::Boleta,
            .typeBoxShown = false,
            .category = category,
            .nameSearchOnly = true,
            .sendsToCashDesk = false,
            .replacesOpenedGuide = true,
            .sellerByName = true,
            .creditTerms = true,
            .guideMovesStock = false,
            .stockCardWhileServices = false,
            .cashWhileServices = false};
}

// Decided once, where the windows' descriptions disagree:
// - The type is this enum, never the text of a type-code box, so whether such a box
//   read "FA" or "Fa" does not matter: the two-letter windows store "FA", and every
//   reader ignores letter case.
// - "&Nuevo" of the order, order-note, remission-guide and paint windows starts a
//   Boleta, as the type choice and the save describe it.
// - The order window showed the Nota de Pedido number for a Guia but advanced the
//   Guia series: a Guia is shown and numbered from the Guia series there, like
//   everywhere else, so the number shown is the number taken.
// - The warehouse guide lays out every choice as a Guia: its type is a Guia, also
//   after "&Nuevo".
// - A production order has a series of its own (nro_orden_produccion) instead of
//   using up the Boleta numbers, whatever the type list shows; its lines, when a
//   Proforma or a Guia writes them, go under "OP" like its header, so the two meet.
// - A supplies document takes no number of its own: it is noted under its production
//   order's number, header (Proforma, Guia), lines and cash alike; a second Proforma or
//   Guia under one order is refused, as is one whose number another document holds.
// - The paint document writes its header and lines like any document, so it can be
//   opened again and annulled.
// - The payments window numbers bills of exchange only; it takes no document number.
// - The two sales variants save in point-of-sale mode as in any other: neither has
//   the order box a hand-over to the cash desk needs.
// - The warehouse guide's second stock book follows the guide's in/out choice, like
//   the first; store "7" takes the opposite movement on the first book only.
const std::vector<DocWindowProfile> kProfiles = {
    {.name = Win::frm_busq_venta,
     .caption = "Documento de ventas",
     .owner = "frm_busq_venta",
     .types = kSalesTypes,
     .showsGuideNumber = true,
     .warnsEarlierInvoice = true,
     .show = ShowFilter::NotThree,
     .composites = true,
     .servicesTarget = true,
     .headerCodes = CodeSet::TwoLetter,
     .lineCodes = CodeSet::TwoLetter},
    [] {
        DocWindowProfile p = wideSalesWindow(Win::frm_busq_venta2);
        p.terms = TermsStyle::CashCreditDays;
        return p;
    }(),
    [] {
        DocWindowProfile p = wideSalesWindow(Win::frm_busq_venta3);
        p.terms = TermsStyle::CashLetter;
        return p;
    }(),
    {.name = Win::frm_GR_ALMACEN,
     .caption = "GUIA DE ALMACEN",
     .owner = "frm_GR_ALMACEN",
     .types = kSalesTypesWide,
     .startType = T::Guia,
     .newType = T::Guia,
     .forcedType = T::Guia,
     .showsGuideNumber = true,
     .warnsEarlierInvoice = true,
     .totals = false,
     .refusesZeroStock = false,
     .priceForcedZero = true,
     .runsChecks = false,
     .headerCodes = CodeSet::TwoLetter,
     .lineCodes = CodeSet::TwoLetter,
     .stock = StockDirection::InOutByCheck,
     .proformaMovesStock = true,
     .stockCard = StockCard::ByCheck,
     .stockCardCodes = CodeSet::TwoLetter,
     .cashCodes = CodeSet::CashTagTwo,
     .terms = TermsStyle::CashLetter,
     .headerState = HeaderState::InOut,
     .storesDiscount = false,
     .serialOnlyInSerialMode = true,
     .movesStoreSeven = true},
    orderWindow(Win::frm_busq_orden, "ORDEN DE COMPRA", "frm_busq_orden", CategoryFilter::OnlyInsumos),
    orderWindow(Win::frm_busq_guia, "NOTA DE PEDIDO", "frm_busq_guia", CategoryFilter::NotInsumos),
    {.name = Win::frm_busq_gr,
     .caption = "GUIA DE REMISION",
     .owner = "frm_busq_gr",
     .types = kOrderTypes,
     .startType = T::Guia,
     .newType = T::Boleta,
     .typeBoxShown = false,
     .guideCounter = Counter::RemissionGuide,
     .lineEditor = LineEditorKind::None,
     .totals = false,
     .nameSearchOnly = true,
     .headerTable = HeaderTable::DocGr,
     .headerCodes = CodeSet::RemissionGuide,
     .guideMovesStock = false,
     .stockCardWhileServices = false,
     .cashWhileServices = false},
    {.name = Win::frm_pagarletra,
     .caption = "Documento de pagos",
     .startType = T::Boleta,
     .newType = T::Boleta,
     .typeBoxShown = false,
     .issuesNumbers = false,
     .numberEditable = false,
     .header = false,
     .lineEditor = LineEditorKind::ShareB,
     .search = SearchPanel::None},
    {.name = Win::frm_PRODUC,
     .caption = "ORDEN DE PRUCC",
     .owner = "frm_PRODUC",
     .types = kWorkshopTypes,
     .startType = T::Boleta,
     .newType = T::Boleta,
     .everyTypeCounter = Counter::OrdenProduccion,
     .lineEditor = LineEditorKind::ShareB,
     .nameSearchOnly = true,
     .listsByGroup = true,
     .refusesZeroStock = false,
     .sendsToCashDesk = false,
     .savedMessage = "Ahora ingrese la relacion de insumos",
     .headerCodes = CodeSet::ProductionOrder,
     .sellerByName = true,
     .creditTerms = true,
     .fixedState = "Por realizar",
     .fixedContab = 2,
     .writesLines = false,
     .lineCodes = CodeSet::ProductionOrder,
     .stock = StockDirection::Up,
     .stockCard = StockCard::Entry,
     .stockCardCodes = CodeSet::ProductionOrder,
     .cash = CashPosting::None},
    {.name = Win::frm_INSUMO,
     .caption = "Documento de INSUMOS",
     .owner = "frm_INSUMO",
     .types = kWorkshopTypes,
     .startType = T::Factura,
     .newType = T::Boleta,
     .issuesNumbers = false,
     .numberEditable = false,
     .numberedUnderOrder = true,
     .lineEditor = LineEditorKind::ShareB,
     .category = CategoryFilter::OnlyInsumos,
     .searchesAtLoad = true,
     .sendsToCashDesk = false,
     .headerOnlyFor = kProformaAndGuide,
     .sellerByName = true,
     .creditTerms = true,
     .lineCodes = CodeSet::ProductionOrder,
     .stockCardCodes = CodeSet::ProductionOrder,
     .stockCardWhileServices = false,
     .cashCodes = CodeSet::ProductionOrder,
     .cashWhileServices = false},
    {.name = Win::frm_PINTURA,
     .caption = "Documento de PINTURAS",
     .owner = "frm_PINTURA",
     .types = kWorkshopTypes,
     .startType = T::Boleta,
     .newType = T::Boleta,
     .typeBoxShown = false,
     .lineEditor = LineEditorKind::ShareB,
     .totals = false,
     .refusesZeroStock = false,
     .sendsToCashDesk = false,
     .sellerByName = true,
     .creditTerms = true,
     .stock = StockDirection::Up,
     .stockCard = StockCard::Entry,
     .stockCardWhileServices = false,
     .cash = CashPosting::None},
    {.name = Win::frm_busq_venta1,
     .caption = "CAJA",
     .owner = "frm_busq_venta1",
     .types = kCashDeskTypes,
     .startType = T::Boleta,
     .newType = T::Boleta,
     .numberEditable = false,
     .lineEditor = LineEditorKind::ShareB,
     .gridColumns = 11,
     .search = SearchPanel::WaitingOrders,
     .firstStockBookOnly = true,
     .stockCard = StockCard::None,
     .movementLog = true,
     .cash = CashPosting::CashBook,
     .headerState = HeaderState::Settled,
     .creditOwedAtDueDate = true},
};

}  // namespace

bool DocWindowProfile::offers(DocType type) const { return std::ranges::find(types, type) != types.end(); }

Counter DocWindowProfile::counterFor(DocType type) const
{
    if (!issuesNumbers) return Counter::None;
    if (everyTypeCounter) return *everyTypeCounter;
    if (type == DocType::Guia) return guideCounter;
    return counterOf(type);
}

bool DocWindowProfile::writesHeader(DocType type) const
{
    if (headerTable == HeaderTable::None) return false;
    return headerOnlyFor.empty() || std::ranges::find(headerOnlyFor, type) != headerOnlyFor.end();
}

QString ownHeaderCondition() { return QStringLiteral("(ventana = ? OR ventana IS NULL)"); }

QString DocWindowProfile::ownerTag() const { return QString::fromLatin1(owner); }

const std::vector<DocWindowProfile>& profiles() { return kProfiles; }

const DocWindowProfile* profileOf(const WindowName& name)
{
    for (const DocWindowProfile& p : kProfiles)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace Documents
