#pragma once

#include <mutex>

namespace ferrowind {

// libdvdread opens and closes readers and files through state it shares
// between them: two threads opening readers of one image at once make a title
// set's files fail to open now and then, even on separate readers. Every open
// and close of the process (readers, title files, IFO tables, the plug-in's
// calls) holds this lock; block reads on an open file do not need it.
std::mutex& dvdReadLock();

}  // namespace ferrowind
