#pragma once
// Files and folders of this process that go should it be asked to end
// (SIGTERM, SIGINT) while they stand: a temporary beside a file being
// written, a private folder a package is unpacked into. The handler is
// installed only where the program has none of its own (a program that
// handles the signal ends in its own way), and removes what is registered
// with calls safe in a handler, then ends the process as the signal would.

#include <QByteArray>

namespace pf {

// A slot for the path, or -1 when it is too long or every slot is taken
// (the next run clears what is left).
int registerPendingRemoval(const QByteArray& path, bool folder);
void releasePendingRemoval(int slot);

} // namespace pf
