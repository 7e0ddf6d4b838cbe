#pragma once

// What every test program with windows does around making its QApplication: the
// offscreen platform with its noise dropped before, the program's windows and fast test
// passwords after.

#include "app/all_forms.h"
#include "data/installation.h"

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>
#include <QString>

#include <cstdio>

namespace TestProgram {

inline QtMessageHandler& previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The offscreen platform reports every raise() it cannot do; that noise is dropped and
// every other message passed on.
inline void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previous())
        previous()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

inline void install() { previous() = qInstallMessageHandler(handler); }

// What every test program does before it makes its QApplication: the offscreen platform,
// a runtime folder of its own, and the noise dropped.
inline void beforeApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QByteArray("/tmp/runtime-mostrador-tests"));
    install();
}

inline void afterApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllForms();
    // Test users get a low round count, so making and logging them in stays fast.
    Installation::setPasswordIterations(1000);
}

}  // namespace TestProgram
