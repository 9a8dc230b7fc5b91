#pragma once
// Files written into the data folder last once the call that wrote them
// returns (the desktop's file system; the preferences sync before renaming).
// A web page's data folder lives in memory and is copied to the browser's
// storage (IndexedDB) after each save: this asks for that copy.
namespace core {

// Called after a preference save or a saved picture. Returns at once; on the
// web a failed copy is logged and tried again, never taken as kept.
void KeepDataFolder();
// Called after a cache entry was written: on the web the cache folder is
// copied too, a while after the last one, never before the data folder.
void KeepCacheFolder();

// A page's folders live in memory: each is read whole from the browser's
// storage at the start and a changed file (a changed time too) is copied
// back whole, so a big cache costs every start and a touched file a copy.
extern const bool kFilesCopiedToBrowser;

}  // namespace core
