// The cash desk's own paper: "solo Imprimir" picks the receipt or, after asking, the
// small or large invoice form by the type box; "Volver a Imprimir" reprints a billed
// document called back on the receipt geometry. A bill prints as it is saved
// ("Grabar e &Imprimir"), with the number the save took.
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/print/cash_desk_print.h"
#include "documents/print/document_print.h"
#include "documents/print/print_view.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "print/printer.h"
#include "values/values.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace Documents {

namespace {

// Draws a cash-desk form on the current printer. A failure on the way discards the
// unfinished page and says so once; the window is left as it was.
void printForm(const PrintLayout& layout)
{
    if (!layout) {
        showOutcome(layout);
        return;
    }
    PrintSurface& out = Printer();
    bool failed = false;
    try {
        drawLayout(layout, out);
    } catch (...) {
        failed = true;  // drawLayout abandoned the job
    }
    if (auto* device = dynamic_cast<DevicePrinter*>(&out); device && !device->error().isEmpty()) failed = true;
    if (failed) {
        msgbox(CashDeskPrint::printFailure());
        return;
    }
    if (const QString pdf = pdfNotice(out); !pdf.isEmpty()) msgbox(pdf);
}

}  // namespace

QPushButton* DocumentWindow::addCashDeskPrint()
{
    // "solo Imprimir" stands hidden, as the window was designed; the bill's save runs it.
    if (auto* print = control<QPushButton>(QStringLiteral("Command32"))) {
        print->setText(QStringLiteral("solo Imprimir"));
        print->hide();
    }
    registerHandler(QStringLiteral("Command32"), [this] { cashDeskPrint(); });
    // The family's hidden print entry points print here on these forms too.
    registerHandler(QStringLiteral("Command91"), [this] { cashDeskPrint(); });
    registerHandler(QStringLiteral("Command9"), [this] { cashDeskReprint(); });
    QPushButton* reprint = addButton(QStringLiteral("Command30"), QStringLiteral("Volver a Imprimir"),
                                     [this] { runHandler(QStringLiteral("Command9")); });
    reprint->hide();
    return reprint;
}

CashDeskPrint::Sheet DocumentWindow::cashDeskSheet() const
{
    CashDeskPrint::Sheet s;
    if (header_) {
        s.name = header_->Text41->text();
        s.address = header_->Text28->text();
        s.ruc = header_->Text4->text();
        s.date = header_->txtfecha->text();
        s.number = header_->Txtnro->text().trimmed();
        s.typeName = header_->Combo1->currentText();
        s.currencyName = header_->Combo3->currentText();
    }
    if (totals_) {
        s.subtotal = totals_->Text6->text();
        s.tax = totals_->Text7->text();
        s.total = totals_->Text8->text();
    }
    // The lines as the cash desk's grid shows them: its unit column is the unit sold.
    s.rows = gridRows(doc_, DocumentView::Grid::CashDesk);
    // Billed on credit, the paper says so, with the due date the bill owes its total on.
    s.credit = doc_.header.credit;
    if (s.credit && doc_.header.dueDate.isValid()) s.dueDate = fmtDate(doc_.header.dueDate);
    return s;
}

namespace {

// A billed document called back and annulled since is not printed again: its paper
// would pass for a valid one.
bool annulledBill(const DocWindowProfile& profile, const std::optional<std::pair<DocType, qint64>>& billed)
{
    if (!billed) return false;
    if (!readStoredHeader(Db::get(QStringLiteral("daz")), profile, billed->first, billed->second).annulled())
        return false;
    msgbox(msgAnnulledNotPrinted());
    return true;
}

}  // namespace

void DocumentWindow::cashDeskPrint()
{
    if (!header_ || doc_.lines.empty()) return;
    if (annulledBill(profile_, openedBilled_)) return;
    const CashDeskPrint::Sheet sheet = cashDeskSheet();
    CashDeskPrint::Form form = CashDeskPrint::Form::Boleta;
    switch (CashDeskPrint::choose(sheet.typeName)) {
        case CashDeskPrint::Choice::Boleta:
            break;
        case CashDeskPrint::Choice::AskInvoiceForm: {
            const int answer =
                msgbox(CashDeskPrint::invoiceFormQuestion(), Msg::YesNoCancel, CashDeskPrint::questionTitle());
            if (answer == Msg::Yes)
                form = CashDeskPrint::Form::SmallInvoice;
            else if (answer == Msg::No)
                form = CashDeskPrint::Form::LargeInvoice;
            else
                return;
            break;
        }
        case CashDeskPrint::Choice::Nothing:
            return;  // a ticket has no form
    }
    printForm(CashDeskPrint::layout(form, sheet, Printer().ScaleHeight()));
}

void DocumentWindow::cashDeskReprint()
{
    if (!header_ || doc_.lines.empty()) return;
    if (annulledBill(profile_, openedBilled_)) return;
    printForm(CashDeskPrint::layout(CashDeskPrint::Form::Reprint, cashDeskSheet(), Printer().ScaleHeight()));
}

}  // namespace Documents
