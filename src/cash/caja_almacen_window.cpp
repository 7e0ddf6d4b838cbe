/*
 * Shows the caja_almacen table in an edit grid that stays hidden until "&Modificar" is pressed.
 * registerSource describes the table to the grid: its headings, its page size, what the current
 * user may do, and the writers that pass changes on to CashRegister. Form_Load opens the grid with
 * that description, Command5_Click makes it visible, and Form_Unload lets a visible grid hold the
 * window open.
 */
#include "cash/caja_almacen_window.h"

#include "base/state.h"
#include "cash/cash_register.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "shell/edit_grid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

GridEditorModel::Source registerSource()
{
    // Read once, when the source is built: a later change of g.nivel_usuario does not alter the
    // rights of a grid already open.
    const bool writes = g.nivel_usuario == 1;
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = QStringLiteral("caja_almacen");
    // setCells and deleteRow find their row by this id, so it must not be edited in the grid.
    s.readOnly = {QStringLiteral("id")};
    // The register's columns as the cashier reads them; fecha, total and nro_doc take the
    // headings every grid gives them.
    s.titles = {{QStringLiteral("ingreso"), QStringLiteral("Ingreso")},
                {QStringLiteral("fechanum"), QStringLiteral("Día")},
                {QStringLiteral("mov"), QStringLiteral("Movimiento")},
                {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc.")},
                {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                {QStringLiteral("id"), QStringLiteral("Nro.")}};
    s.canAdd = writes;
    s.canChange = writes;
    s.canDelete = writes;
    // A register holds years of rows: read as the grid scrolls, from the first row.
    s.pageSize = CajaAlmacenWindow::kRegisterPage;
    // The writers capture nothing and ask Db::get at each call, so they can outlive this function
    // and hold no database handle between writes.
    s.writer.change = [](qint64 id, const QStringList& columns, const QStringList& texts) {
        return CashRegister::setCells(Db::get(QStringLiteral("daz")), id, columns, texts);
    };
    // Here id is an output: its address goes to addRow, so a value written there reaches the
    // caller.
    s.writer.add = [](const QStringList& columns, const QStringList& texts, qint64& id) {
        return CashRegister::addRow(Db::get(QStringLiteral("daz")), columns, texts, &id);
    };
    s.writer.remove = [](qint64 id) { return CashRegister::deleteRow(Db::get(QStringLiteral("daz")), id); };
    return s;
}

}  // namespace

QString CajaAlmacenWindow::readOnlyMessage()
{
    return QStringLiteral("Solo un usuario de nivel 1 puede cambiar la caja de almacén: la tabla se muestra solo "
                          "para consulta.");
}

CajaAlmacenWindow::CajaAlmacenWindow() : Form(Win::CAJA_ALMACEN.str())
{
    setWindowTitle(QStringLiteral("Form2"));
    auto* outer = new QVBoxLayout(this);
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"));
    outer->addWidget(Frame1);
    auto* row = new QHBoxLayout(Frame1);
    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), Frame1);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // Form_Unload takes a hidden grid to mean that nothing was edited, so it has to start hidden.
    DBGrid1->hide();
    row->addWidget(DBGrid1, 1);
    auto* buttons = new QVBoxLayout();
    // "&Agregar" and "E&liminar" do nothing: rows are added and deleted in the grid itself.
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("&Agregar"), [] {}));
    buttons->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("&Modificar"), [this] { Command5_Click(); }));
    buttons->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("E&liminar"), [] {}));
    buttons->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Salir"), [this] { Unload(); }));
    buttons->addStretch(1);
    row->addLayout(buttons);
    resize(1000, 560);
}

void CajaAlmacenWindow::Form_Load()
{
    // Built at load rather than in the constructor, so the rights follow the user level at this
    // moment.
    DBGrid1->open(registerSource());
    centerOnScreen();
}

void CajaAlmacenWindow::Command5_Click()
{
    // Other levels get the message and then the grid all the same; registerSource has already
    // turned off adding, changing and deleting for them.
    if (g.nivel_usuario != 1) msgbox(readOnlyMessage(), Msg::Information);
    DBGrid1->show();
    DBGrid1->setFocus();
}

void CajaAlmacenWindow::Form_Unload(bool& cancel)
{
    // mayClose is asked only for a grid that was shown. cancel is set to true or left alone, so a
    // refusal already in it is kept.
    if (DBGrid1->isVisible() && !EditGrid::mayClose({DBGrid1})) cancel = true;
}
