// The members of the movement report window: what each shows and lacks.
#include "stock/stock_card_window.h"

namespace {

using Row = StockCardWindowRow;
using Tab = StockCardWindowRow::Tab;
using Entry = StockCardWindowRow::MenuEntry;

// Gives the menu of the frm_mov3anglo2 and frm_mov5 rows. Each call builds a new vector, so the
// two rows hold separate copies and one can later be given different entries without touching the
// other.
std::vector<Entry> fullMenu()
{
    // An entry written with its key alone leaves the other MenuEntry members at their defaults,
    // while false as second value overrides one of them. Listing a key with false is not the same
    // as leaving it out: withoutTotals still lists amplia, with false, but has no calcto entry.
    return {{QStringLiteral("amplia")},         {QStringLiteral("vercomen"), false},
            {QStringLiteral("versolo"), false}, {QStringLiteral("porgr")},
            {QStringLiteral("unidsu"), false},  {QStringLiteral("aaass"), false},
            {QStringLiteral("sdsds"), false},   {QStringLiteral("cop5")},
            {QStringLiteral("totgen")},         {QStringLiteral("borrare")},
            {QStringLiteral("ayudasss")},       {QStringLiteral("calcto")}};
}

// The menu of frm_repgerencia1. It differs from fullMenu in three entries: amplia and porgr also
// carry false, and calcto is absent. A key added to one of the two lists must be weighed for the
// other, as nothing ties them together.
std::vector<Entry> withoutTotals()
{
    // Four entries keep the default here: cop5, totgen, borrare and ayudasss. The seven before
    // them are switched to false.
    return {{QStringLiteral("amplia"), false},  {QStringLiteral("vercomen"), false},
            {QStringLiteral("versolo"), false}, {QStringLiteral("porgr"), false},
            {QStringLiteral("unidsu"), false},  {QStringLiteral("aaass"), false},
            {QStringLiteral("sdsds"), false},   {QStringLiteral("cop5")},
            {QStringLiteral("totgen")},         {QStringLiteral("borrare")},
            {QStringLiteral("ayudasss")}};
}

// The cash control: registered under two names, the same window in every respect.
Row cashControl(const WindowName& name)
{
    // Several of these fields steer commands shared with the other windows. The CashControl source
    // makes showLog fill the two total boxes and makes logAll and logArticle heed salesOnly. With
    // secondHeading false, sortGrid takes row 1 as the first data row. With widenRunsMovementList,
    // widen reloads the grid instead of only changing widths. Column 13 in looseUnits exists only
    // in a grid of 14 columns or more; with fewer, looseUnits has nothing to widen.
    return {.name = name,
            .tabs = {Tab::Dates},
            .pickerLayout = StockCardPicker::Layout::TwoColumns,
            .pickerWidths = {{0, 4}, {1, 4000}},
            .nameSearchWidths = {{1, 4000}},
            .searchHidesPicker = false,
            .productTab = Row::ProductTab::Nothing,
            .productCaption = QStringLiteral("Ver por &Productos >"),
            .dateAcceptCaption = QStringLiteral("Aceptar"),
            .dateAcceptDefault = false,
            .groupAcceptMessage = QStringLiteral(" vuelva a seleccionar "),
            .groupAcceptShowsPicker = true,
            .fillsGroups = false,
            .orderOptions = false,
            .menu = {{QStringLiteral("amplia"), false},
                     {QStringLiteral("vercomen")},
                     {QStringLiteral("aaass")},
                     {QStringLiteral("porgr"), false},
                     {QStringLiteral("versolo"), false},
                     {QStringLiteral("unidsu")},
                     {QStringLiteral("sdsds")},
                     {QStringLiteral("cop5")}},
            .widenRunsMovementList = true,
            .print = MovementReport::PrintLayout::FromSecondHeading,
            .source = Row::Source::CashControl,
            .caption = QStringLiteral("Control de Caja"),
            .dateFrameCaption = QStringLiteral(" Filtro "),
            .startMonthsBack = 1,
            .tabBar = false,
            .acceptsAtLoad = false,
            .pickerLabelAndCancel = false,
            .secondHeading = false,
            .doubleClickSorts = true,
            .looseUnits = {13},
            .sumLabel = QStringLiteral("Ingreso en Caja :"),
            .profitLabel = QStringLiteral("Ganancia Total :"),
            .totalLabelsShown = true,
            .byTypeProcedure = QStringLiteral("ver_movimientos_tipo"),
            .wholeLogProcedure = QStringLiteral("ver_movimientos_grupos"),
            .printVariant = QStringLiteral("movimientos")};
}

}  // namespace

// Holds seven rows, one for each window name. The table is built on the first call, lives until
// the program ends and is const, so a caller may keep a reference or pointer to a row.
const std::vector<StockCardWindowRow>& stockCardWindowRows()
{
    // Designated initializers must follow the order in which StockCardWindowRow declares its
    // members, and a member left out takes its default from there. The frm_mov3anglo2 row sets
    // only name and menu, so changing a default in the struct changes that window, along with any
    // other row that does not name the member.
    static const std::vector<Row> rows = {
        {.name = Win::frm_mov3anglo2, .menu = fullMenu()},
        {.name = Win::frm_mov5,
         .views = StockCardViews::Variant::frm_mov5,
         .startDaysBack = 10,
         .picker = false,
         .productTab = Row::ProductTab::GridOnly,
         .opensListing = false,
         .fillsGroups = false,
         .listsInks = true,
         .menu = fullMenu()},
        {.name = Win::frm_repgerencia2,
         .views = StockCardViews::Variant::frm_repgerencia2,
         .tabStrip = QStringLiteral("SSTab1"),
         .tabs = {Tab::Month, Tab::Dates, Tab::Book, Tab::Product},
         .pickerLayout = StockCardPicker::Layout::TwoColumns,
         .pickerWidths = {{0, 4}, {1, 6000}},
         .nameSearchWidths = {{1, 6000}},
         .searchHidesPicker = false,
         .productTab = Row::ProductTab::Nothing,
         .productCaption = QStringLiteral("< Ver por &Productos"),
         .dateAcceptCaption = QStringLiteral("Aceptar"),
         .dateAcceptDefault = false,
         .groupAcceptMessage = QStringLiteral(" vuelva a seleccionar "),
         .groupAcceptShowsPicker = true,
         .fillsGroups = false,
         .gridShownAtLoad = true,
         .monthCheckShown = true,
         .orderOptions = false,
         .menuShown = false,
         .menu = {{QStringLiteral("cop5")},
                  {QStringLiteral("totgen")},
                  {QStringLiteral("borrare")},
                  {QStringLiteral("ayudasss")}},
         .copyButton = true,
         .printShown = false,
         .print = MovementReport::PrintLayout::FromSecondHeading,
         .monthBook = true},
        {.name = Win::frm_repgerencia1,
         .views = StockCardViews::Variant::frm_repgerencia1,
         .pickerWidths = {{0, 2400}, {1, 2000}, {2, 2000}, {3, 800}, {4, 2}},
         .groupAcceptMessage = QStringLiteral(" vuelva a seleccionar "),
         .groupAcceptShowsPicker = true,
         .fillsGroups = false,
         .menu = withoutTotals(),
         .widenRunsMovementList = true,
         .print = MovementReport::PrintLayout::CardWithCustomer},
        // The movement log's report: the log of a period, of an article or of a search.
        {.name = Win::frm_mov3,
         .tabs = {Tab::Dates},
         .pickerLayout = StockCardPicker::Layout::TwoColumns,
         .pickerWidths = {{0, 4}, {1, 6000}},
         .nameSearchWidths = {{1, 6000}},
         .searchHidesPicker = false,
         .productTab = Row::ProductTab::Nothing,
         .productCaption = QStringLiteral("< Ver por &Productos"),
         .dateAcceptCaption = QStringLiteral("Aceptar"),
         .dateAcceptDefault = false,
         .groupAcceptMessage = QStringLiteral(" vuelva a seleccionar "),
         .groupAcceptShowsPicker = true,
         .fillsGroups = false,
         .orderOptions = false,
         .menu = {{QStringLiteral("amplia"), false},
                  {QStringLiteral("vercomen")},
                  {QStringLiteral("versolo")},
                  {QStringLiteral("porgr"), false},
                  {QStringLiteral("unidsu")},
                  {QStringLiteral("aaass")},
                  {QStringLiteral("sdsds")},
                  {QStringLiteral("cop5")}},
         .widenRunsMovementList = true,
         .print = MovementReport::PrintLayout::FromSecondHeading,
         .source = Row::Source::MovementLog,
         .startMonthsBack = 1,
         .tabBar = false,
         .footSearch = true,
         .secondHeading = false,
         .doubleClickSorts = true,
         .byTypeProcedure = QStringLiteral("ver_movimientos_tipo"),
         .wholeLogProcedure = QStringLiteral("ver_movimientos_grupos"),
         .printVariant = QStringLiteral("movimientos")},
        cashControl(Win::frm_mov4a),
        cashControl(Win::frm_mov4),
    };
    // Handed out by reference: a copy would duplicate the rows on each call, and a pointer into a
    // temporary copy would dangle.
    return rows;
}
