#include "base/folder_use.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderUse {

namespace {

int gShared = -1;  // this process's mark: the lock file it holds shared

// The installation's mode for what it writes, rw-rw---- (base/files.h).
constexpr mode_t kLockMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;

QString lockPath(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kLockFile)); }

// The folder's lock file, opened for its lock only (never a link's target); -1 when it
// cannot be opened or made, with errno saying why. Made with the installation's mode,
// whatever the process's umask: every account of the installation's group takes it. One
// left by this account without the group's reading and writing (an earlier version made it
// under the umask) is given them; its other bits stay as they are.
int openLockFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(lockPath(folder));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockMode);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & kLockMode) != kLockMode)
        ::fchmod(fd, (st.st_mode & 07777) | kLockMode);
    return fd;
}

// "rw-r-----"
QString modeText(mode_t mode)
{
    QString out;
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) out += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return out;
}

QString userName(uid_t uid)
{
    const passwd* p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

// Why this account cannot take the folder's lock, in Spanish, as a clause: the file (or,
// when it is not there, the folder it would be made in), its mode, owner and group, and
// the mend.
QString cannotOpen(const QString& folder, int error)
{
    const QString file = lockPath(folder);
    const QString account = userName(::geteuid());
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return QStringLiteral("%1 es un enlace, y el programa no abre un enlace en su lugar: borre el enlace")
                .arg(file);
        return QStringLiteral(
                   "esta cuenta (%1) no puede abrir %2, que tiene el modo %3 (dueño %4, grupo %5); las "
                   "cuentas que trabajan en la carpeta deben ser del grupo %5 y el archivo debe tener el "
                   "modo rw-rw----: su dueño lo arregla con chmod 660 %2")
            .arg(account, file, modeText(st.st_mode), userName(st.st_uid), groupName(st.st_gid));
    }
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        return QStringLiteral(
                   "esta cuenta (%1) no puede crear %2 en la carpeta, que tiene el modo %3 (dueño %4, grupo "
                   "%5); las cuentas que trabajan en la carpeta deben ser del grupo %5 y la carpeta debe "
                   "tener el modo rwxrwx---")
            .arg(account, file, modeText(st.st_mode), userName(st.st_uid), groupName(st.st_gid));
    return QStringLiteral("no se pudo crear %1 (%2)").arg(file, QString::fromLocal8Bit(std::strerror(error)));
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

bool share(const QString& folder, QString* why)
{
    leave();
    const int fd = openLockFile(folder);
    if (fd < 0) {
        if (why)
            *why = QStringLiteral("El programa no trabaja en la carpeta %1 sin tomar su bloqueo: %2.")
                       .arg(folder, cannotOpen(folder, errno));
        return false;
    }
    if (!lockNow(fd, LOCK_SH)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral(
                       "Las bases de datos de %1 se estan pasando a un servidor: intente de nuevo cuando "
                       "termine.")
                       .arg(folder);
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
        if (why)
            *why = QStringLiteral("no se puede tomar el bloqueo de la carpeta %1: %2")
                       .arg(folder, cannotOpen(folder, errno));
        return nullptr;
    }
    if (!lockNow(fd, LOCK_EX)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral(
                       "otro programa tiene abierta la carpeta %1; cierre el programa en los demas equipos "
                       "y vuelva a intentar")
                       .arg(folder);
        return nullptr;
    }
    return std::make_unique<Alone>(fd);
}

}  // namespace FolderUse
