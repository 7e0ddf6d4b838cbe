// The controls of the document windows that only some members have: the term in days
// and its due date, "Descontar %", the warehouse guide's in/out choice, store "7" and
// remark, and the accept button Command5. Each is built or not by the member's row.
#include "base/state.h"
#include "documents/model/due_date.h"
#include "documents/panels/document_panels.h"
#include "documents/save/save.h"
#include "documents/save/save_rights.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "shell/hotel_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Documents {

// The row of member-only controls under the header.
class VariantPanel : public QFrame {
public:
    explicit VariantPanel(QWidget* parent) : QFrame(parent) { setObjectName(QStringLiteral("FrameVariantes")); }
    // The term and the due date (Frame8).
    QFrame* Frame8 = nullptr;
    QLineEdit* Tplazo = nullptr;
    QLineEdit* Tvencim = nullptr;
    // "Descontar %".
    QLabel* Label45 = nullptr;
    QLineEdit* Text46 = nullptr;
    QPushButton* Command26 = nullptr;
    // The warehouse guide.
    QCheckBox* Check3 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QLineEdit* Text34 = nullptr;
};

namespace {

const QString kTowardSeven = QStringLiteral("hacia el 7");

// The warehouse guide asks before it opens the listing of the products below their
// minimum stock, and waits for the listing to close.
void offerLowStockListing()
{
    const HotelMenu::LowStockOutcome low = HotelMenu::checkLowStock();
    if (!low) {
        msgbox(low.messages.join(u'\n'));
        return;
    }
    if (!low.below) return;
    if (msgbox(lowStockQuestion(), Msg::YesNo, QStringLiteral("ADVERTENCIA")) != Msg::Yes) return;
    g.listado_desde_venta = QStringLiteral("BUS");
    Forms::show(Win::frmlistado2, true);
}

}  // namespace

void DocumentWindow::buildVariantControls(QVBoxLayout* layout)
{
    const bool any = row_.dueDateFromTerm || row_.percentDiscount != PercentDiscountBox::None ||
                     row_.warehouseChoices;
    if (!any) return;
    variant_ = new VariantPanel(this);
    auto* row = new QHBoxLayout(variant_);
    row->setContentsMargins(0, 0, 0, 0);
    VariantPanel& v = *variant_;

    if (row_.dueDateFromTerm) {
        v.Frame8 = named<QFrame>(&v, QStringLiteral("Frame8"));
        auto* f = new QHBoxLayout(v.Frame8);
        f->setContentsMargins(0, 0, 0, 0);
        v.Tplazo = named<QLineEdit>(v.Frame8, QStringLiteral("Tplazo"));
        v.Tplazo->setFixedWidth(50);
        v.Tvencim = named<QLineEdit>(v.Frame8, QStringLiteral("Tvencim"), QStringLiteral(" "));
        v.Tvencim->setFixedWidth(100);
        v.Tvencim->setReadOnly(true);
        auto* compute = addButton(QStringLiteral("Command34"), QString(), [this] { computeDueDate(); });
        compute->setParent(v.Frame8);
        compute->setFixedWidth(24);
        compute->setToolTip(QStringLiteral("Calcula la fecha de vencimiento: la fecha del documento más el plazo"));
        Forms::onEnter({v.Tplazo}, [this] { computeDueDate(); });
        f->addWidget(new QLabel(QStringLiteral("Plazo (dias)"), v.Frame8));
        f->addWidget(v.Tplazo);
        f->addWidget(compute);
        f->addWidget(new QLabel(QStringLiteral("Fecha Vcto"), v.Frame8));
        f->addWidget(v.Tvencim);
        v.Frame8->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        v.Frame8->hide();
        row->addWidget(v.Frame8);
    }
    if (row_.percentDiscount != PercentDiscountBox::None) {
        if (totals_) totals_->Text36->setReadOnly(true);
        const bool button = row_.percentDiscount == PercentDiscountBox::Button;
        v.Label45 = named<QLabel>(&v, QStringLiteral("Label45"),
                                  button ? QStringLiteral("%") : QStringLiteral("Descontar %"));
        v.Text46 = named<QLineEdit>(&v, QStringLiteral("Text46"), QStringLiteral("0"));
        v.Text46->setFixedWidth(50);
        v.Command26 = addButton(QStringLiteral("Command26"), QStringLiteral("Descontar"), [this] { discountByPercent(); });
        v.Command26->setParent(&v);
        if (!button) {
            v.Command26->hide();
            Forms::onEnter({v.Text46}, [this] { discountByPercent(); });
        }
        row->addWidget(v.Label45);
        row->addWidget(v.Text46);
        row->addWidget(v.Command26);
    }
    if (row_.warehouseChoices) {
        v.Check3 = named<QCheckBox>(&v, QStringLiteral("Check3"), QStringLiteral("INGRESO A ALMACEN"));
        v.Option7 = named<QRadioButton>(&v, QStringLiteral("Option7"), QStringLiteral("hacia el 3"));
        v.Option8 = named<QRadioButton>(&v, QStringLiteral("Option8"), kTowardSeven);
        v.Option7->setChecked(true);
        v.Text34 = named<QLineEdit>(&v, QStringLiteral("Text34"));
        connect(v.Check3, &QCheckBox::toggled, this, Forms::guarded([this] { doc_.flags.incoming = variant_->Check3->isChecked(); }));
        connect(v.Option8, &QRadioButton::toggled, this, Forms::guarded([this] {
                    if (variant_->Option8->isChecked()) variant_->Text34->setText(kTowardSeven);
                }));
        row->addWidget(v.Check3);
        row->addWidget(v.Option7);
        row->addWidget(v.Option8);
        row->addWidget(new QLabel(QStringLiteral("Observación:"), &v));
        row->addWidget(v.Text34, 1);
    }
    row->addStretch();
    layout->addWidget(variant_);

    if (header_) {
        if (v.Frame8) {
            connect(header_->Option2, &QRadioButton::toggled, this,
                    Forms::guarded([this] { variant_->Frame8->setVisible(header_->Option2->isChecked()); }));
        }
    }
}

QString lowStockQuestion()
{
    return QStringLiteral("Hay productos con menos del stock minimo, desea ver el listado de esos productos?");
}

void DocumentWindow::loadVariantControls()
{
    if (row_.asksLowStock && g.alerta_stock_minimo == 1) offerLowStockListing();
    if (auto* b = control<QPushButton>(QStringLiteral("cmdnuevo"))) b->setVisible(row_.newButtonShown);
    if (row_.simpleHidesTaxAndSeller && g.tipo_instalacion.left(1).toInt() > 1) {
        for (const char* n : {"Text7", "Label16", "Combo5", "Label6_0", "Tguia", "Torden", "Label39", "Label59"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
    }
    if (!variant_) {
        resetVariantControls();
        if (header_ && row_.typeBoxWaitsForNew) header_->Combo1->setEnabled(false);
        return;
    }
    VariantPanel& v = *variant_;
    if (v.Label45) {
        // The box on its own button is offered unless the installation keeps the entry
        // simple; the one applied by Enter only in the fourth inventory mode.
        const bool simple = g.tipo_instalacion.left(1).toInt() > 0;
        const bool shown =
            !simple && (row_.percentDiscount == PercentDiscountBox::Button || g.modo_inventario == 4);
        v.Label45->setVisible(shown);
        v.Text46->setVisible(shown);
        v.Command26->setVisible(shown && row_.percentDiscount == PercentDiscountBox::Button);
    }
    resetVariantControls();
    if (header_ && row_.typeBoxWaitsForNew) header_->Combo1->setEnabled(false);
}

void DocumentWindow::resetVariantControls()
{
    percentDiscount_ = {};
    if (Text60_) {
        Text60_->clear();
        Text60_->hide();
    }
    if (header_) header_->Combo1->setEnabled(true);
    // The accept button its last press hid is back for the next document.
    if (QPushButton* accept = acceptButton()) accept->show();
    if (!variant_) return;
    VariantPanel& v = *variant_;
    if (v.Frame8) {
        v.Tplazo->clear();
        v.Tvencim->setText(QStringLiteral(" "));
        v.Frame8->setVisible(header_ && header_->Option2->isChecked());
    }
    if (v.Text46) v.Text46->setText(QStringLiteral("0"));
    if (v.Check3) {
        v.Check3->setChecked(false);
        v.Option7->setChecked(true);
        v.Text34->clear();
    }
    doc_.flags.incoming = false;
    if (QPushButton* accept = acceptButton()) accept->show();
    if (search_ && g.ventas_solo_consulta != 1) search_->show();
    updateAcceptButton();
}

QPushButton* DocumentWindow::acceptButton() const { return control<QPushButton>(QStringLiteral("Command5")); }

void DocumentWindow::setIncoming(bool incoming)
{
    if (variant_ && variant_->Check3) variant_->Check3->setChecked(incoming);
}

void DocumentWindow::updateAcceptButton()
{
    updateRepeatButton();
    // Enabled while entered lines wait to be saved; in a window whose accept button
    // saves, also once the document is saved, to start the next one.
    if (QPushButton* accept = acceptButton(); accept && row_.acceptFollowsLines) {
        // A level-3 user never gets it from the lines.
        accept->setEnabled(
            (doc_.flags.save == SaveMark::Pending && !doc_.lines.empty() && SaveRights::levelSaves(g.nivel_usuario)) ||
            (row_.accept == AcceptButton::SaveAndStartNew && doc_.flags.save == SaveMark::Saved));
    }
    updateEditButtons();
}

bool DocumentWindow::computeDueDate()
{
    if (!variant_ || !variant_->Frame8) return true;
    const DueDate::Result r = DueDate::fromTerm(doc_.header.date, variant_->Tplazo->text());
    if (!r) {
        showOutcome(r);
        variant_->Tplazo->setFocus();
        return false;
    }
    doc_.header.dueDate = r.date;
    variant_->Tvencim->setText(r.date.toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

void DocumentWindow::discountByPercent()
{
    if (!variant_ || !variant_->Text46) return;
    const std::optional<Totals::Decimal> p = Totals::decimalFromText(variant_->Text46->text());
    if (!p || p->micros < 0 || p->micros > 100 * Totals::kMicros) {
        msgbox(QStringLiteral("El porcentaje a descontar debe ser un número de 0 a 100."));
        return;
    }
    // The percentage replaces the one taken before: pressing again never compounds.
    const Totals::Decimal before = percentDiscount_;
    percentDiscount_ = *p;
    const Totals::Result r = totals();
    if (!r) {
        percentDiscount_ = before;
        showOutcome(r);
        return;
    }
    computeTotals();
}

bool DocumentWindow::addVariantInput(DocumentSave::SaveInput& input)
{
    if (!variant_) return true;
    VariantPanel& v = *variant_;
    if (v.Frame8 && input.header.terms == HeaderWriter::Terms::Letra) {
        // The due date stored is the one worked out from the term as it stands now.
        if (!computeDueDate()) return false;
        input.header.termDays = DueDate::fromTerm(doc_.header.date, v.Tplazo->text()).days;
        input.header.dueDate = doc_.header.dueDate;
    }
    if (v.Check3) {
        input.flags.incoming = v.Check3->isChecked();
        input.flags.towardStoreSeven = v.Option8->isChecked();
        input.remark = v.Text34->text();
    }
    return true;
}

void DocumentWindow::saveAndStartNew()
{
    QPushButton* accept = acceptButton();
    if (!accept) return;
    // The warehouse guide: saved at once, and a new guide only once it is saved. A
    // guide saved with "&Grabar" is not saved again: the press starts the next one.
    if (doc_.flags.save == SaveMark::Saved) {
        newDocument();
        return;
    }
    if (search_) search_->hide();
    accept->hide();
    save();
    if (doc_.flags.save == SaveMark::Saved) {
        newDocument();
        if (search_) search_->show();
    } else {
        if (search_) search_->show();
        accept->show();
    }
}

void DocumentWindow::acceptSalesOrder()
{
    QPushButton* accept = acceptButton();
    if (!accept) return;
    if (g.variante_ventas == 1) {
        save();
        if (doc_.flags.save != SaveMark::Saved) return;
        newDocument();
        // The quick counter sale goes on under the header just used: it is locked
        // last, once the new document is ready; "&Nuevo" opens it again.
        doc_.flags.headerLocked = true;
        if (header_) header_->setEnabled(false);
        return;
    }
    if (search_) search_->hide();
    accept->hide();
    auto* saveButton = control<QPushButton>(QStringLiteral("Command29"));
    if (row_.acceptEnablesSave && saveButton) saveButton->setEnabled(true);
    if (saveButton) saveButton->setFocus();
    // Where the settings save what is accepted, and at a point of sale, where the order
    // accepted has nothing left to wait for but the cash desk, the save follows at once.
    if (g.modo_series > 1 || handsOverToCashDesk(profile_, DocumentSave::inputFromState(doc_).flags)) {
        if (row_.dueDateFromTerm && header_ && header_->Option2->isChecked() && !computeDueDate()) return;
        save();
    }
}

}  // namespace Documents
