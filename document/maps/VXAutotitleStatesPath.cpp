#include "document/maps/VXAutotitleStatesPath.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

VXAutotitleStatesPath* asp_init_with_component_count(uint64_t n)
{
    auto* path = new VXAutotitleStatesPath;
    path->componentCount = n;
    path->components.assign(n, 0);
    return path;
}

VXAutotitleStatesPath* asp_retain(VXAutotitleStatesPath* path)
{
    if (path)
        ++path->retainCount;
    return path;
}

void asp_release(VXAutotitleStatesPath* path)
{
    if (!path)
        return;
    if (path->retainCount == 0)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("trying to release an already deallocated path"));
    if (--path->retainCount == 0)
        delete path;
}

namespace {
[[noreturn]] void statesPathIndexOutOfBounds(uint64_t index, uint64_t count)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        QStringLiteral("index (%1) out of bounds (%2)").arg(index).arg(count));
}
} // namespace

void asp_set_component_at_index(VXAutotitleStatesPath* path, int64_t value, uint64_t index)
{
    if (!path)
        return;
    if (index >= path->componentCount)
        statesPathIndexOutOfBounds(index, path->componentCount);
    path->components[index] = value;
}

int64_t asp_component_at_index(const VXAutotitleStatesPath* path, uint64_t index)
{
    if (!path)
        return 0;
    if (index >= path->componentCount)
        statesPathIndexOutOfBounds(index, path->componentCount);
    return path->components[index];
}

uint64_t asp_component_count(const VXAutotitleStatesPath* path) { return path ? path->componentCount : 0; }

int64_t asp_last_component(const VXAutotitleStatesPath* path)
{
    return path && path->componentCount ? path->components[path->componentCount - 1] : 0;
}

bool asp_compare(const VXAutotitleStatesPath* a, const VXAutotitleStatesPath* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->componentCount == b->componentCount && a->components == b->components;
}

QString asp_description(const VXAutotitleStatesPath* path)
{
    QString description;
    if (path)
        for (int64_t component : path->components)
            description += QString::number(component) + QLatin1Char(',');
    return description;
}
