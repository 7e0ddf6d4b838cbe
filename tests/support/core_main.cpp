// The main of the logic test programs: an application object without windows.
#include "data/installation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Test users get a low round count, so making and logging them in stays fast.
    Installation::setPasswordIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
