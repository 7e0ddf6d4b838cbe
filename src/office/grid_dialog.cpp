/*
 * Builds a dialog from its GridDialogConfig and runs it: the constructor lays out the widgets the
 * config asks for, Form_Load resets them and fills the list, and eventFilter turns Enter and
 * Delete into focus moves, edits or the accept button. A button click goes through run(), which
 * calls the config's operation, and that reads the dialog back through cell(), amountText(),
 * room() and the like. The current grid row is shared state: lookups, renames and deletions act on
 * it, and fillList() puts it back on row 1, so a key has to be read before a reload.
 */
#include "office/grid_dialog.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "values/values.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <vector>

// The base reads config.name before the config is moved into config_, because bases are
// initialised before members. After that only config_ may be used.
GridDialog::GridDialog(GridDialogConfig config) : Form(config.name.str()), config_(std::move(config))
{
    setWindowTitle(config_.title);
    auto* layout = layout_ = new QGridLayout(this);

    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    // Qt's own minimum section width is larger and would keep columns visible that a config
    // narrows to 2 twips to hide them.
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setStyleSheet(QStringLiteral("FlexGrid { background-color: #ffffe0; }"));
    // Sizes are in twips, 15 to a pixel: 4935 / 15 gives 329 and 3255 / 15 gives 217.
    MSFlexGrid1->setMinimumSize(4935 / 15, 3255 / 15);
    MSFlexGrid1->installEventFilter(this);
    layout->addWidget(MSFlexGrid1, 0, 0, 1, 4);

    auto* caption = new QLabel(config_.amountCaption, this);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setFont(bold);
    Text6->setMaximumWidth(855 / 15);
    Text6->installEventFilter(this);
    Label6 = new QLabel(QStringLiteral("Habit"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: #800000;"));
    Label6->setFont(bold);
    layout->addWidget(caption, 1, 0);
    layout->addWidget(Text6, 1, 1);
    layout->addWidget(Label6, 1, 2);
    Label6->setVisible(config_.roomFromBoard);
    MSFlexGrid1->setVisible(config_.listVisible);
    Label4 = new QLabel(config_.modeInitial, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    // Captures the constructor's local font by reference, so it may only be called in here. Text1
    // and Text4 stay null when their box is not configured, and code that uses them has to allow
    // for that.
    auto addBox = [this, layout, &bold](int row, const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFont(bold);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setFont(bold);
        box->setStyleSheet(QStringLiteral("background-color: #e0e0e0;"));
        box->installEventFilter(this);
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1, 1, 3);
        return box;
    };
    if (!config_.descriptionCaption.isEmpty()) Text1 = addBox(2, QStringLiteral("Text1"), config_.descriptionCaption);
    if (config_.showsUser) {
        Text4 = addBox(3, QStringLiteral("Text4"), QStringLiteral("Usuario :"));
        Text4->setReadOnly(true);
        Text4->setFocusPolicy(Qt::NoFocus);
    }

    // The options and the two cell editors exist only with config_.edits; elsewhere config_.edits
    // or the pointer is tested before they are used.
    if (config_.edits) {
        auto [picture, no, yes] = newSwitch(2, QStringLiteral("Editar "));
        Option1 = no;
        Option2 = yes;
        // Listening to "SI" alone is enough, as the pair is exclusive and each change of the
        // switch toggles it. The connection comes after newSwitch() has checked "NO", so
        // setEditing() does not run during construction.
        connect(Option2, &QRadioButton::toggled, this, Forms::guarded([this] { setEditing(Option2->isChecked()); }));
        layout->addWidget(picture, 4, 0, 1, 2);
        // The editors are children of the viewport, not of the dialog, so that openEditor() can
        // place them with the viewport coordinates visualRect() returns.
        for (QLineEdit** editor : {&Text2, &Text3}) {
            *editor = new QLineEdit(MSFlexGrid1->viewport());
            (*editor)->setObjectName(editor == &Text2 ? QStringLiteral("Text2") : QStringLiteral("Text3"));
            (*editor)->hide();
            (*editor)->installEventFilter(this);
        }
        auto* help = new QLabel(QStringLiteral("Para modificar o agregar una linea debe dar click en Editar=si\n"
                                               "Para grabar los cambios realizados debe pulsar ENTER. Si quiere "
                                               "borrar una linea debe pulsar la tecla \"delete\".\n"
                                               "Si quiere poner algo que no figura en la lista, debe escribir en "
                                               "la barra blanca de abajo."),
                                this);
        help->setObjectName(QStringLiteral("Label5"));
        help->setFont(bold);
        help->setWordWrap(true);
        layout->addWidget(help, 5, 0, 1, 4);
    }

    auto* side = new QVBoxLayout;
    if (!config_.helpFile.isEmpty()) {
        auto* help = addButton(QStringLiteral("Label8"), QStringLiteral("Ver ayuda"), [this] {
            g.archivo_ayuda = config_.helpFile;
            Forms::show(Win::frmayud);
        });
        help->setFlat(true);
        help->setStyleSheet(QStringLiteral("color: #4080ff;"));
        side->addWidget(help);
    }
    side->addStretch();
    for (const auto& action : config_.actions) {
        // The lambda keeps a reference to the element inside config_.actions, so that vector must
        // not be changed or reallocated while the dialog lives.
        QPushButton* b = addButton(action.control, action.caption, [this, &action] { run(action); });
        // The switch starts on "NO", so Editing buttons start hidden; setEditing() takes over from
        // the first toggle.
        b->setVisible(action.shown != GridDialogConfig::Action::Editing);
        if (action.opens) Forms::markPending(b, *action.opens, action.opensWhat);
        side->addWidget(b);
    }
    QPushButton* salir = addButton(QStringLiteral("Command4"), QStringLiteral("&Salir"), [this] { Unload(); });
    side->addWidget(salir);
    layout->addLayout(side, 0, 4, 2, 1);

    // "&Salir" is the Cancel button: Esc closes the dialog wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command4")); }));
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] {
                if (config_.doubleClickAccepts) runHandler(QStringLiteral("Command2"));
            }));
    setTabOrder(MSFlexGrid1, salir);
    setTabOrder(salir, Text6);
}

// The picture widget is the parent of both radio buttons, which makes them exclusive between
// themselves and independent of any other pair. For switch 2 the names come out as Option1 (2 * 2
// - 3) and Option2 (2 * 2 - 2).
GridDialog::Switch GridDialog::newSwitch(int number, const QString& caption)
{
    auto* picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("Picture%1").arg(number));
    auto* row = new QHBoxLayout(picture);
    row->addWidget(new QLabel(caption, picture));
    Switch s{picture, new QRadioButton(QStringLiteral("NO"), picture), new QRadioButton(QStringLiteral("SI"), picture)};
    // The options of switch n are Option(2n-3) "NO" and Option(2n-2) "SI".
    s.no->setObjectName(QStringLiteral("Option%1").arg(2 * number - 3));
    s.yes->setObjectName(QStringLiteral("Option%1").arg(2 * number - 2));
    s.no->setChecked(true);
    row->addWidget(s.no);
    row->addWidget(s.yes);
    return s;
}

void GridDialog::Form_Load()
{
    centerOnScreen();
    // Taken once at loading, so a dialog left open past midnight still books on the day it was
    // opened.
    dateKey_ = fecha_num(Clock::today());
    Text6->setText(config_.amountInitial);
    Label4->setText(config_.modeInitial);
    // Checking "NO" unchecks "SI" if it was on, and that toggle runs setEditing(false), which
    // restores buttons and edit triggers.
    if (Option1) Option1->setChecked(true);
    if (Text4) Text4->setText(g.nombre_usuario);
    if (config_.roomFromBoard) {
        // Cleared first because takeRoomFromBoard() leaves both values alone when the board is not
        // loaded, and the room of an earlier opening would remain.
        room_.clear();
        client_.clear();
        takeRoomFromBoard();
    }
    fillList();
    if (config_.listVisible)
        MSFlexGrid1->setFocus();
    else
        Text6->setFocus();
}

void GridDialog::showWithoutRoom()
{
    Show();
    Label6->hide();
}

// Trimming makes a label of blanks count as no room, which run() relies on when it tests room_ for
// being empty. A control that is not found leaves its old value in place.
void GridDialog::takeRoomFromBoard()
{
    // A board that is not open has no room chosen.
    if (Form* board = Forms::loaded(Win::frm_excel)) {
        if (auto* label = board->control<QLabel>(QStringLiteral("Label6"))) room_ = label->text().trimmed();
        if (auto* guest = board->control<QLineEdit>(QStringLiteral("Tcliente"))) client_ = guest->text().trimmed();
    }
    Label6->setText(QStringLiteral("Habit: ") + room_);
}

// Column count and headings come from the query's own fields, so even a result without records
// gives a headed grid. The kinds are worked out once per column from the field names and are used
// only when `shown` is unset.
void GridDialog::fillGrid(FlexGrid* grid, QSqlQuery q, const Headings& headings,
                          const std::function<QString(int, const QVariant&)>& shown)
{
    const QSqlRecord fields = q.record();
    grid->setRows(1);
    grid->setCols(fields.count());
    grid->setFixedRows(1);
    std::vector<GridCells::Kind> kinds;
    for (int c = 0; c < fields.count(); ++c) {
        grid->setTextMatrix(0, c, headingOf(headings, fields.fieldName(c)));
        kinds.push_back(GridCells::kindOf(fields.fieldName(c)));
    }
    // Unless the dialog says otherwise, each value as every grid shows it: an amount
    // with its two decimals.
    while (q.next()) {
        // The row count before growing is the index of the new row: with only the heading it is 1,
        // where the first record goes.
        const int r = grid->Rows();
        grid->setRows(r + 1);
        for (int c = 0; c < fields.count(); ++c)
            grid->setTextMatrix(r, c, shown ? shown(c, q.value(c)) : GridCells::text(q.value(c), kinds[size_t(c)]));
    }
}

// Runs the query again, with listParams called afresh so that the bound values are those of this
// moment. Three records give five rows: the heading, the records and the empty one. Row 1 becomes
// current, which is how a hidden list offers its first record.
void GridDialog::fillList()
{
    fillGrid(
        MSFlexGrid1,
        Db::exec(Db::get(config_.listDb), config_.listSql, config_.listParams ? config_.listParams() : QVariantList{}),
        config_.headings);
    // The list ends with an empty row.
    MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
    for (const auto& column : config_.columns) MSFlexGrid1->setColWidth(column.col, column.width);
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(0);
    }
}

// Gives empty text when the current row is the heading or there is none, and when the column lies
// past the last one, so operations can read it without checking the selection.
QString GridDialog::cell(int col) const
{
    const int row = MSFlexGrid1->Row();
    if (row < 1 || col >= MSFlexGrid1->Cols()) return {};
    return MSFlexGrid1->TextMatrix(row, col);
}

QString GridDialog::amountText() const { return Text6->text(); }
QString GridDialog::description() const { return Text1 ? Text1->text() : QString(); }
// The hidden Label4 is the only store of the mode; whatever setMode() wrote last is what an
// operation sees.
QString GridDialog::mode() const { return Label4->text(); }
void GridDialog::setMode(const QString& mode) { Label4->setText(mode); }

void GridDialog::run(const GridDialogConfig::Action& action)
{
    // A dialog opened before a room was chosen takes the room the board shows now.
    if (config_.roomFromBoard && room_.isEmpty()) takeRoomFromBoard();
    Outcome outcome;
    try {
        // The operation runs to its end before any message box opens, so no transaction is held
        // while the user reads. A DbError is logged in detail and becomes a refusal worded with
        // action.what.
        outcome = action.run(*this);
    } catch (const DbError& e) {
        ErrorLog::write(e.step + u' ' + e.table + u' ' + e.detail);
        outcome = Outcome::refused(dbFailureMessage(e, action.what));
    }
    // The transaction is over: the messages may wait for the user now.
    for (const QString& text : outcome.texts()) msgbox(text);
    // Without an ok outcome the dialog neither closes nor reloads, so what was typed stays for
    // another try. Nothing touches the dialog after Unload().
    if (outcome.ok && action.closes)
        Unload();
    else if (outcome.ok)
        fillList();
}

void GridDialog::setEditing(bool on)
{
    for (const auto& action : config_.actions) {
        if (action.shown == GridDialogConfig::Action::Always) continue;
        // With `on` true an Editing button compares true with true and shows, while a Picking one
        // compares true with false and hides; with `on` false it is the reverse.
        if (QPushButton* b = control<QPushButton>(action.control))
            b->setVisible(on == (action.shown == GridDialogConfig::Action::Editing));
    }
    // Without inCells the grid itself stays read-only and the floating Text2 and Text3 do the
    // editing.
    if (config_.edits && config_.edits->inCells)
        MSFlexGrid1->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

std::vector<QStringList> GridDialog::rows() const
{
    std::vector<QStringList> out;
    // Starts below the heading and includes the empty last row, so the receiver must expect rows
    // of empty text.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c) row << MSFlexGrid1->TextMatrix(r, c);
        out.push_back(row);
    }
    return out;
}

void GridDialog::openEditor()
{
    const QString text = MSFlexGrid1->Text();
    // The choice of editor is also the choice of operation: commitEditor() inserts for Text2 and
    // updates for Text3. A single space counts as empty.
    QLineEdit* editor = text.isEmpty() || text == QStringLiteral(" ") ? Text2 : Text3;
    editor->setText(editor == Text3 ? text : QString());
    editor->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(MSFlexGrid1->Row(), MSFlexGrid1->Col())));
    editor->show();
    editor->setFocus();
}

// Needs config_.edits to be set. The list's own rules apply only when both add and rename are
// given; otherwise the table is written directly. If a statement throws, the hiding and reloading
// below are skipped and the editor stays open with its text.
void GridDialog::commitEditor(QLineEdit* editor)
{
    const auto& e = *config_.edits;
    const QString name = editor->text();
    if (e.add && e.rename) {
        const Outcome o = editor == Text2 ? e.add(*this, name) : e.rename(*this, name);
        for (const QString& text : o.texts()) msgbox(text);
    } else {
        QSqlDatabase db = Db::get(config_.listDb);
        Transaction t(db);
        // Table and column names are built into the statement because placeholders can stand only
        // for values; the typed name and the key are bound. The key comes from the current row,
        // hence before fillList() moves it.
        if (editor == Text2)
            Db::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(e.table, e.nameColumn), {name}, e.table);
        else
            Db::exec(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(e.table, e.nameColumn, e.keyColumn),
                     {name, cell(e.keyCol)}, e.table);
        t.commit();
    }
    editor->hide();
    fillList();
    MSFlexGrid1->setFocus();
}

void GridDialog::deleteRow()
{
    const auto& e = *config_.edits;
    const QString key = cell(e.keyCol);
    if (key.isEmpty()) return;  // the empty last row has no record behind it
    // "No" is the default button, so a stray Enter deletes nothing.
    if (msgbox(e.removeQuestion, Msg::YesNo | Msg::DefaultButton2, QStringLiteral("ADVERTENCIA")) != Msg::Yes) return;
    if (e.remove) {
        const Outcome o = e.remove(*this);
        for (const QString& text : o.texts()) msgbox(text);
        fillList();
        return;
    }
    QSqlDatabase db = Db::get(config_.listDb);
    Transaction t(db);
    Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(e.table, e.keyColumn), {key}, e.table);
    t.commit();
    fillList();
}

// Returning true swallows the key before the widget sees it. The order of the tests matters: Enter
// on the grid while editing must be caught before the plain Enter that leads to the amount.
bool GridDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (config_.edits && watched == MSFlexGrid1 && key == Qt::Key_Delete) {
            // Exceptions must not escape into Qt's event loop, so database work started from a key
            // runs inside Forms::guard.
            Forms::guard([this] { deleteRow(); });
            return true;
        }
        if (config_.edits && enter && watched == MSFlexGrid1 && Option2->isChecked()) {
            if (!config_.edits->inCells) {
                openEditor();
                return true;
            }
            const QString name = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0);
            // The added row keeps an empty one below the line about to be filled in.
            if (name.isEmpty() || name == QStringLiteral(" ")) MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
            MSFlexGrid1->edit(MSFlexGrid1->currentIndex());
            return true;
        }
        // Editors that were not created are null and never match, as `watched` is a real object.
        if (enter && (watched == Text2 || watched == Text3)) {
            auto* editor = static_cast<QLineEdit*>(watched);
            Forms::guard([this, editor] { commitEditor(editor); });
            return true;
        }
        if (enter && watched == MSFlexGrid1) {
            MSFlexGrid1->setCol(0);
            Text6->setFocus();
            return true;
        }
        // Needs a description box, so a config that sets amountLeadsToDescription must also give a
        // descriptionCaption.
        if (enter && watched == Text6 && config_.amountLeadsToDescription) {
            Text1->setFocus();
            return true;
        }
        if (enter && watched == Text1 && !config_.amountLeadsToDescription) {
            MSFlexGrid1->setFocus();
            return true;
        }
        // What is left is the last box of the chain. With amountLeadsToDescription the path is
        // amount, description, accept; without it, description, grid, amount, accept.
        if (enter && (watched == Text6 || watched == Text1)) {
            runHandler(QStringLiteral("Command2"));
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
