#include "app/paint_probe.h"
#include "app/startup.h"
#include "common/db.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <dlfcn.h>
#include <thread>

namespace {
// The fonts' configuration (every fontconfig file parsed, every font folder listed) is
// what the login window waits for longest, about a sixth of the start, and Qt reads it
// only when that window first asks for a font. It is read here instead, beside the
// application's connection to the screen, which takes as long and needs no fonts. The
// library is the one Qt itself loaded; Qt's own call then finds it read.
class FontConfigReader {
public:
    FontConfigReader()
    {
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) thread_ = std::thread(init);
    }
    ~FontConfigReader() { wait(); }
    FontConfigReader(const FontConfigReader&) = delete;
    FontConfigReader& operator=(const FontConfigReader&) = delete;
    void wait()
    {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};
}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    Db::configureLibrary();
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(args, QDir::currentPath());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s\n", options.error.toLocal8Bit().constData(),
                     usageText().toLocal8Bit().constData());
        return 2;
    }
    if (options.createInstallation) {
        // Making an installation shows no window: it also runs where there is no screen.
        QCoreApplication app(argc, argv);
        return createInstallationCommand(options);
    }
    if (options.migrate) {
        QCoreApplication app(argc, argv);
        return migrateInstallationCommand(options);
    }
    FontConfigReader fonts;
    QApplication app(argc, argv);
    fonts.wait();
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    PaintProbe::installIfAsked();
    return runProgram(options, sinceStart);
}
