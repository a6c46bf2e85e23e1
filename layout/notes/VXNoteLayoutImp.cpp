/*
 * Renders a note as symbol, suffix and text, has a layouter break that into chunks, and caches two
 * such layouts with the one used last in slot 0. A request picks a slot by number, width and
 * stream change count, then returns the cached chunks or lays out again, offering the lines of
 * undamaged chunks for reuse. Edits mark both slots and put the note on a process-wide list of
 * edited notes, which the next layout takes it off. The methods that speak of the last layout read
 * slot 0, so they need a layout made before them.
 */
#include "layout/notes/VXNoteLayoutImp.h"

#include "layout/notes/VXNoteLineCache.h"

#include "foundation/logging/VXLog.h"
#include "foundation/services/VXProcessSlot.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNoteStream.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Geometry.h"
#include "pf/String.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The layouter a program registers with its layout, and the one a test puts
// over it for a while.
VXProcessSlot<VXNoteChunkLayouter>& registeredNoteChunkLayouter()
{
    // Constant initialisation makes the slot ready before dynamic initialisers run, so registering
    // from one of them does not depend on start-up order.
    static constinit VXProcessSlot<VXNoteChunkLayouter> slot{"VXNoteChunkLayouter"};
    return slot;
}

// Null means that no layouter is put over the registered one, so setting null brings the
// registered one back.
VXNoteChunkLayouter& noteChunkLayouterSetForNow()
{
    static VXNoteChunkLayouter layouter = nullptr;
    return layouter;
}

// Without a layouter (a program whose start-up left it out) a note has no
// lines, and the log says why.
VXNoteChunkLayout noNoteChunks(const VXNoteChunkLayoutRequest&)
{
    VXLog_imp(1, "No note chunk layouter is registered: the note is laid out empty");
    return {};
}

// Stands for the whole symbol as a single character, however long the symbol is; its string is
// attached as an attribute in generateNoteTextWithIndex.
constexpr QChar kNoteSymbolCharacter = QChar(0xF700);
constexpr int32_t kSuffixTab = 1;
constexpr int32_t kSuffixSpace = 2;

} // namespace

pf::Ref<VXNoteLayoutImp> VXNoteLayoutImp::initWithTextStreamRuntimeID(const pf::AttributedString* text,
                                                                     VXNoteStream* stream, uint64_t runtimeID)
{
    return pf::make<VXNoteLayoutImp>(text, stream, runtimeID);
}

void VXNoteLayoutImp::registerAsConcreteNoteClass()
{
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(initWithTextStreamRuntimeID(text, stream, runtimeID));
    });
}

void VXNoteLayoutImp::registerChunkLayouter(VXNoteChunkLayouter layouter)
{
    registeredNoteChunkLayouter().store(layouter);
}

void VXNoteLayoutImp::setChunkLayouter(VXNoteChunkLayouter layouter)
{
    noteChunkLayouterSetForNow() = layouter;
}

// The result is never null, since the fallback comes last, and renderChunks calls it without a
// test.
VXNoteChunkLayouter VXNoteLayoutImp::chunkLayouter()
{
    if (VXNoteChunkLayouter layouter = noteChunkLayouterSetForNow())
        return layouter;
    if (VXNoteChunkLayouter layouter = registeredNoteChunkLayouter().load())
        return layouter;
    return &noNoteChunks;
}

VXNoteLayoutImp::VXNoteLayoutImp(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    : VXNote(text, stream, runtimeID), renderedLocalTextLocation_(VXTextLocationMakePlain(0))
{
    // This also lists the new note as edited, so noneEditedSinceLaidOut answers false for it until
    // its first layout.
    clearLineCache();
}

namespace {

// The notes edited since they were last laid out; a note leaves the list
// when laid out again or destroyed. Usually empty or one. Never destroyed
// itself: notes held by other statics may go after it would.
struct EditedNotes {
    // Guards the list. The pointers in it are only compared, not followed.
    std::mutex mutex;
    std::vector<const VXNote*> notes;
};

EditedNotes& editedNotes()
{
    static auto* const list = new EditedNotes;
    return *list;
}

void unlistEditedNote(const VXNote* note)
{
    EditedNotes& edited = editedNotes();
    const std::lock_guard<std::mutex> lock(edited.mutex);
    edited.notes.erase(std::remove(edited.notes.begin(), edited.notes.end(), note), edited.notes.end());
}

} // namespace

void VXNoteLayoutImp::listAsEdited()
{
    EditedNotes& edited = editedNotes();
    const std::lock_guard<std::mutex> lock(edited.mutex);
    if (std::find(edited.notes.begin(), edited.notes.end(), this) == edited.notes.end())
        edited.notes.push_back(this);
}

void VXNoteLayoutImp::unlistOnceLaidOut()
{
    // The other layout, edited and not made again, is dropped: a page kept
    // with this note must never show a layout of its old text.
    for (VXNoteChunkCacheEntry& entry : new_LineCache_)
        if (entry.fNoteIndex != ~uint64_t(0) && entry.fNeedToRecalc) {
            releaseEntry(entry);
            // releaseEntry has to come before this: the record block is held by a plain pointer,
            // and overwriting that would leak the block.
            entry = VXNoteChunkCacheEntry{};
        }
    unlistEditedNote(this);
}

// True when nothing waits or no waiting note is on the edited list. The lock is held for the whole
// comparison, so the list cannot change during it.
bool VXNoteLayoutImp::noneEditedSinceLaidOut(const VXWaitingEndnotes& notes)
{
    EditedNotes& edited = editedNotes();
    const std::lock_guard<std::mutex> lock(edited.mutex);
    for (const VXNote* note : edited.notes)
        for (const VXEndnoteRecord& record : notes)
            if (record.note == note)
                return false;
    return true;
}

VXNoteLayoutImp::~VXNoteLayoutImp()
{
    clearLineCache();
    // Must follow clearLineCache, which puts the note on the edited list; the other order would
    // leave a pointer to a destroyed note there.
    unlistEditedNote(this);
}

void VXNoteLayoutImp::flushCaches()
{
    clearLineCache();
    // The number ~0 marks the symbol cache as unfilled, so the next request with a real number
    // generates the string again.
    cache_nsnf_NoteIndex_ = ~uint64_t(0);
    cache_nsnf_String_.clear();
}

void VXNoteLayoutImp::setTextWithUndo(const pf::AttributedString* text)
{
    VXNote::setTextWithUndo(text);
    flushCaches();
}

void VXNoteLayoutImp::setStreamWithUndo(VXNoteStream* stream)
{
    VXNote::setStreamWithUndo(stream);
    flushCaches();
}

// Part of the key of both the layouts and the symbol string: when the stream's count moves on,
// what was cached under the old count no longer matches.
uint64_t VXNoteLayoutImp::streamChangeCount() const
{
    const pf::Ref<VXNoteStream> s = stream();
    return s ? s->changeCount() : 0;
}

// ---- the rendered text

uint64_t VXNoteLayoutImp::prefixCharacterCount() const
{
    const pf::Ref<VXNoteStream> s = stream();
    const int32_t suffix = s ? s->noteSymbolSuffix() : 0;
    // One character for the symbol, two with a tab or space after it. generateNoteTextWithIndex
    // must insert just as many, because damage offsets are moved by this count.
    return suffix == kSuffixTab || suffix == kSuffixSpace ? 2 : 1;
}

pf::Ref<pf::Dictionary>
VXNoteLayoutImp::referenceSymbolAttributesWithSurroundingAttributes(const pf::Dictionary* surrounding) const
{
    const pf::Ref<VXNoteStream> s = stream();
    return s ? s->referenceSymbolAttributesWithSurroundingAttributes(surrounding) : nullptr;
}

pf::Ref<pf::AttributedString> VXNoteLayoutImp::generateReferenceSymbolStringWithIndexBaseAttributes(
    uint64_t index, const pf::Dictionary* base) const
{
    const pf::Ref<VXNoteStream> s = stream();
    return s ? s->generateReferenceSymbolStringWithIndexBaseAttributes(index, base) : nullptr;
}

QString VXNoteLayoutImp::noteSymbolNoFormatWithNoteIndex(uint64_t index)
{
    const uint64_t changeCount = streamChangeCount();
    if (index == cache_nsnf_NoteIndex_ && changeCount == cache_nsnf_StreamChangeCount_)
        return cache_nsnf_String_;
    const pf::Ref<VXNoteStream> s = stream();
    const pf::Ref<pf::AttributedString> symbol = s ? s->generateNoteSymbolStringWithIndexFormat(index, false) : nullptr;
    cache_nsnf_String_ = symbol ? symbol->string() : QString();
    cache_nsnf_NoteIndex_ = index;
    cache_nsnf_StreamChangeCount_ = changeCount;
    return cache_nsnf_String_;
}

pf::Ref<pf::MutableAttributedString> VXNoteLayoutImp::generateNoteTextWithIndex(uint64_t index) const
{
    const pf::Ref<VXNoteStream> s = stream();
    const pf::Ref<pf::AttributedString> symbol = s ? s->generateNoteSymbolStringWithIndexFormat(index, true) : nullptr;
    // A copy, so the prefix never gets into the note's own text.
    pf::Ref<pf::MutableAttributedString> rendered = text()->mutableCopy();
    const int32_t suffix = s ? s->noteSymbolSuffix() : 0;
    const uint64_t prefix = suffix == kSuffixTab || suffix == kSuffixSpace ? 2 : 1;
    const pf::Range prefixRange{0, prefix};
    // Both insertions are at 0, so the suffix goes in first and the symbol then lands before it.
    // With a tab suffix, "abc" becomes symbol, tab, "abc", and prefixRange covers the first two
    // characters.
    if (prefix == 2)
        rendered->replaceCharactersInRangeWithString(pf::Range{0, 0}, suffix == kSuffixTab ? QStringLiteral("\t")
                                                                                           : QStringLiteral(" "));
    rendered->replaceCharactersInRangeWithString(pf::Range{0, 0}, QString(kNoteSymbolCharacter));
    // The prefix takes the first character's attributes on insertion; what
    // belongs to the text itself (overrides, spelling, markers, language,
    // comments, inline objects) must not reach the symbol.
    removeCharacterOverridesInRange(rendered.get(), prefixRange);
    if (prefix == 2) {
        removeInlineAttributesInRange(rendered.get(), prefixRange);
        rendered->removeAttributeRange(kAnnotationsKey, prefixRange);
    }
    for (const QString& key : {kCharacterSpellingKey, kCharacterStyleVariationKey, kMarkerKey, kTextLanguageKey})
        rendered->removeAttributeRange(key, prefixRange);
    // The symbol's attributes are added after the removals, which could otherwise strip what the
    // stream set for it.
    if (symbol && symbol->length() > 0) {
        if (pf::Dictionary* attributes = symbol->attributesAtIndex(0, nullptr))
            rendered->addAttributesRange(attributes, prefixRange);
    }
    // Covers the symbol character only, because the suffix stands in the text as itself.
    rendered->addAttributeValueRange(kInlineStringGlyphKey, pf::str(symbol ? symbol->string() : QString()),
                                     pf::Range{0, 1});
    return rendered;
}

// ---- the two layouts

bool VXNoteLayoutImp::entryMatches(const VXNoteChunkCacheEntry& entry, uint64_t index, double width,
                                   uint64_t changeCount) const
{
    // Widths are compared exactly, so the slightest difference is a miss. fNeedToRecalc is left
    // out on purpose: a damaged entry still matches, and its surviving chunks can be reused.
    return entry.fNoteIndex == index && entry.fFrameWidth == width && entry.fStreamChangeCount == changeCount;
}

// The returned array belongs to slot 0, so a later request or edit may release it; a caller that
// keeps it needs its own reference. The three heights are written only where a pointer is given.
pf::Array* VXNoteLayoutImp::generateChunksForIndexFrameWidth(const VXNoteChunksAtWidth& wanted)
{
    const uint64_t index = wanted.index;
    const double frameWidth = wanted.frameWidth;
    VXNoteChunkLayoutRequest request;
    request.frameWidth = frameWidth;
    request.variableProvider = wanted.variableProvider;
    request.xrefResolver = wanted.xrefResolver;
    request.layoutOwner = wanted.layoutOwner;
    request.oldStyleLineSpacing = wanted.oldStyleLineSpacing;
    request.expandStoryPointsInline = wanted.expandStoryPointsInline;

    const uint64_t changeCount = streamChangeCount();
    // Requests for widths 300, 400 and 300 again lay out twice: 400 fills the second slot and is
    // swapped to the front, and the third request finds 300 in the second slot and swaps it back.
    VXNoteChunkCacheEntry& first = new_LineCache_[0];
    VXNoteChunkCacheEntry& second = new_LineCache_[1];
    if (entryMatches(first, index, frameWidth, changeCount)) {
        recalcLineCacheWithRecord(first, index, frameWidth, request);
    } else if (entryMatches(second, index, frameWidth, changeCount)) {
        recalcLineCacheWithRecord(second, index, frameWidth, request);
        // The swap exchanges the contents, so first now names the wanted entry and the code below
        // can read it in every case.
        std::swap(first, second);
    } else if (first.fNoteIndex == ~uint64_t(0) && second.fNoteIndex == ~uint64_t(0)) {
        recalcLineCacheWithRecord(first, index, frameWidth, request);
    } else {
        // The layout used longest ago makes room.
        second.fNeedToRecalc = true;
        recalcLineCacheWithRecord(second, index, frameWidth, request);
        std::swap(first, second);
    }
    if (wanted.totalHeight)
        *wanted.totalHeight = first.fTotalHeight;
    if (wanted.firstChunkHeight)
        *wanted.firstChunkHeight = first.fFirstChunkHeight;
    if (wanted.firstParagraphHeight)
        *wanted.firstParagraphHeight = first.fFirstParagraphHeight;
    return first.fChunks.get();
}

void VXNoteLayoutImp::releaseEntry(VXNoteChunkCacheEntry& entry)
{
    entry.fChunks = nullptr;
    nc_chunk_records_array_release(entry.fChunkRecordArray);
    entry.fChunkRecordArray = nullptr;
}

void VXNoteLayoutImp::recalcLineCacheWithRecord(VXNoteChunkCacheEntry& entry, uint64_t index, double width,
                                                const VXNoteChunkLayoutRequest& request)
{
    const uint64_t changeCount = streamChangeCount();
    if (entry.fChunks && !entryMatches(entry, index, width, changeCount)) {
        // Another number, width or stream setting: nothing of it is reusable.
        releaseEntry(entry);
        entry.fNeedToRecalc = true;
    }
    // Done before the early return as well, so that chunks handed out from the cache carry the
    // offsets in their records.
    if (entry.fChunkRecordArray)
        nc_chunk_records_array_apply_offsets(entry.fChunkRecordArray);
    if (!entry.fNeedToRecalc && entry.fChunks)
        return;
    pf::Ref<VXNoteLineCache> lineCache;
    if (entry.fChunkRecordArray) {
        // Left by an edit: the chunks it did not touch give their lines again.
        pf::Ref<pf::MutableArray> survivors = pf::MutableArray::create();
        // The survivors must be collected and given to the line cache before releaseEntry deletes
        // the records they are read from.
        nc_chunk_records_array_fill_nsarray(entry.fChunkRecordArray, survivors.get());
        lineCache = VXNoteLineCache::initWithChunkArray(survivors.get());
        releaseEntry(entry);
    }
    VXNoteChunkLayoutRequest withCache = request;
    // Null when the entry had no records left, in which case the layouter gets no earlier lines.
    withCache.lineCache = lineCache.get();
    entry.fNoteIndex = index;
    entry.fFrameWidth = width;
    entry.fStreamChangeCount = changeCount;
    renderChunks(entry, index, withCache);
    // Cleared before unlistOnceLaidOut, which drops every filled entry still marked and would
    // otherwise throw away the layout just made.
    entry.fNeedToRecalc = false;
    unlistOnceLaidOut();
}

void VXNoteLayoutImp::renderChunks(VXNoteChunkCacheEntry& entry, uint64_t index, VXNoteChunkLayoutRequest request)
{
    // The local reference keeps the rendered text alive while the layouter runs.
    const pf::Ref<pf::MutableAttributedString> rendered = generateNoteTextWithIndex(index);
    request.renderedText = rendered.get();
    const VXNoteChunkLayout layout = chunkLayouter()(request);
    // An empty array, not null, records that the note was laid out: with null the entry would be
    // laid out again at each request, and grabLastNoteChunkCache would refuse it.
    entry.fChunks = layout.chunks ? layout.chunks : pf::Array::create();
    entry.fChunkRecordArray = nc_chunk_records_array_alloc(entry.fChunks.get());
    entry.fFirstChunkHeight = layout.firstChunkHeight;
    entry.fFirstParagraphHeight = layout.firstParagraphHeight;
    entry.fTotalHeight = layout.totalHeight;
}

// ---- damage

void VXNoteLayoutImp::applyDamageToEntry(VXNoteChunkCacheEntry& entry, VXTextModelDemage damage)
{
    // All zeros means no change. Inserting 3 characters at the very start is 0, 0 with delta 3 and
    // passes this test.
    if (damage.start == 0 && damage.end == 0 && damage.delta == 0)
        return;
    if (entry.fChunkRecordArray)
        nc_chunk_records_array_apply_damage(entry.fChunkRecordArray, prefixCharacterCount(), damage);
    // Set even when no chunk was dropped, since the text has changed and the old chunks may not be
    // returned as they are.
    entry.fNeedToRecalc = true;
}

void VXNoteLayoutImp::demageRendering(VXTextModelDemage damage)
{
    if (!(damage.start == 0 && damage.end == 0 && damage.delta == 0))
        listAsEdited();
    // Both slots lay out the same text, so the same damage applies to each.
    applyDamageToEntry(new_LineCache_[0], damage);
    applyDamageToEntry(new_LineCache_[1], damage);
}

void VXNoteLayoutImp::addRefreshRange(pf::Range range)
{
    // With slot 0 already waiting for a new layout, both layouts are dropped instead of adding a
    // second damage to the first.
    if (new_LineCache_[0].fNeedToRecalc) {
        clearLineCache();
        return;
    }
    // The text keeps its length, hence delta 0: a range at 10 of length 5 becomes damage from 10
    // to 15, and chunks after it stay in place.
    demageRendering(VXTextModelDemageMake(range.location, range.location + range.length, 0, true));
}

void VXNoteLayoutImp::clearLineCache()
{
    // Listed even if both slots are empty, so a page kept with this note is not taken as current
    // until the note is laid out again.
    listAsEdited();
    for (VXNoteChunkCacheEntry& entry : new_LineCache_) {
        releaseEntry(entry);
        entry = VXNoteChunkCacheEntry{};
    }
}

pf::Array* VXNoteLayoutImp::grabLastNoteChunkCache()
{
    VXNoteChunkCacheEntry& entry = new_LineCache_[0];
    // A damaged layout is refused too, as some of its chunks may show old text.
    if (!entry.fChunks || entry.fNeedToRecalc) {
        VXLog_imp(1, "grabLastNoteCache: invalid or nil cache");
        return nullptr;
    }
    nc_chunk_records_array_apply_offsets(entry.fChunkRecordArray);
    return entry.fChunks.get();
}

// The number is that of slot 0, so the answer changes with each layout request for another number.
QString VXNoteLayoutImp::lastNoteSymbolNoFormat() { return noteSymbolNoFormatWithNoteIndex(new_LineCache_[0].fNoteIndex); }

pf::Ref<pf::MutableAttributedString> VXNoteLayoutImp::lastFullNoteText() const
{
    return generateNoteTextWithIndex(new_LineCache_[0].fNoteIndex);
}

// ---- where the reference was set

VXTextLocation VXNoteLayoutImp::lastRenderedTextLocation() const
{
    // The place is kept as a location and a separate offset, which are joined only when read.
    return VXTextLocationMakeByOffsettingEnclosingOffset(int64_t(renderedGlobalLineOffset_.value()), renderedLocalTextLocation_);
}

void VXNoteLayoutImp::setRenderedLocalTextLocation(VXTextLocation location)
{
    renderedLocalTextLocation_ = location;
    // A new location starts without an offset; one left from the old location would shift it.
    renderedGlobalLineOffset_.set(0);
}

VXNotePointer VXNotePointerMakeMin(uint64_t runtimeID)
{
    // Carries pf::NotFound where notePointer carries the last rendered location.
    return VXNotePointerMake(runtimeID, VXTextLocationMakePlain(pf::NotFound));
}

VXNotePointer VXNoteLayoutImp::notePointer() const { return VXNotePointerMake(runtimeID(), lastRenderedTextLocation()); }
