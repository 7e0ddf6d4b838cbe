// The bare side of the window memory benchmarks (bench_party_lists.cpp): Qt Widgets and
// the SQLite C API, nothing else. It builds, from plain Qt widgets at the same places, the
// window window_memory.cpp described (its labels, boxes, buttons, grids and their texts),
// fills the named list box with the rows of a statement read from FOLDER/daz.db (the
// same first names with their keys the program's list box shows), shows and paints it,
// prints "lista N" and waits to be ended.
//   bare_window FOLDER DESCRIPTION LIST_BOX SQL ROWS [MENU_DESCRIPTION]
// SQL reads key and name, its one value the number of ROWS. With MENU_DESCRIPTION it first
// comes as a user does: a login window shown and closed, then the menu described there
// shown, and kept open behind the window.
// The listing memory benchmarks' bare side (listing_memory.h) shows an empty table view of
// W x H, prints "abierta" and waits for "listar" on its input; then lists into it the
// statement written in STATEMENT (every row stepped, every column read as text), paints it,
// prints "lista N" and waits for "cerrar"; then closes the window, prints "cerrada" and
// waits to be ended:
//   bare_window --listado FOLDER STATEMENT W H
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
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>
#include <sqlite3.h>

#include "bare_listing.h"
#include "listing_statement.h"
#include "listing_steps.h"

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString textOf(sqlite3_stmt* st, int c)
{
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

// The named list box's rows, as the program's list box shows them: name, with its key.
void fillList(QComboBox* box, const QString& folder, const char* sql, int rows)
{
    sqlite3* db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/daz.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare_window: %s: %s\n", path.constData(), sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare_window: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_bind_int(st, 1, rows);
    while (sqlite3_step(st) == SQLITE_ROW) box->addItem(textOf(st, 1), textOf(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

class Builder {
public:
    Builder(QWidget* window, QString listBox) : window_(window), listBox_(std::move(listBox)) {}

    // One line of the description.
    void line(const QString& text)
    {
        const qsizetype tab = text.indexOf(u'\t');
        const QString head = tab < 0 ? text : text.left(tab), rest = tab < 0 ? QString() : text.mid(tab + 1);
        const QStringList f = head.split(u' ', Qt::SkipEmptyParts);
        if (f.isEmpty()) return;
        const QString& kind = f[0];
        if (kind == u"window" && f.size() >= 3) {
            window_->resize(f[1].toInt(), f[2].toInt());
            window_->setWindowTitle(rest);
        } else if (kind == u"item") {
            if (combo_ && combo_->objectName() != listBox_) combo_->addItem(rest);
        } else if (kind == u"menu") {
            if (menuBar_) menuBar_->addMenu(rest);
        } else if (kind == u"cols" && f.size() >= 4 && grid_) {
            grid_->setColumnCount(f[1].toInt());
            grid_->setRowCount(f[2].toInt());
            if (f[3].toInt() >= 0) grid_->horizontalHeader()->hide();
        } else if (kind == u"width" && f.size() >= 3 && grid_) {
            grid_->setColumnWidth(f[1].toInt(), f[2].toInt());
        } else if (kind == u"cell" && f.size() >= 3 && grid_) {
            grid_->setItem(f[1].toInt(), f[2].toInt(), new QTableWidgetItem(rest));
        } else if (f.size() >= 7) {
            control(kind, f, rest);
        }
    }

    QComboBox* list() const { return list_; }

private:
    void control(const QString& kind, const QStringList& f, const QString& text)
    {
        const QStringList flags = f[6].split(u',');
        const bool flagged = flags.contains(u"editable"_s) || flags.contains(u"checked"_s);
        QWidget* w = nullptr;
        if (kind == u"label") {
            w = new QLabel(text, window_);
        } else if (kind == u"edit") {
            w = new QLineEdit(text, window_);
        } else if (kind == u"text") {
            w = new QPlainTextEdit(text, window_);
        } else if (kind == u"button") {
            w = new QPushButton(text, window_);
        } else if (kind == u"check" || kind == u"radio") {
            QAbstractButton* b = kind == u"check" ? static_cast<QAbstractButton*>(new QCheckBox(text, window_))
                                                  : new QRadioButton(text, window_);
            b->setAutoExclusive(false);
            b->setChecked(flagged);
            w = b;
        } else if (kind == u"group") {
            w = new QGroupBox(text, window_);
        } else if (kind == u"combo") {
            combo_ = new QComboBox(window_);
            combo_->setEditable(flagged);
            combo_->setObjectName(f[1]);
            if (f[1] == listBox_) list_ = combo_;
            w = combo_;
        } else if (kind == u"grid") {
            w = grid_ = new QTableWidget(window_);
            grid_->verticalHeader()->hide();
        } else if (kind == u"menubar") {
            w = menuBar_ = new QMenuBar(window_);
        } else {
            w = new QWidget(window_);
        }
        w->setGeometry(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        if (flags.contains(u"hidden"_s)) w->hide();
    }

    QWidget* window_;
    QString listBox_;
    QComboBox* combo_ = nullptr;
    QComboBox* list_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
};

int listing(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "uso: bare_window --listado CARPETA SENTENCIA ANCHO ALTO\n");
        return 2;
    }
    const std::optional<bench::ListingStatement> statement = bench::ListingStatement::read(QString::fromLocal8Bit(argv[3]));
    if (!statement) {
        std::fprintf(stderr, "bare_window: no se lee %s\n", argv[3]);
        return 1;
    }
    sqlite3* db = nullptr;
    const QByteArray path = (QString::fromLocal8Bit(argv[2]) + QStringLiteral("/daz.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare_window: %s: %s\n", path.constData(), sqlite3_errmsg(db));
        return 1;
    }
    auto* window = new bench::BareListingWindow(QSize(std::atoi(argv[4]), std::atoi(argv[5])));
    bench::say("abierta");
    if (!bench::awaited("listar")) return 0;
    const QByteArray sql = statement->sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare_window: %s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return 1;
    }
    statement->bind(st);
    const int rows = window->show(st);
    sqlite3_finalize(st);
    std::printf("lista %d\n", rows);
    std::fflush(stdout);
    if (!bench::awaited("cerrar")) return 0;
    delete window;
    bench::settle();
    bench::say("cerrada");
    bench::awaited("fin");
    sqlite3_close(db);
    return 0;
}

}  // namespace

// `window` built from the description in the file `described`; `list`, when given, gets the
// list box named `listBox`. False when the file does not read.
bool build(QWidget& window, const char* described, const QString& listBox, QComboBox** list = nullptr)
{
    QFile file(QString::fromLocal8Bit(described));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bare_window: no se lee %s\n", described);
        return false;
    }
    Builder builder(&window, listBox);
    QTextStream in(&file);
    while (!in.atEnd()) builder.line(in.readLine());
    if (list) *list = builder.list();
    return true;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--listado") == 0) return listing(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "uso: bare_window CARPETA DESCRIPCION CAJA_DE_LISTA SQL FILAS\n");
        return 2;
    }
    // With MENU_DESCRIPTION, first the way a user comes: a login window of a list of users,
    // a password box and two buttons, shown, painted and closed, and the menu built from
    // its description, shown and painted, kept open behind the window.
    QWidget menu;
    if (argc > 6) {
        {
            QWidget login;
            auto* users = new QComboBox(&login);
            users->addItem(QStringLiteral("ADMIN"));
            users->setGeometry(20, 20, 200, 24);
            (new QLineEdit(&login))->setGeometry(20, 60, 200, 24);
            (new QPushButton(QStringLiteral("&Aceptar"), &login))->setGeometry(20, 100, 90, 28);
            (new QPushButton(QStringLiteral("&Cancelar"), &login))->setGeometry(130, 100, 90, 28);
            login.resize(240, 150);
            login.show();
            login.repaint();
            QCoreApplication::processEvents();
        }
        if (!build(menu, argv[6], QString())) return 1;
        menu.show();
        menu.repaint();
        QCoreApplication::processEvents();
    }
    QWidget window;
    QComboBox* list = nullptr;
    if (!build(window, argv[2], QString::fromLocal8Bit(argv[3]), &list)) return 1;
    if (list) fillList(list, QString::fromLocal8Bit(argv[1]), argv[4], std::atoi(argv[5]));
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    std::printf("lista %d\n", list ? list->count() : -1);
    std::fflush(stdout);
    return QApplication::exec();
}
