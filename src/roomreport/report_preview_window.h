#pragma once
// The print window "MODULO DE IMPRESION": loading it runs the report file named by
// g.archivo_reporte (the staging of the room report sets "\red2.rpt" or "\red4.rpt")
// through the report host, to the preview. It stays loaded and hidden; "< &REGRESAR"
// (Command1) unloads it. The data folder is never changed here.
#include "forms/forms.h"
#include "print/reports.h"

class ReportPreviewWindow : public Form {
    Q_OBJECT
public:
    ReportPreviewWindow();
    void Form_Load() override;

    // What the last run of the report gave (its status and, when it failed, the
    // Spanish message shown).
    const Reports::Result& lastResult() const { return result_; }

    // Runs `reportFile` as the staging procedures do: sets g.archivo_reporte, unloads
    // the print window when it is loaded and loads it again, so every print runs its
    // report once. A report that cannot run shows its message (after any save).
    static void runReport(const QString& reportFile);

    // The action the report runs with: the preview window (tests set Pdf or Printer).
    static void setAction(Reports::Action action);

private:
    void Command1_Click();
    Reports::Result result_;
};
