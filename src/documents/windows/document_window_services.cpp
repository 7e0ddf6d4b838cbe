// "Se&rvicios" (Command19): the typed-services dialog opened for this window, which hands
// its line back through ServiceLineTaker. The line is written into the line editor whole
// and waits there for ">>"; a service line skips the stock check.
#include "base/state.h"
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"
#include "forms/forms.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Documents {

void DocumentWindow::buildServicesButton(QBoxLayout* buttons)
{
    if (row_.services == ServicesButton::None) return;
    QPushButton* services = addButton(QStringLiteral("Command19"), QStringLiteral("Se&rvicios"), [this] { openServices(); });
    // In the options strip where "&Opciones" opens it; the order windows' Command33
    // hands the document to an invoice instead, so there it stands with the buttons.
    if (totals_ && !row_.guideNumberButton)
        totals_->Frame7->layout()->addWidget(services);
    else
        buttons->addWidget(services);
    services->setVisible(row_.services == ServicesButton::Shown);
}

void DocumentWindow::openServices()
{
    g.tabla_edicion = QStringLiteral("ventas");
    if (!Forms::show(Win::frm_servicios3)) return;
    // A window without a line editor has nowhere to put a line: the dialog keeps the
    // services in its log instead.
    if (auto* dialog = dynamic_cast<ServiceLinePicker*>(Forms::loaded(Win::frm_servicios3)))
        dialog->setTaker(editor_ ? this : nullptr);
    // modo_servicio: the lines the services bring may repeat a code.
    doc_.flags.servicesMode = true;
}

void DocumentWindow::takeServiceLine(const ServiceLineFields& line)
{
    if (!editor_) return;
    editor_->read();
    LineEditor& e = doc_.editor;
    takeServiceInto(e, line);
    if (line.writesSerie) e.serial = line.serie;
    // Nothing of a product taken before stays with the service.
    e.measureKind.clear();
    e.unitName.clear();
    e.warranty.clear();
    e.purchasePrice = 0;
    e.purchaseLineId = 0;
    editor_->forgetProduct();
    editor_->show();
    Show();
    editor_->Text11->setFocus();
    editor_->Text11->selectAll();
}

}  // namespace Documents
