// The room report window's controls, its listing, filters and views; its upkeep (manual
// entries, corrections, deletions, copy, print) is in room_report_window_upkeep.cpp.
#include "roomreport/room_report_window.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/headings.h"
#include "roomreport/report_preview_window.h"
#include "roomreport/chart_panel.h"
#include "roomreport/occupancy_chart.h"
#include "roomreport/report_export.h"
#include "roomreport/report_print.h"
#include "roomreport/room_backups.h"
#include "roomreport/room_report_window_controls.h"
#include "roomreport/station_logs.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RoomReport;
using namespace RoomReportControls;

namespace {

// Form_Load shows this text to a user of level 3 before it closes the window.
const QString kSinAcceso = QStringLiteral("NO TIENE ACCESO A ESTA OPCION");
// Both shift views show this text: Label59_Click when the read throws a DbError, Label60_Click
// when yesterdayShift finds no shift to list.
const QString kRegistrosVacios = QStringLiteral("REGISTROS VACIOS");

// Pads on the left with zeros to two places in base 10, so 3 gives "03" and 12 stays "12". setDate
// fills the day and month boxes with it.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

// The stays window sets nothing but its name and takes the rest from the defaults of
// ReportVariant.
const ReportVariant RoomReportWindow::kStays{.name = Win::internet9};
// The linen window. The text "Alquiler" stands in three places that have to agree: the kind list
// offers it, kindAtLoad puts it in the box, and rentalText tells kindCode that it means kind "1".
// With startDaysBack at 0 the window opens on today alone, and with levelRules off Form_Load skips
// its checks for levels 2 and 3.
const ReportVariant RoomReportWindow::kLinen{
    .name = Win::internet9a,
    .linen = true,
    .startDaysBack = 0,
    .levelRules = false,
    .kinds = {.rentalText = QStringLiteral("Alquiler"), .kindAloneOutsideRentals = true},
    .kindList = {QStringLiteral("Todos"), QStringLiteral("Alquiler"), QStringLiteral("Ventas"),
                 QStringLiteral("Servicios")},
    .kindAtLoad = QStringLiteral("Alquiler"),
    .filterShownAtLoad = false,
    .filterHidesAfterListing = true,
    .picturesShown = false,
    .articleSelector = true,
    .totalCaption = QStringLiteral("Suma de implementos :"),
    .note = QStringLiteral("Aqui se muestran los implementos que son propios de cada habitacion. para ingresar mas "
                           "implementos debe ir a recepcion, escojer una habitacion y dar clic en \"ir a roperia\""),
    .gate = ReportUpkeep::Gate::ReportPassword,
};

// Builds the controls and reads no data. The database connection, the dates and the first listing
// come in Form_Load.
RoomReportWindow::RoomReportWindow(const ReportVariant& variant) : Form(variant.name.str()), variant_(variant)
{
    setWindowTitle(QStringLiteral("Base de datos"));
    buildLayout();
    resize(1340, 720);
}

// Files a function under a control's name, so that menu entries, buttons and other handlers can
// run it through runHandler without knowing which control it belongs to.
void RoomReportWindow::handler(const char* name, std::function<void()> fn)
{
    registerHandler(QString::fromLatin1(name), std::move(fn));
}

// Adds a menu entry that runs the handler filed under its own name. The handler is looked up when
// the entry is triggered, so an entry may be made before its handler exists, as buildMenus does.
// The name is also the object name, by which Form_Load finds the entries it disables.
QAction* RoomReportWindow::entry(QMenu* menu, const char* name, const QString& caption, bool shown)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setVisible(shown);
    const QString control = QString::fromLatin1(name);
    connect(a, &QAction::triggered, this, [this, control] { runHandler(control); });
    return a;
}

// Builds from the top down: menus, listing grid, summary panel, chart, totals and filter panel,
// then the side panel. The menu handlers name panels that do not exist yet when buildMenus runs.
// That works because they capture `this` and read the members when they run, so no handler may be
// run before this method ends.
void RoomReportWindow::buildLayout()
{
    auto* main = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* opciones = bar->addMenu(QStringLiteral("Opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    buildMenus(opciones);
    buildUpkeepMenus();
    main->setMenuBar(bar);

    auto* body = new QHBoxLayout;
    main->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 1);
    listGrid_ = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    listGrid_->setFixedCols(0);
    // One block of cells at a time, which lets selection() describe the choice by its first range
    // alone.
    listGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    left->addWidget(listGrid_, 1);
    connect(listGrid_, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    left->addWidget(buildSummaryPanel(), 1);
    chart_ = new ChartPanel(this);
    chart_->setObjectName(QStringLiteral("Frame5"));
    chart_->hide();
    left->addWidget(chart_, 1);
    // The chart owns these boxes and the window only keeps pointers to them. Index 4 is set 5 in
    // the counting of setDate and dateKey, and the order has to stay day, month, year, as in
    // dateBoxes.
    dates_[4] = {chart_->dayBox(), chart_->monthBox(), chart_->yearBox()};
    left->addWidget(buildTotals());
    left->addWidget(buildFilterPanel());
    body->addWidget(buildSidePanel());
}

void RoomReportWindow::buildMenus(QMenu* opciones)
{
    // The menus the window keeps hidden still hold their entries: the views are
    // reached through them by the window's own controls.
    auto* hidden = new QMenu(this);
    entry(opciones, "cop", QStringLiteral("Copiar a Excel"));
    entry(opciones, "ocultaropciones", QStringLiteral("Ocultar Opciones"), false);
    entry(opciones, "otfil", QStringLiteral("Otros filtros"), false);
    entry(opciones, "gen", QStringLiteral("Generar Bakup"), false);
    entry(opciones, "imp", QStringLiteral("Imprimir"), false);
    entry(opciones, "agregar", QStringLiteral("Agregar ingreso/egreso"));
    entry(opciones, "modifire", QStringLiteral("Modificar Registro"));
    entry(opciones, "edit33", QStringLiteral("Editar"));
    entry(opciones, "borrarreg", QStringLiteral("Borrar registro"), false);
    opciones->addSeparator();
    entry(opciones, "aaam", QStringLiteral("Ver clientes"));
    entry(opciones, "veropciones", QStringLiteral("Ver Filtros"));
    entry(opciones, "refre", QStringLiteral("Refrescar BD"));
    opciones->addSeparator();
    QMenu* mante = opciones->addMenu(QStringLiteral("Mantenimiento de BD"));
    mante->setObjectName(QStringLiteral("mante"));
    entry(mante, "borrr", QStringLiteral("Borrar historial de grafico de horas"));
    entry(opciones, "borrarregis", QStringLiteral("Borrar registros"));
    entry(opciones, "ingreegre", QStringLiteral("Mostrar inhresos y egresos"), false);

    entry(hidden, "fil1", QStringLiteral("Filtros"));
    entry(hidden, "soloalquiler", QStringLiteral("Solo Alquiler"));
    entry(hidden, "soloventas", QStringLiteral("Solo Ventas y Servicios"));
    entry(hidden, "alqyven", QStringLiteral("Todos los Ingresos"));
    entry(hidden, "solegre", QStringLiteral("Solo Egresos"));
    // These three entries are kept as members because their check marks hold state: cero_min_Click
    // and costo_cero_Click read and change the first two, and Form_Load ticks the third.
    ceroMin_ = entry(hidden, "cero_min", QStringLiteral("mostrar cero minutos"));
    costoCero_ = entry(hidden, "costo_cero", QStringLiteral("no mostrar costo cero"));
    ing_ = entry(hidden, "ing", QStringLiteral("Mostrar ingresos extras"));
    for (QAction* a : {ceroMin_, costoCero_, ing_}) a->setCheckable(true);
    entry(hidden, "hor_ini", QStringLiteral("Ordenar por Hora inicial"));
    entry(hidden, "amp3", QStringLiteral("Totales de Administradores"));
    entry(hidden, "totfec", QStringLiteral("Totales por Fecha"));
    entry(hidden, "calcu2", QStringLiteral("Calcular rango seleccionado"));
    entry(hidden, "totadmin", QStringLiteral("Nombre de los administradores"));
    entry(hidden, "alqactuales", QStringLiteral("Total de Alquileres Actuales"));
    entry(hidden, "totpormaq", QStringLiteral("Ver por habitaciones"));
    entry(hidden, "porhoras", QStringLiteral("Ver grafico alquileres"));
    entry(hidden, "editar", QStringLiteral("Editar"));
    entry(hidden, "activ", QStringLiteral("Ver actividad del Servidor"));
    entry(hidden, "vis2", QStringLiteral("Vistas por PC"));
    entry(hidden, "repind", QStringLiteral("Reporte individual"));
    entry(hidden, "borrep", QStringLiteral("Borrar y empezar de cero"));
    entry(hidden, "rep33", QStringLiteral("Ver Reporte de actividad"));
    entry(hidden, "borrrep", QStringLiteral("Borrar reporte de actividad"));

    handler("ocultaropciones", [this] { filterPanel_->hide(); });
    handler("otfil", [this] { groupingPanel_->show(); });
    handler("aaam", [this] { listGrid_->setColWidth(0, 1500); });
    handler("veropciones", [this] { showFilterPanel(); });
    // Command12 is a button of the side panel, which is built after the menus. Running it by name
    // makes the order of building irrelevant.
    handler("fil1", [this] { runHandler(QStringLiteral("Command12")); });
    // Reloads the listing from the day held in text1_. The filter panel's inputs play no part, so
    // a filtered listing is replaced by the opening one.
    handler("refre", [this] {
        proc_inicio();
        listGrid_->viewport()->update();
    });
    handler("ingreegre", [this] { ingreegre_Click(); });
    // Works by way of the filter: it writes this variant's own text for kind "1" in the kind box
    // and then accepts the panel. The days, room, client and any typed hours in the panel
    // therefore still narrow the result.
    handler("soloalquiler", [this] {
        combo2_->setEditText(variant_.kinds.rentalText);
        runHandler(QStringLiteral("Command6"));
    });
    handler("soloventas", [this] { soloventas_Click(); });
    handler("alqyven", [this] { proc_inicio(); });
    handler("solegre", [this] { solegre_Click(); });
    handler("cero_min", [this] { cero_min_Click(); });
    handler("costo_cero", [this] { costo_cero_Click(); });
    handler("ing", [] {});  // the check mark alone
    handler("hor_ini", [this] { hor_ini_Click(); });
    // Only reveals the labels. calcular_msflexgrid fills them while they are hidden, so the
    // amounts are those of the last listing that was totalled.
    handler("amp3", [this] {
        for (QWidget* w : userBlock_) w->show();
    });
    handler("totfec", [this] { totfec_Click(); });
    handler("calcu2", [this] { Command11_Click(); });
    handler("totadmin", [this] { totadmin_Click(); });
    handler("alqactuales", [this] { alqactuales_Click(); });
    handler("totpormaq", [this] { totpormaq_Click(); });
    // No entry of these menus carries this name; the summary is reached by running the handler by
    // name.
    handler("ver_resumen", [this] { ver_resumen(); });
}

QWidget* RoomReportWindow::buildFilterPanel()
{
    filterPanel_ = named(new QGroupBox(QStringLiteral(" Seleccionar "), this), "Frame2");
    auto* grid = new QGridLayout(filterPanel_);
    grid->addWidget(new QLabel(QStringLiteral("Rango de fechas"), filterPanel_), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Entre :"), filterPanel_), 1, 0);
    grid->addWidget(dateBoxes(filterPanel_, 1), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("y"), filterPanel_), 1, 4);
    grid->addWidget(dateBoxes(filterPanel_, 2), 1, 5, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Rango de horas"), filterPanel_), 0, 8, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Entre :"), filterPanel_), 1, 8);
    text4_ = named(new QLineEdit(QStringLiteral("00:00:00"), filterPanel_), "Text4");
    text5_ = named(new QLineEdit(QStringLiteral("23:59:59"), filterPanel_), "Text5");
    // textEdited is sent for the user's typing and not for setText, so the flag tells a typed hour
    // range from the default one. filterInput passes it on as hoursTyped, and until it is set the
    // filter ignores both hours.
    for (QLineEdit* hour : {text4_, text5_}) {
        hour->setFixedWidth(70);
        connect(hour, &QLineEdit::textEdited, this, [this] { horas_tecleadas_ = true; });
    }
    grid->addWidget(text4_, 1, 9);
    grid->addWidget(new QLabel(QStringLiteral("y"), filterPanel_), 1, 10);
    grid->addWidget(text5_, 1, 11);
    grid->addWidget(new QLabel(QStringLiteral("Tipo de Ingreso"), filterPanel_), 0, 12);
    combo2_ = named(new QComboBox(filterPanel_), "Combo2");
    // The box has to be editable for setEditText to work, which Form_Load and two of the menu
    // handlers depend on. NoInsert keeps a typed text from joining the list of kinds.
    combo2_->setEditable(true);
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    combo2_->addItems(variant_.kindList);
    grid->addWidget(combo2_, 1, 12);
    grid->addWidget(new QLabel(QStringLiteral("Cliente :"), filterPanel_), 0, 13);
    text7_ = named(new QLineEdit(QStringLiteral("Todos"), filterPanel_), "Text7");
    grid->addWidget(text7_, 1, 13);

    auto* buttons = new QHBoxLayout;
    grid->addLayout(buttons, 2, 0, 1, 14);
    auto button = [this, buttons](const char* name, const QString& caption, std::function<void()> fn) {
        QPushButton* b = addButton(QString::fromLatin1(name), caption, std::move(fn));
        buttons->addWidget(b);
        return b;
    };
    // Lets eventFilter see the mouse presses on the panel itself, which is how a double click
    // hides it.
    filterPanel_->installEventFilter(this);
    button("Command6", QStringLiteral("&Aceptar"), [this] { Command6_Click(); });
    button("Command23", QStringLiteral("&Cerrar"), [this] { filterPanel_->hide(); });
    button("Command19", QStringLiteral("Ver todos los Totales"), [this] { reopen(); });
    button("Command11", QStringLiteral("calcular texto seleccionado"), [this] { Command11_Click(); });
    button("Command42", QStringLiteral("Borrar rango seleccionado"), [this] { Command42_Click(); });
    button("Command20", QStringLiteral("Alinear Datos"), [this] { Command20_Click(); });
    // The button stays hidden and has no caption; its view, the totals by room and day, remains
    // tied to its name.
    button("Command26", QString(), [this] { Command26_Click(); })->hide();
    button("Command10", QStringLiteral("Imprimir solo texto seleccionado"), [this] {
        ReportPrint::printSelection(listingText(), selection());
    })->hide();
    buttons->addStretch(1);
    return filterPanel_;
}

// Makes the day, month and year boxes of one date and stores them in dates_. Sets count from 1 in
// the names and in this parameter but from 0 in the array: set 2 gives t_d_2, t_m_2 and t_a_2,
// kept in dates_[1]. The parts go day, month, year, and setDate, dateKey and rangeDay rely on that
// order. Sets 1 and 2 are the ends of the filter's range, and set 4 belongs to the summary panel.
QWidget* RoomReportWindow::dateBoxes(QWidget* parent, int set)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    const char* parts[] = {"t_d_%1", "t_m_%1", "t_a_%1"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(w);
        box->setObjectName(QString::fromLatin1(parts[i]).arg(set));
        box->setMaxLength(i == 2 ? 4 : 2);
        box->setFixedWidth(i == 2 ? 52 : 32);
        dates_[size_t(set - 1)][size_t(i)] = box;
        h->addWidget(box);
    }
    return w;
}

QWidget* RoomReportWindow::buildSummaryPanel()
{
    summaryPanel_ = named(new QGroupBox(this), "Frame6");
    auto* v = new QVBoxLayout(summaryPanel_);
    auto* period = new QHBoxLayout;
    v->addLayout(period);
    period->addWidget(label(summaryPanel_, "Label50", QStringLiteral("Del :")));
    label51_ = label(summaryPanel_, "Label51", {});
    period->addWidget(label51_);
    period->addWidget(label(summaryPanel_, "Label52", QStringLiteral("al :")));
    label53_ = label(summaryPanel_, "Label53", {});
    period->addWidget(label53_);
    period->addStretch(1);
    period->addWidget(dateBoxes(summaryPanel_, 4));
    summaryGrid_ = new FlexGrid(summaryPanel_, QStringLiteral("MSFlexGrid6"));
    summaryGrid_->setFixedCols(0);
    summaryGrid_->setCols(3);
    // One heading row and one blank row, the state writeSummaryLines expects when fila_resumen_ is
    // 1.
    summaryGrid_->setRows(2);
    summaryGrid_->setColWidth(0, 1500);
    summaryGrid_->setColWidth(1, 3500);
    summaryGrid_->setColWidth(2, 1500);
    v->addWidget(summaryGrid_, 1);
    auto* total = new QHBoxLayout;
    v->addLayout(total);
    total->addWidget(label(summaryPanel_, "Label9_4", QStringLiteral("Total Ingreso :")));
    label36_ = label(summaryPanel_, "Label36");
    total->addWidget(label36_);
    total->addStretch(1);
    auto* buttons = new QHBoxLayout;
    v->addLayout(buttons);
    // The lambda captures `this` and reads command33_ when it is pressed. Capturing the member's
    // value here instead would take it before the assignment is done. The next two buttons work
    // the same way.
    command33_ = addButton(QStringLiteral("Command33"), QStringLiteral("Ver gastos"),
                           [this] { addSummaryLines(Summary::Expenses, command33_); });
    command34_ = addButton(QStringLiteral("Command34"), QStringLiteral("Ventas y Servicios"),
                           [this] { addSummaryLines(Summary::SalesAndServices, command34_); });
    command35_ = addButton(QStringLiteral("Command35"), QStringLiteral("Otros ingresos/egresos"),
                           [this] { addSummaryLines(Summary::OtherEntries, command35_); });
    QPushButton* salir = addButton(QStringLiteral("Command36"), QStringLiteral("&Salir"), [this] { Unload(); });
    QPushButton* detail =
        addButton(QStringLiteral("Command45"), QStringLiteral("Ver Detallado"), [this] { Command45_Click(); });
    detail->hide();
    // Date 4 of the panel becomes the filter's range, first and last day alike.
    QPushButton* command37 = addButton(QStringLiteral("Command37"), {}, [this] {
        for (size_t set : {0u, 1u})
            for (size_t i = 0; i < 3; ++i) dates_[set][i]->setText(dates_[3][i]->text());
    });
    command37->hide();
    QPushButton* print = addButton(QStringLiteral("Command38"), QStringLiteral("Imprimir"),
                                   [this] { ReportPrint::printSummary(summaryText(), label36_->text()); });
    print->hide();
    // Writes the summary out as a report first and opens the preview only if that succeeded.
    // showOutcome runs in both cases, so a failure is reported too.
    QPushButton* report = addButton(QStringLiteral("Image5"), QStringLiteral("Reporte"), [this] {
        const auto out =
            ReportPrint::stageSummary(db_, summaryText(), label51_->text(), label53_->text(), label36_->text());
        if (out) ReportPreviewWindow::runReport(out.reportFile);
        showOutcome(out);
    });
    for (QPushButton* b : {command33_, command34_, command35_, salir, detail, command37, print, report})
        buttons->addWidget(b);
    buttons->addStretch(1);
    summaryPanel_->hide();
    return summaryPanel_;
}

// Creates the value labels first, because other methods write to them, and then lets the table
// below place each one to the right of its caption. What is shown later is decided by block:
// userBlock_, selectionBlock_ and expenseBlock_ each hold captions and values together, so that a
// pair appears or disappears as one.
QWidget* RoomReportWindow::buildTotals()
{
    auto* w = new QWidget(this);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    label1_ = label(w, "Label1");
    label8_ = label(w, "Label8");
    label11_ = label(w, "Label11");
    label13_ = label(w, "Label13");
    label22_ = label(w, "Label22");
    label31_ = label(w, "Label31");
    label32_ = label(w, "Label32");
    label33_ = label(w, "Label33");
    label38_ = label(w, "Label38");
    label48_ = label(w, "Label48");
    label49_ = label(w, "Label49");
    // Each value beside its caption: the grid total, the income per attendant, the
    // expense block and the selection sum.
    const struct {
        // Captions take the even columns and values the odd ones: Label10 at column 2 has label11_
        // at column 3. A new pair therefore needs two free columns in its row.
        const char* name;
        QString caption;
        QLabel* value;
        int row, col;
        QList<QWidget*>* block;
    } pairs[] = {
        {"Label9_0", variant_.totalCaption, label1_, 0, 0, nullptr},
        {"Label10", QStringLiteral("Total Admin1"), label11_, 0, 2, &userBlock_},
        {"Label12", QStringLiteral("Total Admin2"), label13_, 0, 4, &userBlock_},
        {"Label55", QStringLiteral("Adm principal"), label8_, 0, 6, &userBlock_},
        {"Label39", QStringLiteral("Total del texto Seleccionado :"), label38_, 0, 8, &selectionBlock_},
        {"Label25", QStringLiteral("Total Admin1"), label31_, 1, 0, nullptr},
        {"Label23", QStringLiteral("Total Admin2"), label32_, 1, 2, nullptr},
        {"Label26", QStringLiteral("Total Egreso :"), label33_, 1, 4, nullptr},
        {"Label24", QStringLiteral("Total General :"), label22_, 1, 6, nullptr},
    };
    for (const auto& p : pairs) {
        QLabel* caption = label(w, p.name, p.caption);
        grid->addWidget(caption, p.row, p.col);
        grid->addWidget(p.value, p.row, p.col + 1);
        if (p.block) *p.block << caption << p.value;
        // Membership follows the row: everything in row 1 of the table belongs to the expense
        // block, the general total included. label48_ and label49_ share that row on screen but
        // are added outside the loop, because alqactuales_Click shows them on its own.
        if (p.row == 1) expenseBlock_ << caption << p.value;
    }
    grid->addWidget(label48_, 1, 8);
    grid->addWidget(label49_, 1, 9);
    label54_ = label(w, "Label54", QStringLiteral("HORAS NO COBRADAS"));
    label54_->hide();
    grid->addWidget(label54_, 0, 10);
    grid->setColumnStretch(11, 1);
    // The expense block is not hidden here; Form_Activate does that, and Form_Load calls it.
    for (QWidget* hiddenLabel : userBlock_ + selectionBlock_) hiddenLabel->hide();
    label48_->hide();
    label49_->hide();
    return w;
}

QWidget* RoomReportWindow::buildSidePanel()
{
    auto* side = new QWidget(this);
    side->setFixedWidth(260);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    label29_ = label(side, "Label29", {});
    v->addWidget(label29_);
    combo1_ = named(new QComboBox(side), "Combo1");
    combo1_->setToolTip(QStringLiteral("para seleccionar una PC"));
    v->addWidget(combo1_);
    // The activated signal is sent when the user picks an item, not when code changes the index.
    // Form_Load can thus fill the box and clear its choice without starting a listing.
    connect(combo1_, &QComboBox::activated, this, [this] { runHandler(QStringLiteral("Combo1")); });
    handler("Combo1", [this] { Combo1_Click(); });
    combo3_ = named(new QComboBox(side), "Combo3");
    combo3_->setToolTip(QStringLiteral("para seleccionar un admin"));
    combo3_->setEditable(true);
    combo3_->setInsertPolicy(QComboBox::NoInsert);
    // The stays window offers fixed numbers and keeps the box hidden. In the linen window the box
    // stays visible and empty until Form_Load fills it with the articles.
    if (!variant_.articleSelector) {
        combo3_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        combo3_->hide();
    }
    v->addWidget(combo3_);
    connect(combo3_, &QComboBox::activated, this, [this] { runHandler(QStringLiteral("Combo3")); });
    // The box has a line edit only because setEditable(true) came earlier; without it lineEdit()
    // is null. A pick from the list runs Combo3, and Enter runs Combo3_Enter, which searches by
    // pattern.
    connect(combo3_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { runHandler(QStringLiteral("Combo3_Enter")); });
    handler("Combo3", [this] { Combo3_Click(); });
    handler("Combo3_Enter", [this] { Combo3_Enter(); });

    auto picture = [this, v](const char* name, const QString& caption, std::function<void()> fn) {
        QPushButton* b = addButton(QString::fromLatin1(name), caption, std::move(fn));
        v->addWidget(b);
        return b;
    };
    picture("Image4", QStringLiteral("Filtros"), [this] { runHandler(QStringLiteral("Command12")); });
    // The listing comes in the order of the end hour, whatever the name hor_ini suggests. The
    // layout is applied afterwards, since filling the grid rewrites the headings.
    picture("Image2", QStringLiteral("Por hora de salida"), [this] {
        hor_ini_Click();
        format_gird();
    });
    picture("Image3", QStringLiteral("Imprimir"), [this] { stageAndRun(); });
    // These buttons are made and hidden at once. They exist for their names: the Filtros picture
    // and the fil1 entry, for instance, both run Command12.
    for (auto [name, caption, fn] : std::initializer_list<std::tuple<const char*, QString, std::function<void()>>>{
             {"Label59", QStringLiteral("Hoy"), [this] { Label59_Click(); }},
             {"Label60", QStringLiteral("Ayer"), [this] { Label60_Click(); }},
             {"Label61", QStringLiteral("Anterior"), [this] { runHandler(QStringLiteral("Command12")); }},
             {"Command12", QStringLiteral("&Filtros"), [this] { showFilterPanel(); }},
             {"Command16", QStringLiteral("Command16"), [this] { Command16_Click(); }},
             {"Command1", QStringLiteral("&Salir"), [this] { Unload(); }},
             {"Image1", QStringLiteral("Alquileres actuales"), [this] { alqactuales_Click(); }},
             {"Command41", QStringLiteral("Command41"), [this] { Command41_Click(); }}})
        picture(name, caption, fn)->hide();
    command4_ = picture("Command4", QStringLiteral("Refrescar"), [] {});
    command4_->hide();
    // This hidden box is shared state: it holds the day key, such as "20260309", that proc_inicio
    // and the single-day views read. Form_Load, the two shift views and Command16_Click write it.
    // It is separate from the filter's dates, so changing those boxes does not move the day views.
    text1_ = named(new QLineEdit(side), "Text1");
    text1_->hide();
    connect(text1_, &QLineEdit::textEdited, this, [this] { command4_->show(); });
    v->addWidget(text1_);

    usersPanel_ = named(new QGroupBox(side), "Picture1");
    auto* users = new QVBoxLayout(usersPanel_);
    userTotals_ = new FlexGrid(usersPanel_, QStringLiteral("MSFlexGrid4"));
    userNames_ = new FlexGrid(usersPanel_, QStringLiteral("MSFlexGrid5"));
    for (FlexGrid* grid : {userTotals_, userNames_}) {
        grid->setFixedCols(0);
        users->addWidget(grid);
    }
    usersPanel_->hide();
    usersPanel_->installEventFilter(this);
    v->addWidget(usersPanel_);

    groupingPanel_ = named(new QGroupBox(side), "Frame1");
    auto* options = new QVBoxLayout(groupingPanel_);
    // Each option runs its view as a press of its name would; Option4 (the afternoon's rows)
    // and Option7 (nothing) stay hidden in the frame.
    const auto option = [&](const char* name, const QString& caption, std::function<void()> view) {
        auto* button = named(new QRadioButton(caption, groupingPanel_), name);
        options->addWidget(button);
        if (!view) return button;
        handler(name, std::move(view));
        const QString control = QString::fromLatin1(name);
        connect(button, &QRadioButton::clicked, this, [this, control] { runHandler(control); });
        return button;
    };
    option("Option1", QStringLiteral("MOSTRAR POR MAQUINA Y FECHA"), [this] { groupedView(Grouping::RoomThenDate); });
    option("Option2", QStringLiteral("MOSTRAR POR FECHA Y MAQUINA"), [this] { groupedView(Grouping::DateThenRoom); });
    option("Option3", QStringLiteral("SOLO TOTALES POR FECHA"), [this] { groupedView(Grouping::DateOnly); });
    option("Option4", QStringLiteral("Option4"), [this] { showListing(startedAfterFour(), false); })->hide();
    option("Option7", QStringLiteral("fddffdddf"), nullptr)->hide();
    groupingPanel_->hide();
    v->addWidget(groupingPanel_);

    v->addWidget(buildUpkeepPanels(side));

    if (!variant_.note.isEmpty()) {
        QLabel* note = label(side, "Label58", variant_.note);
        note->setWordWrap(true);
        v->addWidget(note);
    }
    v->addStretch(1);
    QLabel* salir = label(side, "Label56", QStringLiteral("<a href=\"#\">Salir</a>"));
    connect(salir, &QLabel::linkActivated, this, [this] { runHandler(QStringLiteral("Label56")); });
    handler("Label56", [this] { Unload(); });
    v->addWidget(salir);
    return side;
}

// --- Loading ---------------------------------------------------------------------------

void RoomReportWindow::Form_Load()
{
    // The order below matters. The level check comes before any data is read, the connection
    // before the first listing, and the dates before proc_inicio, which takes its day from text1_.
    centerOnScreen();
    if (variant_.levelRules) {
        if (g.nivel_usuario == 2)
            for (const char* name : {"edit33", "borrarreg", "borrarregis", "mante", "modifire"}) {
                if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(false);
                if (auto* m = findChild<QMenu*>(QString::fromLatin1(name))) m->menuAction()->setEnabled(false);
            }
        // Unload does not end this method, so the return is needed to keep a refused user from
        // going on to the database reads below.
        if (g.nivel_usuario == 3) {
            msgbox(kSinAcceso);
            Unload();
            return;
        }
    }
    db_ = Db::get(QStringLiteral("red1"));
    const QDate today = Clock::today();
    label29_->setText(QLocale(QLocale::Spanish).toString(today, QStringLiteral("dd MMMM yyyy")));
    // Every date becomes today and then set 1 alone moves back. With startDaysBack at 1 on 9 March
    // 2026, the filter runs from 08/03/2026 to 09/03/2026 and text1_ holds "20260308". Swapping
    // the two calls would lose the earlier start.
    setEveryDate(today);
    const QDate start = today.addDays(-variant_.startDaysBack);
    setDate(1, start);
    text1_->setText(dayKey(start));
    combo2_->setEditText(variant_.kindAtLoad);
    // The view of the backup copy is offered to level 1 alone, in both variants, as this line
    // stands outside the levelRules check.
    findChild<QPushButton*>(QStringLiteral("Command20"))->setVisible(g.nivel_usuario == 1);
    filterPanel_->setVisible(variant_.filterShownAtLoad);
    for (const char* name : {"Image2", "Image3", "Image4"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setVisible(variant_.picturesShown);
    Form_Activate();  // the expense block shows only in the views that ask for it
    proc_inicio();
    // The hour range counts as untouched at opening, so the first filter run takes whole days.
    horas_tecleadas_ = false;
    ing_->setChecked(true);
    const QStringList rooms = roomNames(db_);
    cantidad_habitaciones_ = int(rooms.size());
    combo1_->addItems(rooms);
    // Filling an empty box selects its first item. Clearing the choice leaves typedRoom empty,
    // which the filter reads as every room; otherwise the first room would narrow each filter run
    // unasked.
    combo1_->setCurrentIndex(-1);
    if (variant_.articleSelector) {
        // The articles come from the main database, through its own connection, while db_ serves
        // the listings and the rooms.
        combo3_->addItems(linenArticles(Db::get(QStringLiteral("daz"))));
        combo3_->setCurrentIndex(-1);
    }
    format_gird();
}

void RoomReportWindow::Form_Activate()
{
    for (QLabel* l : expenseBlock_) l->hide();
}

// Takes the set counted from 1. The texts are written by setText, which does not send textEdited.
void RoomReportWindow::setDate(int set, const QDate& day)
{
    auto& boxes = dates_[set - 1];
    boxes[0]->setText(twoDigits(day.day()));
    boxes[1]->setText(twoDigits(day.month()));
    boxes[2]->setText(QString::number(day.year()));
}

void RoomReportWindow::setEveryDate(const QDate& day)
{
    // Sets whose boxes were not made are passed over. Looking at the first box is enough, because
    // the three boxes of a set are stored together.
    for (int set = 1; set <= 5; ++set)
        if (dates_[set - 1][0]) setDate(set, day);
}

// Joins whatever the boxes hold, without asking whether it is a real day; rangeDay is the one that
// parses. It takes the set counted from 1, so dateKey(1) and rangeDay(0) read the same boxes.
QString RoomReportWindow::dateKey(int set) const
{
    const auto& boxes = dates_[set - 1];
    return dayKey(boxes[2]->text(), boxes[1]->text(), boxes[0]->text());
}

// Empty while no room is picked. The filter takes that as every room, but backupRange then lists
// no row.
QString RoomReportWindow::typedRoom() const { return combo1_->currentText(); }

// --- The listing grid ------------------------------------------------------------------

void RoomReportWindow::fillGrid(FlexGrid* grid, const GridText& text)
{
    // Painting is held back while the cells change one by one. At least one row and one column
    // remain even for an empty text, so the grid keeps a place for its heading.
    grid->setUpdatesEnabled(false);
    grid->setRows(std::max(text.rows(), 1));
    grid->setCols(std::max(text.cols(), 1));
    // The listing's columns go by their names; the user reads their Spanish headings.
    for (int c = 0; c < text.cols(); ++c) grid->setTextMatrix(0, c, shownHeadingOf(Headings{}, text.at(0, c)));
    for (int r = 1; r < text.rows(); ++r)
        for (int c = 0; c < text.cols(); ++c) grid->setTextMatrix(r, c, text.at(r, c));
    grid->setUpdatesEnabled(true);
}

// Reads the grid back as it is displayed: row 0 holds the Spanish headings rather than the field
// names, blank filler rows are included, and no row ids are carried. Sorting, printing a selection
// and adding up a selection all start from this text.
GridText RoomReportWindow::listingText() const
{
    GridText text;
    for (int r = 0; r < listGrid_->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < listGrid_->Cols(); ++c) row << listGrid_->TextMatrix(r, c);
        text.cells << row;
    }
    return text;
}

void RoomReportWindow::showListing(const ListingQuery& q, bool totals) { showListingFrom(db_, q, totals); }

// Runs the listing and makes it the current one. The read comes before any change, so a DbError
// leaves the previous rows, query and connection in place. The query, its connection and the ids
// are replaced together, ahead of updateRowEdits, since they describe one result. Without `totals`
// the total labels keep what they showed.
void RoomReportWindow::showListingFrom(QSqlDatabase db, const ListingQuery& q, bool totals)
{
    JournalTotals sums;
    const GridText text = run(db, q, totals ? &sums : nullptr);
    listing_ = q;
    listingDb_ = db;
    listedIds_ = text.rowIds;
    updateRowEdits();
    fillGrid(listGrid_, text);
    listGrid_->fitColumns();
    if (totals) calcular_msflexgrid(text, sums);
}

void RoomReportWindow::padShortListing()
{
    // A short listing still fills the grid's height with blank rows.
    if (listGrid_->Rows() < 4) listGrid_->setRows(13);
}

// The widths a layout gives are the least a column takes: every shown column is widened to
// its heading and its texts, so no time, date or remark is read cut.
void RoomReportWindow::setHeadings(const QStringList& headings, int fromCol)
{
    // Headings that fall beyond the last column are dropped, so one list serves listings of
    // different widths. `fromCol` is the column of the first heading: with 2, the second heading
    // goes to column 3.
    for (int i = 0; i < headings.size(); ++i)
        if (fromCol + i < listGrid_->Cols()) listGrid_->setTextMatrix(0, fromCol + i, headings[i]);
    listGrid_->fitColumns();
}

void RoomReportWindow::setWidths(std::initializer_list<std::pair<int, int>> widths)
{
    // Widths for columns the current listing lacks are skipped. A layout therefore has to follow
    // the listing it is meant for, because the check uses the columns the grid has at that moment.
    for (auto [col, twips] : widths)
        if (col < listGrid_->Cols()) listGrid_->setColWidth(col, twips);
    listGrid_->fitColumns();
}

void RoomReportWindow::proc_inicio()
{
    // The opening listing, also used for refreshing. The linen window shows one day and leaves the
    // total labels alone; the stays window shows everything from that day on. A database error is
    // logged and told to the user but goes no further, so Form_Load carries on and still fills the
    // room box.
    try {
        if (variant_.linen) {
            showListing(linenDay(text1_->text()), false);
            setWidths({{1, 2500}});
        } else {
            showListing(fromDay(text1_->text()));
            setWidths({{0, 1500}, {1, 2}});
        }
        padShortListing();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(QStringLiteral("error en command4 "));
    }
}

void RoomReportWindow::format_gird()
{
    // The linen listing is short and is headed from column 0. The stays journal is headed from
    // column 2, which puts "Habit" over column 2, "(S/.)" over the amounts in column 6 and "Obs"
    // over column 8. Run it after a listing, as fillGrid writes the headings anew.
    if (variant_.linen) {
        setWidths({{0, 1500}, {1, 3000}, {3, 2}, {4, 2}});
        setHeadings({QStringLiteral("Habitacion"), QStringLiteral("  Articulo"), QStringLiteral("Cantidad")}, 0);
        return;
    }
    setWidths({{0, 1500}, {1, 2}, {2, 1000}, {3, 1300}, {4, 1300}, {6, 700}, {7, 1000}, {8, 2000}});
    for (int col = 9; col < listGrid_->Cols(); ++col) listGrid_->setColWidth(col, 2);
    setHeadings({QStringLiteral("Habit"), QStringLiteral("Hora ingreso"), QStringLiteral("Hora salida"),
                 QStringLiteral("Tiempo"), QStringLiteral("(S/.)"), QStringLiteral("Fecha"), QStringLiteral("Obs")},
                2);
}

void RoomReportWindow::calcular_msflexgrid(const GridText& text, const JournalTotals& t)
{
    // The journal layout (every field of historico) carries the amounts in column 6;
    // the linen copy's short listings carry the count in column 2.
    const bool journal = text.cols() > 11;
    // Linen has no split by attendant, so those labels are set to zero and the one sum goes to
    // both the general and the grid total.
    if (variant_.linen) {
        const double total = columnSum(text, journal ? 6 : 2);
        for (QLabel* l : {label11_, label13_, label8_}) l->setText(QStringLiteral("0"));
        label22_->setText(numberText(total));
        label1_->setText(Format(total, QStringLiteral("0.00")));
        return;
    }
    // For any other layout `run` gives zero totals. Leaving here keeps the labels from being
    // overwritten with those zeros.
    if (!journal) return;
    label11_->setText(numberText(t.income1));
    label13_->setText(numberText(t.income2));
    label8_->setText(numberText(t.income0));
    label31_->setText(numberText(t.expense1));
    label32_->setText(numberText(t.expense2));
    label33_->setText(numberText(t.expense));
    // The general total is income less expenses, while label1_ shows income alone with two
    // decimals. With an income of 45.5 and expenses of 10, label22_ reads "35.5" and label1_ reads
    // "45.50".
    label22_->setText(numberText(t.balance()));
    label1_->setText(Format(t.income, QStringLiteral("0.00")));
}

// --- Filter panel ----------------------------------------------------------------------

Filter RoomReportWindow::filterInput() const
{
    Filter f;
    f.fromKey = dateKey(1);
    f.toKey = dateKey(2);
    f.hourFrom = text4_->text();
    f.hourTo = text5_->text();
    f.room = typedRoom();
    f.kindText = combo2_->currentText();
    f.client = text7_->text();
    f.hoursTyped = horas_tecleadas_;
    // This is "historico2" once Command16_Click has run, so the same panel then filters the other
    // journal.
    f.table = tabla_historial_;
    return f;
}

void RoomReportWindow::Command6_Click()
{
    // Accepts the filter panel. The inputs are gathered once, so the listing and the test on the
    // two days work from the same values. The headings go on last, because showing the listing
    // replaces them.
    const Filter f = filterInput();
    const auto q = filtered(f, variant_.kinds);
    if (!q) return;  // an hour that is no time lists nothing new
    if (f.fromKey != f.toKey) setWidths({{15, 800}, {8, 800}, {9, 600}});
    showListing(*q);
    if (variant_.filterHidesAfterListing) filterPanel_->hide();
    setHeadings({QStringLiteral("Habit"), QStringLiteral("Hora ingreso"), QStringLiteral("Hora salida"),
                 QStringLiteral("Tiempo")},
                2);
}

void RoomReportWindow::Command45_Click()
{
    // Returns from the summary to the listing behind it. ver_resumen and totpormaq_Click hide the
    // listing grid, so it has to be shown again here. Both views use the filter's dates, so the
    // detail covers the same range; the widths follow the new listing.
    summaryPanel_->hide();
    listGrid_->show();
    Command6_Click();
    setWidths({{1, 2}, {2, 1500}, {3, 1500}, {4, 1400}, {6, 1300}, {7, 1700}, {8, 2000}});
    for (int col = 10; col <= 15; ++col) setWidths({{col, 2}});
}

void RoomReportWindow::showFilterPanel()
{
    filterPanel_->show();
    filterPanel_->raise();
}

bool RoomReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click hides the filter and users panels; a right click on the filter
    // panel shows its mark.
    if (event->type() == QEvent::KeyPress && watched == listGrid_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete in the listing grid runs a named handler. Returning true ends the key's journey
        // there, so the grid does not act on it as well.
        runHandler(QStringLiteral("MSFlexGrid1_Delete"));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == filterPanel_ || watched == usersPanel_)) {
        static_cast<QWidget*>(watched)->hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == filterPanel_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Forms::guard([] { msgbox(QStringLiteral("SSSS")); });
        return true;
    }
    // Whatever is not handled above goes on to the base class.
    return Form::eventFilter(watched, event);
}

void RoomReportWindow::Command16_Click()
{
    // Turns the window over to the journal historico2. The table name stays set after this call,
    // so later filter runs and the backup view read that journal too. The listing itself shows
    // today, and text1_ moves with it for the day views.
    label54_->show();
    tabla_historial_ = QStringLiteral("historico2");
    findChild<QPushButton*>(QStringLiteral("Command12"))->hide();
    const QString today = dayKey(Clock::today());
    text1_->setText(today);
    showListing(linenJournalDay(today));
    setWidths({{0, 2}, {1, 2}, {2, 1500}, {3, 1500}, {4, 1400}, {6, 1300}, {7, 1700}, {8, 2000}});
    for (int col = 10; col <= 14; ++col) setWidths({{col, 2}});
}

void RoomReportWindow::Command20_Click()
{
    // The backup copy of the room database is read, never created nor changed.
    const QString path = Db::dataFolder() + QStringLiteral("/lobackup.db");
    // A missing copy ends in a message before any connection is opened.
    if (!QFileInfo::exists(path)) {
        msgbox(QStringLiteral("No se encuentra la copia de respaldo lobackup.db"));
        return;
    }
    // A date that cannot be parsed, or an hour that is no time, ends the method without a message
    // and leaves the listing as it was. Unlike the filter, this view applies the two hours even if
    // nobody typed in them.
    const auto from = rangeDay(0), to = rangeDay(1);
    if (!from || !to) return;
    const auto q = backupRange(tabla_historial_, *from, *to, text4_->text(), text5_->text(), typedRoom());
    if (!q) return;
    // The backup connection becomes the current listing's connection. The next view that goes
    // through showListing puts db_ back.
    showListingFrom(Db::openFile(path, QStringLiteral("lobackup"), QString()), *q, true);
    filterPanel_->hide();
}

// Parses the boxes as day/month/year and gives nothing when they form no date. The index counts
// from 0 here: rangeDay(1) is set 2, the end of the filter's range.
std::optional<QDate> RoomReportWindow::rangeDay(int set) const
{
    const auto& boxes = dates_[size_t(set)];
    return parseDate(boxes[0]->text() + u'/' + boxes[1]->text() + u'/' + boxes[2]->text());
}

void RoomReportWindow::Command26_Click()
{
    // Totals by room and day over the filter panel's day range; the grid totals stay.
    const auto from = rangeDay(0), to = rangeDay(1);
    if (!from || !to) return;
    showListing(roomDayTotals(*from, *to), false);
}

void RoomReportWindow::reopen()
{
    msgbox(QStringLiteral("vuelva a abrir la ventana"));
    Unload();
}

// --- Shift and day views ---------------------------------------------------------------

void RoomReportWindow::Label59_Click()
{
    // Today's shift together with the stays still running. alqactuales_Click has to come after the
    // listing, because it adds its amount to the total the listing has just written in label1_.
    const QDate today = Clock::today();
    text1_->setText(dayKey(today));
    setEveryDate(today);
    try {
        showListing(todayShift(today));
        filterPanel_->hide();
        alqactuales_Click();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(kRegistrosVacios);
    }
}

void RoomReportWindow::Label60_Click()
{
    // The dates and text1_ are set to today, not yesterday, so the day views opened next still
    // show today. This happens even when no shift is found.
    const QDate today = Clock::today();
    text1_->setText(dayKey(today));
    setEveryDate(today);
    const auto q = yesterdayShift(db_, today);
    if (!q) {
        msgbox(kRegistrosVacios);
        return;
    }
    showListing(*q);
    filterPanel_->hide();
    // The stays now running do not belong to yesterday's total, so the amounts an earlier view may
    // have added are hidden.
    label48_->hide();
    label49_->hide();
}

void RoomReportWindow::alqactuales_Click()
{
    // No running amount counts as 0. The sum is made from the text of label1_: "120.50" with 35
    // running shows " +  35" and "155.5". It is only as current as the last listing that wrote
    // that label.
    const QString amount = numberText(currentRentals(db_).value_or(0));
    label48_->setText(QStringLiteral(" +  ") + amount);
    label49_->setText(numberText(Val(label1_->text()) + Val(amount)));
    label48_->show();
    label49_->show();
}

// Tells the same amount in a message, without touching the labels.
void RoomReportWindow::Command41_Click() { msgbox(numberText(currentRentals(db_).value_or(0))); }

void RoomReportWindow::showExpenseBlock()
{
    // Call it after the listing: the widths are meant for columns 10 and 11, which setWidths skips
    // if the grid does not have them. The labels stay visible until Form_Activate hides them.
    setWidths({{10, 2500}, {11, 1500}});
    for (QLabel* l : expenseBlock_) l->show();
    setHeadings({QStringLiteral("Habit"), QStringLiteral("Hora ingreso"), QStringLiteral("Hora salida"),
                 QStringLiteral("Tiempo")},
                2);
}

void RoomReportWindow::ingreegre_Click()
{
    showListing(dayAll(text1_->text()));
    showExpenseBlock();
}

void RoomReportWindow::solegre_Click()
{
    showListing(dayAmenities(text1_->text()));
    showExpenseBlock();
}

// Takes its days from the filter's range rather than from text1_, and ignores the kind, hours and
// room chosen there.
void RoomReportWindow::soloventas_Click() { showListing(salesAndServices(dateKey(1), dateKey(2))); }

void RoomReportWindow::costo_cero_Click()
{
    // The two marks exclude each other: ticking this one clears ceroMin_. The new state is passed
    // as withoutZeroCost, so ticking drops the zero-cost rows and unticking brings them back. Rows
    // of zero length are left out either way.
    const bool tick = !costoCero_->isChecked();
    costoCero_->setChecked(tick);
    if (tick) ceroMin_->setChecked(false);
    showListing(dayByLength(text1_->text(), false, tick));
}

void RoomReportWindow::cero_min_Click()
{
    // The counterpart of costo_cero_Click: the new state is passed as withZeroLength, and the
    // zero-cost rows are kept in both states.
    const bool tick = !ceroMin_->isChecked();
    ceroMin_->setChecked(tick);
    if (tick) costoCero_->setChecked(false);
    showListing(dayByLength(text1_->text(), tick, false));
}

void RoomReportWindow::hor_ini_Click() { showListing(byEndHour(dateKey(1), dateKey(2))); }

// --- Selectors -------------------------------------------------------------------------

void RoomReportWindow::Combo1_Click()
{
    // Lists one room over the filter's days, from the journal that suits the variant. The layout
    // has to be applied again, as each new listing brings its own headings.
    const QString room = typedRoom();
    showListing(variant_.linen ? linenRoomRange(dateKey(1), dateKey(2), room)
                               : roomRange(dateKey(1), dateKey(2), room));
    format_gird();
}

void RoomReportWindow::Combo3_Click()
{
    // The same box picks an article over the filter's range in the linen window, and a user for
    // the single day of text1_ in the stays window. The name must match exactly here; Combo3_Enter
    // is the way to search by pattern.
    if (variant_.articleSelector) {
        showListing(linenArticleRange(dateKey(1), dateKey(2), combo3_->currentText()));
        format_gird();
    } else {
        showListing(userDay(text1_->text(), combo3_->currentText(), false));
    }
}

void RoomReportWindow::Combo3_Enter() { showListing(userDay(text1_->text(), combo3_->currentText(), true)); }

// --- Grouped views and summaries --------------------------------------------------------

void RoomReportWindow::writeSummaryLines(const std::vector<SummaryLine>& lines)
{
    // Writes from fila_resumen_ on and leaves it at the next free row, so several summaries can be
    // put one under another. From a grid of 2 rows and fila_resumen_ at 1, the first line fills
    // row 1, AddItem makes a third row and fila_resumen_ becomes 2. A blank row thus follows the
    // last line.
    for (const SummaryLine& line : lines) {
        if (summaryGrid_->Rows() <= fila_resumen_) summaryGrid_->setRows(fila_resumen_ + 1);
        summaryGrid_->setTextMatrix(fila_resumen_, 0, line.room);
        summaryGrid_->setTextMatrix(fila_resumen_, 1, line.name);
        summaryGrid_->setTextMatrix(fila_resumen_, 2, numberText(line.amount));
        summaryGrid_->AddItem(QStringLiteral(" "));
        ++fila_resumen_;
    }
}

void RoomReportWindow::calcular_msflexgrid6()
{
    // Adds up the whole grid again from its texts rather than adding to the old total. Blank rows
    // count 0, and expenses lower the total because they are written as negative amounts.
    double total = 0;
    for (int r = 1; r < summaryGrid_->Rows(); ++r) total += cellValue(summaryGrid_->TextMatrix(r, 2));
    label36_->setText(numberText(total));
}

void RoomReportWindow::ver_resumen()
{
    summaryPanel_->show();
    const auto lines = summary(db_, Summary::RoomIncome, dateKey(1), dateKey(2));
    listGrid_->hide();
    summaryGrid_->setTextMatrix(0, 0, QStringLiteral("Maquina"));
    summaryGrid_->setTextMatrix(0, 1, QStringLiteral("Comentario"));
    summaryGrid_->setTextMatrix(0, 2, QStringLiteral("Ingreso"));
    if (lines.empty()) {
        msgbox(QStringLiteral("No hay registros"));
        return;
    }
    fila_resumen_ = 1;
    writeSummaryLines(lines);
    calcular_msflexgrid6();
    // The period shows day and month as typed in the filter, without the year.
    label51_->setText(dates_[0][0]->text() + u'/' + dates_[0][1]->text());
    label53_->setText(dates_[1][0]->text() + u'/' + dates_[1][1]->text());
}

void RoomReportWindow::totpormaq_Click()
{
    summaryPanel_->show();
    listGrid_->hide();
    // A new summary starts from its heading: rows of an earlier one would count again.
    summaryGrid_->setRows(2);
    summaryGrid_->Clear();
    summaryGrid_->setTextMatrix(0, 0, QStringLiteral("Maquina"));
    summaryGrid_->setTextMatrix(0, 1, QStringLiteral("Comentario"));
    summaryGrid_->setTextMatrix(0, 2, QStringLiteral("Ingreso"));
    fila_resumen_ = 1;
    // With no lines the grid keeps just its headings and the total becomes 0; no message is shown.
    // The headings are written after Clear so that it cannot take them away.
    writeSummaryLines(summary(db_, Summary::RoomDayIncome, dateKey(1), dateKey(2)));
    calcular_msflexgrid6();
}

void RoomReportWindow::addSummaryLines(Summary kind, QPushButton* button)
{
    // The button goes off before the read, whether or not lines come back, so the same lines
    // cannot be added to the total twice. The new lines go under those already there.
    button->setEnabled(false);
    const auto lines = summary(db_, kind, dateKey(1), dateKey(2));
    if (lines.empty()) {
        msgbox(QStringLiteral("no hay registros"));
        return;
    }
    writeSummaryLines(lines);
    calcular_msflexgrid6();
}

void RoomReportWindow::totadmin_Click()
{
    usersPanel_->show();
    // Fills the panel's own grids straight from `run`. The main grid and the record of its current
    // listing are left alone.
    fillGrid(userTotals_, run(db_, userTotalsOfDay(text1_->text())));
    fillGrid(userNames_, run(db_, userNames()));
}

void RoomReportWindow::totfec_Click()
{
    msgbox(QStringLiteral("MUESTRA DE ACUERDO AL RANGO SELECCIONADO"));
    // This listing is asked for without journal totals because its sum is made below, from column
    // 1 of the grid.
    showListing(totalsByDay(dateKey(1), dateKey(2)), false);
    setWidths({{0, 2000}, {1, 2000}});
    // One cell that is not a whole number voids the sum: "120" and "80" give "200.00", while
    // "12.5" among them gives the message and leaves the labels as they were.
    const auto total = strictColumnSum(listingText(), 1);
    if (!total) {
        msgbox(QStringLiteral("El grid no esta visible"));
        return;
    }
    label1_->setText(Format(*total, QStringLiteral("0.00")));
    label11_->setText(QStringLiteral("0"));
    label13_->setText(QStringLiteral("0"));
}

void RoomReportWindow::groupedView(Grouping grouping) { showListing(grouped(grouping), false); }

// --- Grid handlers ---------------------------------------------------------------------

GridSelection RoomReportWindow::selection() const
{
    // The corners are top row, left column, bottom row, right column. With nothing selected the
    // current cell stands for a block of one, so the callers need no case of their own for it.
    const QList<QTableWidgetSelectionRange> ranges = listGrid_->selectedRanges();
    if (ranges.isEmpty()) return {listGrid_->Row(), listGrid_->Col(), listGrid_->Row(), listGrid_->Col()};
    return {ranges[0].topRow(), ranges[0].leftColumn(), ranges[0].bottomRow(), ranges[0].rightColumn()};
}

GridText RoomReportWindow::summaryText() const
{
    // Three columns for each row, with the headings in row 0 and the blank row at the end
    // included. Printing and the report take the summary in this form.
    GridText text;
    for (int r = 0; r < summaryGrid_->Rows(); ++r)
        text.cells << QStringList{summaryGrid_->TextMatrix(r, 0), summaryGrid_->TextMatrix(r, 1),
                                  summaryGrid_->TextMatrix(r, 2)};
    return text;
}

void RoomReportWindow::Command11_Click()
{
    // Gives nothing when the grid has no column 6, as with the short listing of totals by day; the
    // label then keeps its old value. The block is shown only once it holds a valid sum.
    const auto sum = selectionSum(listingText(), selection());
    if (!sum) {
        msgbox(QStringLiteral("Error en la seleccion de texto"));
        return;
    }
    label38_->setText(numberText(*sum));
    for (QWidget* w : selectionBlock_) w->show();
    filterPanel_->hide();
}

void RoomReportWindow::MSFlexGrid1_DblClick()
{
    // Sorts the displayed texts by the current column and writes them back, without another read
    // of the database. A column of -1 means there is no current cell to sort by.
    GridText text = listingText();
    const int col = listGrid_->Col();
    if (col < 0) return;
    sortRows(text, col);
    fillGrid(listGrid_, text);
}

// --- Registration ----------------------------------------------------------------------

void registerReportWindows()
{
    // Both names build the same class; the variant passed in decides the journal, the kinds and
    // which controls appear.
    Forms::registerForm(Win::internet9, [] { return new RoomReportWindow(RoomReportWindow::kStays); });
    Forms::registerForm(Win::internet9a, [] { return new RoomReportWindow(RoomReportWindow::kLinen); });
}
