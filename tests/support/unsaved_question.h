#pragma once
// The one check of "&Nuevo" over unsaved lines, for every window that has the button:
// the question asked, No the default; No keeps the lines, Yes drops them; with nothing
// unsaved left, nothing is asked.
#include "documents/windows/document_window.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <functional>

namespace UnsavedQuestion {

// `clickNew` clicks the window's "&Nuevo"; `lines` reads the lines the window shows,
// which hold the unsaved ones when it is called.
inline void expectNewAsksFirst(ScriptedMessages& messages, const std::function<void()>& clickNew,
                               const std::function<QString()>& lines)
{
    const QString typed = lines();
    ASSERT_FALSE(typed.isEmpty());
    const struct {
        int answer;
        bool kept;
    } cases[] = {{Msg::No, true}, {Msg::Yes, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        messages.answer(c.answer);
        clickNew();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, Documents::newUnsavedQuestion());
        EXPECT_TRUE(messages.shown()[0].buttons & Msg::DefaultButton2);
        EXPECT_EQ(lines(), c.kept ? typed : QString());
    }
    messages.clear();
    clickNew();
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace UnsavedQuestion
