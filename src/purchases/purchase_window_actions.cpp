// The purchase windows' save, opening, annulment, generation again and print.
#include "purchases/purchase_window.h"

#include "base/state.h"
#include "data/db.h"
#include "documents/save/numbering.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_printing.h"
#include "purchases/purchase_return.h"
#include "purchases/purchase_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Purchases {

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// What this station adds to the purchase on screen for its save.
PurchaseSave::Input stationInput(Totals::Decimal rate, Totals::Decimal taxRate)
{
    PurchaseSave::Input in = PurchaseSave::inputFromState();
    in.exchangeRate = rate;
    in.taxRate = taxRate;
    return in;
}

}  // namespace

QString savedMessage(qint64 number) { return QStringLiteral("El Documento %1 ha sido grabado").arg(number); }

void PurchaseWindow::proposeNumber()
{
    // A return records no document: the purchase series' next number is not its own.
    if (row_.save == SaveAction::Return) {
        proposal_.reset();
        p_.doc.header.number = 0;
        Label14_->clear();
        return;
    }
    const Numbering::Proposal p = Numbering::proposePurchase(daz());
    proposal_ = p.number;
    p_.doc.header.number = p.number.value_or(0);
    Label14_->setText(p.number ? QString::number(*p.number) : QString());
    if (!p.ok) showOutcome(p);
}

void PurchaseWindow::save()
{
    // Nothing entered since the window opened or since the last save.
    if (viewing_ || p_.doc.flags.save != SaveMark::Pending || p_.doc.lines.empty()) {
        msgbox(PurchaseSave::msgNoData());
        return;
    }
    if (!readDate()) return;
    if (!readSupplier()) return;
    p_.supplierInvoice = Tfac_->text().trimmed();
    p_.supplierGuide = Tguia_->text().trimmed();
    p_.doc.header.type = chosenType();
    // Only a purchase names the supplier's document; a return needs none.
    if (row_.save == SaveAction::Purchase && g.modo_inventario == 2 && p_.supplierInvoice.isEmpty() &&
        p_.supplierGuide.isEmpty()) {
        msgbox(PurchaseSave::msgNoSupplierDocument());
        Tguia_->setFocus();
        return;
    }
    computeTotals();
    PurchaseSave::Input in = stationInput(rate_, taxRate_);
    in.shownSettings = settings_;
    // The save decides inside its transaction; what it says is shown after it ended.
    PurchaseSave::Result r = saveRun(in);
    if (!r) {
        if (r.settingsNow) {
            // Another PC changed the rate or the IGV rate: the figures at the new ones, then why.
            takeSettings(*r.settingsNow);
            drawGrid();
            computeTotals();
        }
        showOutcome(r);
        return;
    }
    markLinesSaved(p_.doc);
    p_.doc.flags.save = SaveMark::Saved;
    if (row_.save == SaveAction::Purchase) {
        // The number the save took, which the window only proposed.
        p_.doc.header.number = r.number;
        Label14_->setText(QString::number(r.number));
        p_.stored = StoredPurchase{.idCompra = r.idCompra, .number = r.number, .tipoDoc = typeCode(p_), .state = {}};
        r.notices.prepend(savedMessage(r.number));
    }
    // The saved purchase stays on screen to be printed; "&Nuevo" starts the next one.
    for (const char* n : {"Command2", "Command3", "Command13", "Command5", "Command23"})
        control<QPushButton>(QString::fromLatin1(n))->setEnabled(false);
    control<QPushButton>(QStringLiteral("Command9"))->setEnabled(true);
    Frame1_->setEnabled(false);
    lockLines(true);
    // The purchase just saved is annulled or generated again once opened from the register.
    for (const char* n : {"Command25", "CMDborrar"})
        if (auto* b = control<QPushButton>(QString::fromLatin1(n))) b->hide();
    showOutcome(r);
}

PurchaseSave::Result PurchaseWindow::saveRun(const PurchaseSave::Input& in)
{
    if (row_.save == SaveAction::Return) return PurchaseReturn::save(daz(), p_, in);
    return PurchaseSave::run(daz(), p_, in);
}

Outcome PurchaseWindow::openSaved(qint64 number, const OpenOptions& options)
{
    // The purchase being entered goes only when the user says so.
    if (!Documents::mayDropUnsavedLines(p_.doc, Documents::newUnsavedQuestion())) return Outcome::refused({});
    clearWindow();
    drawGrid();
    computeTotals();
    PurchaseOpen::Result r = PurchaseOpen::read(daz(), number);
    if (!r || !r.purchase) {
        // Nothing is shown of a purchase that is not stored, and nothing is offered on it.
        Label14_->setText(QString());
        proposeNumber();
        updateButtons();
        return std::move(static_cast<Outcome&>(r));
    }
    p_ = std::move(*r.purchase);
    viewing_ = true;
    // Its lines may be changed before "Volver a generar" writes them again; "&Grabar"
    // never saves them as another purchase.
    p_.doc.savedLines = 0;
    p_.doc.flags.save = SaveMark::None;
    if (r.exchangeRate.micros > 0) rate_ = r.exchangeRate;
    Label14_->setText(QString::number(p_.doc.header.number));
    txtfecha_->setText(p_.doc.header.date.toString(QString::fromLatin1(row_.dateFormat)));
    showSupplier();
    Tfac_->setText(p_.supplierInvoice);
    Tguia_->setText(p_.supplierGuide);
    Combo1_->setCurrentText(Documents::displayName(p_.doc.header.type.value_or(DocType::Factura)));
    if (Check2_) Check2_->setChecked(p_.orderOnly);
    Combo3_->setCurrentText(p_.doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares")
                                                                        : QStringLiteral("Soles"));
    (p_.taxMode == Totals::TaxMode::Included ? optigv2_ : optigv1_)->setChecked(true);
    (p_.doc.flags.stockBook == StockBook::Two ? STK2_ : STK1_)->setChecked(true);
    Combo5_->setEditText(p_.doc.header.seller.name);
    if (p_.stored) {
        txtestado_->setText(p_.stored->state);
        txtestado_->show();
    }
    control<QPushButton>(QStringLiteral("cmdnuevo"))->setEnabled(false);
    control<QPushButton>(QStringLiteral("Command25"))->setVisible(options.offerAnnul);
    if (auto* again = control<QPushButton>(QStringLiteral("CMDborrar"))) again->show();
    offerStoredActions(true);
    Frame5_->hide();
    drawGrid();
    computeTotals();
    updateButtons();
    control<QPushButton>(QStringLiteral("Command9"))->setEnabled(true);
    return Outcome::done();
}

bool PurchaseWindow::storedToActOn()
{
    // Only the stored purchase the window shows; one annulled is refused before asking.
    if (!p_.stored) return false;
    if (p_.stored->state.compare(QLatin1String("Anulado"), Qt::CaseInsensitive) == 0) {
        msgbox(PurchaseAnnul::alreadyAnnulledMessage());
        return false;
    }
    return true;
}

void PurchaseWindow::annul()
{
    if (!storedToActOn()) return;
    if (msgbox(PurchaseAnnul::annulQuestion(), Msg::YesNo | Msg::Question, QStringLiteral("ADVERTENCIA")) != Msg::Yes)
        return;
    const Outcome r = PurchaseAnnul::annul(daz(), *p_.stored, stationInput(rate_, taxRate_));
    if (r) {
        p_.stored->state = QStringLiteral("Anulado");
        txtestado_->setText(p_.stored->state);
        txtestado_->show();
        // An annulled purchase is neither annulled nor generated again.
        offerStoredActions(false);
    }
    showOutcome(r);
}

void PurchaseWindow::offerStoredActions(bool offered)
{
    for (const char* n : {"Command25", "CMDborrar"})
        if (auto* b = control<QPushButton>(QString::fromLatin1(n))) b->setEnabled(offered);
}

void PurchaseWindow::generateAgain()
{
    if (!viewing_ || !storedToActOn()) return;
    if (!readDate()) return;
    if (msgbox(PurchaseAnnul::correctQuestion(), Msg::YesNo | Msg::Question, QStringLiteral("ADVERTENCIA")) != Msg::Yes)
        return;
    computeTotals();
    p_.supplierInvoice = Tfac_->text().trimmed();
    p_.supplierGuide = Tguia_->text().trimmed();
    p_.doc.header.type = chosenType();
    const PurchaseSave::Result r = PurchaseAnnul::correct(daz(), p_, stationInput(rate_, taxRate_));
    showOutcome(r);
    if (!r) return;
    // The purchase as it is stored now, shown again.
    const OpenOptions options{.offerAnnul = control<QPushButton>(QStringLiteral("Command25"))->isVisible()};
    showOutcome(openSaved(p_.stored->number, options));
    // Done once in this window: opened again from the register, the purchase offers both again.
    offerStoredActions(false);
}

void PurchaseWindow::preview() { PurchasePrint::showPreview(p_, figures(), row_.kind); }

void PurchaseWindow::print()
{
    const Totals::Result f = figures();
    PurchasePrint::printOnPaper(p_, f, row_.kind);
}

}  // namespace Purchases
