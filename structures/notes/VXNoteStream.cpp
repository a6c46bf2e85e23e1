/*
 * Holds the settings of one stream of notes and turns them into symbols, positions and the text of
 * new notes. A setting is looked up among the stream's own attributes first and then in its note
 * style; the results of some lookups are cached against changeCount_, which the setters raise.
 * Plain setters change only this object, while the undoable ones first register their inverse with
 * the container's undo manager. In XML a stream is written once as a pooled object that notes
 * refer to, and on reading, the thread's context may supply another stream in place of the one
 * just read.
 */
#include "structures/notes/VXNoteStream.h"
#include "attributes/styles/note/VXNoteStyle.h"

#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamAttributeNames.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/language/VXTextLanguage.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLValueCoding.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

const QString kNoteStreamName = QStringLiteral("name");
const QString kNoteStreamUniqueID = QStringLiteral("unique-id");
const QString kNoteStreamShortcut = QStringLiteral("shortcut");
const QString kNoteStreamStartAt = QStringLiteral("start-at");
const QString kNoteStreamAttributes = QStringLiteral("attributes");
const QString kNoteSymbolTabXMLName = QStringLiteral("note-symbol-tab");
const QString kNotePositionXMLName = QStringLiteral("note-position");

// Note positions and indexing types the consistency rules test.
constexpr int32_t kNotePositionBottomOfColumn = 0;
constexpr int32_t kNotePositionBelowText = 1;
constexpr int32_t kNotePositionEndOfSection = 3;
constexpr int32_t kNotePositionEndOfPageRange = 4;
constexpr int32_t kNoteIndexingSerial = 0;
constexpr int32_t kNoteIndexingRestartEveryPage = 1;

// The range starts at 2, which has no constant above: 1 (below text) is no end position, while 2,
// 3 (end of section) and 4 (end of page range) are.
bool isEndPosition(int32_t position)
{
    return position >= 2 && position <= 4;
}

// A missing value, or one of another type, reads as 0. For a note position that means bottom of
// column, and for indexing it means serial, so a stream without a style still has usable settings.
int32_t enumValue(const pf::Object* value)
{
    auto* e = dynamic_cast<const VXEnum*>(value);
    return e ? e->value() : 0;
}

double floatValue(const pf::Object* value)
{
    auto* f = dynamic_cast<const VXFloat*>(value);
    return f ? f->number() : 0;
}

// One pointer per thread, so documents read at the same time on different threads don't see each
// other's context.
thread_local VXNoteStreamContext* tNoteStreamContext = nullptr;

} // namespace

// ---- context ----

VXNoteStreamContext* VXNoteStream::noteStreamContext()
{
    return tNoteStreamContext;
}

void VXNoteStream::setNoteStreamContext(VXNoteStreamContext* context)
{
    tNoteStreamContext = context;
}

// The former context is saved before the new one is set, and the destructor puts it back, so
// scopes can be nested. A scope has to end on the thread that opened it, since the pointer belongs
// to that thread.
VXNoteStreamContextScope::VXNoteStreamContextScope(VXNoteStreamContext* context)
    : previous_(VXNoteStream::noteStreamContext())
{
    VXNoteStream::setNoteStreamContext(context);
}

VXNoteStreamContextScope::~VXNoteStreamContextScope()
{
    VXNoteStream::setNoteStreamContext(previous_);
}

// ---- making ----

VXNoteStream::VXNoteStream(const QString& name, const QString& identification, const pf::Dictionary* attributes,
                           const QString& shortcut, int64_t startingIndex)
    : name_(name),
      identification_(identification),
      attributes_(attributes ? attributes->mutableCopy() : pf::MutableDictionary::create()),
      shortcut_(shortcut),
      startingIndex_(startingIndex)
{
    // The flag is derived here and is not archived: it is true only when both symbol attributes
    // exist and their types differ. The lookups read attributes_, so they have to come after the
    // member initialisers.
    pf::Ref<VXNoteSymbolAttributes> note = noteSymbolAttributes();
    pf::Ref<VXNoteSymbolAttributes> reference = referenceSymbolAttributes();
    useDifferentSymbolTypeForNote_ = note && reference && note->symbolType() != reference->symbolType();
}

// The starting index is 1 because it is added to a note index: the first note, with index 0, is
// shown as 0 + 1 = 1.
pf::Ref<VXNoteStream> VXNoteStream::initWithNameNoteStyle(const QString& name, VXNoteStyle* noteStyle)
{
    auto attributes = pf::Dictionary::withStringKeys({{kNoteStyleKey, pf::Ref<pf::Object>(noteStyle)}});
    return initWithNameIdentificationAttributesShortcutStartingIndex(name, uniqueIdentification(), attributes.get(),
                                                                     QStringLiteral(""), 1);
}

pf::Ref<VXNoteStream> VXNoteStream::initWithNoteStyle(VXNoteStyle* noteStyle)
{
    return initWithNameNoteStyle(noteStyle ? noteStyle->styleName() : QString(), noteStyle);
}

pf::Ref<VXNoteStream> VXNoteStream::initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet)
{
    VXStyleSetStyleArray* notes = styleSet ? styleSet->noteStylesArray() : nullptr;
    return initWithNameNoteStyle(name, notes ? dynamic_cast<VXNoteStyle*>(notes->defaultStyle()) : nullptr);
}

// The identification is copied too, so the copy still stands for the same stream, unlike a stream
// made from a name and style, which gets a new one. The constructor takes a mutable copy of the
// attributes, so setting a key on one stream leaves the other's dictionary alone.
pf::Ref<VXNoteStream> VXNoteStream::initWithNoteStream(const VXNoteStream* stream)
{
    return initWithNameIdentificationAttributesShortcutStartingIndex(stream->name_, stream->identification_,
                                                                     stream->attributes_.get(), stream->shortcut_,
                                                                     stream->startingIndex_);
}

QString VXNoteStream::uniqueIdentification()
{
    return generateUUIDWithFormat("NS-%@");
}

uint64_t VXNoteStream::streamIndex() const
{
    // Searched by identity: a copy with the same identification is not found in the container, and
    // a stream outside any container answers pf::NotFound.
    return container_ ? container_->streams()->indexOfObjectIdenticalTo(this) : uint64_t(pf::NotFound);
}

VXUndoManager* VXNoteStream::undoManager() const
{
    return container_ ? container_->undoManager() : nullptr;
}

void VXNoteStream::noteChanged(VXNote* note, VXNoteChange change)
{
    if (container_)
        container_->noteChanged(note, change);
}

bool VXNoteStream::setsNotesAtAnEnd() const
{
    return isEndPosition(notePosition());
}

std::u16string_view VXNoteStream::breaksEndingTheRangeOfItsNotes() const
{
    // Static, because the returned view only points at these characters. The order matters as
    // well: the end of a section takes both breaks, while the end of a page range skips the first
    // and takes only the page style break. Other positions, including 2, give an empty view.
    static constexpr char16_t kSectionEnds[] = {VXSectionBreakCharacter, VXPageStyleBreakCharacter};
    switch (notePosition()) {
    case kNotePositionEndOfSection: return {kSectionEnds, 2};
    case kNotePositionEndOfPageRange: return {kSectionEnds + 1, 1};
    default: return {};
    }
}

// ---- changes ----

void VXNoteStream::_streamChanged()
{
    // The cached getters compare their stored count with this one, so raising it makes each of
    // them resolve its setting again at its next call. Code that writes to attributes_ directly
    // has to see that this runs as well, or the getters keep answering the old values.
    ++changeCount_;
    cacheDividerObject_ = nullptr;
    cacheDividerFrameWidth_ = 0;
}

void VXNoteStream::setName(const QString& name)
{
    _streamChanged();
    name_ = name;
}

void VXNoteStream::setShortcut(const QString& shortcut)
{
    _streamChanged();
    shortcut_ = shortcut;
}

void VXNoteStream::setAttributes(const pf::Dictionary* attributes)
{
    _streamChanged();
    // Copied before the clearing, because the argument may be this stream's own dictionary, which
    // would otherwise be emptied before it is read. The dictionary object stays the same and only
    // its contents are replaced; null leaves it empty.
    pf::Ref<pf::Dictionary> keep = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
    attributes_->removeAllObjects();
    if (keep)
        attributes_->addEntriesFromDictionary(keep.get());
}

void VXNoteStream::setStartingIndex(int64_t startingIndex)
{
    _streamChanged();
    startingIndex_ = startingIndex;
}

void VXNoteStream::setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    _streamChanged();
    // The overrides belong to the former style, so they go before the new style is stored;
    // otherwise they would keep hiding its values.
    if (key == kNoteStyleKey)
        removeNoteOverrides(attributes_.get());
    // A null value removes the stream's own entry, after which the lookup falls through to the
    // note style again.
    if (value)
        attributes_->setObjectForKey(value, key);
    else
        attributes_->removeObjectForKey(key);
    // Only these two settings can force the may-separate setting, so other keys leave it as it is.
    // The check comes after the new value is stored, since it has to see that value.
    if (key == kIndexingTypeOverride || key == kNotePositionTypeOverride)
        keepMaySeparateConsistent();
}

// Notes at the end of a document, section or page range are always apart
// from their references; notes numbered per page at the foot of it never are.
void VXNoteStream::keepMaySeparateConsistent()
{
    // Read through the uncached lookup, so inherited style values count too. The writes below go
    // straight into attributes_: the caller has already raised the change count, and going through
    // setAttributeForKey would gain nothing.
    const int32_t position = enumValue(resolvedAttributeForKey(kNotePositionTypeOverride).get());
    const int32_t indexing = enumValue(resolvedAttributeForKey(kIndexingTypeOverride).get());
    const bool maySeparate = VXBool::isYes(resolvedAttributeForKey(kMaySeparateOverride).get());
    // For example, position 3 with may-separate off stores yes as an override. Position 0 with
    // indexing 1 and may-separate on stores no. Position 0 with indexing 0 matches neither branch,
    // so the user's choice stays.
    if (isEndPosition(position) && !maySeparate)
        attributes_->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kMaySeparateOverride);
    else if ((position == kNotePositionBottomOfColumn || position == kNotePositionBelowText)
             && indexing == kNoteIndexingRestartEveryPage && maySeparate)
        attributes_->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), kMaySeparateOverride);
}

void VXNoteStream::setNoteStreamNameShortcutAttributesStartingIndex(const QString& name, const QString& shortcut,
                                                                    const pf::Dictionary* attributes,
                                                                    int64_t startingIndex)
{
    _streamChanged();
    if (VXUndoManager* undo = undoManager()) {
        // An immutable copy is needed, because setAttributes below empties and refills the same
        // dictionary object; holding that object would restore the new values instead of the old
        // ones.
        auto oldAttributes = pf::dynamicCast<pf::Dictionary>(attributes_->copy());
        undo->willChange()->registerUndoWithTarget(
            this, [self = pf::Ref<VXNoteStream>(this), oldName = name_, oldShortcut = shortcut_, oldAttributes,
                   oldStart = startingIndex_] {
                // Undoing runs this same method with the former values, which registers the values
                // being replaced and so gives redo. The captured reference keeps the stream alive
                // even if it has left its container by then.
                self->setNoteStreamNameShortcutAttributesStartingIndex(oldName, oldShortcut, oldAttributes.get(), oldStart);
            });
    }
    // Each of these setters raises the change count again, so a count of 7 ends at 12 with the
    // call at the top. That does no harm, as the caches only test whether the count differs.
    setName(name);
    setShortcut(shortcut);
    setAttributes(attributes);
    setStartingIndex(startingIndex);
    // Told last, so that the container finds all four new values in place when it reacts.
    if (container_)
        container_->streamChanged(this);
}

void VXNoteStream::_setAttributes(const pf::Dictionary* attributes)
{
    // Registered before anything is replaced, while attributes_ still holds the values to restore.
    // Without an undo manager, as for a stream outside a container, the change is made without
    // undo.
    if (VXUndoManager* undo = undoManager()) {
        auto oldAttributes = pf::dynamicCast<pf::Dictionary>(attributes_->copy());
        undo->willChange()->registerUndoWithTarget(this, [self = pf::Ref<VXNoteStream>(this), oldAttributes] {
            self->_setAttributes(oldAttributes.get());
        });
    }
    pf::Ref<pf::Dictionary> keep = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
    attributes_->removeAllObjects();
    if (keep)
        attributes_->addEntriesFromDictionary(keep.get());
    // Raised after the replacement, so a getter called from here on resolves against the new
    // attributes and not the old ones.
    _streamChanged();
}

void VXNoteStream::setUseDifferentSymbolTypeForNote(bool flag)
{
    if (flag == useDifferentSymbolTypeForNote_)
        return;
    // Switching the flag on only records the choice; the two symbol types stay equal until one is
    // changed. Switching it off has to make them agree, so the note takes the reference's type.
    useDifferentSymbolTypeForNote_ = flag;
    if (flag)
        return;
    pf::Ref<VXNoteSymbolAttributes> note = noteSymbolAttributes();
    pf::Ref<VXNoteSymbolAttributes> reference = referenceSymbolAttributes();
    // If the reference has type 3 and the note type 1, the note gets attributes with type 3. They
    // are stored as the stream's own override even when the former ones came from the style, which
    // itself stays unchanged.
    if (note && reference && note->symbolType() != reference->symbolType())
        setAttributeForKey(note->noteSymbolAttributesWithSymbolType(reference->symbolType()), kNoteSymbolAttributesOverride);
}

void VXNoteStream::setNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* formatAndSuffix)
{
    if (!formatAndSuffix)
        return;
    // The format is put into the symbol attributes now in force, whether they are the stream's own
    // or the style's, and the result becomes an override. With no symbol attributes to start from,
    // only the suffix is stored.
    if (pf::Ref<VXNoteSymbolAttributes> note = noteSymbolAttributes())
        setAttributeForKey(note->noteSymbolAttributesWithSymbolFormat(formatAndSuffix->symbolFormat()),
                           kNoteSymbolAttributesOverride);
    setAttributeForKey(pf::Ref<pf::Object>(formatAndSuffix->suffix()), kNoteSymbolSuffixOverride);
}

// ---- resolved settings ----

VXNoteStyle* VXNoteStream::noteStyle() const
{
    return pf::as<VXNoteStyle>(attributes_->objectForKey(kNoteStyleKey));
}

pf::Ref<pf::Object> VXNoteStream::resolvedAttributeForKey(const QString& key) const
{
    // The stream's own value wins over the style's. With neither an own value nor a style the
    // result is null, which the typed getters turn into 0, false or a null reference.
    if (pf::Object* own = attributes_->objectForKey(key))
        return own;
    VXNoteStyle* style = noteStyle();
    return style ? pf::Ref<pf::Object>(style->attributeForKey(key)) : nullptr;
}

int32_t VXNoteStream::resolvedValueForKey(const QString& key) const
{
    return enumValue(resolvedAttributeForKey(key).get());
}

pf::Ref<VXNoteSymbolAttributes> VXNoteStream::referenceSymbolAttributes() const
{
    return pf::dynamicCast<VXNoteSymbolAttributes>(resolvedAttributeForKey(kNoteReferenceSymbolAttributesOverride));
}

pf::Ref<VXNoteSymbolAttributes> VXNoteStream::noteSymbolAttributes() const
{
    return pf::dynamicCast<VXNoteSymbolAttributes>(resolvedAttributeForKey(kNoteSymbolAttributesOverride));
}

int32_t VXNoteStream::noteSymbolSuffix() const { return resolvedValueForKey(kNoteSymbolSuffixOverride); }

pf::Ref<pf::Dictionary> VXNoteStream::noteTextAttributes() const
{
    return pf::dynamicCast<pf::Dictionary>(resolvedAttributeForKey(kNoteTextAttributesOverride));
}

int32_t VXNoteStream::notePosition() const
{
    // Resolved at most once for each change count. If the count has gone from 4 to 5, even through
    // a mere renaming, the first call looks the value up and stores 5, and later calls return the
    // cached value until the next change. The three getters that follow work alike, each with a
    // count of its own, so that asking for one doesn't mark the others as fresh.
    if (notePositionValueChangeCount_ != changeCount_) {
        notePositionValueCache_ = resolvedValueForKey(kNotePositionTypeOverride);
        notePositionValueChangeCount_ = changeCount_;
    }
    return notePositionValueCache_;
}

int32_t VXNoteStream::noteSplittingPermission() const
{
    if (noteSplittingPermissionChangeCount_ != changeCount_) {
        noteSplittingPermissionCache_ = resolvedValueForKey(kNoteSplittingPermission);
        noteSplittingPermissionChangeCount_ = changeCount_;
    }
    return noteSplittingPermissionCache_;
}

int32_t VXNoteStream::indexingType() const
{
    if (noteIndexingTypeChangeCount_ != changeCount_) {
        noteIndexingTypeCache_ = resolvedValueForKey(kIndexingTypeOverride);
        noteIndexingTypeChangeCount_ = changeCount_;
    }
    return noteIndexingTypeCache_;
}

bool VXNoteStream::maySeparate() const
{
    if (maySeparateChangeCount_ != changeCount_) {
        maySeparateCache_ = VXBool::isYes(resolvedAttributeForKey(kMaySeparateOverride).get());
        maySeparateChangeCount_ = changeCount_;
    }
    return maySeparateCache_;
}

double VXNoteStream::spaceAboveSeperator() const { return floatValue(resolvedAttributeForKey(kSpaceAboveSeperatorOverride).get()); }
double VXNoteStream::spaceBelowSeperator() const { return floatValue(resolvedAttributeForKey(kSpaceBelowSeperatorOverride).get()); }
int32_t VXNoteStream::seperatorPlacment() const { return resolvedValueForKey(kSeperatorPlacmentOverride); }
int32_t VXNoteStream::seperatorLineType() const { return resolvedValueForKey(kSeperatorLineTypeOverride); }
pf::Ref<VXColor> VXNoteStream::seperatorColor() const
{
    return pf::dynamicCast<VXColor>(resolvedAttributeForKey(kSeperatorColorOverride));
}
double VXNoteStream::seperatorLineWidth() const { return floatValue(resolvedAttributeForKey(kSeperatorLineWidthOverride).get()); }
double VXNoteStream::seperatorCoverage() const { return floatValue(resolvedAttributeForKey(kSeperatorCoverageOverride).get()); }

pf::Ref<VXNoteSymbolFormatAndSuffix> VXNoteStream::noteSymbolFormatAndSuffix() const
{
    pf::Ref<VXNoteSymbolAttributes> note = noteSymbolAttributes();
    auto* suffix = pf::as<VXNoteSymbolSuffix>(resolvedAttributeForKey(kNoteSymbolSuffixOverride));
    // A stream without symbol attributes still gives a result, with a null format beside whatever
    // suffix was resolved.
    return VXNoteSymbolFormatAndSuffix::formatAndSuffixWithFormatSuffix(note ? note->symbolFormat() : nullptr, suffix);
}

bool VXNoteStream::enableSettingMaySeparate() const
{
    // False where keepMaySeparateConsistent could override the user: end positions require
    // separation, and numbering per page rules it out at the foot of the page.
    return !isEndPosition(notePosition()) && indexingType() != kNoteIndexingRestartEveryPage;
}

bool VXNoteStream::enableSettingMaySplit() const
{
    return !isEndPosition(notePosition());
}

bool VXNoteStream::enableSettingStartAtIndex() const
{
    // Only serial numbering runs on through the whole stream; types that restart have no single
    // first number to choose.
    return indexingType() == kNoteIndexingSerial;
}

// ---- symbols and new notes ----

pf::Ref<pf::Dictionary> VXNoteStream::referenceSymbolAttributesWithSurroundingAttributes(const pf::Dictionary* surrounding) const
{
    pf::Ref<VXNoteSymbolAttributes> reference = referenceSymbolAttributes();
    return reference ? reference->noteSymbolAttributesWithSurroundingAttributes(surrounding) : nullptr;
}

pf::Ref<pf::AttributedString> VXNoteStream::generateReferenceSymbolStringWithIndexBaseAttributes(
    uint64_t index, const pf::Dictionary* baseAttributes) const
{
    pf::Ref<VXNoteSymbolAttributes> reference = referenceSymbolAttributes();
    // The index counts from 0, so index 2 in a stream starting at 5 gives symbol number 7. The sum
    // is formed in signed numbers, as startingIndex_ is signed, and only then converted.
    return reference ? reference->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(
                           uint64_t(int64_t(index) + startingIndex_), baseAttributes, true, nullptr)
                     : nullptr;
}

pf::Ref<pf::AttributedString> VXNoteStream::generateNoteSymbolStringWithIndexFormat(uint64_t index, bool format) const
{
    pf::Ref<VXNoteSymbolAttributes> note = noteSymbolAttributes();
    return note ? note->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(
                      uint64_t(int64_t(index) + startingIndex_), nullptr, format, nullptr)
                : nullptr;
}

pf::Ref<pf::AttributedString> VXNoteStream::initialNoteStringWithStringDirectionStyleSetLanguage(
    const QString& string, VXParagraphDirection* direction, const VXStyleSet* styleSet, VXTextLanguage* language) const
{
    pf::Ref<pf::Dictionary> textAttributes = noteTextAttributes();
    auto attributes = textAttributes ? textAttributes->mutableCopy() : pf::MutableDictionary::create();
    // Paragraph overrides that don't apply to text are dropped before the defaults are filled in.
    // The stream's own paragraph and character styles are kept, and the style set's defaults serve
    // only where one is missing.
    removeNonTextParagraphOverrides(attributes.get());
    if (!attributes->objectForKey(xml_paragraph_style) && styleSet && styleSet->paragraphStylesArray())
        if (VXStyle* style = styleSet->paragraphStylesArray()->defaultStyle())
            attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    if (!attributes->objectForKey(kCharacterStyleKey) && styleSet && styleSet->characterStylesArray())
        if (VXStyle* style = styleSet->characterStylesArray()->defaultStyle())
            attributes->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    // Language and direction, unlike the styles, replace whatever the stream's note text
    // attributes hold, because the caller passes those of the place where the note is made.
    if (language)
        attributes->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    if (direction)
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    // A note's text has to end in the end-of-text character: an empty string becomes that
    // character alone, and "abc" becomes four characters. One that already ends in it is not given
    // a second.
    const QString characters = string.isEmpty() ? eotString() : stringByAppendingEOTIfNeeded(string);
    return pf::AttributedString::create(characters, pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// ---- comparison ----

bool VXNoteStream::isEqualToNoteStream(const VXNoteStream* other) const
{
    // Attributes are compared by plain equality here, whereas the deep comparison below can look
    // past style IDs. Both require the same identification, so two separately made streams with
    // the same settings still differ.
    return other && other->name_ == name_ && other->identification_ == identification_ && other->shortcut_ == shortcut_
           && other->attributes_->isEqual(attributes_.get()) && other->startingIndex_ == startingIndex_;
}

bool VXNoteStream::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNoteStream*>(other);
    return o && o->name_ == name_ && o->identification_ == identification_ && o->shortcut_ == shortcut_
           && o->startingIndex_ == startingIndex_
           && VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreStyleIDs);
}

QString VXNoteStream::description() const
{
    return pf::stringWithFormat("note stream: name: %@, identification: %@", name_, identification_);
}

// ---- archive ----

const QString& VXNoteStream::pooledObjectTag()
{
    static const QString tag = QStringLiteral("note-stream");
    return tag;
}

const QString& VXNoteStream::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("nsm");
    return prefix;
}

void VXNoteStream::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Writes a reference only. The stream's contents go into the pool through
    // encodeAsPooledObjectWithVXXMLCoder, so many notes can share one stream without repeating its
    // settings.
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXNoteStream::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(name_, kNoteStreamName);
    encoder->encodeStringWithTag(identification_, kNoteStreamUniqueID);
    encoder->encodeStringWithTag(shortcut_, kNoteStreamShortcut);
    encoder->encodeIntegerWithTag(startingIndex_, kNoteStreamStartAt);
    encoder->startChildWithTag(kNoteStreamAttributes);
    const pf::Dictionary* names = VXNoteStreamAttributeKeyToXMLName();
    for (const auto& entry : *attributes_) {
        // Attributes read from an older archive may hold any kind of value.
        if (!VXXMLCanEncodeEntryElseLog(entry.key.get(), entry.value.get(), "note stream attribute"))
            continue;
        const QString key = pf::stringValue(entry.key);
        pf::Object* mapped = names->objectForKey(key);
        // A key without an XML name is written under the key itself, so an attribute unknown to
        // the table isn't lost.
        const QString tag = mapped ? pf::stringValue(mapped) : key;
        // This value is a dictionary of text attributes, so its own keys need the character
        // mapping as well; the stream's table covers only the outer key.
        if (key == kNoteTextAttributesOverride)
            encoder->encodeDictionaryWithTagKeyMappings(pf::as<pf::Dictionary>(entry.value), tag,
                                                        character_internalToXMLMapping());
        else
            encoder->encodeObjectWithTag(entry.value.get(), tag);
        // Older readers know the suffix as a tab flag and only the first
        // three positions.
        if (key == kNoteSymbolSuffixOverride)
            encoder->encodeObjectWithTag(enumValue(entry.value.get()) != 0 ? VXBool::yes() : VXBool::no(),
                                         kNoteSymbolTabXMLName);
        if (key == kNotePositionTypeOverride)
            if (auto* position = pf::as<VXNotePosition>(entry.value))
                encoder->encodeObjectWithTag(position->notePositionByLimitingForOldValues(), kNotePositionXMLName);
    }
    encoder->endChild();
}

pf::Ref<pf::Object> VXNoteStream::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Both readers pass the attributes through this conversion, so the rest of the class meets
    // only current keys, whatever the age of the document.
    pf::Ref<pf::Dictionary> attributes =
        dictionaryByConvertingDeprecatedNoteAttributes(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kNoteStreamAttributes)));
    auto stream = initWithNameIdentificationAttributesShortcutStartingIndex(
        pf::stringValue(decoder->decodeObjectForKey(kNoteStreamName)),
        pf::stringValue(decoder->decodeObjectForKey(kNoteStreamUniqueID)), attributes.get(),
        pf::stringValue(decoder->decodeObjectForKey(kNoteStreamShortcut)), decoder->decodeIntegerForKey(kNoteStreamStartAt));
    // While a context is set, it sees each stream read and may answer another one, which is then
    // returned in place of the new object. Without a context, or without a match, the stream just
    // read is used.
    if (VXNoteStreamContext* context = noteStreamContext())
        if (pf::Ref<VXNoteStream> matched = context->matchAndRegisterNoteStreamForceMatch(stream.get(), true))
            return matched;
    return stream;
}

const VXXMLClass* VXNoteStream::xmlClass()
{
    // The last two strings have to stay the same as pooledObjectTag and pooledObjectPrefix, since
    // notes ask for references under that tag when they are written.
    static const VXXMLClass c{"VXNoteStream", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              "note-stream", "nsm"};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNoteStream::xmlBuilder()
{
    return VXXMLPooledReferenceBuilder();
}

pf::Ref<VXXMLObjectBuilding> VXNoteStream::pooledObjectXMLBuilder()
{
    // A builder keeps the element it reads; documents are read on several
    // threads at once, so each thread has its own.
    thread_local const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kNoteStreamName, VXXMLStringBuilder()},
                     {kNoteStreamUniqueID, VXXMLStringBuilder()},
                     {kNoteStreamShortcut, VXXMLStringBuilder()},
                     {kNoteStreamStartAt, VXXMLNumberBuilder()},
                     {kNoteStreamAttributes,
                      VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(VXNoteStreamAttributeXMLBuilders(),
                                                                                  VXNoteStreamAttributeXMLNameToKey())}});
    return builder;
}

pf::Ref<pf::Object> VXNoteStream::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The fields are read one after another without keys, so the order of these calls is the
    // format itself: name, identification, attributes, shortcut, starting index. Moving one would
    // make each later call read the wrong data.
    const QString name = VXDecodeStringObject(coder, "stream name");
    const QString identification = VXDecodeStringObject(coder, "stream identification");
    pf::Ref<pf::Dictionary> attributes = dictionaryByConvertingDeprecatedNoteAttributes(
        VXDecodeObjectOfClassOr<pf::Dictionary>(coder, "stream attributes", pf::Dictionary::create()).get());
    const QString shortcut = VXDecodeStringObject(coder, "stream shortcut");
    const int32_t startingIndex = coder.decodeInt();
    return initWithNameIdentificationAttributesShortcutStartingIndex(name, identification, attributes.get(), shortcut,
                                                                     startingIndex);
}
