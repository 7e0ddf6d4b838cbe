/*
 * Lets the user pick a customer, supplier, seller or product by name and hands the whole record to
 * the window waiting for it. One window class serves all the lists, each shaped by its entry in a
 * table of configurations. Loading and typing fill the list page by page. The text line is what
 * the parts share: moving through the list writes into it, and choosing looks its text up again in
 * the database. The receiver must be settled before the choice, either by openFor or by the
 * configuration's own function.
 */
#include "partners/pick_list.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/page_feed.h"
#include "partners/client_record_window.h"
#include "partners/supplier_record_window.h"
#include "partners/parties.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The sales window that receives a customer of frmclientes, by the code its opener
// left in g.form_origen_cliente.
std::optional<WindowName> salesWindow()
{
    // The code is looked up when the choice is made, not when the list opens, so it must still be
    // set then. Any other code gives no window, and the choice is delivered nowhere.
    if (g.form_origen_cliente == QLatin1String("busq_venta")) return Win::frm_busq_venta;
    if (g.form_origen_cliente == QLatin1String("busq_venta2")) return Win::frm_busq_venta2;
    if (g.form_origen_cliente == QLatin1String("busq_venta3")) return Win::frm_busq_venta3;
    return std::nullopt;
}

// Makes a plain function for each window, so a fixed receiver fits the same configuration member
// as salesWindow, which has to decide at run time.
template <const WindowName& W>
std::optional<WindowName> always()
{
    return W;
}

const std::vector<PickListConfig>& pickLists()
{
    static const std::vector<PickListConfig> lists = {
        {.name = Win::frmclientes,
         .title = QStringLiteral("Clientes"),
         .receiver = salesWindow,
         .editor = &Win::frm_clientesEditar},
        {.name = Win::frmclientes2,
         .title = QStringLiteral("Clientes"),
         .receiver = always<Win::frm_busq_guia>,
         .editor = &Win::frm_clientesEditar},
        {.name = Win::frmproveed,
         .title = QStringLiteral("Proveedores"),
         .kind = PartyKind::Supplier,
         .receiver = always<Win::FRMFACTUR1>,
         .editor = &Win::frm_usuarios3,
         .editorTable = QStringLiteral("proveedores"),
         .editorCloses = true},
        {.name = Win::frmvendedor,
         .title = QStringLiteral("VENDEDORES"),
         .kind = PartyKind::Seller,
         .centred = false,
         .warnsWhenEmpty = false},
        {.name = Win::FRMPRODUCTOS,
         .title = QStringLiteral("LISTA DE PRODUCTOS"),
         .kind = PartyKind::Product,
         .centred = false,
         .doubleClickChooses = false,
         .warnsWhenEmpty = false},
    };
    return lists;
}

}  // namespace

// The base class is built before config_, so the name is read before `config` is moved from. The
// body must use config_, never the parameter.
PickList::PickList(PickListConfig config) : Form(config.name.str()), config_(std::move(config))
{
    setWindowTitle(config_.title);
    auto* layout = new QVBoxLayout(this);
    // A text line above a list that is always open, in the order of the names.
    combo1_ = new QLineEdit(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Combo1List"));
    pages_ = new PageFeed(list_);
    layout->addWidget(combo1_);
    layout->addWidget(list_);
    resize(300, 380);

    // Enter in the text line chooses, as a double click on a name does.
    Forms::onEnter({combo1_, list_}, [this] { chooseAndClose(); });
    // setText does not emit textEdited, so walking through the list fills the text line without
    // narrowing the list to that name.
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& t) { combo1_->setText(t); });
    // What the user types narrows the list to the names that begin with it.
    connect(combo1_, &QLineEdit::textEdited, this, Forms::guarded([this] { listNames(combo1_->text()); }));
    if (config_.doubleClickChooses)
        connect(list_, &QListWidget::itemDoubleClicked, this, Forms::guarded([this] { chooseAndClose(); }));

    // The choice lives in one hidden button that Enter and the double click press.
    addButton(QStringLiteral("Command1"), QString(), [this] { choose(); })->hide();
    // A list without an editor gets neither of these buttons, nor the Esc shortcut below.
    if (config_.editor) {
        auto* buttons = new QHBoxLayout;
        QPushButton* edit = addButton(QStringLiteral("Command2"), QStringLiteral("&Editar"), [this] {
            // Set before the editor is shown, so the table's name is already in place when it
            // opens.
            if (!config_.editorTable.isEmpty()) g.tabla_edicion = config_.editorTable;
            {
                WaitCursor wait;
                Forms::show(*config_.editor);
            }
            if (config_.editorCloses) Unload();
        });
        Forms::markPending(edit, *config_.editor, QStringLiteral("el editor"));
        buttons->addWidget(edit);
        buttons->addStretch();
        layout->addLayout(buttons);
        // "salir" lies outside the window: Esc reaches it.
        addButton(QStringLiteral("Command3"), QStringLiteral("salir"), [this] { Unload(); })->hide();
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this,
                Forms::guarded([this] { runHandler(QStringLiteral("Command3")); }));
    }
}

void PickList::Form_Load()
{
    if (config_.centred) centerOnScreen();
    combo1_->clear();
    bool failed = false;
    try {
        listNames(QString());
    } catch (const DbError& e) {
        // The list opens empty; what the database said goes to the error log.
        ErrorLog::write(QString::fromUtf8(e.what()));
        failed = true;
    }
    // An unreadable table and an empty one give the same notice; only the error log tells them
    // apart.
    if ((failed || list_->count() == 0) && config_.warnsWhenEmpty) msgbox(Parties::msgEmptyTable());
}

void PickList::listNames(const QString& typed)
{
    // Emptying the list must not empty the text line the user types in.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // The function keeps its own copy of the typed text and remembers between calls where the last
    // page ended. A request from row 0 forgets that place and starts again at the top; the
    // returned number tells the feed how many rows were added.
    pages_->start([this, typed, end = QVariantList()](int first, int count) mutable {
        if (first == 0) end.clear();
        const Parties::NamePage page = Parties::names(config_.kind, typed, end, count);
        end = page.end;
        for (const auto& row : page.rows) list_->addItem(row.second);
        return int(page.rows.size());
    });
}

// The receiver is stored before the list is shown, so it is known by the time the user can choose.
void PickList::openFor(const WindowName& list, const WindowName& receiver)
{
    if (auto* picker = Forms::get<PickList>(list)) picker->receiver_ = receiver;
    Forms::show(list);
}

// The text must be a whole name: with "ANA" listed, "AN" narrows the list but chooses nothing. A
// receiver given through openFor wins over the configured one. Without a match, a target or a
// window able to take a pick, it ends quietly and no field is written.
void PickList::choose()
{
    const std::optional<PartyPick> pick = Parties::find(config_.kind, combo1_->text());
    if (!pick) return;
    const std::optional<WindowName> target = receiver_ ? receiver_ : config_.receiver();
    if (!target) return;
    if (auto* receiver = dynamic_cast<PartyPickTarget*>(Forms::get(*target))) receiver->takeParty(*pick);
}

// The choice runs first because it reads the text line of the window about to close. The list
// closes even when nothing matched.
void PickList::chooseAndClose()
{
    runHandler(QStringLiteral("Command1"));
    Unload();
}

void registerPartyWindows()
{
    // Each factory captures its own copy of the configuration, and every window it makes gets a
    // fresh copy to move from.
    for (const PickListConfig& c : pickLists()) Forms::registerForm(c.name, [c] { return new PickList(c); });
    Forms::registerForm<SupplierRecordWindow>(Win::frmproveedores1);
    Forms::registerForm<ClientRecordWindow>(Win::frmclientes1);
}
