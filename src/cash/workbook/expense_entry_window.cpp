/*
 * Routes the keys of the grid, the two text boxes and the two in-cell editors through eventFilter,
 * which picks the action by the watched widget, the key and, for Enter in the grid, the edit
 * switch. fillList loads the types into the grid and their keys into keys_ in one order, so
 * renaming and deleting reach a type by its key and not by its name. After a commit or a deletion
 * the list is read again instead of being patched. Command2_Click gathers the boxes and the day
 * taken at load into one expense, and closes the window only when the posting succeeds.
 */
#include "cash/workbook/expense_entry_window.h"

#include "base/clock.h"
#include "cash/workbook/expense_entry.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter, so both
// are tested.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

ExpenseEntryWindow::ExpenseEntryWindow() : Form(Win::frm_edicion_caja1.str())
{
    setWindowTitle(QStringLiteral("Gastos / Ingresos"));
    auto* layout = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);

    auto* instructions = new QVBoxLayout;
    for (const char* text :
         {"Para modificar o agregar una linea debe dar click en Editar=si",
          "Para grabar los cambios realizados debe pulsar ENTER. Si quiere borrar una linea debe pulsar la tecla "
          "\"delete\".",
          "Si quiere poner algo que no figura en la lista, debe escribir en la barra blanca de abajo."}) {
        auto* label = named<QLabel>(this, QStringLiteral("Label5"), QString::fromLatin1(text));
        label->setWordWrap(true);
        label->setFont(bold);
        instructions->addWidget(label);
    }
    layout->addLayout(instructions, 0, 0, 1, 3);

    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setStyleSheet(QStringLiteral("FlexGrid { background-color: #ffffe0; }"));
    MSFlexGrid1->setMinimumSize(560, 260);
    // The filter sees Enter and Delete before the grid's own key handling does.
    MSFlexGrid1->installEventFilter(this);
    layout->addWidget(MSFlexGrid1, 1, 0, 1, 3);
    // A double click goes to the amount whatever the edit switch says. Text6 does not exist yet
    // here, but the lambda reads the member only when it runs.
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] { Text6->setFocus(); }));

    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setFont(bold);
    Text1->installEventFilter(this);
    layout->addWidget(Text1, 2, 0, 1, 3);

    auto* amountRow = new QHBoxLayout;
    auto* precio = named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Precio :"));
    precio->setFont(bold);
    Text6 = named<QLineEdit>(this, QStringLiteral("Text6"));
    Text6->setFont(bold);
    Text6->setMaximumWidth(120);
    Text6->installEventFilter(this);
    amountRow->addWidget(precio);
    amountRow->addWidget(Text6);
    auto* kind = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("gastos"));
    kind->setFont(bold);
    amountRow->addWidget(kind);
    amountRow->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("--")));
    amountRow->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QString()));
    amountRow->addStretch(1);

    // The edit switch: the mode is read from "NO" when Enter is pressed in the list.
    auto* picture = named<QWidget>(this, QStringLiteral("Picture2"));
    auto* switchRow = new QHBoxLayout(picture);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->addWidget(named<QLabel>(picture, QStringLiteral("Label3"), QStringLiteral("Editar ")));
    Option1 = named<QRadioButton>(picture, QStringLiteral("Option1"), QStringLiteral("NO"));
    Option2 = named<QRadioButton>(picture, QStringLiteral("Option2"), QStringLiteral("SI"));
    // The two buttons share the parent `picture`, so Qt lets only one be checked at a time, and
    // eventFilter needs to test Option1 alone.
    Option1->setChecked(true);
    switchRow->addWidget(Option1);
    switchRow->addWidget(Option2);
    amountRow->addWidget(picture);
    layout->addLayout(amountRow, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("<<  &Editar Componentes"),
                                 [] { Forms::show(Win::frm_manten_almac); }));
    buttons->addStretch(1);
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("Aceptar"), [this] { Command2_Click(); }));
    buttons->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("&Salir"), [this] { Unload(); }));
    layout->addLayout(buttons, 4, 0, 1, 3);

    // The loop takes the addresses of the members because it assigns them. The editors are
    // children of the grid's viewport, so openEditor can place them with the cell's rectangle as
    // it stands.
    for (QLineEdit** editor : {&Text2, &Text3}) {
        *editor = named<QLineEdit>(MSFlexGrid1->viewport(),
                                   editor == &Text2 ? QStringLiteral("Text2") : QStringLiteral("Text3"));
        (*editor)->hide();
        (*editor)->installEventFilter(this);
    }
    resize(640, 520);
}

void ExpenseEntryWindow::Form_Load()
{
    centerOnScreen();
    // The day is taken once, so a window left open past midnight still posts to the day it was
    // loaded.
    workingDate_ = Clock::today();
    Option1->setChecked(true);
    fillList();
    MSFlexGrid1->setFocus();
}

void ExpenseEntryWindow::fillList()
{
    // The types are read before anything is cleared: if the read throws, the old rows and their
    // keys still match.
    const QVector<ExpenseEntry::ExpenseType> types = ExpenseEntry::types(daz());
    keys_.clear();
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("servicio"));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("quien"));
    // One row a type, then the empty row where a new type is typed.
    MSFlexGrid1->setRows(int(types.size()) + 2);
    // Row 0 is the heading, so type i goes to row i + 1. With three types the grid has 5 rows: the
    // heading, rows 1 to 3 for keys_[0] to keys_[2], and row 4 left empty.
    for (int i = 0; i < types.size(); ++i) {
        MSFlexGrid1->setTextMatrix(i + 1, 0, types[i].servicio);
        MSFlexGrid1->setTextMatrix(i + 1, 1, types[i].quien);
        keys_ << types[i].rid;
    }
    MSFlexGrid1->setColWidth(0, 6000);
    MSFlexGrid1->setColWidth(1, 3000);
    // Row 1 exists even when there are no types; it is then the empty row itself.
    MSFlexGrid1->setRow(1);
    MSFlexGrid1->setCol(0);
}

std::optional<qint64> ExpenseEntryWindow::currentKey() const
{
    const int row = MSFlexGrid1->Row();
    // Anything above the first data row has no key, and neither has the empty last row. With three
    // types, rows 1 to 3 give a key and row 4 gives nothing.
    if (row < 1 || row > keys_.size()) return std::nullopt;
    return keys_[row - 1];
}

void ExpenseEntryWindow::openEditor()
{
    // The type is edited by its name, in column 0, whatever column the Enter came in.
    MSFlexGrid1->setCol(0);
    const QString text = MSFlexGrid1->Text();
    // Renaming needs both a name in the cell and a key behind the row; otherwise the adding editor
    // opens, empty. commitEditor later tells the two operations apart by which editor it is given.
    const bool rename = !text.isEmpty() && text != QStringLiteral(" ") && currentKey();
    QLineEdit* editor = rename ? Text3 : Text2;
    editor->setText(rename ? text : QString());
    // visualRect answers in viewport coordinates, which are those of the editor's parent, so the
    // editor covers the cell exactly.
    editor->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(MSFlexGrid1->Row(), 0)));
    editor->show();
    editor->setFocus();
}

void ExpenseEntryWindow::closeEditor(QLineEdit* editor)
{
    // The typed text is simply dropped, since openEditor sets the text afresh each time.
    editor->hide();
    MSFlexGrid1->setFocus();
}

void ExpenseEntryWindow::commitEditor(QLineEdit* editor)
{
    Outcome out;
    if (editor == Text2) {
        out = ExpenseEntry::addType(daz(), editor->text());
    } else if (const std::optional<qint64> key = currentKey()) {
        out = ExpenseEntry::renameType(daz(), *key, editor->text());
    } else {
        out = Outcome::refused(ExpenseEntry::msgTypeGone());
    }
    // The row is noted before fillList, which moves the cursor to row 1. The list may come back
    // shorter, hence the limit below: row 6 in a grid that now has 5 rows becomes row 4.
    const int row = MSFlexGrid1->Row();
    editor->hide();
    showOutcome(out);
    fillList();
    // After an addition the empty last row is current again, ready for the next type.
    MSFlexGrid1->setRow(editor == Text2 && out ? MSFlexGrid1->Rows() - 1 : std::min(row, MSFlexGrid1->Rows() - 1));
    MSFlexGrid1->setFocus();
}

void ExpenseEntryWindow::deleteType()
{
    MSFlexGrid1->setCol(0);
    // The key is fixed before the question is asked, and the deletion uses it whatever row is
    // current afterwards.
    const std::optional<qint64> key = currentKey();
    if (!key) return;  // the empty last row has no type behind it
    if (msgbox(QStringLiteral("desea eliminar este registro?"), Msg::YesNoCancel,
               QStringLiteral("ADVERTENCIA")) != Msg::Yes)
        return;
    // The list is read again after a refusal too, because a refusal means that the type was
    // already gone and the grid is out of date.
    showOutcome(ExpenseEntry::removeType(daz(), *key));
    fillList();
}

void ExpenseEntryWindow::Command2_Click()
{
    ExpenseEntry::Expense e;
    e.amountText = Text6->text();
    // A text of the user's own wins over the list. The test does not trim, so a single blank
    // already counts as a text.
    e.descripcion = Text1->text().isEmpty() ? MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0) : Text1->text();
    e.workingDate = workingDate_;
    const Outcome out = ExpenseEntry::post(daz(), e);
    showOutcome(out);
    // After a refusal or a failed save the window stays open with everything typed still in place,
    // ready for another try.
    if (!out) {
        Text6->setFocus();
        return;
    }
    Unload();
}

bool ExpenseEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here. Returning true below consumes the key, so the widget does
    // not act on it as well.
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == MSFlexGrid1 && key == Qt::Key_Delete) {
        Forms::guard([this] { deleteType(); });
        return true;
    }
    if (watched == MSFlexGrid1 && isEnter(key)) {
        Forms::guard([this] {
            // With "NO" checked Enter means the type is chosen, and the amount comes next;
            // otherwise it opens the in-cell editor on the current row.
            if (Option1->isChecked()) {
                MSFlexGrid1->setCol(0);
                Text6->setFocus();
            } else {
                openEditor();
            }
        });
        return true;
    }
    // Both keys are consumed here, so Enter or Escape in an editor ends the cell edit and goes no
    // further.
    if ((watched == Text2 || watched == Text3) && (isEnter(key) || key == Qt::Key_Escape)) {
        auto* editor = static_cast<QLineEdit*>(watched);
        if (key == Qt::Key_Escape)
            closeEditor(editor);
        else
            Forms::guard([this, editor] { commitEditor(editor); });
        return true;
    }
    if (watched == Text6 && isEnter(key)) {
        // Runs the handler by the name given to the "Aceptar" button, so that Enter and the button
        // post the expense in the same way.
        runHandler(QStringLiteral("Command2"));
        return true;
    }
    if (watched == Text1 && isEnter(key)) {
        MSFlexGrid1->setFocus();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void registerExpenseEntryWindow() { Forms::registerForm<ExpenseEntryWindow>(Win::frm_edicion_caja1); }
