#pragma once
// What each of the shop's twelve document windows changes from the others: one
// constant row per window, read by the document window (which panels it builds, what
// it offers) and by the save plan (what a save writes). A behaviour only some windows
// have is a field with a neutral default; nothing tests a window's name.
#include "documents/model/doc_type.h"
#include "forms/window_names.h"

#include <optional>
#include <span>
#include <vector>

namespace Documents {

enum class LineEditorKind { None, ShareA, ShareB };
enum class SearchPanel { None, Products, WaitingOrders };
// Which products the search by name or code offers, by their group: every group but
// the supplies ("INSUMOS"), or the supplies only.
enum class CategoryFilter { NotInsumos, OnlyInsumos };
// The `mostrar` levels the search by name or code offers: every level but the hidden
// one (3), composites (2) included, or the plain products (1) only.
enum class ShowFilter { NotThree, OnlyOne };
enum class StockDirection { None, Down, Up, InOutByCheck };
enum class StockCard { None, Exit, Entry, ByCheck };
enum class HeaderTable { None, DocVenta, DocGr };
enum class CashPosting { None, PerLine, CashBook };
// The payment options of the header and how the header stores them: "Contado",
// "Letra" or "Cheque" with a hand-over detail; "Contado" or "Credito" with a term in
// days and its due date; "Contado" or "Letra" alone.
// PaymentCodes: the earlier sales header's two-digit `cond_pago`/`forma_pago` codes
// (payment_codes.h), with `saldo` and `estado` by the payment choice.
enum class TermsStyle { CashLetterCheque, CashCreditDays, CashLetter, PaymentCodes };
// The header's `estado`: the payment state and the type rule, or the direction of
// the goods ("INGRESO" / "SALIDA") of a warehouse guide, or a bill settled at the
// cash desk ("cancelado" paid, "Por Cancelar" on credit, with its `saldo`).
enum class HeaderState { Payment, InOut, Settled };

struct DocWindowProfile {
    WindowName name{"", true};
    const char* caption = "";
    // The tag its document headers keep in doc_venta (`ventana`): a window opens,
    // annuls and replaces only headers of its own tag. The sales windows and their
    // two variants share one, as they share their documents.
    const char* owner = "";

    // Types and numbering.
    std::span<const DocType> types{};  // the type list, in its order; empty: no type step
    DocType startType = DocType::Factura;
    DocType newType = DocType::Factura;  // the type "&Nuevo" starts
    bool typeBoxShown = true;
    std::optional<DocType> forcedType{};        // every choice becomes this type
    bool issuesNumbers = true;                  // takes and advances a document counter
    std::optional<Counter> everyTypeCounter{};  // one series whatever type is chosen
    Counter guideCounter = Counter::Guia;       // the series a Guia is numbered from
    bool showsGuideNumber = false;              // the header's guide number from nr_gr
    bool numberEditable = true;                 // the user may type the number
    bool warnsEarlierInvoice = false;           // an invoice number typed below the counter
    bool numberedUnderOrder = false;            // its lines go under the production order's number

    // Panels.
    bool header = true;
    LineEditorKind lineEditor = LineEditorKind::ShareA;
    int gridColumns = 16;
    SearchPanel search = SearchPanel::Products;
    bool totals = true;
    bool statePanel = true;

    // Product search and line entry.
    CategoryFilter category = CategoryFilter::NotInsumos;
    ShowFilter show = ShowFilter::OnlyOne;
    bool nameSearchOnly = false;
    bool listsByGroup = false;  // the products found ordered by group, sub-group and name
    bool searchesAtLoad = false;
    bool refusesZeroStock = true;
    bool priceForcedZero = false;
    bool composites = false;      // composite products lower their components
    bool servicesTarget = false;  // the services pickers add lines here

    // Save.
    bool runsChecks = true;
    bool sendsToCashDesk = true;       // with modo_caja 1 the lines go to the cash desk unsaved
    bool replacesOpenedGuide = false;  // a guide saved again replaces the one opened
    const char* savedMessage = "";     // said after a save; empty: the usual notice
    HeaderTable headerTable = HeaderTable::DocVenta;
    std::span<const DocType> headerOnlyFor{};  // empty: every type writes the header
    CodeSet headerCodes = CodeSet::OneLetter;
    bool sellerByName = false;         // the header keeps the seller's name as chosen, no key
    bool creditTerms = false;          // "Contado"/"Credito": credit writes forma_pago and the due date
    const char* fixedState = "";       // the header's estado whatever the type and terms
    std::optional<int> fixedContab{};  // the header's contab whatever the type
    bool writesLines = true;
    CodeSet lineCodes = CodeSet::OneLetter;
    StockDirection stock = StockDirection::Down;
    bool guideMovesStock = true;
    bool proformaMovesStock = false;
    bool firstStockBookOnly = false;  // STK1 only
    StockCard stockCard = StockCard::Exit;
    CodeSet stockCardCodes = CodeSet::OneLetter;
    bool stockCardWhileServices = true;
    bool movementLog = false;  // a MOVIMIENTOS row instead of the stock card
    CashPosting cash = CashPosting::PerLine;
    CodeSet cashCodes = CodeSet::CashTagOne;
    bool cashWhileServices = true;
    TermsStyle terms = TermsStyle::CashLetterCheque;
    HeaderState headerState = HeaderState::Payment;
    // A credit document without a schedule of its own owes its total on its due date:
    // the save writes it as one bill of the portfolio.
    bool creditOwedAtDueDate = false;
    bool storesDiscount = true;           // the header's `descuento`
    bool serialOnlyInSerialMode = false;  // a line's serial number is stored only with modo_serie 1
    bool movesStoreSeven = false;         // "hacia el 7": store "7" takes the opposite movement

    bool offers(DocType type) const;
    // The series `type` is numbered from in this window (Counter::None: typed only).
    Counter counterFor(DocType type) const;
    // Whether saving `type` writes a header row, and under which code.
    bool writesHeader(DocType type) const;
    QString headerCode(DocType type) const { return code(type, headerCodes); }
    // The value of `owner` a header of this window keeps.
    QString ownerTag() const;
};

// The condition, on a doc_venta row, that the header is the document of the window
// whose ownerTag() is bound to its one placeholder: the header keeps that tag, or none
// (headers stored before the tag was kept are read as every window read them then).
QString ownHeaderCondition();

// The twelve windows, in the order of the design map.
const std::vector<DocWindowProfile>& profiles();
// The row of a window; nullptr for a window that is not a document window.
const DocWindowProfile* profileOf(const WindowName& name);

}  // namespace Documents
