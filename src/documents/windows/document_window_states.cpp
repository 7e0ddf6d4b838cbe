// The buttons that follow the document's lines and its save, "&Limpiar", and the
// commands a toolbar gives the document windows by their captions.
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"

#include "base/state.h"
#include "documents/save/annul.h"
#include "documents/save/save.h"
#include "forms/dialogs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <functional>
#include <utility>

namespace Documents {

void DocumentWindow::buildStateControls()
{
    // Pressed by the window's own steps whenever the lines may have changed.
    registerHandler(QStringLiteral("cmdmanejador"), [this] { updateEditButtons(); });
    registerHandler(QStringLiteral("cmdlimpiar"), [this] { clearEntry(); });
    // Whether the product in the editor is on a line already, said; an empty editor is on none.
    registerHandler(QStringLiteral("observar_repeticion"), [this] {
        const QString id = doc_.editor.productId;
        if (!id.isEmpty() && rowOfProduct(doc_, id) > 0) msgbox(LineMessages::repeated);
    });
    if (header_) {
        // Header steps no control of the window runs, for whoever presses them: the type
        // made "Factura", the counters' editor (level 1 only), the next day.
        registerHandler(QStringLiteral("poner_factura"), [this] { typeFromToolbar(DocType::Factura); });
        registerHandler(QStringLiteral("editar_contadores"), [this] { openCounterEditor(); });
        registerHandler(QStringLiteral("fecha_siguiente"), [this] { nextDay(); });
    }
    if (!row_.toolbarCommands || !row_.optionsPanel) return;
    // The options panel: the day's dollar rate, to look at; it floats over the window.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame4"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(frame);
    if (totals_) {
        // The installation's IGV rate, to look at: the box every figure reads.
        row->addWidget(new QLabel(QStringLiteral("Valor de I.G.V."), frame));
        totals_->Text22->setParent(frame);
        totals_->Text22->show();
        row->addWidget(totals_->Text22);
    }
    auto* label = new QLabel(QStringLiteral("Valor del Dolar :"), frame);
    label->setObjectName(QStringLiteral("Label_dolar"));
    auto* rate = new QLineEdit(frame);
    rate->setObjectName(QStringLiteral("Text42"));
    rate->setReadOnly(true);
    rate->setFixedWidth(80);
    row->addWidget(label);
    row->addWidget(rate);
    row->addWidget(addButton(QStringLiteral("Command14"), QStringLiteral("&Cerrar"), [this] { Frame4_->hide(); }));
    frame->adjustSize();
    frame->hide();
    Frame4_ = frame;
}

void DocumentWindow::updateEditButtons()
{
    // A saved document keeps the buttons as its save left them: nothing of it is
    // changed or deleted any more, and it can still be printed.
    const bool saved = doc_.flags.save == SaveMark::Saved;
    const bool lines = !doc_.lines.empty();
    for (const char* name : {"Command3", "Command13"})
        if (auto* b = control<QPushButton>(QString::fromLatin1(name))) b->setEnabled(!saved && lines);
    if (auto* print = control<QPushButton>(QStringLiteral("Command32"))) print->setEnabled(saved || lines);
    // "&Grabar" goes off with the save and comes back with the next document; what
    // else turned it off (a session that only consults) is left as it is.
    auto* save = control<QPushButton>(QStringLiteral("Command29"));
    if (!save) return;
    // Off for a user who may not save (the save refuses as well), back for one who may.
    if (!saveRight()) {
        if (save->isEnabled()) {
            save->setEnabled(false);
            saveOffForLevel_ = true;
        }
        return;
    }
    if (saveOffForLevel_) {
        save->setEnabled(true);
        saveOffForLevel_ = false;
    }
    if (saved && !saveOffAfterSave_ && save->isEnabled()) {
        save->setEnabled(false);
        saveOffAfterSave_ = true;
    } else if (!saved && saveOffAfterSave_) {
        save->setEnabled(true);
        saveOffAfterSave_ = false;
    }
}

void DocumentWindow::updatePayButton()
{
    auto* pay = control<QPushButton>(QStringLiteral("CmdPago"));
    if (!pay) return;
    // Offered on a stored document opened here, unless it is paid already.
    const bool paid = doc_.stored && doc_.stored->state.trimmed().compare(Annul::paidState(), Qt::CaseInsensitive) == 0;
    pay->setVisible(doc_.stored.has_value() && !paid);
}

Outcome DocumentWindow::saveRight() const
{
    return DocumentSave::saveRight(profile_, DocumentSave::inputFromState(doc_));
}

bool DocumentWindow::customerChosen() const
{
    const Customer& c = doc_.header.customer;
    const QString name = header_ ? header_->Text41->text() : c.name;
    if (name.isEmpty() || name == QLatin1String("   ")) return false;
    // The anonymous customer the window starts with is nobody in particular.
    return !(c.id == anonymous_.id && c.name == anonymous_.name);
}

void DocumentWindow::clearEntry()
{
    // Only a document being entered loses its lines: a saved or opened one stays whole,
    // as do lines already saved.
    const bool fresh = !viewing_ && !doc_.stored && doc_.savedLines == 0 && doc_.flags.save != SaveMark::Saved;
    if (fresh) {
        clearLines(doc_);
        // No customer name is no customer: the document goes to the anonymous one, whole.
        doc_.header.customer = anonymous_;
        doc_.flags.save = SaveMark::None;
        doc_.flags.currencyLocked = false;
        if (editor_) editor_->forgetProduct();
        if (header_) {
            header_->setEnabled(true);
            showCustomer();
        }
        showModifying();
        showEditor();
    }
    drawGrid();
    computeTotals();
}

void DocumentWindow::toolbarCommand(const QString& caption)
{
    if (!row_.toolbarCommands) return;
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Grabar", [this] { runHandler(QStringLiteral("Command5")); }},
        {"Limpiar", [this] { runHandler(QStringLiteral("cmdlimpiar")); }},
        {"Nuevo", [this] { newFromToolbar(); }},
        {"Vista previa", [this] { runHandler(QStringLiteral("Command17")); }},
        {"Imprimir", [] { msgbox(QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA")); }},
        {"Ayuda", [] { Forms::show(Win::frmayud); }},
        {"Salir", [this] { runHandler(QStringLiteral("Command12")); }},
        {"Calendario", [this] { showCalendar(); }},
        {"Opciones", [this] { showOptions(); }},
        {"Boleta", [this] { typeFromToolbar(DocType::Boleta); }},
        {"Factura", [this] { typeFromToolbar(DocType::Factura); }},
    };
    for (const auto& [name, command] : commands) {
        if (caption != QLatin1String(name)) continue;
        Forms::guard(command);
        return;
    }
}

void DocumentWindow::newFromToolbar()
{
    // The lines not saved yet are dropped only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion()))
        return;
    newDocument();
    if (header_ && header_->Combo6->isVisible()) header_->Combo6->setFocus();
}

void DocumentWindow::typeFromToolbar(DocType type)
{
    // As a choice in the type list: only while the header is open, only a type the
    // window offers; the customer chosen stays whole.
    if (!header_ || !header_->isEnabled() || !header_->Combo1->isEnabled() || !profile_.offers(type)) return;
    clearPreset();
    header_->Combo1->setCurrentText(displayName(type));
    chooseType();
}

void DocumentWindow::showOptions()
{
    if (!Frame4_) return;
    const double rate = double(rate_.micros) / double(Totals::kMicros);
    if (auto* box = control<QLineEdit>(QStringLiteral("Text42"))) box->setText(QLocale().toString(rate, 'g', 10));
    Frame4_->move(2600 / 15, 300 / 15);  // 2600 and 300 twips from the window's corner
    Frame4_->raise();
    Frame4_->show();
}

void DocumentWindow::nextDay()
{
    if (!header_) return;
    const QDate next = doc_.header.date.addDays(1);
    // With serial numbers in use the next day starts a new document ("&Nuevo" keeps its
    // own rules), which then takes that day.
    if (g.modo_series > 1) {
        header_->Frame9->hide();
        runHandler(QStringLiteral("cmdnuevo"));
    }
    doc_.header.date = next;
    header_->txtfecha->setText(next.toString(QStringLiteral("dd - MM - yyyy")));
}

void DocumentWindow::showCalendar()
{
    auto* calendar = findChild<QCalendarWidget*>(QStringLiteral("Calendario"), Qt::FindDirectChildrenOnly);
    if (!calendar) {
        calendar = new QCalendarWidget(this);
        calendar->setObjectName(QStringLiteral("Calendario"));
        calendar->setWindowFlags(Qt::Window);
        calendar->setWindowTitle(QStringLiteral("Calendario"));
    }
    if (doc_.header.date.isValid()) calendar->setSelectedDate(doc_.header.date);
    calendar->show();
    calendar->raise();
}

}  // namespace Documents
