#pragma once

// The offscreen platform reports every raise() it cannot do; a test program drops that
// noise and passes every other message on.

#include <QByteArray>
#include <QtGlobal>
#include <QString>

#include <cstdio>

namespace QuietOffscreen {

inline QtMessageHandler& previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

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

}  // namespace QuietOffscreen
