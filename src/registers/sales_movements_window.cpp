/*
 * Builds the movement window, fills its grid from SalesMovements and prints what the grid holds.
 * The constructor creates the controls and ties them to handlers, some of them also reachable by
 * name through runHandler; Form_Load then sets the dates and reads the first list. A list handler
 * that gets a failed result shows its messages and returns before touching the grid. Printing
 * takes the rows back out of the grid, so it follows the current sort order. The kind of movement
 * is not held here but in the shared state g, which both print and ver_movimientos_tipo read.
 */
#include "registers/sales_movements_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_rows.h"
#include "print/reports.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fetches the connection by name at each use, so the window holds no QSqlDatabase of its own.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Joins all the messages into one box, one per line, and stays silent when there are none.
void say(const Outcome& out)
{
    const QStringList texts = out.texts();
    if (!texts.isEmpty()) msgbox(texts.join(u'\n'));
}

}  // namespace

SalesMovementsWindow::SalesMovementsWindow() : Form(Win::frm_mov.str())
{
    setWindowTitle(QStringLiteral("Movimientos de Artículos"));
    // Sizes are in twips, 15 to a pixel at 96 dpi: 11900 / 15 gives 793 pixels in integer division
    // and 7800 / 15 gives 520.
    resize(11900 / 15, 7800 / 15);

    auto* outer = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    QMenu* options = menuBar_->addMenu(QStringLiteral("Opciones"));
    options->setObjectName(QStringLiteral("Opciones"));
    addMenuEntry(options, QStringLiteral("verunidades"), QStringLiteral("Ver unidades de medida"),
                 [this] { verunidades(); });
    outer->setMenuBar(menuBar_);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    Label9_ = named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Movimiento de Artículos :"));
    QFont title = Label9_->font();
    title.setPointSize(12);
    title.setBold(true);
    Label9_->setFont(title);
    Label9_->setStyleSheet(QStringLiteral("color: #000080;"));
    left->addWidget(Label9_);
    MSFlexGrid3_ = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    // Row 0 is the fixed row that applyLayout writes headings into. With no fixed columns, column
    // 0 is an ordinary data column.
    MSFlexGrid3_->setFixedRows(1);
    MSFlexGrid3_->setFixedCols(0);
    MSFlexGrid3_->setMinimumWidth(9735 / 15);
    Forms::onDoubleClick(MSFlexGrid3_->viewport(), [this] { sortByColumn(); });
    left->addWidget(MSFlexGrid3_, 1);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    Frame1_ = named<QGroupBox>(this, QStringLiteral("Frame1"));
    {
        auto* l = new QVBoxLayout(Frame1_);
        l->addWidget(named<QLabel>(Frame1_, QStringLiteral("Label4"), QStringLiteral("Fecha inicial")));
        Text10_ = named<QLineEdit>(Frame1_, QStringLiteral("Text10"));
        // The filter is installed on the start date alone; eventFilter puts the caret at its end.
        Text10_->installEventFilter(this);
        l->addWidget(Text10_);
        l->addWidget(named<QLabel>(Frame1_, QStringLiteral("Label5"), QStringLiteral("Fecha final")));
        Text11_ = named<QLineEdit>(Frame1_, QStringLiteral("Text11"));
        l->addWidget(Text11_);
        QPushButton* c1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Mostrar"), [this] { listDates(); });
        c1->setParent(Frame1_);
        l->addWidget(c1);
        // Enter in the start date shows the range; the end date has no key handler.
        Forms::onEnter({Text10_}, [this] { runHandler(QStringLiteral("Command1")); });
    }
    Frame1_->setFixedWidth(1815 / 15);
    right->addWidget(Frame1_);

    Frame2_ = named<QGroupBox>(this, QStringLiteral("Frame2"));
    {
        auto* l = new QVBoxLayout(Frame2_);
        auto* caption = named<QLabel>(Frame2_, QStringLiteral("Label1"), QStringLiteral("Buscar Nro Documento:"));
        caption->setWordWrap(true);
        l->addWidget(caption);
        Text1_ = named<QLineEdit>(Frame2_, QStringLiteral("Text1"));
        l->addWidget(Text1_);
        QPushButton* c3 =
            addButton(QStringLiteral("Command3"), QStringLiteral("&Mostrar"), [this] { listDocument(); });
        // As a child of the frame the button disappears with it when reiniciar_lista hides
        // Frame2_.
        c3->setParent(Frame2_);
        l->addWidget(c3);
        Forms::onEnter({Text1_}, [this] { listDocument(); });
    }
    Frame2_->setFixedWidth(1815 / 15);
    right->addWidget(Frame2_);
    right->addStretch(1);
    right->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Imprimir"), [this] { print(); }));
    right->addWidget(addButton(QStringLiteral("Command10"), QStringLiteral("&Salir"), [this] { Unload(); }));
    body->addLayout(right);

    // Esc presses "&Salir".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command10")); }));

    // The register buttons, made hidden; nothing shows them.
    QPushButton* c7 = addButton(QStringLiteral("Command7"), QStringLiteral("R&eportes de Servicios"), [] {
        g.tipo_movimiento = QStringLiteral("servicio");
        Forms::show(Win::frmcontrol);
    });
    QPushButton* c8 = addButton(QStringLiteral("Command8"), QStringLiteral("&Reportes de Ventas"), [] {
        g.tipo_movimiento = QStringLiteral("ventas");
        Forms::show(Win::frmcontrol);
    });
    c7->hide();
    c8->hide();

    // Procedures the window keeps although no control raises them.
    registerHandler(QStringLiteral("mostrar_ventas"), [this] { mostrar_ventas(); });
    registerHandler(QStringLiteral("ver_movimientos_tipo"), [this] { ver_movimientos_tipo(); });
    registerHandler(QStringLiteral("reiniciar_lista"), [this] { reiniciar_lista(); });
    // Its search text and dates have no source in this window: it does nothing.
    registerHandler(QStringLiteral("buscar_articulo"), [] {});
}

void SalesMovementsWindow::Form_Load()
{
    centerOnScreen();
    // The OR adds the maximized flag and keeps the other window state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    // On 31/03/2024 the boxes get 29/02/2024 and 31/03/2024. They only prepare the search: the
    // list loaded below is not limited by them until the user asks for the range.
    const SalesMovements::OpeningDates dates = SalesMovements::openingDates(Clock::today());
    Text11_->setText(dates.end);
    Text10_->setText(dates.start);
    mostrar_ventas();
}

// --- The grid ---

void SalesMovementsWindow::showTable(const SalesMovements::Table& table)
{
    showRows(MSFlexGrid3_, table.fields, table.rows);
}

// The leading :: is needed, since the plain name would find this member first and hide the free
// function that takes a grid.
QVector<QStringList> SalesMovementsWindow::gridRows() const { return ::gridRows(MSFlexGrid3_); }

// A column the grid does not have is ignored, so a layout may name more columns than the current
// list returned.
void SalesMovementsWindow::setWidth(int column, int twips)
{
    if (column >= 0 && column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setColWidth(column, twips);
}

void SalesMovementsWindow::applyLayout(const SalesMovements::Layout& layout)
{
    // An empty title means no change, as for a kind of movement that has no list.
    if (!layout.title.isEmpty()) Label9_->setText(layout.title);
    for (const auto& [column, text] : layout.headings)
        if (column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setTextMatrix(0, column, text);
    for (const auto& [column, twips] : layout.widths) setWidth(column, twips);
}

// --- Lists ---

void SalesMovementsWindow::mostrar_ventas()
{
    const SalesMovements::ListResult out = SalesMovements::allSales(daz());
    if (!out.ok) {
        say(out);
        return;
    }
    // Rows go in first: applyLayout checks each column against Cols(), which must already be that
    // of the new table.
    showTable(out.table);
    applyLayout(SalesMovements::salesLayout());
}

void SalesMovementsWindow::listDates()
{
    const SalesMovements::ListResult out = SalesMovements::salesBetween(daz(), Text10_->text(), Text11_->text());
    if (!out.ok) {
        say(out);  // the grid keeps what it showed
        return;
    }
    // No layout is applied here, so the title above the grid stays as it was.
    showTable(out.table);
}

void SalesMovementsWindow::listDocument()
{
    const SalesMovements::ListResult out = SalesMovements::salesOfDocument(daz(), Text1_->text());
    if (!out.ok) {
        say(out);
        return;
    }
    showTable(out.table);
}

// Sorts by the grid's current column. The new order is also the order in which print stages the
// rows.
void SalesMovementsWindow::sortByColumn() { sortGridRows(MSFlexGrid3_, MSFlexGrid3_->Col()); }

// Widens column 8 to 2000 twips, about 133 pixels; reiniciar_lista narrows it to 2 again.
void SalesMovementsWindow::verunidades() { setWidth(8, 2000); }

void SalesMovementsWindow::ver_movimientos_tipo()
{
    const SalesMovements::KindResult out =
        SalesMovements::movementsOfKind(daz(), g.tipo_movimiento, Text10_->text(), Text11_->text());
    if (!out.ok) {
        say(out);  // the grid keeps what it held
        return;
    }
    // The order matters: rows first, so the column checks see the new table, then the layout, then
    // the hidden columns. A column in both lists thus ends at 2 twips, not at its layout width.
    if (out.listed) showTable(out.table);
    applyLayout(out.layout);
    for (int column : out.hiddenColumns) setWidth(column, 2);
}

void SalesMovementsWindow::reiniciar_lista()
{
    mostrar_ventas();
    // Runs after the list is loaded so that the width lands on the new grid. It also runs when the
    // read failed, then on the columns already there.
    setWidth(8, 2);
    // Nothing in this class shows the frame again, so the search by document number stays hidden
    // for the life of this window.
    Frame2_->hide();
}

// --- The print ---

void SalesMovementsWindow::print()
{
    // Staging must succeed before the report runs, because the report is printed through the
    // scratch table. Stopping here keeps a preview from opening on rows left by an earlier print.
    const PrintStaging::StageOutcome staged = SalesMovements::stagePrint(daz(), g.tipo_movimiento, gridRows());
    if (!staged.ok) {
        say(staged);  // nothing printed
        return;
    }
    g.archivo_reporte = SalesMovements::reportFile();
    Reports::Request request;
    request.reportFile = g.archivo_reporte;
    request.action = Reports::Action::Preview;
    request.variant = g.tipo_movimiento;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

bool SalesMovementsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text10_ && event->type() == QEvent::FocusIn) {
        // The filter sees the event before the line edit does, and the edit may select its text
        // while handling the focus. A zero timer puts this off until that is over. With Text10_ as
        // context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, Text10_, [box = Text10_] {
            box->deselect();
            box->end(false);
        });
    }
    // The event is passed on, so the box still takes the focus normally.
    return Form::eventFilter(watched, event);
}
