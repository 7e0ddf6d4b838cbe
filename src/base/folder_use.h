#pragma once
// Which programs are working on an installation folder's database files. A program that
// works on them holds a shared lock on the folder's file `en_uso.lck` for as long as it
// runs; what must have the files to itself (their move to a server) takes that lock
// exclusively, without waiting, and so is refused while any other program works on the
// folder, and keeps every program from starting on it meanwhile. The locks are the
// system's advisory file locks (flock), which a folder shared over the network keeps
// across its PCs, and which end with the process that held them.
#include <QString>

#include <memory>

namespace FolderUse {

// The lock file's name in the folder.
inline constexpr const char* kLockFile = "en_uso.lck";

// Marks this process as working on `folder` until it ends or marks another folder.
// False, holding nothing, when a program has the folder to itself (a move to a server
// under way) or when this account cannot open or make the lock file: a program that does
// not hold the folder's lock does not work on the folder, or a move would go ahead under
// it. `why` gets the reason in Spanish, a sentence to show (the lock file, its mode, owner
// and group, and the mend). The lock file is made rw-rw---- whatever the umask, for every
// account of the installation's group.
bool share(const QString& folder, QString* why = nullptr);
// Forgets this process's mark (on the folder it marked, if any).
void leave();

// The folder to oneself, for as long as the object lives.
class Alone {
public:
    explicit Alone(int fd) : fd_(fd) {}
    ~Alone();
    Alone(const Alone&) = delete;
    Alone& operator=(const Alone&) = delete;

private:
    int fd_;
};

// The folder to oneself, or nothing while another program works on it. `why` gets the
// reason in Spanish when it is refused.
std::unique_ptr<Alone> alone(const QString& folder, QString* why);

}  // namespace FolderUse
