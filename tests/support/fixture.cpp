#include "support/fixture.h"

#include "common/forms.h"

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
    Forms::unloadAll();
    Forms::setModalDriver(nullptr);
    processEvents();
    messages.reset();
    Forms::setEndProgramHandler(nullptr);
    Forms::resetProgramEnded();
    Forms::clearRouteLog();
    InstallationFolderTest::TearDown();
}
