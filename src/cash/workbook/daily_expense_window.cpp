#include "cash/workbook/daily_expense_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/income_entry_boxes.h"
#include "cash/workbook/workbook_entries.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "shell/edit_grid.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using WorkbookEntries::Move;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

GridEditorModel::Source listSource()
{
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = QStringLiteral("sumas1");
    s.columns = {QStringLiteral("descripcion"), QStringLiteral("cantidad")};
    s.orderBy = QStringLiteral("rid");
    return s;
}

}  // namespace

DailyExpenseWindow::DailyExpenseWindow() : Form(Win::frm_sumas1.str())
{
    setWindowTitle(QStringLiteral("gasto diario"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    outer->addLayout(top);

    // The date frame: the working date and its four buttons.
    Frame2 = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("fecha"));
    top->addWidget(Frame2);
    auto* dates = new QGridLayout(Frame2);
    Text7 = workingDateBox(Frame2, "Text7");
    Text3 = workingDateBox(Frame2, "Text3");
    Text6 = workingDateBox(Frame2, "Text6");
    Label6 = named<QLabel>(Frame2, QStringLiteral("Label6"), QStringLiteral("semana"));
    dates->addWidget(new QLabel(QStringLiteral("Fecha"), Frame2), 0, 0);
    dates->addWidget(Text7, 1, 0);
    dates->addWidget(new QLabel(QStringLiteral("mes"), Frame2), 0, 1);
    dates->addWidget(Text3, 1, 1);
    dates->addWidget(Label6, 0, 2);
    dates->addWidget(Text6, 1, 2);
    Label6->hide();
    Text6->hide();
    addWorkingDateButtons(this, dates, 2, [this](Move move) {
        workingDate_ = WorkbookEntries::moved(workingDate_, move);
        showWorkingDate();
    });

    // The entry frame: one expense or income with its own description.
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("ingreso"));
    top->addWidget(Frame1, 1);
    auto* entry = new QGridLayout(Frame1);
    Text5 = named<QLineEdit>(Frame1, QStringLiteral("Text5"));
    Text8 = named<QLineEdit>(Frame1, QStringLiteral("Text8"));
    Option1 = named<QRadioButton>(Frame1, QStringLiteral("Option1"), QStringLiteral("egreso"));
    Option2 = named<QRadioButton>(Frame1, QStringLiteral("Option2"), QStringLiteral("ingreso"));
    entry->addWidget(new QLabel(QStringLiteral("Descrip"), Frame1), 0, 0);
    entry->addWidget(Text5, 0, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("cantid"), Frame1), 1, 0);
    entry->addWidget(Text8, 1, 1);
    entry->addWidget(Option1, 2, 1);
    entry->addWidget(Option2, 2, 2);
    entry->addWidget(addButton(QStringLiteral("Command11"), QStringLiteral("Aceptar"), [this] { postEntry(); }), 1, 2);
    Text5->installEventFilter(this);
    Forms::onEnter({Text8}, [this] { runHandler(QStringLiteral("Command11")); });

    // The list frame: the working day and the day's list of expenses.
    Frame3 = named<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Frame3"));
    outer->addWidget(Frame3, 1);
    auto* listFrame = new QVBoxLayout(Frame3);
    auto* day = new QHBoxLayout();
    Text1 = workingDateBox(Frame3, "Text1");
    Text2 = workingDateBox(Frame3, "Text2");
    Text1->setMaximumWidth(60);
    day->addWidget(new QLabel(QStringLiteral("dia"), Frame3));
    day->addWidget(Text1);
    day->addWidget(Text2);
    day->addStretch(1);
    listFrame->addLayout(day);
    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), Frame3);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    listFrame->addWidget(DBGrid1, 1);
    auto* listButtons = new QHBoxLayout();
    listButtons->addWidget(addButton(QStringLiteral("Command9"), QStringLiteral("Siguiente Dia  >"),
                                     [this] { runHandler(QStringLiteral("Command4")); }));
    listButtons->addWidget(addButton(QStringLiteral("Command8"), QStringLiteral("Grabar"), [this] { grabar(); }));
    Check1 = named<QCheckBox>(Frame3, QStringLiteral("Check1"), QStringLiteral("Borrar todo al grabar"));
    listButtons->addWidget(Check1);
    listButtons->addStretch(1);
    listButtons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("borrar todo"), [this] { emptyList(); }));
    listFrame->addLayout(listButtons);

    auto* bottom = new QHBoxLayout();
    bottom->addWidget(addButton(QStringLiteral("Command12"), QStringLiteral("?  (Ayuda)"), [this] { showHelp(); }));
    // Two hidden buttons: the list's posting alone (what "Grabar" does before it moves to
    // the next day) and the workbook window.
    QPushButton* post = addButton(QStringLiteral("Command2"), QStringLiteral("&Aceptar"), [this] { postList(false); });
    QPushButton* workbook =
        addButton(QStringLiteral("Command10"), QStringLiteral(">>"), [] { Forms::show(Win::frm_caja); });
    post->hide();
    workbook->hide();
    bottom->addWidget(post);
    bottom->addWidget(workbook);
    bottom->addStretch(1);
    bottom->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    outer->addLayout(bottom);

    Text4 = named<QPlainTextEdit>(this, QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->resize(420, 130);
    Text4->hide();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    resize(760, 560);
}

void DailyExpenseWindow::Form_Load()
{
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    Option1->setChecked(true);
    Check1->setChecked(false);
    Text4->setPlainText(WorkbookEntries::helpNote());
    workingDate_ = Clock::today();
    showWorkingDate();
    Text5->clear();
    Text8->clear();
    // The list is kept from one opening to the next.
    openList();
}

void DailyExpenseWindow::Form_Unload(bool& cancel)
{
    if (!EditGrid::mayClose({DBGrid1})) cancel = true;
}

bool DailyExpenseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Down and Enter in "Descrip" go to "cantid".
    if (watched == Text5 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text8->setFocus();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void DailyExpenseWindow::showWorkingDate()
{
    const WorkbookEntries::DayTexts t = WorkbookEntries::dayTexts(workingDate_);
    Text7->setText(t.date);
    Text2->setText(t.weekday);
    Text1->setText(t.day);
    Text3->setText(t.month);
    Text6->setText(t.week);
}

void DailyExpenseWindow::openList() { DBGrid1->open(listSource()); }

bool DailyExpenseWindow::postList(bool emptyAfter)
{
    if (!DBGrid1->commit()) return false;
    const Outcome out = WorkbookEntries::postExpenseList(daz(), workingDate_, emptyAfter);
    openList();
    showOutcome(out);
    return out.ok;
}

void DailyExpenseWindow::grabar()
{
    if (postList(Check1->isChecked())) runHandler(QStringLiteral("Command4"));
}

void DailyExpenseWindow::emptyList()
{
    DBGrid1->revertAll();
    const Outcome out = WorkbookEntries::emptyExpenseList(daz());
    openList();
    showOutcome(out);
}

void DailyExpenseWindow::postEntry()
{
    const WorkbookEntries::SheetEntry entry{
        Text5->text(), Text8->text(), Option2->isChecked() ? WorkbookEntries::Side::Income : WorkbookEntries::Side::Expense};
    const Outcome out = WorkbookEntries::postSheetEntry(daz(), entry, workingDate_);
    if (!out) {
        showOutcome(out);
        return;
    }
    Text5->clear();
    Text8->clear();
    Text5->setFocus();
    Unload();
}

void DailyExpenseWindow::showHelp()
{
    Text4->move(0, 0);
    Text4->raise();
    Text4->show();
}
