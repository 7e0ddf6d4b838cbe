// The earlier bookkeeping and the two earlier invoice layouts the members keep with no
// control raising them, registered hidden by the names their rows give. Each writer is
// one user action over the document on screen (its lines not saved yet), run by the
// widget-free EarlierActions; the message comes after its transaction has ended.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/print/document_print.h"
#include "documents/print/layout_earlier.h"
#include "documents/print/print_view.h"
#include "documents/save/earlier_actions.h"
#include "documents/save/numbering.h"
#include "documents/windows/document_window.h"
#include "documents/windows/earlier_handlers.h"
#include "forms/dialogs.h"
#include "print/preview.h"
#include "print/printer.h"
#include "shell/margen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace Documents {

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

}  // namespace

void DocumentWindow::buildEarlierHandlers()
{
    EarlierHandlers::registerOn(
        *this, row_.spareHandlers, profile_, row_.earlierCodes,
        [this]() -> std::optional<EarlierHandlers::OnScreen> {
            const Totals::Result figures = totals();
            if (!figures) {
                showOutcome(figures);
                return std::nullopt;
            }
            return EarlierHandlers::OnScreen{
                .document = earlierDocument(),
                .type = doc_.header.type,
                .exchangeRate = rate_,
                .saved = doc_.flags.save == SaveMark::Saved};
        },
        [this] { return printView(nullptr); });
}

EarlierWriters::Document DocumentWindow::earlierDocument() const
{
    // The type as the list names it, letter case and blanks as they stand.
    const QString typeName =
        header_ ? header_->Combo1->currentText() : (doc_.header.type ? displayName(*doc_.header.type) : QString());
    // The number shown: typed over the proposal, or the proposal itself.
    qint64 shown = proposal_.value_or(doc_.header.number);
    if (header_)
        if (const std::optional<qint64> typed = Numbering::parseTyped(header_->Txtnro->text())) shown = *typed;
    EarlierWriters::Document d =
        EarlierWriters::documentOf(doc_, typeName, shown, totals(), /*unsavedLinesOnly=*/true);
    // Sold on credit ("Letra", "Credito"), the document is owed; otherwise it is paid.
    d.paid = !(header_ ? header_->Option2->isChecked() : doc_.header.credit);
    return d;
}

}  // namespace Documents

namespace EarlierHandlers {

using namespace Documents;

namespace {

bool named(const char* name, const QString& wanted) { return QString::fromLatin1(name) == wanted; }

void runWriter(const DocWindowProfile& profile, EarlierActions::Codes codes, EarlierActions::Writer writer,
               const OnScreen& shown)
{
    EarlierActions::Request request{.writer = writer,
                                    .codes = codes,
                                    .profile = &profile,
                                    .document = shown.document,
                                    .type = shown.type,
                                    .store = g.cod_local_predefinido,
                                    .user = g.nombre_usuario,
                                    .exchangeRate = shown.exchangeRate,
                                    .saved = shown.saved};
    showOutcome(EarlierActions::run(daz(), request));
}

// IMPRE_F: the invoice at the stored positions of kind 0, on the preview, which is
// cleared first, shown, and prints the document it drew.
void preview(const PrintView& view)
{
    if (view.annulled) {
        msgbox(msgAnnulledNotPrinted());
        return;
    }
    // The positions are read before anything is drawn: a missing one is named alone.
    const Positions positions = readPositions(daz(), 0, earlierPreviewKeys());
    if (!positions) {
        showOutcome(positions);
        return;
    }
    g.margen_izquierdo = 0;
    const PrintLayout drawing = earlierPreviewInvoice(view, positions);
    if (!drawing) {
        showOutcome(drawing);
        return;
    }
    PreviewWindow* window = documentPreview();
    window->preview()->clear();
    drawLayout(drawing, *window->preview());
    // Printed from the preview, the document goes on paper as it was drawn.
    window->setPrintSource(Forms::guarded([drawing] { printLayout(drawing); }));
    window->show();
    window->raise();
}

// IMPRE_F1old: the invoice at fixed places, moved down by the print margin.
void printout(const PrintView& view)
{
    if (view.annulled) {
        msgbox(msgAnnulledNotPrinted());
        return;
    }
    // The margin as margen.TXT holds it now; said, and the last one kept, when unreadable.
    leer_margen_impresion();
    g.margen_izquierdo = 0;
    printLayout(earlierPrintedInvoice(view, g.margen_impresion, Printer().ScaleHeight()));
}

}  // namespace

std::vector<const char*> names(bool invoiceLayouts)
{
    std::vector<const char*> out = {"graba_kardex",         "graba_kardex3",  "graba_kardex2",      "graba_almacen",
                                    "graba_cuentas_cobrar", "graba_clientes", "adicionar_clientes", "graba_boleta"};
    if (invoiceLayouts) {
        out.push_back("IMPRE_F");
        out.push_back("IMPRE_F1old");
    }
    return out;
}

void registerOn(Form& form, const std::vector<const char*>& listed, const DocWindowProfile& profile,
                EarlierActions::Codes codes, std::function<std::optional<OnScreen>()> onScreen,
                std::function<PrintView()> view)
{
    for (const char* name : listed) {
        for (EarlierActions::Writer writer : EarlierActions::allWriters())
            if (named(name, EarlierActions::handlerName(writer)))
                form.registerHandler(EarlierActions::handlerName(writer), [&profile, codes, writer, onScreen] {
                    if (const std::optional<OnScreen> shown = onScreen()) runWriter(profile, codes, writer, *shown);
                });
        if (named(name, QStringLiteral("IMPRE_F")))
            form.registerHandler(QStringLiteral("IMPRE_F"), [view] { preview(view()); });
        if (named(name, QStringLiteral("IMPRE_F1old")))
            form.registerHandler(QStringLiteral("IMPRE_F1old"), [view] { printout(view()); });
    }
}

}  // namespace EarlierHandlers
