/*
 * Runs the tests under a QApplication, whose platform variable must be set before it is
 * constructed.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_program.h"

int main(int argc, char** argv)
{
    TestProgram::beforeApplication();
    QApplication app(argc, argv);
    TestProgram::afterApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
