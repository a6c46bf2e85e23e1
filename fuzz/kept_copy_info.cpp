// Reads arbitrary bytes as the description beside a copy of unsaved
// changes, as a start does before it offers the copy. What comes out must
// be a copy of the path given, of no process or a positive one, and of no
// file or a whole clean path, with a time of none or a positive one. Anything
// else (a crash, a sanitizer report, unbounded time or memory) is a finding.

#include "window/document/VXKeptCopies.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("/kept/1-2-3.tarsin");
    const VXKeptCopy copy = VXKeptCopies::decodeInfo(bytes, path);
    if (copy.path != path || copy.process < 0 || copy.keptAt < 0)
        std::abort();
    if (!copy.file.isEmpty() && (!copy.file.startsWith(QLatin1Char('/')) || QDir::cleanPath(copy.file) != copy.file))
        std::abort();
    (void)copy.displayName();
    return 0;
}
