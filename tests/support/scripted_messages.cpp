/*
 * Replaces the program's message boxes for the length of a test: the object installs itself as the
 * message service, notes each box and replies from two queues, one for questions and one for input
 * boxes. Its destructor takes it out again and fails the test if either queue still holds a reply.
 */
#include "support/scripted_messages.h"

#include "data/db.h"

#include <gtest/gtest.h>

namespace {
// A box shown while a transaction is open would keep every other PC waiting for
// the user: the code under test must gather its messages and show them after.
void checkNoTransactionOpen(const QString& text, int otherPcsSaving)
{
    // With otherPcsSaving at 1, one open transaction passes and a second fails.
    if (Db::openTransactions() > otherPcsSaving) ADD_FAILURE() << "box shown inside an open transaction: " << text.toStdString();
}
}  // namespace

ScriptedMessages::ScriptedMessages() { setMessageService(this); }

ScriptedMessages::~ScriptedMessages()
{
    setMessageService(nullptr);
    EXPECT_TRUE(answers_.empty()) << "scripted answers left unused: " << answers_.size();
    EXPECT_TRUE(inputs_.empty()) << "scripted inputs left unused: " << inputs_.size();
}

int ScriptedMessages::msgbox(const QString& text, int buttons, const QString& title)
{
    shown_.push_back({QStringLiteral("msgbox"), text, buttons, title});
    checkNoTransactionOpen(text, otherPcsSaving);
    // Only the low four bits choose the buttons, so a flag above them cannot turn a plain OK box
    // into a question that uses up a scripted answer.
    const int kind = buttons & 0x0F;
    if (kind == Msg::OKOnly) return Msg::OK;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // ADD_FAILURE lets the test run on, so the caller still needs a reply: No when the second
        // button is the default, else Yes.
        return (buttons & Msg::DefaultButton2) ? Msg::No : Msg::Yes;
    }
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedMessages::inputbox(const QString& prompt, const QString& title,
                                                  const QString& defaultText, bool password)
{
    (void)defaultText;
    (void)password;
    shown_.push_back({QStringLiteral("inputbox"), prompt, 0, title});
    checkNoTransactionOpen(prompt, otherPcsSaving);
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto v = inputs_.front();
    inputs_.pop_front();
    return v;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const ShownBox& b : shown_) out << b.text;
    return out;
}
