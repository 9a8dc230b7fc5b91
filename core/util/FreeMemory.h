#pragma once
// Gives heap pages freed by the program back to the system. The allocator
// keeps freed memory for reuse, so after a scene or a large picture goes
// the process would otherwise stay as large as it ever was.

namespace core {

// Cheap next to what it follows (a scene load, textures let go); a no-op
// where the allocator cannot do it.
void ReturnFreedMemory();

// Picture-sized blocks get pages of their own, so freeing one gives it back
// whichever thread allocated it (worker threads' heaps keep what is freed
// in them). Once per process is enough; a no-op elsewhere.
void GiveLargeBlocksTheirOwnPages();

}  // namespace core
