#include "shell/frmpass.h"

#include "common/db.h"
#include "common/dialogs.h"
#include "common/installation.h"
#include "common/state.h"
#include "shell/param_file.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kFaltan = QStringLiteral("FALTA DEFINIR LOS DATOS,  ");
const QString kSinParam = QStringLiteral("NO SE ENCONTRO PARAM.TXT");
const QString kSinLocal = QStringLiteral("NO SE HA PREDEFINIDO EL LOCAL");
const QString kIncorrecto = QStringLiteral("PASSWORD INCORRECTO");
}  // namespace

frmpass::frmpass() : Form(QStringLiteral("frmpass"))
{
    setWindowTitle(QStringLiteral("Clave de Seguridad"));
    auto* grid = new QGridLayout(this);
    auto* label3 = new QLabel(QStringLiteral("Ingrese Login :"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    auto* label1 = new QLabel(QStringLiteral("Ingrese Password :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // each typed character shows as "*"
    auto* label4 = new QLabel(
        QStringLiteral("El administrador tiene una clave predefinida; cambiela desde la lista de usuarios."), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setWordWrap(true);
    auto* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    auto* cancel = addButton(QStringLiteral("Command2"), QStringLiteral("&Cancelar"), [this] { Command2_Click(); });
    ok->setDefault(false);
    ok->setAutoDefault(false);
    grid->addWidget(label3, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(label4, 2, 0, 1, 2);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    Combo1->installEventFilter(this);
    Text1->installEventFilter(this);
    resize(420, 180);
}

bool frmpass::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Combo1) {
                Text1->setFocus();
                return true;
            }
            if (watched == Text1) {
                press(QStringLiteral("Command1"));
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void frmpass::Form_Load()
{
    QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    paso_ = kSinParam;
    const ParamResult param = leer_param(g.carpeta_programa);
    if (param == ParamResult::Missing) {
        // Running on without settings would work on an empty data folder: stop.
        msgbox(kFaltan + paso_);
        Forms::endProgram();
        return;
    }
    try {
        if (param != ParamResult::Ok) throw DbError(paso_, QStringLiteral("param.txt"), QString());
        // The data folder holds for the whole run.
        Db::setDataFolder(g.ruta_datos);
        if (!Db::exists(QStringLiteral("daz"))) throw DbError(paso_, QStringLiteral("daz"), QStringLiteral("falta"));
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        QSqlQuery users = Db::exec(daz, QStringLiteral("SELECT identificacion FROM usuarios ORDER BY rid"), {},
                                   QStringLiteral("usuarios"));
        Combo1->clear();
        int count = 0;
        while (users.next()) {
            Combo1->addItem(users.value(0).toString());
            ++count;
        }
        if (count == 0) throw DbError(paso_, QStringLiteral("usuarios"), QStringLiteral("sin filas"));

        paso_ = kSinLocal;
        QSqlQuery store =
            Db::exec(daz, QStringLiteral("SELECT local, cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid"),
                     {}, QStringLiteral("locales"));
        if (!store.next()) throw DbError(paso_, QStringLiteral("locales"), QStringLiteral("sin local predefinido"));
        g.local_predefinido = store.value(0).toString();
        g.cod_local_predefinido = store.value(1).toString();

        const Installation::Settings settings = Installation::loadSettings(g.carpeta_programa);
        Combo1->setCurrentText(settings.usuario_administrador);
        if (g.modo_ingreso == 0) login(true);
    } catch (const DbError&) {
        msgbox(kFaltan + paso_);
    }
}

void frmpass::Command1_Click() { login(false); }

void frmpass::Command2_Click() { Unload(); }

void frmpass::login(bool automatic)
{
    const QString user = Combo1->currentText();
    QString stored;
    bool storedNull = true;
    qint16 level = 0;
    try {
        QSqlQuery q =
            Db::exec(Db::get(QStringLiteral("daz")),
                     QStringLiteral("SELECT password, derechos FROM usuarios WHERE identificacion = ? ORDER BY rid"),
                     {user}, QStringLiteral("usuarios"));
        if (!q.next()) {
            msgbox(kIncorrecto);
            Forms::endProgram();
            return;
        }
        storedNull = q.value(0).isNull();
        stored = q.value(0).toString();
        level = qint16(q.value(1).toInt());
    } catch (const DbError& e) {
        msgbox(QStringLiteral("No se pudo leer la lista de usuarios: ") + e.detail);
        return;
    }

    const Installation::Settings settings = Installation::loadSettings(g.carpeta_programa);
    bool matches = false;
    bool master = false;
    if (automatic) {
        // The automatic login only works while the administrator keeps the
        // installation's default password.
        matches = !storedNull && !stored.isEmpty() && stored == settings.clave_administrador_hash;
    } else {
        matches = !storedNull && Installation::verifyPassword(Text1->text(), stored);
        if (!matches)
            master = !settings.clave_maestra_hash.isEmpty() &&
                     Installation::verifyPassword(Text1->text(), settings.clave_maestra_hash);
    }

    if (!matches && !master) {
        msgbox(kIncorrecto);
        Forms::endProgram();
        return;
    }

    // The level is set before the welcome window routes by it, also with the
    // master password; the user name is set in every start so documents carry it.
    g.nivel_usuario = level;
    g.nombre_usuario = user;
    if (matches && g.modo_caja == 1) {
        switch (level) {
            case 1:
                Forms::show(QStringLiteral("frmpassw"));
                break;
            case 2:
            case 3:
                Forms::show(QStringLiteral("frm_busq_venta"));
                break;
            case 4:
                Forms::show(QStringLiteral("frm_busq_venta1"));
                break;
            default:
                break;
        }
        Unload();
        return;
    }
    Forms::show(QStringLiteral("frmpassw"));
    Unload();
    if (g.modo_ingreso != 2) Forms::press(QStringLiteral("frmpassw"), QStringLiteral("Command1"));
}
