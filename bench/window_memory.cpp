// The program's side of the window memory benchmarks (bench_party_lists.cpp): a process
// that starts as the program starts, opens one of its windows by name on a data folder as
// the menu opens it, shows and paints it, prints "lista N" (N: the names its list box
// holds) and waits to be ended, so that its resident memory is read from outside.
//   window_memory FOLDER WINDOW LIST_BOX [DESCRIPTION]
// With DESCRIPTION, it also writes there the window it shows, control by control, for
// the bare program (bare_window.cpp) to build the same window from plain Qt widgets:
//   window W H                        the window's size
//   KIND NAME X Y W H FLAGS \t TEXT   one control, at its place in the window; FLAGS "-"
//                                     or some of editable, checked, hidden (by commas)
//     KIND: label, edit, text, button, check, radio, group, panel, combo, grid, menubar
//   item \t TEXT                       a list box's entry (after its combo line)
//   cols N ROWS FIXEDROWS              a grid's shape (after its grid line), then
//   width C PX / cell R C \t TEXT      its column widths and its cells with text
//   menu \t TEXT                       a menu bar's menu (after its menubar line)
// The listing memory benchmarks' program side (listing_memory.h) opens the window, prints
// "abierta" and waits for "listar" on its input; then sets its boxes and presses as the
// steps say, paints GRID and prints "lista N W H" (N: the grid's rows, its headings among
// them; W H: its size) and waits for "cerrar"; then closes the window as the user closes it,
// prints "cerrada" and waits to be ended:
//   window_memory --listado FOLDER WINDOW GRID [tipo=V] [marca=BUTTON] [texto=BOX=TEXT] [pulsar=BUTTON]...
// The window memory benchmarks reach their window as a user does, on an installation of
// its own: the program started, the administrator logged in, the day's rate accepted and
// the menu's entry chosen; then it prints "lista N" and waits to be ended:
//   window_memory --ingreso FOLDER PASSWORD ENTRY WINDOW LIST_BOX [DESCRIPTION MENU_DESCRIPTION]
// (the two descriptions as above, of the window and of the menu it was chosen from).
#include "app/all_forms.h"
#include "app/startup.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "forms/window_names.h"
#include "listing_steps.h"
#include "shell/login_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <optional>
#include <cstdio>
#include <cstring>

namespace {

using bench::awaited;
using bench::say;
using bench::settle;

// A box the window shows ends the run: nobody is there to answer it.
class NoBoxes final : public MessageService {
public:
    int msgbox(const QString& text, int, const QString&) override { fail(text); }
    std::optional<QString> inputbox(const QString& prompt, const QString&, const QString&, bool) override
    {
        fail(prompt);
    }

private:
    [[noreturn]] static void fail(const QString& text)
    {
        std::fprintf(stderr, "window_memory: la ventana mostro el mensaje \"%s\"\n", qPrintable(text.simplified()));
        std::exit(3);
    }
};

QString oneLine(QString text) { return text.replace(u'\n', u' ').replace(u'\t', u' ').replace(u'\r', u' '); }

class Describer {
public:
    Describer(QWidget* window, QTextStream& out) : window_(window), out_(out) {}

    void all()
    {
        out_ << "window " << window_->width() << ' ' << window_->height() << '\t' << oneLine(window_->windowTitle())
             << '\n';
        for (QObject* child : window_->children())
            if (auto* w = qobject_cast<QWidget*>(child)) control(w);
    }

private:
    void line(const char* kind, QWidget* w, QString flags, const QString& text)
    {
        // A hidden control is built too, hidden: the program holds it all the same.
        if (!w->isVisibleTo(window_)) flags += flags.isEmpty() ? QStringLiteral("hidden") : QStringLiteral(",hidden");
        const QPoint at = w->mapTo(window_, QPoint(0, 0));
        out_ << kind << ' ' << (w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName()) << ' ' << at.x()
             << ' ' << at.y() << ' ' << w->width() << ' ' << w->height() << ' ' << (flags.isEmpty() ? QStringLiteral("-") : flags)
             << '\t' << oneLine(text) << '\n';
    }

    void control(QWidget* w)
    {
        if (w->isWindow()) return;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            line("combo", w, c->isEditable() ? QStringLiteral("editable") : QString(), c->currentText());
            for (int i = 0; i < c->count(); ++i) out_ << "item\t" << oneLine(c->itemText(i)) << '\n';
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            line("edit", w, QString(), e->text());
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            line("edit", w, QString(), s->text());
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            line("text", w, QString(), t->toPlainText());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            line("text", w, QString(), p->toPlainText());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const char* kind = qobject_cast<QCheckBox*>(w) ? "check" : qobject_cast<QRadioButton*>(w) ? "radio" : "button";
            line(kind, w, b->isChecked() ? QStringLiteral("checked") : QString(), b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            line("label", w, QString(), l->text());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            grid(v);
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            line("menubar", w, QString(), QString());
            for (QAction* a : m->actions()) out_ << "menu\t" << oneLine(a->text()) << '\n';
        } else if (qobject_cast<QScrollBar*>(w)) {
            return;
        } else {
            auto* g = qobject_cast<QGroupBox*>(w);
            line(g ? "group" : "panel", w, QString(), g ? g->title() : QString());
            for (QObject* child : w->children())
                if (auto* cw = qobject_cast<QWidget*>(child)) control(cw);
        }
    }

    void grid(QAbstractItemView* v)
    {
        line("grid", v, QString(), QString());
        QAbstractItemModel* m = v->model();
        const int rows = m ? m->rowCount() : 0, cols = m ? m->columnCount() : 0;
        auto* table = qobject_cast<QTableView*>(v);
        int fixedRows = 0;
        if (table && !table->horizontalHeader()->isHidden()) fixedRows = -1;  // its own heading
        out_ << "cols " << cols << ' ' << rows << ' ' << fixedRows << '\n';
        for (int c = 0; c < cols; ++c)
            out_ << "width " << c << ' ' << (table ? table->columnWidth(c) : v->width()) << '\n';
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const QString text = m->index(r, c).data(Qt::DisplayRole).toString();
                if (!text.isEmpty()) out_ << "cell " << r << ' ' << c << '\t' << oneLine(text) << '\n';
            }
    }

    QWidget* window_;
    QTextStream& out_;
};

// The window named `asked`, opened as the menu opens it, shown and painted; none when
// there is no such window or it did not open (said on the errors).
std::optional<WindowName> openWindow(const char* asked)
{
    const auto& names = Win::all();
    const auto name = std::find_if(names.begin(), names.end(),
                                   [&](const WindowName& n) { return n.str() == QString::fromLocal8Bit(asked); });
    if (name == names.end()) {
        std::fprintf(stderr, "window_memory: no hay ventana %s\n", asked);
        return std::nullopt;
    }
    Forms::show(*name);
    Form* w = Forms::loaded(*name);
    if (!w || !w->isVisible()) {
        std::fprintf(stderr, "window_memory: la ventana %s no se abrio\n", asked);
        return std::nullopt;
    }
    w->repaint();
    QCoreApplication::processEvents();
    return *name;
}

// The window named `asked` reached as a user reaches it on an installation of its own
// (made with Installation::create): the program started on `folder`, the administrator
// logged in with `password`, the day's rate accepted (in the welcome window when it asks),
// and the menu's
// entry `entry` chosen; then shown and painted. None when a step could not be taken (said
// on the errors).
std::optional<WindowName> reachWindow(const QString& folder, const QString& password, const char* entry,
                                      const char* asked, QWidget*& menu)
{
    startProgram(folder);
    auto* login = qobject_cast<LoginWindow*>(Forms::loaded(Win::frmpass));
    if (!login || !login->isVisible()) {
        std::fprintf(stderr, "window_memory: la ventana de ingreso no se abrio\n");
        return std::nullopt;
    }
    settle();
    login->Combo1->setCurrentText(QStringLiteral("ADMIN"));
    login->Text1->setText(password);
    login->runHandler(QStringLiteral("Command1"));
    settle();
    // The login accepts the day's rate itself unless the installation asks for it.
    if (Form* welcome = Forms::loaded(Win::frmpassw); welcome && welcome->isVisible()) {
        if (!welcome->press(QStringLiteral("Command1"))) {
            std::fprintf(stderr, "window_memory: no se paso la ventana de bienvenida\n");
            return std::nullopt;
        }
        settle();
    }
    QAction* chosen = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !chosen && (chosen = top->findChild<QAction*>(QString::fromLocal8Bit(entry))))
            menu = top;
    if (!chosen) {
        std::fprintf(stderr, "window_memory: el menu no tiene la entrada %s\n", entry);
        return std::nullopt;
    }
    chosen->trigger();
    settle();
    const auto& names = Win::all();
    const auto name = std::find_if(names.begin(), names.end(),
                                   [&](const WindowName& n) { return n.str() == QString::fromLocal8Bit(asked); });
    Form* w = name == names.end() ? nullptr : Forms::loaded(*name);
    if (!w || !w->isVisible()) {
        std::fprintf(stderr, "window_memory: la ventana %s no se abrio desde el menu\n", asked);
        return std::nullopt;
    }
    w->repaint();
    QCoreApplication::processEvents();
    return *name;
}

// One step of a listing on the open window, as a user takes it; false when it cannot be
// taken (said on the errors).
bool take(Form* w, const QString& step)
{
    const qsizetype eq = step.indexOf(u'=');
    const QString kind = step.left(eq), rest = step.mid(eq + 1);
    if (kind == u"marca") {
        if (auto* b = w->findChild<QAbstractButton*>(rest)) {
            b->click();
            return true;
        }
    } else if (kind == u"texto") {
        const qsizetype at = rest.indexOf(u'=');
        if (auto* e = w->findChild<QLineEdit*>(rest.left(at))) {
            e->setText(rest.mid(at + 1));
            return true;
        }
    } else if (kind == u"pulsar") {
        if (w->press(rest)) return true;
    } else if (kind == u"tipo") {
        return true;  // taken before the window opened
    }
    std::fprintf(stderr, "window_memory: no se pudo dar el paso %s\n", qPrintable(step));
    return false;
}

int listing(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "uso: window_memory --listado CARPETA VENTANA REJILLA [PASO]...\n");
        return 2;
    }
    QStringList steps;
    for (int i = 5; i < argc; ++i) steps << QString::fromLocal8Bit(argv[i]);
    for (const QString& step : steps)
        if (step.startsWith(u"tipo=")) g.tipo_instalacion = step.mid(5);
    const std::optional<WindowName> name = openWindow(argv[3]);
    if (!name) return 1;
    say("abierta");
    if (!awaited("listar")) return 0;
    Form* w = Forms::loaded(*name);
    for (const QString& step : steps)
        if (!take(w, step)) return 1;
    auto* grid = w->findChild<FlexGrid*>(QString::fromLocal8Bit(argv[4]));
    if (!grid) {
        std::fprintf(stderr, "window_memory: la ventana no tiene la rejilla %s\n", argv[4]);
        return 1;
    }
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("lista %d %d %d\n", grid->Rows(), grid->width(), grid->height());
    std::fflush(stdout);
    if (!awaited("cerrar")) return 0;
    Forms::unload(*name);
    settle();
    say("cerrada");
    awaited("fin");
    return 0;
}

// window_memory --ingreso FOLDER PASSWORD ENTRY WINDOW LIST_BOX [DESCRIPTION MENU_DESCRIPTION]:
// the window reached through the login and the menu (reachWindow); prints "lista N" and
// waits to be ended.
int reached(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "uso: window_memory --ingreso CARPETA CLAVE ENTRADA VENTANA CAJA_DE_LISTA\n");
        return 2;
    }
    QWidget* menu = nullptr;
    const std::optional<WindowName> name =
        reachWindow(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argv[4], argv[5], menu);
    if (!name) return 1;
    // With DESCRIPTION and MENU_DESCRIPTION, the window and the menu described for the bare
    // program.
    for (const auto& [shown, at] : {std::pair<QWidget*, int>{Forms::loaded(*name), 7}, {menu, 8}}) {
        if (argc <= at) break;
        QFile file(QString::fromLocal8Bit(argv[at]));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        QTextStream out(&file);
        Describer(shown, out).all();
    }
    const auto* list = Forms::loaded(*name)->findChild<QComboBox*>(QString::fromLocal8Bit(argv[6]));
    std::printf("lista %d\n", list ? list->count() : -1);
    std::fflush(stdout);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool listingMode = argc > 1 && std::strcmp(argv[1], "--listado") == 0;
    if (argc < 4) {
        std::fprintf(stderr, "uso: window_memory CARPETA VENTANA CAJA_DE_LISTA [DESCRIPCION]\n");
        return 2;
    }
    // As the program starts: the database library set up, the login's window first and
    // every other window the first time one is asked for.
    Db::configureLibrary();
    registerFormsForStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    static NoBoxes boxes;
    setMessageService(&boxes);
    if (std::strcmp(argv[1], "--ingreso") == 0) return reached(argc, argv);
    // What the login leaves behind for the shop's administrator on its main store.
    const QString folder = QString::fromLocal8Bit(argv[listingMode ? 2 : 1]);
    Db::setDataFolder(folder);
    g.ruta_datos = g.ruta_hotel = g.carpeta_programa = folder;
    g.nombre_usuario = QStringLiteral("ADMIN");
    g.nivel_usuario = 1;
    g.tipo_instalacion = QStringLiteral("0");
    g.cod_local_predefinido = QStringLiteral("1");
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.tipo_cambio = 3.485f;
    if (listingMode) return listing(argc, argv);
    const std::optional<WindowName> name = openWindow(argv[2]);
    if (!name) return 1;
    Form* w = Forms::loaded(*name);
    if (argc > 4) {
        QFile file(QString::fromLocal8Bit(argv[4]));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        QTextStream out(&file);
        Describer(w, out).all();
    }
    const auto* list = w->findChild<QComboBox*>(QString::fromLocal8Bit(argv[3]));
    std::printf("lista %d\n", list ? list->count() : -1);
    std::fflush(stdout);
    return QApplication::exec();
}
