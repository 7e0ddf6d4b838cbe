// The buttons that act on the saved document on screen: "Anular" annuls it and
// "Cancelar" marks it paid. Both act on the document the window holds as saved (its
// type and number, after a save or once opened), ask first, and show what the
// module answered once its transaction is over.
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/save/annul.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Documents {

void DocumentWindow::buildStateBox(QBoxLayout* row)
{
    if (txtestado_) return;
    txtestado_ = new QLineEdit(this);
    txtestado_->setObjectName(QStringLiteral("txtestado"));
    txtestado_->setReadOnly(true);
    txtestado_->setMaximumWidth(120);
    txtestado_->hide();
    // Beside the totals, where the button row has no room left for it.
    if (auto* totals = totals_ ? qobject_cast<QBoxLayout*>(totals_->layout()) : nullptr) {
        totals->insertWidget(0, txtestado_);
    } else {
        row->insertWidget(0, txtestado_);
    }
}

void DocumentWindow::buildAnnulControls(QHBoxLayout* row)
{
    if (!Annul::annulsHere(profile_)) return;
    buildStateBox(row);
    row->addWidget(addButton(QStringLiteral("Command25"), QStringLiteral("Anular"), [this] { annulDocument(); }));
    if (!Annul::marksPaidHere(profile_)) return;
    QPushButton* pay = addButton(QStringLiteral("CmdPago"), QStringLiteral("Cancelar"), [this] { markDocumentPaid(); });
    pay->setToolTip(QStringLiteral("Si cancela el pago pendiente"));
    pay->hide();  // shown for a stored document that is not paid yet
    row->addWidget(pay);
}

std::optional<StoredKey> DocumentWindow::savedDocumentToActOn(std::initializer_list<QString> refusedStates)
{
    // A document opened is the one stored under its own type and number, whatever type
    // the list shows now; otherwise the one this window saved.
    std::optional<StoredKey> saved = doc_.stored;
    if (!saved && doc_.flags.save == SaveMark::Saved && doc_.header.type && doc_.header.number > 0)
        saved = StoredKey{.type = *doc_.header.type, .number = doc_.header.number, .state = {}};
    if (!saved) {
        msgbox(Annul::noSavedDocumentMessage());
        return std::nullopt;
    }
    // Refused before the question on the state stored now; the module reads it again
    // inside its transaction.
    const std::optional<QString> state =
        Annul::storedState(Db::get(QStringLiteral("daz")), profile_, saved->type, saved->number);
    if (!state) return saved;
    for (const QString& refused : refusedStates) {
        if (state->trimmed().compare(refused, Qt::CaseInsensitive) != 0) continue;
        showStoredState(*state);
        msgbox(refused == Annul::annulledState() ? Annul::alreadyAnnulledMessage() : Annul::alreadyPaidMessage());
        return std::nullopt;
    }
    return saved;
}

void DocumentWindow::showStoredState(const QString& state)
{
    if (!txtestado_) return;
    txtestado_->setText(state);
    txtestado_->show();
}

void DocumentWindow::annulDocument()
{
    const std::optional<StoredKey> saved = savedDocumentToActOn({Annul::annulledState()});
    if (!saved) return;
    if (msgbox(Annul::annulQuestion(), Msg::YesNoCancel, QStringLiteral("ADVERTENCIA")) != Msg::Yes) return;
    const Annul::Result r = Annul::annul(Db::get(QStringLiteral("daz")), profile_, saved->type, saved->number,
                                         Annul::inputFromState());
    showOutcome(r);
    if (!r) return;
    showStoredState(Annul::annulledState());
    if (auto* b = control<QPushButton>(QStringLiteral("Command25"))) b->setEnabled(false);
    if (search_) search_->refreshFound();  // the stock the annulment gave back
}

void DocumentWindow::markDocumentPaid()
{
    const std::optional<StoredKey> saved = savedDocumentToActOn({Annul::annulledState(), Annul::paidState()});
    if (!saved) return;
    if (msgbox(Annul::payQuestion(), Msg::YesNoCancel, QStringLiteral("ADVERTENCIA")) != Msg::Yes) return;
    const Outcome r = Annul::markPaid(Db::get(QStringLiteral("daz")), profile_, saved->type, saved->number);
    showOutcome(r);
    if (!r) return;
    showStoredState(Annul::paidState());
    if (doc_.stored) doc_.stored->state = Annul::paidState();
    updatePayButton();
}

}  // namespace Documents
