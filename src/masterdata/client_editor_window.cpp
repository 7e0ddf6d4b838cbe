// The client editor.
#include "masterdata/client_editor_window.h"

#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// Turns twips into pixels at 15 to the pixel (1440 to the inch, 96 pixels to the inch). The
// integer division drops the remainder: the grid's left edge of 440 becomes 29.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

const QString kGrey = QStringLiteral("background-color: rgb(224, 224, 224);");

}  // namespace

// Builds every control by hand. The object names matter: control() and runHandler() refer to the
// buttons by them, so a button must exist before the lines that look it up, and a changed name
// must be changed in those calls too.
ClientEditorWindow::ClientEditorWindow() : Form(Win::frm_clientesEditar.str())
{
    setWindowTitle(QStringLiteral("clientes"));
    setFixedSize(10530 / 15, 6765 / 15);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frm_clientesEditar"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);

    auto label = [this](const char* name, const QString& text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
    };
    // Each box made here reports to eventFilter(), which selects its text on entry, fills in a "0"
    // on leaving and moves between boxes with the keys. The hidden Text3 and Text15 are made
    // without it.
    auto box = [this](const char* name, QRect at, const QString& text = {}) {
        auto* b = new QLineEdit(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->installEventFilter(this);
        return b;
    };
    label("Label3", QStringLiteral("Cliente :"), twips(1020, 600, 1200, 255));
    Text6 = box("Text6", twips(2400, 600, 3735, 375));
    label("Label6", QStringLiteral("Telefono :"), twips(960, 960, 1200, 255));
    // Starts with a space and not empty: the focus-out rule writes "0" only into an empty box, so
    // passing through an untouched one changes nothing.
    Text7 = box("Text7", twips(2400, 960, 1455, 375), QStringLiteral(" "));
    label("Label1", QStringLiteral("Direccion :"), twips(975, 1320, 855, 255));
    Text8 = box("Text8", twips(2400, 1320, 7455, 375), QStringLiteral(" "));
    label("Label8", QStringLiteral("RUC / DNI :"), twips(840, 1740, 1300, 255));
    Text4 = box("Text4", twips(2400, 1680, 1455, 375));
    label("Label5", QStringLiteral("Distritio:"), twips(960, 2160, 855, 255));
    Text10 = box("Text10", twips(2385, 2040, 3255, 375));

    addButton(QStringLiteral("Command8"), QStringLiteral("&Salir"), [this] {
        Unload();
    })->setGeometry(twips(1440, 3960, 1215, 375));
    // Escape runs the handler of the Salir button, so both ways of closing share one path.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command8")); }));
    addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] {
        Command1_Click();
    })->setGeometry(twips(2880, 3960, 1335, 375));
    addButton(QStringLiteral("Command2"), QStringLiteral("&Ver listado de Clientes"), [this] {
        Command2_Click();
    })->setGeometry(twips(4440, 3960, 2295, 375));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(1320, 4440, 6855, 735));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->hide();
    const struct {
        const char* name;
        QString caption;
        std::function<void()> handler;
        QRect at;
    } listButtons[] = {
        {"Command3", QStringLiteral("&Copiar Listado"), [this] { Command3_Click(); }, twips(240, 240, 1335, 375)},
        {"Command4", QStringLiteral("Editar"), [this] { Command4_Click(); }, twips(1800, 240, 1335, 375)},
        {"Command5", QStringLiteral("Eliminar"), [this] { Command5_Click(); }, twips(3360, 240, 1335, 375)},
        {"Command6", QStringLiteral("Grabar la Modif."), [this] { Command6_Click(); }, twips(4920, 240, 1455, 375)},
    };
    for (const auto& b : listButtons) {
        QPushButton* button = addButton(QString::fromLatin1(b.name), b.caption, b.handler);
        // Comes before setGeometry(), since the positions in the table are relative to Frame1: a
        // left of 240 twips is 16 pixels from the frame's edge, not the window's.
        button->setParent(Frame1);
        button->setGeometry(b.at);
    }
    // Nothing is loaded yet; Command4_Click() enables it once a client is in the boxes.
    control<QPushButton>(QStringLiteral("Command6"))->setEnabled(false);

    label("Label2", QStringLiteral("Nombre :"), twips(1320, 5340, 840, 255));
    Text12 = box("Text12", twips(2160, 5280, 2055, 375));
    Text12->setStyleSheet(kGrey);
    addButton(QStringLiteral("Command7"), QStringLiteral("Buscar"), [this] {
        Command7_Click();
    })->setGeometry(twips(4320, 5280, 1335, 375));

    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->hide();
    Text15 = new QLineEdit(this);
    Text15->setObjectName(QStringLiteral("Text15"));
    Text15->hide();
    // Works one way. Loading a client copies its number to Text15, but moving through the list
    // writes Text15 alone, so Text3 still names the client that Command6_Click() saves.
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& t) { Text15->setText(t); });

    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twips(440, 120, 9735, 3375));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->hide();
    connect(MSFlexGrid1, &FlexGrid::currentCellChanged, this, [this](int row, int) {
        Forms::guard([this, row] {
            // Row 0 holds the headings, and show() sets the current cell to -1 before refilling;
            // neither names a client.
            if (row >= 1) Text15->setText(MSFlexGrid1->TextMatrix(row, 0));
        });
    });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] { runHandler(QStringLiteral("Command4")); }));
    registerHandler(QStringLiteral("MSFlexGrid1_KeyDown"), [this] { MSFlexGrid1_KeyDown(); });

    setTabOrder(Text6, control<QPushButton>(QStringLiteral("Command8")));
    setTabOrder(control<QPushButton>(QStringLiteral("Command8")), control<QPushButton>(QStringLiteral("Command1")));
    setTabOrder(control<QPushButton>(QStringLiteral("Command1")), Text4);
    setTabOrder(Text4, Text7);
    setTabOrder(Text7, Text8);
    setTabOrder(Text8, Text12);
    setTabOrder(Text12, control<QPushButton>(QStringLiteral("Command2")));
}

void ClientEditorWindow::Form_Load()
{
    centerOnScreen();
    // The next number is taken when a client is added, inside that save.
    Text7->setText(QStringLiteral(" "));
    Text8->setText(QStringLiteral(" "));
}

// The values go by position: name, telephone, address, RUC, district, the order in which
// Clients::find() fills them. All are strings, so swapping two still compiles but stores them in
// the wrong columns.
Clients::Fields ClientEditorWindow::boxes() const
{
    return {Text6->text(), Text7->text(), Text8->text(), Text4->text(), Text10->text()};
}

// The boxes other than the name get a space, as on loading, so that leaving them untouched does
// not turn them into "0".
void ClientEditorWindow::clearBoxes()
{
    Text6->clear();
    for (QLineEdit* b : {Text7, Text8, Text4, Text10}) b->setText(QStringLiteral(" "));
    Text6->setFocus();
}

void ClientEditorWindow::Command1_Click()
{
    const Clients::AddOutcome added = Clients::add(boxes());
    showOutcome(added);
    // A refused or failed add keeps what was typed, so the user can correct it and try again.
    if (!added) return;
    clearBoxes();
}

// Fills the grid from a listing and brings it up with its buttons. Other methods read column 0 as
// the client's number and column 1 as the name, so every query shown here must begin with those
// two.
void ClientEditorWindow::show(const Clients::Listing& listing, Layout layout)
{
    // Kept so that a deletion with the Delete key can bring back the same kind of list.
    layout_ = layout;
    // Drops the selection before the rows change, so a row chosen in the old list does not carry
    // over to whichever client now stands there.
    MSFlexGrid1->setCurrentCell(-1, -1);
    MSFlexGrid1->setCols(int(listing.columns.size()));
    // One more row for the headings: 10 clients make 11 rows, with the clients in rows 1 to 10.
    MSFlexGrid1->setRows(int(listing.rows.size()) + 1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    for (int r = 0; r < listing.rows.size(); ++r)
        for (int c = 0; c < listing.columns.size(); ++c)
            MSFlexGrid1->setTextMatrix(r + 1, c, listing.rows[r][c].toString());
    // Follows the column order of the queries in listAll() and search(). A search returns five
    // columns, so DISTRITO is left unused there; the first heading is the database's own column
    // name.
    const QStringList headings = {listing.columns.value(0),   QStringLiteral("CLIENTE"), QStringLiteral("DIRECCION"),
                                  QStringLiteral("TELEFONO"), QStringLiteral("RUC"),     QStringLiteral("DISTRITO")};
    for (int c = 0; c < listing.columns.size(); ++c) MSFlexGrid1->setTextMatrix(0, c, headings.value(c));
    const bool list = layout == Layout::List;
    // Narrows the number column to almost nothing. It has to stay in the grid, because editing and
    // deleting read the client's number from it.
    MSFlexGrid1->setColWidth(0, 2);
    MSFlexGrid1->setColWidth(1, list ? 3500 : 2500);
    MSFlexGrid1->setColWidth(2, list ? 3500 : 2500);
    if (list) MSFlexGrid1->setColWidth(4, 1200);
    MSFlexGrid1->show();
    // The grid covers the same area as the entry boxes, so it must be on top of them;
    // Command4_Click() hides it again to uncover them.
    MSFlexGrid1->raise();
    Frame1->show();
}

void ClientEditorWindow::Command2_Click()
{
    show(Clients::listAll(), Layout::List);
    // The list now covers the boxes, so saving a change waits until a client is loaded again.
    control<QPushButton>(QStringLiteral("Command6"))->setEnabled(false);
}

void ClientEditorWindow::Command7_Click() { show(Clients::search(Text12->text()), Layout::Search); }

// Copies the whole grid from cell 0,0, so the headings and the narrow number column go to the
// clipboard as well.
void ClientEditorWindow::Command3_Click()
{
    Clipboard::setText(MSFlexGrid1->clipText(0, 0, MSFlexGrid1->Rows() - 1, MSFlexGrid1->Cols() - 1));
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void ClientEditorWindow::Command4_Click()
{
    const int row = MSFlexGrid1->Row();
    // A hidden grid still has its rows and its current row after an edit, so being hidden is
    // checked apart from the range.
    if (MSFlexGrid1->isHidden() || row < 1 || row >= MSFlexGrid1->Rows()) return;
    const qint64 id = MSFlexGrid1->TextMatrix(row, 0).toLongLong();
    // The client as stored: the search list has no district column.
    const std::optional<Clients::Fields> f = Clients::find(id);
    if (!f) {
        msgbox(QStringLiteral("El cliente no existe"));
        return;
    }
    MSFlexGrid1->hide();
    // From here on this number decides which record Command6_Click() writes, whatever name is
    // typed into the box.
    Text3->setText(QString::number(id));
    Text6->setText(f->nombre);
    Text7->setText(f->clifono);
    Text8->setText(f->clidire);
    Text4->setText(f->cliruc);
    Text10->setText(f->clidifa);
    control<QPushButton>(QStringLiteral("Command6"))->setEnabled(true);
}

void ClientEditorWindow::Command6_Click()
{
    // Empty until a client has been loaded from the list.
    if (Text3->text().isEmpty()) {
        msgbox(QStringLiteral("El cliente no existe"));
        return;
    }
    showOutcome(Clients::update(Text3->text().toLongLong(), boxes()));
}

// Shared by the Eliminar button and the Delete key, which differ in the question, the final
// message and the list shown afterwards. Anything but a Yes leaves the client alone, and
// Clients::remove() may still refuse one that documents refer to.
void ClientEditorWindow::deleteClient(qint64 id, const QString& question, const QString& doneText, Layout relist)
{
    if (msgbox(question, Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2, QStringLiteral("ADVERTENCIA")) !=
        Msg::Yes)
        return;
    const Outcome removed = Clients::remove(id, doneText);
    showOutcome(removed);
    // After a refusal the list and its selection stay as they were.
    if (!removed) return;
    // Searches for what Text12 holds now, which may differ from the text that produced the list on
    // screen.
    if (relist == Layout::Search)
        show(Clients::search(Text12->text()), Layout::Search);
    else
        Command2_Click();
}

void ClientEditorWindow::Command5_Click()
{
    // The client of the list's current row, named in the question: a number kept from an
    // earlier list or search could name a client the user no longer sees.
    const int row = MSFlexGrid1->Row();
    if (row < 1 || row >= MSFlexGrid1->Rows()) {
        msgbox(QStringLiteral("Elija en la lista el cliente que quiere borrar"));
        return;
    }
    deleteClient(
        MSFlexGrid1->TextMatrix(row, 0).toLongLong(),
        QStringLiteral("Esta seguro que quiere borrar al cliente %1?").arg(MSFlexGrid1->TextMatrix(row, 1).trimmed()),
        QStringLiteral("el cliente fue eliminado"), Layout::List);
}

// Unlike Command5_Click(), which goes back to the full list, this returns to the layout on screen,
// so several matches of one search can be deleted in turn.
void ClientEditorWindow::MSFlexGrid1_KeyDown()
{
    const int row = MSFlexGrid1->Row();
    if (row < 1 || row >= MSFlexGrid1->Rows()) return;
    deleteClient(MSFlexGrid1->TextMatrix(row, 0).toLongLong(), QStringLiteral("desea eliminar este cliente?"),
                 QStringLiteral("El cliente ha sido borrado"), layout_);
}

// Handles focus and keys for the boxes and the grid. Returning true consumes the event; what
// reaches the end goes on to Form.
bool ClientEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // With the text selected, typing replaces the placeholder space or "0". The district box
        // is left out and keeps its cursor.
        if (auto* b = qobject_cast<QLineEdit*>(watched); b && b != Text10) b->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        // An emptied telephone, address or RUC box keeps a "0".
        if (auto* b = qobject_cast<QLineEdit*>(watched);
            (b == Text7 || b == Text8 || b == Text4) && b->text().isEmpty())
            b->setText(QStringLiteral("0"));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The grid is dealt with completely here: Delete removes the current client, and false
        // lets the grid handle its other keys, such as the arrows.
        if (watched == MSFlexGrid1) {
            if (key == Qt::Key_Delete) {
                Forms::guard([this] { MSFlexGrid1_KeyDown(); });
                return true;
            }
            return false;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        struct Move {
            QLineEdit* box;
            QLineEdit* up;
            QLineEdit* down;
            QLineEdit* enter;
        };
        // Each row gives a box and where Up, Down and Enter lead from it; null means the focus
        // stays. Down in Text4 goes to Text10, while Enter there does nothing.
        const Move moves[] = {{Text6, nullptr, Text7, Text7},
                              {Text7, Text6, Text8, Text8},
                              {Text8, Text7, Text4, nullptr},
                              {Text4, Text8, Text10, nullptr},
                              {Text10, Text4, nullptr, nullptr}};
        // Enter in the address box adds the client as the Aceptar button does. The focus then goes
        // to the name box even when the add was refused.
        if (watched == Text8 && enter) {
            Forms::guard([this] {
                runHandler(QStringLiteral("Command1"));
                Text6->setFocus();
            });
            return true;
        }
        if (watched == Text12 && enter) {
            Forms::guard([this] { runHandler(QStringLiteral("Command7")); });
            return true;
        }
        for (const Move& m : moves) {
            if (m.box != watched) continue;
            QLineEdit* next = key == Qt::Key_Up ? m.up : key == Qt::Key_Down ? m.down : enter ? m.enter : nullptr;
            // The key is not consumed after the move; it still passes to Form::eventFilter()
            // below.
            if (next) next->setFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

void registerClientEditor() { Forms::registerForm<ClientEditorWindow>(Win::frm_clientesEditar); }
