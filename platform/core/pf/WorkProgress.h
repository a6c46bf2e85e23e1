#pragma once

// A long job (archiving, zipping, writing a file) tells that it is still
// going, for whoever watches it from outside: the process that forked a
// writer kills one that stands still. Costs one atomic load when nobody
// listens, so the job may tell it often.

namespace pf {

using WorkProgressListener = void (*)();
// Set only in a writer process, before its job starts; nullptr to stop.
void setWorkProgressListener(WorkProgressListener listener);
void noteWorkProgress();

} // namespace pf
