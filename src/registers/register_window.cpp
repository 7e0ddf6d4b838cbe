/*
 * Builds and runs the list windows of documents, one class driven by a RegisterWindowRow that says
 * which controls, menu entries, layout and print form a window has. The constructor makes and
 * places the widgets; Form_Load then sets the dates and may fill the list. A control's role is
 * carried out by run(), a menu entry's by runMenu(), and many handlers are also reached by control
 * name through runHandler(). Listings arrive as outcomes, pass through show() and showListing()
 * and are kept in listing_, which the grid mirrors one row lower: grid row r is listing row r - 1,
 * and its document is found that way.
 */
#include "registers/register_window.h"

#include "registers/goods_receipt.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/profile.h"
#include "documents/save/document_links.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "print/reports.h"
#include "registers/register_actions.h"
#include "registers/stock_card_repost.h"
#include "values/values.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Row = RegisterWindowRow;

// The restored size; the window opens maximized.
constexpr int kWidth = 1280;
constexpr int kHeight = Form::kTallest;

// Day first, zero padded: 5 March 2024 gives 05/03/2024. Form_Load fills both date boxes with it,
// and filter() hands their text on without parsing it.
QString dayText(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// The first day of the range that ends on `end`. Qt clamps a day the target month lacks: a month
// back from 31/03/2024 is 29/02/2024, and a year back from 29/02/2024 is 28/02/2023.
QDate startDate(Row::Start start, const QDate& end)
{
    switch (start) {
        case Row::Start::None:
            return end;
        case Row::Start::TwoDaysBack:
            return end.addDays(-2);
        case Row::Start::OneDayBack:
            return end.addDays(-1);
        case Row::Start::MonthBackOrToday:
            // With the global set to 1 the range is the single day `end`; any other value opens it
            // a month earlier.
            return g.reporte_desde_hoy == 1 ? end : end.addMonths(-1);
        case Row::Start::YearBack:
            return end.addYears(-1);
    }
    return end;
}

// An empty holder for controls. buildControls() and arrange() cast its layout to QGridLayout
// without a check, so the layout made here must stay of that type.
QWidget* gridArea(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QGridLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

}  // namespace

RegisterWindow::RegisterWindow(const RegisterWindowRow& row) : Form(row.name.str()), row_(row)
{
    setWindowTitle(u"Reportes"_s);
    resize(kWidth, kHeight);
    if (row_.background.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, row_.background);
        // Text drawn straight on the coloured window turns white with it; buildTitle() gives the
        // title its own colours again.
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
    }

    // The order of these calls matters: the areas and frames must exist before buildControls()
    // asks areaWidget() for them, and arrange() needs the menu bar, the list and the buttons that
    // buildHidden() makes.
    buildMenu();
    buildTitle(this);
    buildList();
    totals_ = gridArea(this, u"totals"_s);
    actionsArea_ = gridArea(this, u"actions"_s);
    searches_ = gridArea(this, u"searches"_s);
    // The earliest arrangement has no date frame, which is why the rest of the class tests
    // Text10_, Text11_ and Frame1_ or their names before using them.
    if (row_.arrangement != Row::Arrangement::Earliest) buildBusqueda();
    // Frame1 is made only for a row that puts a control in it, so an empty frame never takes up
    // room.
    const bool hasFrame1 = std::any_of(row_.controls.begin(), row_.controls.end(),
                                       [](const Row::Control& c) { return c.area == Row::Area::Frame1; });
    if (hasFrame1) {
        Frame1_ = named<QGroupBox>(this, u"Frame1"_s, row_.frame1Caption);
        new QGridLayout(Frame1_);
    }
    buildControls();
    buildHidden();
    arrange();
    // Starts hidden even when its controls are marked as shown; Form_Load shows it when the row's
    // serial rule and the global settings ask for it.
    if (Frame1_) Frame1_->hide();
    // Built after arrange() because neither the panel nor the viewer grids belong to the window's
    // layout; showLines() gives the panel its place each time.
    if (row_.linesPanel) buildLinesPanel();
    if (row_.viewerGrids) buildViewerGrids();
    // The callback lets the actions object fill this window's list again without knowing how it is
    // listed.
    actions_ = std::make_unique<Registers::RegisterActions>(this, row_.actions, [this] { listNow(); });
}

// --- Building ---

void RegisterWindow::buildTitle(QWidget* parent)
{
    Label3_ = named<QLabel>(parent, u"Label3"_s, row_.title);
    QFont f(u"Arial Black"_s);
    f.setPointSize(14);
    Label3_->setFont(f);
    // This choice comes first, so a row that sets both the light grey title and a window
    // background gets blue text on grey.
    if (row_.titleOnLightGrey) {
        QPalette pal = Label3_->palette();
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
        Label3_->setPalette(pal);
        Label3_->setAutoFillBackground(true);
    } else if (row_.background.isValid()) {
        // The system's label colours.
        QPalette pal = Label3_->palette();
        // A default QPalette is the application's, not this window's, so the colours set in the
        // constructor do not reach the title.
        pal.setColor(QPalette::Window, QPalette().color(QPalette::Window));
        pal.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
        Label3_->setPalette(pal);
        Label3_->setAutoFillBackground(true);
    }
    // Keeps the label from growing past its text, so its filled background ends with the words and
    // does not run across the window.
    Label3_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void RegisterWindow::buildList()
{
    MSFlexGrid1_ = new FlexGrid(this, u"MSFlexGrid1"_s);
    MSFlexGrid1_->setFixedRows(1);
    MSFlexGrid1_->setFixedCols(0);
    // One heading row and no documents: until a listing arrives, no grid row can be taken for a
    // selected document.
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setCols(2);
    QPalette pal = MSFlexGrid1_->palette();
    pal.setColor(QPalette::Text, Qt::black);
    MSFlexGrid1_->setPalette(pal);
    connect(MSFlexGrid1_, &FlexGrid::Click, this, Forms::guarded([this] {
                // A click in the heading row sorts by that column; a click on a data row only
                // makes it current.
                if (MSFlexGrid1_->Row() == 0 && MSFlexGrid1_->Col() >= 0) sortByColumn(MSFlexGrid1_->Col());
            }));
    // The handler's name is copied into each closure, so a double click on either widget and the
    // Enter key run the same command.
    const QString opens = row_.listOpens;
    // A double click reaches the list's viewport; a pressed one may reach the list itself.
    Forms::onDoubleClick(MSFlexGrid1_->viewport(), [this, opens] { runHandler(opens); });
    Forms::onDoubleClick(MSFlexGrid1_, [this, opens] { runHandler(opens); });
    Forms::onEnter({MSFlexGrid1_}, [this, opens] { runHandler(opens); });
}

void RegisterWindow::buildBusqueda()
{
    Frame3_ = named<QGroupBox>(this, u"Frame3"_s, u"Busqueda"_s);
    auto* l = new QGridLayout(Frame3_);
    // The blank text is a placeholder; Form_Load writes the real dates before anything is listed
    // at opening.
    Text10_ = named<QLineEdit>(Frame3_, u"Text10"_s, u" "_s);
    Text11_ = named<QLineEdit>(Frame3_, u"Text11"_s, u" "_s);
    Text10_->setMaximumWidth(110);
    Text11_->setMaximumWidth(110);
    const bool sales = row_.arrangement == Row::Arrangement::Sales;
    auto* from = named<QLabel>(Frame3_, u"Label4"_s, u"Fecha inicial"_s);
    // The label's object name depends on the arrangement, and findChild() matches names exactly,
    // so both spellings have to be kept.
    auto* to = named<QLabel>(Frame3_, sales ? u"Label5(0)"_s : u"Label5"_s, u"Fecha final"_s);
    // addButton() is given no parent, so the button is moved into the frame on the next line. Its
    // name is also the handler name that Form_Load runs to fill the list.
    QPushButton* show = addButton(u"Command23"_s, u"&Mostrar"_s, [this] { listNow(); });
    show->setParent(Frame3_);
    l->addWidget(from, 0, 0);
    l->addWidget(Text10_, 1, 0);
    l->addWidget(to, 2, 0);
    l->addWidget(Text11_, 3, 0);
    // In the sales arrangement the button stands beside the boxes across rows 1 to 3; elsewhere it
    // goes under them in row 4.
    if (sales)
        l->addWidget(show, 1, 1, 3, 1);
    else
        l->addWidget(show, 4, 0);
    // Pairs with eventFilter(), which changes what happens to the text when this box gets the
    // focus.
    Text10_->installEventFilter(this);
    if (!row_.startDateEnter.isEmpty()) Forms::onEnter({Text10_}, [this] { startDateEnter(); });
}

// Gives null for the hidden area, and for a frame this window did not build. buildControls() takes
// null to mean a control that belongs to the window itself and is kept out of sight.
QWidget* RegisterWindow::areaWidget(Row::Area area) const
{
    switch (area) {
        case Row::Area::Totals:
            return totals_;
        case Row::Area::Busqueda:
            return Frame3_;
        case Row::Area::Actions:
            return actionsArea_;
        case Row::Area::Searches:
            return searches_;
        case Row::Area::Frame1:
            return Frame1_;
        case Row::Area::Hidden:
            return nullptr;
    }
    return nullptr;
}

QWidget* RegisterWindow::makeControl(const Row::Control& c, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (c.kind) {
        case Row::Kind::Button: {
            // A button without a role is drawn but is connected to nothing and gets no handler
            // under its name.
            if (c.role == Row::Role::None) {
                w = named<QPushButton>(parent, c.name, c.caption);
            } else {
                // The closure keeps its own copy of the description, so the role and box names it
                // needs when pressed do not depend on the reference passed in here.
                const Row::Control copy = c;
                QPushButton* b = addButton(c.name, c.caption, [this, copy] { run(copy.role, copy); });
                b->setParent(parent);
                w = b;
            }
            break;
        }
        case Row::Kind::Box:
            w = named<QLineEdit>(parent, c.name, c.caption);
            break;
        case Row::Kind::Label:
            w = named<QLabel>(parent, c.name, c.caption);
            break;
        case Row::Kind::Option: {
            auto* o = named<QRadioButton>(parent, c.name, c.caption);
            o->setChecked(c.selected);
            w = o;
            break;
        }
        case Row::Kind::Check: {
            auto* o = named<QCheckBox>(parent, c.name, c.caption);
            o->setChecked(c.selected);
            w = o;
            break;
        }
        case Row::Kind::Combo: {
            auto* o = named<QComboBox>(parent, c.name);
            // Being editable, the combo accepts a caption that is not among its items; text() then
            // reads whatever stands in it, whether typed or picked.
            o->setEditable(true);
            o->addItems(c.items);
            o->setCurrentText(c.caption);
            w = o;
            break;
        }
    }
    if (!c.tip.isEmpty()) w->setToolTip(c.tip);
    return w;
}

void RegisterWindow::buildControls()
{
    // One group for the whole window makes the options exclude each other across areas. Qt's own
    // exclusion works only among buttons of one parent, so without the group two areas could each
    // have a selected option and filter() would see both.
    auto* options = new QButtonGroup(this);
    for (const Row::Control& c : row_.controls) {
        QWidget* area = areaWidget(c.area);
        QWidget* w = makeControl(c, area ? area : this);
        if (auto* o = qobject_cast<QRadioButton*>(w)) options->addButton(o);
        if (area) static_cast<QGridLayout*>(area->layout())->addWidget(w, c.row, c.col);
        // A control is visible only when it has an area and its row shows it. A hidden one still
        // exists, so text(), setText() and filter() can use it by name.
        w->setVisible(area != nullptr && c.shown);
        if (!area) w->hide();
    }
    // Done after the loop because the boxes are looked up by name and must already exist. A name
    // that is not a line edit of this window is passed over.
    for (const auto& [box, button] : row_.enterPresses) {
        if (auto* b = findChild<QLineEdit*>(box)) {
            const QString name = button;
            Forms::onEnter({b}, [this, name] { runHandler(name); });
        }
    }
}

void RegisterWindow::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(u"menuBar"_s);
    QMenu* op1 = menuBar_->addMenu(u"Opciones"_s);
    op1->setObjectName(u"op1"_s);
    for (const Row::MenuEntry& e : row_.menu) {
        QAction* a = nullptr;
        // An entry without a role appears in the menu but has no handler, so choosing it does
        // nothing.
        if (e.role == Row::MenuRole::None) {
            a = op1->addAction(e.caption);
            a->setObjectName(e.name);
        } else {
            const Row::MenuEntry copy = e;
            a = addMenuEntry(op1, e.name, e.caption, [this, copy] { runMenu(copy); });
        }
        a->setVisible(e.shown);
    }
    // The bar needs both the row's flag and at least one entry. Each entry's own visibility was
    // set above and does not count here.
    menuBar_->setVisible(row_.menuShown && !row_.menu.empty());
}

void RegisterWindow::buildHidden()
{
    // What every register carries: the viewer's scratch boxes, its two buttons and the
    // button with no action.
    auto* frame2 = named<QGroupBox>(this, u"Frame2"_s, u"Frame2"_s);
    auto* l = new QVBoxLayout(frame2);
    l->addWidget(named<QLineEdit>(frame2, u"Text1"_s, u"Text1"_s));
    l->addWidget(named<QLineEdit>(frame2, u"Text2"_s, u"text2"_s));
    l->addWidget(named<QLineEdit>(frame2, u"Text3"_s, u"Text3"_s));
    l->addWidget(named<QLineEdit>(frame2, u"Text4"_s, u"Text4"_s));
    frame2->hide();
    // showLines() picks the form the lines take: the panel where the window has one, else the
    // hidden grids.
    QPushButton* viewer = addButton(u"Command7"_s, u"&Mostrar"_s, [this] { showLines(); });
    viewer->setVisible(row_.viewerButtonShown);
    QPushButton* transfer = addButton(u"Command12"_s, u"Command12"_s, [this] { copyIntoSalesWindow(); });
    transfer->hide();
    named<QPushButton>(this, u"Command8"_s, u"especificar fecha"_s)->hide();
    // arrange() finds this button by its name and places it, so it must be made first and keep
    // that name.
    addButton(u"Command6"_s, u"&Salir"_s, [this] { Unload(); });
}

void RegisterWindow::buildLinesPanel()
{
    // The lines of the selected document, over the list, until "Cerrar".
    lines_ = named<QGroupBox>(this, u"FrameLineas"_s, u"Líneas del documento"_s);
    lines_->setAutoFillBackground(true);
    QPalette pal = lines_->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    lines_->setPalette(pal);
    auto* l = new QVBoxLayout(lines_);
    linesGrid_ = new FlexGrid(lines_, u"MSFlexGridLineas"_s);
    linesGrid_->setFixedCols(0);
    l->addWidget(linesGrid_, 1);
    auto* close = named<QPushButton>(lines_, u"CmdCerrarLineas"_s, u"Cerrar"_s);
    // Hides the panel without destroying it, since the next showLines() fills the same grid again,
    // and gives the focus back to the list so the keyboard works there at once.
    connect(close, &QPushButton::clicked, this, Forms::guarded([this] {
                lines_->hide();
                MSFlexGrid1_->setFocus();
            }));
    // Lets the panel be closed by handler name too; going through click() keeps both ways on the
    // same guarded code.
    registerHandler(u"CmdCerrarLineas"_s, [close] { close->click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    l->addLayout(buttons);
    lines_->hide();
}

// Only creates the two grids; Form_Load gives them columns and headings, and showInGrids() fills
// them. Whether MSFlexGrid2_ exists is also the test for a window that has this viewer.
void RegisterWindow::buildViewerGrids()
{
    MSFlexGrid2_ = new FlexGrid(this, u"MSFlexGrid2"_s);
    MSFlexGrid3_ = new FlexGrid(this, u"MSFlexGrid3"_s);
    MSFlexGrid2_->hide();
    MSFlexGrid3_->hide();
}

void RegisterWindow::arrange()
{
    auto* outer = new QVBoxLayout(this);
    // The layout keeps the menu bar above its contents and reserves its height, so the bar needs
    // no row of its own.
    outer->setMenuBar(menuBar_);
    auto* title = new QHBoxLayout;
    title->addWidget(Label3_);
    title->addStretch();
    outer->addLayout(title);
    auto* actions = static_cast<QGridLayout*>(actionsArea_->layout());
    QPushButton* exit = findChild<QPushButton*>(u"Command6"_s);
    // The list on the left with, under it, rows that keep their widgets at the left; the
    // column of commands on the right, "&Salir" at its foot.
    const auto leftColumn = [this](std::initializer_list<QWidget*> under) {
        // The list takes all the spare height; each widget under it gets a line whose trailing
        // stretch holds it at the left at its own width.
        auto* left = new QVBoxLayout;
        left->addWidget(MSFlexGrid1_, 1);
        for (QWidget* w : under) {
            auto* line = new QHBoxLayout;
            line->addWidget(w);
            line->addStretch();
            left->addLayout(line);
        }
        return left;
    };
    const auto withCommands = [&](QVBoxLayout* left) {
        auto* body = new QHBoxLayout;
        body->addLayout(left, 1);
        // Row 99 is far below the rows in use, and the stretch in row 98 takes the free height
        // between, which presses the button to the foot. Controls placed in this area must
        // therefore stay above row 98.
        actions->addWidget(exit, 99, 0);
        actions->setRowStretch(98, 1);
        body->addWidget(actionsArea_);
        outer->addLayout(body, 1);
    };
    switch (row_.arrangement) {
        case Row::Arrangement::Sales:
            withCommands(leftColumn({totals_, Frame3_, searches_}));
            break;
        case Row::Arrangement::Side:
            // The date frame shares the command column with the row's own buttons, so busquedaAt
            // must be a grid row that no button uses. Frame1, if there is one, goes in row 50,
            // between the buttons and the stretch.
            actions->addWidget(Frame3_, row_.busquedaAt, 0);
            if (Frame1_) actions->addWidget(Frame1_, 50, 0);
            withCommands(leftColumn({totals_, searches_}));
            break;
        case Row::Arrangement::Earliest: {
            // The list takes the full width here, with its two buttons in a line below and no
            // command column.
            outer->addWidget(MSFlexGrid1_, 1);
            auto* bottom = new QHBoxLayout;
            bottom->addWidget(findChild<QPushButton*>(u"Command7"_s));
            bottom->addWidget(exit);
            bottom->addStretch();
            outer->addLayout(bottom);
            break;
        }
    }
}

// --- Opening ---

void RegisterWindow::Form_Load()
{
    // Centring comes before maximizing, so the position set here is the one the window returns to
    // when it is restored.
    centerOnScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
    setText(u"Text2"_s, u"Cotizacion"_s);
    const QDate today = Clock::today();
    if (row_.stampsToday) setText(u"txtfecha"_s, today.toString(u"dd - MM - yyyy"_s));
    // A missing name is passed over, so one rule can serve registers that do not all have the
    // control.
    auto hide = [this](const QString& name) {
        if (auto* w = findChild<QWidget*>(name)) w->hide();
    };
    if (row_.hidesRepostWhenBasic && g.modo_inventario == 0) hide(u"Command3"_s);
    if (row_.serialFrameRule && Frame1_ && (g.modo_inventario == 1 || g.rubro_negocio == 2)) Frame1_->show();
    // The comparison is strict: with a limit of 2, an installation type of "2" hides nothing and
    // "3" hides every control named.
    if (Val(g.tipo_instalacion) > row_.businessAbove)
        for (const QString& name : row_.hiddenInBusiness) hide(name);
    // Must come before the listing below, because filter() reads the range from these two boxes.
    if (Text10_) {
        Text11_->setText(dayText(today));
        Text10_->setText(dayText(startDate(row_.start, today)));
    }
    if (row_.listsAtLoad) {
        // Goes through the button's handler when the window has one, so opening does the same as
        // pressing it; a window without that button lists directly.
        if (hasHandler(u"Command23"_s))
            runHandler(u"Command23"_s);
        else
            listNow();
        // Headings and widths are set after the listing because showListing() writes the heading
        // row afresh and fits the columns. A column the listing does not have is skipped.
        for (const auto& [col, heading] : row_.loadHeadings)
            if (col < MSFlexGrid1_->Cols()) MSFlexGrid1_->setTextMatrix(0, col, heading);
        setWidths(row_.loadWidths);
        // Makes the first document current, so a command works without a click. With an empty list
        // there is only the heading row and nothing is selected.
        if (row_.loadSelectsFirst && MSFlexGrid1_->Rows() > 1) MSFlexGrid1_->setRow(1);
    }
    if (MSFlexGrid2_) {
        // The earliest register's document and detail grids, drawn and hidden.
        auto draw = [](FlexGrid* grid, const Registers::ListLayout& layout, int rows) {
            // columnsNeeded() is the highest column plus one, so a layout naming columns 0 to 12
            // gives 13. The lower bound keeps one column even for an empty layout.
            grid->setCols(std::max(1, layout.columnsNeeded()));
            grid->setRows(rows);
            for (const Registers::ColumnHeading& h : layout.headings)
                if (h.column < grid->Cols()) grid->setTextMatrix(0, h.column, h.text);
            for (const Registers::ColumnWidth& w : layout.widths)
                if (w.column < grid->Cols()) grid->setColWidth(w.column, w.twips);
        };
        // The document grid gets its heading and the one data row that showInGrids() writes; the
        // detail grid starts with its heading alone and grows with the document's lines.
        draw(MSFlexGrid2_, Registers::documentGridLayout(), 2);
        draw(MSFlexGrid3_, Registers::detailGridLayout(), 1);
    }
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text10_ && event->type() == QEvent::FocusIn) {
        // After the box's own focus handling, which selects the text on a tab.
        QTimer::singleShot(0, Text10_, [box = Text10_] {
            box->deselect();
            box->end(false);
        });
    }
    // The event is passed on, not consumed, so the box still gets its normal focus handling.
    return Form::eventFilter(watched, event);
}

// --- Controls by name ---

QString RegisterWindow::text(const QString& control) const
{
    // Looks for a line edit first, then a combo, then a label; a name of none of these gives an
    // empty string, so callers need not know which controls a register has.
    if (auto* e = findChild<QLineEdit*>(control)) return e->text();
    if (auto* c = findChild<QComboBox*>(control)) return c->currentText();
    if (auto* l = findChild<QLabel*>(control)) return l->text();
    return {};
}

void RegisterWindow::setText(const QString& control, const QString& text)
{
    // Writes to line edits and labels only and ignores other names. That lets a listing carry
    // totals for boxes this window does not have.
    if (auto* e = findChild<QLineEdit*>(control))
        e->setText(text);
    else if (auto* l = findChild<QLabel*>(control))
        l->setText(text);
}

// --- The list ---

Registers::Filter RegisterWindow::filter() const
{
    Registers::Filter f;
    // A window without date boxes passes empty dates. The texts go on as typed; nothing is checked
    // here.
    f.desde = Text10_ ? Text10_->text() : QString();
    f.hasta = Text11_ ? Text11_->text() : QString();
    auto selected = [this](const char* name) {
        // An option the register does not have counts as not selected. With none selected the
        // filter keeps its default option.
        auto* o = findChild<QRadioButton*>(QString::fromLatin1(name));
        return o && o->isChecked();
    };
    // The options are read in this order; the first selected decides.
    if (selected("Option2"))
        f.option = Registers::SalesOption::SoloFacturas;
    else if (selected("Option3"))
        f.option = Registers::SalesOption::FacturasPorCancelar;
    else if (selected("Option4"))
        f.option = Registers::SalesOption::Cancelados;
    else if (selected("Option5"))
        f.option = Registers::SalesOption::Boletas;
    f.vendedor = text(u"Tvend"_s);
    f.cliente = text(u"Tclien"_s);
    // Only a row that names a stock box sets this field; otherwise the filter's own default
    // stands.
    if (!row_.stockBox.isEmpty()) f.stockBook = text(row_.stockBox);
    if (auto* c = findChild<QCheckBox*>(u"Check2"_s)) f.orderByNumber = c->isChecked();
    f.tipoInstalacion = int(Val(g.tipo_instalacion));
    f.modoInventario = g.modo_inventario;
    return f;
}

bool RegisterWindow::show(const Registers::ListResult& result)
{
    // A refused listing is reported and the old one stays, in the grid and in listing_ alike, so
    // rows and documents still match.
    if (!result.ok) {
        showOutcome(result);
        return false;
    }
    showListing(result.listing);
    for (const Registers::TotalBox& b : result.listing.boxes) setText(b.control, b.text);
    // Set after showListing(), whose column fitting would otherwise replace these widths.
    for (const Registers::ColumnWidth& w : result.listing.widths)
        if (w.column < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(w.column, w.twips);
    // Notices come last, so the message appears over a list that is already filled.
    if (!result.notices.isEmpty()) showOutcome(result);
    return true;
}

void RegisterWindow::showListing(Registers::Listing listing)
{
    // The listing and the grid are replaced together here. Code that changes one without the other
    // would make a grid row point at the wrong document.
    listing_ = std::move(listing);
    // Cutting the grid to its heading row drops the old rows before the number of columns changes,
    // so no cell of the former listing is left behind.
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setCols(std::max(1, listing_.columnCount()));
    const QStringList headings = Registers::headedFields(listing_.fields);
    for (int c = 0; c < listing_.columnCount(); ++c) MSFlexGrid1_->setTextMatrix(0, c, headings[c]);
    drawRows();
    MSFlexGrid1_->fitColumns();
    // An open panel shows a document of the former list, so it closes when the list changes.
    if (lines_) lines_->hide();
}

void RegisterWindow::drawRows()
{
    MSFlexGrid1_->setRows(1 + listing_.rowCount());
    // Each cell as every grid shows its column's values: an amount with its two
    // decimals, a day as a date.
    QList<GridCells::Kind> kinds;
    for (const QString& f : listing_.fields) kinds << GridCells::kindOf(f);
    // A listing repeats its values down a column (days, kinds, currencies, states): a cell
    // that holds what the one above it holds shows the text made for that one.
    const int cols = listing_.columnCount();
    std::vector<QString> above(size_t(std::max(0, cols)));
    for (int r = 0; r < listing_.rowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            // The cell's index in row order: with 10 columns, row 2 and column 3 give 23, and the
            // cell above is 13.
            const size_t i = size_t(r) * size_t(cols) + size_t(c);
            QString& text = above[size_t(c)];
            // The test for row 0 must come first: the indexes are unsigned, and subtracting a
            // row's width there would wrap round to a huge number.
            if (r == 0 || !listing_.cells.kept(i, i - size_t(cols)))
                text = GridCells::text(listing_.value(r, c), kinds[c]);
            // The grid has the heading in row 0, so listing row 0 is written in grid row 1.
            MSFlexGrid1_->setTextMatrix(r + 1, c, text);
        }
}

void RegisterWindow::applyLayout(const Registers::ListLayout& layout)
{
    // Headings are worked out again from the listing's fields, not from what the grid shows, so
    // applying a second layout leaves nothing of the first in them.
    const QStringList headers = layout.headersOver(Registers::headedFields(listing_.fields));
    for (int c = 0; c < headers.size() && c < MSFlexGrid1_->Cols(); ++c) MSFlexGrid1_->setTextMatrix(0, c, headers[c]);
    for (const Registers::ColumnWidth& w : layout.widths)
        if (w.column < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(w.column, w.twips);
    // A column the layout leaves narrower than its heading or values widens to them.
    MSFlexGrid1_->fitColumns();
}

void RegisterWindow::setWidths(const std::vector<std::pair<int, int>>& widths)
{
    for (const auto& [col, twips] : widths)
        if (col < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(col, twips);
}

void RegisterWindow::listNow()
{
    WaitCursor busy;
    // The layout is applied only when the listing was accepted; after a refusal the old list keeps
    // its own. The searches in run() call show() alone, so they take the headings and widths of
    // their listing and not this layout.
    if (show(Registers::list(Db::get(u"daz"_s), row_.list, filter())))
        applyLayout(Registers::listLayout(row_.layout));
}

void RegisterWindow::sortByColumn(int col)
{
    // Nothing to order with fewer than two rows, and the grid can have a column when the listing
    // has none.
    if (listing_.rowCount() < 2 || col >= listing_.columnCount()) return;
    // The listing is sorted and the grid redrawn from it. Sorting the grid alone would break the
    // link between a row and its document.
    Registers::sortRows(listing_, col);
    drawRows();
    // The heading becomes current again, so no document stays selected after a sort and a command
    // cannot act on whatever moved into the old row.
    MSFlexGrid1_->setRow(0);
}

std::optional<Registers::ListedDoc> RegisterWindow::selectedDocument() const
{
    const int r = MSFlexGrid1_->Row();
    // Row 0 is the heading; grid row 3 stands for docs[2]. A row beyond the listing, as in an
    // empty list, gives no document either.
    if (r < 1 || r - 1 >= listing_.rowCount()) return std::nullopt;
    return listing_.docs[size_t(r - 1)];
}

std::optional<Registers::ListedDoc> RegisterWindow::requireDocument()
{
    std::optional<Registers::ListedDoc> d = selectedDocument();
    if (!d) {
        // Asked only for the wording of the refusal. The heading row goes in as -1, which is
        // refused as no selection; should the answer be ok after all, the same message is shown so
        // the user still learns why nothing happened.
        const Registers::ChosenDoc chosen = Registers::chosenDocument(listing_, MSFlexGrid1_->Row() - 1);
        msgbox(chosen.ok ? Registers::noSelectionMessage() : chosen.messages.join(u'\n'));
    }
    return d;
}

void RegisterWindow::startDateEnter()
{
    // The box's Enter key runs the handler the row names, then leaves the user in the list, ready
    // to move through it.
    runHandler(row_.startDateEnter);
    MSFlexGrid1_->setFocus();
}

// --- The viewer ---

void RegisterWindow::showLines()
{
    // A window without the panel uses the hidden grids instead, and showInGrids() does nothing
    // where those are missing too.
    if (!lines_) {
        showInGrids();
        return;
    }
    const std::optional<Registers::ListedDoc> doc = requireDocument();
    if (!doc) return;
    const Registers::LinesPanel panel = Registers::documentLines(Db::get(u"daz"_s), *doc);
    if (!panel.ok) {
        showOutcome(panel);
        return;
    }
    lines_->setTitle(panel.title);
    // The count is of data rows; the heading row comes on top of it, which is why the lines are
    // written from row 1.
    linesGrid_->setHeadedRows(panel.headings, int(panel.rows.size()));
    for (int r = 0; r < panel.rows.size(); ++r)
        for (int c = 0; c < panel.rows[r].size() && c < linesGrid_->Cols(); ++c)
            linesGrid_->setTextMatrix(r + 1, c, panel.rows[r][c]);
    for (const Registers::ColumnWidth& w : panel.layout.widths)
        if (w.column < linesGrid_->Cols()) linesGrid_->setColWidth(w.column, w.twips);
    // The panel takes the list's present place at each opening, so it covers the list exactly even
    // after the window was resized; raise() then puts it in front.
    lines_->setGeometry(MSFlexGrid1_->geometry());
    lines_->show();
    lines_->raise();
    linesGrid_->setFocus();
    // Shown after the panel is up, so a document without lines appears as an empty grid before its
    // notice.
    if (!panel.notices.isEmpty()) showOutcome(panel);
}

void RegisterWindow::showInGrids()
{
    if (!MSFlexGrid2_) return;
    const std::optional<Registers::ListedDoc> doc = requireDocument();
    if (!doc) return;
    setText(u"Text1"_s, QString::number(doc->number));
    QSqlDatabase db = Db::get(u"daz"_s);
    // Both reads must succeed before a cell is written, so a refused document leaves the grids
    // with the previous one and never mixes two.
    const Registers::DocumentRowOutcome head = Registers::documentRow(db, *doc);
    if (!head.ok) {
        showOutcome(head);
        return;
    }
    const Registers::DetailRowsOutcome lines = Registers::detailRows(db, *doc);
    if (!lines.ok) {
        showOutcome(lines);
        return;
    }
    for (int c = 0; c < head.cells.size() && c < MSFlexGrid2_->Cols(); ++c) MSFlexGrid2_->setTextMatrix(1, c, head.cells[c]);
    // Sized to the heading plus the lines, so 3 lines make 4 rows and a shorter document leaves
    // none of a longer one's rows behind.
    MSFlexGrid3_->setRows(1 + int(lines.rows.size()));
    for (int r = 0; r < lines.rows.size(); ++r)
        for (int c = 0; c < lines.rows[r].size() && c < MSFlexGrid3_->Cols(); ++c)
            MSFlexGrid3_->setTextMatrix(r + 1, c, lines.rows[r][c]);
    // The same current row is read again, so the document copied is the one just shown.
    copyIntoSalesWindow();
}

void RegisterWindow::copyIntoSalesWindow()
{
    const std::optional<Registers::ListedDoc> doc = requireDocument();
    if (!doc) return;
    const Registers::CopyOutcome copy = Registers::copyOf(Db::get(u"daz"_s), *doc);
    if (!copy.ok) {
        showOutcome(copy);
        return;
    }
    // The sales window is reached only through the copy interface; if the form that comes back
    // does not offer it, nothing is copied.
    auto* target = dynamic_cast<Documents::DocumentCopyTarget*>(Forms::get(Win::frm_busq_venta));
    if (!target) return;
    const Outcome taken = target->takeCopy(copy.copy);
    // A copy taken without remarks says nothing; a refusal or a notice from the sales window is
    // shown.
    if (!taken.ok || !taken.notices.isEmpty()) showOutcome(taken);
}

// --- Print and copy ---

void RegisterWindow::print()
{
    if (!row_.print) return;
    const Registers::PrintSpec spec = Registers::printSpec(*row_.print);
    // Only Yes goes on: both No and Cancel end the printing before anything is written. A form
    // without a question prints straight away.
    if (spec.question &&
        msgbox(*spec.question, Msg::YesNoCancel | Msg::Question, Registers::printQuestionTitle()) != Msg::Yes)
        return;
    Registers::PrintInput in;
    in.fields = listing_.fields;
    // Rows go in the listing's present order, so a sort by a heading carries over into the rows
    // handed to the report.
    for (int r = 0; r < listing_.rowCount(); ++r) in.rows << listing_.row(r);
    in.startDate = Text10_ ? Text10_->text() : QString();
    in.endDate = Text11_ ? Text11_->text() : QString();
    QSqlDatabase db = Db::get(u"daz"_s);
    // The scratch data must be filled before the report runs. If that fails, the error is shown
    // and the global report name keeps its old value.
    const Registers::PrintOutcome filled = Registers::fillScratch(db, spec, in);
    if (!filled.ok) {
        showOutcome(filled);
        return;
    }
    g.archivo_reporte = spec.reportFile;
    Reports::Request request;
    request.reportFile = spec.reportFile;
    request.action = Reports::Action::Preview;
    request.params = Registers::printParams(in);
    request.variant = spec.variant;
    request.parent = this;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

void RegisterWindow::copyList()
{
    QStringList headings;
    // Headings are taken from the grid, so they include what the layout wrote. The rows come from
    // listing_, so the copied values are not the grid's formatted texts, and a "GENERADO" mark is
    // not among them.
    for (int c = 0; c < MSFlexGrid1_->Cols(); ++c) headings << MSFlexGrid1_->TextMatrix(0, c);
    QList<QStringList> rows;
    for (int r = 0; r < listing_.rowCount(); ++r) rows << listing_.row(r);
    Clipboard::setText(Registers::spreadsheetText(headings, rows));
    // The whole grid stays selected, the heading cell current.
    MSFlexGrid1_->setRow(0);
    MSFlexGrid1_->setCol(0);
    MSFlexGrid1_->selectAll();
    msgbox(Registers::copiedMessage());
}

// --- Re-posting into the stock card ---

void RegisterWindow::repostDocument()
{
    const std::optional<Registers::ListedDoc> doc = requireDocument();
    if (!doc) return;
    // The window that saved it, as the annulment finds it, else the list's own.
    const Documents::DocWindowProfile* profile =
        Registers::ownerProfile(Db::get(u"daz"_s), *doc, row_.actions.salesWindow);
    // Used when no owner window is found for the document. If this gives no profile either,
    // nothing is posted.
    if (!profile) profile = Documents::profileOf(row_.actions.salesWindow);
    if (!profile) return;
    // The row is noted before posting, so the mark goes to the document that was posted even if
    // the current row changes meanwhile.
    const int row = MSFlexGrid1_->Row();
    reposted(row, StockCardRepost::postSaleDocument(Db::get(u"daz"_s), *profile, *doc,
                                                    StockCardRepost::inputFromState()));
}

void RegisterWindow::repostPurchase()
{
    const std::optional<Registers::ListedDoc> doc = requireDocument();
    if (!doc) return;
    const int row = MSFlexGrid1_->Row();
    // A purchase is posted by its number alone and needs no window profile, unlike a sales
    // document.
    reposted(row, StockCardRepost::postPurchase(Db::get(u"daz"_s), doc->number, StockCardRepost::inputFromState()));
}

void RegisterWindow::reposted(int row, Outcome out)
{
    // Posted: the row says so until the list is filled again, and "fin" ends the run.
    if (out) {
        // Written to the grid only and not to listing_, so a sort, which redraws the rows, removes
        // the mark as well. The test on the row keeps the heading from being overwritten.
        if (row > 0 && row < MSFlexGrid1_->Rows()) MSFlexGrid1_->setTextMatrix(row, 0, u"GENERADO"_s);
        // The usual closing notice is taken out so that "fin" replaces it; the other notices stay
        // and are shown before it.
        out.notices.removeAll(StockCardRepost::doneNotice());
        out.notice(u"fin"_s);
    }
    // Reached on failure too, where the outcome is shown unchanged and the row gets no mark.
    showOutcome(out);
    MSFlexGrid1_->setFocus();
}

// --- Handlers ---

void RegisterWindow::run(Row::Role role, const Row::Control& c)
{
    QSqlDatabase db = Db::get(u"daz"_s);
    using Role = Row::Role;
    switch (role) {
        case Role::None:
            return;
        case Role::List:
            listNow();
            return;
        case Role::Print:
            print();
            return;
        case Role::OpenDocument:
            // The selection is passed as it is, possibly empty, so the action itself deals with a
            // missing document; the re-posting commands below use requireDocument() and stop here
            // instead.
            actions_->open(selectedDocument());
            return;
        case Role::Bills:
            actions_->bills(selectedDocument());
            return;
        case Role::GuideOfSale:
            actions_->guide(selectedDocument());
            return;
        case Role::Annul:
            actions_->annul(selectedDocument());
            return;
        case Role::Settle:
            actions_->settle(selectedDocument());
            return;
        case Role::PurchaseAnnul:
            actions_->annulPurchase(selectedDocument());
            return;
        case Role::RepostDocument:
            repostDocument();
            return;
        case Role::RepostPurchase:
            repostPurchase();
            return;
        case Role::RepostPurchases: {
            Outcome out;
            {
                // The inner block ends the wait cursor before the message is shown, so the user
                // does not answer it with a busy pointer.
                WaitCursor busy;
                out = GoodsReceipt::postToStockCard(db);
            }
            showOutcome(out);
            return;
        }
        case Role::SearchNumber:
            show(Registers::byInternalNumber(db, row_.list, text(c.box)));
            return;
        case Role::SearchGuide:
            show(Registers::byGuideNumber(db, row_.list, text(c.box), filter()));
            return;
        case Role::SearchSupplierDoc:
            // The second box is passed before the first here, so the order of the arguments
            // matters and differs from the order of the fields' names.
            show(Registers::bySupplierDocument(db, text(c.box2), text(c.box)));
            return;
        case Role::ListAll:
            show(Registers::allDates(db, row_.list, filter()));
            return;
        case Role::PendingInvoices:
            show(Registers::pendingInvoices(db, filter()));
            return;
        case Role::LineSearch:
            show(Registers::lineSearch(db, row_.list, c.search, c.box.isEmpty() ? QString() : text(c.box), filter()));
            return;
        case Role::SerialTrace:
            actions_->whereBought(text(c.box));
            return;
        case Role::SeePurchase:
            // The grid row less one is the listing row; with the heading current this passes -1.
            show(Registers::purchaseOfSoldLine(db, listing_, MSFlexGrid1_->Row() - 1));
            return;
        case Role::OtherReports:
            actions_->otherReports();
            return;
        case Role::EarliestByName:
            actions_->command13([this](const Registers::Listing& l) {
                // The ten-column list, each row with its document.
                const Registers::TenColumnOutcome ten = Registers::tenColumnRows(l);
                if (!ten.ok || !ten.notices.isEmpty()) showOutcome(ten);
                // A refused listing stops here, and the list already on screen stays as it was.
                if (!ten.ok) return;
                Registers::Listing shown;
                // Row i of the ten-column list comes from row i of the listing, so the documents
                // can be carried over unchanged and a selected row still finds its own.
                shown.docs = l.docs;
                // The names are left blank because the layout applied below writes the headings.
                for (int col = 0; col < 10; ++col) shown.fields << QString();
                for (const QStringList& r : ten.rows)
                    for (int col = 0; col < 10; ++col) shown.cells.appendText(col, col < r.size() ? r[col] : QString());
                // Keeps one document per row shown, whatever number of rows the conversion gave.
                shown.docs.resize(ten.rows.size());
                showListing(std::move(shown));
                applyLayout(Registers::listLayout(Registers::ListLayoutKind::TenColumnEarliest));
            });
            return;
        case Role::EarliestByDates:
            // This listing is shown with its own fields and no layout, unlike the one above.
            actions_->command14(text(u"Text8"_s), text(u"Text9"_s),
                                [this](const Registers::Listing& l) { showListing(l); });
            return;
    }
}

void RegisterWindow::runMenu(const Row::MenuEntry& e)
{
    using MR = Row::MenuRole;
    switch (e.role) {
        case MR::None:
            return;
        case MR::Returns:
            actions_->returnWindow();
            return;
        case MR::Copy:
            // Copies what the window already holds; the list is not read from the database again.
            copyList();
            return;
        case MR::GuideRegister:
            actions_->guideRegister();
            return;
        case MR::OtherDocuments:
            actions_->otherDocuments();
            return;
        case MR::LastFive:
            // These two menu listings go through show(), so a refusal, a notice or a total is
            // treated as in any other listing.
            show(Registers::lastPurchases(Db::get(u"daz"_s)));
            return;
        case MR::Annulled:
            show(Registers::annulledLines(Db::get(u"daz"_s), row_.list, filter()));
            return;
    }
}

// --- Registration ---

void registerRegisterWindows()
{
    for (const RegisterWindowRow& r : registerWindowRows()) {
        // Each factory holds its own copy of the row, since it runs long after this loop has
        // ended. Each call of it builds a new window from that copy.
        const RegisterWindowRow row = r;
        Forms::registerForm(r.name, [row] { return new RegisterWindow(row); });
    }
}
