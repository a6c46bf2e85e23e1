#pragma once
// Small helpers over POSIX file descriptors, shared by the file wrappers and
// the log.

#include <QByteArray>

namespace pf {

// Writes every byte, retrying after interrupted or partial writes; false on
// the first real error (errno tells which).
bool writeAll(int fd, const QByteArray& bytes);

} // namespace pf
