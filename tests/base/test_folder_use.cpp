// The folder's lock between the accounts of an installation's group: the lock file is made
// for the owner and the group whatever the umask, so a second account of the group takes
// it and a move to a server waits for that account's program; an account that cannot open
// it does not work on the folder, and says which file, its mode and its group.
#include "base/folder_use.h"
#include "support/installation_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kGroup = 65534;      // the installation's group in these tests (nogroup)

QString lockFile(const QString& folder) { return folder + QStringLiteral("/en_uso.lck"); }

// A program of another account of the machine (kOtherUser, whose only group is kGroup),
// started in a child process with the usual umask: it runs `work`, sends back its answer
// and waits for the test to let it end (holding what it took until then). Only root can
// start one.
class OtherAccount {
public:
    static bool available() { return ::geteuid() == 0; }

    explicit OtherAccount(const std::function<QString()>& work)
    {
        int answers[2];
        int go[2];
        if (::pipe(answers) != 0 || ::pipe(go) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(answers[0]);
            ::close(go[1]);
            const gid_t groups[] = {kGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
            ::umask(022);
            const QByteArray answer = work().toUtf8() + '\n';
            if (::write(answers[1], answer.constData(), size_t(answer.size())) != answer.size()) ::_exit(3);
            char byte = 0;
            if (::read(go[0], &byte, 1) < 0) ::_exit(4);
            ::_exit(0);
        }
        ::close(answers[1]);
        ::close(go[0]);
        answers_ = answers[0];
        go_ = go[1];
    }
    ~OtherAccount() { end(); }
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    // Its answer, once it has it.
    QString answer()
    {
        QByteArray line;
        char c = 0;
        while (answers_ >= 0 && ::read(answers_, &c, 1) == 1 && c != '\n') line += c;
        return QString::fromUtf8(line);
    }
    // Lets it end, and waits for it: its exit status (0 when it ran whole).
    int end()
    {
        if (pid_ <= 0) return -1;
        ::close(go_);
        ::close(answers_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int answers_ = -1;
    int go_ = -1;
};

class FolderUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        mask_ = ::umask(022);
        // The installation's folder, rwxrwx--- and shared by its group (as its README says
        // to share it), when this test can give it one.
        if (OtherAccount::available()) {
            ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 0, kGroup), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 02770), 0);
    }
    void TearDown() override
    {
        FolderUse::leave();
        ::umask(mask_);
    }
    QString folder() const { return dir_.path(); }

    QTemporaryDir dir_;
    mode_t mask_ = 0;
};

QString nameOfUser(uid_t uid) { return QString::fromLocal8Bit(::getpwuid(uid)->pw_name); }
QString nameOfGroup(gid_t gid) { return QString::fromLocal8Bit(::getgrgid(gid)->gr_name); }

}  // namespace

// Under the usual umask (022) the lock file is rw-rw----, as every file of the installation;
// one an earlier version left rw-r----- is given the group's writing at its owner's next start.
TEST_F(FolderUseTest, TheLockFileIsTheOwnersAndTheGroupsWhateverTheUmask)
{
    ASSERT_TRUE(FolderUse::share(folder()));
    EXPECT_EQ(fileMode(lockFile(folder())), 0660);
    FolderUse::leave();
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile(folder())).constData(), 0640), 0);
    ASSERT_TRUE(FolderUse::share(folder()));
    EXPECT_EQ(fileMode(lockFile(folder())), 0660);
}

// A second account of the group works on the folder holding its lock: a move to a server
// is refused while that account's program runs, and goes ahead once it ends.
TEST_F(FolderUseTest, ASecondAccountOfTheGroupHoldsTheLockAndAMoveWaitsForIt)
{
    if (!OtherAccount::available()) GTEST_SKIP() << "a second account's program needs root to start it";
    // The owner's program made the lock file, under its own umask, and ended.
    ASSERT_TRUE(FolderUse::share(folder()));
    FolderUse::leave();
    OtherAccount other([this] {
        QString why;
        return FolderUse::share(folder(), &why) ? QStringLiteral("ok") : why;
    });
    ASSERT_EQ(other.answer(), QStringLiteral("ok"));
    QString why;
    EXPECT_FALSE(FolderUse::alone(folder(), &why)) << "a move went ahead under another account's program";
    EXPECT_EQ(why, QStringLiteral("otro programa tiene abierta la carpeta %1; cierre el programa en los demas equipos "
                                  "y vuelva a intentar")
                       .arg(folder()));
    EXPECT_EQ(other.end(), 0);
    EXPECT_TRUE(FolderUse::alone(folder(), &why)) << why.toStdString();
}

// An account that cannot open the lock file does not work on the folder without it: it is
// refused, told the file, its mode, owner and group and the mend; so is a move.
TEST_F(FolderUseTest, AnAccountThatCannotOpenTheLockFileDoesNotWorkOnTheFolder)
{
    const QString file = lockFile(folder());
    // As root the modes refuse nothing: the lock file as an earlier version left it
    // (rw-r-----) is refused to the group's second account. Otherwise this account's own
    // file, made unreadable to it.
    const bool other = OtherAccount::available();
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), other ? 0640 : 0200), 0);
    if (other) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, kGroup), 0);
    }
    const QString account = nameOfUser(other ? kOtherUser : ::geteuid());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    const QString expected =
        QStringLiteral(
            "El programa no trabaja en la carpeta %1 sin tomar su bloqueo: esta cuenta (%2) no puede abrir "
            "%3, que tiene el modo %4 (dueño %5, grupo %6); las cuentas que trabajan en la carpeta deben "
            "ser del grupo %6 y el archivo debe tener el modo rw-rw----: su dueño lo arregla con chmod "
            "660 %3.")
            .arg(folder(), account, file, other ? QStringLiteral("rw-r-----") : QStringLiteral("-w-------"),
                 nameOfUser(st.st_uid), nameOfGroup(st.st_gid));
    const auto refusals = [this] {
        QString shared, moved;
        const bool took = FolderUse::share(folder(), &shared);
        const bool alone = FolderUse::alone(folder(), &moved) != nullptr;
        return QStringLiteral("%1|%2|%3|%4").arg(took).arg(shared).arg(alone).arg(moved);
    };
    const QString answer = other ? OtherAccount(refusals).answer() : refusals();
    const QString clause = expected.section(QStringLiteral(": "), 1).chopped(1);
    EXPECT_EQ(
        answer,
        QStringLiteral("0|%1|0|no se puede tomar el bloqueo de la carpeta %2: %3").arg(expected, folder(), clause));
}
