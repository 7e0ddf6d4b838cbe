// The members of the register window: what each shows, hides, lists and opens.
#include "registers/register_window.h"

using namespace Qt::StringLiterals;

namespace {

using Row = RegisterWindowRow;
using C = RegisterWindowRow::Control;
using K = RegisterWindowRow::Kind;
using A = RegisterWindowRow::Area;
using R = RegisterWindowRow::Role;
using M = RegisterWindowRow::MenuEntry;
using MR = RegisterWindowRow::MenuRole;

// Backgrounds of the windows: the dark one serves the sales registers frmcontrol2, frm_repventas1
// and frmcontrol2gr, the light one the order notes, and the middle grey the others that set a
// background.
const QColor kDarkGrey(64, 64, 64);
const QColor kLightGrey(192, 192, 192);
const QColor kGrey(128, 128, 128);

// Goes on the search buttons of the line registers (code, article, client and stock). These
// strings are set up with this file's other globals while the table is built on first use, so
// registerWindowRows should not be called from another file's static initialiser, which could run
// before them.
const QString kSearchTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
// Goes on the text boxes under the code, article and client buttons; the guide, internal number
// and serial boxes carry no tip.
const QString kBoxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");

// Which controls a sales-arrangement member carries and how each starts; a member
// without a control leaves it out.
struct SalesShown {
    // Off only for the order notes. The amounts and their captions are then still in the control
    // list, only hidden.
    bool totalsShown = true;
    // Set by frmcontrol2a, whose amounts are labels that start with the text "Label1"; the others
    // get empty boxes.
    bool totalsAreLabels = false;
    // The optional flags have three states: no value leaves the control out, false carries it
    // hidden, true carries it shown. For Command3, frmcontrol2a has no value, frmcontrol2 has
    // false and frmcontrol2gr has true. Do not collapse no value into false: a control that is
    // left out cannot be shown later by its name.
    std::optional<bool> repost = {};  // Command3
    // False removes the four buttons altogether, as in the order notes, and then option2,
    // optionsShown and allSelected have no effect. To carry them but keep them out of sight, use
    // optionsShown.
    bool options = true;         // Option1 to Option4 (with their captions below)
    // frm_repventas1 replaces this caption with "Todas las Facturas"; the button's name and place
    // stay the same.
    QString option2 = QStringLiteral("Solo Facturas");
    // Independent of the options flag. Only frm_repventas1 gives it a value, false, so there the
    // button exists but starts hidden.
    std::optional<bool> option5 = {};  // "Boletas"
    bool optionsShown = true;
    // Exactly one of Option1 and Option2 starts selected, since the second takes the negation of
    // this flag.
    bool allSelected = false;  // Option1 starts selected instead of Option2
    // Covers the client and seller boxes together with their captions; frm_repventas1 is the one
    // that hides them.
    bool clientSeller = true;
    QString command2 = QStringLiteral("ver todos");
    R command2Role = R::ListAll;
    bool command2Shown = false;
    // Governs only the button, which is in the list either way. frmcontrol2 and frm_repventas1
    // leave it hidden although their rules name a route for opening documents.
    bool openShown = false;  // Command22
    QString openCaption = QStringLiteral("&Ver Docum");
    // Separate from the rule that permits the action: frm_repventas1 has settles true in its rules
    // but starts this button hidden.
    std::optional<bool> settle = {};  // Command9
    // What the button does comes from the member's AnnulRoute. In frm_repventas1 it is shown with
    // SendToDocument, so pressing it only gives the advice; in frmcontrol2gr it is shown with
    // Annul and really annuls.
    std::optional<bool> annul = {};   // Command5
    // The button is carried in any case; frm_repventas1 and the order notes start with it hidden.
    bool billsShown = true;        // Command1
    // Shown in frmcontrol2, hidden in frm_repventas1 and left out of the other members, among them
    // the guide register, whose rows are guides already.
    std::optional<bool> guideOfSale = {};  // Command10
    // The members that drop this box, the order notes and frmcontrol2a, also set stampsToday to
    // false in their rows. Keep the two settings in step.
    bool stampBox = true;  // txtfecha
    // Covers both searches, by internal number and by guide number. frmcontrol2a drops them, and
    // its row accordingly has no enterPresses entry; the rows that keep them tie Enter in Text6 to
    // Cbuscar, so the two have to change together.
    bool searchRow = true;
};

// Builds the list for the five members in the sales arrangement. Each place is a fixed area, row
// and column, so leaving a control out does not move the others, and a control that starts hidden
// still gets its entry and can be found by name.
std::vector<C> salesControls(const SalesShown& s)
{
    std::vector<C> out;
    // Kind and starting text follow the same flag: labels begin with "Label1", boxes begin empty.
    const K total = s.totalsAreLabels ? K::Label : K::Box;
    const QString totalText = s.totalsAreLabels ? QStringLiteral("Label1") : QString();
    // Takes column 0 of the totals, which is why the amounts below start at column 1. Without a
    // value that column simply stays free.
    if (s.repost)
        out.push_back({.name = u"Command3"_s, .caption = u"Volver a &generar"_s, .area = A::Totals, .col = 0,
                       .shown = *s.repost, .role = R::RepostDocument});
    // The three arrays run in parallel, so an index must mean the same amount in each. Index 1,
    // for example, gives the box Ligv, its caption control Label2 with the text "I.G.V.", and
    // column 2. The label numbers do not follow the order of the columns, so they cannot be
    // computed from the index.
    const char* boxes[] = {"Lsub", "Ligv", "Ltot"};
    const char* labels[] = {"Label6", "Label2", "Label1"};
    const char* captions[] = {"Subtotal", "I.G.V.", "Total"};
    for (int i = 0; i < 3; ++i) {
        // The amount goes in row 0 and its caption right below in row 1 of the same column. Both
        // take the same shown flag, so a caption is not left without its amount at the start.
        out.push_back({.name = QString::fromLatin1(boxes[i]), .kind = total, .caption = totalText, .area = A::Totals,
                       .row = 0, .col = i + 1, .shown = s.totalsShown});
        out.push_back({.name = QString::fromLatin1(labels[i]), .kind = K::Label,
                       .caption = QString::fromLatin1(captions[i]), .area = A::Totals, .row = 1, .col = i + 1,
                       .shown = s.totalsShown});
    }
    // The options stand one under the other in column 2, rows 0 to 3, and share one shown flag.
    if (s.options) {
        out.push_back({.name = u"Option1"_s, .kind = K::Option, .caption = u"Todos"_s, .area = A::Busqueda,
                       .row = 0, .col = 2, .shown = s.optionsShown, .selected = s.allSelected});
        // The negation keeps one button of the group selected at the start: with allSelected false
        // this is the one, with true it is Option1.
        out.push_back({.name = u"Option2"_s, .kind = K::Option, .caption = s.option2, .area = A::Busqueda, .row = 1,
                       .col = 2, .shown = s.optionsShown, .selected = !s.allSelected});
        out.push_back({.name = u"Option3"_s, .kind = K::Option, .caption = u"Solo Facturas por cancelar"_s,
                       .area = A::Busqueda, .row = 2, .col = 2, .shown = s.optionsShown});
        out.push_back({.name = u"Option4"_s, .kind = K::Option, .caption = u"Todos los cancelados"_s,
                       .area = A::Busqueda, .row = 3, .col = 2, .shown = s.optionsShown});
    }
    // Row 4 continues the column of options, but the button has its own flag, so it can be present
    // without the other four.
    if (s.option5)
        out.push_back({.name = u"Option5"_s, .kind = K::Option, .caption = u"Boletas"_s, .area = A::Busqueda,
                       .row = 4, .col = 2, .shown = *s.option5});
    // The index in parentheses is part of the name as plain text. Lists that refer to the control,
    // such as salesBusinessHides, must spell it exactly the same, parentheses included.
    out.push_back({.name = u"Label5(3)"_s, .kind = K::Label, .caption = u"Por Cliente:"_s, .area = A::Busqueda,
                   .row = 0, .col = 3, .shown = s.clientSeller});
    // Column 3 alternates caption and box: the client in rows 0 and 1, the seller in rows 2 and 3.
    // One flag drives all four so they appear and vanish together.
    out.push_back({.name = u"Tclien"_s, .kind = K::Box, .area = A::Busqueda, .row = 1, .col = 3,
                   .shown = s.clientSeller, .tip = u"Ponga las iniciales del Cliente"_s});
    out.push_back({.name = u"Label5(1)"_s, .kind = K::Label, .caption = u"Por vendedor:"_s, .area = A::Busqueda,
                   .row = 2, .col = 3, .shown = s.clientSeller});
    out.push_back({.name = u"Tvend"_s, .kind = K::Box, .area = A::Busqueda, .row = 3, .col = 3,
                   .shown = s.clientSeller, .tip = u"Ponga las iniciales del vendedor"_s});
    // Carried by all five members but hidden whatever the flags say, and given no area or
    // position.
    out.push_back({.name = u"Label5(2)"_s, .kind = K::Label, .caption = u"Cliente:"_s, .shown = false});
    // Sits under the seller box in row 4. The role comes from the member, so the same control name
    // lists everything in one register and the pending invoices in another.
    out.push_back({.name = u"Command2"_s, .caption = s.command2, .area = A::Busqueda, .row = 4, .col = 3,
                   .shown = s.command2Shown, .role = s.command2Role});
    // The action buttons have fixed rows 0 to 5. A member that leaves some out keeps the gaps:
    // frmcontrol2a has only rows 0, 1 and 4.
    out.push_back({.name = u"Command22"_s, .caption = s.openCaption, .area = A::Actions, .row = 0,
                   .shown = s.openShown, .role = R::OpenDocument});
    // Depends on no flag: printing is carried by each member built here, whatever else it leaves
    // out.
    out.push_back({.name = u"Command21"_s, .caption = u"&Imprimir"_s, .area = A::Actions, .row = 1,
                   .role = R::Print});
    // The test asks whether the member has the button at all, and the value inside then says
    // whether it starts shown. A plain test of the value would drop the hidden ones from the list.
    if (s.settle)
        out.push_back({.name = u"Command9"_s, .caption = u"poner cancelado"_s, .area = A::Actions, .row = 2,
                       .shown = *s.settle, .role = R::Settle});
    if (s.annul)
        out.push_back({.name = u"Command5"_s, .caption = u"Anular"_s, .area = A::Actions, .row = 3,
                       .shown = *s.annul, .role = R::Annul});
    out.push_back({.name = u"Command1"_s, .caption = u"&Cuotas por cobrar"_s, .area = A::Actions, .row = 4,
                   .shown = s.billsShown, .role = R::Bills});
    // Opens the remission guide of the selected sale, through the rule checks of
    // RegisterActions::guide.
    if (s.guideOfSale)
        out.push_back({.name = u"Command10"_s, .caption = u"ver/editar  GR"_s, .area = A::Actions, .row = 5,
                       .shown = *s.guideOfSale, .role = R::GuideOfSale});
    // Has no area or position because it is not meant to be seen; the text "Text7" is only what it
    // starts with.
    if (s.stampBox) out.push_back({.name = u"txtfecha"_s, .kind = K::Box, .caption = u"Text7"_s, .shown = false});
    // Two groups of caption, box and button on one line: the internal number in columns 0 to 2 and
    // the guide number in columns 3 to 5. All six start hidden.
    if (s.searchRow) {
        out.push_back({.name = u"Label7(1)"_s, .kind = K::Label, .caption = u"Doc interno"_s, .area = A::Searches,
                       .col = 0, .shown = false});
        out.push_back({.name = u"Text5"_s, .kind = K::Box, .area = A::Searches, .col = 1, .shown = false});
        // The box field names the control that holds the text to search for, so renaming Text5
        // here means changing both entries.
        out.push_back({.name = u"Command4"_s, .caption = u"Buscar"_s, .area = A::Searches, .col = 2, .shown = false,
                       .role = R::SearchNumber, .box = u"Text5"_s});
        out.push_back({.name = u"Label7(0)"_s, .kind = K::Label, .caption = u"Nro Guia"_s, .area = A::Searches,
                       .col = 3, .shown = false});
        out.push_back({.name = u"Text6"_s, .kind = K::Box, .area = A::Searches, .col = 4, .shown = false});
        out.push_back({.name = u"Cbuscar"_s, .caption = u"Buscar"_s, .area = A::Searches, .col = 5, .shown = false,
                       .role = R::SearchGuide, .box = u"Text6"_s});
    }
    return out;
}

// The eighteen controls a business installation hides in the sales registers, in order.
QStringList salesBusinessHides()
{
    // The order matters, because two rows take slices by position. mid(4) in frmcontrol2 skips the
    // four options and hides the other fourteen; mid(0, 16) in frmcontrol2gr stops before Command9
    // and Command10, so its "poner cancelado" stays. frm_repventas1 takes the whole list. A name
    // added or moved in the middle shifts both slices. Ltot and Label1 are absent, so the total
    // and its caption are not hidden by this list.
    return {u"Option1"_s, u"Option2"_s, u"Option3"_s, u"Option4"_s, u"Tclien"_s,   u"Tvend"_s,
            u"Label5(3)"_s, u"Label5(1)"_s, u"Command1"_s, u"Lsub"_s, u"Ligv"_s,   u"Label6"_s,
            u"Label2"_s,  u"Cbuscar"_s, u"Text6"_s,   u"Label7(0)"_s, u"Command9"_s, u"Command10"_s};
}

// Serves both line registers, and copy is the only difference between their controls. With false
// the searches by code and by article are shown, with the captions "Subtotal" and "I.G.V."; with
// true those are hidden and the search by client is shown instead. The remaining controls start
// the same in both.
std::vector<C> salesLineControls(bool copy)
{
    std::vector<C> out = {
        {.name = u"Command21"_s, .caption = u"&Imprimir"_s, .area = A::Actions, .row = 1, .role = R::Print},
        {.name = u"Command1"_s, .caption = u"Otros reportes"_s, .area = A::Actions, .row = 2, .shown = false,
         .role = R::OtherReports},
        {.name = u"Command22"_s, .caption = u"Ver Docum"_s, .area = A::Actions, .row = 3, .shown = false,
         .role = R::OpenDocument},
        {.name = u"Command5"_s, .caption = u"generar"_s, .area = A::Actions, .row = 4, .shown = false,
         .role = R::RepostPurchases},
        {.name = u"Command9"_s, .caption = u"listar todo"_s, .area = A::Actions, .row = 5, .shown = false,
         .role = R::LineSearch, .search = Registers::LineSearch::ListAll},
        {.name = u"Command2"_s, .caption = u"ver su compra"_s, .area = A::Actions, .row = 6, .shown = false,
         .role = R::SeePurchase},
        {.name = u"Label9"_s, .kind = K::Label, .area = A::Totals, .row = 0, .col = 0},
        {.name = u"Lsub"_s, .kind = K::Label, .caption = u"Label1"_s, .area = A::Totals, .row = 0, .col = 1,
         .shown = false},
        {.name = u"Ligv"_s, .kind = K::Label, .caption = u"Label1"_s, .area = A::Totals, .row = 0, .col = 2,
         .shown = false},
        {.name = u"Label6"_s, .kind = K::Label, .caption = u"Subtotal"_s, .area = A::Totals, .row = 1, .col = 1,
         .shown = !copy},
        {.name = u"Label2"_s, .kind = K::Label, .caption = u"I.G.V."_s, .area = A::Totals, .row = 1, .col = 2,
         .shown = !copy},
        {.name = u"Label1"_s, .kind = K::Label, .caption = u"Total (cant):"_s, .area = A::Totals, .row = 0,
         .col = 3},
        {.name = u"Ltot"_s, .kind = K::Label, .caption = u" "_s, .area = A::Totals, .row = 0, .col = 4},
        {.name = u"Label7(1)"_s, .kind = K::Label, .caption = u"Buscar por :"_s, .area = A::Searches, .row = 0,
         .col = 0, .shown = false},
        {.name = u"Command15"_s, .caption = u"Codigo"_s, .area = A::Searches, .row = 0, .col = 1, .shown = !copy,
         .tip = kSearchTip, .role = R::LineSearch, .box = u"Text7"_s, .search = Registers::LineSearch::Code},
        {.name = u"Text7"_s, .kind = K::Box, .area = A::Searches, .row = 1, .col = 1, .shown = !copy, .tip = kBoxTip},
        {.name = u"Command11"_s, .caption = u"Artículo"_s, .area = A::Searches, .row = 0, .col = 2, .shown = !copy,
         .tip = kSearchTip, .role = R::LineSearch, .box = u"Text5"_s, .search = Registers::LineSearch::Article},
        {.name = u"Text5"_s, .kind = K::Box, .area = A::Searches, .row = 1, .col = 2, .shown = !copy, .tip = kBoxTip},
        {.name = u"Cmdprovee"_s, .caption = u"Cliente"_s, .area = A::Searches, .row = 0, .col = 3, .shown = copy,
         .tip = kSearchTip, .role = R::LineSearch, .box = u"Tclie"_s, .search = Registers::LineSearch::Client},
        {.name = u"Tclie"_s, .kind = K::Box, .area = A::Searches, .row = 1, .col = 3, .shown = copy, .tip = kBoxTip},
        {.name = u"Cbuscar"_s, .caption = u"Nro Guia"_s, .area = A::Searches, .row = 0, .col = 4, .shown = false,
         .role = R::SearchGuide, .box = u"Text6"_s},
        {.name = u"Text6"_s, .kind = K::Box, .area = A::Searches, .row = 1, .col = 4, .shown = false},
        {.name = u"Command4"_s, .caption = u"por Stock"_s, .area = A::Searches, .row = 0, .col = 5, .shown = false,
         .tip = kSearchTip, .role = R::LineSearch, .search = Registers::LineSearch::ByStock},
        {.name = u"Combo1"_s, .kind = K::Combo, .area = A::Searches, .row = 1, .col = 5, .shown = false,
         .items = {u"STK1"_s, u"STK2"_s}},
        {.name = u"Label8"_s, .kind = K::Label, .caption = u"Nro Doc Interno"_s, .area = A::Searches, .row = 0,
         .col = 6, .shown = false},
        {.name = u"Tdoc1"_s, .kind = K::Box, .caption = u" "_s, .area = A::Searches, .row = 1, .col = 6,
         .shown = false},
        {.name = u"Command10"_s, .caption = u"Buscar"_s, .area = A::Searches, .row = 1, .col = 7, .shown = false,
         .role = R::LineSearch, .box = u"Tdoc1"_s, .search = Registers::LineSearch::InternalNumber},
        {.name = u"Tserie"_s, .kind = K::Box, .area = A::Frame1, .row = 0, .col = 0},
        {.name = u"Command3"_s, .caption = u"Buscar por nro de Serie"_s, .area = A::Frame1, .row = 1, .col = 0,
         .role = R::LineSearch, .box = u"Tserie"_s, .search = Registers::LineSearch::Serial},
        {.name = u"Command13"_s, .caption = u"ver donde lo compre"_s, .area = A::Frame1, .row = 2, .col = 0,
         .role = R::SerialTrace, .box = u"Tserie"_s},
    };
    // The list is handed back by value and becomes the row's own, so the two line registers do not
    // share control entries.
    return out;
}

// Makes the rows of frmcontrol3 and frm_repdetventas1, so a change here reaches both. The copy
// flag selects the listing, the starting visibility of the controls and whether "Ver los anulados"
// is in sight; the window name and title come from the caller.
Row salesLineRegister(const WindowName& name, const QString& title, bool copy)
{
    // Several fields refer to controls by name and must match salesLineControls: Combo1 as the
    // stock box, the four names hidden in a business, and the pairs in enterPresses, where Enter
    // in Tserie stands for pressing Command3. Documents open in frm_busq_venta with their entry
    // locked. The otherReports rule is what the "Otros reportes" button needs; without it
    // RegisterActions::otherReports would return false and open nothing. The register starts one
    // day back and does not list on loading.
    return {.name = name,
            .list = copy ? Registers::ListKind::frm_repdetventas1 : Registers::ListKind::frmcontrol3,
            .print = Registers::PrintMapKind::SalesLines,
            .actions = {.open = Registers::OpenRoute::SalesWindow, .lockEntry = true, .otherReports = Win::frmcontrol2},
            .stockBox = u"Combo1"_s,
            .title = title,
            .background = kGrey,
            .arrangement = Row::Arrangement::Side,
            .controls = salesLineControls(copy),
            .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                     {.name = u"ordenvend"_s, .caption = u"Ordenar por orden de vendidos"_s},
                     {.name = u"copaex"_s, .caption = u"Copiar a Excel"_s, .role = MR::Copy},
                     {.name = u"veranu"_s, .caption = u"Ver los anulados"_s, .role = MR::Annulled, .shown = !copy}},
            .busquedaAt = 0,
            .frame1Caption = u"Nro de serie"_s,
            .start = Row::Start::OneDayBack,
            .stampsToday = false,
            .hidesRepostWhenBasic = false,
            .businessAbove = 1,
            .hiddenInBusiness = {u"Combo1"_s, u"Command4"_s, u"Text6"_s, u"Cbuscar"_s},
            .serialFrameRule = true,
            .listsAtLoad = false,
            .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}, {u"Tserie"_s, u"Command3"_s}}};
}

}  // namespace

// Hands out one table shared by all callers, built on the first call and kept until the program
// ends, so references to its rows stay valid. It is const: what changes while a window is open has
// to live in the window. A menu or button works only when its role and the matching rule are both
// set: "Ver otros documetos" in frmcontrol2a, for instance, has the role OtherDocuments and the
// rule otherDocsRegister naming frmcontrol2. With the role alone, RegisterActions would return
// false without a word.
const std::vector<RegisterWindowRow>& registerWindowRows()
{
    // A field a row does not name keeps the default of RegisterWindowRow, so changing a default
    // there changes rows here. Where a register opens documents in a window other than
    // frm_busq_venta, check salesWindow as well, since annulling and settling use it: the guides
    // pair RemissionGuide with frm_busq_gr, the order notes pair OrderNote with frm_busq_guia, and
    // frmcontrol pairs SalesWindow3 with frm_busq_venta3. frmcontrol1 sets no actions, so its open
    // route is None and RegisterActions::open returns false at once. Designators must follow the
    // order in which the fields are declared.
    static const std::vector<Row> rows = {
        {.name = Win::frmcontrol2,
         .list = Registers::ListKind::frmcontrol2,
         .layout = Registers::ListLayoutKind::Sales,
         .print = Registers::PrintMapKind::Sales,
         .actions = {.open = Registers::OpenRoute::SalesByVariant,
                     .annul = Registers::AnnulRoute::Annul,
                     .settles = true,
                     .guideRegister = Win::frmcontrol2gr},
         .title = u" Lista de ventas efectuadas "_s,
         .background = kDarkGrey,
         .titleOnLightGrey = true,
         .controls = salesControls({.repost = false, .settle = true, .annul = false, .guideOfSale = true}),
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                  {.name = u"cop1"_s, .caption = u"Copiar a Excel"_s, .role = MR::Copy},
                  {.name = u"guiagr"_s, .caption = u"ver guias de remision"_s, .role = MR::GuideRegister}},
         // A shop keeps the type options: its Boletas and Notas are found under "Todos".
         .hiddenInBusiness = salesBusinessHides().mid(4),
         .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}}},
        {.name = Win::frm_repventas1,
         .list = Registers::ListKind::frm_repventas1,
         .layout = Registers::ListLayoutKind::Sales,
         .print = Registers::PrintMapKind::Sales,
         .actions = {.open = Registers::OpenRoute::SalesByVariant,
                     .annul = Registers::AnnulRoute::SendToDocument,
                     .settles = true,
                     .guideRegister = Win::frmcontrol2gr},
         .title = u" Lista de ventas efectuadas "_s,
         .background = kDarkGrey,
         .titleOnLightGrey = true,
         .controls = salesControls({.repost = false,
                                    .option2 = u"Todas las Facturas"_s,
                                    .option5 = false,
                                    .clientSeller = false,
                                    .settle = false,
                                    .annul = true,
                                    .billsShown = false,
                                    .guideOfSale = false}),
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                  {.name = u"cop1"_s, .caption = u"Copiar a Excel"_s, .role = MR::Copy},
                  {.name = u"guiagr"_s, .caption = u"ver guias de remision"_s, .role = MR::GuideRegister,
                   .shown = false}},
         .hiddenInBusiness = salesBusinessHides(),
         .listsAtLoad = false,
         .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}}},
        {.name = Win::frmcontrol2gr,
         .list = Registers::ListKind::frmcontrol2gr,
         .print = Registers::PrintMapKind::Guides,
         .actions = {.open = Registers::OpenRoute::RemissionGuide,
                     .annul = Registers::AnnulRoute::Annul,
                     .settles = true,
                     .salesWindow = Win::frm_busq_gr},
         .title = u" Lista de ventas efectuadas "_s,
         .background = kDarkGrey,
         .titleOnLightGrey = true,
         .controls = salesControls({.repost = true, .openShown = true, .settle = true, .annul = true}),
         .menuShown = false,
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                  {.name = u"cop1"_s, .caption = u"Copiar a Excel"_s, .role = MR::Copy},
                  {.name = u"guiagr"_s, .caption = u"guias de remision"_s}},
         .hiddenInBusiness = salesBusinessHides().mid(0, 16),
         .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}}},
        {.name = Win::frmcontrolORD,
         .list = Registers::ListKind::frmcontrolORD,
         .layout = Registers::ListLayoutKind::OrderNotes,
         .print = Registers::PrintMapKind::OrderNotes,
         .actions = {.open = Registers::OpenRoute::OrderNote, .salesWindow = Win::frm_busq_guia},
         .title = u" Lista de Notas de pedido."_s,
         .background = kLightGrey,
         .titleOnLightGrey = true,
         .controls = salesControls({.totalsShown = false,
                                    .repost = true,
                                    .options = false,
                                    .openShown = true,
                                    .billsShown = false,
                                    .stampBox = false}),
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false}},
         .stampsToday = false,
         .hiddenInBusiness = {u"Tclien"_s, u"Tvend"_s, u"Label5(3)"_s, u"Label5(1)"_s, u"Command1"_s,
                              u"Lsub"_s, u"Ligv"_s, u"Label6"_s, u"Label2"_s, u"Cbuscar"_s, u"Text6"_s,
                              u"Label7(0)"_s},
         .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}}},
        {.name = Win::frmcontrol2a,
         .list = Registers::ListKind::frmcontrol2a,
         .print = Registers::PrintMapKind::AllColumns,
         .actions = {.open = Registers::OpenRoute::SalesWindow,
                     .lockEntry = true,
                     .otherDocsRegister = Win::frmcontrol2},
         .title = u"Lista de ventas efectuadas - solo Facturas "_s,
         .background = kGrey,
         .controls = salesControls({.totalsAreLabels = true,
                                    .optionsShown = false,
                                    .allSelected = true,
                                    .command2 = u"Solo Facturas pendientes"_s,
                                    .command2Role = R::PendingInvoices,
                                    .command2Shown = true,
                                    .openShown = true,
                                    .stampBox = false,
                                    .searchRow = false}),
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                  {.name = u"cop1"_s, .caption = u"Copiar a Excel"_s, .role = MR::Copy},
                  {.name = u"verot"_s, .caption = u"Ver otros documetos"_s, .role = MR::OtherDocuments}},
         .start = Row::Start::MonthBackOrToday,
         .stampsToday = false,
         .hidesRepostWhenBasic = false,
         .loadWidths = {{6, 2}, {7, 2}, {10, 2}, {13, 2}, {9, 3000}}},
        {.name = Win::frmcontrol,
         .list = Registers::ListKind::frmcontrol,
         .print = Registers::PrintMapKind::Simple,
         .actions = {.open = Registers::OpenRoute::SalesWindow3,
                     .lockEntry = true,
                     .salesWindow = Win::frm_busq_venta3},
         .title = u"Lista de ventas efectuadas"_s,
         .background = kGrey,
         .arrangement = Row::Arrangement::Side,
         .controls = {{.name = u"Command21"_s, .caption = u"&Imprimir"_s, .area = A::Actions, .row = 0,
                       .role = R::Print},
                      {.name = u"Command22"_s, .caption = u"Ver Docum"_s, .area = A::Actions, .row = 2,
                       .role = R::OpenDocument},
                      {.name = u"Label1"_s, .kind = K::Label, .caption = u"Label1"_s, .area = A::Totals}},
         .menuShown = false,
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s}},
         .start = Row::Start::MonthBackOrToday,
         .stampsToday = false,
         .hidesRepostWhenBasic = false,
         .loadWidths = {{3, 100}, {5, 2}, {6, 3000}}},
        {.name = Win::frmcontrol_compra,
         .list = Registers::ListKind::frmcontrol_compra,
         .print = Registers::PrintMapKind::Purchases,
         .actions = {.open = Registers::OpenRoute::Purchase,
                     .annulsPurchases = true,
                     .returnWindow = Win::FRMFACTUR1D},
         .stockBox = u"Combo2"_s,
         .title = u"Lista de compras efectuadas"_s,
         .background = kGrey,
         .arrangement = Row::Arrangement::Side,
         .controls = {{.name = u"Command21"_s, .caption = u"&Imprimir"_s, .area = A::Actions, .row = 0,
                       .role = R::Print},
                      {.name = u"Command22"_s, .caption = u"Ver Docum"_s, .area = A::Actions, .row = 2,
                       .shown = false, .role = R::OpenDocument},
                      {.name = u"Command1"_s, .caption = u"Anular Doc"_s, .area = A::Actions, .row = 3,
                       .shown = false, .role = R::PurchaseAnnul},
                      {.name = u"Command5"_s, .caption = u"Volver a &generar"_s, .area = A::Actions, .row = 4,
                       .shown = false, .role = R::RepostPurchase},
                      {.name = u"Check2"_s, .kind = K::Check, .caption = u"ordenar por Nro doc."_s,
                       .area = A::Busqueda, .row = 5, .col = 0},
                      {.name = u"Command4"_s, .caption = u"ver todos"_s, .area = A::Busqueda, .row = 6, .col = 0,
                       .shown = false, .role = R::ListAll},
                      {.name = u"Combo2"_s, .kind = K::Combo, .caption = u"STK1"_s, .area = A::Busqueda,
                       .row = 6, .col = 1, .shown = false, .items = {u"STK1"_s, u"STK2"_s}},
                      {.name = u"Label8"_s, .kind = K::Label, .caption = u" "_s, .area = A::Totals, .col = 0},
                      {.name = u"Lsub"_s, .kind = K::Label, .area = A::Totals, .col = 1, .shown = false},
                      {.name = u"Ligv"_s, .kind = K::Label, .caption = u" "_s, .area = A::Totals, .col = 2,
                       .shown = false},
                      {.name = u"Ltot"_s, .kind = K::Label, .caption = u" "_s, .area = A::Totals, .col = 3,
                       .shown = false},
                      {.name = u"Label6"_s, .kind = K::Label, .caption = u"Subtotal"_s, .area = A::Totals,
                       .row = 1, .col = 1, .shown = false},
                      {.name = u"Label2(0)"_s, .kind = K::Label, .caption = u"I.G.V."_s, .area = A::Totals,
                       .row = 1, .col = 2, .shown = false},
                      {.name = u"Label2(1)"_s, .kind = K::Label, .caption = u"TOTAL"_s, .area = A::Totals,
                       .row = 1, .col = 3, .shown = false},
                      {.name = u"Label1"_s, .kind = K::Label, .caption = u"Tipo Doc."_s, .area = A::Frame1,
                       .row = 0, .col = 0},
                      {.name = u"Combo1"_s, .kind = K::Combo, .caption = u"G"_s, .area = A::Frame1, .row = 0,
                       .col = 1, .items = {u"G"_s, u"F"_s}},
                      {.name = u"Label7(0)"_s, .kind = K::Label, .caption = u"Nro Doc."_s, .area = A::Frame1,
                       .row = 1, .col = 0},
                      {.name = u"Text6"_s, .kind = K::Box, .caption = u" "_s, .area = A::Frame1, .row = 1,
                       .col = 1},
                      {.name = u"Cbuscar"_s, .caption = u"Buscar"_s, .area = A::Frame1, .row = 1, .col = 2,
                       .role = R::SearchSupplierDoc, .box = u"Text6"_s, .box2 = u"Combo1"_s},
                      {.name = u"Label7(1)"_s, .kind = K::Label, .caption = u"Nro Doc interno."_s,
                       .area = A::Frame1, .row = 2, .col = 0},
                      {.name = u"Tnroint"_s, .kind = K::Box, .caption = u" "_s, .area = A::Frame1, .row = 2,
                       .col = 1},
                      {.name = u"Command2"_s, .caption = u"Buscar"_s, .area = A::Frame1, .row = 2, .col = 2,
                       .role = R::SearchNumber, .box = u"Tnroint"_s},
                      {.name = u"Label7(2)"_s, .kind = K::Label, .caption = u"Para uso de contabilidad"_s,
                       .area = A::Frame1, .row = 3, .col = 0}},
         .menu = {{.name = u"ver1"_s, .caption = u"ver total"_s, .shown = false},
                  {.name = u"devo"_s, .caption = u"Devolucion"_s, .role = MR::Returns},
                  {.name = u"verul"_s, .caption = u"Ver ultimos 5"_s, .role = MR::LastFive}},
         .start = Row::Start::YearBack,
         .stampsToday = false,
         .hidesRepostWhenBasic = false,
         .hiddenInBusiness = {u"Frame1"_s},
         .loadWidths = {{7, 2}, {8, 3000}},  // the day shows once: "Fecha" holds it
         .startDateEnter = u"Command23"_s,
         .enterPresses = {{u"Text6"_s, u"Cbuscar"_s}, {u"Tnroint"_s, u"Command2"_s}}},
        salesLineRegister(Win::frmcontrol3, u"Detalle de la facturacion:"_s, false),
        salesLineRegister(Win::frm_repdetventas1, u"Lista de productos vendidos:"_s, true),
        {.name = Win::frmcontrol1,
         .list = Registers::ListKind::frmcontrol1,
         .title = u"Lista de Facturas emitidas"_s,
         .arrangement = Row::Arrangement::Earliest,
         .controls = {{.name = u"Command13"_s, .caption = u"Command13"_s, .shown = false,
                       .role = R::EarliestByName},
                      {.name = u"Command14"_s, .caption = u"Command14"_s, .shown = false,
                       .role = R::EarliestByDates},
                      {.name = u"Text8"_s, .kind = K::Box, .caption = u"12/11/1999"_s, .shown = false},
                      {.name = u"Text9"_s, .kind = K::Box, .caption = u"02/02/2000"_s, .shown = false},
                      {.name = u"Command1"_s, .caption = u"Command1"_s, .shown = false},
                      {.name = u"Command2"_s, .caption = u"Command2"_s, .shown = false},
                      {.name = u"Command3"_s, .caption = u"Command3"_s, .shown = false},
                      {.name = u"Command4"_s, .caption = u"Command4"_s, .shown = false},
                      {.name = u"Command5"_s, .caption = u"Command5"_s, .shown = false},
                      {.name = u"Command9"_s, .caption = u"antiguo"_s, .shown = false},
                      {.name = u"Command10"_s, .caption = u"global"_s, .shown = false},
                      {.name = u"Command11"_s, .caption = u"especificar fecha"_s, .shown = false},
                      {.name = u"Text5"_s, .kind = K::Box, .caption = u"10/10/98"_s, .shown = false},
                      {.name = u"Text6"_s, .kind = K::Box, .caption = u"20/11/98"_s, .shown = false},
                      {.name = u"Text7"_s, .kind = K::Box, .caption = u"Text7"_s, .shown = false},
                      {.name = u"Label1"_s, .kind = K::Label, .caption = u"desde"_s, .shown = false},
                      {.name = u"Label2"_s, .kind = K::Label, .caption = u"hasta"_s, .shown = false}},
         .menuShown = false,
         .viewerButtonShown = true,
         .start = Row::Start::None,
         .stampsToday = false,
         .hidesRepostWhenBasic = false,
         .loadWidths = {{1, 3000}, {2, 1500}, {5, 1500}},
         .loadHeadings = {{0, u"NUMERO"_s}, {1, u"RAZON SOCIAL"_s}, {2, u"EMISION"_s}, {3, u"MONEDA"_s},
                          {4, u"NETO"_s}, {5, u"VENCIMIENTO"_s}},
         .loadSelectsFirst = true,
         .listOpens = u"Command7"_s,
         .linesPanel = false,
         .viewerGrids = true},
    };
    // Returned by reference, so a caller that stores it in a plain auto variable copies the whole
    // table; bind it to a const reference instead.
    return rows;
}
