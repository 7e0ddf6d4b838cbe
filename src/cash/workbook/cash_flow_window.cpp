/*
 * Fills two grids from the cash-flow records and turns button presses into saves, after which both
 * grids are drawn from a new read. Form_Load clears the state and calls calcular_gri1, which reads
 * into sheet_ and pettyCash_ and leaves the drawing to showList and showSheet. A double click on
 * the sheet records the cell and copies its text to the text box; the button below that box later
 * hands both to CashFlowSheet::saveFigure. The flag listsPettyCash_ decides what the upper grid
 * holds, and printing and deleting follow the same flag.
 */
#include "cash/workbook/cash_flow_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/headings.h"
#include "office/grid_dialog.h"
#include "print/reports.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The headings of the sheet's columns, named as the rows of the sheet below name them;
// a column of no heading of its own is headed by its name.
QString headingOf(const QString& column)
{
    static const Headings headings = {
        {QStringLiteral("ap1"), QStringLiteral("Aporte")},
        {QStringLiteral("eq1"), QStringLiteral("Inv. inicial")},
        {QStringLiteral("mes"), QStringLiteral("Mes")},
        {QStringLiteral("nombre_mes"), QStringLiteral("Nombre del mes")},
        {QStringLiteral("anho"), QStringLiteral("Año")},
        {QStringLiteral("gast1"), QStringLiteral("Gastos adm.")},
        {QStringLiteral("ingre1"), QStringLiteral("Ing. ventas")},
        {QStringLiteral("ingre2"), QStringLiteral("Ing. servicios")},
        {QStringLiteral("vstock"), QStringLiteral("Valor stock")},
        {QStringLiteral("impu"), QStringLiteral("Impuestos")},
        {QStringLiteral("id"), QStringLiteral("Nro")}};
    return ::headingOf(headings, column);
}

// A template because the two listings need not hold their rows in the same container type. Data
// row r lands in grid row r + 1, under the headings; borrar_registro undoes that shift when it
// looks up the selected row.
template <class Rows>
void fillGrid(FlexGrid* grid, const QStringList& columns, const Rows& rows)
{
    // Down to the heading row first: a data row shorter than the columns leaves its last cells
    // unwritten, and text of the listing before would otherwise stay in them.
    grid->setRows(1);
    grid->setCols(std::max<int>(1, int(columns.size())));
    grid->setFixedRows(1);
    for (int c = 0; c < columns.size(); ++c) grid->setTextMatrix(0, c, headingOf(columns[c]));
    grid->setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c) grid->setTextMatrix(r + 1, c, rows[r][c]);
}

}  // namespace

CashFlowWindow::CashFlowWindow() : Form(Win::frmgastos3.str())
{
    setWindowTitle(QStringLiteral("Caja chica"));
    auto* layout = new QHBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    QMenu* opciones = menuBar_->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    // It moved two controls this window does not have; nothing else.
    addMenuEntry(opciones, QStringLiteral("verstockdeunidades"), QStringLiteral("Ver en pantalla chica"), [] {});
    layout->setMenuBar(menuBar_);

    auto* main = new QVBoxLayout;
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    // The petty-cash listing gives its first two columns a width of 2, which a larger minimum
    // section size would override.
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setMinimumHeight(170);
    MSFlexGrid1->installEventFilter(this);
    main->addWidget(MSFlexGrid1, 2);

    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    // Figures change through Text2_ and its button, so that they pass through saveFigure; typing
    // into a cell would alter the grid alone.
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid2->setMinimumHeight(11 * 24);
    MSFlexGrid2->installEventFilter(this);
    main->addWidget(MSFlexGrid2, 3);
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, Forms::guarded([this] { startEdit(); }));
    layout->addLayout(main, 1);

    auto* side = new QVBoxLayout;
    buildPanels(side);
    layout->addLayout(side);

    // The petty-cash procedures no control calls, kept by name.
    registerHandler(QStringLiteral("calcular_gri1"), [this] { calcular_gri1(); });
    registerHandler(QStringLiteral("anotar_gasto"), [] { showPettyCashEntry(false); });
    registerHandler(QStringLiteral("anotar_ingreso"), [] { showPettyCashEntry(true); });
    registerHandler(QStringLiteral("abrir_inventario_utiles"), [] { Forms::show(Win::frm_cartucho1); });
    registerHandler(QStringLiteral("calcular_caja"), [this] { calcular_caja(); });
    registerHandler(QStringLiteral("imprimir_caja"), [this] { imprimir_caja(); });
    registerHandler(QStringLiteral("borrar_registro"), [this] { borrar_registro(); });
    resize(1000, 600);
}

void CashFlowWindow::buildPanels(QVBoxLayout* side)
{
    Frame2_ = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Cambiar cifra"));
    auto* edit = new QVBoxLayout(Frame2_);
    Text2_ = named<QLineEdit>(Frame2_, QStringLiteral("Text2"));
    edit->addWidget(Text2_);
    edit->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("Aceptar"), [this] { Command2_Click(); }));
    side->addWidget(Frame2_);

    Frame3_ = named<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Nuevo mes"));
    auto* grid = new QGridLayout(Frame3_);
    const char* const captions[6] = {"Mes:",         "Gastos adm", "ingresos ventas", "ingresos servicios",
                                     "valor stock", "impuestos"};
    // Each turn takes two layout rows, caption then box: i = 2 puts its caption in row 4 and Text6
    // in row 5. The six turns fill rows 0 to 11, which is why the button goes to row 12.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(named<QLabel>(Frame3_, QStringLiteral("Label2"), QString::fromLatin1(captions[i])), 2 * i, 0);
        monthBoxes_[i] = named<QLineEdit>(Frame3_, QStringLiteral("Text%1").arg(4 + i));
        monthBoxes_[i]->setMaximumWidth(140);
        grid->addWidget(monthBoxes_[i], 2 * i + 1, 0);
    }
    grid->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Aceptar"), [this] { Command3_Click(); }), 12,
                    0);
    side->addWidget(Frame3_);
    side->addStretch(1);
}

void CashFlowWindow::Form_Load()
{
    centerOnScreen();
    // Both resets come before the read: calcular_gri1 looks at the flag, and a cell remembered
    // from an earlier load must not receive a save.
    listsPettyCash_ = false;
    editRow_ = editCol_ = -1;
    calcular_gri1();
}

void CashFlowWindow::calcular_gri1()
{
    sheet_ = CashFlowSheet::read(daz());
    if (listsPettyCash_) pettyCash_ = PettyCash::all(daz());
    showList();
    showSheet();
}

void CashFlowWindow::showList()
{
    if (listsPettyCash_) {
        fillGrid(MSFlexGrid1, pettyCash_.columns, pettyCash_.rows);
        // The first two columns are drawn almost shut; borrar_registro takes the code from
        // pettyCash_, so it does not depend on what the grid shows.
        const int widths[] = {2, 2, 1000, 2000, 1000};
        for (int c = 0; c < 5; ++c) MSFlexGrid1->setColWidth(c, widths[c]);
    } else {
        fillGrid(MSFlexGrid1, sheet_.listing.columns, sheet_.listing.rows);
        MSFlexGrid1->setColWidth(2, 1000);
        MSFlexGrid1->setColWidth(3, 2000);
        MSFlexGrid1->setColWidth(4, 1000);
    }
}

void CashFlowWindow::showSheet()
{
    using namespace CashFlowSheet;
    const QVector<QStringList> cells = sheet_.cells();
    MSFlexGrid2->setRows(kRows);
    MSFlexGrid2->setCols(sheet_.columnCount());
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(1);
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c) MSFlexGrid2->setTextMatrix(r, c, cells[r][c]);
    MSFlexGrid2->setColWidth(kCaptionCol, 1500);
    MSFlexGrid2->setColWidth(kSignCol, 300);
    for (int c = kOpeningCol; c < sheet_.columnCount(); ++c) {
        MSFlexGrid2->setColWidth(c, 1200);
        MSFlexGrid2->setColAlignment(c, 7);
    }
    MSFlexGrid2->fitColumns();
}

void CashFlowWindow::startEdit()
{
    // The cell is remembered here because the selection may move while the figure is typed;
    // Command2_Click saves to this cell, not to the one selected by then.
    editRow_ = MSFlexGrid2->Row();
    editCol_ = MSFlexGrid2->Col();
    Text2_->setText(MSFlexGrid2->Text());
    Text2_->setFocus();
    Text2_->selectAll();
}

void CashFlowWindow::Command2_Click()
{
    // Without a double click since loading, both coordinates are still -1 and go to saveFigure as
    // they are. sheet_ goes along because the cell has a meaning only in the sheet last read.
    const Outcome out = CashFlowSheet::saveFigure(daz(), sheet_, editRow_, editCol_, Text2_->text());
    showOutcome(out);
    // A refused or failed save leaves the grid and the typed text as they were, so the user can
    // correct the entry.
    if (out) calcular_gri1();
}

void CashFlowWindow::Command3_Click()
{
    CashFlowSheet::NewMonth month;
    month.mes = monthBoxes_[0]->text();
    // Box 0 is the month, so figure f sits in box f + 1: figure 0 comes from Text5, after Text4.
    for (int f = 0; f < CashFlowSheet::kFigures; ++f) month.figures[f] = monthBoxes_[f + 1]->text();
    const Outcome out = CashFlowSheet::addMonth(daz(), month);
    showOutcome(out);
    if (out) calcular_gri1();
}

// ---- The petty-cash procedures ------------------------------------------------------------

void CashFlowWindow::calcular_caja()
{
    // Set before the read, which skips the petty-cash rows otherwise. The flag then stays on until
    // Form_Load runs, so later saves redraw the petty-cash rows too.
    listsPettyCash_ = true;
    calcular_gri1();
    msgbox(QStringLiteral("OPERACION TERMINADA"));
}

void CashFlowWindow::imprimir_caja()
{
    QVector<QStringList> rows = sheet_.listing.rows;
    if (listsPettyCash_) {
        rows.clear();
        for (const QStringList& row : pettyCash_.rows) rows.append(row);
    }
    const PrintStaging::StageOutcome staged = PettyCash::stagePrint(daz(), rows);
    if (!staged.ok) {
        showOutcome(staged);
        return;
    }
    g.archivo_reporte = QStringLiteral("\\IMPRES5.RPT");
    const Reports::Result result = Reports::run(g.archivo_reporte, Reports::Action::Preview);
    if (!result.ok()) msgbox(result.error);
}

void CashFlowWindow::borrar_registro()
{
    // Only a petty-cash row is deleted, by its own code: the cash-flow records are not.
    if (!listsPettyCash_) {
        msgbox(QStringLiteral("La lista no muestra filas de caja chica: no se borró nada."));
        return;
    }
    const int row = MSFlexGrid1->Row();
    // Row 0 is the heading row. Grid row 1 is pettyCash_.rows[0], and the last valid row equals
    // the number of rows, hence > and not >=.
    if (row < 1 || row > pettyCash_.rows.size()) return;
    const std::optional<qint64> codig = PettyCash::keyOf(pettyCash_.rows[row - 1]);
    if (!codig) return;
    // Permission comes before the question, so that a user without it is not asked to confirm.
    if (const Outcome may = PettyCash::mayDelete(PettyCash::Window::Filtered); !may) {
        showOutcome(may);
        return;
    }
    if (msgbox(PettyCash::deleteQuestion(), Msg::YesNoCancel, PettyCash::deleteQuestionTitle()) !=
        Msg::Yes)
        return;
    showOutcome(PettyCash::remove(daz(), PettyCash::Window::Filtered, PettyCash::Shown::PettyCash, *codig));
    // Reads again whatever the outcome: after a failed delete the list may no longer match the
    // table.
    calcular_gri1();
}

bool CashFlowWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the sheet and on the list does nothing.
    if (event->type() == QEvent::KeyPress && (watched == MSFlexGrid1 || watched == MSFlexGrid2) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        return true;
    return Form::eventFilter(watched, event);
}

void registerCashFlowWindow() { Forms::registerForm<CashFlowWindow>(Win::frmgastos3); }
