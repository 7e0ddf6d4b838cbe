// The earlier document windows' actions: the header's type and number, the party,
// the lines, the totals, the save, the print and the preview.
#include "earlier/earlier_window.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/payment_codes.h"
#include "documents/print/document_print.h"
#include "documents/save/document_open.h"
#include "documents/save/save_rights.h"
#include "documents/windows/document_window.h"
#include "earlier/earlier_print.h"
#include "earlier/earlier_products.h"
#include "earlier/earlier_save.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "partners/parties.h"
#include "partners/party_combo.h"
#include "print/preview.h"
#include "print/printer.h"
#include "stock/stock_row.h"
#include "values/date_box.h"
#include "values/money_text.h"

#include <QComboBox>
#include <cmath>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace Earlier {

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The anonymous customer the sales window starts every document with.
Customer anonymousCustomer()
{
    Customer c;
    c.id = QStringLiteral("10000");
    c.name = anonymousName();
    c.ruc = taxNumberFiller();
    return c;
}


}  // namespace

Totals::Result EarlierWindow::figures() const { return Earlier::totals(d_, taxRate_); }

// ---------------------------------------------------------------------------------------
// Header.

void EarlierWindow::typeChosen()
{
    if (!isSavedType(Combo1_->currentText())) msgbox(msgWrongType(), Msg::OKOnly, QStringLiteral("Advertencia"));
    runHandler(QStringLiteral("Command1"));
}

void EarlierWindow::applyType()
{
    // The party boxes start again for the type; a Boleta shows no tax.
    d_.typeName = Combo1_->currentText();
    d_.doc.header.customer = row_.kind == Kind::Sale ? anonymousCustomer() : Customer{};
    Combo6_->setCurrentIndex(-1);
    showParty();
    Text3_->clear();
    const bool factura = d_.typeName == kFactura;
    if (factura || d_.typeName == kBoleta) {
        // A Factura shows the tax again after a Boleta hid it.
        Label16_->setVisible(factura);
        Text7_->setVisible(factura);
        if (row_.kind != Kind::Sale) {
            Label17_->setVisible(factura);
            Text8_->setVisible(factura);
        }
    }
    proposeNumber();
    computeTotals();
}

void EarlierWindow::proposeNumber()
{
    // The number shown is what the save would take now; the save takes its own.
    d_.typeName = Combo1_->currentText();
    qint64 number = 0;
    try {
        number = EarlierSave::proposedNumber(daz(), d_);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
    }
    d_.doc.header.number = number;
    Label14_->setText(number > 0 ? QString::number(number) : QString());
}

void EarlierWindow::showParty()
{
    const Customer& c = d_.doc.header.customer;
    Text2_->setText(c.id);
    Text28_->setText(c.address);
    Text10_->setText(c.phone);
    Text19_->setText(c.fax);
    Text4_->setText(c.ruc);
    Text41_->setText(c.name);
    Label31_->setText(c.discount.thousandths ? percentPlainText(c.discount) + QStringLiteral(" %") : QString());
}

void EarlierWindow::takeParty(const PartyPick& pick)
{
    if (pick.kind == PartyKind::Seller) {
        d_.doc.header.seller = {pick.id, pick.nombre};
        Text39_->setText(pick.id);
        Text3_->setText(pick.nombre);
        Text12_->setFocus();
        return;
    }
    if (pick.kind != row_.party) return;
    Customer c;
    c.id = pick.id;
    c.name = pick.nombre;
    c.address = pick.direccion;
    c.phone = pick.telefono;
    c.fax = pick.fax;
    c.ruc = pick.ruc;
    if (const auto pct = parsePercent(pick.descuento.trimmed(), QString())) c.discount = *pct.value;
    d_.doc.header.customer = c;
    showParty();
    // A supplier's representative goes beside it, after a blank.
    if (pick.kind == PartyKind::Supplier) Text3_->setText(u' ' + pick.representante);
    parties_->show(pick.id, pick.nombre);
    if (isVisible()) raise();
    (row_.kind == Kind::Purchase ? static_cast<QWidget*>(Text40_) : Text12_)->setFocus();
}

void EarlierWindow::chooseParty()
{
    // The row chosen, by its key: two suppliers of one name stay two.
    const std::optional<QString> chosen = parties_->chosenId();
    if (!chosen) return;
    if (const std::optional<PartyPick> pick = Parties::findById(row_.party, *chosen)) takeParty(*pick);
}

void EarlierWindow::chooseSeller()
{
    const int i = Combo5_->currentIndex();
    if (i < 0) return;
    if (const std::optional<PartyPick> pick = Parties::findById(PartyKind::Seller, Combo5_->itemData(i).toString()))
        takeParty(*pick);
}

Outcome EarlierWindow::readHeader()
{
    const DateBox::Read date = DateBox::read(txtfecha_->text(), QStringLiteral("La fecha"));
    if (date) d_.doc.header.date = *date.date;
    d_.typeName = Combo1_->currentText();
    d_.supplierDocument = Text40_->text().trimmed();
    d_.termsText = Combo2_->currentText();
    d_.formText = Combo4_->currentText();
    d_.paid = !Option2_->isChecked();
    d_.doc.header.credit = !d_.paid;
    if (d_.doc.header.seller.id.isEmpty() && row_.kind == Kind::Sale) d_.doc.header.seller.id = Text39_->text();
    // The due date is the one "Fecha vencimto" shows: today until a payment term moves it.
    if (row_.kind == Kind::Sale)
        if (const QDate due = QDate::fromString(Label51_->text().trimmed(), kDateFormat); due.isValid())
            d_.doc.header.dueDate = due;
    return date ? Outcome{} : Outcome::refused(date.message);
}

void EarlierWindow::showDueDate()
{
    // The due date counts from the document's date.
    readHeader();
    d_.doc.header.dueDate = PaymentCodes::dueDate(d_.doc.header.date, Combo2_->currentText());
    Label51_->setText(d_.doc.header.dueDate.toString(kDateFormat));
}

void EarlierWindow::currencyEnter()
{
    const Outcome r = switchCurrency(d_, currencyNamed(Combo3_->currentText()), rate_);
    if (!r) {
        Combo3_->setCurrentText(d_.doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares")
                                                                            : QStringLiteral("Soles"));
        showOutcome(r);
        return;
    }
    drawGrid();
    runHandler(QStringLiteral("CMDCALCULAR"));
}

void EarlierWindow::convertToSoles()
{
    const Outcome r = toSoles(d_, rate_);
    showOutcome(r);
    if (!r) return;
    Combo3_->setCurrentText(QStringLiteral("Soles"));
    drawGrid();
    computeTotals();
}

void EarlierWindow::newDocument()
{
    startNew(d_);
    Combo5_->setCurrentIndex(-1);
    Text3_->clear();
    Text40_->clear();
    Text34_->clear();
    Frame1_->setEnabled(true);
    Combo3_->setEnabled(true);
    showEditor();
    showModifying();
    drawGrid();
    updateButtons();
    applyType();
    control<QPushButton>(QStringLiteral("Command2"))->setFocus();
}

void EarlierWindow::clearLines()
{
    clear(d_);
    Frame1_->setEnabled(true);
    Combo3_->setEnabled(true);
    control<QPushButton>(QStringLiteral("Command2"))->setEnabled(true);
    showEditor();
    showModifying();
    drawGrid();
    computeTotals();
    updateButtons();
    proposeNumber();
}

void EarlierWindow::updateButtons()
{
    // Once saved the buttons stay as the save left them.
    if (d_.saved()) return;
    const bool lines = !d_.doc.lines.empty();
    for (const char* n : {"Command3", "Command13", "Command9"})
        if (row_.handlers.contains(QString::fromLatin1(n)))
            control<QPushButton>(QString::fromLatin1(n))->setEnabled(lines);
    const bool maySave = row_.kind != Kind::Sale || SaveRights::levelSaves(g.nivel_usuario);
    control<QPushButton>(QStringLiteral("Command5"))->setEnabled(lines && maySave);
    if (Toolbar1_) {
        const QList<QAction*> actions = Toolbar1_->actions();
        for (int i : {0, 1, 3, 4}) actions.at(i)->setEnabled(lines);
    }
}

void EarlierWindow::lockAfterSave()
{
    Frame1_->setEnabled(false);
    for (const char* n : {"Command2", "Command3", "Command13", "Command5"})
        control<QPushButton>(QString::fromLatin1(n))->setEnabled(false);
    for (const char* n : {"Command20"})
        if (auto* b = control<QPushButton>(QString::fromLatin1(n))) b->setEnabled(false);
}

void EarlierWindow::toolbarCommand(const QString& key)
{
    if (row_.toolbar != Toolbar::Commands) return;
    if (key == QLatin1String("Grabar")) {
        runHandler(QStringLiteral("Command5"));
    } else if (key == QLatin1String("Limpiar")) {
        runHandler(QStringLiteral("cmdlimpiar"));
    } else if (key == QLatin1String("Nuevo")) {
        runHandler(QStringLiteral("cmdnuevo"));
    } else if (key == QLatin1String("Vista previa")) {
        runHandler(QStringLiteral("Command17"));
    } else if (key == QLatin1String("Imprimir")) {
        msgbox(msgPrintFormat());
    } else if (key == QLatin1String("Ayuda")) {
        Forms::show(Win::frmayud);
    } else if (key == QLatin1String("Salir")) {
        runHandler(QStringLiteral("Command12"));
    } else if (key == QLatin1String("Opciones")) {
        Text42_->setText(rate_.micros > 0 ? Totals::decimalText(rate_) : QString());
        Frame4_->show();
    } else if (key == QLatin1String("Boleta") || key == QLatin1String("Factura")) {
        if (!Frame1_->isEnabled()) return;
        Combo1_->setCurrentText(key);
        runHandler(QStringLiteral("Command1"));
    }
}

// ---------------------------------------------------------------------------------------
// Line editor.

void EarlierWindow::takePick(const PurchasePick& pick)
{
    readEditor();
    LineEditor& e = d_.doc.editor;
    // A pick without a price leaves the price box empty.
    e.unitPrice.clear();
    takePickInto(e, pick, u'S');
    // The sales window sells at the sale price; loose units keep the price typed.
    if (row_.kind == Kind::Sale && pick.precio) {
        try {
            if (const auto pv = salePrice(daz(), pick.id_articulo)) e.unitPrice = *pv;
        } catch (const DbError& err) {
            ErrorLog::write(QString::fromUtf8(err.what()));
        }
    }
    showEditor();
    Text43_->setText(pick.stock);
    if (isVisible()) raise();
    Text11_->setFocus();
    Text11_->selectAll();
}

void EarlierWindow::takeServiceLine(const ServiceLineFields& line)
{
    readEditor();
    LineEditor& e = d_.doc.editor;
    takeServiceInto(e, line);
    e.measureKind.clear();
    showEditor();
    Text43_->clear();
    Show();
    Text11_->setFocus();
    Text11_->selectAll();
}

void EarlierWindow::openAddPicker()
{
    WaitCursor busy;
    endModify();
    Text38_->setText(QStringLiteral("agregar"));
    g.destino_busqueda = QString::fromLatin1(row_.addMode);
    g.consulta_busqueda = QStringLiteral("precios");
    Forms::show(row_.addPicker);
}

void EarlierWindow::descriptionEnter()
{
    if (row_.kind == Kind::Sale) {
        g.destino_busqueda = QStringLiteral("venta");
        g.consulta_busqueda = QStringLiteral("precios");
        Forms::show(Win::frm_kardex2);
        return;
    }
    // The product of that description, or the earlier picker, which hands its pick here.
    WaitCursor busy;
    readEditor();
    if (const auto found = productByDescription(daz(), row_.kind, Text12_->text())) {
        takePick(*found);
        return;
    }
    g.destino_busqueda = QStringLiteral("compra");
    Forms::show(Win::frm_kardex2a);
}

void EarlierWindow::openServices()
{
    g.tabla_edicion = QStringLiteral("ventas");
    if (!Forms::show(Win::frm_servicios)) return;
    if (auto* picker = dynamic_cast<ServiceLinePicker*>(Forms::loaded(Win::frm_servicios))) picker->setTaker(this);
}

void EarlierWindow::readEditor()
{
    readLineBoxes(d_.doc.editor, row_.kind != Kind::SmallPurchase);
}

void EarlierWindow::showEditor()
{
    showLineBoxes(d_.doc.editor);
}

LineContext EarlierWindow::lineContext() const
{
    LineContext ctx;
    ctx.rateMicros = rate_.micros;
    // The stock the picker showed with the product; a box without a number is none.
    const auto stock = parseQuantity(Text43_->text().trimmed(), QString());
    ctx.stock.available = stock ? *stock.value : Quantity{};
    // A line taken back for a change brings no figure of the picker: the product's stock
    // where the line takes it from, as stored now.
    const QString product = Text31_->text().trimmed();
    if (!stock && row_.kind == Kind::Sale && !product.isEmpty()) {
        const QString use = Text15_->text().trimmed();
        const StockRow::Found found = StockRow::require(
            daz(), {product, Text32_->text().trimmed(), use.isEmpty() ? StockRow::mainUse() : use},
            QStringLiteral("la existencia del producto"));
        if (found.row) ctx.stock.available = {std::llround(StockRow::amount(found.row->stock_actual) * 1000.0)};
    }
    return ctx;
}

void EarlierWindow::acceptLine()
{
    readEditor();
    readHeader();
    // Until the first line the document's currency is what the box shows.
    if (d_.doc.lines.empty() && !d_.doc.flags.currencyLocked)
        d_.doc.header.currency = currencyNamed(Combo3_->currentText());
    const AcceptOutcome r = accept(d_, lineContext());
    if (!r) {
        showEditor();
        showOutcome(r);
        return;
    }
    // The sales window's currency stays as the first line fixed it.
    if (row_.kind == Kind::Sale) Combo3_->setEnabled(false);
    Text38_->setText(r.handed == AcceptOutcome::Handed::Modified ? QStringLiteral("no modificar")
                                                                 : QStringLiteral("agregar"));
    Text18_->setText(QStringLiteral("grabar"));
    Text43_->setText(QStringLiteral("stock actual"));
    showEditor();
    showModifying();
    drawGrid();
    computeTotals();
    if (row_.handlers.contains(QStringLiteral("cmdmanejador"))) updateButtons();
    showOutcome(r);
    Text12_->setFocus();
}

void EarlierWindow::modifyLine()
{
    WaitCursor busy;
    const Outcome r = modify(d_, lineContext(), grid_->Row());
    showOutcome(r);
    if (!r) return;
    Text38_->setText(QStringLiteral("modificar"));
    showEditor();
    showModifying();
    Text12_->setFocus();
}

void EarlierWindow::endModify()
{
    if (d_.doc.modifying) Earlier::endModify(d_);
    if (Text38_->text() == QLatin1String("modificar")) Text38_->setText(QStringLiteral("no modificar"));
    showModifying();
}

void EarlierWindow::showModifying()
{
    const bool modifying = d_.doc.modifying.has_value();
    Label46_->setVisible(modifying);
    control<QPushButton>(QStringLiteral("Command22"))->setVisible(modifying);
    if (row_.handlers.contains(QStringLiteral("Command2")))
        control<QPushButton>(QStringLiteral("Command2"))->setEnabled(!modifying && !d_.saved());
}

void EarlierWindow::deleteLine()
{
    const Outcome r = remove(d_, grid_->Row());
    showOutcome(r);
    if (!r) return;
    showModifying();
    drawGrid();
    computeTotals();
    updateButtons();
}

void EarlierWindow::lineDiscount()
{
    readEditor();
    const Outcome r = computeLineDiscount(d_.doc);
    showOutcome(r);
    if (r) Text35_->setText(d_.doc.editor.discount);
    Text35_->setFocus();
}

// ---------------------------------------------------------------------------------------
// Grid and totals.

void EarlierWindow::drawGrid()
{
    static const char* const kHeaders[] = {"Lin",          " Designacion", " Marca",     "Cantidad",
                                           "Precio Unit.", "% Desc.",      "Descuento",  "Parcial",
                                           "id_articulo",  "uso",          "unid medida"};
    const bool sale = row_.kind == Kind::Sale;
    const int lines = int(d_.doc.lines.size());
    // One row past the last line stays free, whatever the number of lines.
    grid_->setRows(lines + 2);
    grid_->setFixedRows(1);
    for (int c = 0; c < row_.gridColumns; ++c)
        grid_->setTextMatrix(0, c, c == 2 && sale ? QStringLiteral(" Local") : QString::fromLatin1(kHeaders[c]));
    const auto money = [this](Cents c) { return row_.amountsFixed ? centsText(c) : Money::plainText(c); };
    for (int i = 0; i < lines; ++i) {
        const Line& l = d_.doc.lines[size_t(i)];
        const QStringList cells = {quantityText(l.quantity),
                                   l.article,
                                   l.store,
                                   quantityText(l.quantity),
                                   money(l.unitPrice),
                                   percentPlainText(l.discountPercent),
                                   money(l.discount),
                                   money(l.amount()),
                                   l.productId,
                                   l.use,
                                   l.measureKind};
        for (int c = 0; c < row_.gridColumns; ++c) grid_->setTextMatrix(i + 1, c, cells.at(c));
    }
    for (int c = 0; c < row_.gridColumns; ++c) grid_->setTextMatrix(lines + 1, c, QString());
    grid_->setColWidth(0, 2);
    grid_->setColWidth(1, sale ? 3600 : 2800);
    if (sale) grid_->setColWidth(2, 2);
    if (grid_->Row() < 1) grid_->setRow(1);
}

void EarlierWindow::computeTotals()
{
    const Totals::Result t = figures();
    if (!t) {
        showOutcome(t);
        return;
    }
    Text6_->setText(Totals::moneyText(t.subTotal));
    Text36_->setText(Totals::moneyText(t.lineDiscounts));
    Text7_->setText(Totals::moneyText(t.tax));
    Text8_->setText(Totals::moneyText(t.total));
    Label16_->setText(taxCaption(taxRate_));
}

// ---------------------------------------------------------------------------------------
// Save, print, preview.

EarlierSave::Input EarlierWindow::saveInput() const
{
    EarlierSave::Input in;
    in.store = g.cod_local_predefinido;
    in.user = g.nombre_usuario;
    in.exchangeRate = rate_;
    in.taxRate = taxRate_;
    in.userLevel = g.nivel_usuario;
    return in;
}

void EarlierWindow::save()
{
    // The save decides what it refuses; nothing modal runs while it writes.
    if (const Outcome header = readHeader(); !header) {
        showOutcome(header);
        txtfecha_->setFocus();
        return;
    }
    EarlierSave::Result r;
    {
        WaitCursor busy;
        r = EarlierSave::run(daz(), d_, saveInput());
    }
    if (!r) {
        // Nothing was saved: the window keeps its lines and can save again.
        showOutcome(r);
        return;
    }
    EarlierSave::markSaved(d_, r);
    d_.doc.flags.save = SaveMark::Saved;
    d_.doc.flags.headerLocked = true;
    Label14_->setText(QString::number(r.number));
    Text18_->setText(QStringLiteral("grabo"));
    lockAfterSave();
    if (r.notices.isEmpty())
        msgbox(savedMessage(r.number));
    else
        showOutcome(r);
}

void EarlierWindow::runHiddenWriter(EarlierSave::HiddenWriter writer)
{
    if (const Outcome header = readHeader(); !header) {
        showOutcome(header);
        return;
    }
    const EarlierSave::Result r = EarlierSave::runHidden(daz(), d_, saveInput(), writer);
    showOutcome(r);
}

void EarlierWindow::print()
{
    readHeader();
    EarlierPrint::Boxes boxes;
    boxes.guideNumber = Text34_->text();
    boxes.representative = Text3_->text();
    printLayout(EarlierPrint::printout(d_, taxRate_, boxes, Printer().ScaleHeight()));
}

void EarlierWindow::preview()
{
    readHeader();
    EarlierPrint::Boxes boxes;
    boxes.guideNumber = Text34_->text();
    boxes.representative = Text3_->text();
    const PrintLayout drawing = EarlierPrint::preview(d_, taxRate_, boxes);
    if (!drawing) {
        showOutcome(drawing);
        return;
    }
    PreviewWindow* shown = documentPreview();
    shown->preview()->clear();
    drawLayout(drawing, *shown->preview());
    // Its "Imprimir" prints the document it drew, on this window's paper form.
    const EarlierDocument drawn = d_;
    const Totals::Decimal rate = taxRate_;
    shown->setPrintSource(Forms::guarded(
        [drawn, rate, boxes] { printLayout(EarlierPrint::printout(drawn, rate, boxes, Printer().ScaleHeight())); }));
    shown->show();
    shown->raise();
}

void registerEarlierWindows()
{
    for (const EarlierWindowRow& row : earlierWindowRows())
        Forms::registerForm(row.name, [row] { return new EarlierWindow(row); });
}

}  // namespace Earlier

namespace Earlier {

Outcome EarlierWindow::openSaved(const Documents::DocKey& key, const Documents::OpenOptions&)
{
    Show();  // a window loaded now sets itself up first
    if (row_.kind != Kind::Sale) return Outcome::refused(DocumentOpen::msgNotFound());
    // The sale being entered here goes only when the user says so.
    if (!Documents::mayDropUnsavedLines(d_.doc, Documents::newUnsavedQuestion())) return Outcome::refused({});
    DocumentOpen::Opened opened = DocumentOpen::open(daz(), EarlierSave::saleProfile(), key);
    if (!opened) return std::move(static_cast<Outcome&>(opened));
    newDocument();
    d_.doc = std::move(opened.doc);
    d_.typeName = displayName(key.type);
    d_.doc.flags.save = SaveMark::Saved;
    d_.doc.flags.headerLocked = true;
    Combo1_->setCurrentText(d_.typeName);
    Label14_->setText(QString::number(key.number));
    txtfecha_->setText(d_.doc.header.date.toString(kDateFormat));
    Combo3_->setCurrentText(d_.doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares")
                                                                          : QStringLiteral("Soles"));
    Text39_->setText(d_.doc.header.seller.id);
    Text3_->setText(d_.doc.header.seller.name);
    showParty();
    drawGrid();
    computeTotals();
    Text18_->setText(QStringLiteral("grabo"));
    lockAfterSave();
    return {};
}

}  // namespace Earlier
