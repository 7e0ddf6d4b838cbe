/*
 * Gives a document window its two ways of splitting a credit value. The instalments panel edits a
 * schedule of its own: add() and deleteRow() change it, draw() rebuilds the grid from it, and
 * accept() hides the panel once check() passes. The bills button opens a separate schedule window
 * and receives the result in takeBills(). That copy stays in bills_ until reset(), so
 * savedNotice() has to run after the save and before the reset.
 */
#include "documents/panels/instalments_panel.h"

#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/save/credit_writer.h"
#include "documents/save/numbering.h"
#include "documents/windows/bills_schedule_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"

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
    // Set once: openFor() and clear() leave the kind alone, so it holds for the panel's whole
    // life.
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
    // Enter walks from amount to date to state and then adds the row; add() returns the focus to
    // the amount while the schedule is incomplete, so a run of instalments can be typed from the
    // keyboard.
    Forms::onEnter({T20}, [this] { T21->setFocus(); });
    Forms::onEnter({T21}, [this] { Combo7->setFocus(); });
    Forms::onEnter({Combo7}, [this] { add(); });
    hide();
    draw();
}

// The rows entered earlier are redrawn because each one repeats the invoice value, which may have
// changed. The document's own date is the first payment date proposed.
void InstalmentsPanel::openFor(Cents value, const QDate& date)
{
    schedule_.invoiceValue = value;
    schedule_.drawn = date;
    T22->setText(amountText(value));
    T21->setText(dateText(date));
    draw();
    show();
    T20->setFocus();
}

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
    // A refused entry stays in the boxes as typed, ready to be corrected.
    if (!out) return;
    draw();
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
    // Grid row 0 holds the headings, so the bill's index is one less than its row: row 3 removes
    // bills[2].
    showOutcome(CreditSchedule::remove(schedule_, MSFlexGrid2->Row() - 1));
    draw();
}

bool InstalmentsPanel::accept()
{
    const Checked checked = check(schedule_);
    if (!checked) {
        showOutcome(checked);
        // The amount the check finds missing becomes the next entry, and the panel stays open with
        // its rows intact.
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
        // The cells follow the order of heads. The fourth repeats the due date as plain digits, so
        // 5 March 2024 gives 20240305.
        const QStringList cells = {amountText(b.amount), dateText(b.due), amountText(schedule_.invoiceValue),
                                   b.due.toString(QStringLiteral("yyyyMMdd")), b.payState};
        for (int c = 0; c < cells.size(); ++c) MSFlexGrid2->setTextMatrix(int(i) + 1, c, cells[c]);
    }
    MSFlexGrid2->fitColumns();
    Tcuota->setText(amountText(schedule_.total()));
}

QString msgScheduleOpen()
{
    return QStringLiteral(
        "Hay un cronograma de letras abierto para este documento: grábelo o cancélelo antes de grabar el documento.");
}

// The header is the QObject parent, so this object ends with it. The profile and the document
// state are held by reference and must outlive it.
BillsButton::BillsButton(HeaderPanel* header, const DocWindowProfile& profile, const char* caption,
                         DocumentState& doc, std::function<Totals::Result()> total)
    : QObject(header), header_(header), profile_(profile), doc_(doc), total_(std::move(total))
{
    header_->Command4->setText(QString::fromUtf8(caption));
    header_->Command4->hide();
    connect(header_->Command4, &QPushButton::clicked, this, Forms::guarded([this] { open(); }));
}

// The schedule window is a child of the document window, which ends it.
BillsButton::~BillsButton() = default;

// The QPointer turns null when the window is destroyed, and isLoaded() also rules out a window
// that still exists but has been unloaded. Callers can therefore take a non-null result as an open
// schedule.
BillsScheduleWindow* BillsButton::schedule() const
{
    return schedule_ && schedule_->isLoaded() ? schedule_.data() : nullptr;
}

// Enabling matters when credit is chosen again, since open() disables the button after making a
// window.
void BillsButton::creditChosen()
{
    header_->Command4->show();
    header_->Command4->setEnabled(true);
}

void BillsButton::cashChosen()
{
    header_->Command4->hide();
    reset();
}

// Leaves the button as it is: cashChosen() hides it, and only creditChosen() enables it again.
void BillsButton::reset()
{
    if (BillsScheduleWindow* s = schedule()) s->Unload();
    schedule_.clear();
    bills_.reset();
}

void BillsButton::open()
{
    if (schedule()) {
        schedule_->Show();
        return;
    }
    // The total is asked for at each opening rather than kept, so the schedule starts from the
    // current lines. If it fails, the return comes before the button is disabled and the user can
    // try again.
    const Totals::Result figures = total_();
    if (!figures) {
        showOutcome(figures);
        return;
    }
    ScheduleRequest request;
    // The number shown is the proposal; the bills take the document's number in its save.
    request.document = CreditWriter::documentRef(profile_, doc_.header.type.value_or(DocType::Factura),
                                                 Numbering::parseTyped(header_->Txtnro->text()).value_or(0),
                                                 doc_.header.customer);
    request.invoiceValue = figures.total;
    request.taker = this;
    request.takerObject = this;
    // A schedule of this document's own, closed with it.
    schedule_ = new BillsScheduleWindow(header_->window());
    schedule_->Form_Load();
    schedule_->open(request);
    // One schedule per choice of the credit option.
    header_->Command4->setEnabled(false);
}

// A save must stop when this returns false. The user is told why and the open schedule is shown,
// to be accepted or cancelled first.
bool BillsButton::allowsSave() const
{
    if (!schedule()) return true;
    msgbox(msgScheduleOpen());
    schedule_->Show();
    return false;
}

// Replaces any bills taken before. The due date comes from the last bill in list order, without
// comparing dates: bills listed for 30 June and 30 July set 30 July. An empty schedule is accepted
// too and leaves the due date unchanged.
Outcome BillsButton::takeBills(const CreditSchedule::Schedule& schedule)
{
    // The document is saved after this (its save waits while the schedule is open).
    bills_ = schedule;
    // The document falls due with its last bill.
    if (!schedule.bills.empty()) doc_.header.dueDate = schedule.bills.back().due;
    const size_t n = schedule.bills.size();
    return Outcome::done().notice(
        n == 0   ? QStringLiteral("El documento queda sin letras.")
        : n == 1 ? QStringLiteral("La letra queda con el documento: se graba, y toma su número, al grabar el documento.")
                 : QStringLiteral("Las %1 letras quedan con el documento: se graban, y toman sus números, al grabar "
                                  "el documento.")
                       .arg(n));
}

QString BillsButton::savedNotice(DocType type, qint64 number) const
{
    // The numbers are read back from the database under the type and number passed in, because the
    // number shown in the header before the save was only a proposal.
    if (!bills_ || bills_->kind != CreditSchedule::Kind::Bills || bills_->bills.empty()) return {};
    return CreditSchedule::msgNumbersTaken(CreditWriter::numbersOf(
        Db::get(QStringLiteral("daz")), CreditWriter::documentRef(profile_, type, number, doc_.header.customer)));
}

}  // namespace Documents
