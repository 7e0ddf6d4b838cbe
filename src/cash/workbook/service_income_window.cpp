/*
 * Loads the service list once, copies the name of a picked service into the shared income boxes,
 * and posts what they hold for the day taken at load. The window stays open after a save, with the
 * boxes emptied for the next income. A refused or failed save leaves them as typed.
 */
#include "cash/workbook/service_income_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/income_entry_boxes.h"
#include "cash/workbook/workbook_entries.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/values.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

ServiceIncomeWindow::ServiceIncomeWindow() : Form(Win::frm_edicion_caja.str())
{
    setWindowTitle(QStringLiteral("Servicios"));
    auto* outer = new QHBoxLayout(this);

    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral(" "));
    outer->addWidget(Frame1, 3);
    auto* list = new QVBoxLayout(Frame1);
    MSFlexGrid1 = new FlexGrid(Frame1, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->addWidget(MSFlexGrid1);
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] { pickService(); }));
    Forms::onEnter({MSFlexGrid1}, [this] { pickService(); });

    auto* right = new QVBoxLayout();
    outer->addLayout(right, 2);
    auto* form = new QFormLayout();
    Text2 = named<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    form->addRow(QStringLiteral("Fecha"), Text2);
    // In this mode a change of the office's share recalculates the user's share.
    entry = new IncomeEntryBoxes(this, form, IncomeEntryBoxes::UserShare::WhatTheOfficeLeaves);
    right->addLayout(form);
    auto* buttons = new QHBoxLayout();
    QPushButton* accept = addButton(QStringLiteral("Command2"), QStringLiteral("&Aceptar"), [this] { save(); });
    buttons->addWidget(accept);
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    right->addLayout(buttons);
    right->addStretch(1);
    // Enter in "Cantidad" goes to "&Aceptar".
    Forms::onEnter({entry->Text4}, [accept] { accept->setFocus(); });

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape runs the handler named for "&Salir", so both ways of leaving share one path.
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    resize(760, 460);
}

void ServiceIncomeWindow::Form_Load()
{
    // The current directory belongs to the whole process, so relative paths used elsewhere follow
    // this change too. An empty folder setting leaves it alone.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    workingDate_ = Clock::today();
    const WorkbookEntries::Services services = WorkbookEntries::services(Db::get(QStringLiteral("daz")));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setHeadedRows(services.columns, int(services.rows.size()));
    // Grid row 0 holds the headings, so services.rows[0] lands on row 1.
    for (int r = 0; r < services.rows.size(); ++r)
        for (int c = 0; c < services.columns.size(); ++c) MSFlexGrid1->setTextMatrix(r + 1, c, services.rows[r][c]);
    // The code stays out of sight; the name is wide enough to read.
    MSFlexGrid1->setColWidth(0, 2);
    MSFlexGrid1->setColWidth(1, 3000);
    // Without services there is no row 1 to make current.
    if (!services.rows.isEmpty()) MSFlexGrid1->setRow(1);
    Text2->setText(weekdayName(workingDate_));
    entry->clear();
}

void ServiceIncomeWindow::pickService()
{
    const int row = MSFlexGrid1->Row();
    // Leaves the boxes untouched when the current row is a heading or lies outside the grid.
    if (row < MSFlexGrid1->FixedRows() || row >= MSFlexGrid1->Rows()) return;
    // Column 1 is the name, after the code in column 0. The price in column 2 is not carried over,
    // so the amount is still to be typed.
    entry->Text5->setText(MSFlexGrid1->TextMatrix(row, 1));
    entry->Text4->setFocus();
}

void ServiceIncomeWindow::save()
{
    const Outcome out = WorkbookEntries::postIncome(Db::get(QStringLiteral("daz")), entry->income(), workingDate_);
    // Emptied only on success, so that a refused entry can be corrected without typing it again.
    if (out) entry->clear();
    showOutcome(out);
}
