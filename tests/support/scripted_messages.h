#pragma once
// A message service for tests: records every box shown and answers from a script.
// A question or input box with no scripted answer fails the test, and so does any
// box shown while a database transaction is open.
#include "forms/dialogs.h"

#include <QStringList>
#include <deque>

struct ShownBox {
    QString kind;  // "msgbox" or "inputbox"
    QString text;
    int buttons = 0;
    QString title;
};

class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Answers for the next questions (Msg::Yes, Msg::No...) and input boxes.
    void answer(int reply) { answers_.push_back(reply); }
    void type(const QString& text) { inputs_.push_back(text); }
    void cancelInput() { inputs_.push_back(std::nullopt); }

    int msgbox(const QString& text, int buttons, const QString& title) override;
    std::optional<QString> inputbox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool password) override;

    const std::vector<ShownBox>& shown() const { return shown_; }
    // The texts of the boxes shown so far, in order.
    QStringList texts() const;
    void clear() { shown_.clear(); }

    // Transactions another PC of the test holds open on a connection of this process
    // (a server's lock is only held by a transaction): a box may show while they last.
    int otherPcsSaving = 0;

private:
    std::vector<ShownBox> shown_;
    std::deque<int> answers_;
    std::deque<std::optional<QString>> inputs_;
};
