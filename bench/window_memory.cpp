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
#include "app/all_forms.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "forms/window_names.h"

#include <QAbstractButton>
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
#include <cstdio>

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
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
    // What the login leaves behind for the shop's administrator on its main store.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Db::setDataFolder(folder);
    g.ruta_datos = g.ruta_hotel = g.carpeta_programa = folder;
    g.nombre_usuario = QStringLiteral("ADMIN");
    g.nivel_usuario = 1;
    g.tipo_instalacion = QStringLiteral("0");
    g.cod_local_predefinido = QStringLiteral("1");
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.tipo_cambio = 3.485f;
    const QString asked = QString::fromLocal8Bit(argv[2]);
    const auto& names = Win::all();
    const auto name = std::find_if(names.begin(), names.end(), [&](const WindowName& n) { return n.str() == asked; });
    if (name == names.end()) {
        std::fprintf(stderr, "window_memory: no hay ventana %s\n", argv[2]);
        return 2;
    }
    Forms::show(*name);
    Form* w = Forms::loaded(*name);
    if (!w || !w->isVisible()) {
        std::fprintf(stderr, "window_memory: la ventana %s no se abrio\n", argv[2]);
        return 1;
    }
    w->repaint();
    QCoreApplication::processEvents();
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
