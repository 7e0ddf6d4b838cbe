// The print buttons of the document windows: the question that saves first, the
// amount in words, and the form the document's type gets, on the printer or drawn on
// the preview. The forms themselves are the widget-free layouts of layout_forms.h.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/instalments_panel.h"
#include "documents/print/document_print.h"
#include "documents/print/layout_forms.h"
#include "documents/print/layout_ticket.h"
#include "documents/print/print_dispatch.h"
#include "documents/print/print_view.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "print/preview.h"
#include "print/printer.h"
#include "print/reports.h"
#include "receivables/amount_words.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace Documents {

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

InvoiceColumns invoiceColumnsOf(PrintGroup group)
{
    switch (group) {
        case PrintGroup::Guides:
            return InvoiceColumns::Guides;
        case PrintGroup::Other:
            return InvoiceColumns::Production;
        default:
            return InvoiceColumns::Sales;
    }
}

// The cash desk's forms carry no printed number: its bills print the number the save
// took, at the top right of every page.
PrintLayout numbered(PrintLayout layout, PrintGroup group, const PrintView& view)
{
    if (!layout || group != PrintGroup::CashDesk || view.number.isEmpty()) return layout;
    for (int page = 1; page <= layout.pages; ++page)
        layout.texts << PlacedText{page, 8000, 500, QStringLiteral("Nro. ") + view.number};
    return layout;
}

PrintLayout formOf(PrintRoute route, PrintGroup group, const PrintView& view, double pageHeight);

// The paper form of a route, for the printer in use.
PrintLayout paperLayout(PrintRoute route, PrintGroup group, const PrintView& view, double pageHeight)
{
    return numbered(formOf(route, group, view, pageHeight), group, view);
}

PrintLayout formOf(PrintRoute route, PrintGroup group, const PrintView& view, double pageHeight)
{
    switch (route) {
        case PrintRoute::InvoiceOnPrinter:
            return invoice(daz(), view, invoiceColumnsOf(group), pageHeight);
        case PrintRoute::GuideOnPrinter:
            return guide(daz(), view, pageHeight);
        case PrintRoute::ReceiptPreview:
            return receiptLayout(view, pageHeight);
        case PrintRoute::OrderNotePreview:
            return orderNoteLayout(view, pageHeight);
        case PrintRoute::ProformaPreview:
            return proformaLayout(view, pageHeight);
        default:
            return {};
    }
}

// An annulled document is not printed again: its paper would pass for a valid one.
bool refusedAnnulled(const PrintView& view)
{
    if (!view.annulled) return false;
    msgbox(msgAnnulledNotPrinted());
    return true;
}

QString captionOf(const QRadioButton* option) { return option->text().remove(u'&'); }

}  // namespace

void printPointsTicket(const PointsTicket& ticket) { printLayout(pointsTicketLayout(ticket)); }

void runQuestionnaire(const QList<QStringList>& gridRows)
{
    const QuestionnaireOutcome filed = fileQuestionnaire(Db::get(QStringLiteral("daz")), gridRows);
    if (!filed) {
        showOutcome(filed);
        return;
    }
    const Reports::Result report = Reports::run(filed.reportFile, Reports::Action::Preview);
    if (!report.ok()) msgbox(report.error);
}

void printLayout(const PrintLayout& layout)
{
    if (!layout) {
        showOutcome(layout);
        return;
    }
    PrintSurface& out = Printer();
    drawLayout(layout, out);
    if (auto* device = dynamic_cast<DevicePrinter*>(&out); device && !device->error().isEmpty()) {
        msgbox(QStringLiteral("No se pudo imprimir: ") + device->error());
        return;
    }
    if (const QString pdf = pdfNotice(out); !pdf.isEmpty()) msgbox(pdf);
}

QString pdfNotice(PrintSurface& out)
{
    auto* device = dynamic_cast<DevicePrinter*>(&out);
    if (!device || !device->writesPdf() || !device->error().isEmpty() || device->lastFile().isEmpty()) return {};
    return QStringLiteral("No hay impresora: el documento se guardó como PDF en ") +
           QDir::toNativeSeparators(device->lastFile());
}

PreviewWindow* documentPreview(bool create)
{
    static QPointer<PreviewWindow> window;
    if (!window && create) {
        window = new PreviewWindow(QStringLiteral("VISTA PRELIMINAR"));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

namespace {
// The document preview with `drawing` alone on it: one drawing at a time, since a
// drawing laid over an earlier one could not be read.
PreviewWindow* previewOf(const PrintLayout& drawing)
{
    PreviewWindow* preview = documentPreview();
    preview->preview()->clear();
    drawLayout(drawing, *preview->preview());
    return preview;
}
}  // namespace

void DocumentWindow::addPrintButtons(QHBoxLayout* row)
{
    const PrintGroup group = printGroupOf(profile_.name);
    // The invoice drawn at fixed positions stands in every window but the cash desk,
    // with no button of its own.
    if (group != PrintGroup::CashDesk) registerHandler(QStringLiteral("IMPRE_Fold"), [this] { openInvoicePreview(); });
    // Two prints every member but the cash desk keeps with no button of its own: the
    // customer-points ticket and the questionnaire's report, for whoever presses them.
    if (group != PrintGroup::CashDesk) {
        registerHandler(QStringLiteral("rutina_impresion"), [this] { printPointsTicket(pointsTicketOf()); });
        registerHandler(QStringLiteral("FUNC_IMPRE"), [this] {
            QList<QStringList> rows;
            for (int r = 0; r < grid_->Rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < 7; ++c) cells << (c < grid_->Cols() ? grid_->TextMatrix(r, c) : QString());
                rows << cells;
            }
            runQuestionnaire(rows);
        });
    }
    if (group == PrintGroup::None) return;
    row->addWidget(addButton(QStringLiteral("Command32"), QStringLiteral("&Imprimir"), [this] { printButton(); }));
    QPushButton* margins =
        addButton(QStringLiteral("Command38"), QStringLiteral("Margenes impresion"), [this] { openPrintPositions(); });
    margins->setEnabled(mayEditPrintTables(g.nivel_usuario));
    row->addWidget(margins);
    // Hidden entry points other buttons and the preview press.
    registerHandler(QStringLiteral("Command91"), [this] { previewOrPrint(); });
    registerHandler(QStringLiteral("Command30"), [this] { previewOrPrint(); });
    registerHandler(QStringLiteral("Command9"), [this] { printOnPaper(); });
    registerHandler(QStringLiteral("Command17"), [this] { openDocumentPreview(); });
}

PointsTicket DocumentWindow::pointsTicketOf() const
{
    PointsTicket t;
    if (header_) {
        t.date = header_->txtfecha->text();
        t.customerName = header_->Text41->text();
        t.address = header_->Text28->text();
        t.typeName = header_->Combo1->currentText();
    }
    if (totals_) {
        t.consumption = totals_->Option6->isChecked();
        t.subtotal = totals_->Text6->text();
        t.tax = totals_->Text7->text();
    }
    if (search_) t.advancedSearch = int(search_->Check2->checkState()) == int(Qt::PartiallyChecked) ? 2
                                    : search_->Check2->isChecked()                                   ? 1
                                                                                                     : 0;
    // The consumption block starts where the instalment grid's fifth row says.
    if (instalments_ && instalments_->MSFlexGrid2->Rows() > 5) {
        t.consumptionX = instalments_->MSFlexGrid2->TextMatrix(5, 0);
        t.consumptionY = instalments_->MSFlexGrid2->TextMatrix(5, 1);
    }
    return t;
}

PrintView DocumentWindow::printView(QStringList* notices) const
{
    PrintView v;
    v.type = doc_.header.type.value_or(DocType::Factura);
    v.typeName = displayName(v.type);
    setDate(v, doc_.header.date);
    const Customer& c = doc_.header.customer;
    v.customerName = c.name;
    v.address = c.address;
    v.ruc = c.ruc;
    v.phone = c.phone;
    v.fax = c.fax;
    v.sellerName = doc_.header.seller.name;
    v.servicesMode = doc_.flags.servicesMode;
    v.rows = gridRows(doc_);
    v.currencyName = doc_.header.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles");
    if (header_) {
        v.number = header_->Txtnro->text().trimmed();
        v.orderNumber = header_->Torden->text().trimmed();
        v.guideNumber = header_->Tguia->text().trimmed();
        v.currencyName = header_->Combo3->currentText();
        const std::pair<QRadioButton*, PrintView::Terms> options[] = {{header_->Option1, PrintView::Terms::Contado},
                                                                      {header_->Option2, PrintView::Terms::Credito},
                                                                      {header_->Option9, PrintView::Terms::Cheque}};
        v.terms = PrintView::Terms::None;
        for (const auto& [option, terms] : options)
            if (option->isChecked()) {
                v.terms = terms;
                v.termsCaption = captionOf(option);
            }
    }
    if (doc_.header.dueDate.isValid()) v.dueDate = fmtDate(doc_.header.dueDate);
    v.symbol = currencySymbol(v.currencyName);

    const Totals::Result figures = totals();
    if (figures) {
        v.subtotal = Totals::moneyText(figures.subTotal);
        v.tax = Totals::moneyText(figures.tax);
        v.total = Totals::moneyText(figures.total);
    }
    v.withTax = totals_ && (totals_->Option6->isChecked() || (!totals_->Option5->isChecked() && v.isInvoice()));
    // The words are made afresh for every print: a total they cannot spell prints none.
    const AmountWords::Spelled words = AmountWords::spellTotal(daz(), v.total, v.currencyName);
    v.words = words.text;
    if (!words && notices) *notices << words.messages;

    bool numbered = false;
    const qint64 number = v.number.toLongLong(&numbered);
    if (numbered) applyStored(daz(), v, readStoredHeader(daz(), profile_, v.type, number));
    return v;
}

void DocumentWindow::printButton()
{
    if (!doc_.header.type) return;
    const PrintRoute route = printRoute(printGroupOf(profile_.name), *doc_.header.type);
    if (route == PrintRoute::NotHere) return;
    if (route == PrintRoute::CreditNoteRefused) {
        msgbox(msgCreditNoteRefused());
        return;
    }
    if (route == PrintRoute::NoLayout) {
        msgbox(msgNoLayout(*doc_.header.type));
        return;
    }
    if (doc_.lines.empty()) {
        msgbox(msgNothingToPrint());
        return;
    }
    // What is printed is what is saved: a document with lines not saved yet is saved
    // first, by the save button's own road; a saved or reopened one prints as it is.
    if (doc_.flags.save == SaveMark::Pending) {
        // A user who may not save is told so, not asked whether to save.
        if (const Outcome may = saveRight(); !may) {
            showOutcome(may);
            return;
        }
        if (msgbox(questionSaveFirst(), Msg::YesNoCancel, questionTitle()) != Msg::Yes) return;
        save();
        if (doc_.flags.save != SaveMark::Saved) return;
    }
    previewOrPrint();
}

void DocumentWindow::previewOrPrint()
{
    if (!doc_.header.type) return;
    const PrintGroup group = printGroupOf(profile_.name);
    const PrintRoute route = printRoute(group, *doc_.header.type);
    QStringList notices;
    const PrintView view = printView(&notices);
    if (refusedAnnulled(view)) return;
    for (const QString& n : notices) msgbox(n);
    g.margen_izquierdo = 0;
    switch (route) {
        case PrintRoute::InvoiceOnPrinter:
        case PrintRoute::GuideOnPrinter:
            printLayout(paperLayout(route, group, view, Printer().ScaleHeight()));
            return;
        case PrintRoute::ReceiptPreview:
        case PrintRoute::OrderNotePreview:
        case PrintRoute::ProformaPreview: {
            const PrintLayout drawing =
                numbered(route == PrintRoute::ReceiptPreview     ? receiptPreview(view)
                         : route == PrintRoute::OrderNotePreview ? orderNotePreview(view)
                                                                 : proformaPreview(view),
                         group, view);
            if (!drawing) {
                showOutcome(drawing);
                return;
            }
            PreviewWindow* preview = previewOf(drawing);
            // The preview prints the document it shows, on its paper form, whatever the
            // window holds by then.
            preview->setPrintSource(Forms::guarded(
                [route, group, view] { printLayout(paperLayout(route, group, view, Printer().ScaleHeight())); }));
            preview->show();
            preview->raise();
            return;
        }
        case PrintRoute::CreditNoteRefused:
            msgbox(msgCreditNoteRefused());
            return;
        case PrintRoute::NoLayout:
            msgbox(msgNoLayout(*doc_.header.type));
            return;
        case PrintRoute::NotHere:
            return;
    }
}

void DocumentWindow::printOnPaper()
{
    if (!doc_.header.type) return;
    const PrintGroup group = printGroupOf(profile_.name);
    const PrintRoute route = printRoute(group, *doc_.header.type);
    if (route == PrintRoute::NotHere || route == PrintRoute::NoLayout || route == PrintRoute::CreditNoteRefused) return;
    const PrintView view = printView(nullptr);
    if (refusedAnnulled(view)) return;
    g.margen_izquierdo = 0;
    printLayout(paperLayout(route, group, view, Printer().ScaleHeight()));
}

void DocumentWindow::openPrintPositions()
{
    if (!mayEditPrintTables(g.nivel_usuario)) {
        msgbox(msgTableEditorLevel());
        return;
    }
    WaitCursor wait;
    g.tabla_edicion = QStringLiteral("impresion");
    Forms::show(Win::frm_usuarios3);
}

void DocumentWindow::openDocumentPreview()
{
    const PrintView view = printView(nullptr);
    if (refusedAnnulled(view)) return;
    const PrintLayout drawing = Documents::openDocumentPreview(view);
    if (!drawing) {
        showOutcome(drawing);
        return;
    }
    PreviewWindow* preview = previewOf(drawing);
    preview->setPrintSource({});
    preview->show();
}

void DocumentWindow::openInvoicePreview()
{
    const PrintView view = printView(nullptr);
    if (refusedAnnulled(view)) return;
    const PrintLayout drawing = invoicePreview(view);
    if (!drawing) {
        showOutcome(drawing);
        return;
    }
    g.margen_izquierdo = 0;
    PreviewWindow* preview = previewOf(drawing);
    // Printed from the preview, the document goes on the paper form of its type, as
    // the print button gives it; a type without one prints the drawing shown.
    const PrintGroup group = printGroupOf(profile_.name);
    const PrintRoute route = doc_.header.type ? printRoute(group, *doc_.header.type) : PrintRoute::NotHere;
    const bool paper = route == PrintRoute::InvoiceOnPrinter || route == PrintRoute::GuideOnPrinter ||
                       route == PrintRoute::ReceiptPreview || route == PrintRoute::OrderNotePreview ||
                       route == PrintRoute::ProformaPreview;
    if (paper)
        preview->setPrintSource(Forms::guarded(
            [route, group, view] { printLayout(paperLayout(route, group, view, Printer().ScaleHeight())); }));
    else
        preview->setPrintSource({});
    preview->show();
    preview->raise();
}

}  // namespace Documents
