#pragma once

// The pictures of the documentation (docs/screens/<window>.png) are drawn by disabled tests
// (run them with --gtest_also_run_disabled_tests). They all go to one folder:
// $MOSTRADOR_SCREENS, or /tmp/screens when it is not set.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString screenshotFolder()
{
    const QByteArray env = qgetenv("MOSTRADOR_SCREENS");
    return env.isEmpty() ? QStringLiteral("/tmp/screens") : QString::fromLocal8Bit(env);
}

// Draws the widget as it is now into <folder>/<name>.png; false if the picture was not written.
inline bool saveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = screenshotFolder();
    return QDir().mkpath(folder) && widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}
