/*
 * Shows one month of room reservations as a board, with rooms down and day slots across, beside a
 * small calendar and an entry panel. Command12 redraws the board through tomar_fecha1, which sets
 * page_, the 1st of the month shown; Command11 colours the calendar from page_ and so has to run
 * after it. A double-click fills the panel from a cell, the panel's buttons pass its contents to
 * Reservations, and afterChange redraws. Columns turn into dates through slots_, loaded by
 * cargar_flex, together with page_.
 */
#include "agenda/reservation_calendar_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kMarked(128, 128, 255);  // cells holding a reservation, headings of the clicked cell
const QColor kNormal(224, 224, 224);  // headings no longer marked
// Rows 0 to 3 are headings: day, orden, day again and minute. A smaller row number therefore means
// "no room", which is how roomRow's 0 is recognised.
constexpr int kFirstRoomRow = 4;
// Orden 3 lands in column 1, because column 0 holds the room names. cargar_flex numbers the
// columns by position in slots_ instead, so both agree only while the orden values run from 3
// without gaps.
constexpr int kSlotOffset = 2;  // slot with orden k is grid column k - 2
const QString kAlarmHour = QStringLiteral("08");

// The month names come from a fixed table and do not follow the system locale. The date must be
// valid: an invalid one has month 0 and would index before the table. 5 March 2024 gives the
// weekday name, then 5, mar and 2024.
QString dayFormat(const QDate& d)
{
    static const char* months[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    return QStringLiteral("%1 -   %2 - %3 - %4")
        .arg(weekdayName(d))
        .arg(d.day())
        .arg(QString::fromLatin1(months[d.month() - 1]))
        .arg(d.year());
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A captioned row of the entry panel with its two fields.
void panelRow(QGridLayout* layout, int row, const QString& caption, QWidget* first, QWidget* second)
{
    layout->addWidget(new QLabel(caption, first->parentWidget()), row, 0);
    layout->addWidget(first, row, 1);
    layout->addWidget(second, row, 2);
}

// Both ends are included. The boxes are editable because the double-click writes texts that need
// not be in the list, such as "00" where the minute list has "0"; setEditText has no effect on a
// box that is not editable.
QComboBox* combo(QWidget* parent, const char* name, int from, int to, bool editable = true)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    for (int i = from; i <= to; ++i) c->addItem(QString::number(i));
    return c;
}

}  // namespace

// Builds and wires the widgets without reading a database; the data arrives in Form_Load.
ReservationCalendarWindow::ReservationCalendarWindow() : Form(QStringLiteral("frm_comprom1"))
{
    setWindowTitle(QStringLiteral("  Agenda de compromisos pendientes"));
    auto* v = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("menu"));
    // The lambdas look up their members only when they run, so they may name command6_ and combo5_
    // although both are created further down.
    registerHandler(QStringLiteral("acti1"), [this] { command6_->setEnabled(true); });
    registerHandler(QStringLiteral("ref1"), [this] { runHandler(QStringLiteral("Command12")); });
    registerHandler(QStringLiteral("mas"), [this] { combo5_->setVisible(true); });
    registerHandler(QStringLiteral("salir"), [this] { Unload(); });
    for (const auto& [name, caption] : {std::pair{"acti1", "Activar grabar varios"},
                                        {"ref1", "Refrescar datos"},
                                        {"mas", "Ver mas opciones"},
                                        {"salir", "Salir"}}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Each action keeps its own copy of the name, since the lambda outlives this pass of the
        // loop.
        const QString control = QString::fromLatin1(name);
        connect(a, &QAction::triggered, this, Forms::guarded([this, control] { runHandler(control); }));
    }
    v->setMenuBar(bar);

    // The month shown and its navigation.
    auto* top = new QHBoxLayout;
    tmes_ = lineEdit(this, "Tmes");
    tano_ = lineEdit(this, "tano");
    tmes_->setFixedWidth(40);
    tano_->setFixedWidth(60);
    top->addWidget(new QLabel(QStringLiteral("Mes"), this));
    top->addWidget(addButton(QStringLiteral("Image5"), QStringLiteral("<"), [this] { stepMonth(-1); }));
    top->addWidget(tmes_);
    top->addWidget(addButton(QStringLiteral("Image4"), QStringLiteral(">"), [this] { stepMonth(1); }));
    top->addWidget(new QLabel(QStringLiteral("Año"), this));
    top->addWidget(addButton(QStringLiteral("Image6"), QStringLiteral("<"), [this] { stepMonth(-12); }));
    top->addWidget(tano_);
    top->addWidget(addButton(QStringLiteral("Image7"), QStringLiteral(">"), [this] { stepMonth(12); }));
    for (const char* arrow : {"Image4", "Image5", "Image6", "Image7"})
        control<QPushButton>(QString::fromLatin1(arrow))->setMaximumWidth(30);
    // A step of 0 redraws the month as typed without moving it.
    connect(tmes_, &QLineEdit::returnPressed, this, Forms::guarded([this] { stepMonth(0); }));
    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Primer dia del mes:"), this), 0, 0);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    dates->addWidget(label2_, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Fecha de hoy:"), this), 1, 0);
    label18_ = new QLabel(this);
    label18_->setObjectName(QStringLiteral("Label18"));
    dates->addWidget(label18_, 1, 1);
    top->addLayout(dates);
    option1_ = new QRadioButton(QStringLiteral("Ver en modo edicion"), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    option1_->setChecked(true);
    option2_ = new QRadioButton(QStringLiteral("Ver en modo Listado"), this);
    option2_->setObjectName(QStringLiteral("Option2"));
    // The mode has to change before Command12 runs, because tomar_fecha1 chooses between board and
    // list by it. The clicked signal is not emitted by setChecked, so the initial check above
    // causes no redraw.
    connect(option1_, &QRadioButton::clicked, this, Forms::guarded([this] {
                modo_vista_ = QStringLiteral("EDI");
                runHandler(QStringLiteral("Command12"));
            }));
    connect(option2_, &QRadioButton::clicked, this, Forms::guarded([this] {
                modo_vista_ = QStringLiteral("LIS");
                runHandler(QStringLiteral("Command12"));
            }));
    top->addWidget(option1_);
    top->addWidget(option2_);
    auto* label5 = addButton(QStringLiteral("Label5"), QStringLiteral(" >"), [this] { combo5_->setVisible(true); });
    label5->setFlat(true);
    top->addWidget(label5);
    // This box has two uses: its text goes to Reservations::month when a month is read, and
    // panelEntry stores it as the kind of the entry being saved.
    combo5_ = new QComboBox(this);
    combo5_->setObjectName(QStringLiteral("Combo5"));
    combo5_->addItems({QString(), QStringLiteral("Casa"), QStringLiteral("Negocios")});
    combo5_->setVisible(false);
    top->addWidget(combo5_);
    top->addStretch();
    v->addLayout(top);

    auto* second = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Debe dar doble click para anotar una reserva"), this);
    hint->setObjectName(QStringLiteral("Label15"));
    second->addWidget(hint);
    second->addStretch();
    second->addWidget(
        addButton(QStringLiteral("Command12"), QStringLiteral("Refrescar Datos"), [this] { Command12_Click(); }));
    second->addWidget(
        addButton(QStringLiteral("Command10"), QStringLiteral("Impresion previa"), [this] { Command10_Click(); }));
    second->addWidget(addButton(QStringLiteral("Command7"), QStringLiteral("Achicar cuadro"),
                                [this] { grid_->setMaximumWidth(FlexGrid::twipsToPixels(5300)); }));
    second->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Salir"), [this] { Command5_Click(); }));
    // These names have a handler but no widget of their own here. The labels pass on to the
    // matching button's handler, so each action is written once; Command9 and Command11 are run by
    // name from the redraw steps.
    registerHandler(QStringLiteral("Label10"), [this] { runHandler(QStringLiteral("Command10")); });
    registerHandler(QStringLiteral("Label12"), [this] { runHandler(QStringLiteral("Command7")); });
    registerHandler(QStringLiteral("Label14"), [this] { runHandler(QStringLiteral("Command12")); });
    registerHandler(QStringLiteral("Label41"), [this] { runHandler(QStringLiteral("Command5")); });
    registerHandler(QStringLiteral("Command9"), [this] { Command9_Click(); });
    registerHandler(QStringLiteral("Command11"), [this] { Command11_Click(); });
    v->addLayout(second);

    auto* body = new QHBoxLayout;
    grid_ = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &FlexGrid::Click, this, Forms::guarded([this] { MSFlexGrid1_Click(); }));
    connect(grid_, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    body->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    calendar_ = new FlexGrid(this, QStringLiteral("MSFlexGrid5"));
    calendar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    calendar_->setFixedCols(0);
    // "Grabar varios" saves on the days selected from one corner to the other.
    calendar_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // One heading row and six weeks. Six are needed: a month of 31 days starting on a Saturday
    // fills 6 blank cells plus 31, which is 37, more than the 35 of five weeks.
    calendar_->setRows(7);
    calendar_->setCols(7);
    const QStringList week = {"D", "L", "M", "M", "J", "V", "S"};
    for (int c = 0; c < 7; ++c) {
        calendar_->setTextMatrix(0, c, week[c]);
        calendar_->setColWidth(c, 450);
    }
    calendar_->setFixedSize(FlexGrid::twipsToPixels(450 * 7) + 6, 7 * 24);
    side->addWidget(calendar_);

    // The entry panel.
    picture1_ = new QGroupBox(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* p = new QGridLayout(picture1_);
    label8_ = new QLabel(picture1_);
    label8_->setObjectName(QStringLiteral("Label8"));
    p->addWidget(label8_, 0, 0, 1, 4);
    // Text9 and Text11 stay hidden and carry the double-clicked column and row to panelRequest and
    // panelEntry.
    text9_ = lineEdit(picture1_, "Text9");
    text11_ = lineEdit(picture1_, "Text11");
    text9_->setVisible(false);
    text11_->setVisible(false);
    p->addWidget(new QLabel(QStringLiteral("Anotacion :"), picture1_), 1, 0);
    text8_ = lineEdit(picture1_, "Text8");
    p->addWidget(text8_, 1, 1, 1, 3);
    p->addWidget(new QLabel(QStringLiteral(" (nombre y observaciones)"), picture1_), 2, 1, 1, 3);
    combo1_ = combo(picture1_, "Combo1", 1, 31);
    combo2_ = combo(picture1_, "Combo2", 0, 59);
    combo3_ = combo(picture1_, "Combo3", 1, 31);
    combo4_ = combo(picture1_, "Combo4", 0, 59);
    panelRow(p, 3, QStringLiteral("Dia de ingreso"), combo1_, combo2_);
    panelRow(p, 4, QStringLiteral("Dia de salida"), combo3_, combo4_);
    check1_ = new QCheckBox(QStringLiteral("Activar Alarma"), picture1_);
    check1_->setObjectName(QStringLiteral("Check1"));
    check2_ = new QCheckBox(QStringLiteral("Con sonido"), picture1_);
    check2_->setObjectName(QStringLiteral("Check2"));
    check2_->setVisible(false);
    // Hiding the sound box does not untick it, and panelEntry reads its tick whether it is visible
    // or not.
    connect(check1_, &QCheckBox::toggled, this, Forms::guarded([this] { check2_->setVisible(check1_->isChecked()); }));
    p->addWidget(check1_, 5, 0);
    p->addWidget(check2_, 5, 1);
    text4_ = lineEdit(picture1_, "Text4");
    text3_ = lineEdit(picture1_, "Text3");
    text5_ = lineEdit(picture1_, "Text5");
    text6_ = lineEdit(picture1_, "Text6");
    panelRow(p, 6, QStringLiteral("Avisar a las :"), text4_, text3_);
    panelRow(p, 7, QStringLiteral("Pre Alarma"), text5_, text6_);
    combo6_ = new QComboBox(picture1_);
    combo6_->setObjectName(QStringLiteral("Combo6"));
    combo6_->setEditable(true);
    combo6_->addItems({"10", "20", "30", "40", "50"});
    // Has to follow addItems, because the first item added to an empty box becomes its text. 60 is
    // not in the list, which an editable box allows.
    combo6_->setEditText(QStringLiteral("60"));
    p->addWidget(new QLabel(QStringLiteral("Avisar cada :"), picture1_), 8, 0);
    p->addWidget(combo6_, 8, 1);
    p->addWidget(new QLabel(QStringLiteral("Minutos"), picture1_), 8, 2);
    text10_ = lineEdit(picture1_, "Text10", QStringLiteral("0"));
    p->addWidget(new QLabel(QStringLiteral("Dias de anticipacion :"), picture1_), 9, 0);
    p->addWidget(text10_, 9, 1);
    command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("&Grabar"), [this] { Command3_Click(); });
    command6_ = addButton(QStringLiteral("Command6"), QStringLiteral("Grabar varios"), [this] { Command6_Click(); });
    command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("&Modificar"), [this] { Command4_Click(); });
    command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("&Eliminar"), [this] { Command1_Click(); });
    auto* close = addButton(QStringLiteral("Command8"), QStringLiteral("Cerrar"), [this] { showPanel(false); });
    // Unlike "Cerrar", this also disables the entry buttons.
    auto* x = addButton(QStringLiteral("Command2"), QStringLiteral("X"), [this] {
        showPanel(false);
        disableEntryButtons();
    });
    x->setVisible(false);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {command3_, command6_, command4_, command1_, static_cast<QWidget*>(close)}) buttons->addWidget(b);
    p->addLayout(buttons, 10, 0, 1, 4);
    disableEntryButtons();
    // Stays off until the menu's "Activar grabar varios" enables it. disableEntryButtons leaves
    // this button out, so once enabled it remains so while the window lives.
    command6_->setEnabled(false);
    picture1_->setVisible(false);
    picture1_->setMaximumWidth(460);
    side->addWidget(picture1_);
    auto* annotate =
        addButton(QStringLiteral("Command13"), QStringLiteral("Anotar reserva"), [this] { showPanel(true); });
    annotate->setVisible(false);
    side->addStretch();
    body->addLayout(side);
    v->addLayout(body, 1);
    resize(1300, 700);
}

// The connection is looked up by name on each call, so agendaDb_ must be set before the first
// read; Form_Load does that first.
QSqlDatabase ReservationCalendarWindow::agenda() const { return Db::get(agendaDb_); }

void ReservationCalendarWindow::Form_Load()
{
    // This calendar keeps its own agenda file, agenda1.db of the data folder, and
    // leaves the shared agenda path to the windows that follow it: the hotel menu
    // points that path at agenda.db, also while the calendar is open.
    agendaDb_ = QStringLiteral("agenda1");
    cargar_flex();
    modo_vista_ = QStringLiteral("EDI");
    const QDate today = Clock::today();
    label18_->setText(dayFormat(today));
    // Both boxes must be filled before Command12 runs, since typedMonth reads the month to draw
    // from them.
    tmes_->setText(QString::number(today.month()));
    tano_->setText(QString::number(today.year()));
    runHandler(QStringLiteral("Command12"));
    runHandler(QStringLiteral("Command11"));
    // The marks start at the corner cell, so the first click has an existing heading to reset.
    fila_marcada_ = 0;
    columna_marcada_ = 0;
}

// Rebuilds the board's frame from the slots and the room catalogue, without any reservations.
// Column 0 is kept for room names, so column c shows slots_[c - 1] and the grid has one column
// more than there are slots.
void ReservationCalendarWindow::cargar_flex()
{
    slots_ = Reservations::slots(agenda());
    const QStringList rooms = Reservations::rooms(Db::get(QStringLiteral("red1")));
    grid_->setVisible(true);
    // Cutting back to the headings drops the old room rows before the rooms are added again.
    grid_->setRows(kFirstRoomRow);
    grid_->setCols(int(slots_.size()) + 1);
    grid_->setColWidth(0, 1100);
    grid_->setTextMatrix(0, 0, QStringLiteral(" Habit/dias"));
    for (int c = 1; c <= slots_.size(); ++c) {
        const Reservations::Slot& s = slots_[c - 1];
        grid_->setTextMatrix(0, c, QString::number(s.day));
        grid_->setTextMatrix(1, c, QString::number(s.orden));
        grid_->setTextMatrix(2, c, QString::number(s.day));
        grid_->setTextMatrix(3, c, s.minute);
    }
    roomRows_.clear();
    for (const QString& room : rooms) {
        // The row count before AddItem is the index the new row will get: with four heading rows
        // the first room is row 4. Names that differ only in case or outer blanks share a key, and
        // the later row replaces the earlier.
        roomRows_.insert(room.trimmed().toLower(), grid_->Rows());
        grid_->AddItem(room);
    }
}

// The key is lower-cased as in cargar_flex, otherwise rooms would not be found. An unknown room
// gives 0, a heading row, which tomar_fecha1 skips.
int ReservationCalendarWindow::roomRow(const QString& habit) const
{
    return roomRows_.value(Reservations::roomOf(habit).toLower(), 0);
}

// Builds the text under which a room's reservations are looked up and, by way of Label8, stored.
// Both uses must keep the same form, or a saved reservation would not be found from its cell.
QString ReservationCalendarWindow::roomLabel(int row) const
{
    return Reservations::kRoomPrefix + grid_->TextMatrix(row, 0);
}

QDate ReservationCalendarWindow::typedMonth() const
{
    // A month or year typed out of range is brought back into it.
    return QDate(AgendaEntry::typedNumber(tano_->text(), 1, 9999).value_or(Clock::today().year()),
                 int(std::clamp(std::trunc(Val(tmes_->text())), 1.0, 12.0)), 1);
}

// Draws the typed month: it fixes page_, reads the reservations, fills the grid as board or list,
// and then numbers the small calendar. The red marks on the calendar are left to Command11.
void ReservationCalendarWindow::tomar_fecha1()
{
    const QDate typed = typedMonth();
    const int month = typed.month();
    const int year = typed.year();
    tano_->setText(QString::number(year));
    // page_ is kept on the 1st, as the date arithmetic elsewhere adds day - 1 to it.
    page_ = QDate(year, month, 1);
    label2_->setText(dayFormat(page_));

    const QList<Reservations::Cell> cells = Reservations::month(agenda(), month, year, combo5_->currentText());
    // Dropping every row but the first discards the previous month's texts and colours, which
    // would otherwise remain under the new ones.
    grid_->setRows(1);
    if (modo_vista_ == QLatin1String("EDI")) {
        // Reloads slots_ and roomRows_ first, as the placement below depends on both.
        cargar_flex();
        for (const Reservations::Cell& cell : cells) {
            // Each reservation in its room's row, wherever the board's order puts that room now.
            const int row = roomRow(cell.habit);
            const int col = cell.hora - kSlotOffset;
            // Rows of a room no longer in the catalogue, or of a slot no longer shown, have no cell.
            if (row < kFirstRoomRow || col < 1 || col >= grid_->Cols()) continue;
            // When two reservations fall on the same cell, the later one in the list is the one
            // shown.
            grid_->setTextMatrix(row, col, cell.descripcion);
            grid_->setCellBackColor(row, col, kMarked);
        }
    } else {
        // The list: one line per row of the month, its alarm time first and its text
        // in column 1, the alarm settings in columns 9 to 15.
        grid_->setRows(kFirstRoomRow);
        for (const Reservations::Cell& cell : cells) {
            grid_->AddItem(QString());
            const int r = grid_->Rows() - 1;
            // The alarm time is padded to two digits: hour "8" and minute "5" give 08:05.
            const QStringList texts = {
                Format(Val(cell.hora1), QStringLiteral("00")) + u':' + Format(Val(cell.minut1), QStringLiteral("00")),
                cell.descripcion};
            const std::pair<int, QString> details[] = {{9, QString::number(cell.alarma)},
                                                       {10, cell.hora1},
                                                       {12, cell.hora2},
                                                       {13, cell.minut2},
                                                       {14, QString::number(cell.sonido)},
                                                       {15, singleText(float(cell.diasAntic))}};
            for (int c = 0; c < texts.size() && c < grid_->Cols(); ++c) grid_->setTextMatrix(r, c, texts[c]);
            for (const auto& [c, text] : details)
                if (c < grid_->Cols()) grid_->setTextMatrix(r, c, text);
            if (grid_->Cols() > 1) grid_->setCellBackColor(r, 1, kMarked);
        }
    }
    // The small calendar: the days of the month from the weekday of the 1st.
    const int first = weekdaySundayFirst(page_) - 1;
    // Six weeks of seven cells. If the 1st is a Wednesday, first is 3: cell 3 gets day 1, and
    // cells 0 to 2 work out as -2 to 0 and are blanked. Writing the blanks also removes numbers
    // left from the previous month.
    for (int i = 0; i < 42; ++i) {
        const int day = i - first + 1;
        calendar_->setTextMatrix(1 + i / 7, i % 7,
                                 day >= 1 && day <= page_.daysInMonth() ? QString::number(day) : QString());
    }
}

// Formatting comes last because tomar_fecha1 has just rebuilt the rows and columns that Command9
// sizes.
void ReservationCalendarWindow::Command12_Click()
{
    grid_->setVisible(true);
    tomar_fecha1();
    runHandler(QStringLiteral("Command9"));
}

// Collapses heading rows 1 to 3 but keeps their texts: the double-click still reads the day from
// row 2 and the minute from row 3.
void ReservationCalendarWindow::Command9_Click()
{
    for (int r = 1; r < kFirstRoomRow && r < grid_->Rows(); ++r) grid_->setRowHeightTwips(r, 0);
    grid_->setColAlignment(0, 4);
    // Every day column keeps its width: with one slot per day a narrowed column would
    // hide every other day.
    for (int c = 1; c < grid_->Cols(); ++c) grid_->setColWidth(c, 500);
}

// Marks the month last drawn, since it goes by page_ and not by the text boxes. Days without a
// reservation are set to black explicitly, which clears marks from the month before.
void ReservationCalendarWindow::Command11_Click()
{
    tmes_->setText(Format(Val(tmes_->text()), QStringLiteral("00")));
    QList<int> days;
    for (const Reservations::Cell& cell :
         Reservations::month(agenda(), page_.month(), page_.year(), combo5_->currentText())) {
        // Slots outside the board, or whose day the month lacks, give an invalid date and mark
        // nothing.
        const QDate d = columnDate(cell.hora - kSlotOffset);
        if (d.isValid()) days << d.day();
    }
    const int first = weekdaySundayFirst(page_) - 1;
    for (int i = 0; i < 42; ++i) {
        const int day = i - first + 1;
        calendar_->setCellForeColor(1 + i / 7, i % 7, days.contains(day) ? QColor(Qt::red) : QColor(Qt::black));
    }
}

// Year arrows are steps of 12 months, so one calculation handles every carry: December 2024 plus 1
// gives January 2025. The boxes are written before Command12, which reads them.
void ReservationCalendarWindow::stepMonth(int months)
{
    if (months != 0) {
        const QDate moved = typedMonth().addMonths(months);
        tano_->setText(QString::number(moved.year()));
        tmes_->setText(Format(moved.month(), QStringLiteral("00")));
    }
    runHandler(QStringLiteral("Command12"));
    runHandler(QStringLiteral("Command11"));
}

// Turns a grid column into its date in the shown month, or an invalid date when there is no such
// column or day. Day 15 is page_ plus 14 days; a column for day 31 is invalid in April. Callers
// test isValid before using the result.
QDate ReservationCalendarWindow::columnDate(int col) const
{
    if (col < 1 || col > slots_.size()) return {};
    const int day = slots_[col - 1].day;
    if (day < 1 || day > page_.daysInMonth()) return {};
    return page_.addDays(day - 1);
}

// Gives 0 for the room column and for columns beyond the slots.
int ReservationCalendarWindow::columnOrden(int col) const
{
    return col < 1 || col > slots_.size() ? 0 : slots_[col - 1].orden;
}

void ReservationCalendarWindow::MSFlexGrid1_Click()
{
    const int r = grid_->Row();
    const int c = grid_->Col();
    if (r < 0 || c < 0) return;
    // The old marks are cleared before the new ones are set: if the new cell shares a row or
    // column with the old, the reverse order would erase the fresh mark. The bounds are checked
    // because a redraw may have left a smaller grid since the last click.
    if (columna_marcada_ < grid_->Cols()) grid_->setCellBackColor(0, columna_marcada_, kNormal);
    if (fila_marcada_ < grid_->Rows()) grid_->setCellBackColor(fila_marcada_, 0, kNormal);
    grid_->setCellBackColor(0, c, kMarked);
    grid_->setCellBackColor(r, 0, kMarked);
    fila_marcada_ = r;
    columna_marcada_ = c;
}

// Fills the panel from the cell and enables the buttons that suit it. Headings and the room column
// are ignored.
void ReservationCalendarWindow::MSFlexGrid1_DblClick()
{
    const int r = grid_->Row();
    const int c = grid_->Col();
    if (r < kFirstRoomRow || c < 1) return;
    label8_->setText(roomLabel(r));
    text11_->setText(QString::number(r));
    // In the list a row is a reservation and not a room, so a cell there does not stand for a room
    // and day.
    if (modo_vista_ != QLatin1String("EDI")) {
        msgbox(QStringLiteral("DEBE PASAR AL MODO EDICION"));
        return;
    }
    if (!columnDate(c).isValid()) {
        msgbox(QStringLiteral("El mes no tiene ese dia."));
        return;
    }
    // Only the column number is kept; panelRequest derives date and orden from it when saving,
    // using the slots_ and page_ of that moment.
    text9_->setText(QString::number(c));
    // The alarm rings on its date from this hour on; a column's heading is a day, no hour.
    for (QLineEdit* hour : {text4_, text5_}) hour->setText(kAlarmHour);
    for (QLineEdit* minute : {text3_, text6_}) minute->setText(QStringLiteral("00"));
    combo1_->setEditText(grid_->TextMatrix(2, c));
    combo2_->setEditText(grid_->TextMatrix(3, c));
    text8_->setText(grid_->TextMatrix(r, c));
    // Cleared first so that a free cell does not show the alarm ticks of the cell opened before
    // it.
    check1_->setChecked(false);
    check2_->setChecked(false);
    // A reserved cell shows its reservation's alarm as stored, so "&Modificar" keeps it.
    if (const qint64 key = Reservations::at(agenda(), columnDate(c), columnOrden(c), roomLabel(r))) {
        // A key of 0 means the cell has no reservation, and the defaults set above then stay.
        const AgendaEntry::Entry stored = AgendaEntry::read(agenda(), key);
        check1_->setChecked(stored.alarma);
        check2_->setChecked(stored.sonido);
        text4_->setText(stored.hora1);
        text3_->setText(stored.minut1);
        text5_->setText(stored.hora2);
        text6_->setText(stored.minut2);
        text10_->setText(singleText(float(stored.diasAntic)));
        combo6_->setEditText(singleText(float(stored.frecAlarm)));
    }
    // The next column's day is the departure; after the last column, the 1st of the next month.
    const bool last = c + 1 >= grid_->Cols();
    // With one slot per day, a double-click on day 10 proposes arrival on 10 and departure on 11.
    combo3_->setEditText(last ? QStringLiteral("1") : grid_->TextMatrix(2, c + 1));
    combo4_->setEditText(last ? QStringLiteral("00") : grid_->TextMatrix(3, c + 1));
    showPanel(true);
    // The cell's text decides what is offered: an empty cell can be saved, a filled one modified
    // or deleted.
    const bool empty = text8_->text().isEmpty();
    if (empty)
        command3_->setEnabled(true);
    else {
        command4_->setEnabled(true);
        command1_->setEnabled(true);
    }
    if (text10_->text().isEmpty()) text10_->setText(QStringLiteral("0"));
    text8_->setFocus();
}

void ReservationCalendarWindow::showPanel(bool shown) { picture1_->setVisible(shown); }

// Run after each change, so these buttons come back only through a double-click, which checks what
// the cell holds.
void ReservationCalendarWindow::disableEntryButtons()
{
    for (QWidget* b : {command3_, command4_, command1_}) b->setEnabled(false);
}

// Gathers the panel's fields except the days, which panelRequest adds. The room is the label set
// by the double-click, and a row field that is empty or not a number counts as 0.
AgendaEntry::Entry ReservationCalendarWindow::panelEntry() const
{
    AgendaEntry::Entry e;
    e.descripcion = text8_->text();
    e.alarma = check1_->isChecked();
    e.sonido = check2_->isChecked();
    e.hora1 = text4_->text();
    e.minut1 = text3_->text();
    e.hora2 = text5_->text();
    e.minut2 = text6_->text();
    e.posicion = text11_->text().toInt();
    e.tipo = combo5_->currentText();
    e.frecAlarm = Val(combo6_->currentText());
    e.habit = label8_->text();
    e.diasAntic = Val(text10_->text());
    return e;
}

// Adds the slot and the typed arrival and departure to the entry; the days are passed on as text,
// unconverted. If no double-click has filled Text9, the column is 0, which gives an invalid date
// and orden 0.
Reservations::Request ReservationCalendarWindow::panelRequest() const
{
    const int col = text9_->text().toInt();
    Reservations::Request r;
    r.first = columnDate(col);
    r.firstOrden = columnOrden(col);
    r.arrivalDay = combo1_->currentText();
    r.arrivalMinute = combo2_->currentText();
    r.departureDay = combo3_->currentText();
    r.departureMinute = combo4_->currentText();
    r.entry = panelEntry();
    return r;
}

// Shows the messages of successes and failures alike; the caller looks at ok to decide what
// follows.
void ReservationCalendarWindow::showOutcome(const Outcome& out)
{
    for (const QString& text : out.texts()) msgbox(text);
}

void ReservationCalendarWindow::afterChange()
{
    showPanel(false);
    disableEntryButtons();
    runHandler(QStringLiteral("Command12"));
    runHandler(QStringLiteral("Command11"));
}

// After a failed save the panel stays open with its texts, so they can be corrected and saved
// again.
void ReservationCalendarWindow::Command3_Click()
{
    const Outcome out = Reservations::save(agenda(), slots_, panelRequest());
    showOutcome(out);
    if (out.ok) afterChange();
}

// Saves the panel's reservation on the days selected in the small calendar. The weekday row is
// skipped and blank cells read as 0, so a selection may cover both; a selected 5 becomes page_
// plus 4 days.
void ReservationCalendarWindow::Command6_Click()
{
    QList<QDate> dates;
    for (const QTableWidgetSelectionRange& range : calendar_->selectedRanges())
        for (int r = std::max(range.topRow(), 1); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                const int day = calendar_->TextMatrix(r, c).toInt();
                if (day >= 1) dates << page_.addDays(day - 1);
            }
    const Outcome out = Reservations::saveSeveral(agenda(), slots_, panelRequest(), dates);
    showOutcome(out);
    if (!out.ok) return;
    msgbox(QStringLiteral("Datos grabados."));
    afterChange();
}

// Finds the reservation under the grid's current cell for modifying or deleting. It returns 0
// after telling the user why, so callers simply stop on 0.
qint64 ReservationCalendarWindow::currentReservation()
{
    // isVisibleTo asks whether the panel itself is shown within the window, even if the window is
    // not on screen.
    if (!picture1_->isVisibleTo(this)) {
        msgbox(QStringLiteral("Debe dar doble click en el grid"));
        return 0;
    }
    const int c = grid_->Col();
    const QDate date = columnDate(c);
    const int r = grid_->Row();
    // The lookup is skipped when the column has no date or the row is a heading, and the key is
    // then 0.
    const qint64 key =
        date.isValid() && r >= kFirstRoomRow ? Reservations::at(agenda(), date, columnOrden(c), roomLabel(r)) : 0;
    if (key == 0) msgbox(QStringLiteral("La celda elegida no tiene una reserva."));
    return key;
}

// Only the entry goes to modify, not a full request, so arrival and departure days typed in the
// panel are not passed on.
void ReservationCalendarWindow::Command4_Click()
{
    const qint64 key = currentReservation();
    if (key == 0) return;
    const Outcome out = Reservations::modify(agenda(), key, panelEntry());
    showOutcome(out);
    if (out.ok) afterChange();
}

void ReservationCalendarWindow::Command1_Click()
{
    const qint64 key = currentReservation();
    if (key == 0) return;
    // The second button, No, is the default, so pressing Enter by habit does not delete.
    if (msgbox(QStringLiteral("Se eliminara la reserva completa, todos sus dias. ¿Desea continuar?"),
               Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return;
    showOutcome(Reservations::remove(agenda(), key));
    afterChange();
}

// Prints the month on screen, taken from page_, with the current filter text. The print lines are
// written before the report runs, and the report receives the month as text, for example 03/2024.
void ReservationCalendarWindow::Command10_Click()
{
    Reservations::writePrintLines(agenda(), Db::get(QStringLiteral("daz")), page_.month(), page_.year(),
                                  combo5_->currentText());
    g.archivo_reporte = QStringLiteral("\\impreserv.RPT");
    lastReport_ = Reports::run(g.archivo_reporte, Reports::Action::Preview,
                               {{QStringLiteral("mes"), page_.toString(QStringLiteral("MM/yyyy"))}});
    if (!lastReport_.ok()) msgbox(lastReport_.error);
}

void ReservationCalendarWindow::Command5_Click()
{
    // The alarm watcher keeps watching: it lives as long as the program.
    Unload();
}
