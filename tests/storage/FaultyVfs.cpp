/*
 * Puts a thin layer over SQLite's default VFS that can act as a full disk on demand. A database
 * opened under the name from faultyVfs() has its file calls go through wrappers that pass them on
 * to the real file, which is stored right behind the wrapper's own header. While the flag set by
 * setDiskFull is on, writes, truncations and syncs return SQLITE_FULL without reaching the real
 * file; reads, locks, shared memory, opens and deletes still work. The flag is shared by all files
 * of this VFS, and faultyVfs() must have run before any wrapper is used, as it looks up the real
 * VFS.
 */
#include "storage/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace storagetest {
namespace {

// Atomic, because SQLite may do file work on a different thread from the one that sets the flag.
std::atomic<bool> diskFull{false};
// Filled in once by faultyVfs() before the VFS is registered, so xOpen and the other VFS calls can
// use it without a check.
sqlite3_vfs* realVfs = nullptr;

// A file of the VFS: the real file's object follows this header in the same allocation.
struct FaultyFile {
    // Must stay the first member: SQLite passes files around as sqlite3_file*, and self() casts
    // that pointer straight back to the header.
    sqlite3_file base;
    // One past the header is where the real file starts. This holds only because szOsFile asks
    // SQLite for room for both.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultyFile* self(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Checked before anything is passed on, so a refused write leaves the file's bytes as they
    // were.
    if (diskFull) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (diskFull) return SQLITE_FULL;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (diskFull) return SQLITE_FULL;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared-memory calls ignore the full-disk flag, so in write-ahead mode the index can still be
// mapped and locked while writes to the files fail.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

// The 3 is the version of the method table, which tells SQLite that the shared-memory calls (from
// version 2) and xFetch and xUnfetch (from version 3) are present. The entries are matched by
// position, so their order must follow the struct's.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

// SQLite supplies the memory, szOsFile bytes of it. Only the header is cleared here; the part
// behind it is for the real xOpen to fill in.
int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    std::memset(f, 0, sizeof(FaultyFile));
    int rc = realVfs->xOpen(realVfs, name, real(f), flags, outFlags);
    // The real file's methods decide which calls exist; without them the file is not open.
    f->pMethods = real(f)->pMethods != nullptr ? &kMethods : nullptr;
    // The real result is returned even on failure. SQLite calls xClose after a failed open if
    // pMethods is set, so pMethods follows what the real file did and not this code.
    return rc;
}
// This and the calls below hand realVfs on as the first argument in place of the VFS they were
// called with, since the real functions expect their own object.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return realVfs->xFullPathname(realVfs, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void xDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int xSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

}  // namespace

const char* faultyVfs() {
    // SQLite keeps a pointer to the registered object, so it must live as long as the process;
    // being static also means it is filled in only once.
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        realVfs = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        // Version 2 is what makes SQLite look at xCurrentTimeInt64; the system-call overrides of
        // version 3 are not offered.
        v.iVersion = 2;
        // Room for the header and the real file together: with an 8-byte header, a real size of
        // 120 would give 128.
        v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
        v.mxPathname = realVfs->mxPathname;
        v.zName = "faulty";
        v.xOpen = xOpen;
        v.xDelete = xDelete;
        v.xAccess = xAccess;
        v.xFullPathname = xFullPathname;
        v.xDlOpen = xDlOpen;
        v.xDlError = xDlError;
        v.xDlSym = xDlSym;
        v.xDlClose = xDlClose;
        v.xRandomness = xRandomness;
        v.xSleep = xSleep;
        v.xCurrentTime = xCurrentTime;
        v.xGetLastError = xGetLastError;
        v.xCurrentTimeInt64 = xCurrentTimeInt64;
        return v;
    }();
    // The 0 means it does not become the default VFS, so only connections that ask for it by name
    // are affected. If registering fails, the caller gets null instead of a name.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? vfs.zName : nullptr;
}

// Takes effect from the next write, truncation or sync, on files already open too, and lasts until
// it is set back to false.
void setDiskFull(bool full) { diskFull = full; }

}  // namespace storagetest
