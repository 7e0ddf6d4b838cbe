#include "base/folder_use.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace FolderUse {

namespace {

int gShared = -1;  // this process's mark: the lock file it holds shared

// The folder's lock file, opened for its lock only (never a link's target); -1 when it
// cannot be opened or made.
int openLockFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kLockFile)));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
}

// A lock taken without waiting; false when another holds a lock that forbids it.
bool lockNow(int fd, int how)
{
    int r = 0;
    do {
        r = ::flock(fd, how | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

}  // namespace

bool share(const QString& folder)
{
    leave();
    const int fd = openLockFile(folder);
    if (fd < 0) return true;
    if (!lockNow(fd, LOCK_SH)) {
        ::close(fd);
        return false;
    }
    gShared = fd;
    return true;
}

void leave()
{
    if (gShared < 0) return;
    ::close(gShared);
    gShared = -1;
}

Alone::~Alone() { ::close(fd_); }

std::unique_ptr<Alone> alone(const QString& folder, QString* why)
{
    const int fd = openLockFile(folder);
    if (fd < 0) {
        if (why) *why = QStringLiteral("no se pudo abrir %1 en la carpeta %2").arg(QString::fromLatin1(kLockFile), folder);
        return nullptr;
    }
    if (!lockNow(fd, LOCK_EX)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("otro programa tiene abierta la carpeta %1; cierre el programa en los demas equipos "
                                  "y vuelva a intentar")
                       .arg(folder);
        return nullptr;
    }
    return std::make_unique<Alone>(fd);
}

}  // namespace FolderUse
