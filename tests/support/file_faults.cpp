/*
 * Forwards SQLite's file work to the VFS that was the default when a Disk was made. The
 * constructor keeps that VFS in gReal and registers gLayer in its place; vfsOpen then gives each
 * file kMethods, whose functions pass calls on to the real file. Writes, truncations, syncs and
 * deletions go through change() before they are forwarded, while reads, locks and the rest pass
 * straight on. The switches and the count are globals shared by the whole process, since SQLite
 * calls these as plain functions.
 */
#include "support/file_faults.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace FileFaults {

namespace {

sqlite3_vfs* gReal = nullptr;
std::atomic<bool> gFull{false};
std::atomic<int> gPoints{0};
std::atomic<int> gEndAt{0};
int gEndStatus = 137;

// One more change: the process ends here when this is the one it ends at.
void change()
{
    // The increment comes first, so the first change is number 1 and an end point of 0 never
    // matches. With an end point of 3, two changes reach the disk and the third ends the process
    // before it is forwarded.
    const int n = ++gPoints;
    if (n == gEndAt.load()) ::_exit(gEndStatus);
}

// SQLite hands over a sqlite3_file pointer that is cast back to File, so `base` must stay the
// first member.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system layer's file, right after this one in the same block
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int fileClose(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), out, n, at);
}
int fileWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
{
    // Tested before change(), so a refused write is not counted and cannot end the process.
    // Truncations, syncs and deletions still go through while the disk is full.
    if (gFull.load()) return SQLITE_FULL;
    change();
    return realOf(f)->pMethods->xWrite(realOf(f), in, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    change();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    change();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file* f, int deleting) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleting); }

// Version 2: no memory-mapped reads, which would go around the layer.
const sqlite3_io_methods kMethods = {
    2,           fileClose,      fileRead,     fileWrite,   fileTruncate, fileSync,   fileSize,
    fileLock,    fileUnlock,     fileReserved, fileControl, fileSector,   fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap, nullptr,     nullptr,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    // `file + 1` is the first byte after File: with 8-byte pointers, offset 16 of the block SQLite
    // allocated from szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Cleared first, so that the test after xOpen never reads leftover bytes of the block.
    file->real->pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // A file the system layer did not open is closed by nobody.
    f->pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    change();
    return gReal->xDelete(gReal, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return gReal->xFullPathname(gReal, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void vfsDlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int vfsLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

sqlite3_vfs gLayer;

}  // namespace

Disk::Disk()
{
    sqlite3_initialize();
    // Must come before gLayer is registered: afterwards the default would be the layer itself, and
    // its calls would forward to themselves without end.
    gReal = sqlite3_vfs_find(nullptr);
    gFull = false;
    gPoints = 0;
    gEndAt = 0;
    gLayer = sqlite3_vfs{};
    gLayer.iVersion = 2;
    // Room for both objects in one block; without the real layer's share its file would be written
    // past the end.
    gLayer.szOsFile = int(sizeof(File)) + gReal->szOsFile;
    gLayer.mxPathname = gReal->mxPathname;
    gLayer.zName = "fallas-del-disco";
    gLayer.xOpen = vfsOpen;
    gLayer.xDelete = vfsDelete;
    gLayer.xAccess = vfsAccess;
    gLayer.xFullPathname = vfsFullPathname;
    gLayer.xDlOpen = vfsDlOpen;
    gLayer.xDlError = vfsDlError;
    gLayer.xDlSym = vfsDlSym;
    gLayer.xDlClose = vfsDlClose;
    gLayer.xRandomness = vfsRandomness;
    gLayer.xSleep = vfsSleep;
    gLayer.xCurrentTime = vfsCurrentTime;
    gLayer.xGetLastError = vfsLastError;
    gLayer.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&gLayer, 1);
}

Disk::~Disk()
{
    gFull = false;
    gEndAt = 0;
    // SQLite keeps the pointer to gLayer until this call; the real layer is then registered again
    // to make it the default explicitly.
    sqlite3_vfs_unregister(&gLayer);
    sqlite3_vfs_register(gReal, 1);
}

void Disk::fill(bool full) { gFull = full; }

void Disk::endAt(int point, int status)
{
    // Stored before the point, so a change that matches the new point finds its status already
    // set.
    gEndStatus = status;
    // Counted from the making of the Disk, not from this call: after 5 changes, 6 ends at the next
    // one and 3 is never met.
    gEndAt = point;
}

int Disk::points() const { return gPoints.load(); }

}  // namespace FileFaults
