#pragma once
// An SQLite VFS over the default one that can make the disk "full": while full, every write,
// truncate and sync of a file opened through it fails with SQLITE_FULL, as on a disk without
// space. Registered under the name "faulty"; a store opened with SettingsStoreOptions::vfs =
// "faulty" uses it.

namespace storagetest {

// Registers the VFS (once); returns its name.
const char* faultyVfs();
// Turns the full disk on or off.
void setDiskFull(bool full);

}  // namespace storagetest
