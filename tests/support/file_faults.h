#pragma once
// The faults of a disk under SQLite's files, for the tests: a layer over the system's own
// file layer (SQLite's default VFS), made the default for every connection opened while an
// object lives. It counts the points where a file is changed (a write, a truncation, a
// sync, a deletion), and either
//   - makes every write fail from now on as a full disk does (SQLite's SQLITE_FULL, its
//     "database or disk is full"), or
//   - ends the process at a chosen point, before that change is made, as a cut of the
//     power or a kill -9 would (no destructor runs, nothing is flushed).
// Only connections opened after it is made go through it: close the connections first.
// One at a time in a process. The renames and removals the program makes itself, around
// SQLite, are not points of their own: a cut just before one leaves what the test makes
// itself (a cut at the next point finds it done).
#include <QString>

namespace FileFaults {

class Disk {
public:
    Disk();
    ~Disk();
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    // Every write after this fails as on a full disk (false: they are made again).
    void fill(bool full = true);
    // The process ends with `status` just before its change number `point` (1-based);
    // 0: never.
    void endAt(int point, int status = 137);
    // The changes made through it so far.
    int points() const;
};

// From the environment of a second program a test starts: MOSTRADOR_PRUEBA_CORTE=N ends
// it before its change N (0: counts only), and the program prints "puntos N" at its end.
inline constexpr const char* kCutVariable = "MOSTRADOR_PRUEBA_CORTE";

}  // namespace FileFaults
