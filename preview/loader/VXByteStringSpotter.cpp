#include "preview/loader/VXByteStringSpotter.h"

#include <algorithm>
#include <cstring>

namespace {

bool holds(const char* bytes, qsizetype count, const QByteArray& wanted)
{
    return ::memmem(bytes, size_t(count), wanted.constData(), size_t(wanted.size())) != nullptr;
}

} // namespace

void VXByteStringSpotter::look(const char* bytes, int64_t count)
{
    if (found_ || count <= 0 || wanted_.isEmpty())
        return;
    const auto keep = qsizetype(wanted_.size() - 1);
    // Across the end of the pieces before: what they left and this one's
    // first bytes.
    const QByteArray seam = tail_ + QByteArray(bytes, qsizetype(std::min<int64_t>(count, keep)));
    if (holds(seam.constData(), seam.size(), wanted_) || holds(bytes, qsizetype(count), wanted_)) {
        found_ = true;
        return;
    }
    tail_ = count >= keep ? QByteArray(bytes + count - keep, keep) : seam.right(keep);
}
