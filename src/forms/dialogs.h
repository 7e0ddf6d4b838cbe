#pragma once
// Message and input boxes. Every window asks through this one service, so tests
// can install a scripted service that records each box and answers it. Windows never
// show a QMessageBox themselves: the boxes here carry the program's Spanish buttons.
#include <QString>
#include <optional>
#include <vector>

struct Outcome;

namespace Msg {
// Buttons and icons, combined with |, as msgbox takes them.
enum Buttons : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
// Answers.
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answers a box of these buttons offers, in the order its buttons show.
std::vector<int> answersOf(int buttons);
// Which of those answers the box proposes (DefaultButton2/3); the first when it
// has fewer buttons than that.
int defaultAnswer(int buttons);
}  // namespace Msg

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int msgbox(const QString& text, int buttons, const QString& title) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> inputbox(const QString& prompt, const QString& title, const QString& defaultText,
                                            bool password) = 0;
};

// The service every window uses; the program installs the Qt one at start.
void setMessageService(MessageService* service);
MessageService& messageService();

int msgbox(const QString& text, int buttons = Msg::OKOnly, const QString& title = {});
// Every message and notice of an outcome, one box each, in the order they were given.
void showOutcome(const Outcome& out);
// The typed text; empty when cancelled, so a caller need not tell the two apart.
QString inputbox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// Input box that hides what is typed (passwords).
std::optional<QString> passwordbox(const QString& prompt, const QString& title = {});

// Real boxes on screen.
class QtMessageService : public MessageService {
public:
    int msgbox(const QString& text, int buttons, const QString& title) override;
    std::optional<QString> inputbox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool password) override;
};
