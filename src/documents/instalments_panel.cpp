/*
 * Collects the part payments of one document in a schedule_ that the panel owns and that its grid
 * and total are redrawn from. openFor() sets the value and date, add() and deleteRow() change the
 * bills, and accept() hides the panel once the schedule passes its check. The rules on amounts and
 * dates are applied by CreditSchedule; the code here passes it the typed text, shows its outcome
 * and moves the focus. Whatever changes schedule_ must call draw() afterwards, or the grid and
 * Tcuota show old figures.
 */
#include "documents/instalments_panel.h"

#include "common/dialogs.h"
#include "common/flexgrid.h"
#include "common/forms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CreditSchedule;

namespace Documents {

InstalmentsPanel::InstalmentsPanel(QWidget* parent) : QGroupBox(QStringLiteral("Cuotas"), parent)
{
    setObjectName(QStringLiteral("Frame10"));
    schedule_.kind = Kind::Instalments;
    auto* grid = new QGridLayout(this);
    T22 = named<QLineEdit>(this, QStringLiteral("T22"));
    T22->setReadOnly(true);
    T22->setStyleSheet(QStringLiteral("font-weight: bold"));
    T20 = named<QLineEdit>(this, QStringLiteral("T20"));
    T21 = named<QLineEdit>(this, QStringLiteral("T21"));
    Combo7 = named<QComboBox>(this, QStringLiteral("Combo7"));
    Combo7->setEditable(true);
    Combo7->addItems({QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    // Set after addItems, because filling an empty combo makes its first entry current and the box
    // would open on "Pagado". The box is editable, so add() reads whatever text stands in it, not
    // only the two entries.
    Combo7->setEditText(QStringLiteral("Pendiente"));
    Command44 = named<QPushButton>(this, QStringLiteral("Command44"), QStringLiteral(">"));
    grid->addWidget(new QLabel(QStringLiteral("Valor factura"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cantidad a Pagar"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha a pagar"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Estado de pago"), this), 0, 3);
    grid->addWidget(T22, 1, 0);
    grid->addWidget(T20, 1, 1);
    grid->addWidget(T21, 1, 2);
    grid->addWidget(Combo7, 1, 3);
    grid->addWidget(Command44, 1, 4);
    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    grid->addWidget(MSFlexGrid2, 2, 0, 1, 5);
    auto* row = new QHBoxLayout;
    Tcuota = named<QLineEdit>(this, QStringLiteral("Tcuota"));
    Tcuota->setReadOnly(true);
    Command45 = named<QPushButton>(this, QStringLiteral("Command45"), QStringLiteral("Borrar fila"));
    Command36 = named<QPushButton>(this, QStringLiteral("Command36"), QStringLiteral("Cancelar"));
    Command46 = named<QPushButton>(this, QStringLiteral("Command46"), QStringLiteral("Aceptar"));
    row->addWidget(Tcuota);
    row->addWidget(Command45);
    row->addWidget(Command36);
    row->addStretch();
    row->addWidget(Command46);
    grid->addLayout(row, 3, 0, 1, 5);
    // Enter walks through the entry from amount to date to state, and on the state it adds the
    // instalment.
    Forms::onEnter({T20}, [this] { T21->setFocus(); });
    Forms::onEnter({T21}, [this] { Combo7->setFocus(); });
    Forms::onEnter({Combo7}, [this] { add(); });
    hide();
    draw();
}

void InstalmentsPanel::openFor(Cents value, const QDate& date)
{
    schedule_.invoiceValue = value;
    schedule_.drawn = date;
    T22->setText(amountText(value));
    T21->setText(dateText(date));
    // Needed even though the bills are unchanged: every grid row repeats the invoice value.
    draw();
    show();
    T20->setFocus();
}

// Drops the bills only; the invoice value, the date and the entry boxes stay as they were.
void InstalmentsPanel::clear()
{
    schedule_.bills.clear();
    draw();
}

void InstalmentsPanel::add()
{
    Entry e;
    e.amount = T20->text();
    e.due = T21->text();
    e.payState = Combo7->currentText();
    const Added out = CreditSchedule::add(schedule_, e);
    showOutcome(out);
    // A refused entry returns before T20 is rewritten, so the typed text can be corrected.
    if (!out) return;
    draw();
    // The amount still missing is offered as the next instalment: with 300.00 to pay and 100.00
    // entered, T20 shows 200.00. It is selected below so that typing replaces it.
    T20->setText(amountText(out.next));
    if (out.complete) {
        Command46->setFocus();
    } else {
        T20->setFocus();
        T20->selectAll();
    }
}

void InstalmentsPanel::deleteRow()
{
    // Grid row 0 holds the headings, so row 1 is bill 0. With the heading row current the index
    // passed is -1.
    showOutcome(CreditSchedule::remove(schedule_, MSFlexGrid2->Row() - 1));
    draw();
}

// Returns true only when the panel has closed. The bills stay in schedule_, where the caller reads
// them through schedule().
bool InstalmentsPanel::accept()
{
    const Checked checked = check(schedule_);
    if (!checked) {
        showOutcome(checked);
        if (checked.missing) T20->setText(amountText(*checked.missing));
        T20->setFocus();
        return false;
    }
    hide();
    return true;
}

void InstalmentsPanel::draw()
{
    const QStringList heads = {QStringLiteral("a pagar"), QStringLiteral("Fecha de pago"),
                               QStringLiteral("Valor de factura"), QStringLiteral("Fecha num"),
                               QStringLiteral("Estado de pago")};
    MSFlexGrid2->setHeadedRows(heads, int(schedule_.bills.size()), 1);
    for (size_t i = 0; i < schedule_.bills.size(); ++i) {
        const Bill& b = schedule_.bills[i];
        // The order must match the headings above. "Fecha num" is the due date as sortable digits:
        // 5 March 2024 gives 20240305.
        const QStringList cells = {amountText(b.amount), dateText(b.due), amountText(schedule_.invoiceValue),
                                   b.due.toString(QStringLiteral("yyyyMMdd")), b.payState};
        for (int c = 0; c < cells.size(); ++c) MSFlexGrid2->setTextMatrix(int(i) + 1, c, cells[c]);
    }
    Tcuota->setText(amountText(schedule_.total()));
}

}  // namespace Documents
