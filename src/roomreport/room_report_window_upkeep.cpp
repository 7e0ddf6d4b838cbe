// The room report window's upkeep: the panels and menus of the manual entries, the
// corrections and the deletions behind their gates, the copy and the print of what the list
// shows, and the clearing of the hourly occupancy chart. The rules and the writes are
// ReportUpkeep's, StationLogs' and OccupancyChart's; the listing, its filters and its views
// are in room_report_window.cpp.
#include "roomreport/room_report_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "roomreport/chart_panel.h"
#include "roomreport/occupancy_chart.h"
#include "roomreport/report_export.h"
#include "roomreport/report_preview_window.h"
#include "roomreport/report_print.h"
#include "roomreport/room_backups.h"
#include "roomreport/room_report_window_controls.h"
#include "roomreport/station_logs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidgetSelectionRange>
#include <QVBoxLayout>

using namespace RoomReport;
using namespace RoomReportControls;

// --- Upkeep -----------------------------------------------------------------------------

QWidget* RoomReportWindow::buildUpkeepPanels(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto box = [](QWidget* panel, const char* name) { return named(new QLineEdit(panel), name); };
    auto button = [this](const char* name, const QString& caption, std::function<void()> fn) {
        return addButton(QString::fromLatin1(name), caption, std::move(fn));
    };

    check1_ = named(new QCheckBox(QStringLiteral("Permitir borrar registros"), w), "Check1");
    check1_->setToolTip(QStringLiteral("Para borrar un registro debe pulsar la tecla DEL"));
    check1_->hide();
    v->addWidget(check1_);

    entryPanel_ = named(new QGroupBox(QStringLiteral("Ingreso Manual "), w), "Frame3");
    auto* entry = new QGridLayout(entryPanel_);
    text8_ = box(entryPanel_, "Text8");
    text10_ = box(entryPanel_, "Text10");
    entry->addWidget(new QLabel(QStringLiteral("Monto del Ingreso :"), entryPanel_), 0, 0);
    entry->addWidget(text8_, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Fecha :"), entryPanel_), 1, 0);
    entry->addWidget(dateBoxes(entryPanel_, 3), 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Comentario :"), entryPanel_), 2, 0);
    entry->addWidget(text10_, 2, 1);
    QLabel* note = label(entryPanel_, "Label37",
                         QStringLiteral("Al pulsar Aceptar, la lista muestra el ingreso con sus totales."));
    note->setWordWrap(true);
    entry->addWidget(note, 3, 0, 1, 2);
    entry->addWidget(button("Command22", QStringLiteral("Aceptar"), [this] { Command22_Click(); }), 4, 0);
    entry->addWidget(button("Command24", QStringLiteral("Salir"), [this] { entryPanel_->hide(); }), 4, 1);
    connect(text8_, &QLineEdit::returnPressed, this, [this] { text10_->setFocus(); });
    connect(text10_, &QLineEdit::returnPressed, this, [this] { runHandler(QStringLiteral("Command22")); });
    entryPanel_->hide();
    v->addWidget(entryPanel_);

    commentPanel_ = named(new QGroupBox(w), "Frame7");
    auto* comment = new QGridLayout(commentPanel_);
    int row = 0;
    for (const char* line :
         {"Primero Debe seleccionar el registro", "Solamente se puede modificar el campo Comentario.",
          "Escriba Aqui lo que quiere que vaya en el comentario y de Aceptar."}) {
        auto* l = new QLabel(QString::fromUtf8(line), commentPanel_);
        l->setWordWrap(true);
        comment->addWidget(l, row++, 0, 1, 2);
    }
    text2_ = box(commentPanel_, "Text2");
    comment->addWidget(text2_, row++, 0, 1, 2);
    comment->addWidget(button("Command44", QStringLiteral("Aceptar"), [this] { Command44_Click(); }), row, 0);
    comment->addWidget(button("Command43", QStringLiteral("Cancelar"), [this] { commentPanel_->hide(); }), row, 1);
    commentPanel_->hide();
    v->addWidget(commentPanel_);

    deletePanel_ = named(new QGroupBox(QStringLiteral(" Seleccionar "), w), "Frame4");
    auto* del = new QGridLayout(deletePanel_);
    text15_ = box(deletePanel_, "Text15");
    text13_ = box(deletePanel_, "Text13");
    text11_ = box(deletePanel_, "Text11");
    text12_ = box(deletePanel_, "Text12");
    row = 0;
    for (auto [caption, edit] : {std::pair{"Fecha", text15_}, std::pair{"Maquina", text13_},
                                 std::pair{"Costo", text11_}, std::pair{"Hora inicial", text12_}}) {
        del->addWidget(new QLabel(QString::fromLatin1(caption), deletePanel_), row, 0);
        del->addWidget(edit, row++, 1);
    }
    del->addWidget(button("Command28", QStringLiteral("Borrar"), [this] { Command28_Click(); }), row, 0);
    del->addWidget(button("Command27", QStringLiteral("Salir"), [this] { deletePanel_->hide(); }), row, 1);
    deletePanel_->hide();
    v->addWidget(deletePanel_);
    stationGrid_ = new FlexGrid(w, QStringLiteral("MSFlexGrid3"));
    stationGrid_->setFixedCols(0);
    stationGrid_->hide();
    connect(stationGrid_, &FlexGrid::DblClick, this, [this] { stationGrid_->hide(); });
    v->addWidget(stationGrid_);
    listGrid_->installEventFilter(this);
    return w;
}

void RoomReportWindow::buildUpkeepMenus()
{
    using namespace ReportUpkeep;
    handler("agregar", [this] {
        text8_->clear();
        text10_->clear();
        entryPanel_->show();
        text8_->setFocus();
    });
    handler("modifire", [this] {
        text2_->clear();
        commentPanel_->show();
    });
    handler("edit33", [this] {
        const Outcome out = allowEditWindow(variant_.gate, g.nivel_usuario, passwordPrompt());
        showOutcome(out);
        if (out) Forms::show(Win::reportes1);
    });
    handler("borrarreg", [this] {
        if (!allowEditWindowAndClose(passwordPrompt())) return;
        Forms::show(Win::reportes1);
        Unload();
    });
    handler("borrarregis", [this] {
        const Outcome out = allowKeyDeletion(variant_.gate, g.nivel_usuario, passwordPrompt());
        if (out) {
            check1_->show();
            check1_->setChecked(true);
        }
        showOutcome(out);
    });
    handler("MSFlexGrid1_Delete", [this] { deleteCurrentRow(); });
    handler("editar", [this] { editar_Click(); });
    handler("cop", [this] { copyGrid(); });
    for (const char* name : {"imp", "Command14"}) handler(name, [this] { stageAndRun(); });
    handler("Command2", [this] {
        const Outcome out = ReportPrint::printListing(listingText(), label1_->text());
        showOutcome(out);
    });
    handler("borrr", [this] { borrr_Click(); });
    handler("porhoras", [this] {
        summaryPanel_->hide();
        chart_->showDay();
        chart_->show();
        listGrid_->hide();
    });
    handler("activ", [this] {
        showListing(StationLogs::serverActivityQuery(), false);
        setWidths({{1, 2000}, {6, 2}});
    });
    handler("gen", [] { showOutcome(RoomBackups::generateBackup()); });
    handler("Command8", [] { showOutcome(RoomBackups::copyRoomDatabase()); });
    handler("Image6", [this] { runHandler(QStringLiteral("porhoras")); });
    handler("repind", [this] {
        stationGrid_->show();
        const StationLogs::StationLog out = StationLogs::stationLog(
            db_, combo1_->currentText(), g.carpeta_programa.isEmpty() ? g.ruta_datos : g.carpeta_programa);
        if (!out.folder.isEmpty()) ruta_estacion_ = out.folder;
        if (!out) {
            showOutcome(out);
            return;
        }
        fillGrid(stationGrid_, out.log);
        stationGrid_->setColWidth(0, 2000);
        stationGrid_->setColWidth(1, 2);
        stationGrid_->setColWidth(2, 1200);
    });
    handler("borrep", [this] {
        if (!mayClearStations()) return;
        showOutcome(StationLogs::clearStationLog(ruta_estacion_));
    });
    handler("borrrep", [this] {
        if (!mayClearStations()) return;
        GridText remaining;
        const Outcome out = StationLogs::clearActivityReport(db_, combo1_->currentText(), &remaining);
        if (remaining.rows() > 0) fillGrid(stationGrid_, remaining);
        showOutcome(out);
    });
    handler("rep33", [this] {
        const StationLogs::ActivityReport out = StationLogs::activityReport(Db::dataFolder());
        if (!out) {
            showOutcome(out);
            return;
        }
        GridText lines;
        for (const QString& line : out.lines) lines.cells << QStringList{line};
        fillGrid(stationGrid_, lines);
        stationGrid_->setColWidth(0, 5000);
        stationGrid_->show();
    });
}

bool RoomReportWindow::passDeletionGate()
{
    const Outcome gate = ReportUpkeep::deletionGate(variant_.gate, g.nivel_usuario, passwordPrompt());
    showOutcome(gate);
    return gate.ok;
}

bool RoomReportWindow::mayClearStations()
{
    if (variant_.gate == ReportUpkeep::Gate::ReportPassword && !passDeletionGate()) return false;
    if (!StationLogs::mayClear(g.nivel_usuario)) {
        msgbox(StationLogs::noAccessMessage());
        return false;
    }
    return msgbox(StationLogs::clearQuestion(), Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2,
                  StationLogs::questionTitle()) == Msg::Yes;
}

ReportUpkeep::AskPassword RoomReportWindow::passwordPrompt() const
{
    // Cancel answers an empty text, which never unlocks.
    return [](const QString& prompt) { return passwordbox(prompt, QStringLiteral("PASSWORD")).value_or(QString()); };
}

bool RoomReportWindow::askDeletion(const QString& question)
{
    return msgbox(question, Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2, ReportUpkeep::kWarningTitle) ==
           Msg::Yes;
}

void RoomReportWindow::refreshListing()
{
    // The listing's own query again, on its own connection, with its totals; the
    // start view's headings come back with it.
    showListingFrom(listingDb_, listing_, true);
    if (listing_.sql == (variant_.linen ? linenDay(text1_->text()).sql : fromDay(text1_->text()).sql)) format_gird();
}

void RoomReportWindow::updateRowEdits()
{
    const bool rows = ReportUpkeep::rowEditsAllowed(listing_) && listingDb_.connectionName() == db_.connectionName();
    const bool levelAllows = !(variant_.levelRules && g.nivel_usuario == 2);
    if (auto* a = findChild<QAction*>(QStringLiteral("modifire"))) a->setEnabled(rows && levelAllows);
    if (auto* a = findChild<QAction*>(QStringLiteral("editar"))) a->setEnabled(rows);
    if (!rows) {
        commentPanel_->hide();
        deletePanel_->hide();
    }
    for (const char* name : {"Command44", "Command28"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(rows);
}

std::optional<qint64> RoomReportWindow::currentRowId() const
{
    return ReportUpkeep::listedRowId(listingText(), listGrid_->Row());
}

void RoomReportWindow::Command22_Click()
{
    const ReportUpkeep::ManualEntry entry{.amount = text8_->text(),
                                          .day = dates_[2][0]->text(),
                                          .month = dates_[2][1]->text(),
                                          .year = dates_[2][2]->text(),
                                          .comment = text10_->text(),
                                          .user = g.nombre_usuario,
                                          .level = g.nivel_usuario};
    const Outcome out = ReportUpkeep::addManualEntry(db_, entry, passwordPrompt());
    showOutcome(out);
    if (!out) return;
    entryPanel_->hide();
    refreshListing();
}

void RoomReportWindow::Command44_Click()
{
    commentPanel_->hide();
    const Outcome out = ReportUpkeep::changeComment(listingDb_, listing_, currentRowId(), text2_->text());
    showOutcome(out);
    refreshListing();
}

void RoomReportWindow::deleteCurrentRow()
{
    if (!check1_->isChecked()) return;
    const auto id = currentRowId();
    listGrid_->setCol(3);
    if (!askDeletion(ReportUpkeep::kDeleteRowQuestion)) return;
    showOutcome(ReportUpkeep::deleteRow(listingDb_, listing_, id));
    refreshListing();
}

void RoomReportWindow::Command42_Click()
{
    if (!passDeletionGate() || !askDeletion(ReportUpkeep::kDeleteListingQuestion)) return;
    showOutcome(ReportUpkeep::deleteListing(listingDb_, listing_, listedIds_));
    refreshListing();
}

void RoomReportWindow::editar_Click()
{
    deletePanel_->show();
    const int row = listGrid_->Row();
    text15_->setText(listGrid_->TextMatrix(row, 7));
    text13_->setText(listGrid_->TextMatrix(row, 2));
    text11_->setText(listGrid_->TextMatrix(row, 6));
    text12_->setText(listGrid_->TextMatrix(row, 3));
    panelRowId_ = currentRowId();
}

void RoomReportWindow::Command28_Click()
{
    if (!passDeletionGate() || !askDeletion(ReportUpkeep::kDeleteRowQuestion)) return;
    const Outcome out = ReportUpkeep::deletePanelRow(listingDb_, listing_, panelRowId_, text13_->text());
    showOutcome(out);
    if (out) Unload();
}

void RoomReportWindow::copyGrid()
{
    const bool summaryShown = summaryPanel_->isVisibleTo(this);
    FlexGrid* grid = summaryShown ? summaryGrid_ : listGrid_;
    GridText text;
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c) cells << grid->TextMatrix(r, c);
        text.cells << cells;
    }
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, grid->Rows() - 1, grid->Cols() - 1), true);
    Clipboard::clear();
    Clipboard::setText(ReportExport::gridText(text));
    msgbox(ReportExport::kCopiedMessage);
}

void RoomReportWindow::stageAndRun()
{
    const ReportPrint::StagingOutcome out = ReportPrint::stageListing(db_, listing_, listingDb_);
    if (!out) {
        showOutcome(out);
        return;
    }
    ReportPreviewWindow::runReport(out.reportFile);
}

void RoomReportWindow::borrr_Click()
{
    if (!OccupancyChart::mayClear(g.nivel_usuario)) {
        msgbox(OccupancyChart::refusalMessage());
        return;
    }
    showListing(OccupancyChart::listingQuery(), false);
    if (!askDeletion(OccupancyChart::clearQuestion())) return;
    const Outcome out = OccupancyChart::clear(db_);
    showListing(OccupancyChart::listingQuery(), false);
    showOutcome(out);
}
