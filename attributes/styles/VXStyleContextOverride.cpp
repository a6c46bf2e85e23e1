/*
 * Keeps, for each thread and style kind, the context that decoded styles are matched against.
 * Setting a context fills the slot of its kind, matching reads it, and a scope object saves the
 * slots it changes and puts them back when destroyed. Because the slots are thread-local, a
 * context must be installed on the thread that decodes, and a scope must end on the thread that
 * began it.
 */
#include "attributes/styles/VXStyleContextOverride.h"

#include "foundation/logging/VXLog.h"
#include "attributes/styles/VXStyle.h"

namespace {

struct Slot {
    VXStyleContext* context = nullptr;
    pf::Ref<pf::Object> keeper;   // keeps the context alive while installed
};

// Each thread its own: a document read on one thread matches its styles
// against its own set, whatever another thread reads meanwhile.
std::array<Slot, VXStyleKindCount>& contextSlots()
{
    thread_local std::array<Slot, VXStyleKindCount> all;
    return all;
}

// Only logs; the caller goes on to replace the context.
void logActiveContext(VXStyleKind kind)
{
    switch (kind) {
    case VXStyleKind::Table:
    case VXStyleKind::Autotitle:
    case VXStyleKind::Index: {
        const QString operation = QStringLiteral("+[%1 setStyleContextOverride:]")
                                      .arg(QLatin1String(VXStyleKindInfoFor(kind).className));
        VXLog_imp(1, "%s called during an active context", operation.toUtf8().constData());
        break;
    }
    default:
        VXLog_imp(1, "%s: setStyleContextOverride called during an active context",
                  VXStyleKindInfoFor(kind).className);
        break;
    }
}

void store(VXStyleKind kind, VXStyleContext* context, pf::Ref<pf::Object> keeper)
{
    Slot& slot = contextSlots()[size_t(VXStyleKindIndex(kind))];
    slot.context = context;
    slot.keeper = std::move(keeper);
}

} // namespace

void VXSetStyleContextOverride(VXStyleKind kind, VXStyleContext* context)
{
    if (context && VXStyleContextOverride(kind))
        logActiveContext(kind);
    // A context that is no pf::Object yields a null keeper, so its owner must keep it alive while
    // installed. A null context empties the slot.
    store(kind, context, pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(context)));
}

VXStyleContext* VXStyleContextOverride(VXStyleKind kind)
{
    return contextSlots()[size_t(VXStyleKindIndex(kind))].context;
}

pf::Ref<VXStyle> VXStyleMatchInInstalledContext(VXStyleKind kind, VXStyle* decoded)
{
    VXStyleContext* context = VXStyleContextOverride(kind);
    if (!context)
        return nullptr;
    // Hold the decoded style: a context may register it, or may drop it.
    pf::Ref<VXStyle> keep(decoded);
    return context->matchStyleAndRegisterInContext(decoded);
}

VXStyleContextOverrideScope::VXStyleContextOverrideScope(VXStyleContext* context,
                                                         std::initializer_list<VXStyleKind> kinds)
{
    for (VXStyleKind kind : kinds) {
        const Slot& slot = contextSlots()[size_t(VXStyleKindIndex(kind))];
        // Saved before the call below, which overwrites the slot this reference shows.
        saved_.push_back({kind, slot.context, slot.keeper});
        VXSetStyleContextOverride(kind, context);
    }
}

VXStyleContextOverrideScope::VXStyleContextOverrideScope(const std::array<VXStyleContext*, VXStyleKindCount>& contexts)
{
    for (VXStyleKind kind : VXAllStyleKinds) {
        VXStyleContext* context = contexts[size_t(VXStyleKindIndex(kind))];
        // A null entry leaves its kind's slot alone, whereas a null context given to the other
        // constructor empties the slots for the scope.
        if (!context)
            continue;
        const Slot& slot = contextSlots()[size_t(VXStyleKindIndex(kind))];
        saved_.push_back({kind, slot.context, slot.keeper});
        VXSetStyleContextOverride(kind, context);
    }
}

VXStyleContextOverrideScope::~VXStyleContextOverrideScope()
{
    // Reverse order matters when a kind was listed twice: the second entry saved the new context
    // and the first the original, which must be stored last. Calling store directly avoids the
    // active-context log.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        store(it->kind, it->context, std::move(it->keeper));
}
