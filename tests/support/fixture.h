#pragma once
// A fresh installation folder for each test (support/installation_folder.h) with the
// windows' side: scripted message boxes, a recorded program end, and every window
// unloaded after the test.
#include "support/installation_folder.h"
#include "support/scripted_messages.h"

#include <memory>

class InstallationTest : public InstallationFolderTest {
public:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScriptedMessages> messages;
    int programEnds = 0;
};
