#pragma once
// Seams for the tests of file wrappers: stopping a save at a named step,
// taking the atomic folder exchange away (as on a file system without it),
// and making the listing of folders fail. The program never sets them.

namespace pf::fileWrapperTesting {

// Called at each step of FileWrapper::writeToPath:
//   "created"     the temporary item exists, nothing is written into it yet;
//   "written"     the whole temporary tree is on disk;
//   "moved-aside" the old item was moved aside (only without the exchange);
//   "replaced"    the new item is in place, the old one not yet deleted.
using SaveStepHook = void (*)(const char* step);
void setSaveStepHook(SaveStepHook hook);

void setAtomicExchangeAllowed(bool allowed);

// Every folder listing fails with this error number (0: none do).
void setListingFailure(int errorNumber);

} // namespace pf::fileWrapperTesting
