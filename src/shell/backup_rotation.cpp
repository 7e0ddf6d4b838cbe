#include "shell/backup_rotation.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"
#include "values/values.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <filesystem>

namespace {
// The counter runs from 1 to 6. A value outside that range (a file edited by
// hand, or a number too large for any integer) is brought back into it, so the
// rotation goes on instead of overflowing: above 6 it restarts as after the sixth
// day, below 1 as on the first.
int counterOf(const QString& line)
{
    const double read = Val(line);
    if (!(read < 6)) return 6;
    if (!(read > 1)) return 1;
    return int(std::lround(read));
}

RotationResult failed(RotationResult r, const QString& message, const QString& detail)
{
    r.detail = detail;
    r.fail(message);
    return r;
}

// A `.parcial` file written to within this time is another program's copy in progress
// (its check reads for a few seconds, writing nothing); an older one was left by a
// program that stopped during its copy, and is taken over.
constexpr qint64 kPartialInUseSeconds = 10 * 60;

// cop.txt's two lines: the day of the last copy and the counter.
std::optional<QStringList> copLines(const QString& copPath)
{
    // A missing counter file starts the cycle as a new installation does; the copy
    // then creates it.
    return QFileInfo::exists(copPath) ? Files::readLines(copPath, 2)
                                      : std::optional<QStringList>({QStringLiteral("000000"), Files::numberField(1LL)});
}

// Takes the day's copy for this program: creates `partial` where no other program is
// writing one. False when another one is.
bool claimPartial(const QString& partial)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Files::createNew(partial)) return true;
        const QDateTime written = QFileInfo(partial).lastModified();
        if (written.isValid() && written.secsTo(QDateTime::currentDateTime()) < kPartialInUseSeconds) return false;
        QFile::remove(partial);
    }
    return false;
}

// Whether the copy asked for by the login is on its way (see DailyCopy).
bool gDailyCopyPending = false;

RotationResult rotate(const QString& folder, const QDate& today, const Db::StopFlag* stop)
{
    RotationResult r;
    const QString copPath = Files::findFile(folder, QStringLiteral("cop.txt"));
    const auto lines = copLines(copPath);
    if (!lines || lines->size() < 2)
        return failed(r, rotationFailureMessage(), QStringLiteral("no se encontro cop.txt"));
    const QString todayText = today.toString(QStringLiteral("yyMMdd"));
    if ((*lines)[0] == todayText) return r;
    if (!isNumeric((*lines)[1]))
        return failed(r, rotationFailureMessage(), QStringLiteral("contador no numerico en cop.txt"));
    int counter = counterOf((*lines)[1]);
    if (counter > 5) {
        counter = 1;
        r.target = QStringLiteral("backup2.db");
    } else {
        counter += 1;
        r.target = QStringLiteral("backup1.db");
    }

    // An online backup (other PCs may have the main database open right now) into
    // a file of its own. The copy is the main database as it was read, so checking
    // the copy checks the source; only a sound copy replaces the backup.
    const QString targetPath = folder + u'/' + r.target;
    const QString partial = targetPath + QStringLiteral(".parcial");
    // Two PCs logging in at once: the first to create the partial file makes the day's
    // copy, the other leaves it to that one. One that finished between our reading of
    // cop.txt and the claim has written today in it.
    if (!claimPartial(partial)) return RotationResult{};
    const auto claimed = copLines(copPath);
    if (claimed && !claimed->isEmpty() && (*claimed)[0] == todayText) {
        QFile::remove(partial);
        return RotationResult{};
    }
    const auto stopped = [&] { return stop && stop->load(); };
    const QString error = Db::backupFile(folder + QStringLiteral("/daz.db"), partial, stop);
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return failed(r, rotationFailureMessage(), error);
    }
    const QString problem = Db::integrityProblem(partial, stop);
    if (!problem.isEmpty() || stopped()) {
        QFile::remove(partial);
        if (stopped()) return failed(r, rotationFailureMessage(), QStringLiteral("copia interrumpida"));
        return failed(r, damagedMainDatabaseMessage(r.target), QStringLiteral("daz.db: ") + problem);
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(partial.toStdU16String()),
                            std::filesystem::path(targetPath.toStdU16String()), ec);
    if (ec) {
        QFile::remove(partial);
        return failed(r, rotationFailureMessage(), QString::fromStdString(ec.message()));
    }
    r.copied = true;
    if (!Files::writeLines(copPath, {todayText, Files::numberField(static_cast<long long>(counter))}))
        return failed(r, rotationFailureMessage(), QStringLiteral("no se pudo escribir cop.txt"));
    return r;
}

void logFailure(const RotationResult& r)
{
    if (!r.detail.isEmpty()) ErrorLog::write(QStringLiteral("copia diaria: ") + r.detail);
}
}  // namespace

RotationResult copiar_backup(const QString& folder, const QDate& today)
{
    if (gDailyCopyPending || Db::serverBackupMessage()) return RotationResult{};
    RotationResult r = rotate(folder, today, nullptr);
    logFailure(r);
    return r;
}

DailyCopy& DailyCopy::instance()
{
    // Owned by the application: it goes with it, after its end stopped the copy.
    static DailyCopy* one = nullptr;
    if (!one) one = new DailyCopy;
    return *one;
}

DailyCopy::DailyCopy()
{
    qRegisterMetaType<RotationResult>();
    if (auto* app = QCoreApplication::instance()) {
        setParent(app);
        connect(app, &QCoreApplication::aboutToQuit, this, &DailyCopy::abandon);
    }
    connect(this, &DailyCopy::copyEnded, this, &DailyCopy::deliver, Qt::QueuedConnection);
}

DailyCopy::~DailyCopy() { abandon(); }

void DailyCopy::start(const QString& folder, const QDate& today)
{
    if (pending_ || Db::serverBackupMessage()) return;
    pending_ = gDailyCopyPending = true;
    stop_ = false;
    const int generation = ++generation_;
    // The screen first shows and draws what the login opened.
    QMetaObject::invokeMethod(
        this,
        [this, folder, today, generation] {
            if (generation != generation_ || !pending_) return;
            thread_ = QThread::create([this, folder, today, generation] { run(folder, today, generation); });
            thread_->start(QThread::IdlePriority);
        },
        Qt::QueuedConnection);
}

void DailyCopy::run(const QString& folder, const QDate& today, int generation)
{
    const RotationResult r = rotate(folder, today, &stop_);
    if (!stop_) Q_EMIT copyEnded(r, generation);
}

void DailyCopy::deliver(const RotationResult& result, int generation)
{
    if (generation != generation_ || !pending_) return;
    joinThread();
    pending_ = gDailyCopyPending = false;
    logFailure(result);
    Q_EMIT finished(result);
}

void DailyCopy::joinThread()
{
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void DailyCopy::abandon()
{
    stop_ = true;
    joinThread();
    ++generation_;
    pending_ = gDailyCopyPending = false;
}

void DailyCopy::waitForResult()
{
    while (pending_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (thread_) thread_->wait(20);
    }
}

QString integrityProblem(const QString& path) { return Db::integrityProblem(path); }

QString rotationFailureMessage()
{
    return QStringLiteral(
        "error en el backup, puede haber abierto dos veces el programa. o no se encontro archivo eee1");
}

QString damagedMainDatabaseMessage(const QString& target)
{
    return QStringLiteral(
               "La base de datos principal daz.db está dañada: no se copió sobre %1, "
               "que conserva la copia anterior.")
        .arg(target);
}
