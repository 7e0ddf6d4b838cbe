// The workbook window's controls and its loading; the handlers are in cash_workbook_window_actions.cpp.
#include "cash/workbook/cash_workbook_window.h"

#include "base/clock.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "shell/edit_grid.h"
#include "values/values.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace CashWorkbook;

namespace {

// The connection is looked up by its name at each call, so the window holds no database handle of
// its own.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The Delete key on a grid presses the window's "Borrar".
class DeleteKey : public QObject {
public:
    // The parent owns the filter, so it lives as long as the window and needs no delete by hand.
    DeleteKey(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    // Sees events before the grid does. The Delete key runs the action and goes no further; other
    // events take the normal path through QObject::eventFilter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first because the cast to QKeyEvent is valid only for a key event.
        // The press counts, not the release, so one stroke does not run the action twice.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Forms::guard(action_);
            // Returning true ends the event here, so the grid does not also handle the key in its
            // own way.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// Builds a narrow right-aligned box for an amount or a number. The object name matters as much as
// the look: the projections tab finds its boxes again by that name.
QLineEdit* totalBox(QWidget* parent, const char* name, int width = 90)
{
    auto* box = named<QLineEdit>(parent, QString::fromLatin1(name));
    box->setFixedWidth(width);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Builds a grid with no fixed column and one fixed row: column numbers start at the first data
// column, and row 0 is the header, so data begins at row 1. Code that reads or writes cells here
// counts on both.
FlexGrid* grid(QWidget* parent, const char* name)
{
    auto* g = new FlexGrid(parent, QString::fromLatin1(name));
    g->setFixedCols(0);
    g->setFixedRows(1);
    return g;
}

}  // namespace

// Builds the whole window, without reading the database; Form_Load fills it. The menu comes first
// although its handlers use Frame2_ and MSFlexGrid1_, which are still to be built: the handlers
// run when an entry is chosen, by which time the constructor has finished.
CashWorkbookWindow::CashWorkbookWindow() : Form(Win::frm_caja.str())
{
    setWindowTitle(QStringLiteral("Flujo de Caja"));
    resize(1180, kTallest);
    auto* layout = new QVBoxLayout(this);
    buildMenu();
    // buildMenu() must have run before this line, since it is what creates menuBar_.
    layout->setMenuBar(menuBar_);

    SSTab1_ = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1_->addTab(buildBookTab(), QStringLiteral("&Detalle de ingresos"));
    SSTab1_->addTab(buildGlobalTab(), QStringLiteral("totales por semana"));
    SSTab1_->addTab(buildMonthTab(), QStringLiteral("totales por mes"));
    SSTab1_->addTab(buildProjectionsTab(), QStringLiteral("Proyecciones"));
    layout->addWidget(SSTab1_, 1);

    // The office cash.
    auto* picture1 = named<QGroupBox>(this, QStringLiteral("Picture1"));
    auto* p1 = new QHBoxLayout(picture1);
    p1->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Calcular"), [this] { Command4_Click(); }));
    p1->addWidget(named<QLabel>(picture1, QStringLiteral("Label_total"), QStringLiteral("Total en caja :")));
    Text3_ = totalBox(picture1, "Text3", 110);
    // This box shows a result and takes no typing, unlike the other boxes made by totalBox(),
    // which stay editable.
    Text3_->setReadOnly(true);
    p1->addWidget(Text3_);
    p1->addStretch(1);
    layout->addWidget(picture1);

    // Built after the tabs, because Qt stacks a later sibling above an earlier one and these
    // frames have to lie over the tabs.
    buildFloatingFrames();

    // Procedures no control calls, kept by name.
    registerHandler(QStringLiteral("ancho_columnas_extra"), [this] {
        // The column count is checked because the grid changes shape with its view: the full
        // listing is wide, while the daily view has four columns and neither of these two.
        for (int c : {13, 14})
            if (c < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(c, 2000);
    });
}

void CashWorkbookWindow::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    QMenu* opciones = menuBar_->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    // Shows the frame and raises it above its siblings; it stays open until its own "< regresar"
    // hides it.
    addMenuEntry(opciones, QStringLiteral("fechas"), QStringLiteral("fechas"), [this] {
        Frame2_->show();
        Frame2_->raise();
    });
    addMenuEntry(opciones, QStringLiteral("generar_grafico"), QStringLiteral("generar grafico "),
                 [this] { generarGrafico(); });
    // For a small screen: the office cash moves in to 7000 twips from the left and the
    // first tab's totals up to 5000 twips from the top; nothing moves them back.
    addMenuEntry(opciones, QStringLiteral("verstockdeunidades"), QStringLiteral("Ver en pantalla chica"), [this] {
        // Qt has no twips, so the code counts 15 to a pixel: 7000 / 15 is 466 in whole pixels. The
        // value is set, not added, so choosing the entry twice moves nothing further.
        if (auto* office = control<QWidget>(QStringLiteral("Picture1")))
            office->setContentsMargins(7000 / 15, 0, 0, 0);
        // 5000 / 15 is 333, less 60 gives 273 pixels. Capping the grid's height is what lets the
        // totals under it move up.
        MSFlexGrid1_->setMaximumHeight(5000 / 15 - 60);
    });
}

// Builds the first tab: the cash-book grid with its totals on the left, the kind and view choices
// and the buttons on the right. Widgets that handlers use later are kept in members, others are
// reached by name.
QWidget* CashWorkbookWindow::buildBookTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    MSFlexGrid1_ = grid(tab, "MSFlexGrid1");
    // One unbroken block of cells can be selected, which is what the copy button's tooltip asks
    // the user for.
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The key goes through the button's name, so it takes the same path as a click on "Borrar".
    // Command9 is added further down; that is fine because the name is looked up when the key is
    // pressed.
    MSFlexGrid1_->installEventFilter(new DeleteKey(this, [this] { runHandler(QStringLiteral("Command9")); }));
    connect(MSFlexGrid1_, &FlexGrid::DblClick, this, Forms::guarded([this] { sortFirst(); }));
    auto* left = new QVBoxLayout;
    left->addWidget(MSFlexGrid1_, 1);

    // The totals, the charts' group size and the copy.
    auto* picture2 = named<QGroupBox>(tab, QStringLiteral("Picture2"));
    auto* p2 = new QGridLayout(picture2);
    Text1_ = totalBox(picture2, "Text1");
    Text2_ = totalBox(picture2, "Text2");
    Text6_ = totalBox(picture2, "Text6");
    Text7_ = totalBox(picture2, "Text7");
    // The order of the pairs sets the order on screen: caption in row 0, its box below in row 1.
    // The boxes match the four sums of a View, though their numbers do not run on (Text1, Text2,
    // Text6, Text7).
    const std::pair<const char*, QLineEdit*> totals[] = {
        {"ingreso", Text1_}, {"para oficina", Text2_}, {"para usuario", Text6_}, {"egresos", Text7_}};
    int col = 0;
    for (const auto& [caption, box] : totals) {
        p2->addWidget(new QLabel(QString::fromLatin1(caption), picture2), 0, col);
        p2->addWidget(box, 1, col);
        ++col;
    }
    // Spans columns 0 to 3, under the four totals, and leaves columns 4 and 5 to the chart and
    // copy controls.
    p2->addWidget(new QLabel(QStringLiteral("La tecla Supr también borra la fila elegida"), picture2), 2, 0, 1, 4);
    Text15_ = totalBox(picture2, "Text15", 50);
    // The starting group size. With 2, a series 10, 20, 5 is smoothed to 30, 5: the last group
    // counts even when it is short.
    Text15_->setText(QStringLiteral("2"));
    p2->addWidget(Text15_, 0, 4);
    p2->addWidget(addButton(QStringLiteral("Command29"), QStringLiteral("generar grafico suave"),
                            [this] { Command29_Click(); }),
                  0, 5);
    auto* copy = addButton(QStringLiteral("Command28"), QStringLiteral("Copiar a Excel"), [this] { Command28_Click(); });
    copy->setToolTip(QStringLiteral("primero debe seleccionar lo que quiere copiar"));
    p2->addWidget(copy, 1, 5);
    auto* transfer = addButton(QStringLiteral("Command20"), QStringLiteral("ejecutar traslado"),
                               [this] { Command20_Click(); });
    // An explicit hide() outlasts the showing of the window: the button keeps its place in the
    // layout but stays out of sight until something calls show() on it.
    transfer->hide();
    p2->addWidget(transfer, 2, 5);
    // Has the same caption as Command20 but its own handler, and is put in no layout.
    auto* trial = addButton(QStringLiteral("Command24"), QStringLiteral("ejecutar traslado"),
                            [this] { Command24_Click(); });
    trial->hide();
    // These three widgets are hidden and in no layout; they hold values and are not meant for the
    // user to see.
    Text8_ = named<QLineEdit>(picture2, QStringLiteral("Text8"), QStringLiteral("15"));
    Text8_->hide();
    Text14_ = named<QLineEdit>(picture2, QStringLiteral("Text14"));
    Text14_->hide();
    List1_ = named<QListWidget>(picture2, QStringLiteral("List1"));
    List1_->hide();
    left->addWidget(picture2);
    layout->addLayout(left, 1);

    // The kind and the view, and the buttons.
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Tipo de ingreso o egreso"), tab));
    Combo4_ = named<QComboBox>(tab, QStringLiteral("Combo4"));
    Combo4_->setEditable(true);
    Combo4_->addItems({QStringLiteral("todos"), QStringLiteral("ventas"), QStringLiteral("servicios"),
                       QStringLiteral("otros"), QStringLiteral("egresos"), QStringLiteral("copias")});
    Combo4_->setCurrentIndex(-1);
    Combo4_->setEditText(QString());
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(Combo4_, 1);
    kindRow->addWidget(addButton(QStringLiteral("Command37"), QStringLiteral("Aceptar"), [this] { Command37_Click(); }));
    right->addLayout(kindRow);
    right->addWidget(new QLabel(QStringLiteral("filtrar por meses o semanas"), tab));
    Combo2_ = named<QComboBox>(tab, QStringLiteral("Combo2"));
    Combo2_->setEditable(true);
    Combo2_->addItems({QStringLiteral("promedio por semana"), QStringLiteral("totales por dia"),
                       QStringLiteral("sin ventas")});
    Combo2_->setCurrentIndex(-1);
    Combo2_->setEditText(QString());
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(Combo2_, 1);
    viewRow->addWidget(addButton(QStringLiteral("Command10"), QStringLiteral("Aceptar"), [this] { Command10_Click(); }));
    right->addLayout(viewRow);

    // Adds a button to the right-hand column. The buttons stand on screen in the order of the
    // calls below.
    const auto button = [this, right](const char* name, const char* caption, std::function<void()> handler) {
        right->addWidget(addButton(QString::fromLatin1(name), QString::fromLatin1(caption), std::move(handler)));
    };
    // The listing is put up first and calcular_gri1() follows it, outside runQuery(). Keep that
    // order in the sales button too.
    button("Command15", "ver solo servicios", [this] {
        runQuery([this] { showListing(KindFilter::Services, false); });
        calcular_gri1();
    });
    button("Command16", "ver solo ventas", [this] {
        runQuery([this] { showListing(KindFilter::Sales, false); });
        calcular_gri1();
    });
    button("Command17", "promedio x sem  (solo servicios)",
           [this] { runQuery([this] { showWeekly(KindFilter::Services); }); });
    // Calls its view directly, without runQuery(), unlike the services-only average above; the two
    // daily buttons do the same.
    button("Command32", "todo", [this] { showWeekly(KindFilter::All); });
    button("Command18", "totales x dia   (solo servicios)", [this] { showDaily(KindFilter::Services); });
    button("Command33", "ambos", [this] { showDaily(KindFilter::All); });
    button("Command19", "trasladar", [this] { Command19_Click(); });
    button("Command2", "Anotar Ingreso", [] { Forms::show(Win::frm_sumas); });
    button("Command8", "Anotar Gastos", [] { Forms::show(Win::frm_edicion_caja1); });
    button("Command9", "Borrar", [this] { Command9_Click(); });
    button("Command5", "Imprimir", [this] { Command5_Click(); });
    right->addStretch(1);
    button("Command1", "< &Regresar", [this] { Unload(); });
    // control() finds a button by name, so the marking has to come after the buttons are added.
    Forms::markPending(control<QWidget>(QStringLiteral("Command2")), Win::frm_sumas,
                       QStringLiteral("los ingresos del día"));
    Forms::markPending(control<QWidget>(QStringLiteral("Command8")), Win::frm_edicion_caja1,
                       QStringLiteral("la anotación de gastos"));
    layout->addLayout(right);
    return tab;
}

// Builds the second tab over `caja_global`: the filter by month or week, the listing grid, the
// editing grid in the same place, and the totals with their buttons. "Modificar" appears twice, as
// Command40 and Command11, and both run modifyGlobal().
QWidget* CashWorkbookWindow::buildGlobalTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* filter = new QHBoxLayout;
    // Option1 and Option2 share a parent, so Qt lets one of them at most be checked; neither is at
    // the start.
    Option1_ = named<QRadioButton>(tab, QStringLiteral("Option1"), QStringLiteral("Por Mes:"));
    Text4_ = totalBox(tab, "Text4", 50);
    Option2_ = named<QRadioButton>(tab, QStringLiteral("Option2"), QStringLiteral("Por semana:"));
    Text5_ = totalBox(tab, "Text5", 50);
    // Enter in the week box acts as the "Filtro" button. The month box has no such shortcut.
    Forms::onEnter({Text5_}, [this] { runHandler(QStringLiteral("Command14")); });
    filter->addWidget(Option1_);
    filter->addWidget(Text4_);
    filter->addWidget(Option2_);
    filter->addWidget(Text5_);
    filter->addWidget(addButton(QStringLiteral("Command14"), QStringLiteral("Filtro"), [this] { Command14_Click(); }));
    filter->addWidget(addButton(QStringLiteral("Command40"), QStringLiteral("Modificar"), [this] { modifyGlobal(); }));
    filter->addStretch(1);
    layout->addLayout(filter);
    MSFlexGrid2_ = grid(tab, "MSFlexGrid2");
    MSFlexGrid2_->installEventFilter(new DeleteKey(this, [this] { runHandler(QStringLiteral("Command3")); }));
    // The sort works on shown2_, not on the grid's cells, and then redraws. sortShown() moves the
    // keys with the rows, so a row number on screen still leads to the right `id_global`. Sorting
    // the cells alone would make "Borrar" delete a different row from the one seen.
    connect(MSFlexGrid2_, &FlexGrid::DblClick, this, Forms::guarded([this] {
                sortShown(shown2_, MSFlexGrid2_->Col());
                showSecond(shown2_);
            }));
    layout->addWidget(MSFlexGrid2_, 1);
    DBGrid1_ = new EditGrid(QStringLiteral("DBGrid1"), tab);
    // Shares the space with MSFlexGrid2 and takes no room while hidden.
    DBGrid1_->hide();
    layout->addWidget(DBGrid1_, 1);

    auto* picture3 = named<QGroupBox>(tab, QStringLiteral("Picture3"));
    auto* p3 = new QGridLayout(picture3);
    Text12_ = totalBox(picture3, "Text12");
    Text11_ = totalBox(picture3, "Text11");
    Text10_ = totalBox(picture3, "Text10");
    Text9_ = totalBox(picture3, "Text9");
    Text13_ = totalBox(picture3, "Text13");
    // The fifth box is for the net as liquido() defines it: with 100.00 for the office, 30.00 of
    // expenses and 20.00 for the employee, it is 50.00. Income does not enter into it.
    const std::pair<const char*, QLineEdit*> totals[] = {{"ingreso", Text12_},     {"para oficina", Text11_},
                                                         {"para empleado", Text10_}, {"egresos", Text9_},
                                                         {"liquido", Text13_}};
    int col = 0;
    for (const auto& [caption, box] : totals) {
        p3->addWidget(new QLabel(QString::fromLatin1(caption), picture3), 0, col);
        p3->addWidget(box, 1, col);
        ++col;
    }
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> handler;
    } buttons[] = {
        {"Command23", "ver por grupos", [this] { Command23_Click(); }},
        {"Command13", "Copiar a Excel", [this] { Command13_Click(); }},
        {"Command11", "Modificar", [this] { modifyGlobal(); }},
        {"Command3", "Borrar", [this] { Command3_Click(); }},
        {"Command26", "Ver solo ventas", [this] { showGlobal(GlobalKind::OnlySales); }},
        {"Command25", "Ver solo egresos", [this] { showGlobal(GlobalKind::OnlyExpenses); }},
        {"Command21", "no ver egresos", [this] { showGlobal(GlobalKind::NoExpenses); }},
        {"Command22", "no ver egresos ni ventas", [this] { showGlobal(GlobalKind::NoExpensesNorSales); }},
        {"Command12", "< &Regresar", [this] { Unload(); }},
    };
    int k = 0;
    for (const auto& b : buttons) {
        // Four buttons to a row, starting at row 2 because captions and boxes fill rows 0 and 1.
        // The sixth button (k = 5) lands in row 3, column 1; the ninth (k = 8) in row 4, column 0.
        p3->addWidget(addButton(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), b.handler), 2 + k / 4,
                      k % 4);
        ++k;
    }
    layout->addWidget(picture3);
    return tab;
}

// Builds the third tab: the month's rows, their editing grid, and the grid for grouped sums or the
// two-sided sheet on the left, with the month list and the buttons on the right.
QWidget* CashWorkbookWindow::buildMonthTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    auto* grids = new QVBoxLayout;
    DBGrid3_ = grid(tab, "DBGrid3");
    grids->addWidget(DBGrid3_, 1);
    DBGrid3Edicion_ = new EditGrid(QStringLiteral("DBGrid3Edicion"), tab);
    DBGrid3Edicion_->hide();
    grids->addWidget(DBGrid3Edicion_, 1);
    MSFlexGrid4_ = grid(tab, "MSFlexGrid4");
    MSFlexGrid4_->setRows(6);
    MSFlexGrid4_->setCols(5);
    connect(MSFlexGrid4_, &FlexGrid::DblClick, this, Forms::guarded([this] {
                // This grid has no View kept behind it, so the sort builds one from the cells,
                // without keys. Nothing is deleted from here by row, so no key is lost.
                View cells;
                // Starts at 1 to keep the header out of the sort. Every row below it takes part,
                // blank rows and totals included.
                for (int r = 1; r < MSFlexGrid4_->Rows(); ++r) {
                    QStringList row;
                    for (int c = 0; c < MSFlexGrid4_->Cols(); ++c) row << MSFlexGrid4_->TextMatrix(r, c);
                    cells.rows << row;
                }
                sortShown(cells, MSFlexGrid4_->Col());
                // Sorting keeps the number of rows, so writing back from row 1 covers exactly the
                // rows that were read.
                for (int r = 0; r < cells.rows.size(); ++r)
                    for (int c = 0; c < MSFlexGrid4_->Cols(); ++c) MSFlexGrid4_->setTextMatrix(r + 1, c, cells.rows[r][c]);
            }));
    grids->addWidget(MSFlexGrid4_, 1);
    auto* totals = new QHBoxLayout;
    Text16_ = totalBox(tab, "Text16", 100);
    Text17_ = totalBox(tab, "Text17", 100);
    totals->addWidget(new QLabel(QStringLiteral("egreso"), tab));
    totals->addWidget(Text16_);
    totals->addWidget(new QLabel(QStringLiteral("ingreso"), tab));
    totals->addWidget(Text17_);
    totals->addStretch(1);
    grids->addLayout(totals);
    layout->addLayout(grids, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Escoger mes"), tab));
    List2_ = named<QListWidget>(tab, QStringLiteral("List2"));
    List2_->addItem(QStringLiteral("Todos"));
    for (int m = 1; m <= 12; ++m) List2_->addItem(QString::number(m));
    List2_->setFixedWidth(160);
    // A list's mouse events arrive at its viewport, not at the list widget itself, so the double
    // click is watched there.
    Forms::onDoubleClick(List2_->viewport(), [this] { runHandler(QStringLiteral("Command41")); });
    right->addWidget(List2_, 1);
    // The button has no caption; its tooltip is what tells the user its purpose.
    auto* sheet = addButton(QStringLiteral("Command41"), QString(), [this] { Command41_Click(); });
    sheet->setToolTip(QStringLiteral("egresos e ingresos del mes, lado a lado"));
    right->addWidget(sheet);
    // Like the helper of the first tab, but it returns the button so that a tooltip can be set in
    // the same statement.
    const auto button = [this, right](const char* name, const char* caption, std::function<void()> handler) {
        QPushButton* b = addButton(QString::fromLatin1(name), QString::fromLatin1(caption), std::move(handler));
        right->addWidget(b);
        return b;
    };
    button("Command6", "ver mas detallado", [this] { Command6_Click(); });
    button("Command36", "ver solo ingresos previstos (normales)", [this] { monthSums(true); })
        ->setToolTip(QStringLiteral("ingreso normal es tipo=2"));
    button("Command38", "Ver agrupado", [this] { monthSums(false); });
    // Hides the grid without emptying it, so its cells are kept.
    button("Command39", "no ver en cuadro", [this] { MSFlexGrid4_->hide(); });
    button("Command27", "modificar", [this] { modifyMonth(); });
    button("Command7", "Ingresar Datos", [] { Forms::show(Win::frm_sumas1); });
    Forms::markPending(control<QWidget>(QStringLiteral("Command7")), Win::frm_sumas1,
                       QStringLiteral("los gastos diarios"));
    button("Command31", "< &Regresar", [this] { Unload(); });
    layout->addLayout(right);
    return tab;
}

// Builds the fourth tab, two calculators: the typing service's figures by day and by month, and
// the month's result. Its boxes have no members and are found by object name, so renaming one here
// breaks its handler.
QWidget* CashWorkbookWindow::buildProjectionsTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    auto* tipeos = named<QGroupBox>(tab, QStringLiteral("Frame3"), QStringLiteral("Tipeos :"));
    auto* t = new QGridLayout(tipeos);
    const char* heads[] = {"total", "para empleado", "gastos relacionados"};
    for (int c = 0; c < 3; ++c) t->addWidget(new QLabel(QString::fromLatin1(heads[c]), tipeos), 0, c + 1);
    t->addWidget(new QLabel(QStringLiteral("promedio diario"), tipeos), 1, 0);
    t->addWidget(new QLabel(QStringLiteral("mensual"), tipeos), 2, 0);
    // The first row is the daily figures and the second the monthly ones; the columns follow
    // `heads`. The names are out of sequence: Text20 is the daily total and Text18 the monthly
    // one.
    const char* boxes[2][3] = {{"Text20", "Text21", "Text22"}, {"Text18", "Text24", "Text25"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) t->addWidget(totalBox(tipeos, boxes[r][c]), r + 1, c + 1);
    t->addWidget(new QLabel(QStringLiteral("Líquido"), tipeos), 3, 2);
    t->addWidget(totalBox(tipeos, "Text23"), 3, 3);
    t->setRowStretch(4, 1);
    // textEdited fires for the user's typing and not for setText(), so the two totals can fill
    // each other in without a loop. With 25 working days, 100.00 a day makes 2500.00 a month:
    // 1250.00 for the employee, 500.00 of related expenses, 750.00 net. The box must already
    // exist, as findChild() looks it up now.
    connect(findChild<QLineEdit*>(QStringLiteral("Text18")), &QLineEdit::textEdited, this,
            Forms::guarded([this] { fromMonthlyBox(); }));
    connect(findChild<QLineEdit*>(QStringLiteral("Text20")), &QLineEdit::textEdited, this,
            Forms::guarded([this] { fromDailyBox(); }));
    layout->addWidget(tipeos);

    auto* month = named<QGroupBox>(tab, QStringLiteral("Frame4"), QStringLiteral("Frame4"));
    auto* m = new QGridLayout(month);
    // These are the terms of monthResult(): typing and sales add, the other three subtract. Typing
    // 2500, sales 800, employee 1250, rent 600 and security 150 give 1300. The total is Text30,
    // although Text31 stands above it.
    const std::pair<const char*, const char*> rows[] = {
        {"alquiler", "Text26"},          {"gastos en empleado", "Text27"}, {"ingresos por tipeo", "Text28"},
        {"ingresos por ventas", "Text29"}, {"seguridad, publicidad", "Text31"}, {"total", "Text30"}};
    int r = 0;
    for (const auto& [caption, name] : rows) {
        m->addWidget(new QLabel(QString::fromLatin1(caption), month), r, 0);
        m->addWidget(totalBox(month, name), r, 1);
        ++r;
    }
    // After the loop r is 6, the first free row: the button goes there, and the stretch in row 7
    // pushes everything up.
    m->addWidget(addButton(QStringLiteral("Command30"), QStringLiteral("+"), [this] { Command30_Click(); }), r, 1);
    m->setRowStretch(r + 1, 1);
    layout->addWidget(month);
    layout->addStretch(1);
    return tab;
}

// Builds the two frames that float over the tabs. They belong to the window but to no layout, so
// they keep the fixed position and size given here, in pixels from the window's corner, when the
// window is resized.
void CashWorkbookWindow::buildFloatingFrames()
{
    // The charts' result grid, over the tabs when shown.
    Frame1_ = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Gráfico"));
    auto* f1 = new QVBoxLayout(Frame1_);
    MSFlexGrid3_ = grid(Frame1_, "MSFlexGrid3");
    f1->addWidget(MSFlexGrid3_);
    Frame1_->setGeometry(133, 60, 760, 230);
    Frame1_->hide();

    // The date frame of the menu's "fechas".
    Frame2_ = named<QGroupBox>(this, QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(Frame2_);
    Text19_ = totalBox(Frame2_, "Text19", 60);
    // These two options exclude each other within Frame2 and do not affect the pair on the second
    // tab, which has another parent.
    Option3_ = named<QRadioButton>(Frame2_, QStringLiteral("Option3"), QStringLiteral("mes"));
    Option4_ = named<QRadioButton>(Frame2_, QStringLiteral("Option4"), QStringLiteral("semana"));
    f2->addWidget(Text19_, 0, 0, 1, 2);
    f2->addWidget(Option3_, 1, 0);
    f2->addWidget(Option4_, 1, 1);
    // The number is cut to a whole one: 4.7 with an option checked gives "mes = 4". With neither
    // option checked the condition is emptied. The frame stays open afterwards.
    f2->addWidget(addButton(QStringLiteral("Command34"), QStringLiteral("aceptar"), [this] {
                      // Both options give the month's condition; the views set it again
                      // from the month list before they use it.
                      filtro_mensual_ = Option3_->isChecked() || Option4_->isChecked()
                                            ? QStringLiteral("mes = ") + QString::number(int(Val(Text19_->text())))
                                            : QString();
                  }),
                  2, 0);
    f2->addWidget(addButton(QStringLiteral("Command35"), QStringLiteral("< regresar"), [this] { Frame2_->hide(); }), 2,
                  1);
    Frame2_->setGeometry(400, 120, 260, 130);
    Frame2_->hide();
}

// Fills the three data tabs when the window loads. The order counts: currentQuery_ is set before
// the first listing, the month is selected before the monthly view, and the daily view comes last
// so that it is what the first tab shows.
void CashWorkbookWindow::Form_Load()
{
    centerOnScreen();
    QSqlDatabase db = daz();
    // The first tab's totals are those of every row; it then shows the daily totals.
    currentQuery_ = [this] { showListing(KindFilter::All, false); };
    showListing(KindFilter::All, true);
    showSecond(globalView(db, GlobalKind::Weekly));
    // Columns 0 to 3 are the three sums and the week label; the fifth, `semana_num`, is given no
    // width here.
    widths(MSFlexGrid2_, {{0, 2000}, {1, 2000}, {2, 2000}, {3, 1300}});
    // Read once, so the month and the week offered come from the same day even around midnight.
    // The clock only fills in the filters here.
    const QDate today = Clock::today();
    Text4_->setText(QString::number(today.month()));
    Text5_->setText(QString::number(weekNumberSundayStart(today)));
    // The third tab opens on this month.
    List2_->setCurrentRow(today.month());
    ingresos_por_mes();
    // The daily view is a summary without row keys, so "Borrar" is refused on the first tab until
    // a listing is shown.
    ingresos_por_dia();
}
