#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/all_forms.h"
#include "common/installation.h"
#include "support/quiet_offscreen.h"
#include "support/scripted_messages.h"

int main(int argc, char** argv)
{
    QuietOffscreen::beforeApplication();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllForms();
    // Test users get a low round count, so making and logging them in stays fast.
    Installation::setPasswordIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
