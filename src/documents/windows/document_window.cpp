#include "documents/windows/document_window.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "base/state.h"
#include "catalog/products.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/handover_panel.h"
#include "documents/panels/instalments_panel.h"
#include "documents/panels/payment_terms_panel.h"
#include "documents/save/numbering.h"
#include "documents/save/save.h"
#include "documents/windows/earlier_handlers.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "partners/parties.h"
#include "partners/party_combo.h"
#include "partners/pick_list.h"
#include "shell/backup_rotation.h"
#include "shell/hotel_menu.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Documents {

namespace {
// The earlier bookkeeping every member keeps with no control raising it, and the two
// earlier invoice layouts of every member but the cash desk, after the member's own.
std::vector<const char*> withEarlier(std::vector<const char*> own, bool invoiceLayouts = true)
{
    for (const char* name : EarlierHandlers::names(invoiceLayouts)) own.push_back(name);
    return own;
}

// The order and the order-note windows differ in their documents' types and in column 2
// of the products found: the order-note window shows it beside the description and
// writes it before the description of the line; the order window does neither.
WindowRow orderWindow(const WindowName& name, DocSearch::BeforeName columnTwo)
{
    const DocSearch::GridStyle grid{.beside = columnTwo};
    return {.name = name,
            .lineEditor = &LineEditorConfig::orders,
            .customerList = Win::frmclientes2,
            .creditCaption = "Credito",
            .chequeOption = false,
            .laysOutByType = true,
            .invoiceAndBoletaLaidOut = false,
            .billsButton = "pagar con letras >",
            .counterEditor = true,
            .wordsBox = true,
            .accept = AcceptButton::CloseSearch,
            .acceptCaption = "&Aceptar  pedido",
            .searchGrid = grid,
            .articleAfterColumn2 = columnTwo,
            .services = ServicesButton::Shown,
            .numberButton = true,
            .guideNumberButton = true,
            .conversionButtons = true,
            .codeBox = true,
            .spareHandlers = withEarlier({"Text34_KeyPress", "Label66_Click", "ocultar_Frame9"})};
}
}  // namespace

const std::vector<WindowRow>& windowRows()
{
    static const std::vector<WindowRow> rows = {
        {.name = Win::frm_busq_venta,
         .lineEditor = &LineEditorConfig::salesWithSerial,
         .customerOrigin = "busq_venta",
         .handOverOptions = true,
         .showsLowStock = true,
         .laysOutByType = true,
         .billsButton = "formulario de letras >",
         .wordsBox = true,
         .accept = AcceptButton::AcceptOrder,
         .acceptCaption = "&Aceptar  pedido",
         .groupSearch = DocSearch::GroupSearch::WithDescription,
         .searchGrid = {.beside = DocSearch::BeforeName::Always, .showsKind = true},
         .articleAfterColumn2 = DocSearch::BeforeName::OnAlternativeGrid,
         .searchButtonShown = true,
         .repeat = RepeatButton::Shown,
         .services = ServicesButton::Shown,
         .numberButton = true,
         .conversionButtons = true,
         .spareHandlers = withEarlier({"Label66_Click", "Command14_Click"})},
        {.name = Win::frm_busq_venta2,
         .customerOrigin = "busq_venta2",
         .creditCaption = "Credito",
         .chequeOption = false,
         .dueDateFromTerm = true,
         .showsLowStock = true,
         .simpleHidesTaxAndSeller = true,
         .laysOutByType = true,
         .paymentOnInvoice = PaymentOnInvoice::Always,
         .percentDiscount = PercentDiscountBox::EnterInBox,
         .priceList = true,
         .billsButton = "formulario de letras >",
         .wordsBox = true,
         .accept = AcceptButton::AcceptOrder,
         .acceptCaption = "&Aceptar  pedido",
         .groupSearch = DocSearch::GroupSearch::OneQuery,
         .searchGrid = {.beside = DocSearch::BeforeName::OnAlternativeGrid, .hidesMinStock = true},
         .articleAfterColumn2 = DocSearch::BeforeName::OnAlternativeGrid,
         .searchButtonShown = true,
         .repeat = RepeatButton::Shown,
         .services = ServicesButton::Shown,
         .conversionButtons = true,
         .codeBox = true,
         .barcodeButton = "Command14",
         .optionsPanel = false,
         .exchangeRateCaption = "T. Cambio:",
         .spareHandlers = withEarlier({"Command37_Click", "Option3_Click", "Option4_Click"}),
         .earlierCodes = EarlierActions::Codes::TwoLetter},
        {.name = Win::frm_busq_venta3,
         .customerOrigin = "busq_venta3",
         .chequeOption = false,
         .takesMenuPreset = false,
         .showsLowStock = true,
         .simpleHidesTaxAndSeller = true,
         .laysOutByType = true,
         .paymentOnInvoice = PaymentOnInvoice::Never,
         .invoiceAmountsNeedInstallationOne = true,
         .percentDiscount = PercentDiscountBox::Button,
         .wordsBox = true,
         .accept = AcceptButton::AcceptOrder,
         .acceptCaption = "&Aceptar  pedido",
         .acceptEnablesSave = false,
         .groupSearch = DocSearch::GroupSearch::OneQuery,
         .searchGrid = {.beside = DocSearch::BeforeName::OnAlternativeGrid},
         .articleAfterColumn2 = DocSearch::BeforeName::OnAlternativeGrid,
         .repeat = RepeatButton::Hidden,
         .services = ServicesButton::Shown,
         .exchangeRateCaption = "Tipo Cambio:",
         .spareHandlers = withEarlier({"Text34_KeyPress", "Command37_Click", "Option3_Click", "Option4_Click"}),
         .earlierCodes = EarlierActions::Codes::TwoLetter},
        {.name = Win::frm_GR_ALMACEN,
         .lineEditor = &LineEditorConfig::storeGuide,
         .customerOrigin = "GR_ALMACEN",
         .chequeOption = false,
         .dailyBackup = false,
         .takesMenuPreset = false,
         .typeBoxWaitsForNew = true,
         .newButtonShown = false,
         .asksLowStock = true,
         .laysOutByType = true,
         .paymentOnInvoice = PaymentOnInvoice::Never,
         .taxSwitchOnGuide = false,
         .warehouseChoices = true,
         .accept = AcceptButton::SaveAndStartNew,
         .acceptCaption = "GRABAR",
         .groupSearch = DocSearch::GroupSearch::OneQuery,
         .searchGrid = {.beside = DocSearch::BeforeName::OnAlternativeGrid},
         .articleAfterColumn2 = DocSearch::BeforeName::OnAlternativeGrid,
         .searchButtonShown = true,
         .repeat = RepeatButton::Shown,
         .services = ServicesButton::Hidden,
         .exchangeRateCaption = "Tipo Cambio:",
         .spareHandlers = withEarlier({"Command37_Click"}),
         .earlierCodes = EarlierActions::Codes::TwoLetter},
        orderWindow(Win::frm_busq_orden, DocSearch::BeforeName::Never),
        orderWindow(Win::frm_busq_guia, DocSearch::BeforeName::Always),
        {.name = Win::frm_PRODUC,
         .lineEditor = &LineEditorConfig::production,
         .creditCaption = "Credito",
         .chequeOption = false,
         .paymentTerms = PaymentTerms::WithDueDateBox,
         .accept = AcceptButton::SaveAndNoteSupplies,
         .acceptCaption = "Anotar los insumos",
         .numberCaption = "ORDEN DE PRODUCCION NRO:",
         .searchPrompt = "Buscar producto:",
         .editorAcceptCaption = "ACEPTAR",
         .suppliesWindow = Win::frm_INSUMO,
         .gridHeaders = {{1, " PRODUCTO"}, {3, "Stock"}, {4, "--"}},
         .gridWidths = {{0, 2}, {2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {9, 2}, {8, 100}, {1, 5500}, {3, 2000},
                        {10, 1000}, {11, 1000}},
         .searchGrid = {.production = true},
         .articleAfterColumn2 = DocSearch::BeforeName::Always,
         .codeBox = true,
         .spareHandlers = withEarlier({"Text34_KeyPress", "Command37_Click", "Command31_Click", "Check1_Click",
                                       "Command36_Click", "Command19_Click"})},
        {.name = Win::frm_INSUMO,
         .lineEditor = &LineEditorConfig::supplies,
         .creditCaption = "Credito",
         .chequeOption = false,
         .paymentTerms = PaymentTerms::WithDueDateBox,
         .instalments = true,
         .counterEditor = true,
         .accept = AcceptButton::SaveDocument,
         .acceptCaption = "&Grabar la orden",
         .numberCaption = "OP Nro.",
         .searchPrompt = "Ingrese nombre del Insumo:",
         .gridHeaders = {{1, " INSUMO"}, {4, "Costo Unit"}, {7, "Costo"}},
         .gridWidths = {{0, 2}, {2, 2}, {5, 2}, {6, 2}, {9, 2}, {10, 2}, {8, 100}, {1, 3500}, {3, 1000}, {4, 1000},
                        {7, 1000}, {11, 1000}},
         .focusResultsOnActivate = true,
         .services = ServicesButton::Shown,
         .numberButton = true,
         .conversionButtons = true,
         .codeBox = true,
         .barcodeButton = "Command4",
         .spareHandlers = withEarlier({"ocultar_Frame9"})},
        {.name = Win::frm_busq_venta1,
         .lineEditor = &LineEditorConfig::cashDesk,
         .cashCaption = "Cancelado",
         .creditCaption = "Opciones de Pago",
         .paymentTerms = PaymentTerms::DueDateShown,
         .takesMenuPreset = false,
         .accept = AcceptButton::CloseOrders,
         .acceptCaption = "&Aceptar Compra",
         .acceptFollowsLines = false,
         .gridHeaders = {{10, "Unid. medida"}},
         .gridWidths = {{0, 2}, {2, 2}, {10, 1000}},
         .newWhileEntering = true,
         .toolbarCommands = false,
         .spareHandlers = withEarlier({"txtbusqueda_KeyPress"}, false),
         .earlierCodes = EarlierActions::Codes::CashDesk},
        {.name = Win::frm_PINTURA,
         .lineEditor = &LineEditorConfig::paint,
         .creditCaption = "Credito",
         .chequeOption = false,
         .instalments = true,
         .counterEditor = true,
         .wordsBox = true,
         .accept = AcceptButton::CloseSearch,
         .acceptCaption = "&Aceptar  pedido",
         .numberCaption = "Nro. doc.",
         .searchPrompt = "Ingrese nombre del producto:",
         .gridHeaders = {{1, " PRODUCTO"}, {4, "--"}},
         .gridWidths = {{0, 2}, {2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {9, 2}, {8, 100}, {1, 4500}, {3, 1000},
                        {10, 1000}, {11, 1000}},
         .services = ServicesButton::Shown,
         .numberButton = true,
         .conversionButtons = true,
         .codeBox = true,
         .barcodeButton = "Command4",
         .spareHandlers = withEarlier({"ocultar_Frame9"})},
        {.name = Win::frm_busq_gr,
         .creditCaption = "Credito",
         .chequeOption = false,
         .searchGrid = {.beside = DocSearch::BeforeName::Always},
         .articleAfterColumn2 = DocSearch::BeforeName::Always,
         .services = ServicesButton::Shown,
         .conversionButtons = true,
         .spareHandlers = withEarlier({"Text34_KeyPress", "Command37_Click", "ocultar_Frame9"})},
    };
    return rows;
}

QString rateMissingMessage()
{
    return QStringLiteral(
        "No se pudo leer el tipo de cambio del día (dol.txt). "
        "Ingréselo al iniciar la sesión; hasta entonces no se convierten precios en dólares.");
}
QString noCustomersMessage() { return QStringLiteral("Hay cero clientes, Debe haber por lo menos un cliente"); }

namespace {

// The rate the welcome window took at the login, when it took one (a point of sale's
// sellers start without it).
std::optional<Totals::Decimal> loginRate()
{
    if (!(g.tipo_cambio > 0)) return std::nullopt;
    return Totals::decimalFromText(singleText(g.tipo_cambio));
}

// A pick list's record as the document keeps it: every field, an empty one empty.
Customer customerOf(const PartyPick& pick)
{
    const Parsed<Percent> discount = parsePercent(pick.descuento.trimmed(), QStringLiteral("El descuento"));
    return {.id = pick.id,
            .name = pick.nombre,
            .address = pick.direccion,
            .phone = pick.telefono,
            .fax = pick.fax,
            .ruc = pick.ruc,
            .discount = discount.value.value_or(Percent{})};
}

// The names of a kind's pick-list source; an unreadable table lists nothing (its
// details go to the error log).
QStringList namesOf(PartyKind kind)
{
    try {
        return Parties::names(kind);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return {};
    }
}

// The anonymous customer when the table has none of that name: no customer record.
Customer anonymousCustomer()
{
    Customer c;
    c.id = QStringLiteral("0");
    c.name = anonymousName();
    return c;
}

}  // namespace

DocumentWindow::DocumentWindow(const WindowRow& row)
    : Form(row.name.str()), row_(row), profile_(*profileOf(row.name))
{
    setWindowTitle(QString::fromUtf8(profile_.caption));
    auto* layout = new QVBoxLayout(this);

    if (profile_.header) {
        header_ = new HeaderPanel(this);
        layout->addWidget(header_);
        customers_ = new PartyCombo(header_->Combo6, PartyKind::Customer);
        connect(header_->Combo1, &QComboBox::activated, this, Forms::guarded([this] { chooseType(); }));
        connect(header_->Text4, &QLineEdit::textChanged, this, [this] { showRucWarning(); });
        connect(header_->Combo6, &QComboBox::activated, this, Forms::guarded([this] { chooseCustomer(); }));
        connect(header_->Combo5, &QComboBox::activated, this, Forms::guarded([this] { chooseSeller(); }));
        connect(header_->Command2, &QPushButton::clicked, this, Forms::guarded([this] { openCustomerList(); }));
        Forms::onEnter({header_->Text41}, [this] { openCustomerList(); });
        registerHandler(QStringLiteral("Command2"), [this] { openCustomerList(); });
        connect(header_->Txtnro, &QLineEdit::editingFinished, this, Forms::guarded([this] { checkNumber(); }));
        // Pressed by the windows that turn their document into an invoice.
        registerHandler(QStringLiteral("Command35"), [this] {
            clearPreset();
            header_->Combo1->setCurrentText(displayName(DocType::Factura));
            chooseType();
        });
        header_->Combo1->setVisible(profile_.typeBoxShown);
        if (row_.handOverOptions) {
            // Kept out of sight: the sale goes "Contraentrega" unless the program chooses another.
            handOver_ = new HandOverPanel(this, doc_);
            handOver_->hide();
            layout->addWidget(handOver_);
        }
    }
    if (profile_.search == SearchPanel::Products) {
        search_ = new ProductSearchPanel(
            this, doc_, profile_, *this,
            {.groupSearch = row_.groupSearch,
             .sellsPackages = row_.percentDiscount == PercentDiscountBox::None,
             .grid = row_.searchGrid,
             .articleAfterColumn2 = row_.articleAfterColumn2});
        layout->addWidget(search_);
        registerHandler(QStringLiteral("cmdbuscar"), [this] { search_->search(); });
    }
    if (profile_.lineEditor != LineEditorKind::None) {
        LineEditorConfig rules = lineRulesOf(profile_, row_.lineEditor());
        rules.listsPrices = row_.priceList;
        editor_ = new LineEditorPanel(this, doc_, rules, *this);
        auto* row2 = new QHBoxLayout;
        row2->addWidget(editor_, 1);
        row2->addWidget(editor_->addAcceptButton(this));
        registerHandler(QStringLiteral("Command23"), [this] { editor_->acceptLine(); });
        layout->addLayout(row2);
    }
    grid_ = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    layout->addWidget(grid_, 1);
    if (profile_.totals) {
        totals_ = new TotalsPanel(this, row_.percentDiscount != PercentDiscountBox::None);
        layout->addWidget(totals_);
        totals_->changed = [this] { computeTotals(); };
    }
    buildVariantControls(layout);
    auto* buttons = new QHBoxLayout;
    if (editor_) {
        // The line editor's own buttons, under the grid.
        buttons->addWidget(editor_->addModifyButton(this));
        registerHandler(QStringLiteral("Command3"), [this] { editor_->modifyLine(); });
        buttons->addWidget(editor_->addDeleteButton(this));
        registerHandler(QStringLiteral("Command13"), [this] { editor_->deleteLine(); });
    }
    if (totals_) {
        // The options: the IGV mode and the tax switch, shown and hidden again.
        QPushButton* options = addButton(QStringLiteral("Command33"), QStringLiteral("&Opciones"), [this] {
            const bool open = totals_->Frame7->isHidden();
            totals_->Frame7->setVisible(open);
            totals_->Frame11->setVisible(open);
            if (auto* b = control<QPushButton>(QStringLiteral("Command33")))
                b->setText(open ? QStringLiteral("Cerrar opc.") : QStringLiteral("&Opciones"));
        });
        buttons->addWidget(options);
    }
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("cmdnuevo"), QStringLiteral("&Nuevo"), [this] { startNewDocument(); }));
    buttons->addWidget(addButton(QStringLiteral("Command29"), QStringLiteral("&Grabar"), [this] {
        const bool savedBefore = doc_.flags.save == SaveMark::Saved;
        save();
        // The total in words, for a document this press saved, unless a proforma or a guide.
        if (!savedBefore && doc_.flags.save == SaveMark::Saved && doc_.header.type != DocType::Proforma &&
            doc_.header.type != DocType::Guia)
            spellWords();
    }));
    buildMemberControls(buttons);
    buildServicesButton(buttons);
    buildAnnulControls(buttons);
    addPrintButtons(buttons);
    if (profile_.search == SearchPanel::WaitingOrders) buildCashDesk(layout);
    buttons->addWidget(addButton(QStringLiteral("Command12"), QStringLiteral("&Salir"), [this] { leave(); }));
    buildOpenControls(layout, buttons);
    layout->addLayout(buttons);
    registerHandler(QStringLiteral("CMDCALCULAR"), [this] { computeTotals(); });
    buildLinks(layout);
    if (profile_.statePanel) {
        state_ = new StatePanel(this);
        layout->addWidget(state_);
    }
    wireCore();
    wireSmallHandlers();
    buildSearchExtras();
    buildStateControls();
    buildSpareHandlers();
    buildEarlierHandlers();
    resize(1180, kTallest);
}

void DocumentWindow::Form_Load()
{
    centerOnScreen();
    doc_ = DocumentState{};
    if (search_) search_->forgetFound();
    if (editor_) editor_->forgetProduct();
    // A window opened by the stock listing: the mark is consumed.
    const bool fromListing = g.desde_listado == QLatin1String("SI");
    if (fromListing) g.desde_listado.clear();
    if (g.nivel_usuario != 1 && row_.dailyBackup) showOutcome(copiar_backup(g.ruta_datos, Clock::today()));

    // The rate: the day's file, else the one the login took, which an unreadable file
    // never overwrites. A window without either still takes documents in soles.
    // The installation's IGV rate, read by every figure of the window.
    const Totals::RateSetting tax = Totals::installationTaxRate();
    takeSettings({.rate = FigureSettings::current().rate, .taxRate = tax.rate});
    if (!settings_.rate && !loginRate()) msgbox(rateMissingMessage());
    showOutcome(tax);

    doc_.header.date = Clock::today();
    doc_.header.type = profile_.startType;
    doc_.flags.save = SaveMark::None;
    loadVariantControls();
    drawGrid();
    if (!header_) return;
    header_->txtfecha->setText(Clock::today().toString(QStringLiteral("dd - MM - yyyy")));
    header_->Combo1->clear();
    for (DocType t : profile_.types) header_->Combo1->addItem(displayName(t));
    header_->Combo1->setCurrentText(displayName(profile_.startType));
    header_->Combo3->clear();
    header_->Combo3->addItems({QStringLiteral("Soles"), QStringLiteral("Dolares")});
    header_->Text39->setText(QStringLiteral("1"));
    doc_.header.seller.id = QStringLiteral("1");
    proposeNumber();

    // Each name keeps its customer's key: two customers of one name stay two.
    if (!customers_->fill()) {
        msgbox(noCustomersMessage());
        return;
    }
    // No customer chosen: the anonymous customer, shown as such, never the first row.
    const std::optional<PartyPick> anonymous = Parties::find(PartyKind::Customer, anonymousName());
    anonymous_ = anonymous ? customerOf(*anonymous) : anonymousCustomer();
    showOpeningCustomer();
    if (handOver_) handOver_->reset();

    const QStringList sellers = namesOf(PartyKind::Seller);
    if (!sellers.isEmpty()) {
        header_->Combo5->clear();
        header_->Combo5->addItems(sellers);
    }
    showOpeningSeller();
    // A menu that fixed the type shows it as text in the list's place.
    preset_.reset();
    if (!g.tipo_doc_menu.isEmpty() && row_.takesMenuPreset) {
        preset_ = typeFromName(g.tipo_doc_menu);
        header_->typeLabel->setText(g.tipo_doc_menu);
        header_->typeLabel->show();
        header_->Combo1->hide();
    }
    if (search_ && g.busqueda_producto == 1) search_->Label53->setText(QStringLiteral("Ingrese codigo de producto"));
    if (search_) {
        // The serial switch is this window's own: another window opening leaves it alone.
        const bool serials = DocSearch::serialSwitchAtOpening({.modo_inventario = qint16(g.modo_inventario),
                                                               .rubro_negocio = qint16(g.rubro_negocio),
                                                               .followsBusinessKind = row_.serialFollowsBusinessKind,
                                                               .fromStockListing = fromListing});
        search_->openWith(serials);
        if (editor_) editor_->showWarranty(serials);
    }
    if (row_.laysOutByType) {
        // As the window is drawn, before its first type is laid out.
        const bool shown = row_.paymentOnInvoice == PaymentOnInvoice::Always;
        for (QWidget* w : {static_cast<QWidget*>(header_->Option1), static_cast<QWidget*>(header_->Option2),
                           static_cast<QWidget*>(header_->Option9)})
            w->setVisible(shown && (w != header_->Option9 || row_.chequeOption));
        if (totals_) {
            totals_->showSubTotalLine(shown);
            totals_->showTaxLine(shown);
        }
    }
    chooseType();
    if (row_.showsLowStock && g.alerta_stock_minimo == 1) {
        // The products below their minimum stock are listed beside the window.
        const HotelMenu::LowStockOutcome low = HotelMenu::checkLowStock();
        showOutcome(low);
        if (low.below) {
            g.listado_desde_venta = QStringLiteral("BUS");
            Forms::show(Win::frmlistado2);
        }
    }
    applySettings();
    if (search_) search_->load();
    memberLoad();
}

void DocumentWindow::applySettings()
{
    const auto hide = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
    };
    if (g.modo_inventario == 2) {
        if (header_) {
            header_->Combo3->setCurrentText(QStringLiteral("Dolares"));
            chooseCurrency();
        }
        if (totals_) totals_->Frame11->show();
    }
    // A business installation keeps the entry simple; past its first kind, simpler still.
    const int installation = g.tipo_instalacion.left(1).toInt();
    if (installation > 0)
        hide({"Text30", "Text35", "Label35", "Label40_0", "Text36", "Label41", "Combo3", "Label38", "Text33"});
    // A business sells whole packages, unless it sells loose units too: then it opens the
    // packages they come out of, and chooses the package or the unit, as a hotel does.
    if (!Products::looseUnitsSold(g.tipo_instalacion, g.modo_series)) hide({"Frame6"});
    if (installation > 1)
        hide({"Text6", "Label15", "Command33", "Command3", "Command13", "TxtDesc", "Label60", "cmdnuevo"});
    if (g.ventas_solo_consulta == 1) {
        if (search_) search_->hide();
        if (header_) header_->Command28->hide();  // the search stays away
        if (auto* save = control<QPushButton>(QStringLiteral("Command29"))) save->setEnabled(false);
    }
}

void DocumentWindow::clearPreset()
{
    // The list comes back, so the type shown is always the type saved.
    preset_.reset();
    if (!header_) return;
    header_->typeLabel->hide();
    header_->Combo1->setVisible(profile_.typeBoxShown);
}

void DocumentWindow::chooseType()
{
    if (!header_) return;
    const std::optional<DocType> type = preset_ ? preset_ : typeFromName(header_->Combo1->currentText());
    if (!type) return;
    doc_.header.type = profile_.forcedType.value_or(*type);
    // A window that lays out every choice as one type shows that type.
    if (profile_.forcedType) header_->Combo1->setCurrentText(displayName(*profile_.forcedType));
    doc_.storedTotals.reset();  // figures of another type are worked out again
    proposeNumber();
    layOutType(true);
    computeTotals();
    showRucWarning();
}

void DocumentWindow::showRucWarning()
{
    if (!header_) return;
    const std::optional<QString> warning = DocumentSave::missingRucWarning(doc_.header.type, header_->Text4->text());
    header_->rucWarning->setText(warning.value_or(QString()));
    header_->rucWarning->setVisible(warning.has_value() && !header_->Text4->isHidden());
}

void DocumentWindow::proposeNumber()
{
    if (!header_ || !doc_.header.type) return;
    const Numbering::Proposal p = Numbering::propose(Db::get(QStringLiteral("daz")), profile_, *doc_.header.type);
    proposal_ = p.number;
    header_->Txtnro->setText(p.number ? QString::number(*p.number) : QString());
    if (profile_.showsGuideNumber) header_->Tguia->setText(p.guideNumber ? QString::number(*p.guideNumber) : QString());
    if (!p.ok) showOutcome(p);
    showOrderNumber();
}

void DocumentWindow::checkNumber()
{
    if (!doc_.header.type || !profile_.numberEditable) return;
    const QString typed = header_->Txtnro->text();
    if (typed.trimmed().isEmpty() || Numbering::parseTyped(typed) == proposal_) return;
    const Outcome checked = Numbering::checkTyped(Db::get(QStringLiteral("daz")), profile_, *doc_.header.type, typed);
    // A number refused is not left in the box for the save to try: the proposal is back.
    if (!checked) header_->Txtnro->setText(proposal_ ? QString::number(*proposal_) : QString());
    showOutcome(checked);
}

void DocumentWindow::showCustomer()
{
    const Customer& c = doc_.header.customer;
    header_->Text2->setText(c.id);
    header_->Text41->setText(c.name);
    header_->Text28->setText(c.address);
    header_->Text10->setText(c.phone);
    header_->Text19->setText(c.fax);
    header_->Text4->setText(c.ruc);
    header_->Label31->setText(percentPlainText(c.discount));
    header_->Combo6->setEditText(c.name);
    showRucWarning();
}

void DocumentWindow::takeParty(const PartyPick& pick)
{
    if (!header_) return;
    if (pick.kind == PartyKind::Customer) {
        doc_.header.customer = customerOf(pick);
        showCustomer();
        header_->Combo5->setFocus();
    } else if (pick.kind == PartyKind::Seller) {
        doc_.header.seller = {pick.id, pick.nombre};
        header_->Text39->setText(pick.id);
        header_->Combo5->setEditText(pick.nombre);
        if (editor_) editor_->Text12->setFocus();
    }
}

void DocumentWindow::chooseCustomer()
{
    // A name chosen from the list is that row's customer; a name typed, the first of it.
    const std::optional<QString> chosen = customers_->chosenId();
    const std::optional<PartyPick> pick = chosen ? Parties::findById(PartyKind::Customer, *chosen)
                                                 : Parties::find(PartyKind::Customer, header_->Combo6->currentText());
    if (pick) takeParty(*pick);
    header_->Combo5->setFocus();
}

void DocumentWindow::chooseSeller()
{
    if (const std::optional<PartyPick> pick = Parties::find(PartyKind::Seller, header_->Combo5->currentText()))
        takeParty(*pick);
}

void DocumentWindow::showOpeningCustomer()
{
    doc_.header.customer = anonymous_;
    showCustomer();
    // A document opens with the tax-number filler in the R.U.C. box.
    if (header_->Text4->text().isEmpty()) header_->Text4->setText(taxNumberFiller());
}

void DocumentWindow::showOpeningSeller()
{
    // The first seller of the list, as the window opened; none listed, the default seller.
    QComboBox* list = header_->Combo5;
    if (list->count() > 0) {
        list->setCurrentIndex(0);
        list->setEditText(list->itemText(0));
    } else {
        list->setEditText(QString());
    }
    takeShownSeller();
}

void DocumentWindow::takeShownSeller()
{
    doc_.header.seller = {QStringLiteral("1"), {}};
    if (const QString shown = header_->Combo5->currentText(); !shown.isEmpty())
        if (const std::optional<PartyPick> pick = Parties::find(PartyKind::Seller, shown))
            doc_.header.seller = {pick->id, pick->nombre};
    header_->Text39->setText(doc_.header.seller.id);
}

void DocumentWindow::openCustomerList()
{
    g.form_origen_cliente = QString::fromLatin1(row_.customerOrigin);
    PickList::openFor(row_.customerList, profile_.name);
}

void DocumentWindow::takeListingProduct(const ListingPick& pick)
{
    if (!search_) return;
    if (pick.warehouseEntry) setIncoming(true);
    search_->txtbusqueda->setText(pick.text);
    (pick.byCode ? search_->Optcod : search_->OptNom)->setChecked(true);
    search_->search();
}

const std::vector<ProductPick>& DocumentWindow::found() const
{
    static const std::vector<ProductPick> none;
    return search_ ? search_->found() : none;
}

void DocumentWindow::acceptFound(int index)
{
    if (search_) search_->acceptFound(index);
}

bool DocumentWindow::listsSerialItems() const { return search_ && search_->listsSerialItems(); }

bool DocumentWindow::takeFound(const ProductPick& pick) { return editor_ && editor_->take(pick); }

void DocumentWindow::showArticle() { editor_->Text12->setText(doc_.editor.article); }
void DocumentWindow::showQuantity() { editor_->Text11->setText(doc_.editor.quantity); }
void DocumentWindow::showWarranty() { editor_->Tgaran->setCurrentText(doc_.editor.warranty); }
void DocumentWindow::focusQuantity() { editor_->Text11->setFocus(); }
void DocumentWindow::addLine() { runHandler(QStringLiteral("Command23")); }

void DocumentWindow::readEditor()
{
    if (editor_) editor_->read();
}

void DocumentWindow::showEditor()
{
    if (editor_) editor_->show();
}

int DocumentWindow::chosenRow() const { return grid_->Row(); }

void DocumentWindow::lineHanded()
{
    if (state_) state_->Text18->setText(QStringLiteral("grabar"));
}

void DocumentWindow::linesChanged()
{
    drawGrid();
    computeTotals();
}

void DocumentWindow::drawGrid()
{
    const DocumentView view(
        doc_, profile_.gridColumns == kCashDeskColumns ? DocumentView::Grid::CashDesk : DocumentView::Grid::Lines);
    grid_->setCols(profile_.gridColumns);
    grid_->setRows(view.lineCount() + 2);  // the header, the lines and the free row
    grid_->setFixedRows(1);
    for (int c = 0; c < profile_.gridColumns; ++c) {
        grid_->setTextMatrix(0, c, gridHeader(c));
        grid_->setTextMatrix(view.lineCount() + 1, c, QString());
    }
    for (int i = 0; i < view.lineCount(); ++i)
        for (int c = 0; c < profile_.gridColumns; ++c) grid_->setTextMatrix(i + 1, c, view.cell(i, c));
    grid_->setColWidth(0, 500);
    grid_->setColWidth(1, 4200);
    constexpr int kFirstDataColumn = 8;  // the product's code, its use, units, ...
    for (int c = kFirstDataColumn; c < profile_.gridColumns; ++c) grid_->setColWidth(c, 2);
    for (const auto& [c, twips] : row_.gridWidths) grid_->setColWidth(c, twips);
    grid_->fitColumns();
    updateAcceptButton();
    if (search_) search_->showStockBook();
    if (header_) header_->Combo3->setEnabled(!doc_.flags.currencyLocked);
}

void DocumentWindow::takeSettings(const FigureSettings::Settings& s)
{
    settings_ = s;
    if (s.rate) g.tipo_cambio = float(double(s.rate->micros) / double(Totals::kMicros));
    rate_ = s.rate ? *s.rate : loginRate().value_or(Totals::Decimal{});
    taxRate_ = s.taxRate;
    if (totals_) totals_->setTaxRate(taxRate_);
}

Totals::Result DocumentWindow::totals() const
{
    if (totals_) return totals_->figures(doc_, rate_, percentDiscount_);
    Totals::Input in = totalsInput(doc_, rate_);
    in.discountPercent = percentDiscount_;
    in.taxRate = taxRate_;
    return Totals::compute(in);
}

void DocumentWindow::computeTotals()
{
    if (!totals_) return;
    const Outcome refreshed = totals_->refresh(doc_, rate_, percentDiscount_);
    showOutcome(refreshed);
    // The words shown stand for the total shown: a total worked out again spells them again.
    if (refreshed && Text60_ && !Text60_->isHidden()) spellWords();
}

void DocumentWindow::save()
{
    // Pressed once, the document may be repeated under the next number, saved or not.
    repeatArmed_ = true;
    updateRepeatButton();
    // The bills of a schedule still open would be left out of the save.
    if (billsButton_ && !billsButton_->allowsSave()) return;
    if (!takeDueDate()) return;
    const Totals::Result figures = totals();
    if (!figures) {
        showOutcome(figures);
        return;
    }
    DocumentSave::SaveInput input = DocumentSave::inputFromState(doc_);
    input.exchangeRate = rate_;
    input.shownSettings = settings_;
    input.productionOrder = orderForSupplies();
    // Serial items are tracked as this window's own switch says.
    if (search_) input.flags.serialMode = search_->serialSwitch();
    input.customerChosen = customerChosen();
    input.header.handOver = doc_.header.handOver;
    // Where the header keeps the seller's name, it is the name the seller list shows.
    if (header_ && profile_.sellerByName) doc_.header.seller.name = header_->Combo5->currentText();
    DocumentSave::takeFigures(input, figures);
    if (header_) {
        input.header.terms = header_->Option2->isChecked()   ? HeaderWriter::Terms::Letra
                             : header_->Option9->isChecked() ? HeaderWriter::Terms::Cheque
                                                             : HeaderWriter::Terms::Contado;
        input.flags.credit = input.header.terms == HeaderWriter::Terms::Letra;
        input.header.guideNumber = header_->Tguia->text().trimmed();
        input.header.orderNumber = header_->Torden->text().trimmed();
        // The bank is stored whenever one is named: a cheque's as a bill's.
        input.header.bank = header_->Tbanco->text().trimmed();
        // A number typed over the proposal is the user's; the proposal itself is only
        // shown, and the save takes the number that is free when it runs.
        const std::optional<qint64> typed = Numbering::parseTyped(header_->Txtnro->text());
        if (typed && typed != proposal_) input.typedNumber = typed;
    }
    if (!addVariantInput(input)) return;
    addLinkedInput(input);
    addBilledOrder(input);
    if (!addOpenInput(input)) return;
    DocumentSave::Result r = runSave(input);
    if (r.settingsNow) {
        // Another PC changed the rate or the IGV rate: the figures at the new ones, then why.
        takeSettings(*r.settingsNow);
        drawGrid();
        computeTotals();
    }
    if (r.plan.handOverToCashDesk) {
        sendToCashDesk();
        return;
    }
    // The numbers the bills took in the save, which the schedule only proposed.
    if (r && input.bills && billsButton_ && doc_.header.type) {
        const QString taken = billsButton_->savedNotice(*doc_.header.type, r.number);
        if (!taken.isEmpty()) r.notices << taken;
    }
    // A number refused is not left in the box for the next try: the proposal is back.
    if (!r && r.numberRefused && header_) proposeNumber();
    showOutcome(r);
    updateAcceptButton();
    if (!r) return;
    if (header_) {
        header_->Txtnro->setText(QString::number(r.number));
        header_->setEnabled(!doc_.flags.headerLocked);
    }
    if (state_) state_->Text18->setText(QStringLiteral("grabo"));
    if (search_) search_->refreshFound();  // the products found show the stock the save left
}

void DocumentWindow::newDocument()
{
    endViewing();
    doc_ = DocumentState{};
    takeSettings(FigureSettings::current());  // a new document at the settings of now
    if (billsButton_) billsButton_->reset();
    reopenedGuide_.reset();
    guideSale_.reset();
    handedFrom_.reset();
    resetCashDesk();
    clearInstalments();
    doc_.header.date = Clock::today();
    doc_.header.type = profile_.newType;
    doc_.header.customer = anonymous_;
    doc_.header.seller.id = QStringLiteral("1");
    if (search_) search_->forgetFound();
    if (editor_) editor_->forgetProduct();
    // A type a menu fixed holds for every document of the window: the type shown is the type saved.
    if (preset_) doc_.header.type = profile_.forcedType.value_or(*preset_);
    if (header_) {
        header_->setEnabled(true);
        if (!preset_) {
            clearPreset();
            header_->Combo1->setCurrentText(displayName(profile_.newType));
        }
        header_->Tguia->setText(QStringLiteral(" "));
        header_->Torden->setText(QStringLiteral(" "));
        showOpeningSeller();
        header_->Option1->setChecked(true);
        header_->Frame9->hide();
        if (terms_) terms_->cashChosen();
        chooseCurrency();  // the currency the box shows, for the new document
        header_->Tbanco->clear();
        showOpeningCustomer();
        proposeNumber();
        layOutType(false);
    }
    if (handOver_) handOver_->reset();
    repeatArmed_ = false;
    updateRepeatButton();
    updatePayButton();
    if (search_) search_->TxtDesc->setText(QStringLiteral("0"));
    if (totals_) totals_->Text37->setText(QStringLiteral("0"));
    showModifying();
    if (search_) search_->txtbusqueda->clear();
    // The save-state box keeps "grabo" until the next document's first line.
    resetVariantControls();
    if (search_) search_->reset();
    showEditor();
    drawGrid();
    computeTotals();
    if (search_ && search_->isVisible()) search_->txtbusqueda->setFocus();
}

void registerDocumentWindows()
{
    for (const WindowRow& row : windowRows()) Forms::registerForm(row.name, [row] { return new DocumentWindow(row); });
}

}  // namespace Documents
