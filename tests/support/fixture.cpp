#include "support/fixture.h"

#include "shell/backup_rotation.h"

#include "forms/forms.h"

void InstallationTest::SetUp()
{
    programEnds = 0;
    Forms::resetProgramEnded();
    Forms::clearRouteLog();
    Forms::setEndProgramHandler([this] { ++programEnds; });
    InstallationFolderTest::SetUp();
    messages = std::make_unique<ScriptedMessages>();
}

void InstallationTest::TearDown()
{
    // A login's day's copy still on its way is stopped before its folder goes.
    DailyCopy::instance().abandon();
    Forms::unloadAll();
    Forms::setModalDriver(nullptr);
    processEvents();
    messages.reset();
    Forms::setEndProgramHandler(nullptr);
    Forms::resetProgramEnded();
    Forms::clearRouteLog();
    InstallationFolderTest::TearDown();
}
