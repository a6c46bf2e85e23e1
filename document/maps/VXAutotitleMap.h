#pragma once
// The numbering states of the autotitles along the main text. Before each
// flow it learns the configuration and display mode in force, moves its
// entries past the damage, starts numbering again from the top and learns
// the text's length; layout fills it as it meets the autotitles (asking for
// each one's text), and asks whether a cached line must be set again because
// an autotitle in it would now get another number. Entries survive from one
// flow to the next; only what a change destroyed is dropped.
//
// A map location is the index of an autotitle in text order; a map range is
// a range of such indexes. Locations and ranges stay valid until the next
// flow rebuilds the map.

#include "document/maps/VXAutotitleMapPointer.h"
#include "document/maps/VXAutotitleResolver.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXAutotitleFormat;
class VXAutotitleRenderingInfo;
class VXAutotitleStream;
class VXPageInfoProvider;
struct VXAutotitleRenderingOptions;
class VXTextVariableProvider;
class VXTrackChangesDisplayMode;

// One entry as the outline and the exports read it.
struct VXAutotitleMapElement {
    uint64_t fOffset = 0;
    uint64_t fLevel = 0;
    bool fIsStructure = false;
    VXAutotitle* fAutotitle = nullptr;
    int32_t fAutotitleMarker = 0;
    uint64_t fAutotitleID = 0;
    int64_t fGivenNumber = 0;
};

class VXAutotitleMap : public pf::Object, public VXAutotitleResolver {
public:
    // The registered layout's map, or this one.
    static pf::Ref<VXAutotitleMap> create();
    VXAutotitleMap();
    ~VXAutotitleMap() override;
    VXAutotitleMap(const VXAutotitleMap&) = delete;
    VXAutotitleMap& operator=(const VXAutotitleMap&) = delete;

    // A configuration whose stream identifications differ in any way from
    // the last one drops every entry; one that only changed formats or
    // numbering settings keeps them (their numbers are checked line by line).
    virtual void setAutotitleConfiguration(VXAutotitleConfiguration* configuration);
    VXAutotitleConfiguration* autotitleConfiguration() const { return autotitleConfiguration_.get(); }
    // None when tracked changes are not shown.
    virtual void setTrackChangesDisplayMode(VXTrackChangesDisplayMode* mode);
    virtual void applyDemage(VXTextModelDemage demage);
    virtual void resetPointers();
    virtual void setTotalTextLength(uint64_t length);
    uint64_t totalTextLength() const { return totalTextLength_; }

    // ---- what layout asks while it sets lines ----
    // The autotitle's text, numbered at this offset (none for no autotitle).
    // An autotitle in deleted text, while changes are shown, gets "#" and no
    // number; one of a stream the configuration lacks takes the fallback
    // stream's format and no number. The title range, when asked for, tells
    // where the title landed; the rendering info is set to the one used (to
    // none first). The terminator (0 for none) ends the text.
    pf::Ref<pf::AttributedString> stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        VXAutotitle* autotitle, const pf::Dictionary* surroundingAttributes, uint64_t textOffset,
        const VXTextVariableProvider* variableProvider, pf::Range* titleRange,
        pf::Ref<VXAutotitleRenderingInfo>* renderingInfo, char16_t terminateWith) override;
    // Whether a cached line holds an autotitle that would now get another
    // number.
    bool shouldRecalculateLine(pf::Range lineRange) override;

    // ---- running heads ----
    // While in this state, an autotitle's text is the last autotitle of its
    // stream before the offset (where the next page begins), numbering
    // nothing; the page model gives page numbers.
    void enterReferenceStateForOffsetPageModel(uint64_t offset, const VXPageInfoProvider* pageModel);
    // Whether an autotitle was asked for in the state.
    bool exitReferenceState();
    bool inReferenceState() const { return inReferenceState_; }
    // The last title and number of every stream before the offset.
    VXAutotitleStreamStatesSnapshot autotitleStatesSnapshotForOffset(uint64_t offset);
    bool validateSnapshotForOffset(const VXAutotitleStreamStatesSnapshot& snapshot, uint64_t offset);

    // ---- lookups by map location ----
    virtual uint64_t elementsCount() const;
    // The text offset of the autotitle at the location; a location at or
    // past the count raises an internal inconsistency ("index out of bounds").
    virtual uint64_t elementOffsetAtIndex(uint64_t index) const;
    // Raises as elementOffsetAtIndex does.
    VXAutotitleMapElement elementInfoAtIndex(uint64_t index) const;
    // The entry's offset; the count stands for the end of the text; a larger
    // location raises an internal inconsistency ("location out of bounds").
    uint64_t mapLocationToTextOffset(uint64_t location) const;
    // From the first entry's offset to the offset of the entry after the
    // range (the end of the text when the range reaches the last entry).
    pf::Range mapRangeToTextRange(pf::Range mapRange) const;
    // The caption the outline shows for the entry (plain, ending in U+0003
    // when the format shows anything); empty past the end.
    virtual QString getOutlineCpationForMapLocation(uint64_t location, VXTextVariableProvider* variableProvider) const;
    // The entry as the outline edits it; none past the end.
    pf::Ref<pf::AttributedString> stringForAutotitleAtMapLocationSurroundingAttributesVariableProviderTitleRange(
        uint64_t location, const pf::Dictionary* surroundingAttributes, const VXTextVariableProvider* variableProvider,
        pf::Range* titleRange) const;
    // The entry at or before the offset as the text shows it, ending in
    // U+0003; none before the first entry.
    pf::Ref<pf::AttributedString> getStringForExistingAutotitleAtOffsetSurroundingAttributesVariableProvider(
        uint64_t offset, const pf::Dictionary* surroundingAttributes,
        const VXTextVariableProvider* variableProvider) const;
    // After a heading: the next heading (structure), the next at its level or
    // above (sibling), the next above it (aunt); the count when none. After
    // a caption, the next location; not found past the end.
    uint64_t nextStructureIndex(uint64_t location) const;
    uint64_t nextSiblingIndex(uint64_t location) const;
    uint64_t nextAuntIndex(uint64_t location) const;
    // The headings of the sections the text range touches.
    pf::Range textRangeToMapRange(pf::Range textRange) const;
    // Where the section of the heading at or before the offset ends (its
    // subtree included); the offset itself for a caption, and (logged) for
    // an offset before any autotitle.
    uint64_t autotitleRangeEndOffsetForAutotitleAtOffset(uint64_t offset) const;
    // The text of the structure section that holds the offset.
    pf::Range rangeOfAutotitleSectionAtOffset(uint64_t offset) const;

    const char* className() const override { return "VXAutotitleMap"; }

private:
    using EntryFormat = VXAutotitleFormat* (VXAutotitleStream::*)() const;
    // The entry at the location in its stream's format; none past the end.
    pf::Ref<pf::AttributedString> renderEntry(uint64_t location, EntryFormat format,
                                              const VXAutotitleRenderingOptions& options, bool applyTrackChanges,
                                              pf::Range* titleRange) const;
    pf::Ref<VXAutotitleRenderingInfo> renderingInfoForEntry(const VXAutotitleMapEntry& entry, bool applyTrackChanges) const;
    pf::Ref<pf::AttributedString> referenceStringForAutotitle(VXAutotitle* autotitle,
                                                             const pf::Dictionary* surroundingAttributes,
                                                             const VXTextVariableProvider* variableProvider,
                                                             pf::Range* titleRange,
                                                             pf::Ref<VXAutotitleRenderingInfo>* renderingInfo,
                                                             char16_t terminateWith, bool ignored);
    void checkIndex(uint64_t index) const;

    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    pf::Ref<VXTrackChangesDisplayMode> trackChangesDisplayMode_;
    VXStreamLookupTable* streamLookupTable_ = nullptr;
    VXStreamInfoTable* streamInfoTable_ = nullptr;
    VXAutotitleMapElementArray* elementsArray_ = nullptr;
    VXAutotitleMapPointer* generationPointer_ = nullptr;
    VXAutotitleMapPointer* approvalPointer_ = nullptr;
    VXAutotitleMapHeadfootPointer* headfootPointer_ = nullptr;
    bool inReferenceState_ = false;
    bool didGenerateWhileInRefState_ = false;
    uint64_t referenceCharacterOffset_ = 0;
    const VXPageInfoProvider* referenceStatePageModel_ = nullptr;
    uint64_t damageEnd_ = 0;
    uint64_t totalTextLength_ = 0;
};
