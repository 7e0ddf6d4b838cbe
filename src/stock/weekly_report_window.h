#pragma once
// "Control de Stock del Almacen": the weekly report. It lists the registered weeks and the
// stored rows of the weekly sheet (every week, newest first, when it opens; one week after
// a pick), and copies what it shows for a spreadsheet. The week itself is posted and stored
// in the count window; this window only reads what was stored (stock/weekly_sheet.h).
#include "forms/forms.h"
#include "stock/stock_lists.h"

#include <QList>
#include <QStringList>

class FlexGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

class WeeklyReportWindow : public Form {
    Q_OBJECT
public:
    WeeklyReportWindow();
    void Form_Load() override;

    void MSFlexGrid1_Click();  // the week picked in the list: its rows
    void repmov1_Click();      // hidden "Ver reporte de movimiento": every row, as stored
    void copexcel_Click();     // "Copiar a Excel": the rows shown but the last two columns
    void Command16_Click();    // hidden "Vender": the room-sales window, without its room

    // The sheet procedures the window keeps by name though no control runs them: which
    // run here and which have nothing to act on in this window.
    static const QStringList& sheetProcedures();
    static const QStringList& sheetProceduresThatRun();

    // Every row of the sheet view, the heading row first, as shown.
    QList<QStringList> shownRows() const;

    FlexGrid* MSFlexGrid4;  // the stored rows
    FlexGrid* MSFlexGrid1;  // the weeks
    FlexGrid* MSFlexGrid2;  // the product list: hidden, never filled
    QPushButton* Command10;
    QPushButton* Command23;
    QPushButton* Command16;
    QLabel* Label2;
    QLineEdit* Text12;
    QMenuBar* menuBar;
    QMenu* opc;
    QAction* edicavan;
    QAction* impri1;
    QAction* repmov1;
    QAction* copexcel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const StockLists::Query& query, const QString& order);
    void registerSheetProcedures();
    // Copies a block of the sheet view (every row, columns first to last) and says so.
    void copyBlock(int first, int last);
    void copySelection();
    void handOverRow();
};
