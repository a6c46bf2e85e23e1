#pragma once
// Pieces the adaptor tests share: the header and footer texts a page style
// shows, as layout resolves them; an undo manager whose steps the tests
// close by hand, a client that records what a text reports, and the deep
// comparison of whole main texts (page and section attributes included).

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/editing/VXString.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/MutableAttributedString.h"

#include <vector>

namespace adaptortest {

// The overrides in effect at the part's page-range start, as layout resolves
// them for a page style that shows every header and footer.
class OverrideHooterResolver : public VXHooterTextResolver {
public:
    pf::Ref<pf::AttributedString> resolveHooterStringForHooterDocumentPartHeightAutoHeight(
        const pf::AttributedString* mainText, const VXDocumentPart* part, double* height, bool* autoHeight) override
    {
        if (part->pageRangeStart() >= mainText->length())
            return nullptr;
        pf::Dictionary* attributes = mainText->attributesAtIndex(part->pageRangeStart(), nullptr);
        const bool header = part->type() == kDP_Header;
        const int pageType = part->pageType();
        if (height) {
            auto* value = pf::as<VXFloat>(attributes->objectForKey(hooterHeightOverrideKeyForPageTypeHeader(pageType, header)));
            *height = value ? value->number() : 0;
        }
        if (autoHeight) {
            auto* value = pf::as<VXBool>(attributes->objectForKey(hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, header)));
            *autoHeight = value && value->value() == 1;
        }
        return pf::Ref<pf::AttributedString>(
            pf::as<pf::AttributedString>(attributes->objectForKey(hooterTextOverrideKeyForPageTypeHeader(pageType, header))));
    }
};

class AdaptorRecordingClient : public VXStringClient {
public:
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage) override { changes.push_back(demage); }
    std::vector<VXTextModelDemage> changes;
};

class AdaptorUndo {
public:
    VXUndoManager* get() const { return manager_.get(); }
    void undoStep()
    {
        manager_->closeAllOpenGroups();
        manager_->undo();
    }
    void redoStep()
    {
        manager_->closeAllOpenGroups();
        manager_->redo();
    }

private:
    pf::Ref<VXUndoManager> manager_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
};

inline bool mainTextsDeeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b)
{
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        a, b, true, false);
}

// Plain characters typed at the offset, with the attributes found there.
inline void typeInto(VXString* string, const QString& characters, uint64_t offset)
{
    pf::Ref<pf::Dictionary> attributes(string->attributesAtIndex(offset));
    string->startModification();
    string->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        pf::AttributedString::create(characters, attributes).get(), offset, true, false);
    string->endModification();
}

} // namespace adaptortest
