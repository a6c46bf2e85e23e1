/*
 * Keeps one process-wide maker in an atomic pointer, which a later registration replaces without
 * deleting the earlier one, and looks up the kimboaInfo of a cross-reference target.
 */
#include "typesetting/paragraph/shaping/VXInlineGlypherMaker.h"

#include "model/structures/crossrefs/VXXRefMap.h"

#include <atomic>

namespace {
std::atomic<VXInlineGlypherMaker*> gInlineGlypherMaker{nullptr};
}

VXInlineGlypherMaker* VXInlineGlypherMaker::registeredMaker() { return gInlineGlypherMaker.load(); }

void VXInlineGlypherMaker::registerMaker(VXInlineGlypherMaker* maker) { gInlineGlypherMaker.store(maker); }

pf::Object* VXKimboaInfoForTarget(VXXRefMap* resolver, const QString& targetID)
{
    if (!resolver || targetID.isEmpty())
        return nullptr;
    // The cast gives null both for a missing item and for one without this interface.
    auto* item = dynamic_cast<VXXRefItemInterface*>(resolver->xRefItemForKey(targetID));
    return item ? item->kimboaInfo() : nullptr;
}
