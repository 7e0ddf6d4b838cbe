/*
 * Fits the family's stock window to the weekly count. A row of steps supplies the searches,
 * buttons and menu, while the window adds a column box, a heading and the CountPanels that do the
 * counting. A sheet filling goes from a step to the panels, back through listSheetQuery() into the
 * family's listing, and returns to the panels as rows. The panels' showsSheet() then selects how
 * the grid is printed. The panels are created in the constructor, so steps, load and printing must
 * come after it.
 */
#include "stock/count_window.h"

#include "forms/flexgrid.h"
#include "stock/stock_location.h"
#include "stock/weekly_sheet.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace StockSteps;
namespace L = StockLocation;

// The cast is unchecked: steps that use it may run only on a CountWindow, and any other
// StockWindow here would be undefined behaviour.
CountPanels& count(StockWindow& w) { return static_cast<CountWindow&>(w).panels(); }

// "subgrupo" and "grupo": a stock listing takes the sheet's place; the postings then act
// on its rows by column number.
StockStep listing(const QString& box, const QString& column, const QString& orderBy, const L::Look& look)
{
    // Captures by value, because the step runs long after listing() and its arguments are gone.
    // The search comes first, so the panels are told of a listing only after the grid was asked to
    // show it.
    return [=](StockWindow& w) {
        search(box, L::stockView(), column, false, orderBy, true, look)(w);
        count(w).listingShown();
    };
}

}  // namespace

StockWindowRow countWindowRow()
{
    // The row is passed to the window's constructor, so no panels exist while it is built; each
    // step looks them up through its window argument when it runs.
    return {
        .name = Win::frm_kardex4,
        .subgroupChosen = [](StockWindow& w) { count(w).fillBySubgroup(w.chosenGroup(), w.chosenSubgroup()); },
        .entryPanel = true,
        .entryCaption = QStringLiteral("Anotar la cantidad :"),
        .entryNote = QString(),
        .entrySave = [](StockWindow& w) { count(w).Command20_Click(); },
        .productEnter = openEntryPanel(),
        .productDoubleClick = [](StockWindow& w) { count(w).sheetDoubleClicked(); },
        .transferFromKardex = false,
        .editCaption = QStringLiteral("Edicion manual de datos"),
        .buttons = {{QStringLiteral("Command10"), QStringLiteral("&Salir"), closeWindow()}},
        .searches = {{QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"),
                      [](StockWindow& w) { count(w).fillByCode(w.boxText(QStringLiteral("Text7"))); }},
                     {QStringLiteral("Command2"), QStringLiteral("Artículo"), QStringLiteral("Text2"),
                      [](StockWindow& w) { count(w).fillByName(w.boxText(QStringLiteral("Text2"))); }},
                     {QStringLiteral("Command4"), QStringLiteral("subgrupo"), QStringLiteral("Text4"),
                      listing(QStringLiteral("Text4"), QStringLiteral("subgrupo"), {},
                              L::widths({{3, 1200}, {8, 1500}}))},
                     {QStringLiteral("Command5"), QStringLiteral("grupo"), QStringLiteral("Text5"),
                      listing(QStringLiteral("Text5"), QStringLiteral("grupo"), L::nameOrder(),
                              L::widths({{3, 1200}, {7, 2000}, {8, 1500}}))}},
        .menu = {{QStringLiteral("repmov1"), QStringLiteral("Ver reporte de movimiento"),
                  openAndClose(Win::frm_kardex4a), true, Win::frm_kardex4a, QStringLiteral("el reporte semanal")},
                 {QStringLiteral("edicavan"), QStringLiteral("Edicion avanzada"), editFrame(false)},
                 {QStringLiteral("impri1"), QStringLiteral("Imprimir"), print()}},
    };
}

CountWindow::CountWindow(const StockWindowRow& row) : StockWindow(row)
{
    // The entry panel names the column it posts into.
    if (auto* grid = qobject_cast<QGridLayout*>(Picture1_->layout())) {
        // Runs only when the panel's layout is a grid; otherwise the panel stays as the family
        // built it.
        Text11_->show();
        grid->addWidget(named<QLabel>(Picture1_, QStringLiteral("Label11"), QStringLiteral("Columna nro :")), 2, 0);
        grid->addWidget(Text11_, 2, 1);
        Picture1_->adjustSize();
    }
    heading_ = named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Almacen General"));
    QFont f = heading_->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    heading_->setFont(f);
    mainLayout()->insertWidget(0, heading_);

    // Both callbacks capture this window, so the panels must not call them once it is gone. The
    // entry panel's members are given by position: panel, column box, quantity box, opener.
    panels_ =
        new CountPanels(*this, *MSFlexGrid3_, {Picture1_, Text11_, Text14_, [this] { openEntryPanel(); }},
                        [this](const StockLists::Query& q, const QString& order) { return listSheetQuery(q, order); });
    panelArea()->addWidget(panels_->controls());
    // The filter sits on the frame itself, so a press that a child widget accepts does not arrive
    // here, while one a child ignores does.
    Frame1_->installEventFilter(this);
}

bool CountWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Frame1_ && event->type() == QEvent::MouseButtonPress) {
        // The frame is hidden only when writePending() answers true; otherwise it stays open.
        Forms::guard([this] {
            if (writePending()) Frame1_->hide();
        });
        // The press is consumed in both cases, hidden or not, and goes no further.
        return true;
    }
    return StockWindow::eventFilter(watched, event);
}

void CountWindow::Form_Load()
{
    StockWindow::Form_Load();
    panels_->load();
}

std::optional<QList<QStringList>> CountWindow::listSheetQuery(const StockLists::Query& query, const QString& orderBy)
{
    // A change of the edit frame the user has not settled keeps what the grid shows: the
    // listing is then not named again.
    const StockLists::Query before = listedQuery();
    const QString beforeOrder = listedOrder();
    // Clearing the names first turns them into a test: after showListing() an empty view means the
    // query was not listed. With A listed and B asked for, success leaves B named; a refusal
    // leaves nothing, so A and its order are put back and nullopt is returned. A query must
    // therefore carry a non-empty view.
    setListing({}, {});
    showListing(query, orderBy, false);
    if (listedQuery().view.isEmpty()) {
        setListing(before, beforeOrder);
        return std::nullopt;
    }
    return allRows(false);
}

PrintStaging::FieldMap CountWindow::printMap() const
{
    if (!panels_->showsSheet()) return StockWindow::printMap();
    using WeeklySheet::Column;
    // Each inner list is one printed field: a Stock of 12 and an ingreso of 5 print together as
    // "12 5".
    return {{Column::Name}, {Column::Stock, Column::Ingreso}, {Column::FirstOutlet}};
}

// Tests the same flag as printMap(), so variant and field map always change together.
QString CountWindow::printVariant() const { return panels_->showsSheet() ? QString() : StockWindow::printVariant(); }
