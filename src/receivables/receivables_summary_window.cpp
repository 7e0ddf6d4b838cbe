/*
 * Shows the receivables summary as a read-only grid under an explanatory caption. The constructor
 * builds the widgets and ties the data source to the grid, but reads nothing; Form_Load() sets the
 * query, runs it and then names the columns.
 */
#include "receivables/receivables_summary_window.h"

#include "forms/datasource.h"
#include "receivables/receivables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ReceivablesSummaryWindow::ReceivablesSummaryWindow() : Form(Win::frmcuentas.str())
{
    setWindowTitle(QStringLiteral("Cuentas por cobrar"));
    // The role only picks the palette colour; the auto fill on the next line has Qt paint the
    // window with it.
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    auto* label1 = new QLabel(Receivables::summaryCaption(), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    outer->addWidget(label1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setDatabase(QStringLiteral("daz"));
    Data1->attach(DBGrid1);
    // The stretch of 1 gives the grid the spare height when the window grows.
    outer->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&salir"), [this] { Unload(); }));
    outer->addLayout(buttons);
    resize(900, 520);
}

void ReceivablesSummaryWindow::Form_Load()
{
    centerOnScreen();
    // The query must be in place before Refresh(), and the headings are put on the model once it
    // has been refreshed.
    Data1->setRecordSource(Receivables::summarySql());
    Data1->Refresh();
    Data1->model()->headColumns(&Receivables::headingOf);
}
