/*
 * Shows message boxes and text prompts through a service that can be swapped. The free functions
 * forward to whatever gService points at, which is the Qt implementation until setMessageService
 * installs another. Both Qt dialogs log a warning when a transaction is open, then wait for the
 * user and turn the outcome into the program's own answer codes or an optional text.
 */
#include "common/dialogs.h"

#include "common/db.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QtMessageService gQtService;
// Not null after any setMessageService call, so the forwarding functions use it unchecked.
MessageService* gService = &gQtService;

// A box waits for the user while its transaction keeps the database locked for
// every other PC: a fault of the caller, told to whoever reads the program's log.
void warnIfInsideTransaction(const QString& text)
{
    if (Db::openTransactions() > 0)
        qWarning("message box shown inside an open transaction (%d open): %s", Db::openTransactions(),
                 qPrintable(text));
}
// Maps an answer code to its button text; "&" marks the shortcut letter. Codes without a case, OK
// among them, read "Aceptar".
QString spanishCaption(int answer)
{
    switch (answer) {
        case Msg::Cancel:
            return QStringLiteral("Cancelar");
        case Msg::Abort:
            return QStringLiteral("&Anular");
        case Msg::Retry:
            return QStringLiteral("&Reintentar");
        case Msg::Ignore:
            return QStringLiteral("&Omitir");
        case Msg::Yes:
            return QStringLiteral("&Sí");
        case Msg::No:
            return QStringLiteral("&No");
        default:
            return QStringLiteral("Aceptar");
    }
}
}  // namespace

// Null brings back the Qt service. The pointer is kept without taking ownership, so a service has
// to outlive its use here.
void setMessageService(MessageService* service) { gService = service ? service : &gQtService; }
MessageService& messageService() { return *gService; }

int msgbox(const QString& text, int buttons, const QString& title) { return gService->msgbox(text, buttons, title); }

QString inputbox(const QString& prompt, const QString& title, const QString& defaultText)
{
    // A cancelled prompt and an empty answer both come back as an empty string; passwordbox keeps
    // them apart by returning nothing on cancel.
    return gService->inputbox(prompt, title, defaultText, false).value_or(QString());
}

std::optional<QString> passwordbox(const QString& prompt, const QString& title)
{
    return gService->inputbox(prompt, title, QString(), true);
}

int QtMessageService::msgbox(const QString& text, int buttons, const QString& title)
{
    warnIfInsideTransaction(text);
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    // The low four bits choose the button set and the next three the icon: 0x24 splits into set
    // 0x04 and icon 0x20. The default button is asked for with separate flags, tested further
    // down.
    const int kind = buttons & 0x0F;
    const int icon = buttons & 0x70;
    switch (icon) {
        case Msg::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Msg::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Msg::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Msg::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct B {
        QMessageBox::StandardButton b;
        int answer;
    };
    std::vector<B> list;
    switch (kind) {
        case Msg::OKCancel:
            list = {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        case Msg::AbortRetryIgnore:
            list = {
                {QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
            break;
        case Msg::YesNoCancel:
            list = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        case Msg::YesNo:
            list = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
            break;
        case Msg::RetryCancel:
            list = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        default:
            list = {{QMessageBox::Ok, Msg::OK}};
            break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : list) all |= b.b;
    box.setStandardButtons(all);
    // The program speaks Spanish whatever the system's language is.
    for (const B& b : list)
        if (QAbstractButton* button = box.button(b.b)) button->setText(spanishCaption(b.answer));
    // The default is a position in the list, not a button code. DefaultButton3 is tested last and
    // wins if both flags are set; in a two-button box position 2 does not exist, so no default is
    // set here and Qt picks one.
    size_t def = 0;
    if (buttons & Msg::DefaultButton2) def = 1;
    if (buttons & Msg::DefaultButton3) def = 2;
    if (def < list.size()) box.setDefaultButton(list[def].b);
    const int pressed = box.exec();
    for (const B& b : list)
        if (b.b == pressed) return b.answer;
    // Reached when exec reports none of the listed buttons. A one-button box then counts as OK and
    // the others as Cancel, even where no Cancel button was shown, so callers of a Yes/No box
    // should not test for No alone.
    return list.size() == 1 ? Msg::OK : Msg::Cancel;
}

std::optional<QString> QtMessageService::inputbox(const QString& prompt, const QString& title,
                                                  const QString& defaultText, bool password)
{
    warnIfInsideTransaction(prompt);
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Nothing is returned on cancel, which differs from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
