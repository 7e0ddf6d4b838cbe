#pragma once
// A fresh installation folder for each test (support/installation_folder.h) with the
// windows' side: scripted message boxes, a recorded program end, and every window
// unloaded after the test.
//
// A window's test presses as a user does (Form::press: refused for a control disabled or
// hidden, itself or its panel) and asserts the exact Spanish texts (messages->texts()) and
// the rows written; messages->answer() scripts the next question's answer, and a box shown
// while a transaction is open fails the test. Modal windows are driven by
// Forms::setModalDriver; two PCs on one folder by whileAnotherPcWrites
// (support/other_pc.h); a stored sale a test starts from goes through support/sale_rows.h,
// never a hand-written INSERT. The program's end (Forms::endProgram, also run by
// Forms::endProgramWhenNoWindowShown) is counted in `programEnds`; the program's own exit
// is tested by running the built `mostrador` (tests/shell/test_startup_process.cpp), and a
// second program on the same folder is a real process started with QProcess
// (tests/programs: cash_desk_biller, sale_saver, upgrader). A family of windows is tested
// by one table of cases over its members, each asserting the windows asked for
// (Forms::routeLog()), the exact messages and the rows written: a new case is a row, not a
// test. A window a hand-over reaches that is not built yet is a test window implementing
// the interface, named by a local `constexpr WindowName`. Tests run offscreen
// (QT_QPA_PLATFORM=offscreen); the pictures of docs/screens are drawn by disabled tests
// (support/screenshot.h).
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
