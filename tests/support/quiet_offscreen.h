#pragma once

// The offscreen platform reports every raise() it cannot do; a test program drops that
// noise and passes every other message on.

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

}  // namespace QuietOffscreen
