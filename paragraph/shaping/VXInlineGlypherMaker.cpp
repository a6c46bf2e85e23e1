/*
 * Keeps the one slot through which a glypher maker is installed and found, and looks up flow
 * results by target.
 */
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include "structures/crossrefs/VXXRefMap.h"

VXInlineGlypherMaker::Slot& VXInlineGlypherMaker::slot()
{
    static Slot installedAndActive;
    return installedAndActive;
}

VXInlineGlypherMaker* VXInlineGlypherMaker::registeredMaker() { return slot().current(); }

void VXInlineGlypherMaker::registerMaker(VXInlineGlypherMaker* maker) { slot().install(maker); }

pf::Object* VXKimboaInfoForTarget(VXXRefMap* resolver, const QString& targetID)
{
    if (!resolver || targetID.isEmpty())
        return nullptr;
    // A missing item and an item without the interface both come out as null here.
    auto* item = dynamic_cast<VXXRefItemInterface*>(resolver->xRefItemForKey(targetID));
    return item ? item->kimboaInfo() : nullptr;
}
