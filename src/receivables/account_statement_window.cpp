/*
 * Shows one read-only grid and refills it with a different query for each button. The constructor
 * builds the widgets and attaches MSFlexGrid1 to Data2, and Form_Load then lists the default
 * statement and sizes three columns. Loading and clicks alike end in list(), which swaps the SQL,
 * refreshes and renames the headings. The SQL and the heading names come from Receivables.
 */
#include "receivables/account_statement_window.h"

#include "forms/datasource.h"
#include "forms/flexgrid.h"
#include "receivables/receivables.h"
#include "values/values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

AccountStatementWindow::AccountStatementWindow() : Form(Win::frmclientes_e.str())
{
    setWindowTitle(QStringLiteral("Estado de cuentas"));
    auto* outer = new QVBoxLayout(this);
    auto* captions = new QHBoxLayout;
    auto* label4 = new QLabel(QStringLiteral("Seleccionar por :"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    captions->addWidget(label4);
    // The handler captures its box by value because it runs on a click, long after the loop's
    // reference has ended.
    for (const Receivables::SortBox& box : Receivables::sortBoxes())
        captions->addWidget(
            addButton(box.control, box.caption, [this, box] { list(Receivables::statementSortedSql(box)); }));
    captions->addStretch(1);
    outer->addLayout(captions);

    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Data2 = new DataSource(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setDatabase(QStringLiteral("daz"));
    Data2->attach(MSFlexGrid1);
    outer->addWidget(MSFlexGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("Mostrar solo los que estan por cancelar "),
                                 [this] { list(Receivables::statementToPaySql()); }));
    buttons->addStretch(1);
    buttons->addWidget(addButton(QStringLiteral("Command8"), QStringLiteral("&Salir"), [this] { Unload(); }));
    outer->addLayout(buttons);
    resize(1200, 650);
}

void AccountStatementWindow::Form_Load()
{
    centerOnScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
    list(Receivables::statementSql());
    const std::pair<int, int> widths[] = {{0, 2500}, {8, 1500}, {9, 1500}};
    // The widths come after the first list() because a table view ignores a width for a column its
    // model does not have yet. They are in twips, 1440 to the inch.
    for (const auto& [col, twips] : widths) MSFlexGrid1->setColumnWidth(col, FlexGrid::twipsToPixels(twips));
}

void AccountStatementWindow::list(const QString& sql)
{
    Data2->setRecordSource(sql);
    Data2->Refresh();
    Data2->model()->headColumns(&Receivables::headingOf);
}
