/*
 * Runs a report each time the print window is loaded and keeps the result for lastResult.
 * runReport stores the file name in the shared state, unloads the window and gets it again;
 * Form_Load then reads that name together with the action held here, so both must be set before
 * the load.
 */
#include "roomreport/report_preview_window.h"

#include "base/state.h"
#include "forms/dialogs.h"
#include "forms/window_names.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lives outside the window, so a value given to setAction outlasts an unload and applies to later
// loads until it is set again.
Reports::Action gAction = Reports::Action::Preview;
}

ReportPreviewWindow::ReportPreviewWindow() : Form(Win::CRISTAL.str())
{
    setWindowTitle(QStringLiteral("MODULO DE IMPRESION"));
    auto* layout = new QVBoxLayout(this);
    auto* report = new QLabel(this);
    report->setObjectName(QStringLiteral("CrystalReport1"));
    report->setAlignment(Qt::AlignCenter);
    layout->addWidget(report);
    auto* back = addButton(QStringLiteral("Command1"), QStringLiteral("< &REGRESAR"), [this] { Command1_Click(); });
    layout->addWidget(back, 0, Qt::AlignCenter);
    resize(360, 120);
}

void ReportPreviewWindow::Form_Load()
{
    centerOnScreen();
    // The report file is found by its name among our definitions; the data folder
    // stays what the login set.
    Reports::Request request;
    request.reportFile = g.archivo_reporte;
    request.action = gAction;
    result_ = Reports::run(request);
    if (auto* report = control<QLabel>(QStringLiteral("CrystalReport1")))
        report->setText(result_.ok() ? g.archivo_reporte : result_.error);
    if (!result_.ok()) msgbox(result_.error);
}

void ReportPreviewWindow::Command1_Click() { Unload(); }

void ReportPreviewWindow::runReport(const QString& reportFile)
{
    g.archivo_reporte = reportFile;
    Forms::unload(Win::CRISTAL);
    Forms::get(Win::CRISTAL);
}

void ReportPreviewWindow::setAction(Reports::Action action) { gAction = action; }
