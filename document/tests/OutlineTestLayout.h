/*
 * Lets outline tests run a flow that yields autotitle offsets. The layout's factories hand out
 * test doubles; the engine reaches the text and the map through the line provider's parameters,
 * scans the text and records offsets in the map. Bookmarks take another path: a test fills the
 * layout's bookmarks map, and the cross-reference maps it makes answer with that same object. The
 * factories must stay paired, because the engine casts to the types they create.
 */
#pragma once
// A layout for tests of the outline operations: it plans no page, but each
// flow fills the autotitle map with the offsets of the main text's
// autotitles, as a real layout does when it meets them. Autotitles marked
// as deleted are skipped, as they are when deletions are hidden.

#include "document/tests/PageRangeTestLayout.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"
#include "document/model/VXXRefMapImp.h"

#include "structures/crossrefs/VXBookmarksMap.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"

#include <vector>

namespace outlinetest {

class OutlineTestAutotitleMap : public VXAutotitleMap {
public:
    std::vector<uint64_t> offsets;
    uint64_t elementsCount() const override { return offsets.size(); }
    // An index past the recorded offsets goes to the base class instead of reading outside the
    // vector: with offsets {0, 20}, index 1 gives 20 and index 2 gets the base's answer.
    uint64_t elementOffsetAtIndex(uint64_t index) const override
    {
        return index < offsets.size() ? offsets[index] : VXAutotitleMap::elementOffsetAtIndex(index);
    }
};

class OutlineTestEngine : public VXLayoutEngine {
public:
    explicit OutlineTestEngine(const VXLayoutEngineParameters& parameters) : parameters_(parameters) {}
    void runLayout(VXOperationProgressNotifier*) override
    {
        // This cast is unchecked and holds because makeLineProvider creates a TestLineProvider.
        // The map is checked: a resolver of another type ends the run with nothing recorded.
        auto* lines = static_cast<pagerangetest::TestLineProvider*>(parameters_.lineProvider);
        auto* map = dynamic_cast<OutlineTestAutotitleMap*>(lines->parameters.autotitleResolver);
        const pf::AttributedString* text = lines->parameters.text;
        if (!map || !text)
            return;
        // A second run over the same map replaces the offsets instead of appending them again out
        // of order.
        map->offsets.clear();
        for (uint64_t offset = 0; offset < text->length();) {
            if (text->characterAtIndex(offset).unicode() != VXAutotitleCharacter) {
                ++offset;
                continue;
            }
            const pf::Range run = getAutotitleRangeAtOffset(text, offset);
            // The deletion mark is read at the run's first character and decides for the whole
            // run.
            if (!text->attributeAtIndex(kCharacterDeletionKey, offset, nullptr))
                map->offsets.push_back(offset);
            // Each run counts once, at its start: a run of 3 characters at 5 records 5 and resumes
            // at 8. An empty run still moves on by one, or the loop would not end.
            offset = run.length > 0 ? pf::maxRange(run) : offset + 1;
        }
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
};

// Hands out the bookmarks the test put into the layout's map.
class OutlineTestXRefMap : public VXXRefMapImp {
public:
    explicit OutlineTestXRefMap(pf::Ref<VXBookmarksMap> bookmarks) : bookmarks_(std::move(bookmarks)) {}
    VXBookmarksMap* bookmarksMap() const override { return bookmarks_.get(); }

private:
    pf::Ref<VXBookmarksMap> bookmarks_;
};

class OutlineTestLayout : public VXFlowLayout {
public:
    // What every flow's cross-reference map answers for its bookmarks.
    pf::Ref<VXBookmarksMap> bookmarks = VXBookmarksMap::create();

    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<VXPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<OutlineTestAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<OutlineTestXRefMap>(bookmarks);
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override { return pf::make<VXLineNumberingState>(); }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array*, VXTextModelDemage, VXRefreshRangeArray*) const override
    {
        return pf::make<VXLineCache>();
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        return pf::make<pagerangetest::TestLineProvider>(parameters);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters& parameters) const override
    {
        return pf::make<pagerangetest::TestColumnProvider>(parameters);
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        return pf::make<OutlineTestEngine>(parameters);
    }
};

} // namespace outlinetest
