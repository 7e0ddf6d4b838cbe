#include "cash/workbook/daily_income_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/cash_workbook.h"
#include "cash/workbook/income_entry_boxes.h"
#include "cash/workbook/workbook_entries.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "shell/edit_grid.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using WorkbookEntries::Move;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

GridEditorModel::Source workingRowsSource()
{
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = QStringLiteral("sumas");
    s.columns = {QStringLiteral("tipeos"), QStringLiteral("otros"), QStringLiteral("copias"), QStringLiteral("ventas")};
    s.orderBy = QStringLiteral("rid");
    return s;
}

}  // namespace

DailyIncomeWindow::DailyIncomeWindow() : Form(Win::frm_sumas.str())
{
    setWindowTitle(QStringLiteral("Form2"));
    auto* outer = new QHBoxLayout(this);

    // The day frame: the working date, the working grid and its buttons.
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Frame1"));
    outer->addWidget(Frame1, 3);
    auto* day = new QVBoxLayout(Frame1);
    auto* dates = new QGridLayout();
    Text2 = workingDateBox(Frame1, "Text2");
    Text1 = workingDateBox(Frame1, "Text1");
    Text3 = workingDateBox(Frame1, "Text3");
    Text6 = workingDateBox(Frame1, "Text6");
    const std::pair<const char*, QLineEdit*> boxes[] = {{"Fecha", Text2}, {"dia", Text1}, {"mes", Text3}, {"semana", Text6}};
    for (int i = 0; i < 4; ++i) {
        dates->addWidget(new QLabel(QString::fromLatin1(boxes[i].first), Frame1), 0, i);
        dates->addWidget(boxes[i].second, 1, i);
    }
    day->addLayout(dates);
    auto* moves = new QGridLayout();
    addWorkingDateButtons(this, moves, 0, [this](Move move) {
        workingDate_ = WorkbookEntries::moved(workingDate_, move);
        showWorkingDate();
    });
    day->addLayout(moves);
    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), Frame1);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    day->addWidget(DBGrid1, 1);
    auto* dayButtons = new QHBoxLayout();
    dayButtons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Aceptar"), [this] { transfer(); }));
    dayButtons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("borrar todo"), [this] { emptyRows(); }));
    dayButtons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    day->addLayout(dayButtons);

    // The single-entry frame: one income typed by hand, and a second view of the working rows.
    Frame2 = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Frame2"));
    outer->addWidget(Frame2, 2);
    auto* single = new QVBoxLayout(Frame2);
    auto* form = new QFormLayout();
    entry = new IncomeEntryBoxes(Frame2, form, IncomeEntryBoxes::UserShare::Typed);
    single->addLayout(form);
    MSFlexGrid1 = named<QTableView>(Frame2, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setModel(DBGrid1->model());
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(22);
    single->addWidget(MSFlexGrid1, 1);
    auto* singleButtons = new QHBoxLayout();
    singleButtons->addWidget(addButton(QStringLiteral("Command8"), QStringLiteral("&Aceptar"), [this] { postOne(); }));
    // The window's cancel button closes it, as the day frame's "&Salir" does.
    singleButtons->addWidget(addButton(QStringLiteral("Command9"), QStringLiteral("&Salir"), [this] { Unload(); }));
    single->addLayout(singleButtons);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command9")); }));
    resize(980, 560);
}

void DailyIncomeWindow::Form_Load()
{
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    workingDate_ = Clock::today();
    showWorkingDate();
    entry->clear();
    // Rows typed and never transferred are not kept from one opening to the next.
    emptyRows();
}

void DailyIncomeWindow::Form_Unload(bool& cancel)
{
    if (!EditGrid::mayClose({DBGrid1})) cancel = true;
}

void DailyIncomeWindow::showWorkingDate()
{
    const WorkbookEntries::DayTexts t = WorkbookEntries::dayTexts(workingDate_);
    Text2->setText(t.weekday);
    Text1->setText(t.day);
    Text3->setText(t.month);
    Text6->setText(t.week);
}

void DailyIncomeWindow::openWorkingRows()
{
    DBGrid1->open(workingRowsSource());
    MSFlexGrid1->setModel(DBGrid1->model());
}

void DailyIncomeWindow::transfer()
{
    if (!DBGrid1->commit()) return;
    const Outcome out = CashWorkbook::transferDailyIncome(daz(), workingDate_);
    openWorkingRows();
    showOutcome(out);
}

void DailyIncomeWindow::emptyRows()
{
    DBGrid1->revertAll();
    const Outcome out = CashWorkbook::emptyDailyIncome(daz());
    openWorkingRows();
    showOutcome(out);
}

void DailyIncomeWindow::postOne()
{
    const Outcome out = WorkbookEntries::postIncome(daz(), entry->income(), workingDate_);
    if (out) entry->clear();
    showOutcome(out);
}
