/*
 * Shows message and input boxes through one replaceable service. The free functions pass each call
 * to the service in gService, which is the Qt one until another is set. A message box gets its
 * buttons, icon and proposed answer from a single number: answersOf and defaultAnswer read its
 * parts, and two tables turn an answer into a Qt button and its Spanish caption. The Qt service
 * blocks until the user answers and translates the pressed button back into an answer.
 */
#include "forms/dialogs.h"

#include "base/outcome.h"
#include "data/db.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QtMessageService gQtService;
// The pointer is not owned: a service that is set must outlive its use, or be replaced first.
MessageService* gService = &gQtService;

// A box waits for the user while its transaction keeps the database locked for
// every other PC: a fault of the caller, told to whoever reads the program's log.
void warnIfInsideTransaction(const QString& text)
{
    if (Db::openTransactions() > 0)
        qWarning("message box shown inside an open transaction (%d open): %s", Db::openTransactions(),
                 qPrintable(text));
}

// A dialog shown over a window with a look of its own (white labels on a dark
// background) keeps the program's ordinary text, readable on the dialog's own background.
void keepOwnLook(QDialog& dialog)
{
    const QPalette ordinary = QApplication::palette();
    // A style sheet set on the parent window reaches its dialogs too; a rule on the dialog itself
    // takes precedence over it.
    dialog.setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: normal; }")
                             .arg(ordinary.color(QPalette::WindowText).name()));
}

QMessageBox::StandardButton standardButtonOf(int answer)
{
    switch (answer) {
        case Msg::Cancel:
            return QMessageBox::Cancel;
        case Msg::Abort:
            return QMessageBox::Abort;
        case Msg::Retry:
            return QMessageBox::Retry;
        case Msg::Ignore:
            return QMessageBox::Ignore;
        case Msg::Yes:
            return QMessageBox::Yes;
        case Msg::No:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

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

// Null puts the Qt service back, so gService always points at a service.
void setMessageService(MessageService* service) { gService = service ? service : &gQtService; }
MessageService& messageService() { return *gService; }

namespace Msg {
std::vector<int> answersOf(int buttons)
{
    // The low four bits choose the set of buttons, whatever icon or default is combined with them.
    // YesNo | Question | DefaultButton2 is 4 + 32 + 256 = 292, and 292 & 0x0F is 4: Yes and No. A
    // number with no set of its own gets a lone OK.
    switch (buttons & 0x0F) {
        case OKCancel:
            return {OK, Cancel};
        case AbortRetryIgnore:
            return {Abort, Retry, Ignore};
        case YesNoCancel:
            return {Yes, No, Cancel};
        case YesNo:
            return {Yes, No};
        case RetryCancel:
            return {Retry, Cancel};
        default:
            return {OK};
    }
}

namespace {
size_t defaultIndex(int buttons)
{
    // The third button is tested first, so it wins when both bits are set.
    if (buttons & DefaultButton3) return 2;
    if (buttons & DefaultButton2) return 1;
    return 0;
}
}  // namespace

int defaultAnswer(int buttons)
{
    const std::vector<int> answers = answersOf(buttons);
    const size_t chosen = defaultIndex(buttons);
    // DefaultButton2 on a YesNo box proposes No. DefaultButton3 there is index 2 of two answers,
    // so the first, Yes, is proposed.
    return chosen < answers.size() ? answers[chosen] : answers[0];
}
}  // namespace Msg

int msgbox(const QString& text, int buttons, const QString& title) { return gService->msgbox(text, buttons, title); }

void showOutcome(const Outcome& out)
{
    for (const QString& text : out.texts()) msgbox(text);
}

QString inputbox(const QString& prompt, const QString& title, const QString& defaultText)
{
    // Cancelling and accepting an empty text both come back as an empty string.
    return gService->inputbox(prompt, title, defaultText, false).value_or(QString());
}

std::optional<QString> passwordbox(const QString& prompt, const QString& title)
{
    // The optional is passed on as it is, so a caller can tell a cancelled box from an empty
    // password.
    return gService->inputbox(prompt, title, QString(), true);
}

int QtMessageService::msgbox(const QString& text, int buttons, const QString& title)
{
    warnIfInsideTransaction(text);
    QMessageBox box(QApplication::activeWindow());
    keepOwnLook(box);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    // The icon is a value in these bits, not a flag a bit: Exclamation, 48, contains the bits of
    // both Critical and Question, so the whole masked value is compared.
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
    // Keeps each Qt button beside its answer, for the captions and for translating the result of
    // exec().
    std::vector<B> list;
    for (int answer : Msg::answersOf(buttons)) list.push_back({standardButtonOf(answer), answer});
    QMessageBox::StandardButtons all;
    for (const B& b : list) all |= b.b;
    // The buttons exist from here on; captions and the default can be set only after this.
    box.setStandardButtons(all);
    // The program speaks Spanish whatever the system's language is.
    for (const B& b : list)
        if (QAbstractButton* button = box.button(b.b)) button->setText(spanishCaption(b.answer));
    box.setDefaultButton(standardButtonOf(Msg::defaultAnswer(buttons)));
    const int pressed = box.exec();
    for (const B& b : list)
        if (b.b == pressed) return b.answer;
    // Reached when the result matches none of the buttons. A box with one button then counts as OK
    // and any other as Cancel, even where Cancel was not among its answers.
    return list.size() == 1 ? Msg::OK : Msg::Cancel;
}

std::optional<QString> QtMessageService::inputbox(const QString& prompt, const QString& title,
                                                  const QString& defaultText, bool password)
{
    warnIfInsideTransaction(prompt);
    QInputDialog dialog(QApplication::activeWindow());
    keepOwnLook(dialog);
    dialog.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Nothing is answered on cancel; an accepted empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
