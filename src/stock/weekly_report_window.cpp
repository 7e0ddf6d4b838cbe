#include "stock/weekly_report_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "forms/grid_rows.h"
#include "forms/headings.h"
#include "stock/stock_handover.h"

#include <vector>
#include "stock/weekly_sheet.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidgetSelectionRange>
#include <algorithm>

// The sheet procedures kept by name. They do the work of the count window's layout (its
// count grid, panels, boxes and buttons); this window has the sheet view, the clipboard
// and the windows it opens, and none of that layout. A procedure runs here when what it
// acts on is here; one that addresses the layout does nothing, so the count rules stay
// the count window's alone (stock/weekly_sheet.h), posted and stored there.
//
//   procedure               here
//   ----------------------  --------------------------------------------------------------
//   copiar_excel            copies the sheet view's current selection (this window has no
//                           choice of columns, so the selection is copied as it is)
//   copiar_grilla_excel     copies the whole sheet view, every column
//   copiar_tres_columnas    copies columns 0 to 2 of the sheet view
//   pulsar_copiar_excel     runs copiar_excel
//   ver_tintas              shows the ink editor, then closes this window
//   ver_movimientos         modo_edicion "2", then hands the current row's product (code,
//                           name, quantity 1) to the transfer window; a heading or empty
//                           row hands nothing
//   ajustar_columnas, ajustar_columna9, ajustar_columna10
//                           nothing: widths of the count grid
//   buscar_codigo, buscar_grupo, buscar_subgrupo, buscar_marca, ver_lavanderia
//                           nothing: product views into the count grid, from its boxes
//   buscar_codigo_semana, buscar_articulo_semana, buscar_codigo_barras
//                           nothing: sheet fills from the count window's boxes
//   abrir_conteo, grabar_conteo, grabar_lector, cerrar_conteo, cerrar_conteo_lector
//                           nothing: the count panels and their postings
//   activar_lector, cerrar_lector, imprimir_ingresos
//                           nothing: the barcode panel and its receipt list
//   editar_stock, cerrar_edicion
//                           nothing: the editing frame
//   foco_grilla, doble_click_grilla, pulsar_grabar_lector
//                           nothing: the count grid and the barcode save button
//   tecla_grilla, tecla_codigo, tecla_articulo, tecla_descripcion, tecla_subgrupo,
//   tecla_grupo, tecla_codigo_semana, tecla_codigo_barras, tecla_cantidad,
//   tecla_grabar_conteo, tecla_factor, tecla_cantidad_lector
//                           nothing: Enter in the count window's boxes
//
// "Grabr en la BD" (Command23) and the hidden entries "Imprimir" and "Edicion avanzada"
// act on the count window's sheet, week box and editing frame as well: here they take no
// focus and do nothing. The week is stored from the count window.

namespace {

// The sheet view's rows and columns as the report lays them out on opening.
void applyLook(FlexGrid* grid, const std::vector<StockLists::ColumnLook>& look)
{
    for (const StockLists::ColumnLook& l : look) {
        if (l.column >= grid->Cols()) continue;
        if (l.width >= 0) grid->setColWidth(l.column, l.width);
        if (!l.heading.isEmpty()) grid->setTextMatrix(0, l.column, l.heading);
    }
}

// The headings of the stored weeks' columns; a column of no heading of its own is
// headed by its name. The report's look writes the outlets' names over dep1 to dep8.
QString headingOf(const QString& column)
{
    static const Headings headings = {
        {QStringLiteral("semana"), QStringLiteral("Semana")},
        {QStringLiteral("id_articulo"), QStringLiteral("Código")},
        {QStringLiteral("articulo"), QStringLiteral("Artículo")},
        {QStringLiteral("stock"), QStringLiteral("Stock")},
        {QStringLiteral("ingreso"), QStringLiteral("Ingreso")},
        {QStringLiteral("dep1"), QStringLiteral("Destino 1")},
        {QStringLiteral("dep2"), QStringLiteral("Destino 2")},
        {QStringLiteral("dep3"), QStringLiteral("Destino 3")},
        {QStringLiteral("dep4"), QStringLiteral("Destino 4")},
        {QStringLiteral("dep5"), QStringLiteral("Destino 5")},
        {QStringLiteral("dep6"), QStringLiteral("Destino 6")},
        {QStringLiteral("dep7"), QStringLiteral("Destino 7")},
        {QStringLiteral("dep8"), QStringLiteral("Destino 8")},
        {QStringLiteral("dep9"), QStringLiteral("Destino 9")},
        {QStringLiteral("dep10"), QStringLiteral("Destino 10")},
        {QStringLiteral("salida_total"), QStringLiteral("Salida total")},
        {QStringLiteral("saldo"), QStringLiteral("Saldo")},
        {QStringLiteral("idmov"), QStringLiteral("Nro mov.")},
        {QStringLiteral("comentario"), QStringLiteral("Comentario")},
        {QStringLiteral("grupo"), QStringLiteral("Grupo")},
        {QStringLiteral("subgrupo"), QStringLiteral("Subgrupo")}};
    return ::headingOf(headings, column);
}

void fill(FlexGrid* grid, const StockLists::Table& table)
{
    // The products' prices with their two decimals, as every grid shows an amount; the
    // sheet's entries, exits and balance are quantities.
    static const QStringList prices = {QStringLiteral("PV"), QStringLiteral("PC"), QStringLiteral("PV_unidad")};
    QStringList shown;
    std::vector<GridCells::Kind> kinds;
    for (const QString& column : table.columns) {
        shown << headingOf(column);
        kinds.push_back(prices.contains(column, Qt::CaseInsensitive) ? GridCells::Kind::Amount
                                                                     : GridCells::Kind::Plain);
    }
    QList<QStringList> rows = table.rows;
    for (QStringList& row : rows)
        for (qsizetype c = 0; c < row.size() && c < qsizetype(kinds.size()); ++c)
            row[c] = GridCells::listedText(row[c], kinds[size_t(c)]);
    showRows(grid, shown, rows);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
}

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

}  // namespace

WeeklyReportWindow::WeeklyReportWindow() : Form(Win::frm_kardex4a.str())
{
    setWindowTitle(QStringLiteral("Control de Stock del Almacen"));
    auto* layout = new QGridLayout(this);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opc = menuBar->addMenu(QStringLiteral("Opciones"));
    opc->setObjectName(QStringLiteral("opc"));
    edicavan = addMenuEntry(opc, QStringLiteral("edicavan"), QStringLiteral("Edicion avanzada"), [] {});
    impri1 = addMenuEntry(opc, QStringLiteral("impri1"), QStringLiteral("Imprimir"), [] {});
    repmov1 = addMenuEntry(opc, QStringLiteral("repmov1"), QStringLiteral("Ver reporte de movimiento"),
                           [this] { repmov1_Click(); });
    copexcel =
        addMenuEntry(opc, QStringLiteral("copexcel"), QStringLiteral("Copiar a Excel"), [this] { copexcel_Click(); });
    for (QAction* hidden : {edicavan, impri1, repmov1}) hidden->setVisible(false);
    layout->setMenuBar(menuBar);

    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    for (FlexGrid* grid : {MSFlexGrid4, MSFlexGrid1, MSFlexGrid2}) {
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setRows(1);
        grid->setCols(2);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->horizontalHeader()->setMinimumSectionSize(1);
    }
    // A block of the sheet view can be selected, as the copies take it.
    MSFlexGrid4->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid4->setMinimumHeight(7095 / 15 - 120);
    for (FlexGrid* grid : {MSFlexGrid1, MSFlexGrid2}) grid->setFixedSize(2655 / 15, 2295 / 15);
    MSFlexGrid2->hide();
    connect(MSFlexGrid1, &FlexGrid::Click, this, Forms::guarded([this] { MSFlexGrid1_Click(); }));
    MSFlexGrid1->installEventFilter(this);

    Command10 = addButton(QStringLiteral("Command10"), QStringLiteral("&Salir"), [this] { Unload(); });
    // The week is stored from the count window: this button has nothing here to store.
    Command23 = addButton(QStringLiteral("Command23"), QStringLiteral("Grabr en la BD"), [] {});
    Command23->setFocusPolicy(Qt::NoFocus);
    Command23->hide();
    Command16 = addButton(QStringLiteral("Command16"), QStringLiteral("Vender"), [this] { Command16_Click(); });
    Command16->hide();
    Label2 = named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Semana :"));
    Label2->hide();
    Text12 = named<QLineEdit>(this, QStringLiteral("Text12"));
    Text12->setText(QStringLiteral(" 7750000000017"));
    Text12->setFixedWidth(1575 / 15);
    Command10->setFixedWidth(1695 / 15);
    // "&Salir" answers the Escape key wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command10")); }));

    layout->addWidget(MSFlexGrid4, 0, 0, 1, 6);
    layout->addWidget(MSFlexGrid1, 1, 0, 2, 1);
    layout->addWidget(MSFlexGrid2, 1, 1, 2, 1);
    layout->addWidget(Label2, 1, 2);
    layout->addWidget(Text12, 1, 3, Qt::AlignTop);
    layout->addWidget(Command10, 2, 4, Qt::AlignBottom);
    layout->addWidget(Command23, 1, 4);
    layout->addWidget(Command16, 1, 5);
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(0, 1);

    registerSheetProcedures();
    setTabOrder(MSFlexGrid4, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, Text12);
    setTabOrder(Text12, Command10);
    resize(9660 / 15 + 200, 6975 / 15);
    setWindowState(Qt::WindowMaximized);
}

void WeeklyReportWindow::Form_Load()
{
    g.modo_edicion = QStringLiteral("2");
    centerOnScreen();
    QSqlDatabase db = daz();
    fill(MSFlexGrid1, StockLists::read(db, WeeklySheet::weekList()));
    applyLook(MSFlexGrid1, WeeklySheet::weekListLook());
    showRows(WeeklySheet::storedRows(), WeeklySheet::orderNewestFirst());
    applyLook(MSFlexGrid4, WeeklySheet::reportLook(WeeklySheet::outletNames()));
}

void WeeklyReportWindow::showRows(const StockLists::Query& query, const QString& order)
{
    fill(MSFlexGrid4, StockLists::read(daz(), query, order));
    MSFlexGrid4->show();
}

void WeeklyReportWindow::MSFlexGrid1_Click()
{
    if (MSFlexGrid1->Row() < 0) return;
    MSFlexGrid1->setCol(1);
    showRows(WeeklySheet::storedWeek(MSFlexGrid1->Text()), {});
}

void WeeklyReportWindow::repmov1_Click()
{
    showRows(WeeklySheet::storedRows(), WeeklySheet::orderAsStored());
    MSFlexGrid4->setColWidth(2, 3000);
}

QList<QStringList> WeeklyReportWindow::shownRows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < MSFlexGrid4->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < MSFlexGrid4->Cols(); ++c) row << MSFlexGrid4->TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

void WeeklyReportWindow::copyBlock(int first, int last)
{
    MSFlexGrid4->setCurrentCell(0, first);
    MSFlexGrid4->clearSelection();
    MSFlexGrid4->setRangeSelected(QTableWidgetSelectionRange(0, first, MSFlexGrid4->Rows() - 1, last), true);
    Clipboard::clear();
    Clipboard::setText(WeeklySheet::blockText(shownRows(), first, last));
    msgbox(WeeklySheet::msgCopied());
}

void WeeklyReportWindow::copexcel_Click() { copyBlock(0, MSFlexGrid4->Cols() - 3); }

void WeeklyReportWindow::copySelection()
{
    // The selected block, or the current cell alone when nothing is selected.
    int top = MSFlexGrid4->Row(), bottom = top, left = MSFlexGrid4->Col(), right = left;
    const QList<QTableWidgetSelectionRange> ranges = MSFlexGrid4->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
    }
    Clipboard::clear();
    if (top >= 0 && left >= 0)
        Clipboard::setText(WeeklySheet::blockText(shownRows().mid(top, bottom - top + 1), left, right));
    msgbox(WeeklySheet::msgCopied());
}

void WeeklyReportWindow::Command16_Click()
{
    if (auto* sale = dynamic_cast<StockHandover::CounterSale*>(Forms::get(Win::frm_almacen))) sale->showWithoutRoom();
}

void WeeklyReportWindow::handOverRow()
{
    g.modo_edicion = QStringLiteral("2");
    const int r = MSFlexGrid4->Row();
    if (r < 1) return;
    StockHandover::TransferRequest request;
    // Stored cells carry one blank before their text.
    request.idArticulo = MSFlexGrid4->TextMatrix(r, 1).trimmed();
    request.articulo = MSFlexGrid4->TextMatrix(r, 2).trimmed();
    if (request.idArticulo.isEmpty()) return;
    if (auto* taker = dynamic_cast<StockHandover::TransferTaker*>(Forms::get(Win::frm_alma3F)))
        taker->takeTransfer(request, nullptr);
}

const QStringList& WeeklyReportWindow::sheetProcedures()
{
    static const QStringList names{
        QStringLiteral("ajustar_columnas"),     QStringLiteral("ajustar_columna9"),
        QStringLiteral("ajustar_columna10"),    QStringLiteral("buscar_codigo"),
        QStringLiteral("buscar_grupo"),         QStringLiteral("buscar_subgrupo"),
        QStringLiteral("buscar_marca"),         QStringLiteral("ver_lavanderia"),
        QStringLiteral("buscar_codigo_semana"), QStringLiteral("buscar_articulo_semana"),
        QStringLiteral("buscar_codigo_barras"), QStringLiteral("abrir_conteo"),
        QStringLiteral("grabar_conteo"),        QStringLiteral("grabar_lector"),
        QStringLiteral("imprimir_ingresos"),    QStringLiteral("copiar_excel"),
        QStringLiteral("copiar_grilla_excel"),  QStringLiteral("copiar_tres_columnas"),
        QStringLiteral("pulsar_copiar_excel"),  QStringLiteral("editar_stock"),
        QStringLiteral("ver_movimientos"),      QStringLiteral("ver_tintas"),
        QStringLiteral("cerrar_conteo"),        QStringLiteral("cerrar_conteo_lector"),
        QStringLiteral("activar_lector"),       QStringLiteral("cerrar_lector"),
        QStringLiteral("cerrar_edicion"),       QStringLiteral("foco_grilla"),
        QStringLiteral("doble_click_grilla"),   QStringLiteral("pulsar_grabar_lector"),
        QStringLiteral("tecla_grilla"),         QStringLiteral("tecla_codigo"),
        QStringLiteral("tecla_articulo"),       QStringLiteral("tecla_descripcion"),
        QStringLiteral("tecla_subgrupo"),       QStringLiteral("tecla_grupo"),
        QStringLiteral("tecla_codigo_semana"),  QStringLiteral("tecla_codigo_barras"),
        QStringLiteral("tecla_cantidad"),       QStringLiteral("tecla_grabar_conteo"),
        QStringLiteral("tecla_factor"),         QStringLiteral("tecla_cantidad_lector"),
    };
    return names;
}

const QStringList& WeeklyReportWindow::sheetProceduresThatRun()
{
    static const QStringList names{
        QStringLiteral("copiar_excel"),         QStringLiteral("copiar_grilla_excel"),
        QStringLiteral("copiar_tres_columnas"), QStringLiteral("pulsar_copiar_excel"),
        QStringLiteral("ver_tintas"),           QStringLiteral("ver_movimientos"),
    };
    return names;
}

void WeeklyReportWindow::registerSheetProcedures()
{
    for (const QString& name : sheetProcedures()) registerHandler(name, [] {});
    registerHandler(QStringLiteral("copiar_excel"), [this] { copySelection(); });
    registerHandler(QStringLiteral("pulsar_copiar_excel"), [this] { runHandler(QStringLiteral("copiar_excel")); });
    registerHandler(QStringLiteral("copiar_grilla_excel"), [this] { copyBlock(0, MSFlexGrid4->Cols() - 1); });
    registerHandler(QStringLiteral("copiar_tres_columnas"),
                    [this] { copyBlock(0, std::min(2, MSFlexGrid4->Cols() - 1)); });
    registerHandler(QStringLiteral("ver_tintas"), [this] {
        Forms::show(Win::frm_tintas);
        Unload();
    });
    registerHandler(QStringLiteral("ver_movimientos"), [this] { handOverRow(); });
}

bool WeeklyReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Forms::guard([this] { MSFlexGrid1_Click(); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
