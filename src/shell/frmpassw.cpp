#include "shell/frmpassw.h"

#include "common/clock.h"
#include "common/dialogs.h"
#include "common/files.h"
#include "common/state.h"
#include "common/values.h"
#include "shell/backup_rotation.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace {
const QString kSoloNumeros = QStringLiteral("Solo se permiten numeros");

// The rate typed, as the single-precision value it is kept in; nothing for a text
// that is no number, and for "inf", "nan" or a value too large to keep, which would
// otherwise reach dol.txt and every price converted with it.
std::optional<float> rateOf(const QString& text)
{
    if (!isNumeric(text)) return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}
}  // namespace

frmpassw::frmpassw() : Form(QStringLiteral("frmpassw"))
{
    setWindowTitle(QStringLiteral("INGRESO AL SISTEMA"));
    auto* grid = new QGridLayout(this);
    auto* last = new QLabel(QStringLiteral("Ultimo valor del Dolar"), this);
    Text3 = new QLineEdit(QStringLiteral(" 3.48"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    auto* label1 = new QLabel(QStringLiteral("Escriba el nuevo valor :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(QStringLiteral("3.48"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    auto* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    auto* cancel = addButton(QStringLiteral("Command2"), QStringLiteral("&Cancelar"), [this] { Command2_Click(); });
    auto* hidden = addButton(QStringLiteral("Command3"), QStringLiteral("Command3"), [this] { Command3_Click(); });
    hidden->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    auto* welcome = new QVBoxLayout(Frame1);
    auto* hello = new QLabel(QStringLiteral("Bienvenido al Sistema !!"), Frame1);
    QFont big = hello->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    hello->setFont(big);
    welcome->addWidget(hello);

    grid->addWidget(last, 0, 0);
    grid->addWidget(Text3, 0, 1);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    grid->addWidget(Frame1, 0, 2, 3, 1);

    // A blank panel that covers the controls once the menu is on its way.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    Frame2->resize(5535 / 15, 3615 / 15);
    Frame2->hide();
    Text1->installEventFilter(this);
    resize(560, 200);
}

bool frmpassw::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Text1->text().isEmpty() || rateOf(Text1->text()))
                press(QStringLiteral("Command1"));
            else
                msgbox(kSoloNumeros);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmpassw::Form_Load()
{
    centerOnScreen();
    Text2->setText(fmtDate(Clock::today()));
    Frame2->move(0, 0);
    const auto lines = Files::readLines(Files::programFile(QStringLiteral("dol.txt")));
    if (lines && !lines->isEmpty()) {
        Text3->setText(lines->first());
        Text1->setText(lines->first());
    }
}

void frmpassw::Form_Activate()
{
    if (g.bienvenida_activada) return;
    g.bienvenida_activada = true;
    if (g.nivel_usuario == 1) {
        setWindowTitle(QStringLiteral("VALOR DIARIO DEL DOLAR        "));
        Frame1->hide();
        return;
    }
    if (g.nivel_usuario == 4) {
        Forms::show(QStringLiteral("frmgastos2"));
        Unload();
        return;
    }
    copiar_backup();
    Forms::show(QStringLiteral("frm_busq_venta"));
    Unload();
}

void frmpassw::Command1_Click()
{
    WaitCursor wait;
    const QString text = Text1->text();
    if (!text.isEmpty()) {
        const std::optional<float> rate = rateOf(text);
        if (!rate) {
            msgbox(kSoloNumeros);
            // Pressed by the login while closed, the window was loaded unseen: it is
            // shown so the rate can be typed, instead of waiting where nobody sees it.
            if (!isVisible()) Show();
            return;
        }
        g.tipo_cambio = *rate;
    } else {
        g.tipo_cambio = 3.48f;
    }
    if (!Files::writeLines(Files::programFile(QStringLiteral("dol.txt")), {Files::numberField(double(g.tipo_cambio))}))
        msgbox(QStringLiteral("No se pudo grabar el tipo de cambio en dol.txt"));
    Frame2->show();
    Frame2->raise();
    if (g.modo_caja == 1) {
        // Point-of-sale start: the administrator goes on to the sales window.
        Forms::show(QStringLiteral("frm_busq_venta"));
    } else if (g.rubro_negocio == 1) {
        Forms::show(QStringLiteral("frmprincip4"));
    } else if (Val(g.tipo_instalacion) != 0) {
        Forms::show(QStringLiteral("frmprincip2"));
    } else {
        Forms::show(QStringLiteral("frmmenu1"));
    }
    Unload();
}

void frmpassw::Command2_Click() { Unload(); }

void frmpassw::Command3_Click() { Text3->setText(fmtDate(Clock::today().addDays(30))); }

void frmpassw::copiar_backup()
{
    const RotationResult r = ::copiar_backup(g.ruta_datos, Clock::today());
    if (!r.ok) msgbox(rotationFailureMessage());
}
