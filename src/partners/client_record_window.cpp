/*
 * Sets up the record editor for clients and adds a name search, a zone list and a grid panel that
 * covers the window. Buttons are registered under names, and the keyboard runs those same
 * handlers, so a key and a click take one path. A search leaves its kind and text in members,
 * browseIds() turns them into client numbers, and the editor then shows the current record. One
 * event filter serves the boxes and the zone list.
 */
#include "partners/client_record_window.h"

#include "forms/dialogs.h"
#include "shell/edit_grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The first two are positions in the editor's box list; the last two are the numbers in the search
// boxes' object names, kept clear of positions 0 to 16.
constexpr int kZone = 10, kRuc = 1, kSearch = 23, kRucSearch = 24;

// The order of the captions is the box number: "RUC" is 1 and "ZONA" is 10. Clients::Card stores
// the boxes by position in the table's columns, so moving a caption would send its text to another
// column.
RecordEditorConfig clientEditor()
{
    const std::pair<const char*, int> boxes[] = {
        {"NOMBRE", 50},        {"RUC", 11},          {"DIRECCION1", 60}, {"DIRECCION2", 60},    {"DIRECCION3", 60},
        {"TELEF1", 15},        {"TELEF2", 15},       {"TELEF3", 15},     {"FAX", 15},           {"E-MAIL", 50},
        {"ZONA", 30},          {"REPRESENTANTE", 0}, {"DNI", 15},        {"LINEA CREDITO", 50}, {"VENDIDO", 50},
        {"SALDO CREDITO", 50}, {"COD VENDEDOR", 50}};
    RecordEditorConfig c{.name = Win::frmclientes1,
                         .title = QStringLiteral("CLIENTES"),
                         .salir = QStringLiteral("&Salir"),
                         .accept = QStringLiteral("&Aceptar"),
                         .cancel = QStringLiteral("&Cancelar"),
                         .escapeCancels = true};
    for (const auto& [caption, limit] : boxes) c.boxes.push_back({QString::fromLatin1(caption), limit});
    return c;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

ClientRecordWindow::ClientRecordWindow() : RecordEditor(clientEditor())
{
    // The data frame carries no name of its own here: Frame1 is the grid panel.
    dataFrame_->setObjectName(QString());
    dataFrame_->setTitle(QString());

    // The search row, and the tax-number row below it that stays hidden.
    auto* frame3 = new QWidget(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* rows = new QGridLayout(frame3);
    rows->setContentsMargins(0, 0, 0, 0);
    const struct {
        int element;
        const char* button;
        const char* caption;
        bool byRuc;
    } searches[] = {{kSearch, "Command4", "Buscar nombre", false}, {kRucSearch, "Command2", "Buscar RUC", true}};
    for (int r = 0; r < 2; ++r) {
        auto* label = new QLabel(QStringLiteral("BUSCAR :"), frame3);
        auto* box = new QLineEdit(frame3);
        // The name matters: search() finds the box by it and eventFilter() reads the number back
        // from it.
        box->setObjectName(QStringLiteral("Text1_%1").arg(searches[r].element));
        box->setMaxLength(30);
        box->installEventFilter(this);
        // A copy for the lambda to capture by value, since `searches` is gone when the button is
        // pressed.
        const bool byRuc = searches[r].byRuc;
        QPushButton* b = addButton(QString::fromLatin1(searches[r].button), QString::fromLatin1(searches[r].caption),
                                   [this, byRuc] { search(byRuc); });
        rows->addWidget(label, r, 0);
        rows->addWidget(box, r, 1);
        rows->addWidget(b, r, 2);
        if (byRuc)
            for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(b)})
                w->hide();
    }
    // The cast needs the side panel's layout to be a vertical box. Inserting at count() - 1 puts
    // each widget before the layout's last item, so they stand in the order added: search row,
    // grid button, zone panel.
    auto* right = static_cast<QVBoxLayout*>(side_->layout());
    right->insertWidget(right->count() - 1, frame3);
    right->insertWidget(right->count() - 1,
                        addButton(QStringLiteral("Command5"), QStringLiteral("Ver en Cuadro"), [this] { showGrid(); }));

    for (QLineEdit* box : text1_) box->installEventFilter(this);
    // textChanged also fires when code sets the text, not just on typing. A line of "1000" with
    // "250" sold shows "750".
    connect(text1_[Clients::Card::kCreditLine], &QLineEdit::textChanged, this, [this] {
        text1_[Clients::Card::kBalance]->setText(
            Clients::Card::balance(text1_[Clients::Card::kCreditLine]->text(), text1_[Clients::Card::kSold]->text()));
    });

    // The zone panel, opened from "ZONA" with the Right key.
    frame6_ = new QGroupBox(QStringLiteral("Listado"), this);
    frame6_->setObjectName(QStringLiteral("Frame6"));
    auto* zones = new QVBoxLayout(frame6_);
    list1_ = new QListWidget(frame6_);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->installEventFilter(this);
    connect(list1_, &QListWidget::itemDoubleClicked, this, Forms::guarded([this] { chooseZone(); }));
    zones->addWidget(list1_);
    zones->addWidget(addButton(QStringLiteral("cmdListado"), QStringLiteral("<"), [this] { closeZones(); }));
    frame6_->hide();
    right->insertWidget(right->count() - 1, frame6_);
    // Enabled while the zone panel is open, so that Escape closes the panel. At other times the
    // key is left to the editor, which is configured to cancel on it.
    zoneEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    zoneEscape_->setEnabled(false);
    connect(zoneEscape_, &QShortcut::activated, this,
            Forms::guarded([this] { runHandler(QStringLiteral("cmdListado")); }));

    // The grid panel over the whole window: every client, and an editable grid of them.
    auto* panel = new QGroupBox(QStringLiteral("clientes"), this);
    gridPanel_ = panel;
    panel->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QVBoxLayout(panel);
    msFlexGrid4_ = new EditGrid(QStringLiteral("MSFlexGrid4"), panel);
    dbGrid1_ = new EditGrid(QStringLiteral("DBGrid1"), panel);
    dbGrid1_->hide();
    grid->addWidget(msFlexGrid4_);
    grid->addWidget(dbGrid1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command7"), QStringLiteral("Edicion"), [this] {
        msFlexGrid4_->hide();
        dbGrid1_->show();
        // Done on the press and not at construction: this button lies in the panel that showGrid()
        // reveals, so the table is already open in the grid.
        dbGrid1_->setColumnHidden(0, true);
    }));
    buttons->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("< Regresar"), [this] {
        // Leaves the whole window, not just the panel. The editable grid alone is asked, as the
        // other one allows no changes.
        if (EditGrid::mayClose({dbGrid1_})) Unload();
    }));
    buttons->addStretch();
    grid->addLayout(buttons);
    panel->hide();
    resize(820, 600);
}

QString ClientRecordWindow::msgSearchWhileEditing()
{
    return QStringLiteral("Grabe o cancele el cliente antes de buscar");
}
QString ClientRecordWindow::msgNoMatch()
{
    return QStringLiteral("se produjo un error, posiblemente error en el nombre");
}
QString ClientRecordWindow::msgShortRuc() { return QStringLiteral("El RUC no puede ser menor a 11 numeros"); }

// Relies on search() having set both members. Before the first search they stand for a name search
// with an empty text.
QList<qint64> ClientRecordWindow::browseIds()
{
    return searchByRuc_ ? Clients::Card::idsByRuc(searchText_) : Clients::Card::idsByName(searchText_);
}

// Informs and blocks nothing; the refusal of a repeated name is made in Clients::Card::add().
void ClientRecordWindow::DETECTAR_REPETICION()
{
    if (!Clients::Card::idsByNameEqual(text1_[0]->text()).isEmpty()) msgbox(Clients::Card::msgExists());
}

void ClientRecordWindow::search(bool byRuc)
{
    // A search would replace the boxes being typed: the record is saved or dropped first.
    if (state() != State::Browsing) {
        msgbox(msgSearchWhileEditing());
        return;
    }
    // Both members must be set before browseIds() is called, because it reads them.
    searchByRuc_ = byRuc;
    searchText_ = control<QLineEdit>(QStringLiteral("Text1_%1").arg(byRuc ? kRucSearch : kSearch))->text();
    browse(browseIds());
    // No current client after browse() is taken as no match, and the record display is not
    // refreshed.
    if (!currentId()) {
        msgbox(msgNoMatch());
        return;
    }
    mostrar_registro();
}

// Returning true swallows the key; returning false lets the watched widget handle it.
bool ClientRecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A warning only: the focus still moves on and the text stays. The box holds at most 11
    // characters, so anything but a full box warns, an empty one included. The enabled test keeps
    // it quiet when the box loses focus by being disabled.
    if (event->type() == QEvent::FocusOut && watched == text1_[kRuc] && text1_[kRuc]->isEnabled() &&
        text1_[kRuc]->text().size() < 11) {
        Forms::guard([] { msgbox(msgShortRuc()); });
        return false;
    }
    // Other events go on to the base filter; key presses are settled here.
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == list1_) {
        if (isEnter(key)) {
            Forms::guard([this] { chooseZone(); });
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    // Skips the six characters of "Text1_": "Text1_10" gives 10.
    const int element = box->objectName().mid(6).toInt();
    if (isEnter(key)) {
        // Enter in a search box searches; in a field it moves on to the next box.
        if (element == kSearch || element == kRucSearch)
            runHandler(element == kSearch ? QStringLiteral("Command4") : QStringLiteral("Command2"));
        else
            focusNextChild();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Up from box 0 or Down from box 16 asks for a number outside the record's boxes, and Down
        // from 23 reaches the hidden box 24. The test below leaves the focus where it is in such
        // cases.
        auto* next = control<QLineEdit>(QStringLiteral("Text1_%1").arg(element + (key == Qt::Key_Up ? -1 : 1)));
        if (next && next->isEnabled() && next->isVisible()) next->setFocus();
        return true;
    }
    if (key == Qt::Key_Right && element == kZone) {
        Forms::guard([this] { showZones(); });
        return true;
    }
    return false;
}

void ClientRecordWindow::showZones()
{
    frame6_->show();
    list1_->show();
    zoneEscape_->setEnabled(true);
    // With the focus in the list, Enter reaches chooseZone() through the event filter.
    list1_->setFocus();
}

void ClientRecordWindow::closeZones()
{
    zoneEscape_->setEnabled(false);
    frame6_->hide();
}

void ClientRecordWindow::chooseZone()
{
    const QListWidgetItem* item = list1_->currentItem();
    // With no current item the zone box is emptied.
    text1_[kZone]->setText(item ? item->text() : QString());
    runHandler(QStringLiteral("cmdListado"));
    // Comes after the panel is closed, because hiding the focused list makes Qt move the focus by
    // itself. The next box is "REPRESENTANTE".
    text1_[kZone + 1]->setFocus();
}

void ClientRecordWindow::showGrid()
{
    GridEditorModel::Source all;
    all.database = QStringLiteral("daz");
    all.table = QStringLiteral("clientes");
    all.canAdd = false;
    all.canDelete = false;
    all.canChange = false;
    msFlexGrid4_->open(all);
    // A copy that differs in canChange alone. Neither grid adds or deletes rows, so those actions
    // stay with the record editor and its checks.
    GridEditorModel::Source editable = all;
    editable.canChange = true;
    dbGrid1_->open(editable);
    // Width 0 keeps the first column out of sight. The divisions are whole-number ones: 4000 / 15
    // is 266 and 3000 / 15 is 200.
    msFlexGrid4_->setColumnWidth(0, 0);
    msFlexGrid4_->setColumnWidth(1, 4000 / 15);
    msFlexGrid4_->setColumnWidth(3, 3000 / 15);
    gridPanel_->setGeometry(rect());
    gridPanel_->show();
    // The panel is in no layout, so it is sized to the window by hand and must be raised to cover
    // the other widgets.
    gridPanel_->raise();
}
