/*
 * Numbers the autotitles that layout meets and renders their text in their streams' formats. A
 * stream identification is looked up to an index, the index selects a stream info, and the
 * generation pointer, moved to the autotitle's entry, yields the states path that the entry then
 * stores. The approval pointer goes over the same entries to compute a path afresh and compare it
 * with the stored one. A configuration has to be set before numbering, because the pointers are
 * sized by its stream count. Inside the reference state the same request is answered from stored
 * entries and records none.
 */
#include "document/maps/VXAutotitleMap.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/containers/VXExceptionNames.h"
#include "document/maps/VXLayoutTextAdditions.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// The display mode value under which a deleted heading is kept but left unnumbered; under other
// values the deletion attribute has no effect here.
constexpr int32_t kAutotitleMapShowChangesMode = 1;
constexpr char16_t kAutotitleMapEndOfText = 0x0003;

// The cast yields null for a missing key as well as for an object of another type, so both give
// marker 0, as missing attributes do.
int32_t autotitleMarkerValue(const pf::Dictionary* attributes)
{
    const auto* marker = attributes ? dynamic_cast<const VXMarkerType*>(attributes->objectForKey(kMarkerKey)) : nullptr;
    return marker ? marker->value() : 0;
}

} // namespace

// Tables and pointers start out sized for zero streams instead of null, so elementsCount() and the
// stream lookup have something to read before a configuration arrives.
VXAutotitleMap::VXAutotitleMap()
    : streamLookupTable_(slt_new(0)),
      streamInfoTable_(sit_new(0)),
      elementsArray_(amea_new()),
      generationPointer_(amp_new(0)),
      approvalPointer_(amp_new(0)),
      headfootPointer_(amhp_new(0))
{
}

VXAutotitleMap::~VXAutotitleMap()
{
    amea_free(elementsArray_);
    slt_free(streamLookupTable_);
    sit_free(streamInfoTable_);
    amp_free(generationPointer_);
    amp_free(approvalPointer_);
    amhp_free(headfootPointer_);
}

// Rebuilds the stream tables and the pointers that depend on them. Entries hold a stream index,
// not an identification, so they are kept only while the lookup tables compare equal; under a
// different table the same index could stand for another stream.
void VXAutotitleMap::setAutotitleConfiguration(VXAutotitleConfiguration* configuration)
{
    autotitleConfiguration_ = configuration;
    VXStreamLookupTable* lookupTable = VXStreamLookupTableWithConfiguration(configuration);
    if (!slt_compare(lookupTable, streamLookupTable_)) {
        slt_free(streamLookupTable_);
        streamLookupTable_ = lookupTable;
        amea_clear(elementsArray_);
    } else {
        // The table already in use stays, so the equal new one is released here.
        slt_free(lookupTable);
    }
    // The info table is rebuilt even when the lookup table is kept, since formats or numbering
    // settings may differ. This has to follow the swap above, because the info table is built from
    // the lookup table now in force.
    sit_free(streamInfoTable_);
    streamInfoTable_ = configuration ? VXStreamInfoTableWithConfiguration(configuration, streamLookupTable_) : sit_new(0);
    // Pointers are sized by the stream count, so they are replaced along with the info table; old
    // ones would still be sized for the previous streams.
    const uint64_t streamCount = streamInfoTable_->count;
    amp_free(generationPointer_);
    amp_free(approvalPointer_);
    amhp_free(headfootPointer_);
    generationPointer_ = amp_new(streamCount);
    approvalPointer_ = amp_new(streamCount);
    headfootPointer_ = amhp_new(streamCount);
    amp_reset(generationPointer_, streamInfoTable_);
    amp_reset(approvalPointer_, streamInfoTable_);
}

void VXAutotitleMap::setTrackChangesDisplayMode(VXTrackChangesDisplayMode* mode) { trackChangesDisplayMode_ = mode; }

// A cosmetic change leaves the entries untouched and sets damageEnd_ to 0, so that
// shouldRecalculateLine() passes over no line on account of damage.
void VXAutotitleMap::applyDemage(VXTextModelDemage demage)
{
    if (demage.isCosmetic) {
        damageEnd_ = 0;
        return;
    }
    amea_apply_damage(elementsArray_, demage);
    // The end of the damage in offsets after the edit, which is how later line ranges are given:
    // end 50 with delta -10 becomes 40. The sum is signed because delta can be negative.
    damageEnd_ = uint64_t(int64_t(demage.end) + demage.delta);
}

// Puts the numbering back to the start for a new pass but keeps the entries, whose stored paths
// are what the approval pointer's results are compared with.
void VXAutotitleMap::resetPointers()
{
    amp_reset(generationPointer_, streamInfoTable_);
    amp_reset(approvalPointer_, streamInfoTable_);
    amhp_reset(headfootPointer_);
}

// The length is held twice and must stay the same in both places: mapLocationToTextOffset() reads
// the map's copy, while the section and range functions of the array read the other.
void VXAutotitleMap::setTotalTextLength(uint64_t length)
{
    totalTextLength_ = length;
    amea_set_total_text_length(elementsArray_, length);
}

pf::Ref<pf::AttributedString>
VXAutotitleMap::stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
    VXAutotitle* autotitle, const pf::Dictionary* surroundingAttributes, uint64_t textOffset,
    const VXTextVariableProvider* variableProvider, pf::Range* titleRange,
    pf::Ref<VXAutotitleRenderingInfo>* renderingInfo, char16_t terminateWith)
{
    // Cleared ahead of the early returns, so a null result does not leave the caller with
    // rendering info from an earlier request.
    if (renderingInfo)
        *renderingInfo = nullptr;
    if (!autotitle)
        return nullptr;
    // Deleted text shown with its changes keeps its headings, unnumbered.
    const bool ignored = trackChangesDisplayMode_ && trackChangesDisplayMode_->value() == kAutotitleMapShowChangesMode &&
                         surroundingAttributes && surroundingAttributes->containsKey(kCharacterDeletionKey);
    // Decided before an entry is looked up, because a running head must neither add an entry nor
    // move the generation pointer.
    if (inReferenceState_)
        return referenceStringForAutotitle(autotitle, surroundingAttributes, variableProvider, titleRange,
                                           renderingInfo, terminateWith, ignored);
    const uint64_t stream = slt_lookup(streamLookupTable_, autotitle->streamIdentification());
    VXAutotitleStream* formatStream = nullptr;
    VXAutotitleStatesPath* numberedPath = nullptr;
    if (stream != pf::NotFound) {
        formatStream = streamInfoTable_->infos[stream].stream.get();
        // An ignored heading takes its stream's format but gets no entry and no path, so it does
        // not push up the numbers of the headings after it.
        if (!ignored) {
            // An entry already at this offset is reused, otherwise one is inserted. With entries
            // at 10 and 90, a request at 50 inserts location 1, and the entry at 90 moves to
            // location 2.
            const uint64_t hint = amp_location(generationPointer_);
            uint64_t location = amea_lookup(elementsArray_, textOffset, hint);
            if (location == pf::NotFound)
                location = amea_add_offset(elementsArray_, textOffset, stream, hint);
            // The path is read from the pointer, so the pointer must have reached this location
            // first.
            amp_advance_to_map_location(generationPointer_, elementsArray_, location, streamInfoTable_,
                                        approvalPointer_);
            const uint64_t entryStream = elementsArray_->entries[location].streamIndex;
            numberedPath = amp_states_path(generationPointer_, entryStream, streamInfoTable_);
            // The path stored here is what shouldRecalculateLine() compares with later and what
            // the outline functions render from.
            amea_assign_map_location(elementsArray_, location, numberedPath, autotitle,
                                     autotitleMarkerValue(surroundingAttributes));
        }
    } else if (autotitleConfiguration_) {
        formatStream = autotitleConfiguration_->fallbackStream();
    }
    VXStatesPathHolder path(numberedPath);
    // There is no stream when the identification is unknown and no configuration is set, or when
    // the table or the configuration supplies a null one.
    if (!formatStream)
        return nullptr;
    auto info = VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        autotitle->streamIdentification(), autotitle->attributedTitle().get(), autotitle->uniqueIdentification(),
        path.get());
    if (renderingInfo)
        *renderingInfo = info;
    VXAutotitleRenderingOptions options;
    options.surroundingAttributes = surroundingAttributes;
    options.allowInlineStrings = true;
    options.allowLineBreaks = true;
    options.formatForIgnored = ignored;
    options.variableProvider = variableProvider;
    options.terminateWith = terminateWith;
    return attributedStringWithRenderingInfo(formatStream->mainFormat(), info.get(), autotitleConfiguration_.get(),
                                             options, titleRange);
}

// Renders in the stream's mention format. The autotitle passed in contributes only its stream
// identification; the title and number come from the stored entry that is found.
pf::Ref<pf::AttributedString> VXAutotitleMap::referenceStringForAutotitle(
    VXAutotitle* autotitle, const pf::Dictionary* surroundingAttributes, const VXTextVariableProvider* variableProvider,
    pf::Range* titleRange, pf::Ref<VXAutotitleRenderingInfo>* renderingInfo, char16_t terminateWith, bool ignored)
{
    // Set even if nothing is rendered below, so exitReferenceState() reports that a request was
    // made, not that it succeeded.
    didGenerateWhileInRefState_ = true;
    const uint64_t stream = slt_lookup(streamLookupTable_, autotitle->streamIdentification());
    VXAutotitleStream* formatStream = nullptr;
    pf::Ref<pf::AttributedString> title;
    VXAutotitleStatesPath* lastPath = nullptr;
    if (stream != pf::NotFound) {
        formatStream = streamInfoTable_->infos[stream].stream.get();
        // An entry exactly at the reference offset is not taken: with headings of this stream at
        // 100 and 300 and a reference offset of 300, the one at 100 is used.
        const uint64_t location =
            lookup_location_for_stream_before_offset(elementsArray_, stream, referenceCharacterOffset_);
        if (location != pf::NotFound) {
            const VXAutotitleMapEntry& entry = elementsArray_->entries[location];
            title = const_cast<pf::AttributedString*>(entry.title);
            // The path belongs to the entry, so a further reference is taken for the holder below;
            // otherwise the holder would give up the entry's own.
            lastPath = asp_retain(entry.statesPath);
        } else if (formatStream) {
            // Before the stream's first heading: an empty title, numbered 0.
            const QString empty;
            title = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
                &empty, formatStream->mainFormat(), surroundingAttributes);
        }
    } else if (autotitleConfiguration_) {
        formatStream = autotitleConfiguration_->fallbackStream();
    }
    VXStatesPathHolder path(lastPath);
    if (!formatStream)
        return nullptr;
    auto info = VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        autotitle->streamIdentification(), title.get(), QString(), path.get());
    if (renderingInfo)
        *renderingInfo = info;
    VXAutotitleRenderingOptions options;
    options.surroundingAttributes = surroundingAttributes;
    options.variationsOnly = true;
    options.ignoreVariation = formatStream->mainFormatTitleVariation();
    options.allowInlineStrings = true;
    options.allowLineBreaks = true;
    options.formatForIgnored = ignored;
    options.pageModel = referenceStatePageModel_;
    options.variableProvider = variableProvider;
    options.terminateWith = terminateWith;
    return attributedStringWithRenderingInfo(formatStream->mentionFormat(), info.get(), autotitleConfiguration_.get(),
                                             options, titleRange);
}

// Moves the approval pointer to an entry in the line and compares the path it gives there with the
// one stored when the autotitle was last set. A difference means the cached line shows an outdated
// number.
bool VXAutotitleMap::shouldRecalculateLine(pf::Range lineRange)
{
    // Lines that end before the end of the damage are passed over: with damageEnd_ 40, a line
    // ending at 35 is left alone and one ending at 40 is examined.
    if (pf::maxRange(lineRange) < damageEnd_ || elementsArray_->count() == 0)
        return false;
    const uint64_t location = amea_lookup_location_for_offset_range(elementsArray_, lineRange.location, lineRange.length,
                                                                    amp_location(approvalPointer_));
    // A line without an autotitle has no number that could change, and the approval pointer stays
    // where it is.
    if (location == pf::NotFound)
        return false;
    amp_advance_to_map_location(approvalPointer_, elementsArray_, location, streamInfoTable_, generationPointer_);
    const VXAutotitleMapEntry& entry = elementsArray_->entries[location];
    VXStatesPathHolder path(amp_states_path(approvalPointer_, entry.streamIndex, streamInfoTable_));
    return !asp_compare(path.get(), entry.statesPath);
}

// The page model is kept as a plain pointer, so it must stay alive until exitReferenceState()
// drops it. The flag is cleared here and not on exit, so that each stay in the state reports its
// own requests.
void VXAutotitleMap::enterReferenceStateForOffsetPageModel(uint64_t offset, const VXPageInfoProvider* pageModel)
{
    inReferenceState_ = true;
    didGenerateWhileInRefState_ = false;
    referenceCharacterOffset_ = offset;
    referenceStatePageModel_ = pageModel;
}

bool VXAutotitleMap::exitReferenceState()
{
    inReferenceState_ = false;
    referenceStatePageModel_ = nullptr;
    return didGenerateWhileInRefState_;
}

// The snapshot is read from the head/foot pointer, so that pointer has to be moved to the offset
// first. validateSnapshotForOffset() moves it the same way and then compares.
VXAutotitleStreamStatesSnapshot VXAutotitleMap::autotitleStatesSnapshotForOffset(uint64_t offset)
{
    amhp_advance_to_offset(headfootPointer_, elementsArray_, offset);
    return amhp_take_snapshot(headfootPointer_);
}

bool VXAutotitleMap::validateSnapshotForOffset(const VXAutotitleStreamStatesSnapshot& snapshot, uint64_t offset)
{
    amhp_advance_to_offset(headfootPointer_, elementsArray_, offset);
    return amhp_validate_snapshot(headfootPointer_, snapshot);
}

uint64_t VXAutotitleMap::elementsCount() const { return elementsArray_->count(); }

// Stands in front of the plain vector indexing, which checks no bounds itself. With 3 entries,
// index 2 passes and index 3 raises.
void VXAutotitleMap::checkIndex(uint64_t index) const
{
    if (index >= elementsCount())
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("index out of bounds (%1)").arg(index));
}

uint64_t VXAutotitleMap::elementOffsetAtIndex(uint64_t index) const
{
    checkIndex(index);
    return elementsArray_->entries[index].offset;
}

VXAutotitleMapElement VXAutotitleMap::elementInfoAtIndex(uint64_t index) const
{
    checkIndex(index);
    const VXAutotitleMapEntry& entry = elementsArray_->entries[index];
    const VXStreamInfo& info = streamInfoTable_->infos[entry.streamIndex];
    VXAutotitleMapElement element;
    element.fOffset = entry.offset;
    element.fLevel = info.level;
    element.fIsStructure = info.isStructure;
    // Handed out as a plain pointer that the entry keeps alive, so it must not be used after the
    // entry is dropped or reassigned unless the caller retains it.
    element.fAutotitle = entry.autotitle.get();
    element.fAutotitleMarker = entry.marker;
    element.fAutotitleID = entry.identification;
    element.fGivenNumber = asp_last_component(entry.statesPath);
    return element;
}

uint64_t VXAutotitleMap::mapLocationToTextOffset(uint64_t location) const
{
    const uint64_t count = elementsCount();
    if (location < count)
        return elementOffsetAtIndex(location);
    // The location just past the last entry is valid as the end of a range: with 3 entries in a
    // text of 500, location 3 gives 500 and location 4 raises.
    if (location == count)
        return totalTextLength();
    throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("location out of bounds (%1)").arg(location));
}

// With entries at 10, 50 and 90 in a text of 200, the map range of 2 from location 1 runs from 50
// to 200, a length of 150.
pf::Range VXAutotitleMap::mapRangeToTextRange(pf::Range mapRange) const
{
    const uint64_t start = mapLocationToTextOffset(mapRange.location);
    const uint64_t end = mapLocationToTextOffset(pf::maxRange(mapRange));
    // The total length is set apart from the entries, so the end can come out before the start;
    // the length is then 0 instead of a wrapped unsigned value.
    return pf::makeRange(start, end > start ? end - start : 0);
}

// An entry has no autotitle and no title until they are assigned, so both are tested before use,
// and an empty identification stands in for a missing autotitle.
pf::Ref<VXAutotitleRenderingInfo> VXAutotitleMap::renderingInfoForEntry(const VXAutotitleMapEntry& entry,
                                                                        bool applyTrackChanges) const
{
    const VXAutotitleStream* stream = streamInfoTable_->infos[entry.streamIndex].stream.get();
    pf::Ref<pf::AttributedString> title = const_cast<pf::AttributedString*>(entry.title);
    if (applyTrackChanges && title)
        title = attributedStringByCrudlyApplyingTrackChanges(title.get());
    return VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        stream ? stream->identification() : QString(), title.get(),
        entry.autotitle ? entry.autotitle->uniqueIdentification() : QString(), entry.statesPath);
}

// The format is passed as a pointer to a VXAutotitleStream member function, so the callers share
// these checks and differ in the format they name, such as effectiveOutlineFormat for captions and
// mainFormat for the text.
pf::Ref<pf::AttributedString> VXAutotitleMap::renderEntry(uint64_t location, EntryFormat format,
                                                         const VXAutotitleRenderingOptions& options,
                                                         bool applyTrackChanges, pf::Range* titleRange) const
{
    if (location >= elementsArray_->count())
        return nullptr;
    const VXAutotitleMapEntry& entry = elementsArray_->entries[location];
    const VXAutotitleStream* stream = streamInfoTable_->infos[entry.streamIndex].stream.get();
    if (!stream)
        return nullptr;
    return attributedStringWithRenderingInfo((stream->*format)(), renderingInfoForEntry(entry, applyTrackChanges).get(),
                                             autotitleConfiguration_.get(), options, titleRange);
}

// No surrounding attributes are given, so the caption renders as plain text. Tracked changes are
// applied to the title here, unlike in the two functions below. The terminator stays in the
// returned string, so a caller that wants the bare caption has to strip it.
QString VXAutotitleMap::getOutlineCpationForMapLocation(uint64_t location, VXTextVariableProvider* variableProvider) const
{
    VXAutotitleRenderingOptions options;
    options.variableProvider = variableProvider;
    options.expandVariablesInTitle = true;
    options.terminateWith = kAutotitleMapEndOfText;
    pf::Ref<pf::AttributedString> caption =
        renderEntry(location, &VXAutotitleStream::effectiveOutlineFormat, options, true, nullptr);
    return caption ? caption->string() : QString();
}

// Tracked changes are not applied and no terminator is added, so the title being edited appears as
// the entry holds it.
pf::Ref<pf::AttributedString> VXAutotitleMap::stringForAutotitleAtMapLocationSurroundingAttributesVariableProviderTitleRange(
    uint64_t location, const pf::Dictionary* surroundingAttributes, const VXTextVariableProvider* variableProvider,
    pf::Range* titleRange) const
{
    VXAutotitleRenderingOptions options;
    options.surroundingAttributes = surroundingAttributes;
    options.allowInlineStrings = true;
    options.allowLineBreaks = true;
    options.variableProvider = variableProvider;
    return renderEntry(location, &VXAutotitleStream::effectiveOutlineEditFormat, options, false, titleRange);
}

// The offset need not be an autotitle's own: with entries at 10 and 50, offset 49 renders the
// entry at 10 and offset 5 gives none. The stored number is used, and no pointer moves.
pf::Ref<pf::AttributedString> VXAutotitleMap::getStringForExistingAutotitleAtOffsetSurroundingAttributesVariableProvider(
    uint64_t offset, const pf::Dictionary* surroundingAttributes, const VXTextVariableProvider* variableProvider) const
{
    const uint64_t location = amea_location_from_text_offset(elementsArray_, offset);
    if (location == pf::NotFound)
        return nullptr;
    VXAutotitleRenderingOptions options;
    options.surroundingAttributes = surroundingAttributes;
    options.allowInlineStrings = true;
    options.allowLineBreaks = true;
    options.variableProvider = variableProvider;
    options.terminateWith = kAutotitleMapEndOfText;
    return renderEntry(location, &VXAutotitleStream::mainFormat, options, false, nullptr);
}

// This and the next two share one walk and differ in the kind they pass. The result can be the
// count or pf::NotFound, so it has to be tested before it serves as an index.
uint64_t VXAutotitleMap::nextStructureIndex(uint64_t location) const
{
    return amea_next_relative_location(elementsArray_, streamInfoTable_, location, VXAutotitleNextStructure);
}

uint64_t VXAutotitleMap::nextSiblingIndex(uint64_t location) const
{
    return amea_next_relative_location(elementsArray_, streamInfoTable_, location, VXAutotitleNextSibling);
}

uint64_t VXAutotitleMap::nextAuntIndex(uint64_t location) const
{
    return amea_next_relative_location(elementsArray_, streamInfoTable_, location, VXAutotitleNextAunt);
}

pf::Range VXAutotitleMap::textRangeToMapRange(pf::Range textRange) const
{
    return amea_location_range_from_text_range(elementsArray_, streamInfoTable_, textRange);
}

uint64_t VXAutotitleMap::autotitleRangeEndOffsetForAutotitleAtOffset(uint64_t offset) const
{
    const uint64_t location = amea_location_from_text_offset(elementsArray_, offset);
    if (location == pf::NotFound) {
        VXLog_imp(1, "%s, bad offset (%lu)", "autotitleRangeEndOffsetForAutotitleAtOffset", offset);
        return offset;
    }
    if (!streamInfoTable_->infos[elementsArray_->entries[location].streamIndex].isStructure)
        return offset;
    // The location is valid here, so the sibling index is at most the count, and the count maps to
    // the total text length. With level 1 headings at 10 and 70, offset 30 gives 70; offset 80
    // gives the end of the text.
    return amea_offset_from_location(elementsArray_, nextSiblingIndex(location));
}

pf::Range VXAutotitleMap::rangeOfAutotitleSectionAtOffset(uint64_t offset) const
{
    return amea_text_range_of_autotitle_section_at_offset(elementsArray_, streamInfoTable_, offset);
}
