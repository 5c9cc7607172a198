// A file layer under SQLite for tests of the preferences store: it passes every call
// to the system's own layer, counts the writes that reach a file, and on request
// fails them (a full disk) or kills the process right after the Nth one. Install()
// makes it SQLite's default for the whole process, so the store under test uses it
// without knowing.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace sk::test {

// Hands SQLite a method table of its own, kMethods, for each file that opens, so that file calls
// pass through here on their way to the system's layer. Install has to come before the store opens
// its database, because a connection keeps the layer it was opened with. Each wrapper finds the
// real file behind its own small header and forwards the call. Write and Truncate also consult one
// process-wide state, which can refuse them, count them or end the process.
class FaultyVfs {
public:
    // Makes the layer SQLite's default (once per process).
    static void Install() {
        // The initializer runs once, and again only if it threw. A second full run would find this
        // layer as the default and make it its own base, so Open would call itself without end.
        static const bool installed = [] {
            sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
            if (!base) throw std::runtime_error("SQLite has no default file layer");
            // Static because SQLite keeps the pointer after registration. The copy keeps the
            // system layer's path methods, such as xDelete, so deleting a journal is neither
            // counted nor failed.
            static sqlite3_vfs vfs = *base;
            vfs.zName = "sk-faulty";
            // SQLite allocates this many bytes per open file: the File header, then room for the
            // system layer's own file object.
            vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
            vfs.pAppData = base;
            vfs.xOpen = &Open;
            vfs.pNext = nullptr;
            if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK)
                throw std::runtime_error("cannot register the test file layer");
            return true;
        }();
        (void)installed;
    }

    // Every write fails with `code` (0: writes go through again).
    static void FailWrites(int code) { state().failWith = code; }
    // The process dies of SIGKILL right after the nth write from now (0: never).
    static void KillAfterWrites(long n) {
        // Restarting the count makes n relative to this call: with n = 3 two more writes pass and
        // the process dies after the third. With n = 0 they are only counted, which is how the
        // kill test learns how many there are.
        state().writes = 0;
        state().killAfter = n;
    }
    // Writes since the last KillAfterWrites.
    static long writes() { return state().writes; }

private:
    struct State {
        int failWith = 0;
        long writes = 0;
        long killAfter = 0;
    };
    // Shared by all files of the process, so writes to a database and to its journal add up in one
    // count.
    static State& state() {
        static State s;
        return s;
    }

    struct File {
        // Must stay first: SQLite hands back a pointer to this member, and Real casts it to File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static void Wrote() {
        State& s = state();
        ++s.writes;
        // SIGKILL cannot be caught, so no destructor or SQLite cleanup runs, while the data
        // already written stays with the system for a relaunch to read.
        if (s.killAfter > 0 && s.writes >= s.killAfter) ::kill(::getpid(), SIGKILL);
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Cleared first, so that null after the real open means there is nothing to close.
        f->real->pMethods = nullptr;
        int rc = base->xOpen(base, name, f->real, flags, outFlags);
        // SQLite calls xClose even after a failed open if pMethods is set, so the wrapper's
        // pointer has to follow the real one.
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, off);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        // A refused write returns before it touches the file and is not counted.
        if (state().failWith) return state().failWith;
        int rc = Real(f)->pMethods->xWrite(Real(f), buf, n, off);
        Wrote();
        return rc;
    }
    // Treated as a write, since cutting a file changes what a relaunch finds; SQLite can commit by
    // truncating its journal.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (state().failWith) return state().failWith;
        int rc = Real(f)->pMethods->xTruncate(Real(f), size);
        Wrote();
        return rc;
    }
    // Neither counted nor failed: what was written outlives a killed process even without a sync.
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    // kMethods claims version 3, so SQLite may call the shared-memory and mapping methods even
    // when the real table is older. The version is checked before the member, because a version 1
    // table does not have to contain xShmMap at all.
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        auto* m = Real(f)->pMethods;
        return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(Real(f), region, size, extend, out)
                                              : SQLITE_IOERR_SHMMAP;
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        auto* m = Real(f)->pMethods;
        return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(Real(f), offset, n, flags)
                                               : SQLITE_IOERR_SHMLOCK;
    }
    static void ShmBarrier(sqlite3_file* f) {
        auto* m = Real(f)->pMethods;
        if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(Real(f));
    }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        auto* m = Real(f)->pMethods;
        return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(Real(f), deleteFlag) : SQLITE_OK;
    }
    // A null page with SQLITE_OK tells SQLite that no mapping is available, and it falls back to
    // xRead.
    static int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
        auto* m = Real(f)->pMethods;
        if (m->iVersion >= 3 && m->xFetch) return m->xFetch(Real(f), off, n, out);
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
        auto* m = Real(f)->pMethods;
        return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(Real(f), off, p) : SQLITE_OK;
    }

    // Filled by position, so the entries must keep the order of the members in sqlite3_io_methods.
    static inline const sqlite3_io_methods kMethods = {3,
                                                       &Close,
                                                       &Read,
                                                       &Write,
                                                       &Truncate,
                                                       &Sync,
                                                       &FileSize,
                                                       &Lock,
                                                       &Unlock,
                                                       &CheckReservedLock,
                                                       &FileControl,
                                                       &SectorSize,
                                                       &DeviceCharacteristics,
                                                       &ShmMap,
                                                       &ShmLock,
                                                       &ShmBarrier,
                                                       &ShmUnmap,
                                                       &Fetch,
                                                       &Unfetch};
};

}  // namespace sk::test
