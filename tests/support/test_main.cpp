#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/all_forms.h"
#include "common/installation.h"
#include "support/scripted_messages.h"

namespace {
QtMessageHandler previousHandler = nullptr;
// The offscreen platform reports every raise() it cannot do; that is noise here.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QByteArray("/tmp/runtime-mostrador-tests"));
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllForms();
    // Test users get a low round count, so making and logging them in stays fast.
    Installation::setPasswordIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
