// The search's extras of the document windows: the stock book the searches read
// (STOCK1 / STOCK2), the package or loose-unit choice, the code box with the quantity
// fraction, the barcode panel that turns a serial number into a line, and "&Nuevo",
// which starts the next document only once the one on screen is closed.
#include "common/db.h"
#include "common/dialogs.h"
#include "common/flexgrid.h"
#include "common/forms.h"
#include "common/state.h"
#include "documents/document_panels.h"
#include "documents/document_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Documents {

QString newRefusedMessage() { return QStringLiteral("no se puede hacer una nueva compra"); }
QString newUnsavedQuestion()
{
    return QStringLiteral("El documento tiene líneas sin grabar. ¿Desea empezar un documento nuevo sin grabarlas?");
}

namespace {

// A click on `watched` hides `target` (the code box's strip, the barcode panel's "Cerrar").
class ClickHides : public QObject {
public:
    ClickHides(QObject* parent, QWidget* target) : QObject(parent), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) target_->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* target_;
};

// Puts `widget` just before `target` in whichever box layout of `root` holds it.
void insertBefore(QWidget* root, QWidget* target, QWidget* widget)
{
    for (QBoxLayout* l : root->findChildren<QBoxLayout*>()) {
        const int at = l->indexOf(target);
        if (at < 0) continue;
        l->insertWidget(at, widget);
        return;
    }
}

}  // namespace

void DocumentWindow::buildSearchExtras()
{
    if (!search_) return;
    ProductSearchPanel* s = search_;
    // The two options are one group: a change always toggles STK2.
    connect(s->STK2, &QRadioButton::toggled, this, Forms::guarded([this] { chooseStockBook(); }));
    for (QRadioButton* o : {s->Option3, s->Option4}) {
        if (!o) continue;  // the sales variants sell no packages
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Forms::guard([this] { chooseUnits(); });
        });
    }
    if (row_.codeBox) {
        s->addCodeBox();
        Forms::onEnter({s->Text51}, [this] { searchByCodeBox(); });
        Forms::onEnter({s->Text52}, [this] { fractionQuantity(); });
        s->Picture1->installEventFilter(new ClickHides(s->Picture1, s->Picture1));
        QPushButton* more = addButton(QStringLiteral("Command31"), QStringLiteral("Ver Otros"), [s] {
            s->Picture1->show();
            s->Text51->setFocus();
        });
        insertBefore(s, s->Command42, more);
    }
    if (row_.barcodeButton) {
        const QString enter = QString::fromLatin1(row_.barcodeButton);
        // Here the barcode panel is Frame9 and its "ENTER" may be Command4: the header's
        // bank frame and its bills button, which these windows never offer, give the names up.
        if (header_) {
            header_->Frame9->setObjectName(QStringLiteral("Frame9A"));
            if (header_->Command4->objectName() == enter) header_->Command4->setObjectName(enter + u'A');
        }
        s->addBarcodePanel(enter);
        registerHandler(enter, [this] { searchBySerialNumber(); });
        connect(s->barcodeEnter, &QPushButton::clicked, this, [this, enter] { press(enter); });
        Forms::onEnter({s->Text34}, [this, enter] { press(enter); });
        s->Label66->installEventFilter(new ClickHides(s->Label66, s->Frame9));
    }
}

void DocumentWindow::loadSearchExtras()
{
    if (!search_) return;
    const bool simple = g.tipo_instalacion.left(1).toInt() > 0;
    // Two stock books: the user chooses the one the searches read, until the first line.
    search_->Frame12->setVisible(!profile_.firstStockBookOnly && g.modo_inventario == 2 && !simple);
    {
        const QSignalBlocker block(search_->STK2);
        search_->STK1->setChecked(true);
    }
    doc_.flags.stockBook = StockBook::One;
    // Loose units from the start where the settings sell by the unit.
    if (search_->Option4 && g.modo_series == 2) search_->Option4->setChecked(true);
    if (search_->Picture1) search_->Picture1->hide();
    if (search_->Frame9) search_->Frame9->setVisible(g.modo_inventario == 1);
    showStockBook();
}

void DocumentWindow::resetSearchExtras()
{
    if (!search_) return;
    search_->tgrupo->setCurrentText(QString());
    search_->tsubgrupo->clear();
    if (search_->Text34) search_->Text34->clear();
    // The stock book chosen stays chosen, and may be changed again until the first line.
    doc_.flags.stockBook = search_->STK2->isChecked() ? StockBook::Two : StockBook::One;
    if (search_->Option4 && g.modo_series == 2) search_->Option4->setChecked(true);
    showStockBook();
}

void DocumentWindow::showStockBook()
{
    if (!search_) return;
    const QSignalBlocker block(search_->STK2);
    (doc_.flags.stockBook == StockBook::Two ? search_->STK2 : search_->STK1)->setChecked(true);
    search_->STK1->setEnabled(!doc_.flags.stockBookLocked);
    search_->STK2->setEnabled(!doc_.flags.stockBookLocked);
}

void DocumentWindow::chooseStockBook()
{
    // The document's lines take their stock from one book: once ">>" was pressed it stays.
    if (!doc_.flags.stockBookLocked)
        doc_.flags.stockBook = search_->STK2->isChecked() ? StockBook::Two : StockBook::One;
    showStockBook();
}

void DocumentWindow::chooseUnits()
{
    // The product is taken again for the unit chosen.
    if (!editor_) return;
    doc_.editor.article.clear();
    editor_->Text12->clear();
}

bool DocumentWindow::looseUnits() const { return search_ && search_->Option4 && search_->Option4->isChecked(); }

DocSearch::StockBook DocumentWindow::searchBook() const
{
    return doc_.flags.stockBook == StockBook::Two ? DocSearch::StockBook::Second : DocSearch::StockBook::First;
}

ProductPick DocumentWindow::foundPick(int index) const
{
    const size_t i = size_t(index);
    ProductPick p = found_.at(i);
    if (!search_ || !search_->Option3) return p;  // no unit choice: as the search gave it
    if (looseUnits() && i < foundRows_.size()) return pickOf(foundRows_[i], true);
    p.measureKind = QStringLiteral("medida");
    return p;
}

void DocumentWindow::refreshFound()
{
    // Only a product list is searched again: a serial list stays as the user sees it.
    if (!search_ || !lastSearch_ || searchState_.serialMode()) return;
    const int row = search_->MSFlexGrid4->Row();
    FoundProducts again;
    {
        WaitCursor wait;
        again = lastSearch_();
    }
    if (!again) return;  // the list shown stays; the next search says what failed
    found_ = std::move(again.products);
    foundRows_ = std::move(again.rows);
    listFound();
    if (row > 0 && row < search_->MSFlexGrid4->Rows()) search_->MSFlexGrid4->setRow(row);
}

void DocumentWindow::searchByCodeBox()
{
    if (!search_ || !search_->Text51) return;
    const QString code = search_->Text51->text();
    const DocSearch::StockBook book = searchBook();
    FoundProducts result;
    {
        WaitCursor wait;
        result = Documents::searchByCodeBox(profile_, code, book);
    }
    if (!result) {
        showOutcome(result);
        return;
    }
    found_ = std::move(result.products);
    foundRows_ = std::move(result.rows);
    lastSearch_ = [this, code, book] { return Documents::searchByCodeBox(profile_, code, book); };
    searchState_.show(DocSearch::SearchResult{});  // products again, whatever was listed
    listFound();
    search_->MSFlexGrid4->setColWidth(0, 800);
    search_->MSFlexGrid4->fitColumns();
    // Nothing is taken, even for one row: the user picks it, the focus stays in the box.
}

void DocumentWindow::fractionQuantity()
{
    if (!search_ || !search_->Text52) return;
    const DocSearch::FractionResult r = DocSearch::fractionQuantity(search_->Text53->text(), search_->Text52->text());
    if (!r) {
        showOutcome(r);
        return;
    }
    if (!editor_) return;
    editor_->Text11->setText(r.quantity);
    doc_.editor.quantity = r.quantity;
}

void DocumentWindow::searchBySerialNumber()
{
    if (!search_ || !search_->Text34 || !editor_) return;
    readEditor();
    DocSearch::SearchFilter filter = searchFilterOf(profile_);
    filter.book = searchBook();
    filter.unitChoice = search_->Option3 != nullptr;
    const DocSearch::AcceptInput input{.looseUnits = looseUnits(), .discount = editor_->TxtDesc->text()};
    DocSearch::SerialNumberAcceptance found;
    {
        WaitCursor wait;
        found = DocSearch::bySerialNumber(Db::get(QStringLiteral("daz")), filter, search_->Text34->text(), input);
    }
    // Refused: the number stays in the box to be corrected.
    if (!found) {
        showOutcome(found);
        return;
    }
    const ProductPick pick = pickOfSerialNumber(found);
    const Outcome taken = takeProduct(doc_, editorConfig_, pick);
    showOutcome(taken);
    if (!taken) return;
    picked_ = pick;
    showEditor();
    press(QStringLiteral("Command23"));
    search_->Text34->clear();
}

bool DocumentWindow::entering() const { return header_ ? header_->isEnabled() : !doc_.flags.headerLocked; }

void DocumentWindow::startNewDocument()
{
    // The document being entered keeps its lines and can still be saved.
    if (!row_.newWhileEntering && entering()) {
        msgbox(newRefusedMessage(), Msg::Information);
        return;
    }
    // Lines added after the save (or in a window that takes "&Nuevo" at any time) are
    // dropped only when the user says so.
    if (doc_.flags.save == SaveMark::Pending && !doc_.lines.empty() &&
        msgbox(newUnsavedQuestion(), Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return;
    newDocument();
}

}  // namespace Documents
