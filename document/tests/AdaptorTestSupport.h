#pragma once
// Pieces the adaptor tests share: an undo manager whose steps the tests
// close by hand, a client that records what a text reports, and the deep
// comparison of whole main texts (page and section attributes included).

#include "VXAttributedStringDeepComparator.h"
#include "VXString.h"
#include "VXUndoManager.h"

#include "pf/MutableAttributedString.h"

#include <vector>

namespace adaptortest {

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
