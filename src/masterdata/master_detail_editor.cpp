// The two-level master-data editors.
#include "masterdata/master_detail_editor.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "base/state.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_browser.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "masterdata/rich_notes.h"
#include "partners/clients.h"
#include "partners/suppliers.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace {

// Fifteen twips make one pixel. The master view's {120, 360, 6615, 2295} becomes {8, 24, 441,
// 153}; remainders are dropped.
QRect twips(const QRect& t) { return {t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15}; }

// Clients::remove also takes the text of a notice; this gives it the one-argument form that
// MasterDetailLevel::remove holds.
Outcome removeClient(qint64 id) { return Clients::remove(id, QString()); }

}  // namespace

// One level of rows: the table, and for a lower level how its rows follow the key
// chosen above.
struct MasterDetailLevel {
    // The same description serves the master, its details and the rows of one detail row. A master
    // is listed whole, so its entries leave `key` and `link` empty; the lower levels are filtered
    // by `key`.
    QString table;
    Headings headings = {};    // the columns' Spanish headings; a column of none shows its name
    QStringList columns = {};  // empty: every column of the table
    QString key = {};          // the column compared with the chosen key
    bool keyIsPattern = true;  // text codes match as a pattern; numbers are equal
    QString orderBy = {};
    QString link = {};  // the column a typed row receives the chosen key in
    QStringList readOnly = {};
    QStringList hiddenInEdit = {};  // columns the editing grid keeps out of sight
    // A record whose deletion has rules of its own: deleted by number after its checks.
    std::function<Outcome(qint64)> remove = {};
    // The column whose number is passed to `remove`. It goes with `remove`: deleteRecord reads it
    // from the row by this name, so the level's columns must include it.
    QString removeKey = {};
};

// A label that opens a workbook of the data folder with the desktop's program for it.
struct MasterDetailWorkbook {
    // Serves as the label's object name and as the name of its handler. A click runs the handler
    // of that name, and openWorkbook finds the label by it again, so it must be unique within the
    // window.
    QString control;
    QString caption;
    QString file;
    QRect at;
};

// A button that shows another window (and may close this one).
struct MasterDetailOpener {
    QString control;
    QString caption;
    WindowName opens;
    QString what;
    QRect at;
    bool closes = false;
};

// One window as data: its places in twips, its levels of rows and the switches for what differs in
// behaviour. The defaults describe the common layout, so an entry of editorWindows names just what
// departs from it. Designated initialisers must follow the order of declaration, so moving a field
// here means moving it in the entries too.
struct MasterDetailWindow {
    WindowName name;
    QString title = QStringLiteral(" ");
    QSize client = {9435, 6975};
    bool maximized = true;
    QString masterCaption = QStringLiteral("Linea de Productos");
    QString detailCaption = QStringLiteral("Productos");
    QRect frame3 = {720, 0, 8535, 2775};
    QRect masterView = {120, 360, 6615, 2295};
    QRect masterEdit = {120, 1080, 6015, 1575};
    QRect command11 = {6960, 720, 1095, 375};
    QRect frame1 = {480, 2880, 12015, 5895};
    QRect detailView = {240, 240, 9015, 5055};
    QRect detailEdit = {480, 480, 8415, 4575};
    QRect frame4 = {9960, 3240, 1335, 4335};
    MasterDetailLevel master;
    MasterDetailLevel detail;
    std::vector<std::pair<int, int>> masterWidths = {{1, 2500}};  // column, twips
    std::vector<std::pair<int, int>> detailWidths = {{1, 3000}, {2, 3000}};
    // When false, the constructor hides the master view and shows the editing grid at once,
    // without waiting for "editar".
    bool masterViewShown = true;  // false: the master editing grid is all the user works with
    bool detailAtLoad = true;     // the first master row's details are listed at loading
    bool focusOnActivate = true;
    bool closeSetsModoEdicion = true;
    bool sortsDetail = false;                          // a double-click sorts the detail view
    bool captionsDetailWithMaster = false;             // the detail frame takes the master row's name
    // Setting this also creates DBGrid3, Text1 and the "ver detalles" button; code that touches
    // DBGrid3 therefore tests it for null or returns early when this is empty.
    std::optional<MasterDetailLevel> rowDetails = {};  // "ver detalles": the rows of one detail row
    // A name here makes the constructor build the notes frame and hide the detail frame. The first
    // choice of a master row swaps the two.
    QString notesFile = {};                            // notes shown until a master row is chosen
    std::vector<MasterDetailWorkbook> workbooks = {};
    std::vector<MasterDetailOpener> openers = {};
    bool secondClose = false;  // "&Salir..." beside the grids
};

namespace {

// The table is built on the first call and lives until the program ends, so the references
// windowOf returns stay good. Registration and the editor's constructor both read it: a new entry
// here is enough to get a new window.
const std::vector<MasterDetailWindow>& editorWindows()
{
    // The groups' tables (campaigns, client and contact groups) share their columns.
    const Headings kGroupHeadings = {{QStringLiteral("tipo"), QStringLiteral("Código")},
                                     {QStringLiteral("nombre"), QStringLiteral("Grupo")},
                                     {QStringLiteral("id"), QStringLiteral("Nro")}};
    // The order matters, since detailWidths goes by position: id_cliente gets 4 / 15 = 0 pixels,
    // nombre and CLIDIRE 3000 / 15 = 200. CLITIPO must stay in the list because linkRow writes the
    // group into it, and id_cliente because a deletion reads its number there.
    const QStringList clientColumns = {
        QStringLiteral("id_cliente"), QStringLiteral("nombre"),  QStringLiteral("CLIDIRE"), QStringLiteral("CLIFONO"),
        QStringLiteral("CLIRUC"),     QStringLiteral("clidifa"), QStringLiteral("CLIFAX"),  QStringLiteral("CLITIPO"),
        QStringLiteral("CLIPDES"),    QStringLiteral("CLIFON2"), QStringLiteral("CLIREPR")};
    static const std::vector<MasterDetailWindow> all = {
        {.name = Win::frm_tintas,
         .title = QStringLiteral("tintas"),
         .master = {.table = QStringLiteral("tintas"),
                    .headings = {{QStringLiteral("id_tinta"), QStringLiteral("Nro")},
                                 {QStringLiteral("tinta"), QStringLiteral("Tinta")}}},
         .detail = {.table = QStringLiteral("tintas_det"),
                    .headings = {{QStringLiteral("id_det"), QStringLiteral("Nro")},
                                 {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                                 {QStringLiteral("detalle"), QStringLiteral("Detalle")},
                                 {QStringLiteral("id_tinta"), QStringLiteral("Tinta")}},
                    .key = QStringLiteral("id_tinta"),
                    .keyIsPattern = false,
                    .link = QStringLiteral("id_tinta")},
         .sortsDetail = true},
        {.name = Win::frm_acciones,
         .masterCaption = QStringLiteral("Campaña"),
         .detailCaption = QStringLiteral("Acciones"),
         .frame3 = {720, 0, 4455, 2775},
         .masterView = {120, 360, 2775, 2295},
         .masterEdit = {120, 1080, 2775, 1575},
         .command11 = {3120, 720, 1095, 375},
         .master = {.table = QStringLiteral("acciones_grupos"), .headings = kGroupHeadings},
         .detail = {.table = QStringLiteral("acciones"),
                    .headings = {{QStringLiteral("id_accion"), QStringLiteral("Nro")},
                                 {QStringLiteral("accion"), QStringLiteral("Acción")},
                                 {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                                 {QStringLiteral("prioridad"), QStringLiteral("Prioridad")},
                                 {QStringLiteral("fecha"), QStringLiteral("Fecha")},
                                 {QStringLiteral("responsable"), QStringLiteral("Responsable")},
                                 {QStringLiteral("tipo"), QStringLiteral("Campaña")}},
                    .key = QStringLiteral("tipo"),
                    .orderBy = QStringLiteral("prioridad"),
                    .link = QStringLiteral("tipo")},
         .masterWidths = {{0, 4}, {1, 2500}},
         .detailWidths = {{0, 4}, {1, 3000}, {2, 3000}},
         .captionsDetailWithMaster = true,
         .rowDetails = MasterDetailLevel{.table = QStringLiteral("acciones_det"),
                                         .headings = {{QStringLiteral("id_accion"), QStringLiteral("Acción")},
                                                      {QStringLiteral("detalle"), QStringLiteral("Detalle")}},
                                         .key = QStringLiteral("id_accion"),
                                         .keyIsPattern = false,
                                         .link = QStringLiteral("id_accion")},
         .openers = {{QStringLiteral("Command2"),
                      QStringLiteral("Anotaciones"),
                      Win::frmgastos2,
                      QStringLiteral("la caja chica"),
                      {9600, 1920, 1815, 375},
                      true}}},
        {.name = Win::frm_proveedores,
         .client = {8325, 3720},
         .maximized = false,
         .masterCaption = QStringLiteral("edicion"),
         .frame3 = {720, 0, 7575, 3735},
         .masterView = {120, 360, 2775, 3135},
         .masterEdit = {120, 360, 6975, 2655},
         .command11 = {3120, 720, 1095, 375},
         .frame1 = {480, 3720, 12015, 5055},
         .detailView = {240, 360, 9015, 3615},
         .detailEdit = {480, 960, 8415, 4095},
         .master = {.table = QStringLiteral("proveedores"),
                    .headings = Suppliers::headings(),
                    .hiddenInEdit = {QStringLiteral("id_proveedor")},
                    .remove = Suppliers::remove,
                    .removeKey = QStringLiteral("id_proveedor")},
         .detail = {.table = QStringLiteral("proveedores"),
                    .headings = Suppliers::headings(),
                    .key = QStringLiteral("tipo"),
                    .link = QStringLiteral("tipo"),
                    .hiddenInEdit = {QStringLiteral("id_proveedor")},
                    .remove = Suppliers::remove,
                    .removeKey = QStringLiteral("id_proveedor")},
         .masterWidths = {{0, 4}, {1, 2500}},
         .detailWidths = {{0, 4}, {1, 3000}, {2, 3000}},
         .masterViewShown = false,
         .detailAtLoad = false,
         .focusOnActivate = false},
        {.name = Win::frm_clientes,
         .frame3 = {720, 0, 4455, 2775},
         .masterView = {120, 360, 2775, 2295},
         .masterEdit = {1080, 1080, 2775, 1575},
         .command11 = {3120, 720, 1095, 375},
         .master = {.table = QStringLiteral("clientes_grupos"), .headings = kGroupHeadings},
         // The clients themselves, their group code in CLITIPO; a new client is numbered
         // by the table inside its own insert.
         .detail = {.table = QStringLiteral("clientes"),
                    .headings = Clients::headings(),
                    .columns = clientColumns,
                    .key = QStringLiteral("CLITIPO"),
                    .link = QStringLiteral("CLITIPO"),
                    .readOnly = {QStringLiteral("id_cliente")},
                    .remove = removeClient,
                    .removeKey = QStringLiteral("id_cliente")},
         .masterWidths = {{0, 4}, {1, 2500}},
         .detailWidths = {{0, 4}, {1, 3000}, {2, 3000}}},
        {.name = Win::frm_contactos,
         .title = QStringLiteral("Mantenimiento de Artículos"),
         .masterCaption = QString(),
         .frame3 = {720, 0, 4455, 3495},
         .masterView = {120, 240, 2775, 3135},
         .masterEdit = {1080, 1080, 2775, 2295},
         .command11 = {3120, 720, 1095, 375},
         .frame1 = {480, 3360, 12015, 5055},
         .detailView = {240, 360, 9015, 3615},
         .detailEdit = {1800, 240, 8415, 4095},
         .frame4 = {9960, 3720, 1335, 4335},
         .master = {.table = QStringLiteral("contactos_grupos"), .headings = kGroupHeadings},
         .detail = {.table = QStringLiteral("contactos"),
                    .headings = {{QStringLiteral("id_contacto"), QStringLiteral("Nro")},
                                 {QStringLiteral("nombre"), QStringLiteral("Nombre")},
                                 {QStringLiteral("empresa"), QStringLiteral("Empresa")},
                                 {QStringLiteral("direccion"), QStringLiteral("Dirección")},
                                 {QStringLiteral("telefono"), QStringLiteral("Teléfono")},
                                 {QStringLiteral("fax"), QStringLiteral("Fax")},
                                 {QStringLiteral("email"), QStringLiteral("Correo")},
                                 {QStringLiteral("comentario"), QStringLiteral("Comentario")},
                                 {QStringLiteral("tipo"), QStringLiteral("Grupo")}},
                    .key = QStringLiteral("tipo"),
                    .link = QStringLiteral("tipo")},
         .masterWidths = {{0, 4}, {1, 2500}},
         .detailWidths = {{0, 4}, {1, 3000}, {2, 3000}},
         .closeSetsModoEdicion = false,
         .notesFile = QStringLiteral("agenda2.rtf"),
         .workbooks = {{QStringLiteral("Label5"),
                        QStringLiteral("VER TINTAS EN EXCEL"),
                        QStringLiteral("TINTAS.XLS"),
                        {8040, 240, 1575, 495}},
                       {QStringLiteral("Label6"),
                        QStringLiteral("PRECIOS DE MERCADO"),
                        QStringLiteral("COMPETENCIA.XLS"),
                        {8040, 840, 1575, 495}}},
         .openers = {{QStringLiteral("SSCommand31"),
                      QStringLiteral("Proveedores"),
                      Win::frm_proveedores,
                      QStringLiteral("los proveedores"),
                      {10080, 960, 1695, 855}}},
         .secondClose = true},
    };
    return all;
}

const MasterDetailWindow& windowOf(const WindowName& name)
{
    for (const MasterDetailWindow& w : editorWindows())
        if (w.name == name) return w;
    // A name that is not in the table gets the first entry, the one for frm_tintas. The names
    // registered below come from the table itself and so do not end here.
    return editorWindows().front();
}

// The whole table, with no condition. The master opens with this as it stands; sourceFor adds the
// filter and the editing rights for a lower level.
GridEditorModel::Source sourceOf(const MasterDetailLevel& level)
{
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = level.table;
    s.columns = level.columns;
    s.orderBy = level.orderBy;
    s.readOnly = level.readOnly;
    s.titles = level.headings;
    return s;
}

// The rows of a lower level for a chosen key; typing rows there waits for a choice.
GridEditorModel::Source sourceFor(const MasterDetailLevel& level, const QVariant& key, bool chosen)
{
    GridEditorModel::Source s = sourceOf(level);
    // The column name cannot be a bound parameter, so it is quoted into the text; the key's value
    // is bound. For tintas_det the condition reads "id_tinta" = ?.
    const QString column = u'"' + level.key + u'"';
    if (level.keyIsPattern) {
        // With this ESCAPE clause, a backslash before % or _ in the pattern makes that character
        // stand for itself.
        s.where = column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        // An invalid key is passed on as an invalid value, not as empty text. A null compared with
        // LIKE or = is not true for any row, so a master without rows lists no details.
        s.whereParams = {key.isValid() ? QVariant(Db::likeFromWildcards(key.toString())) : QVariant()};
    } else {
        s.where = column + QStringLiteral(" = ?");
        s.whereParams = {key};
    }
    // The three rights go together. Before a choice the rows can be looked at but not typed,
    // because a new row would have no key to receive.
    s.canAdd = s.canChange = s.canDelete = chosen;
    return s;
}

// The view grids show the stored rows, not the editing grid's row for new records.
class StoredRows : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The cast relies on the constructor, which gives these proxies the model of an EditGrid as
    // their source and nothing else.
    GridEditorModel* rows() const { return static_cast<GridEditorModel*>(sourceModel()); }

protected:
    // Dropping that row, and sorting, make row numbers here differ from the model's, so code that
    // starts from a view's current index must go through mapToSource before it reads the model.
    bool filterAcceptsRow(int row, const QModelIndex&) const override { return !rows()->isNewRecordRow(row); }
};

// Column names are compared as the database compares them: letter case ignored.
int columnOf(const GridEditorModel* rows, const QString& name)
{
    const QStringList names = rows->columnNames();
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    // linkRow reads -1 as a level whose link column is not listed, and leaves the row alone.
    return -1;
}

const QString kBorrar = QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL");

}  // namespace

std::vector<WindowName> MasterDetailEditor::windowNames()
{
    std::vector<WindowName> names;
    for (const MasterDetailWindow& w : editorWindows()) names.push_back(w.name);
    return names;
}

// Builds the controls from the window's entry and reads no table; Form_Load opens the data. Within
// each frame the editing grid comes before its view, because the view's proxy takes the grid's
// model as its source. Controls that depend on an optional part of the entry stay null when the
// part is absent.
MasterDetailEditor::MasterDetailEditor(const WindowName& window)
    : Form(window.str()), w_(windowOf(window)), detailLevel_(&w_.detail)
{
    setWindowTitle(w_.title);
    resize(w_.client.width() / 15, w_.client.height() / 15);
    if (!w_.maximized) {
        // A window that is not maximized keeps exactly its described size, and its flags leave out
        // the maximize button.
        setFixedSize(size());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }

    auto frame = [this](const char* name, const QString& caption, const QRect& at) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(twips(at));
        return f;
    };
    // `proxy` is a reference to the member, so the call also fills masterView_ or detailView_.
    // View and editing grid share one model: opening or reloading the grid changes what the view
    // shows, with no copying between them.
    auto view = [this](QWidget* parent, const char* name, const QRect& at, QSortFilterProxyModel*& proxy,
                       EditGrid* grid) {
        auto* v = new QTableView(parent);
        v->setObjectName(QString::fromLatin1(name));
        v->setGeometry(twips(at));
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->verticalHeader()->setVisible(false);
        proxy = new StoredRows(this);
        proxy->setSourceModel(grid->data());
        v->setModel(proxy);
        v->installEventFilter(this);
        return v;
    };
    auto button = [this](QWidget* parent, const QString& name, const QString& caption, std::function<void()> handler,
                         const QRect& at) {
        QPushButton* b = addButton(name, caption, std::move(handler));
        // Setting a parent moves the widget to (0, 0) of the new one, so the geometry has to
        // follow it.
        b->setParent(parent);
        b->setGeometry(twips(at));
        return b;
    };
    // Made hidden: the view beneath is what the user sees until "editar" shows the grid.
    auto editGrid = [this](QWidget* parent, const char* name, const QRect& at) {
        auto* grid = new EditGrid(QString::fromLatin1(name), parent);
        grid->setGeometry(twips(at));
        grid->hide();
        grid->installEventFilter(this);
        return grid;
    };

    Frame3 = frame("Frame3", w_.masterCaption, w_.frame3);
    DBGrid1 = editGrid(Frame3, "DBGrid1", w_.masterEdit);
    DBGrid1->data()->setObjectName(QStringLiteral("Data11"));
    MSFlexGrid2 = view(Frame3, "MSFlexGrid2", w_.masterView, masterView_, DBGrid1);
    // The view goes to the bottom of the frame, so the editing grid covers it where the two
    // overlap.
    MSFlexGrid2->lower();
    connect(MSFlexGrid2, &QTableView::doubleClicked, this, Forms::guarded([this] { MSFlexGrid2_DblClick(); }));
    button(
        Frame3, QStringLiteral("Command11"), QStringLiteral("editar"), [this] { Command11_Click(); }, w_.command11);
    if (!w_.masterViewShown) {
        MSFlexGrid2->hide();
        DBGrid1->show();
        DBGrid1->raise();
    }

    Frame1 = frame("Frame1", w_.detailCaption, w_.frame1);
    DBGrid2 = editGrid(Frame1, "DBGrid2", w_.detailEdit);
    DBGrid2->data()->setObjectName(QStringLiteral("Data6"));
    MSFlexGrid1 = view(Frame1, "MSFlexGrid1", w_.detailView, detailView_, DBGrid2);
    MSFlexGrid1->lower();
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
    // Rows start 600 / 15 = 40 pixels high, and Label4_Click makes them taller.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(600 / 15);
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    // A change in a typed row leads to linkRow, which fills in the key chosen above. The user
    // therefore need not type the link column.
    connect(DBGrid2->data(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& at) { Forms::guard([this, at] { linkRow(DBGrid2, at.row()); }); });
    // The handler is registered by name alone; this constructor gives it no button.
    registerHandler(QStringLiteral("Command5"), [this] { Command5_Click(); });
    Text4 = new QLineEdit(Frame1);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(twips({120, 3120, 1095, 285}));
    Text4->hide();
    Text4->installEventFilter(this);
    // These controls belong to the third level. DBGrid3 sits in the detail frame and stays hidden
    // until Command3_Click shows it.
    if (w_.rowDetails) {
        DBGrid3 = editGrid(Frame1, "DBGrid3", {480, 360, 7575, 4815});
        connect(DBGrid3->data(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& at) { Forms::guard([this, at] { linkRow(DBGrid3, at.row()); }); });
        Text1 = new QLineEdit(QStringLiteral("Text1"), this);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text1->setGeometry(twips({9720, 120, 975, 285}));
        button(this, QStringLiteral("Command3"), QStringLiteral("ver detalles"), [this] { Command3_Click(); },
               {9600, 2520, 1815, 255});
    }

    auto* frame4 = frame("Frame4", QString(), w_.frame4);
    button(frame4, QStringLiteral("Command14"), QStringLiteral("editar"), [this] { Command14_Click(); },
           {240, 840, 975, 375});
    button(frame4, QStringLiteral("Command1_3"), QStringLiteral("&Salir"), [this] { Command1_Click(); },
           {240, 2280, 975, 375});
    auto* label4 = new QLabel(QStringLiteral(">"), frame4);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setGeometry(twips({360, 3960, 855, 255}));
    label4->setCursor(Qt::PointingHandCursor);
    label4->installEventFilter(this);
    // The label has no click signal here: eventFilter catches the mouse press and runs the handler
    // that bears the label's object name.
    registerHandler(QStringLiteral("Label4"), [this] { Label4_Click(); });

    Label2 = new QLabel(QStringLiteral("    "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    if (!w_.notesFile.isEmpty()) {
        // The notes end where the button frame begins, so neither covers the other.
        Frame2 = frame("Frame2", QString(), {480, 3480, 9360, 4575});
        RichTextBox1 = new QTextEdit(Frame2);
        RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
        RichTextBox1->setGeometry(twips({360, 240, 7575, 4215}));
        button(Frame2, QStringLiteral("Command6"), QStringLiteral("&Grabar"), [this] { Command6_Click(); },
               {7995, 840, 1215, 495});
        // In a window with rowDetails the name Command3 belongs to "ver detalles". No entry of the
        // table has both notes and rowDetails, and one with both would have two buttons of that
        // name.
        button(Frame2, QStringLiteral("Command3"), QStringLiteral("Salir"), [this] { Unload(); },
               {7995, 2520, 1215, 495});
        Frame1->hide();
    }
    for (const MasterDetailWorkbook& b : w_.workbooks) {
        auto* l = new QLabel(b.caption, this);
        l->setObjectName(b.control);
        l->setGeometry(twips(b.at));
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        // The entry is copied into the handler, which therefore does not depend on the loop's
        // reference.
        registerHandler(b.control, [this, b] { openWorkbook(b.control, b.file); });
    }
    for (const MasterDetailOpener& o : w_.openers) {
        QPushButton* b = button(
            this, o.control, o.caption,
            [this, o] {
                Forms::show(o.opens);
                // The other window is shown before this one unloads.
                if (o.closes) Unload();
            },
            o.at);
        Forms::markPending(b, o.opens, o.what);
    }
    if (w_.secondClose)
        button(this, QStringLiteral("Command1_0"), QStringLiteral("&Salir..."), [this] { Unload(); },
               {10200, 6720, 975, 375});
    // Index 3 is already the "&Salir" button of Frame4. Index 0 is taken too when the window has
    // its second close button, so the loop then starts at 1. The remaining names get a handler
    // without a button.
    for (int index = w_.secondClose ? 1 : 0; index < 3; ++index)
        registerHandler(QStringLiteral("Command1_%1").arg(index), [this, index] { Command1_Click(index); });
}

// Order matters here: columns exist once the grid has opened its source, so hiding and widths come
// after open, and the details come after the master because their key is read from its rows.
void MasterDetailEditor::Form_Load()
{
    // A window loaded afterwards that takes the current folder finds the program's.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    if (w_.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    if (!w_.notesFile.isEmpty()) loadNotes();
    try {
        DBGrid1->open(sourceOf(w_.master));
        for (const QString& c : w_.master.hiddenInEdit) DBGrid1->setColumnHidden(columnOf(DBGrid1->data(), c), true);
        // Widths go by position and apply to the view; 2500 twips become 166 pixels. The view
        // already has its columns, since it shares DBGrid1's model.
        for (auto [column, width] : w_.masterWidths) MSFlexGrid2->setColumnWidth(column, width / 15);
        Label2->setText(QStringLiteral("  "));
        // No master row has been chosen yet. While claveActual_ is empty, openDetail lists the
        // first row's details without the right to add, change or delete.
        if (w_.detailAtLoad) openDetail(masterKey());
    } catch (const DbError& e) {
        // The window opens empty; what the database said goes to the error log.
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(QStringLiteral("No se pudo abrir la tabla %1.").arg(e.table));
    }
}

void MasterDetailEditor::Form_Activate()
{
    // The focus has a second effect: eventFilter sees it arrive and sets nivelActual_ to
    // "subgrupo", the level on which Command1_Click then acts.
    if (w_.focusOnActivate) MSFlexGrid2->setFocus();
}

void MasterDetailEditor::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // The same event comes when the window loses activation, hence the test that it is the active
    // one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void MasterDetailEditor::Form_Unload(bool& cancel)
{
    // Closing is refused when mayClose says no for the grids. DBGrid3 joins the question just in
    // windows that have it, as it is null elsewhere.
    cancel = !(DBGrid3 ? EditGrid::mayClose({DBGrid1, DBGrid2, DBGrid3}) : EditGrid::mayClose({DBGrid1, DBGrid2}));
}

// The key is the first column of the current master row, so a master table must have its key in
// column 0. With no current row the first one counts; with no rows at all the result is an invalid
// value.
QVariant MasterDetailEditor::masterKey() const
{
    GridEditorModel* rows = DBGrid1->data();
    if (rows->recordCount() == 0) return {};
    const QModelIndex at = MSFlexGrid2->currentIndex();
    // The view's row passes through the proxy to become the model's row.
    const int row = at.isValid() ? masterView_->mapToSource(at).row() : 0;
    return rows->rawValue(row, 0);
}

// Opens the details at the level detailLevel_ points to, so callers set that, and claveActual_,
// beforehand. `key` filters the rows, while claveActual_ decides whether they may be edited; the
// two can differ, as at loading, when there is a key but no choice.
void MasterDetailEditor::openDetail(const QVariant& key)
{
    const bool chosen = !claveActual_.isEmpty();
    DBGrid2->open(sourceFor(*detailLevel_, key, chosen));
    for (const QString& c : detailLevel_->hiddenInEdit) DBGrid2->setColumnHidden(columnOf(DBGrid2->data(), c), true);
    // DBGrid3 gets the same rows as DBGrid2, but in a model of its own; this is why both are
    // committed before either is reopened.
    if (DBGrid3) DBGrid3->open(sourceFor(*detailLevel_, key, chosen));
    // Column -1 takes away the sort of an earlier double-click and brings back the source's order.
    detailView_->sort(-1);
    for (auto [column, width] : w_.detailWidths) MSFlexGrid1->setColumnWidth(column, width / 15);
}

// The choice of a master row, by double-click, by Enter or through Command5_Click. With tinta 7
// current, claveActual_ and detailKey_ become "7", the grid lists the rows whose id_tinta equals
// 7, and a row typed there receives 7 through linkRow.
void MasterDetailEditor::MSFlexGrid2_DblClick()
{
    // Rows typed under the previous choice are written first, with its key.
    if (!DBGrid2->commit() || (DBGrid3 && !DBGrid3->commit())) return;
    WaitCursor wait;
    // The first choice puts the details in place of the notes; later ones find the frames already
    // swapped.
    if (Frame2) {
        Frame2->hide();
        Frame1->show();
    }
    const QVariant key = masterKey();
    // Must be set before openDetail, which grants the editing rights when this text is not empty.
    claveActual_ = key.toString();
    // Command3_Click may have left the grids on the rows of one detail row; this brings them back
    // to the details proper.
    detailLevel_ = &w_.detail;
    detailKey_ = claveActual_;
    openDetail(key);
    Label2->setText(claveActual_);
    if (w_.captionsDetailWithMaster && DBGrid1->data()->recordCount() > 0) {
        const QModelIndex at = MSFlexGrid2->currentIndex();
        const int row = at.isValid() ? masterView_->mapToSource(at).row() : 0;
        // The caption is the second column of the master row, for the campaigns their `nombre`.
        Frame1->setTitle(DBGrid1->data()->rawValue(row, 1).toString());
    }
}

// Goes one level down: takes the first column of the current detail row as key and reopens the
// grids on rowDetails. For action 12 they list the rows of acciones_det whose id_accion equals 12,
// and rows typed there are linked to 12. A choice of a master row leads back up.
void MasterDetailEditor::Command3_Click()
{
    if (!w_.rowDetails) return;
    // The grids are about to be reopened on another table, so pending rows are written first,
    // while detailKey_ still holds their own key. A failed write leaves everything as it was.
    if (!DBGrid2->commit() || !DBGrid3->commit()) return;
    GridEditorModel* rows = DBGrid2->data();
    const QModelIndex at = MSFlexGrid1->currentIndex();
    const int row = at.isValid() ? detailView_->mapToSource(at).row() : 0;
    // The test covers an empty detail list, where row 0 does not exist; the key is then invalid.
    const QVariant key = row < rows->recordCount() ? rows->rawValue(row, 0) : QVariant();
    Text1->setText(key.toString());
    detailLevel_ = &*w_.rowDetails;
    detailKey_ = key.toString();
    // The rows of one action are typed only once an action is there to own them.
    const QString chosen = claveActual_;
    // openDetail takes the editing rights from claveActual_, so it is emptied for the length of
    // that call and put back afterwards. The master's choice itself has not changed.
    if (detailKey_.isEmpty()) claveActual_.clear();
    openDetail(key);
    claveActual_ = chosen;
    DBGrid3->show();
}

// Writes the chosen key into a row the user is typing. It runs on each data change of the detail
// grids and leaves the row alone if the level has no link, no key is chosen or the link column is
// not listed.
void MasterDetailEditor::linkRow(EditGrid* grid, int row)
{
    if (linking_ || detailLevel_->link.isEmpty() || detailKey_.isEmpty()) return;
    GridEditorModel* rows = grid->data();
    const int column = columnOf(rows, detailLevel_->link);
    // Stored rows that are not being changed are left out, as is the blank row for new records.
    if (column < 0 || row < 0 || row >= rows->recordCount() || !rows->isPending(row)) return;
    if (rows->rawValue(row, column).toString() == detailKey_) return;
    // setData reports a data change of its own, which would call this method again from inside
    // itself; the flag makes that inner call return at once.
    linking_ = true;
    rows->setData(rows->index(row, column), detailKey_);
    linking_ = false;
}

void MasterDetailEditor::MSFlexGrid1_DblClick()
{
    if (!w_.sortsDetail) return;
    const int column = MSFlexGrid1->currentIndex().column();
    // The order is ascending on a repeated double-click too. Before any cell is current the column
    // is -1 and nothing is sorted.
    if (column >= 0) detailView_->sort(column, Qt::AscendingOrder);
}

namespace {
const QString kNotAllowed = QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION");
}  // namespace

// Indexes 0 and 1 open an editor for the current level, 2 deletes at that level and 3 closes the
// window. With an empty nivelActual_, the first three open and delete nothing.
void MasterDetailEditor::Command1_Click(int index)
{
    if (w_.closeSetsModoEdicion) g.modo_edicion = QStringLiteral("1");
    const QString& level = nivelActual_;
    if (index == 0 || index == 1) {
        if (level == u"grupo" || level == u"subgrupo") {
            // The mode joins level and index: "grupo" gives 1 or 2, "subgrupo" 3 or 4 and, below,
            // "articulo" 5 or 6. At "subgrupo", index 1 gives 3 + 1 = 4. It replaces the "1" set
            // above and must be in place before the editor opens, which has nothing else to go by.
            g.modo_edicion = QString::number((level == u"grupo" ? 1 : 3) + index);
            openCatalogueEditor(Win::frm_alma3a, false);
        } else if (level == u"articulo") {
            g.modo_edicion = QString::number(5 + index);
            openCatalogueEditor(Win::frmalma3, true);
        }
    } else if (index == 2) {
        deleteAtLevel();
    } else if (index == 3) {
        Unload();
    }
}

void MasterDetailEditor::openCatalogueEditor(const WindowName& editor, bool modal)
{
    // No catalogue browser stands behind this window: the editor opens on its mode alone.
    auto* target = dynamic_cast<CatalogueEditor*>(Forms::get(editor));
    // The cast also fails for a window that is not a CatalogueEditor; the user is then told that
    // the action is not allowed.
    if (!target) {
        msgbox(kNotAllowed, Msg::OKOnly);
        return;
    }
    target->openFor(nullptr);
    // The window is shown if it is still loaded after openFor.
    if (Forms::loaded(editor)) Forms::show(editor, modal);
}

// Asks with the question of the current level and deletes on a plain yes. Without a known level it
// returns before asking anything.
void MasterDetailEditor::deleteAtLevel()
{
    QString question;
    if (nivelActual_ == u"grupo")
        question = Catalogue::askDeleteCategory();
    else if (nivelActual_ == u"subgrupo")
        question = Catalogue::askDeleteSubcategory();
    else if (nivelActual_ == u"articulo")
        question = Catalogue::askDeleteProduct();
    else
        return;
    // The second button is the default, so Enter pressed by habit does not delete. Both No and
    // Cancel end here.
    if (msgbox(question, Msg::YesNoCancel | Msg::DefaultButton2, Catalogue::deleteTitle()) != Msg::Yes) return;
    if (nivelActual_ == u"grupo")
        eliminar_grupo();
    else if (nivelActual_ == u"subgrupo")
        eliminar_subgrupo();
    else
        msgbox(kNotAllowed, Msg::OKOnly);  // a product is chosen on a product line, which this window has none of
}

namespace {
// The text of the current cell, trimmed; empty when there is no view or no current cell. The two
// deletions below take that as nothing chosen.
QString currentText(const QTableView* view)
{
    const QModelIndex at = view ? view->currentIndex() : QModelIndex();
    return at.isValid() ? at.data().toString().trimmed() : QString();
}

// A delete refused or failed: the refusal, with what stopped it where the catalogue says.
void showRefusal(const Outcome& out)
{
    msgbox(out.messages.isEmpty() ? kNotAllowed : kNotAllowed + u'\n' + out.messages.join(u'\n'), Msg::OKOnly);
}
}  // namespace

// The category's name is the text of the current cell in MSFlexGrid1. Nothing is reloaded after a
// refusal, so the lists and the current cell stay as they were.
void MasterDetailEditor::eliminar_grupo()
{
    const QString grupo = currentText(MSFlexGrid1);
    if (grupo.isEmpty()) {
        msgbox(kNotAllowed, Msg::OKOnly);
        return;
    }
    const Catalogue::DeleteOutcome out = Catalogue::deleteCategory(Db::get(QStringLiteral("daz")), grupo);
    if (!out) {
        showRefusal(out);
        return;
    }
    // Loading the editing grids' models is enough to refresh the views, which show the same
    // models.
    DBGrid1->data()->load();
    if (detailLevel_) DBGrid2->data()->load();
}

// Needs two names, the category from MSFlexGrid1 and the subcategory from MSFlexGrid2, and is
// refused if either is empty. After a deletion the master list alone is loaded again.
void MasterDetailEditor::eliminar_subgrupo()
{
    const QString grupo = currentText(MSFlexGrid1);
    const QString subgrupo = currentText(MSFlexGrid2);
    if (grupo.isEmpty() || subgrupo.isEmpty()) {
        msgbox(kNotAllowed, Msg::OKOnly);
        return;
    }
    const Catalogue::DeleteOutcome out =
        Catalogue::deleteSubcategory(Db::get(QStringLiteral("daz")), grupo, subgrupo);
    if (!out) {
        showRefusal(out);
        return;
    }
    DBGrid1->data()->load();
}

void MasterDetailEditor::stockEditorKey(QKeyEvent* key)
{
    // Enter takes the product of the current product line; this window lists none, so
    // nothing is written and the editor closes. Escape closes it too.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Text4->hide();
    } else if (key->key() == Qt::Key_Escape) {
        Text4->hide();
        MSFlexGrid1->setFocus();
    }
}

// The grid appears over its view, which the constructor lowered. Both show one model, so what is
// saved in the grid needs no transfer to the view.
void MasterDetailEditor::Command11_Click() { DBGrid1->show(); }

void MasterDetailEditor::Command14_Click() { DBGrid2->show(); }

void MasterDetailEditor::Command5_Click()
{
    MSFlexGrid2_DblClick();
    // Hiding comes last, because in a window with notes the call above shows this frame.
    Frame1->hide();
}

void MasterDetailEditor::Label4_Click()
{
    const int row = MSFlexGrid1->currentIndex().row();
    if (row < 0) return;
    QHeaderView* rows = MSFlexGrid1->verticalHeader();
    // Each click makes the current row 300 / 15 = 20 pixels taller: from 40 to 60, then 80.
    rows->resizeSection(row, rows->sectionSize(row) + 300 / 15);
}

// Deletes one row by the rules of its level. DBGrid1 holds the master, and the other grids hold
// whatever detailLevel_ points to. A level without a `remove` leaves the deletion to the grid; the
// others commit, ask, delete by number and load the rows again.
void MasterDetailEditor::deleteRecord(EditGrid* grid, int row)
{
    const MasterDetailLevel& level = grid == DBGrid1 ? w_.master : *detailLevel_;
    GridEditorModel* rows = grid->data();
    // The blank row for new records lies past recordCount and so cannot be deleted; rows listed
    // before a choice are kept out by canDelete.
    if (row < 0 || row >= rows->recordCount() || !rows->source().canDelete) return;
    if (!level.remove) {
        grid->deleteRecord(row);
        return;
    }
    // Pending typing is written before the question, since the reload after a deletion would drop
    // it. If it cannot be written, nothing is deleted.
    if (!grid->commit()) return;
    if (msgbox(kBorrar, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) return;
    const Outcome removed = level.remove(rows->rawValue(row, level.removeKey).toLongLong());
    showOutcome(removed);
    // showOutcome has already told the user why; after a refusal the rows need no reload.
    if (!removed) return;
    rows->load();
    // The columns kept out of sight are hidden again after the reload, as they are after opening.
    for (const QString& c : level.hiddenInEdit) grid->setColumnHidden(columnOf(rows, c), true);
}

void MasterDetailEditor::openWorkbook(const QString& label, const QString& file)
{
    control<QLabel>(label)->hide();
    const QString path = Files::dataFile(file);
    if (!openDocument(path)) {
        msgbox(QStringLiteral("NO SE ENCONTRO EL ARCHIVO ") + QDir::toNativeSeparators(path));
        return;
    }
    // The window closes once the workbook has opened; after a failure it stays, with the path in
    // the message.
    Unload();
}

// Fills the box run by run: each run of equal look becomes one character format, inserted at the
// end of what is there. Command6_Click writes to the path remembered here.
void MasterDetailEditor::loadNotes()
{
    // A missing notes file starts empty notes; "&Grabar" creates it.
    notesPath_ = Files::dataFile(w_.notesFile);
    RichTextBox1->clear();
    QFile file(notesPath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    QTextCursor cursor(RichTextBox1->document());
    for (const RichNotes::Run& run : RichNotes::read(file.readAll())) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(run.underline);
        if (!run.font.isEmpty()) format.setFontFamilies({run.font});
        // Sizes are kept in half points, so 21 means 10.5 points. Dividing by 2.0 keeps the half.
        format.setFontPointSize(run.halfPoints / 2.0);
        // A negative colour means that none was given; the text then keeps the box's own.
        if (run.color >= 0) format.setForeground(QColor(QRgb(run.color)));
        // A line feed inside a run becomes a new paragraph: "a\nb" inserts "a", starts a block and
        // inserts "b". A run that is just a line feed gives two empty pieces and so one new block.
        const QStringList paragraphs = run.text.split(u'\n');
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) cursor.insertBlock();
            cursor.insertText(paragraphs[i], format);
        }
    }
    // Filling the box counts as editing; this marks the text as loaded just now as unchanged.
    RichTextBox1->document()->setModified(false);
}

void MasterDetailEditor::Command6_Click()
{
    // Text typed where the notes had no size takes the box's own; no colour is the automatic one.
    const qreal boxPoints = RichTextBox1 ? RichTextBox1->document()->defaultFont().pointSizeF() : 12;
    // 10.5 points are written as 21. A size of 0, which Qt reports for text without one, takes the
    // box's size instead.
    const auto halfPoints = [boxPoints](qreal points) { return qRound((points > 0 ? points : boxPoints) * 2); };
    const auto colorOf = [](const QTextCharFormat& f) {
        // The mask drops the alpha byte, leaving red, green and blue: an opaque #0000C0 becomes
        // 192. That keeps real colours from being negative, so -1 is free to mean no colour.
        return f.foreground().style() == Qt::NoBrush ? -1 : int(f.foreground().color().rgb() & 0xFFFFFF);
    };
    if (!RichTextBox1 || notesPath_.isEmpty() || RichTextBox1->isReadOnly()) return;
    if (msgbox(QStringLiteral("Quiere grabar los cambios realizados?"), Msg::YesNo | Msg::Question,
               QStringLiteral("Advertencia")) != Msg::Yes)
        return;
    QList<RichNotes::Run> runs;
    const QTextDocument* doc = RichTextBox1->document();
    for (QTextBlock block = doc->begin(); block != doc->end(); block = block.next()) {
        // A paragraph's end keeps the look of the text before it.
        if (block != doc->begin()) {
            RichNotes::Run end = runs.isEmpty() ? RichNotes::Run() : runs.last();
            end.text = QStringLiteral("\n");
            runs << end;
        }
        // A fragment is a stretch of text in one format, so a paragraph with one bold word in its
        // middle gives three runs.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const QTextCharFormat f = part.charFormat();
            runs << RichNotes::Run{part.text(),
                                   f.fontWeight() >= QFont::Bold,
                                   f.fontItalic(),
                                   f.fontUnderline(),
                                   f.fontFamilies().toStringList().value(0),
                                   halfPoints(f.fontPointSize()),
                                   colorOf(f)};
        }
    }
    // If writing fails the window stays open with the text in it, so it can be saved again.
    if (!Files::writeFile(notesPath_, RichNotes::write(runs))) {
        msgbox(QStringLiteral("No se pudo grabar el archivo ") + QDir::toNativeSeparators(notesPath_));
        return;
    }
    Unload();
}

// Catches the events of the views, editing grids, labels and Text4. Returning true ends the event
// here, and what is not handled goes on to the base form. Handlers run inside Forms::guard.
bool MasterDetailEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid2 && event->type() == QEvent::FocusIn) nivelActual_ = QStringLiteral("subgrupo");
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)) {
        // The name is copied before the handler runs, as a handler such as openWorkbook may close
        // the window that owns the label.
        const QString name = watched->objectName();
        Forms::guard([this, name] { runHandler(name); });
        return true;
    }
    if (watched == Text4 && event->type() == QEvent::FocusOut) Text4->hide();
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == Text4) {
        // Ordinary keys go on to the line editor, so typing in it works as usual.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
        Forms::guard([this, event] { stockEditorKey(static_cast<QKeyEvent*>(event)); });
        return true;
    }
    if (watched == MSFlexGrid2 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Forms::guard([this] { MSFlexGrid2_DblClick(); });
        return true;
    }
    auto* grid = qobject_cast<EditGrid*>(watched);
    // While a cell is being edited, Delete belongs to the text in it. Otherwise it deletes a
    // record if the entire row is selected; with single cells selected the key is passed on.
    if (grid && key == Qt::Key_Delete && !grid->editing()) {
        const int row = grid->currentIndex().row();
        if (row >= 0 && grid->selectionModel()->isRowSelected(row, QModelIndex())) {
            Forms::guard([this, grid, row] { deleteRecord(grid, row); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void registerMasterDetailEditors()
{
    for (const WindowName& name : MasterDetailEditor::windowNames())
        Forms::registerForm(name, [name] { return new MasterDetailEditor(name); });
}
