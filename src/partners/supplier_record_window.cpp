/*
 * Builds a window that edits one record at a time from a configured list of boxes, then a supplier
 * version of it with three drop-down lists. Form_Load fetches the record numbers into ids_, pos_
 * marks the current one, and the boxes are filled through the virtual readRow. Adding and editing
 * only switch the state and enable the boxes; nothing is written until accept calls addRow or
 * updateRow. Each change of state goes through enterState, which keeps boxes, buttons and lists in
 * agreement.
 */
#include "partners/supplier_record_window.h"

#include "forms/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString msgAskDelete() { return QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"); }

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

}  // namespace

// ---- The template ----------------------------------------------------------------------

RecordEditor::RecordEditor(RecordEditorConfig config) : Form(config.name.str()), config_(std::move(config))
{
    setWindowTitle(config_.title);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);

    dataFrame_ = frame(this, QStringLiteral("Frame1"), QStringLiteral("Datos"));
    fields_ = new QGridLayout(dataFrame_);
    fields_->setVerticalSpacing(2);
    // At least one box per row, since the row and column below divide by it.
    const int perRow = std::max(1, config_.boxesPerRow);
    for (int b = 0; b < int(config_.boxes.size()); ++b) {
        auto* box = new QLineEdit(dataFrame_);
        box->setObjectName(QStringLiteral("Text1_%1").arg(b));
        if (config_.boxes[b].limit > 0) box->setMaxLength(config_.boxes[b].limit);
        box->setEnabled(false);
        // A box takes three grid columns: caption, box and an empty one. With two per row, box 5
        // lands in row 2, its caption in column 3 and the box in column 4.
        const int row = b / perRow, col = (b % perRow) * 3;
        fields_->addWidget(new QLabel(config_.boxes[b].caption, dataFrame_), row, col);
        fields_->addWidget(box, row, col + 1);
        text1_.push_back(box);
    }
    left->addWidget(dataFrame_);

    // The four move buttons, side by side under the boxes.
    frame2_ = new QWidget(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* moves = new QHBoxLayout(frame2_);
    const char* moveCaptions[] = {"]<", "<", ">", ">["};
    const char* moveTips[] = {"PRIMER REGISTRO", "RETROCEDER", "AVANZAR", "ULTIMO REGISTRO"};
    for (int i = 0; i < 4; ++i) {
        // The index is also the code move() acts on: 0 first, 1 back, 2 forward, 3 last.
        QPushButton* b = addButton(QStringLiteral("cmdMover_%1").arg(i), QString::fromLatin1(moveCaptions[i]),
                                   [this, i] { move(i); });
        b->setToolTip(QString::fromLatin1(moveTips[i]));
        moves->addWidget(b);
    }
    moves->addStretch();
    left->addWidget(frame2_);

    side_ = new QWidget(this);
    auto* right = new QVBoxLayout(side_);
    right->setContentsMargins(0, 0, 0, 0);
    fraMenu_ = frame(side_, QStringLiteral("fraMenu"), QStringLiteral("Opciones"));
    auto* menu = new QVBoxLayout(fraMenu_);
    menu->addWidget(addButton(QStringLiteral("cmdMenu_0"), QStringLiteral("Adicionar"), [this] { add(); }));
    menu->addWidget(addButton(QStringLiteral("cmdMenu_1"), QStringLiteral("Editar"), [this] { edit(); }));
    menu->addWidget(addButton(QStringLiteral("cmdMenu_2"), QStringLiteral("Eliminar"), [this] { remove(); }));
    menu->addWidget(addButton(QStringLiteral("cmdMenu_4"), config_.salir, [this] { Unload(); }));
    right->addWidget(fraMenu_);
    fraGrabar_ = frame(side_, QStringLiteral("fraGrabar"), QStringLiteral("Grabar"));
    auto* save = new QVBoxLayout(fraGrabar_);
    save->addWidget(addButton(QStringLiteral("cmdGrabar_0"), config_.accept, [this] { accept(); }));
    save->addWidget(addButton(QStringLiteral("cmdGrabar_1"), config_.cancel, [this] { cancel(); }));
    // The window starts in Browsing without a call to enterState, so the starting look is set by
    // hand here.
    fraGrabar_->hide();
    right->addWidget(fraGrabar_);
    right->addStretch();
    top->addWidget(side_);

    if (config_.escapeCancels) {
        escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape_->setEnabled(false);
        connect(escape_, &QShortcut::activated, this,
                Forms::guarded([this] { runHandler(QStringLiteral("cmdGrabar_1")); }));
    }
}

// The rows are read here and not in the constructor, because browseIds and readRow are pure
// virtual and the derived class does not exist yet while the base is built.
void RecordEditor::Form_Load()
{
    centerOnScreen();
    browse(browseIds());
    mostrar_registro();
}

qint64 RecordEditor::currentId() const { return pos_ >= 0 && pos_ < ids_.size() ? ids_[pos_] : 0; }

QStringList RecordEditor::boxes() const
{
    QStringList out;
    for (const QLineEdit* b : text1_) out << b->text();
    return out;
}

void RecordEditor::setBoxes(const QStringList& texts)
{
    // value(b) gives an empty text past the end, so an empty list blanks all the boxes.
    for (int b = 0; b < int(text1_.size()); ++b) text1_[b]->setText(texts.value(b));
}

void RecordEditor::mostrar_registro() { setBoxes(currentId() ? readRow(currentId()) : QStringList()); }

void RecordEditor::browse(const QList<qint64>& ids, qint64 id)
{
    ids_ = ids;
    // An id that is not found gives -1, raised to the first row. With ids 3, 7 and 9, id 7 gives
    // pos_ 1 and id 0 gives pos_ 0; id 8 gives 0 here and -1 after the next line.
    pos_ = ids_.isEmpty() ? -1 : std::max(0, int(ids_.indexOf(id)));
    if (id && !ids_.contains(id)) pos_ = -1;  // the saved record lies outside the browsed rows
}

void RecordEditor::showOutcome(const Outcome& outcome)
{
    for (const QString& text : outcome.texts()) msgbox(text);
}

void RecordEditor::enterState(State state)
{
    // Set first, because stateChanged in a derived class reads it through state().
    state_ = state;
    const bool editing = state != State::Browsing;
    for (QLineEdit* b : text1_) b->setEnabled(editing);
    stateChanged();
    frame2_->setEnabled(!editing);
    fraMenu_->setVisible(!editing);
    fraGrabar_->setVisible(editing);
    if (escape_) escape_->setEnabled(editing);
    if (editing && !text1_.empty()) text1_[0]->setFocus();
}

// pos_ stays on the row shown before, so cancel can bring that row back.
void RecordEditor::add()
{
    operacion_ = QStringLiteral("ADD");
    setBoxes({});
    enterState(State::Adding);
}

void RecordEditor::edit()
{
    // Without a current row there is nothing to edit.
    if (!currentId()) return;
    operacion_ = QStringLiteral("UPDATE");
    enterState(State::Editing);
}

void RecordEditor::remove()
{
    if (!currentId()) return;
    // The second button, No, is the default, so a stray Enter keeps the record.
    if (msgbox(msgAskDelete(), Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Mensaje")) !=
        Msg::Yes)
        return;
    const Outcome out = removeRow(currentId());
    showOutcome(out);
    if (!out.ok) return;
    // Without an id the first remaining row becomes current, or none when the list is empty.
    browse(browseIds());
    mostrar_registro();
}

void RecordEditor::accept()
{
    const QStringList typed = boxes();
    qint64 id = currentId();
    // The operation decides, not currentId: while adding, pos_ still points at the row shown
    // before, which an update would overwrite.
    if (operacion_ == QLatin1String("ADD")) {
        const Parties::SaveOutcome out = addRow(typed);
        showOutcome(out);
        // A refused save leaves the state alone, so the typed texts stay in the boxes to be
        // corrected.
        if (!out.ok) return;
        id = out.id;
    } else {
        if (!id) return;
        const Outcome out = updateRow(id, typed);
        showOutcome(out);
        if (!out.ok) return;
    }
    // The boxes are filled from the typed texts, not read back. The numbers are then fetched
    // again, because a new row is not in the old list.
    setBoxes(saved(typed));
    browse(browseIds(), id);
    enterState(State::Browsing);
}

void RecordEditor::cancel()
{
    enterState(State::Browsing);
    mostrar_registro();
}

// A step goes past the end first and is then pulled back: with 5 rows, forward from pos_ 4 gives
// 5, beyond last (4), so pos_ returns to 4 and the message appears.
void RecordEditor::move(int how)
{
    if (currentId()) {
        const int last = int(ids_.size()) - 1;
        if (how == 0) pos_ = 0;
        if (how == 3) pos_ = last;
        if (how == 1 && --pos_ < 0) {
            pos_ = 0;
            msgbox(QStringLiteral("PRIMER REGISTRO"), Msg::Information, QStringLiteral("Mensaje"));
        }
        if (how == 2 && ++pos_ > last) {
            pos_ = last;
            msgbox(QStringLiteral("ULTIMO REGISTRO"), Msg::Information, QStringLiteral("Mensaje"));
        }
    }
    mostrar_registro();
}

// ---- The supplier editor ---------------------------------------------------------------

namespace {

// The order here numbers the boxes, so it has to match Suppliers::Card::columns(); the constructor
// below also picks boxes 4, 10 and 18 by position.
RecordEditorConfig supplierEditor()
{
    // The tax number box takes a whole RUC (11 digits): the pick list hands on what is kept.
    const std::pair<const char*, int> boxes[] = {
        {"NOMBRE", 50},    {"SIGLAS", 20},          {"DIRECCION", 50},  {"CODIGO POSTAL", 3}, {"COD. VEND.", 3},
        {"TELEFONO", 15},  {"TELEFONO", 15},        {"FAX", 15},        {"FAX", 15},          {"RUC", 11},
        {"TIPO", 1},       {"REPRESENTANTE 1", 50}, {"HORARIO", 30},    {"TELEFONO", 12},     {"REPRESENTANTE 2", 50},
        {"HORARIO", 30},   {"TELEFONO", 12},        {"% DESCUENTO", 0}, {"TIPO PAGO", 10},    {"RAZON FABRICA", 50},
        {"DIRECCION", 50}, {"MONTO CRED.", 50},     {"MONTO ACUM.", 50}};
    RecordEditorConfig c{.name = Win::frmproveedores1, .title = QStringLiteral("PROVEEDORES"), .boxesPerRow = 2};
    for (const auto& [caption, limit] : boxes) c.boxes.push_back({QString::fromLatin1(caption), limit});
    return c;
}

}  // namespace

SupplierRecordWindow::SupplierRecordWindow() : RecordEditor(supplierEditor())
{
    // The lists beside the seller code, the type and the payment terms.
    const struct {
        int box;
        QStringList items;
    } lists[] = {{4, {"C1", "C2"}}, {10, {"A", "B", "C"}}, {18, {"CREDITO", "CONTADO"}}};
    for (int i = 0; i < 3; ++i) {
        auto* combo = new QComboBox(dataFrame_);
        combo->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        combo->addItems(lists[i].items);
        combo->setCurrentIndex(-1);
        combo->setEnabled(false);
        // The list sits to the right of its box, in the box's cell.
        QLineEdit* box = text1_[lists[i].box];
        int row = 0, col = 0, rows = 0, cols = 0;
        // The cell is looked up before the box leaves the grid; afterwards indexOf would not find
        // it.
        fields_->getItemPosition(fields_->indexOf(box), &row, &col, &rows, &cols);
        fields_->removeWidget(box);
        auto* pair = new QWidget(dataFrame_);
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        // The box becomes a child of pair, but text1_ still points at it, so the base class goes
        // on filling and enabling it.
        h->addWidget(box);
        h->addWidget(combo);
        fields_->addWidget(pair, row, col);
        // activated fires only when the user picks an item. stateChanged sets the index to -1 from
        // code, and reacting to that would wipe the text of the box.
        connect(combo, &QComboBox::activated, this,
                Forms::guarded([box, combo] { box->setText(combo->currentText()); }));
        combos_.push_back(combo);
    }
    resize(900, 520);
}

void SupplierRecordWindow::stateChanged()
{
    const bool editing = state() != State::Browsing;
    for (QComboBox* c : combos_) {
        if (!editing) c->setCurrentIndex(-1);
        c->setEnabled(editing);
    }
}
