// Reads arbitrary bytes as a message another `tarsin` hands to the running
// one. Input must either be refused or read as paths, or as a text, that
// write back to the very same bytes, within the message's bounds. Anything else (a crash, a
// sanitizer report, unbounded time or memory) is a finding.

#include "app/startup/VXSingleInstanceChannel.h"

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool needsMore = false;
    if (const std::optional<QString> text = VXSingleInstanceChannel::decodeText(bytes, &needsMore)) {
        if (needsMore || VXSingleInstanceChannel::encodeText(*text) != bytes)
            std::abort();
        return 0;
    }
    const std::optional<QStringList> paths = VXSingleInstanceChannel::decode(bytes, &needsMore);
    if (!paths)
        return 0;
    if (needsMore || paths->size() > VXSingleInstanceChannel::kMaximumPaths)
        std::abort();
    // Paths are file names as the system keeps them: bytes that are not
    // UTF-8 still come back as they were.
    if (VXSingleInstanceChannel::encode(*paths) != bytes)
        std::abort();
    return 0;
}
