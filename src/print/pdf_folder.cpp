#include "print/pdf_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// rw-rw----: a PDF is for its owner and the installation's group, as every file it makes.
constexpr mode_t kPdfMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
// Renames tried while another account keeps swapping something in for the copy.
constexpr int kPublishTries = 20;

bool privateToThisAccount(const QString& path)
{
    struct stat st{};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Writes every byte of `from` (from its start) to `to`.
bool copyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += put;
        }
    }
}

}  // namespace

QString privateDrawingFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (privateToThisAccount(runtime)) return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && !QFileInfo::exists(cache)) QDir().mkpath(cache);
    if (privateToThisAccount(cache)) return cache;
    return {};
}

PdfFolder::PdfFolder(const QString& path, Reach reach) : path_(path)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (reach == OnlyItself) flags |= O_NOFOLLOW;
    fd_ = ::open(QFile::encodeName(path).constData(), flags);
}

PdfFolder::~PdfFolder()
{
    if (fd_ >= 0) ::close(fd_);
}

QString PdfFolder::reserve(const QString& stem)
{
    if (fd_ < 0) return {};
    for (int n = 1;; ++n) {
        const QString name = stem + (n == 1 ? QString() : u'_' + QString::number(n)) + QStringLiteral(".pdf");
        const int file = ::openat(fd_, QFile::encodeName(name).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (file < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        // Made for the owner alone, then opened to the group: the umask would take the
        // group's writing away.
        struct stat st{};
        const bool ok = ::fchmod(file, kPdfMode) == 0 && ::fstat(file, &st) == 0;
        ::close(file);
        if (!ok) {
            ::unlinkat(fd_, QFile::encodeName(name).constData(), 0);
            return {};
        }
        reserved_.insert(name, {quint64(st.st_dev), quint64(st.st_ino)});
        return name;
    }
}

void PdfFolder::dropReserved(const QString& name)
{
    const auto made = reserved_.constFind(name);
    if (fd_ < 0 || made == reserved_.constEnd()) return;
    struct stat st{};
    const QByteArray local = QFile::encodeName(name);
    if (::fstatat(fd_, local.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
        quint64(st.st_dev) == made->first && quint64(st.st_ino) == made->second)
        ::unlinkat(fd_, local.constData(), 0);
    reserved_.remove(name);
}

QString PdfFolder::passingName()
{
    return QStringLiteral(".impresion-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

bool PdfFolder::publish(const QString& drawn, const QString& name)
{
    if (fd_ < 0) return false;
    const int from = ::open(QFile::encodeName(drawn).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (from < 0) return false;
    // The copy is first a file with no name in the folder, which nobody else can reach; a
    // folder that cannot hold one gets it under a new hidden name made for it alone.
    QString passing;
    int copy = ::openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (copy < 0) {
        for (int tries = 0; copy < 0 && tries < kPublishTries; ++tries) {
            passing = passingName();
            copy = ::openat(fd_, QFile::encodeName(passing).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        }
    }
    struct stat mine{};
    bool ok = copy >= 0 && ::fstat(copy, &mine) == 0;
    ok = ok && ::fchmod(copy, kPdfMode) == 0 && copyAll(from, copy) && ::fsync(copy) == 0;
    ::close(from);
    if (ok) {
        ok = false;
        const QByteArray target = QFile::encodeName(name);
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(copy);
        for (int tries = 0; !ok && tries < kPublishTries; ++tries) {
            // The copy gets a new hidden name, then that name is renamed over the PDF's.
            if (passing.isEmpty()) {
                passing = passingName();
                if (::linkat(AT_FDCWD, self.constData(), fd_, QFile::encodeName(passing).constData(),
                             AT_SYMLINK_FOLLOW) != 0) {
                    const bool taken = errno == EEXIST;
                    passing.clear();
                    if (taken) continue;
                    break;
                }
            }
            const bool renamed = ::renameat(fd_, QFile::encodeName(passing).constData(), fd_, target.constData()) == 0;
            passing.clear();
            // What holds the name now must be the copy: another account may have swapped
            // something else in for the hidden name before the rename moved it.
            struct stat there{};
            ok = renamed && ::fstatat(fd_, target.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(there, mine);
        }
    }
    if (!passing.isEmpty()) {
        // A copy left under its hidden name goes, when the name still holds it.
        struct stat there{};
        const QByteArray local = QFile::encodeName(passing);
        if (::fstatat(fd_, local.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(there, mine))
            ::unlinkat(fd_, local.constData(), 0);
    }
    if (copy >= 0) ::close(copy);
    if (ok) reserved_.remove(name);
    return ok;
}
