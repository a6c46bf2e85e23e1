/*
 * Numbers autotitles as they are added, remembers a page index for each, and renders them as the
 * paragraphs of a table of contents. setup builds the stream tables, an empty element array and a
 * pointer that carries the running numbering state; each added autotitle advances that pointer and
 * stores the resulting states path in its entry. A pass of startAutotitleItaration,
 * nextAutotitleOffset and setIteratorPageIndex then fills pageIndexArray_, which matches
 * elementsArray_ by position. The generate methods read both through one scan function and append
 * each entry to a shared text. Entries are therefore added first, pages learnt second and lists
 * written last.
 */
#include "document/maps/VXTOCMap.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "document/flow/VXPlannedPage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

namespace {

// Ends each rendered entry; the page break below can later take the place of the last one.
constexpr char16_t kTOCParagraphEnd = 0x000D;
constexpr char16_t kTOCPageBreak = 0x000C;

// Answers null for missing pages, for an index past the end and for an object that is not a
// planned page. kPageIndexNotSet is the largest uint64_t, so the range test catches it as well.
const VXPageInfoProvider* tocPageForIndex(const pf::Array* plannedPages, uint64_t pageIndex)
{
    if (!plannedPages || pageIndex >= plannedPages->count())
        return nullptr;
    return dynamic_cast<const VXPlannedPage*>(plannedPages->objectAtIndex(pageIndex));
}

// The attributes an entry is written in: the place's direction, and the
// format's paragraph attributes with their paragraph style's character
// style, or the place's own attributes where the format has none.
pf::Ref<pf::Dictionary> tocEntryAttributes(const VXAutotitleFormat* format, pf::Object* direction,
                                          const pf::Dictionary* paragraphAttributes,
                                          const pf::Dictionary* characterAttributes)
{
    auto attributes = pf::MutableDictionary::create();
    if (const pf::Dictionary* formatParagraph = format ? format->paragraphAttributes() : nullptr) {
        attributes->addEntriesFromDictionary(formatParagraph);
        // The character style tied to the format's paragraph style goes in as a single attribute.
        // The character attributes of the place are used only when there is no such style.
        pf::Object* characterStyle = associatedCharacterStyleOfParagraphStyle(formatParagraph->objectForKey(xml_paragraph_style));
        if (characterStyle)
            attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
        else if (characterAttributes)
            attributes->addEntriesFromDictionary(characterAttributes);
    } else {
        if (paragraphAttributes)
            attributes->addEntriesFromDictionary(paragraphAttributes);
        if (characterAttributes)
            attributes->addEntriesFromDictionary(characterAttributes);
    }
    // Set last, so the direction of the place replaces one that came in with the format's or the
    // place's paragraph attributes.
    if (direction)
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    return attributes;
}

} // namespace

VXTOCMap::VXTOCMap(VXAutotitleConfiguration* configuration, const VXTextVariableProvider* variableProvider)
    : autotitleConfiguration_(configuration), variableProvider_(variableProvider)
{
    setup();
}

VXTOCMap::~VXTOCMap() { freeRecords(); }

pf::Ref<VXTOCMap> VXTOCMap::initWithAutotitleConfigurationVariableProvider(VXAutotitleConfiguration* configuration,
                                                                          const VXTextVariableProvider* variableProvider)
{
    return pf::make<VXTOCMap>(configuration, variableProvider);
}

void VXTOCMap::freeRecords()
{
    amea_free(elementsArray_);
    slt_free(streamLookupTable_);
    sit_free(streamInfoTable_);
    amp_free(generationPointer_);
    // setup calls this again on a map in use, so the pointers are cleared to keep a later call, or
    // the destructor, from freeing the same tables twice.
    elementsArray_ = nullptr;
    streamLookupTable_ = nullptr;
    streamInfoTable_ = nullptr;
    generationPointer_ = nullptr;
}

// Drops all entries and learnt pages and restarts the numbering. A configuration set through the
// setter has its stream tables built only here.
void VXTOCMap::setup()
{
    freeRecords();
    streamLookupTable_ = VXStreamLookupTableWithConfiguration(autotitleConfiguration_.get());
    // The lookup table is an input here, so it is built first. Without a configuration an info
    // table of zero streams stands in, which keeps the count read below valid.
    streamInfoTable_ = autotitleConfiguration_
                           ? VXStreamInfoTableWithConfiguration(autotitleConfiguration_.get(), streamLookupTable_)
                           : sit_new(0);
    elementsArray_ = amea_new();
    generationPointer_ = amp_new(streamInfoTable_->count);
    amp_reset(generationPointer_, streamInfoTable_);
    pageIndexArray_.clear();
    iterator_ = 0;
    pageIndexChanged_ = false;
}

void VXTOCMap::addAutotitleOffset(VXAutotitle* autotitle, uint64_t offset)
{
    if (!autotitle)
        return;
    // The index found here is the position of the stream in streamInfoTable_, and the entry keeps
    // it for the scan. An unknown stream returns before anything is added, so it does not disturb
    // the numbering of the others.
    const uint64_t stream = slt_lookup(streamLookupTable_, autotitle->streamIdentification());
    if (stream == pf::NotFound)
        return;
    // The order of these steps matters: the entry must exist before the pointer can advance to its
    // location, and the states path is read only after that advance, so that it includes this
    // autotitle.
    const uint64_t location = amea_add_offset(elementsArray_, offset, stream, amp_location(generationPointer_));
    amp_advance_to_map_location(generationPointer_, elementsArray_, location, streamInfoTable_, nullptr);
    VXStatesPathHolder path(amp_states_path(generationPointer_, stream, streamInfoTable_));
    amea_assign_map_location(elementsArray_, location, path.get(), autotitle, 0);
}

void VXTOCMap::addAutotitles(const VXOffsetMappedArray* autotitles)
{
    if (!autotitles)
        return;
    // An object that is not an autotitle casts to null, which addAutotitleOffset ignores.
    for (uint64_t index = 0; index < autotitles->count(); ++index)
        addAutotitleOffset(dynamic_cast<VXAutotitle*>(autotitles->objectAtIndex(index)), autotitles->offsetAtIndex(index));
}

void VXTOCMap::startAutotitleItaration()
{
    // Only the number of entries is compared. With an equal count the old pages stay, so a second
    // pass reports real changes: pages 0, 0, 2 followed by 0, 1, 2 raise the flag at the second
    // entry. After a reset every slot holds kPageIndexNotSet, and the first real page counts as a
    // change.
    if (pageIndexArray_.size() != elementsArray_->count())
        pageIndexArray_.assign(elementsArray_->count(), kPageIndexNotSet);
    iterator_ = 0;
    pageIndexChanged_ = false;
}

uint64_t VXTOCMap::nextAutotitleOffset()
{
    if (iterator_ >= elementsArray_->count())
        return pf::NotFound;
    // The iterator moves on before the caller sets a page, so the entry just answered is at
    // iterator_ - 1.
    return elementsArray_->entries[iterator_++].offset;
}

void VXTOCMap::setIteratorPageIndex(uint64_t pageIndex)
{
    // Nothing is stored before the first nextAutotitleOffset, or when the entry has no slot
    // because it was added after the iteration started.
    if (iterator_ == 0 || iterator_ > pageIndexArray_.size())
        return;
    uint64_t& stored = pageIndexArray_[iterator_ - 1];
    // The flag is only raised here; it stays up for the rest of the pass, until
    // startAutotitleItaration or setup clears it.
    if (stored != pageIndex)
        pageIndexChanged_ = true;
    stored = pageIndex;
}

void VXTOCMap::adaptForInsertionAtOffsetLength(uint64_t offset, uint64_t length)
{
    // An insertion is damage with an empty range and a positive change: 40 units inserted at 10
    // give the range 10 to 10 and a change of 40. Learnt page indexes are left as they are.
    amea_apply_damage(elementsArray_, VXTextModelDemageMake(offset, offset, int64_t(length), false));
}

void VXTOCMap::scanTOCCrosssectionWithStreamIdentificationBlock(const QString& streamIdentification,
                                                                const ScanBlock& block) const
{
    // A null identification and one the lookup table lacks both end as pf::NotFound, which selects
    // the general list below.
    const uint64_t wanted = streamIdentification.isNull() ? pf::NotFound : slt_lookup(streamLookupTable_, streamIdentification);
    for (uint64_t location = 0; location < elementsArray_->count(); ++location) {
        const VXAutotitleMapEntry& entry = elementsArray_->entries[location];
        const VXStreamInfo& info = streamInfoTable_->infos[entry.streamIndex];
        // A stream asked for by name is listed without regard to its includeInTOC setting; only
        // the general list tests it.
        if (wanted != pf::NotFound) {
            if (entry.streamIndex != wanted)
                continue;
        } else {
            if (!info.stream || !info.stream->includeInTOC())
                continue;
            // Separate listing keeps only captions out of the general list; a structure entry
            // stays in it even if its stream has the setting.
            if (!info.isStructure && info.stream->listSeparatelyInTOC())
                continue;
        }
        // Entries may outnumber the learnt pages when no iteration has run since they were added.
        const uint64_t pageIndex = location < pageIndexArray_.size() ? pageIndexArray_[location] : kPageIndexNotSet;
        VXAutotitle* autotitle = entry.autotitle.get();
        auto renderingInfo =
            VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
                autotitle->streamIdentification(), autotitle->attributedTitle().get(), autotitle->uniqueIdentification(),
                entry.statesPath);
        // The rendering info is held by a local reference for this one call, so a block that needs
        // it longer must retain it.
        block(autotitle, entry.offset, autotitle->streamIdentification(), pageIndex, renderingInfo.get());
    }
}

void VXTOCMap::generateTOCCrossectionSurroundingAttributesStreamIdentificationPageMap(
    pf::Ref<pf::MutableAttributedString>* toc, const pf::Dictionary* surroundingAttributes,
    const QString& streamIdentification, const pf::Array* plannedPages) const
{
    // An existing text is kept, which lets several lists be appended to the same one.
    if (!*toc)
        *toc = pf::MutableAttributedString::create();
    pf::Ref<pf::Dictionary> paragraphAttributes =
        surroundingAttributes ? dictionaryByExtractingParagraphAttributes(surroundingAttributes) : nullptr;
    pf::Ref<pf::Dictionary> characterAttributes =
        surroundingAttributes ? dictionaryByExtractingCharacterAttributes(surroundingAttributes) : nullptr;
    pf::Object* direction = surroundingAttributes ? surroundingAttributes->objectForKey(xml_direction) : nullptr;
    scanTOCCrosssectionWithStreamIdentificationBlock(
        streamIdentification, [&](VXAutotitle*, uint64_t, const QString& stream, uint64_t pageIndex,
                                  VXAutotitleRenderingInfo* renderingInfo) {
            VXAutotitleStream* entryStream = autotitleConfiguration_->streamWithIdentification(stream);
            // The format comes from the stream of the entry, not from the list asked for, so one
            // general list can mix the formats of several streams.
            const VXAutotitleFormat* format = entryStream ? entryStream->tocFormat() : nullptr;
            pf::Ref<pf::Dictionary> attributes =
                tocEntryAttributes(format, direction, paragraphAttributes.get(), characterAttributes.get());
            VXAutotitleRenderingOptions options;
            // The options hold a bare pointer; the local reference keeps the dictionary alive
            // until the entry is rendered.
            options.surroundingAttributes = attributes.get();
            options.variationsOnly = true;
            options.ignoreVariation = entryStream ? entryStream->mainFormatTitleVariation() : 0;
            options.useLiveLocators = true;
            // Null when the page of the entry is unknown or no pages were passed.
            options.pageModel = tocPageForIndex(plannedPages, pageIndex);
            options.variableProvider = variableProvider_;
            options.terminateWith = kTOCParagraphEnd;
            (*toc)->appendAttributedString(
                attributedStringWithRenderingInfo(format, renderingInfo, autotitleConfiguration_.get(), options).get());
        });
}

pf::Ref<pf::AttributedString> VXTOCMap::generateTOCPageMapAppendPageBreak(const pf::Dictionary* baseAttributes,
                                                                         const pf::Array* plannedPages,
                                                                         bool appendPageBreak) const
{
    if (!autotitleConfiguration_)
        return nullptr;
    pf::Ref<pf::MutableAttributedString> toc;
    // The null identification asks for the general list. This call also creates the text even if
    // it lists nothing, so the length test below has an object to ask.
    generateTOCCrossectionSurroundingAttributesStreamIdentificationPageMap(&toc, baseAttributes, QString(), plannedPages);
    pf::Ref<pf::Array> streams = autotitleConfiguration_->streams();
    for (uint64_t index = 0; streams && index < streams->count(); ++index) {
        const auto* stream = dynamic_cast<const VXAutotitleStream*>(streams->objectAtIndex(index));
        // Picks the caption streams that the general list passes over because they are listed
        // separately, so their entries do not appear twice.
        if (stream && !stream->isStructure() && stream->includeInTOC() && stream->listSeparatelyInTOC())
            generateTOCCrossectionSurroundingAttributesStreamIdentificationPageMap(&toc, baseAttributes,
                                                                                 stream->identification(), plannedPages);
    }
    if (!toc->length())
        return nullptr;
    // The last unit is the paragraph end of the last entry, so swapping it keeps the length: in a
    // text of 120 units, unit 119 becomes the page break.
    if (appendPageBreak)
        toc->replaceCharactersInRangeWithString(pf::makeRange(toc->length() - 1, 1), QString(QChar(kTOCPageBreak)));
    return toc;
}
