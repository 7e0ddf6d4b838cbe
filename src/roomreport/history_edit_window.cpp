/*
 * Runs one editable grid that is bound in turn to today's history rows, the whole history or the
 * hourly chart table. Each command first calls leaveListing(), so an edit in progress is written
 * before the grid changes source, and a refused row stops the command. The registration function
 * at the end makes this window and the print window known to Forms.
 */
#include "roomreport/history_edit_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "roomreport/report_preview_window.h"
#include "roomreport/occupancy_chart.h"
#include "roomreport/report_upkeep.h"
#include "shell/edit_grid.h"
#include "values/values.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kRed1 = QStringLiteral("red1");

// Fifteen twips make one pixel at 96 dots per inch. The division drops the remainder: 15000 gives
// 1000 and 8000 gives 533.
int px(int twips) { return twips / 15; }

// The grid corrects rows in place: it neither adds nor deletes them, and a row keeps
// its id.
GridEditorModel::Source historySource(const QString& where, const QVariantList& params, const QString& orderBy)
{
    GridEditorModel::Source s;
    s.database = kRed1;
    s.table = QStringLiteral("historico");
    // The condition carries ? placeholders, and params must supply their values in the same order.
    // An empty condition with no params takes the whole table.
    s.where = where;
    s.whereParams = params;
    s.orderBy = orderBy;
    s.readOnly = {QStringLiteral("id_histo")};
    s.canAdd = false;
    s.canDelete = false;
    return s;
}

// No condition and no order: the whole table. Rows cannot be deleted through the grid, so emptying
// it goes through OccupancyChart::clear().
GridEditorModel::Source hourlyChartSource()
{
    GridEditorModel::Source s;
    s.database = kRed1;
    s.table = QStringLiteral("horas");
    s.canAdd = false;
    s.canDelete = false;
    return s;
}

}  // namespace

HistoryEditWindow::HistoryEditWindow() : Form(Win::reportes1.str())
{
    setWindowTitle(QStringLiteral("Edicion"));
    resize(px(15000), px(8000));
    auto* layout = new QVBoxLayout(this);
    dbgrid1_ = new EditGrid(QStringLiteral("DBGrid1"), this);
    layout->addWidget(dbgrid1_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    buttons->addWidget(
        addButton(QStringLiteral("Command2"), QStringLiteral("Ver Historial completo"), [this] { Command2_Click(); }));
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Borrar historial de horas"),
                                 [this] { Command3_Click(); }));
    buttons->addStretch();
    layout->addLayout(buttons);
}

void HistoryEditWindow::Form_Load()
{
    centerOnScreen();
    // This moves the working directory of the whole process, so relative paths elsewhere follow it
    // too.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    // The column name contains a blank and must stay in double quotes. Rows with the same starting
    // hour fall back to id order.
    dbgrid1_->open(historySource(QStringLiteral("fecha_num = ?"), {fecha_num(Clock::today())},
                                 QStringLiteral("\"hora inicial\", id_histo")));
    dbgrid1_->setColumnWidth(0, px(600));
    dbgrid1_->setColumnWidth(1, px(600));
}

void HistoryEditWindow::Form_Unload(bool& cancel)
{
    // Cancel is only ever raised here, never reset, so a refusal already set by the caller stands.
    if (!EditGrid::mayClose({dbgrid1_})) cancel = true;
}

bool HistoryEditWindow::leaveListing() { return dbgrid1_->commit(); }

void HistoryEditWindow::Command2_Click()
{
    if (!leaveListing()) return;
    dbgrid1_->open(historySource({}, {}, QStringLiteral("id_histo")));
}

void HistoryEditWindow::Command3_Click()
{
    // Edits to the history are written at this point, whatever the answer to the question below.
    if (!leaveListing()) return;
    // The table is shown before the question, so the user sees the rows that would go. Any answer
    // but Yes leaves the grid on it.
    dbgrid1_->open(hourlyChartSource());
    if (msgbox(ReportUpkeep::kDeleteListingQuestion, Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2,
               ReportUpkeep::kWarningTitle) != Msg::Yes)
        return;
    // This window says nothing after clearing: the emptied grid shows it.
    OccupancyChart::clear(Db::get(kRed1));
    // Opened again because the rows read earlier no longer exist in the table.
    dbgrid1_->open(hourlyChartSource());
}

// The day history edit window and the print window.
void registerUpkeepWindows()
{
    Forms::registerForm<HistoryEditWindow>(Win::reportes1);
    Forms::registerForm<ReportPreviewWindow>(Win::CRISTAL);
}
