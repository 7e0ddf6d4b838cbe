/*
 * Builds and drives an agenda window: a month grid picks a day, a second grid lays entries out by
 * time slot, and a panel edits one entry. A PlannerVariant decides whether slots are rows or
 * columns and whether a day or a whole month is shown. A pick goes through tomar_fecha1, which
 * leaves the date in hidden text boxes, to tomar_fecha, which reads the entries and paints them. A
 * double click copies a cell into the panel, whose buttons hand its values to Planner and repaint.
 * loadPlanner must run first: it sets the agenda, the slots and the view mode.
 */
#include "agenda/planner_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kMarked(0, 0, 255);   // days of the month that hold entries
const QColor kEntry(255, 255, 0);  // cells of the day grid that hold an entry
const QString kDebeDobleClick = QStringLiteral("Debe dar doble click en el grid");
const QString kSinDia = QStringLiteral("Escoja un dia del calendario.");

// Pads with a leading zero, so 7 gives "07" and 12 stays "12"; a longer number is not cut.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {})
{
    return named(new QLineEdit(text, parent), name);
}

// Both ends are included. The box is editable, so its text can lie outside from..to or be no
// number at all; that is why typedTimesFit looks at the text before a save.
QComboBox* numberCombo(QWidget* parent, const char* name, int from, int to)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    for (int n = from; n <= to; ++n) c->addItem(QString::number(n));
    return c;
}

}  // namespace

const PlannerVariant PlannerWindow::kDay{.name = Win::frm_comprom};
// In this variant Combo1 and Combo3 are labelled as days and offer 1 to 31, and startTo also
// serves typedTimesFit as the upper limit. With ordenInicial 2, an entry whose hora is 3 falls in
// column 1.
const PlannerVariant PlannerWindow::kMonth{.name = Win::frm_comprom2,
                                           .ordenInicial = 2,
                                           .slotsAsColumns = true,
                                           .loadsOnOpen = false,
                                           .helpPanel = false,
                                           .marksOnRefresh = false,
                                           .stepShowsMonth = true,
                                           .wholeMonth = true,
                                           .startLabel = "Dia de ingreso",
                                           .endLabel = "Dia de salida",
                                           .startFrom = 1,
                                           .startTo = 31};

namespace {
// In the grid with slots as columns, rows 1 to 3 hold the slot's orden, hour and minute;
// the entries stand from this row down, their position being the row.
constexpr int kFirstEntryRow = 4;
// Gives the column layout 4 + 7 = 11 rows: rows 4 to 10 take entries and are labelled 1 to 7. An
// entry with posicion 11 has no row, and paintColumns skips it.
constexpr int kEntryRows = 7;
}  // namespace

PlannerWindow::PlannerWindow(const PlannerVariant& variant) : Form(variant.name.str()), variant_(variant)
{
    setWindowTitle(QStringLiteral("  Agenda de compromisos pendientes"));
    buildLayout();
    resize(1000, 640);
}

void PlannerWindow::buildLayout()
{
    auto* main = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("menu"));
    menu->setObjectName(QStringLiteral("menu"));
    auto entry = [this, menu](const char* name, const QString& caption, std::function<void()> action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, Forms::guarded(std::move(action)));
    };
    // Command6 starts disabled and this entry is what enables it; closePanel leaves it out, so it
    // stays enabled once switched on.
    entry("acti1", QStringLiteral("Activar grabar varios"), [this] { Command6->setEnabled(true); });
    entry("ref1", QStringLiteral("Refrescar datos"), [this] { runHandler(QStringLiteral("Command12")); });
    entry("mas", QStringLiteral("Ver mas opciones"), [this] {
        Combo5->show();
        Image2->show();
    });
    entry("salir", QStringLiteral("Salir"), [this] { Unload(); });
    main->setMenuBar(bar);
    auto* left = new QVBoxLayout;
    main->addLayout(left);

    auto* month = named(new QGroupBox(this), "Picture4");
    auto* mg = new QGridLayout(month);
    mg->addWidget(new QLabel(QStringLiteral("Mes"), month), 0, 0);
    Tmes = lineEdit(month, "Tmes");
    mg->addWidget(Tmes, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Año"), month), 0, 2);
    tano = lineEdit(month, "tano");
    mg->addWidget(tano, 0, 3);
    QPushButton* prev = addButton(QStringLiteral("Image5"), QStringLiteral("<"), [this] { Image5_Click(); });
    QPushButton* next = addButton(QStringLiteral("Image4"), QStringLiteral(">"), [this] { Image4_Click(); });
    mg->addWidget(prev, 0, 4);
    mg->addWidget(next, 0, 5);
    MSFlexGrid5 = new FlexGrid(month, QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setFixedCols(0);
    // "Grabar varios" saves on the days selected from one corner to the other.
    MSFlexGrid5->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid5->setRows(7);
    MSFlexGrid5->setCols(7);
    MSFlexGrid5->setMinimumHeight(190);
    mg->addWidget(MSFlexGrid5, 1, 0, 1, 6);
    connect(MSFlexGrid5, &FlexGrid::Click, this, Forms::guarded([this] { tomar_fecha1(); }));
    Combo7 = named(new QComboBox(month), "Combo7");
    Combo7->addItems({QString(), QStringLiteral("CUMPLEAÑOS"), QStringLiteral("OTROS"), QStringLiteral("EVENTOS")});
    mg->addWidget(Combo7, 2, 0, 1, 6);
    QPushButton* refresh =
        addButton(QStringLiteral("Command12"), QStringLiteral("Refrescar Datos"), [this] { Command12_Click(); });
    QPushButton* mark =
        addButton(QStringLiteral("Command11"), QStringLiteral("solo Mostrar"), [this] { Command11_Click(); });
    // Out of sight but still needed: the menu, stepMonth, loadPlanner and Command12_Click reach
    // these handlers through runHandler, by the names given here.
    refresh->hide();
    mark->hide();
    left->addWidget(month);

    Option1 = named(new QRadioButton(QStringLiteral("Ver en modo edicion"), this), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Ver en modo Listado"), this), "Option2");
    Option1->setChecked(true);
    // clicked comes from the user and not from setChecked, so the initial check above triggers no
    // painting before loadPlanner has read the slots.
    connect(Option1, &QRadioButton::clicked, this, Forms::guarded([this] {
                modo_vista = QStringLiteral("EDI");
                tomar_fecha1();
            }));
    connect(Option2, &QRadioButton::clicked, this, Forms::guarded([this] {
                modo_vista = QStringLiteral("LIS");
                tomar_fecha1();
            }));
    left->addWidget(Option1);
    left->addWidget(Option2);

    auto* kindRow = new QHBoxLayout;
    QPushButton* more = addButton(QStringLiteral("Label5"), QStringLiteral(" >"), [this] { Combo5->show(); });
    more->setFlat(true);
    Combo5 = named(new QComboBox(this), "Combo5");
    Combo5->setEditable(true);
    Combo5->addItems({QString(), QStringLiteral("Casa"), QStringLiteral("Negocios")});
    // Hiding the box does not switch it off: its text still filters the entries in tomar_fecha and
    // the marks in Command11_Click, and panelEntry stores it as tipo. The blank first item is the
    // starting value.
    Combo5->hide();
    kindRow->addWidget(more);
    kindRow->addWidget(Combo5);
    // Shows the alarm form and hides it again at once, which leaves it loaded without a visible
    // window. The pointer is tested because the form may not be loaded after the call.
    Image2 = addButton(QStringLiteral("Image2"), QStringLiteral("Alarma"), [] {
        if (Forms::show(Win::frm_alarma))
            if (Form* watcher = Forms::loaded(Win::frm_alarma)) watcher->Hide();
    });
    Image2->setToolTip(QStringLiteral("activar la alarma"));
    Image2->hide();
    kindRow->addWidget(Image2);
    kindRow->addStretch();
    left->addLayout(kindRow);

    // The entry panel.
    Picture1 = named(new QGroupBox(this), "Picture1");
    auto* pg = new QGridLayout(Picture1);
    int r = 0;
    pg->addWidget(new QLabel(QStringLiteral("Asunto :"), Picture1), r, 0);
    Text8 = lineEdit(Picture1, "Text8");
    pg->addWidget(Text8, r++, 1, 1, 3);
    pg->addWidget(new QLabel(QString::fromUtf8(variant_.startLabel), Picture1), r, 0);
    Combo1 = numberCombo(Picture1, "Combo1", variant_.startFrom, variant_.startTo);
    Combo2 = numberCombo(Picture1, "Combo2", 0, 59);
    pg->addWidget(Combo1, r, 1);
    pg->addWidget(Combo2, r++, 2);
    pg->addWidget(new QLabel(QString::fromUtf8(variant_.endLabel), Picture1), r, 0);
    Combo3 = numberCombo(Picture1, "Combo3", variant_.startFrom, variant_.startTo);
    Combo4 = numberCombo(Picture1, "Combo4", 0, 59);
    pg->addWidget(Combo3, r, 1);
    pg->addWidget(Combo4, r++, 2);
    Check1 = named(new QCheckBox(QStringLiteral("Activar Alarma"), Picture1), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Con sonido"), Picture1), "Check2");
    Check2->hide();
    // toggled, unlike clicked, also fires when MSFlexGrid1_DblClick sets the box from a stored
    // entry, so the sound option appears for an entry with an alarm.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { Check2->setVisible(on); });
    pg->addWidget(Check1, r, 0);
    pg->addWidget(Check2, r++, 1);
    pg->addWidget(new QLabel(QStringLiteral("Avisar a las :"), Picture1), r, 0);
    Text4 = lineEdit(Picture1, "Text4");
    Text3 = lineEdit(Picture1, "Text3");
    pg->addWidget(Text4, r, 1);
    pg->addWidget(Text3, r++, 2);
    pg->addWidget(new QLabel(QStringLiteral("Pre Alarma"), Picture1), r, 0);
    Text5 = lineEdit(Picture1, "Text5");
    Text6 = lineEdit(Picture1, "Text6");
    pg->addWidget(Text5, r, 1);
    pg->addWidget(Text6, r++, 2);
    pg->addWidget(new QLabel(QStringLiteral("Avisar cada :"), Picture1), r, 0);
    Combo6 = named(new QComboBox(Picture1), "Combo6");
    Combo6->setEditable(true);
    Combo6->addItems(
        {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50")});
    // 60 is not among the items; the text is accepted because the box is editable. On a fixed list
    // this call would have no effect.
    Combo6->setCurrentText(QStringLiteral("60"));
    pg->addWidget(Combo6, r, 1);
    pg->addWidget(new QLabel(QStringLiteral("Minutos"), Picture1), r++, 2);
    pg->addWidget(new QLabel(QStringLiteral("Dias de anticipacion :"), Picture1), r, 0);
    Text10 = lineEdit(Picture1, "Text10", QStringLiteral("0"));
    pg->addWidget(Text10, r++, 1);
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Grabar"), [this] { Command3_Click(); });
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Modificar"), [this] { Command4_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Eliminar"), [this] { Command1_Click(); });
    Command6 = addButton(QStringLiteral("Command6"), QStringLiteral("Grabar varios"), [this] { Command6_Click(); });
    QPushButton* x = addButton(QStringLiteral("Command2"), QStringLiteral("X"), [this] { closePanel(); });
    QPushButton* close = addButton(QStringLiteral("Command8"), QStringLiteral("Cerrar"), [this] { Picture1->hide(); });
    int c = 0;
    // Places the six buttons three to a row: the fifth has c = 4 and goes to row r + 1, column 1.
    // Taking Picture1 as parent makes them show and hide with the panel.
    for (QPushButton* b : {Command3, Command4, Command1, Command6, x, close}) {
        b->setParent(Picture1);
        pg->addWidget(b, r + c / 3, c % 3);
        ++c;
    }
    // A double click on a grid cell decides which of these apply, so none is usable before that.
    for (QPushButton* b : {Command3, Command4, Command1, Command6}) b->setEnabled(false);
    Picture1->hide();

    // The help widgets and Timer2 are created in this branch alone; code that touches them must
    // first know that the variant has the panel, which loadPlanner and Timer2_Timer do by testing
    // Timer2.
    if (variant_.helpPanel) {
        Picture2 = named(new QGroupBox(this), "Picture2");
        auto* help = new QGridLayout(Picture2);
        Image9 = named(new QLabel(QStringLiteral("➜"), Picture2), "Image9");
        Label9 = named(new QLabel(QStringLiteral("Escojer el Dia"), Picture2), "Label9");
        Image3 = named(new QLabel(QStringLiteral("➜"), Picture2), "Image3");
        Label8 = named(new QLabel(QStringLiteral("Escojer la Hora"), Picture2), "Label8");
        help->addWidget(Image9, 0, 0);
        help->addWidget(Label9, 0, 1);
        help->addWidget(Image3, 1, 0);
        help->addWidget(Label8, 1, 1);
        for (QLabel* l : {Image9, Label9, Image3, Label8}) l->hide();
        QPushButton* closeHelp =
            addButton(QStringLiteral("Command7"), QStringLiteral("Cerrar"), [this] { Picture2->hide(); });
        closeHelp->setParent(Picture2);
        help->addWidget(closeHelp, 2, 1);
        left->addWidget(Picture2);
        Timer2 = new QTimer(this);
        Timer2->setInterval(800);
        connect(Timer2, &QTimer::timeout, this, Forms::guarded([this] { Timer2_Timer(); }));
    } else {
        // Without the help panel, Command7 is the button that loads the planner. A variant with
        // loadsOnOpen off, such as kMonth, stays without data until it is pressed.
        QPushButton* load =
            addButton(QStringLiteral("Command7"), QStringLiteral("Command7"), [this] { loadPlanner(); });
        left->addWidget(load);
    }
    left->addWidget(Picture1);
    left->addStretch();
    left->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Salir"), [this] { Command5_Click(); }));

    auto* right = new QVBoxLayout;
    main->addLayout(right, 1);
    Label2 = named(new QLabel(this), "Label2");
    Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));
    right->addWidget(Label2);
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    // Column 0 shows the time, 1 to 5 the entries by posicion, 6 to 8 the slot's orden, hour and
    // minute, and 9 to 15 the entry's alarm values. slotCell, paintDay and MSFlexGrid1_DblClick
    // depend on these numbers.
    MSFlexGrid1->setCols(16);
    MSFlexGrid1->setRows(1);
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    right->addWidget(MSFlexGrid1, 1);
    if (variant_.slotsAsColumns)
        right->addWidget(
            addButton(QStringLiteral("Command9"), QStringLiteral("format grid"), [this] { Command9_Click(); }));
    MSFlexGrid1->installEventFilter(this);
    Picture1->installEventFilter(this);

    auto* frame = named(new QGroupBox(QStringLiteral("Dia - Mes - Año"), this), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    txtdia = lineEdit(frame, "txtdia");
    txtmes = lineEdit(frame, "txtmes");
    txtano = lineEdit(frame, "txtano");
    // The starting text is not a number on purpose of use: toInt fails on it, and tomar_fecha
    // takes that as no day picked yet.
    txtfechanum = lineEdit(frame, "txtfechanum", QStringLiteral("txtfechanum"));
    Text2 = lineEdit(frame, "Text2", QStringLiteral("Text2"));
    Text9 = lineEdit(frame, "Text9");
    Text1 = lineEdit(frame, "Text1");
    Text11 = lineEdit(frame, "Text11");
    for (QLineEdit* t : {txtdia, txtmes, txtano, txtfechanum, Text2, Text9, Text1, Text11}) fl->addWidget(t);
    // The frame is hidden yet its boxes are working state: txtfechanum holds the picked day's
    // number, Text9 the slot's row or column and Text11 the entry's row when slots are columns.
    frame->hide();
    right->addWidget(frame);
    Label3 = named(new QLabel(this), "Label3");
    Label3->hide();
}

void PlannerWindow::Form_Load()
{
    centerOnScreen();
    if (variant_.loadsOnOpen) loadPlanner();
}

// The order matters: the slots are read before cargar_flex lays them out, and month and year are
// written before Command12 reads them to draw the calendar.
void PlannerWindow::loadPlanner()
{
    // This window keeps to the agenda it opened with, whatever another window chooses later.
    agenda_ = QStringLiteral("agenda");
    g.ruta_agenda = Db::pathOf(agenda_);
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    slots_ = Planner::slots(Db::get(agenda_), variant_.ordenInicial);
    cargar_flex();
    modo_vista = QStringLiteral("EDI");
    const QDate today = Clock::today();
    Label2->setText(QLocale(QLocale::Spanish).toString(today, QStringLiteral("dddd  -  d / MMM / yyyy")));
    Tmes->setText(QString::number(today.month()));
    tano->setText(QString::number(today.year()));
    if (Timer2) Timer2->start();
    runHandler(QStringLiteral("Command12"));
    // When a refresh does not mark days by itself, the marking is done here once, followed by
    // painting the entries. Otherwise Command12 has already run Command11.
    if (!variant_.marksOnRefresh) {
        runHandler(QStringLiteral("Command11"));
        tomar_fecha1();
    }
}

// Reveals the two hints one piece at a time and then closes the panel. At 800 ms a tick, the
// eleven ticks from step 2 to step 13 take 8.8 seconds. Stopping the timer at 13 ends the count.
void PlannerWindow::Timer2_Timer()
{
    if (!Timer2) return;  // a member without the help panel
    switch (++paso_ayuda) {
        case 2:
            Image9->show();
            break;
        case 3:
            Label9->show();
            break;
        case 6:
            Image3->show();
            break;
        case 7:
            Label8->show();
            break;
        case 13:
            Picture2->hide();
            Timer2->stop();
            break;
        default:
            break;
    }
}

// Lays out the slots without entries, from slots_. The first slot goes to row or column 1, since 0
// holds the labels. Painting comes afterwards, as this call writes the labels and slot values the
// painted cells are read with.
void PlannerWindow::cargar_flex()
{
    if (variant_.slotsAsColumns) {
        MSFlexGrid1->setCols(1 + int(slots_.size()));
        MSFlexGrid1->setRows(kFirstEntryRow + kEntryRows);
        MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral(" Cuartos/dias"));
        for (int i = 0; i < slots_.size(); ++i) {
            const Planner::SlotRow& s = slots_[i];
            MSFlexGrid1->setTextMatrix(0, i + 1, QStringLiteral("%1:%2").arg(s.hora).arg(s.minuto));
            MSFlexGrid1->setTextMatrix(1, i + 1, QString::number(s.orden));
            MSFlexGrid1->setTextMatrix(2, i + 1, QString::number(s.hora));
            MSFlexGrid1->setTextMatrix(3, i + 1, s.minuto);
        }
        for (int n = 1; n <= kEntryRows; ++n) MSFlexGrid1->setTextMatrix(kFirstEntryRow + n - 1, 0, QString::number(n));
        return;
    }
    // One header row plus one row for each slot; with no slots just the header remains.
    MSFlexGrid1->setRows(1 + int(slots_.size()));
    MSFlexGrid1->setColWidth(0, 700);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral(" Hora"));
    for (int c = 6; c < 16; ++c) MSFlexGrid1->setColWidth(c, 2);  // the slot's and entry's values, kept out of sight
    for (int i = 0; i < slots_.size(); ++i) {
        const Planner::SlotRow& s = slots_[i];
        MSFlexGrid1->setTextMatrix(i + 1, 0, QStringLiteral("%1:%2").arg(s.hora).arg(s.minuto));
        MSFlexGrid1->setTextMatrix(i + 1, 6, QString::number(s.orden));
        MSFlexGrid1->setTextMatrix(i + 1, 7, QString::number(s.hora));
        MSFlexGrid1->setTextMatrix(i + 1, 8, s.minuto);
    }
}

// Repaints from the day number in txtfechanum, so that box must be set before the call. With no
// valid number, edit mode shows the bare slots and list mode an empty grid.
void PlannerWindow::tomar_fecha()
{
    bool ok = false;
    const int fechaNum = txtfechanum->text().toInt(&ok);
    // List mode appends its rows at the current end of the grid, so going back to the header alone
    // is what makes the list start at row 1.
    MSFlexGrid1->setRows(1);
    if (!ok) {  // no day picked yet: the empty slots
        if (modo_vista == QLatin1String("EDI")) cargar_flex();
        return;
    }
    const QDate d = AgendaEntry::dateFromNumber(fechaNum);
    Label2->setText(QLocale(QLocale::Spanish).toString(d, QStringLiteral("dddd  -  d / MMM / yyyy")));
    const QList<Planner::DayEntry> entries =
        variant_.wholeMonth ? Planner::monthEntries(Db::get(agenda_), d.month(), d.year(), Combo5->currentText())
                            : Planner::dayEntries(Db::get(agenda_), fechaNum, Combo5->currentText());
    // Columns are used in edit mode only; a variant with slots as columns still lists its entries
    // through paintDay, one record to a row.
    if (variant_.slotsAsColumns && modo_vista == QLatin1String("EDI"))
        paintColumns(entries);
    else
        paintDay(entries);
}

// In edit mode an entry goes to its slot's row; in list mode it gets a new row of its own, in the
// order received, labelled from hora1 and minut1, so "7" and "5" read "07:05".
void PlannerWindow::paintDay(const QList<Planner::DayEntry>& entries)
{
    const bool edit = modo_vista == QLatin1String("EDI");
    if (edit) cargar_flex();
    // The column layout may have left fewer columns than the fixed positions up to 15 used below.
    // The next cargar_flex in that layout sets its own count again.
    if (MSFlexGrid1->Cols() < 16) MSFlexGrid1->setCols(16);
    for (const Planner::DayEntry& e : entries) {
        // Columns 1 to 5 are the entry columns. A posicion of 0 would overwrite the time label,
        // and 6 or more the slot's values.
        if (e.posicion < 1 || e.posicion > 5) continue;
        int row = 0;
        if (edit) {
            // hora is the slot's orden, not a clock hour: currentCell fills it from the orden
            // cell. The subtraction gives the right row as long as the slots run on without gaps
            // from ordenInicial + 1.
            row = e.hora - variant_.ordenInicial;
            if (row < 1 || row >= MSFlexGrid1->Rows()) continue;  // a slot the grid does not show
        } else {
            row = MSFlexGrid1->Rows();
            MSFlexGrid1->setRows(row + 1);
            MSFlexGrid1->setTextMatrix(row, 0,
                                       QStringLiteral("%1:%2").arg(Format(Val(e.hora1), QStringLiteral("00")),
                                                                   Format(Val(e.minut1), QStringLiteral("00"))));
        }
        MSFlexGrid1->setTextMatrix(row, e.posicion, e.descripcion);
        MSFlexGrid1->setCellBackColor(row, e.posicion, kEntry);
        MSFlexGrid1->setTextMatrix(row, 9, QString::number(e.alarma));
        MSFlexGrid1->setTextMatrix(row, 10, e.hora1);
        if (edit) MSFlexGrid1->setTextMatrix(row, 11, e.minut1);
        MSFlexGrid1->setTextMatrix(row, 12, e.hora2);
        MSFlexGrid1->setTextMatrix(row, 13, e.minut2);
        MSFlexGrid1->setTextMatrix(row, 14, QString::number(e.sonido));
        MSFlexGrid1->setTextMatrix(row, 15, singleText(float(e.diasAntic)));
    }
}

// posicion is the row and the slot is the column. With ordenInicial 2, an entry with hora 5 and
// posicion 4 is painted at row 4, column 3.
void PlannerWindow::paintColumns(const QList<Planner::DayEntry>& entries)
{
    cargar_flex();
    cellDay_.clear();
    for (const Planner::DayEntry& e : entries) {
        const int row = e.posicion;
        const int col = e.hora - variant_.ordenInicial;
        // Rows above the entries hold the slot's own values; they are never painted over.
        if (row < kFirstEntryRow || row >= MSFlexGrid1->Rows() || col < 1 || col >= MSFlexGrid1->Cols()) continue;
        MSFlexGrid1->setTextMatrix(row, col, e.descripcion);
        MSFlexGrid1->setCellBackColor(row, col, kEntry);
        // A whole month shares this grid, so the day can't be told from the cell; currentCell
        // looks it up here. If two entries meet in a cell, the later one replaces both text and
        // day, which keeps them in step.
        cellDay_.insert({row, col}, e.fechaNum);
    }
}

// Rows 1 to 3 get height 0 instead of being removed, because slotCell and currentCell still read
// the slot values there and the entry rows count from below them.
void PlannerWindow::Command9_Click()
{
    for (int r = 1; r < kFirstEntryRow; ++r) MSFlexGrid1->setRowHeightTwips(r, 0);
    MSFlexGrid1->setColAlignment(0, 3);
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->setColWidth(c, c % 2 ? 400 : 2);
}

// Joins the day number in the cell with the month and year typed at that moment. The header row, a
// blank cell and a day the month lacks give an invalid date, which callers must test.
QDate PlannerWindow::cellDate(int row, int col) const
{
    if (row < 1 || col < 0) return {};
    const int day = MSFlexGrid5->TextMatrix(row, col).toInt();
    return day > 0 ? QDate(tano->text().toInt(), Tmes->text().toInt(), day) : QDate();
}

// Stores the picked date in the hidden boxes and then paints. If the date is invalid it returns
// before changing anything, so the earlier pick and its entries stay on view.
void PlannerWindow::tomar_fecha1()
{
    // The month view shows the whole month from its first day, whatever day was clicked.
    const QDate d = variant_.wholeMonth ? QDate(tano->text().toInt(), Tmes->text().toInt(), 1)
                                        : cellDate(MSFlexGrid5->Row(), MSFlexGrid5->Col());
    if (!d.isValid()) return;  // a cell without a day picks nothing
    fila_mes = MSFlexGrid5->Row();
    columna_mes = MSFlexGrid5->Col();
    // The day is left unpadded here and padded in txtdia: 5 March 2024 gives "5/03/2024" and "05".
    Text2->setText(QStringLiteral("%1/%2/%3").arg(d.day()).arg(twoDigits(d.month())).arg(tano->text()));
    txtdia->setText(twoDigits(d.day()));
    txtmes->setText(twoDigits(d.month()));
    txtano->setText(QString::number(d.year()));
    txtfechanum->setText(QString::number(AgendaEntry::dateNumber(d)));
    tomar_fecha();
}

// Reads a slot's own value whichever way the grid is turned: field 0 is orden, 1 the hour, 2 the
// minute. Field 2 of slot 4 is at row 3, column 4 with slots as columns, otherwise at row 4,
// column 8.
QString PlannerWindow::slotCell(int slot, int field) const
{
    return variant_.slotsAsColumns ? MSFlexGrid1->TextMatrix(1 + field, slot)
                                   : MSFlexGrid1->TextMatrix(slot, 6 + field);
}

// Fills the panel from the current cell and opens it; the Enter key gets here too, through
// eventFilter. List rows are turned away because they stand for records and carry no slot values.
void PlannerWindow::MSFlexGrid1_DblClick()
{
    if (modo_vista == QLatin1String("LIS")) {
        msgbox(QStringLiteral("DEBE PASAR AL MODO EDICION"));
        return;
    }
    const bool columns = variant_.slotsAsColumns;
    const int r = MSFlexGrid1->Row();
    const int c = MSFlexGrid1->Col();
    // With slots as columns, the rows above the entries hold the slot's values: no place for an entry.
    if (columns ? (r < kFirstEntryRow || c < 1) : r < 1) return;
    const int s = columns ? c : r;  // the slot's row or column
    auto cell = [this](int row, int col) { return MSFlexGrid1->TextMatrix(row, col); };
    if (columns) Text11->setText(QString::number(r));
    // panel() later turns this row or column number into a slot index, so it must be set before a
    // save.
    Text9->setText(QString::number(s));
    Text1->setText(slotCell(s, 0));
    // Both alarm times start from the slot's own time; an entry with its alarm on replaces them
    // further down.
    for (QLineEdit* t : {Text4, Text5}) t->setText(slotCell(s, 1));
    for (QLineEdit* t : {Text3, Text6}) t->setText(slotCell(s, 2));
    Combo1->setCurrentText(slotCell(s, 1));
    Combo2->setCurrentText(slotCell(s, 2));
    Text8->setText(c >= 0 ? cell(r, c) : QString());
    if (columns) {  // this grid keeps no alarm values of its entries
        Check1->setChecked(false);
        Check2->setChecked(false);
    } else {
        const bool alarm = Val(cell(r, 9)) == 1;
        Check1->setChecked(alarm);
        if (alarm) {
            Text4->setText(cell(r, 10));
            Text3->setText(cell(r, 11));
            Text5->setText(cell(r, 12));
            Text6->setText(cell(r, 13));
        }
        Check2->setChecked(Val(cell(r, 14)) == 1);
        Text10->setText(cell(r, 15));
    }
    // The suggested end is the start of the next slot: with slots at 8:00 and 8:30, picking the
    // first proposes 8:00 to 8:30.
    if (s + 1 < (columns ? MSFlexGrid1->Cols() : MSFlexGrid1->Rows())) {
        Combo3->setCurrentText(slotCell(s + 1, 1));
        Combo4->setCurrentText(slotCell(s + 1, 2));
    } else {  // the last slot ends with the day
        Combo3->setCurrentText(slotCell(s, 1));
        Combo4->setCurrentText(QStringLiteral("59"));
    }
    Picture1->show();
    // Text in the cell is the sign of an existing entry: an empty cell allows saving a new one, a
    // filled cell allows changing or deleting.
    if (Text8->text().isEmpty())
        Command3->setEnabled(true);
    else {
        Command4->setEnabled(true);
        Command1->setEnabled(true);
    }
    // A cell row without an entry has no days of notice stored, so the box would otherwise open
    // blank.
    if (Text10->text().isEmpty()) Text10->setText(QStringLiteral("0"));
    Text8->setFocus();
}

// Slots are numbered from 1 in the grid and from 0 here, so row 1 in Text9 becomes index 0. With
// slots as columns the row kept in Text11 is the posicion; otherwise that field keeps its default.
Planner::Panel PlannerWindow::panel() const
{
    Planner::Panel p{panelEntry(), Text9->text().toInt() - 1, variant_.ordenInicial};
    if (variant_.slotsAsColumns) p.posicion = Text11->text().toInt();
    return p;
}

// Names the entry under the grid's current cell by day number, slot orden and posicion, for
// changing or deleting. It reads the grid at the moment of the call, not the numbers the double
// click left in Text9 and Text11.
PlannerWindow::Cell PlannerWindow::currentCell() const
{
    const int r = MSFlexGrid1->Row();
    const int c = MSFlexGrid1->Col();
    // A list row is a record, not a slot: it names no entry to change.
    if (modo_vista != QLatin1String("EDI") || r < 1 || c < 0) return {};
    const int fechaNum = txtfechanum->text().toInt();
    // With slots as rows, column 6 holds the orden and the column clicked is the posicion.
    if (!variant_.slotsAsColumns) return {fechaNum, MSFlexGrid1->TextMatrix(r, 6).toInt(), c};
    if (r < kFirstEntryRow) return {};
    // A cell with no painted entry is missing from cellDay_ and falls back to the picked day.
    return {cellDay_.value({r, c}, fechaNum), MSFlexGrid1->TextMatrix(1, c).toInt(), r};
}

// Enter on the grid acts as a double click, and a mouse press that reaches the panel's own surface
// closes it.
bool PlannerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Forms::guard([this] { MSFlexGrid1_DblClick(); });
            // Returning true keeps the key from the grid's own handling; the mouse press below is
            // passed on instead.
            return true;
        }
    }
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) closePanel();
    return Form::eventFilter(watched, event);
}

// Collects the panel's boxes into an entry without naming its day, slot or posicion; those come
// from panel() for a new entry and from currentCell for an existing one.
AgendaEntry::Entry PlannerWindow::panelEntry() const
{
    AgendaEntry::Entry e;
    e.descripcion = Text8->text();
    e.alarma = Check1->isChecked();
    e.sonido = Check2->isChecked();
    e.hora1 = Text4->text();
    e.minut1 = Text3->text();
    e.hora2 = Text5->text();
    e.minut2 = Text6->text();
    // A save checks the typed times first (Planner::checkTimes); a time out of range is 0 here.
    const auto number = [](const QComboBox* box) {
        return AgendaEntry::typedNumber(box->currentText(), -1, 59).value_or(0);
    };
    e.horaI = number(Combo1);
    e.minI = number(Combo2);
    e.horaF = number(Combo3);
    e.minF = number(Combo4);
    e.tipo = Combo5->currentText();
    e.frecAlarm = Val(Combo6->currentText());
    e.diasAntic = Val(Text10->text());
    return e;
}

// Disabling the three buttons makes the next double click decide afresh which may be used.
void PlannerWindow::closePanel()
{
    Picture1->hide();
    for (QPushButton* b : {Command3, Command4, Command1}) b->setEnabled(false);
}

// Shows one message box for each text, in order; an outcome without texts shows nothing.
void PlannerWindow::finish(const Outcome& outcome)
{
    for (const QString& text : outcome.texts()) msgbox(text);
}

// Saves a new entry on the picked day, or on the first of the month in the whole-month variant.
// Rejected times or a missing day end it before anything is stored, with the panel left open to
// correct them.
void PlannerWindow::Command3_Click()
{
    if (!typedTimesFit()) return;
    const AgendaEntry::End end = AgendaEntry::adjustEnd(Combo3->currentText(), Combo4->currentText());
    // The adjusted end must be back in the boxes before panel() is called, because panelEntry
    // reads it from there.
    Combo3->setCurrentText(end.hour);
    Combo4->setCurrentText(end.minute);
    const QDate day = variant_.wholeMonth ? QDate(tano->text().toInt(), Tmes->text().toInt(), 1)
                                          : cellDate(MSFlexGrid5->Row(), MSFlexGrid5->Col());
    if (!day.isValid()) {
        msgbox(kSinDia);
        return;
    }
    // Moves the hidden date boxes to the day being saved. The repaint does not touch the panel's
    // boxes, so panel() still finds what was typed; the second call after the save brings the new
    // entry into view.
    tomar_fecha1();
    const Planner::SaveOutcome out = Planner::saveNew(Db::get(agenda_), panel(), {day});
    finish(out);
    tomar_fecha1();
    closePanel();
}

// Saves the same panel on the days inside the calendar selection. Blank cells give invalid dates
// and are passed over, so a selection with no day at all ends with the message.
void PlannerWindow::Command6_Click()
{
    const QList<QTableWidgetSelectionRange> ranges = MSFlexGrid5->selectedRanges();
    QList<QDate> days;
    for (const QTableWidgetSelectionRange& range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                if (const QDate d = cellDate(r, c); d.isValid()) days << d;
    if (days.isEmpty()) {
        msgbox(kSinDia);
        return;
    }
    if (!typedTimesFit()) return;
    // Within one range the cells are already read in date order; sorting keeps that true should
    // there be several.
    std::sort(days.begin(), days.end());
    const AgendaEntry::End end = AgendaEntry::adjustEnd(Combo3->currentText(), Combo4->currentText());
    Combo3->setCurrentText(end.hour);
    Combo4->setCurrentText(end.minute);
    const Planner::SaveOutcome out = Planner::saveNew(Db::get(agenda_), panel(), days);
    finish(out);
    if (out.ok) msgbox(QStringLiteral("Datos grabados."));
    Picture1->hide();
    // Repaints the day already picked; tomar_fecha1 would instead pick the calendar's current
    // cell.
    tomar_fecha();
}

// Checks the four typed values and shows the reasons itself, so callers just stop on false. The
// limit for hours or days is the variant's startTo, 31 for kMonth.
bool PlannerWindow::typedTimesFit()
{
    const Outcome typed = Planner::checkTimes(Combo1->currentText(), Combo2->currentText(), Combo3->currentText(),
                                              Combo4->currentText(), variant_.startTo);
    finish(typed);
    return typed.ok;
}

// A visible panel means a cell was double-clicked, which is what fills the values sent here.
// currentCell says which entry to change and panelEntry what to put in it.
void PlannerWindow::Command4_Click()
{
    if (!Picture1->isVisible()) {
        msgbox(kDebeDobleClick);
        return;
    }
    const Cell at = currentCell();
    const Outcome out = Planner::modify(Db::get(agenda_), at.fechaNum, at.hora, at.posicion, panelEntry());
    finish(out);
    tomar_fecha();
    closePanel();
}

// Looks the entry up before asking, so no confirmation is requested for a cell that holds nothing;
// entryAt gives 0 in that case.
void PlannerWindow::Command1_Click()
{
    if (!Picture1->isVisible()) {
        msgbox(kDebeDobleClick);
        return;
    }
    const Cell at = currentCell();
    if (AgendaEntry::entryAt(Db::get(agenda_), at.fechaNum, at.hora, at.posicion) == 0) {
        msgbox(Planner::kNoEntry);
        return;
    }
    // The second button, No, is the default, so pressing Enter by reflex keeps the entry. Whatever
    // is not Yes leaves the data alone.
    if (msgbox(QStringLiteral("¿Desea eliminar la anotacion elegida?"),
               Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return;
    finish(Planner::remove(Db::get(agenda_), at.fechaNum, at.hora, at.posicion));
    tomar_fecha();
    closePanel();
}

// Redraws the calendar for the month and year typed. If monthWeeks returns nothing for them, a
// message is shown and the old calendar stays.
void PlannerWindow::Command12_Click()
{
    const int month = Tmes->text().toInt();
    const QList<QList<int>> weeks = Planner::monthWeeks(tano->text().toInt(), month);
    if (weeks.isEmpty()) {
        msgbox(QStringLiteral("Escriba un mes de 1 a 12 y un año."));
        return;
    }
    Tmes->setText(twoDigits(month));
    MSFlexGrid5->setRows(1);
    // A header and six weeks. Six are needed at times: a month of 31 days starting on Saturday
    // takes 1 + 4 × 7 + 2 days, which touches six rows.
    MSFlexGrid5->setRows(7);
    const char* initials[] = {"D", "L", "M", "M", "J", "V", "S"};
    for (int c = 0; c < 7; ++c) {
        MSFlexGrid5->setColWidth(c, 500);
        MSFlexGrid5->setTextMatrix(0, c, QString::fromLatin1(initials[c]));
    }
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const int day = weeks[r][c];
            MSFlexGrid5->setTextMatrix(r + 1, c, day ? QString::number(day) : QString());
            // Returns the cell to the normal text colour, so blue marks from the month shown
            // before do not carry over.
            MSFlexGrid5->setCellForeColor(r + 1, c, palette().color(QPalette::Text));
        }
    // Marking has to follow the drawing, since Command11_Click finds its days by the numbers in
    // the cells.
    if (variant_.marksOnRefresh) runHandler(QStringLiteral("Command11"));
}

// Colours the days that have entries matching both filter boxes. Blank cells read as 0, so they
// stay unmarked as long as the set holds real day numbers.
void PlannerWindow::Command11_Click()
{
    const QSet<int> marked = Planner::markedDays(Db::get(agenda_), Tmes->text().toInt(), tano->text().toInt(),
                                                 Combo5->currentText(), Combo7->currentText());
    for (int r = 1; r < MSFlexGrid5->Rows(); ++r)
        for (int c = 0; c < MSFlexGrid5->Cols(); ++c)
            if (marked.contains(MSFlexGrid5->TextMatrix(r, c).toInt())) {
                MSFlexGrid5->setCellForeColor(r, c, kMarked);
                // Moves the current cell along with the marks, so the last marked day ends up as
                // the one cellDate is asked about next.
                MSFlexGrid5->setCurrentCell(r, c);
            }
}

void PlannerWindow::Image4_Click() { stepMonth(+1); }

void PlannerWindow::Image5_Click() { stepMonth(-1); }

// Steps within the typed year: from 12 a step forward gives 13, and the month stays at 12. An
// empty box counts as 0, so a step forward from it gives "01".
void PlannerWindow::stepMonth(int step)
{
    const int month = Tmes->text().toInt() + step;
    if (month >= 1 && month <= 12) {
        Tmes->setText(twoDigits(month));
        runHandler(QStringLiteral("Command12"));
    }
    // Runs even when the month did not change; in the whole-month view the entries on the right
    // have to follow the month in the boxes.
    if (variant_.stepShowsMonth) tomar_fecha1();
}

void PlannerWindow::Command5_Click()
{
    // The alarm watcher keeps watching: it lives as long as the program.
    Unload();
}
