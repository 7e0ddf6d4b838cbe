// The bare front desk the desktop benchmarks compare the program with: Qt Widgets and
// the SQLite C API, nothing else. `bare_desk FOLDER` opens a login window listing the
// users of FOLDER/daz.db; Return in its password box reads the user's row and opens a
// menu of nine rows; a click on "Recepcion" reads the rooms of FOLDER/red1.db and shows
// them as the bare board (bare_board.h). Each window reports its first paint through
// the same probe as the program (MOSTRADOR_TRACE_PAINT, app/paint_probe.h).
#include "app/paint_probe.h"
#include "bare_board.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <sqlite3.h>

#include <cstdio>

namespace {

QString gFolder;

sqlite3* open(const char* name)
{
    sqlite3* db = nullptr;
    const QByteArray path = (gFolder + u'/' + QLatin1String(name)).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare_desk: %s: %s\n", path.constData(), sqlite3_errmsg(db));
        std::exit(1);
    }
    return db;
}

void showBoard()
{
    sqlite3* red1 = open("red1.db");
    auto* board = new bare::Board(bare::readRooms(red1));
    sqlite3_close(red1);
    board->setAttribute(Qt::WA_DeleteOnClose);
    board->show();
}

void showMenu()
{
    const char* const captions[] = {"Recepcion",  "Reservaciones",      "Listado de prod.",     "Reportes",
                                    "Inventario", "Lavanderia y Sotck", "Control de depositos", "Configurar",
                                    "Salir"};
    auto* menu = new QTableWidget(9, 1);
    menu->setObjectName(QStringLiteral("bare_menu"));
    menu->setWindowTitle(QStringLiteral("Menu"));
    menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    menu->setColumnWidth(0, 200);
    for (int r = 0; r < 9; ++r) menu->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(captions[r])));
    QObject::connect(menu, &QTableWidget::cellClicked, menu, [](int row, int) {
        if (row == 0) showBoard();
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->resize(760, 560);
    menu->show();
}

class Login : public QWidget {
public:
    Login()
    {
        setObjectName(QStringLiteral("bare_login"));
        setWindowTitle(QStringLiteral("Clave"));
        auto* grid = new QGridLayout(this);
        users_ = new QComboBox(this);
        password_ = new QLineEdit(this);
        password_->setEchoMode(QLineEdit::Password);
        grid->addWidget(new QLabel(QStringLiteral("Usuario"), this), 0, 0);
        grid->addWidget(users_, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Clave"), this), 1, 0);
        grid->addWidget(password_, 1, 1);
        grid->addWidget(new QPushButton(QStringLiteral("Aceptar"), this), 2, 0);
        grid->addWidget(new QPushButton(QStringLiteral("Cancelar"), this), 2, 1);
        sqlite3* daz = open("daz.db");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(daz, "SELECT identificacion FROM usuarios ORDER BY rid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) users_->addItem(QString::fromStdString(bare::textOf(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(daz);
        users_->installEventFilter(this);
        password_->installEventFilter(this);
        users_->setFocus();
        resize(420, 180);
    }

protected:
    // Return in the user list goes on to the password; in the password, it logs in.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        if (watched == users_)
            password_->setFocus();
        else
            logIn();
        return true;
    }

private:
    void logIn()
    {
        // The user's row, as a login reads it before it checks the password.
        sqlite3* daz = open("daz.db");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(daz, "SELECT password, derechos FROM usuarios WHERE identificacion = ?", -1, &st, nullptr);
        const QByteArray user = users_->currentText().toUtf8();
        sqlite3_bind_text(st, 1, user.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        sqlite3_close(daz);
        if (!found) return;
        showMenu();
        close();
    }

    QComboBox* users_;
    QLineEdit* password_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bare_desk CARPETA\n");
        return 2;
    }
    gFolder = QString::fromLocal8Bit(argv[1]);
    PaintProbe::installIfAsked();
    auto* login = new Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return QApplication::exec();
}
