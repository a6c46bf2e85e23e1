/*
 * Wraps a mutable attributed string and makes edits to it undoable and observable. The underscore
 * primitives follow one pattern: open a modification bracket, register the inverse when there is
 * an undo target, record the damage, change the text and close the bracket. Brackets nest, share
 * one damage log, and tell the clients once, when the outermost one closes with damage in the log.
 * On top of the primitives stand the repairs, which bring paragraph, section and page attributes
 * and the end-of-text character back in line after an edit. Offsets and ranges count characters of
 * the wrapped text, whose last one is normally the end of text.
 */
#include "text/editing/VXString.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/keys/VXKeySet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "foundation/strings/VXStringAdditions.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "unicode/database/VXUDB.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/ranges/VXWordRanges.h"

#include "pf/Null.h"

#include <algorithm>

namespace {

// A null text gives an empty one, so callers can pass the result on without a test.
pf::Ref<pf::AttributedString> copyOf(const pf::AttributedString* text)
{
    return text ? pf::dynamicCast<pf::AttributedString>(text->copy()) : pf::AttributedString::create();
}

// A one-character text with the attributes.
pf::Ref<pf::AttributedString> characterWithAttributes(char16_t c, pf::Dictionary* attributes)
{
    return pf::AttributedString::create(QString(QChar(c)), pf::Ref<pf::Dictionary>(attributes));
}

} // namespace

void VXTextLocationAccessCacheInit(VXTextLocationAccessCache* cache)
{
    *cache = VXTextLocationAccessCache{};
}

// Takes the text as its own storage without copying it. The undo manager may be null; edits then
// register no inverse.
VXString::VXString(pf::Ref<pf::MutableAttributedString> text, VXUndoManager* undoManager, bool hasPageAndSection,
                   bool insideTable)
    : text_(std::move(text)), hasPageAndSection_(hasPageAndSection), insideTable_(insideTable),
      demage_(VXTextDemage::create()), undoManager_(undoManager)
{
}

VXString::~VXString() = default;

// ---- creation ----

pf::Ref<VXString> VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
    pf::MutableAttributedString* text, VXUndoManager* undoManager, bool hasPageAndSection, bool insideTable)
{
    // The caller's own object becomes the storage, so edits made here show in it and changes made
    // to it outside bypass undo, damage and clients.
    return pf::make<VXString>(pf::Ref<pf::MutableAttributedString>(text), undoManager, hasPageAndSection, insideTable);
}

// Works on a mutable copy, so the caller's text stays as it is; a null text starts an empty one.
pf::Ref<VXString> VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(const pf::AttributedString* text,
                                                                                      VXUndoManager* undoManager,
                                                                                      bool hasPageAndSection,
                                                                                      bool insideTable)
{
    auto copy = text ? text->mutableCopy() : pf::MutableAttributedString::create();
    return pf::make<VXString>(copy, undoManager, hasPageAndSection, insideTable);
}

// The text starts with length 0, without even an end-of-text character, and without undo.
pf::Ref<VXString> VXString::initWithInsideTable(bool insideTable)
{
    return pf::make<VXString>(pf::MutableAttributedString::create(), nullptr, false, insideTable);
}

// Edits the caller's text in place and makes sure it ends in an end-of-text character. If one had
// to be appended, the flag makes detachMutableAttributedString take it off again, so the caller
// gets back a text of the kind it gave.
pf::Ref<VXString> VXString::initByWrappingMutableAttributedStringInsideTable(pf::MutableAttributedString* text,
                                                                             bool insideTable)
{
    auto wrapper = pf::make<VXString>(pf::Ref<pf::MutableAttributedString>(text), nullptr, false, insideTable);
    if (!hasEOT(VXTextView(*text))) {
        text->appendAttributedString(pf::AttributedString::create(eotString()).get());
        wrapper->shouldRemoveEOTWhenDetaching_ = true;
    }
    return wrapper;
}

// Unlike the wrapping variant, appends no end-of-text character: the text is used just as it
// comes.
pf::Ref<VXString> VXString::initByAttachingMutableAttributedStringInsideTable(pf::MutableAttributedString* text,
                                                                              bool insideTable)
{
    return pf::make<VXString>(pf::Ref<pf::MutableAttributedString>(text), nullptr, false, insideTable);
}

void VXString::attachMutableAttributedString(pf::MutableAttributedString* text)
{
    text_ = text;
}

// Hands the storage over and leaves a new empty text behind, because the other methods use text_
// without testing it for null. If wrapping appended the end of text, the last character is deleted
// before the text is returned.
pf::Ref<pf::MutableAttributedString> VXString::detachMutableAttributedString()
{
    pf::Ref<pf::MutableAttributedString> text = std::move(text_);
    text_ = pf::MutableAttributedString::create();
    if (shouldRemoveEOTWhenDetaching_ && text && text->length() > 0)
        text->deleteCharactersInRange(pf::makeRange(text->length() - 1, 1));
    return text;
}

// Replaces the contents directly: no inverse is registered, no damage is recorded and no client is
// told. _setStringMakeUndoable is the way that does all three.
void VXString::setString(const pf::AttributedString* text)
{
    text_->setAttributedString(copyOf(text).get());
}

// Keeps the last character, the place of the end of text: of 5 characters, 0 to 3 go and the one
// at 4 stays. A text of one character or none is left alone.
void VXString::clearString()
{
    if (text_->length() > 1)
        text_->deleteCharactersInRange(pf::makeRange(0, text_->length() - 1));
}

// ---- brackets, clients, state ----

void VXString::startModification()
{
    // Only the outermost bracket clears the log, so nested edits add up in it. Since closing does
    // not clear it, currentDamage still answers for the last modification until the next one
    // starts.
    if (modificationNestingLevel_ == 0)
        demage_->clear();
    ++modificationNestingLevel_;
}

void VXString::endModification()
{
    if (modificationNestingLevel_ <= 0) {
        // An end without a start: logged, and the level stays at 0 so that
        // the next bracket still clears the log and tells the clients.
        VXLog_imp(1, "Ilegal modification nesting");
        modificationNestingLevel_ = 0;
        return;
    }
    // The decrement comes first in the condition so that it happens whatever the other tests say.
    // An inner end stops here, as does an outermost one with nothing damaged or nobody to tell.
    if (--modificationNestingLevel_ > 0 || demage_->isClear() || !nonRetainedClients_ || nonRetainedClients_->count() == 0)
        return;
    // A client may drop the last reference to this object while it is told; this one keeps it
    // alive until the loop is through.
    pf::Ref<VXString> keepAlive(this);
    // Taken by value before the first call: the nesting level is already 0, so a client that edits
    // the text in its callback opens a new outermost bracket and clears the log.
    const VXTextModelDemage demage = demage_->getDemage();
    // The clients are told from a copy of the list, since one may unregister
    // while it is told; a single client (the usual case) needs no copy.
    if (nonRetainedClients_->count() == 1) {
        nonRetainedClients_->objectAtIndex(0)->vxStringClientStringChangedDemage(this, demage);
        return;
    }
    for (VXStringClient* client : nonRetainedClients_->allObjects())
        client->vxStringClientStringChangedDemage(this, demage);
}

// The list is made on first use and does not retain its clients, so a client has to unregister
// before it is destroyed.
void VXString::registerClient(VXStringClient* client)
{
    if (!nonRetainedClients_)
        nonRetainedClients_ = VXMutableNonRetainingArray<VXStringClient>::create();
    nonRetainedClients_->addObject(client);
}

void VXString::unregisterClient(VXStringClient* client)
{
    if (!nonRetainedClients_)
        return;
    // A client that is not in the list is ignored, so unregistering twice does no harm.
    const uint64_t index = nonRetainedClients_->indexOfObject(client);
    if (index != pf::NotFound)
        nonRetainedClients_->removeObjectAtIndex(index);
}

void VXString::flushChangesWithoutUndo()
{
    if (!nonRetainedClients_)
        return;
    for (uint64_t i = 0; i < nonRetainedClients_->count(); ++i)
        nonRetainedClients_->objectAtIndex(i)->vxStringClientflushChangesWithoutUndo(this);
}

// A null cookie removes the key; the dictionary is made on the first call.
void VXString::setCookieForKey(const pf::Ref<pf::Object>& cookie, const QString& key)
{
    if (!cookies_)
        cookies_ = pf::MutableDictionary::create();
    if (cookie)
        cookies_->setObjectForKey(cookie, key);
    else
        cookies_->removeObjectForKey(key);
}

pf::Object* VXString::cookieForKey(const QString& key) const
{
    return cookies_ ? cookies_->objectForKey(key) : nullptr;
}

VXTextModelDemage VXString::currentDamage() const
{
    return demage_->getDemage();
}

// A null answer means that no inverse is to be recorded; the primitives test for it before they
// build one.
VXPlatformUndoManager* VXString::undoTarget() const
{
    return undoManager_ ? undoManager_->willChange() : nullptr;
}

// ---- damage without a change of text ----

void VXString::demageRenderingAtRange(pf::Range range)
{
    startModification();
    if (range.length == 0) {
        demage_->changeInRange(pf::makeRange(0, 0));
    } else {
        const uint64_t start = getParagraphRangeAtOffset(range.location).location;
        // Looked up at the offset just past the range, not at its last character: for location 2
        // and length 3 that is offset 5.
        const pf::Range last = getParagraphRangeAtOffset(range.location + range.length);
        // The offsets are unsigned; the maximum keeps end - start from wrapping round if the last
        // paragraph range ends before the start.
        const uint64_t end = std::max(last.location + last.length, start);
        demage_->changeInRange(pf::makeRange(start, end - start));
    }
    endModification();
}

// Records damage for a change of length made elsewhere. The sign of the delta picks the kind of
// record: -3 a removal, 3 an insertion, 0 a change in place.
void VXString::applyRawDamageDelta(pf::Range range, int64_t delta)
{
    startModification();
    if (delta < 0)
        demage_->removeInRangeDelta(range, delta);
    else if (delta > 0)
        demage_->insertInRangeDelta(range, delta);
    else
        demage_->changeInRange(range);
    endModification();
}

void VXString::noteChanged(pf::Object* note)
{
    cache_statisticsValid_ = false;
    startModification();
    // A note is laid out beside its reference: the change is the
    // reference's, so the flow takes up at the page before it and keeps
    // the pages after it once they settle, as for an edit of the reference's
    // own paragraph. A note whose reference is not in this text damages the
    // text from its start.
    const uint64_t reference = note ? noteReferenceOffset(note) : pf::NotFound;
    demage_->changeInRange(reference != pf::NotFound ? pf::makeRange(reference, 1) : pf::makeRange(0, 0));
    endModification();
}

// Damages the place where the note is set instead of its reference: the nearest of the given
// range-end characters after the reference. In a text of length 100 with the reference at 20 and
// such characters at 45 and 60, that is offset 45; with none found, it is offset 99. Without a
// reference in this text, noteChanged decides.
void VXString::noteSetAtTheEndOfItsRangeChanged(pf::Object* note, std::u16string_view rangeEnds)
{
    const uint64_t reference = note ? noteReferenceOffset(note) : pf::NotFound;
    if (reference == pf::NotFound) {
        noteChanged(note);
        return;
    }
    cache_statisticsValid_ = false;
    const uint64_t length = text_->length();
    uint64_t end = length;
    if (!rangeEnds.empty()) {
        const VXTextView view(*text_);
        // Passing the same character twice makes a range of one character for the search. The
        // minimum over the searches keeps the nearest hit, and length stands for no hit.
        for (const char16_t character : rangeEnds)
            end = std::min(end, view.firstUnitBetween(reference + 1, length, character, character));
    }
    // The last character stands for the text's end, after which the
    // document's notes are set.
    const uint64_t at = end < length ? end : length - 1;
    startModification();
    demage_->changeInRange(pf::makeRange(at, 1));
    endModification();
}

// Finds the note character whose attribute is this very note object, compared by identity, or
// answers pf::NotFound. Only a hit is remembered.
uint64_t VXString::noteReferenceOffset(pf::Object* note)
{
    // The bounds test has to come first: a remembered offset may lie past the end after a
    // deletion. Since the character and the note are checked again as well, edits need not reset
    // the remembered place.
    const auto holdsReference = [&](uint64_t at) {
        return at < text_->length() && text_->characterAtIndex(at) == QChar(VXNoteCharacter) &&
               text_->attributeAtIndex(kInlineNoteKey, at, nullptr) == note;
    };
    // Typing in a note changes it again and again with the text around it
    // standing still: the last place found is tried before the text is read.
    if (note == lastChangedNote_ && holdsReference(lastChangedNoteReference_))
        return lastChangedNoteReference_;
    const VXTextView view(*text_);
    const uint64_t length = text_->length();
    for (uint64_t at = view.firstUnitBetween(0, length, VXNoteCharacter, VXNoteCharacter); at < length;
         at = view.firstUnitBetween(at + 1, length, VXNoteCharacter, VXNoteCharacter))
        if (holdsReference(at)) {
            lastChangedNote_ = note;
            lastChangedNoteReference_ = at;
            return at;
        }
    return pf::NotFound;
}

// ---- copy and replace ----

pf::Ref<pf::MutableAttributedString> VXString::copyEffectedRangeForRange(pf::Range range) const
{
    if (range.length > 0)
        return text_->attributedSubstringFromRange(range)->mutableCopy();
    // This only logs. An empty range elsewhere still gets the last character, and an empty text
    // gives an empty copy.
    if (text_->length() == 0 || range.location != text_->length() - 1)
        VXLog_imp(1, "copyEffectedRangeForRange: zero range but not on EOT");
    if (text_->length() == 0)
        return pf::MutableAttributedString::create();
    return text_->attributedSubstringFromRange(pf::makeRange(text_->length() - 1, 1))->mutableCopy();
}

// Puts an edited copy in place of the range; the copy may be longer or shorter than the range. An
// empty range goes to the end of text, where the copy must be a single end-of-text character or it
// is refused.
void VXString::applyEffectedRangeForRangeForceEOTDemage(const pf::AttributedString* copy, pf::Range range,
                                                        bool forceEOTDemage)
{
    if (range.length == 0) {
        _replaceEOTStringDoDemage(copy, true);
        return;
    }
    // The outer bracket joins the removal, the insertion and the repair of the end of text into
    // one report to the clients. Without it they would be told in between, when the text is
    // missing the range.
    startModification();
    _removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    _insertAttributedCharactersInLocationDoDemageExtendOverParagraph(copy, range.location, true, false);
    _synchronizeEOTForceDemage(false, forceEOTDemage);
    endModification();
}

// ---- queries ----

pf::Range VXString::getWordRangeAtOffset(uint64_t offset) const
{
    return getWordRangeAtOffsetExcludeEOT(text_.get(), offset, true);
}

pf::Range VXString::getParagraphRangeAtOffset(uint64_t offset) const
{
    return getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text_), offset, false);
}

pf::Range VXString::extendRangeToParagraphBounderies(pf::Range range) const
{
    return extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*text_), range, false);
}

// The leading :: is needed here and in the methods below: inside the class the bare name finds the
// member itself, which hides the free function of the same name.
pf::Range VXString::extendRangeToPageStyleRangeBounderies(pf::Range range) const
{
    return ::extendRangeToPageStyleRangeBounderies(VXTextView(*text_), range);
}

pf::Range VXString::extendRangeToSectionBounderies(pf::Range range) const
{
    return ::extendRangeToSectionBounderies(VXTextView(*text_), range);
}

pf::Range VXString::getTableRangeAtOffset(uint64_t offset) const
{
    return ::getTableRangeAtOffset(text_.get(), offset);
}

pf::Range VXString::getAutotitleRangeAtOffset(uint64_t offset) const
{
    return ::getAutotitleRangeAtOffset(text_.get(), offset);
}

pf::Range VXString::getQuantizedRangeForOffsetForward(uint64_t offset, bool forward) const
{
    return ::getQuantizedRangeForOffsetForward(text_.get(), offset, forward);
}

pf::Range VXString::quantizeCharacterOffsetToRange(uint64_t offset) const
{
    return ::quantizeCharacterOffsetToRange(text_.get(), offset);
}

VXCharacterEdge VXString::quantizeCharacterEdgeDontTrailParagraphEnd(VXCharacterEdge edge, bool dontTrailParagraphEnd) const
{
    return ::quantizeCharacterEdgeDontTrailParagraphEnd(text_.get(), edge, dontTrailParagraphEnd);
}

// ---- primitives ----

void VXString::addInsertionDemage(const pf::AttributedString* characters, uint64_t location)
{
    const VXTextView text(*text_);
    // The start of the text counts as following a page-style break.
    const char16_t before = location == 0 ? VXPageStyleBreakCharacter : text.at(location - 1);
    const int64_t delta = int64_t(characters->length());
    const bool endsInBreak = characters->length() > 0 && VXUDBCharacterIsParagraphBreak(VXTextView(*characters).last());
    // Whole paragraphs put between paragraphs leave their neighbours as they are, so only an empty
    // range grows. With ¶ as a paragraph break, inserting "x¶" at 3 in "ab¶cd" records (3, 0) with
    // delta 2, while inserting "x" there records the paragraph at 3 with delta 1.
    if (VXUDBCharacterIsParagraphBreak(before) && endsInBreak) {
        // A page-style break set right after another one, or at the start of the text, damages the
        // whole page-style range instead, but only in a text with pages and sections.
        if (hasPageAndSection_ && before == VXPageStyleBreakCharacter
            && VXTextView(*characters).last() == VXPageStyleBreakCharacter)
            demage_->insertInRangeDelta(::extendRangeToPageStyleRangeBounderies(text, pf::makeRange(location, 0)), delta);
        else
            demage_->insertInRangeDelta(pf::makeRange(location, 0), delta);
        return;
    }
    demage_->insertInRangeDelta(getParagraphRangeAtOffsetIncludeEOT(text, location, true), delta);
}

// Must run before the deletion, while the removed paragraphs can still be found. With paragraphs
// at 0 to 5 and 5 to 9, removing (3, 2) first extends to (0, 5); as the removal reaches that end,
// the flag widens it to (0, 9), with delta -2.
void VXString::addRemovalDemage(pf::Range range, bool extendOverParagraph)
{
    const VXTextView text(*text_);
    pf::Range extended = extendRangeToParagraphBounderiesIncludeEOT(text, range, true);
    const uint64_t end = extended.location + extended.length;
    // The paragraph that the removal joins to the previous one changes too.
    if (extendOverParagraph && range.location + range.length == end && end < text.length())
        extended = extendRangeToParagraphBounderiesIncludeEOT(text, pf::makeRange(extended.location, extended.length + 1), true);
    demage_->removeInRangeDelta(extended, -int64_t(range.length));
}

// The exact opposite of the removal below: each registers the other as its inverse, and since the
// inverse runs through the same primitive, undoing registers what redo needs. A null text does
// nothing.
void VXString::_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const pf::AttributedString* characters,
                                                                               uint64_t location, bool doDemage,
                                                                               bool extendOverParagraph)
{
    if (!characters)
        return;
    startModification();
    if (VXPlatformUndoManager* undo = undoTarget()) {
        const pf::Range inserted = pf::makeRange(location, characters->length());
        // The captured reference keeps this object alive as long as the undo entry exists.
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), inserted, doDemage, extendOverParagraph] {
            self->_removeCharactersInRangeDoDemageExtendOverParagraph(inserted, doDemage, extendOverParagraph);
        });
    }
    // The damage comes before the insertion because it is worked out from the old text.
    if (doDemage)
        addInsertionDemage(characters, location);
    text_->insertAttributedStringAtIndex(characters, location);
    cache_statisticsValid_ = false;
    endModification();
}

void VXString::_removeCharactersInRangeDoDemageExtendOverParagraph(pf::Range range, bool doDemage,
                                                                  bool extendOverParagraph)
{
    startModification();
    if (VXPlatformUndoManager* undo = undoTarget()) {
        if (range.length == 1) {
            // One character (a backspace): the inverse keeps the character
            // and its (immutable) attributes, and makes the text when it runs.
            const char16_t removed = VXTextView(*text_).at(range.location);
            // Held by a reference, since the text may let go of the dictionary once the character
            // is deleted.
            pf::Ref<pf::Dictionary> attributes(text_->attributesAtIndex(range.location, nullptr));
            undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), removed, attributes,
                                                location = range.location, doDemage, extendOverParagraph] {
                self->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
                    characterWithAttributes(removed, attributes.get()).get(), location, doDemage, extendOverParagraph);
            });
        } else {
            pf::Ref<pf::AttributedString> removed = text_->attributedSubstringFromRange(range);
            undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), removed, location = range.location,
                                                doDemage, extendOverParagraph] {
                self->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(removed.get(), location, doDemage,
                                                                                      extendOverParagraph);
            });
        }
    }
    // Recorded while the range is still in the text; after the deletion its paragraph bounds could
    // no longer be found.
    if (doDemage)
        addRemovalDemage(range, extendOverParagraph);
    text_->deleteCharactersInRange(range);
    cache_statisticsValid_ = false;
    endModification();
}

// Swaps the last character for another end of text with its attributes. The length stays the same,
// so the damage is a change in place with no delta, and without doDemage the swap adds nothing for
// the clients to be told.
void VXString::_replaceEOTStringDoDemage(const pf::AttributedString* eot, bool doDemage)
{
    // Only one end-of-text character may take the place of the last one:
    // anything else would leave the text without its end.
    if (!eot || eot->length() != 1 || !VXUDB_IsEOT(VXTextView(*eot).at(0)) || text_->length() == 0) {
        VXLog_imp(1, "Should replace only EOT");
        return;
    }
    const uint64_t last = text_->length() - 1;
    pf::Dictionary* oldAttributes = text_->attributesAtIndex(last, nullptr);
    const char16_t oldCharacter = VXTextView(*text_).at(last);
    pf::Dictionary* newAttributes = eot->attributesAtIndex(0, nullptr);
    const char16_t newCharacter = VXTextView(*eot).at(0);
    // Putting back the very same character would register an inverse that
    // changes nothing; without damage to record, it is left out.
    if (!doDemage && oldCharacter == newCharacter && pf::isEqual(oldAttributes, newAttributes))
        return;
    startModification();
    if (VXPlatformUndoManager* undo = undoTarget()) {
        // The inverse keeps the old character and its (immutable) attributes;
        // the one-character text is made only when it runs.
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), oldCharacter,
                                            attributes = pf::Ref<pf::Dictionary>(oldAttributes), doDemage] {
            self->_replaceEOTStringDoDemage(characterWithAttributes(oldCharacter, attributes.get()).get(), doDemage);
        });
    }
    if (doDemage)
        demage_->changeInRange(pf::makeRange(last, 1));
    text_->replaceCharactersInRangeWithAttributedString(pf::makeRange(last, 1), eot);
    endModification();
}

// Replaces everything, a null text giving an empty one. The inverse holds a copy of the old text
// and is undoable itself, which makes redo work.
void VXString::_setStringMakeUndoable(const pf::AttributedString* text, bool makeUndoable)
{
    startModification();
    if (makeUndoable)
        if (VXPlatformUndoManager* undo = undoTarget()) {
            pf::Ref<pf::AttributedString> old = copyOf(text_.get());
            undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), old] {
                self->_setStringMakeUndoable(old.get(), true);
            });
        }
    const uint64_t oldLength = text_->length();
    text_->setAttributedString(copyOf(text).get());
    const uint64_t newLength = text_->length();
    // The whole old text is damaged; earlier damage of this modification
    // no longer means anything.
    demage_->clear();
    const pf::Range old = pf::makeRange(0, oldLength);
    // Computed in signed numbers, as the new text may be shorter: from 10 characters to 7 the
    // delta is -3, recorded over the old range (0, 10).
    const int64_t delta = int64_t(newLength) - int64_t(oldLength);
    if (delta > 0)
        demage_->insertInRangeDelta(old, delta);
    else if (delta < 0)
        demage_->removeInRangeDelta(old, delta);
    else
        demage_->changeInRange(old);
    cache_statisticsValid_ = false;
    endModification();
    // A second notice, apart from the damage: it is sent after the bracket is closed, even if an
    // outer modification is still open and its damage is yet to be told.
    if (nonRetainedClients_)
        for (uint64_t i = 0; i < nonRetainedClients_->count(); ++i)
            nonRetainedClients_->objectAtIndex(i)->vxStringClientDidChangeUnderlyingString(this);
}

// Its own inverse: undo and redo damage the same range again.
void VXString::_demageRange(pf::Range range)
{
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), range] { self->_demageRange(range); });
    demage_->changeInRange(range);
}

// Sets or removes one page or section attribute over the range without touching the characters. A
// null value, the null object and a missing key are folded into the null object, which means
// removal.
void VXString::applyAttributePrimitive(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range, bool page)
{
    pf::Object* found = range.location < text_->length() ? text_->attributeAtIndex(key, range.location, nullptr) : nullptr;
    pf::Ref<pf::Object> previous(found ? found : pf::Null::null());
    pf::Ref<pf::Object> wanted = value ? value : pf::Ref<pf::Object>(pf::Null::null());
    if (wanted == previous)
        return;
    if (VXPlatformUndoManager* undo = undoTarget()) {
        // The inverse puts back the value of every stretch of the range: a
        // range whose values differ gets each of them back, not the first
        // one everywhere. Over a uniform range this is the one previous value.
        std::vector<std::pair<pf::Range, pf::Ref<pf::Object>>> stretches;
        // Collected before the change below, which would overwrite the old values. A stretch
        // without the key is kept as the null object, so that undoing removes the key there again.
        text_->enumerateAttributeInRangeOptionsUsingBlock(key, range, 0, [&](pf::Object* old, pf::Range r, bool*) {
            stretches.emplace_back(r, pf::Ref<pf::Object>(old ? old : pf::Null::null()));
        });
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXString>(this), key, stretches = std::move(stretches), page] {
            // One bracket over the stretches, so the clients are told once. Each stretch goes back
            // through this primitive and so registers its own inverse for redo.
            self->startModification();
            for (const auto& [r, old] : stretches) {
                if (page)
                    self->_applyPageAttributeValueRange(key, old, r);
                else
                    self->_applySectionAttributeValueRange(key, old, r);
            }
            self->endModification();
        });
    }
    startModification();
    if (pf::isNull(wanted.get()))
        text_->removeAttributeRange(key, range);
    else
        text_->addAttributeValueRange(key, wanted, range);
    // The two tests lean opposite ways: a page key reflows only if it is listed as non-cosmetic, a
    // section key unless it is listed as cosmetic. A new page key left out of the list is
    // therefore treated as cosmetic, a new section key as reflowing.
    const bool reflows = page ? allNonCosmeticPageAttributeKeys().contains(key)
                              : !allCosmeticSectionAttributeKeys().contains(key);
    if (reflows)
        demage_->changeInRange(range);
    else
        demage_->cosmeticChangeInRange(range);
    if (page && key == kFloatingElementsKey)
        cache_statisticsValid_ = false;
    endModification();
}

void VXString::_applyPageAttributeValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range)
{
    applyAttributePrimitive(key, value, range, true);
}

void VXString::_applySectionAttributeValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range)
{
    applyAttributePrimitive(key, value, range, false);
}

// ---- repairs ----

void VXString::_synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage)
{
    const uint64_t n = text_->length();
    // A text holding nothing but its end has no character to follow, so it is touched only to drop
    // the section tag.
    if (n == 0 || (n < 2 && !dropSectionTag))
        return;
    if (!dropSectionTag && !forceDemage && endOfTextAlreadyFollows())
        return;
    auto eot = text_->attributesAtIndex(n - 1, nullptr)->mutableCopy();
    pf::Ref<pf::MutableDictionary> previous;
    char16_t before = 0;
    if (n >= 2) {
        before = VXTextView(*text_).at(n - 2);
        previous = text_->attributesAtIndex(n - 2, nullptr)->mutableCopy();
    } else {
        // With no character before it, the end of text follows a copy of itself without the
        // section tag; before stays 0, which leads to the branch for a continued paragraph.
        previous = eot->mutableCopy();
        previous->removeObjectForKey(kSectionTagKey);
    }
    // Inline objects belong to the one character that carries them and must not spread to the end
    // of text.
    removeInlineAttributes(previous.get(), true);
    if (before && VXUDBCharacterIsParagraphBreak(before)) {
        // The end-of-text character stands alone in an empty last paragraph.
        removeParagraphAttributes(previous.get());
        removeCharacterAttributes(previous.get());
        // With a level on both sides, the end of text keeps its own level and takes the rest of
        // the list from before: level 1 before and level 2 at the end stay level 2, in the list of
        // the paragraph before. Otherwise it keeps its own list attributes whole.
        if (previous->objectForKey(kListLevel) && eot->objectForKey(kListLevel)) {
            previous->removeObjectForKey(kListLevel);
            removeAllListAttributesExceptLevel(eot.get());
        } else {
            removeListAttributes(previous.get());
        }
        // After either break the end of text opens a new section and keeps its own section
        // attributes, but not a tag equal to the one before the break. Page attributes are its own
        // only after a page-style break; after a section break the page range goes on, so they
        // come from before.
        if (before == VXPageStyleBreakCharacter || before == VXSectionBreakCharacter) {
            pf::Object* tag = eot->objectForKey(kSectionTagKey);
            if (!dropSectionTag && tag && pf::isEqual(tag, previous->objectForKey(kSectionTagKey)))
                eot->removeObjectForKey(kSectionTagKey);
            removeSectionAttributes(previous.get());
            if (before == VXPageStyleBreakCharacter)
                removePageAttributes(previous.get());
            else
                removePageAttributes(eot.get());
        } else {
            // An ordinary paragraph break ends neither the section nor the page range, so both
            // come from before.
            removeSectionAttributes(eot.get());
            removePageAttributes(eot.get());
        }
    } else {
        // It continues the last paragraph: everything comes from before it.
        removeParagraphAttributes(eot.get());
        removeListAttributes(eot.get());
        removeSectionAttributes(eot.get());
        removePageAttributes(eot.get());
        removeCharacterAttributes(eot.get());
    }
    if (dropSectionTag)
        eot->removeObjectForKey(kSectionTagKey);
    eot->addEntriesFromDictionary(previous.get());
    _replaceEOTStringDoDemage(characterWithAttributes(VXEndOfTextCharacter, eot.get()).get(), forceDemage);
}

bool VXString::endOfTextAlreadyFollows() const
{
    // The end of text shares its attributes (the very same dictionary) with a
    // character before it in the same paragraph, and they hold no inline
    // object: rebuilding them would give the same dictionary back.
    const uint64_t n = text_->length();
    const VXTextView text(*text_);
    // After a paragraph break the end of text is a paragraph of its own and may differ from the
    // one before, so it always needs the full rebuild.
    if (n < 2 || text.at(n - 1) != VXEndOfTextCharacter || VXUDBCharacterIsParagraphBreak(text.at(n - 2)))
        return false;
    pf::Range lastRun;
    pf::Dictionary* last = text_->attributesAtIndex(n - 1, &lastRun);
    // The run has to reach back to the character before: in a text of 10 the end is at 9, and a
    // run starting at 9 belongs to it alone.
    if (lastRun.location > n - 2)
        return false;
    static const VXKeySet inlineKeys(allInlineAttributes() + QStringList{kCharacterInsertionKey, kCharacterDeletionKey,
                                                                         kAnnotationsKey});
    return !inlineKeys.intersects(last);
}

// Mends the seam at the offset after an edit: the text after it takes over the page, section and
// paragraph attributes from before it, except where the character before the seam is a break that
// starts a new range of that kind. An offset at the start or past the last character has no two
// sides and is ignored.
void VXString::_patchRangingAttributesStartingFromRemoveTrailingFloaters(uint64_t offset, bool removeTrailingFloaters)
{
    const uint64_t length = text_->length();
    if (offset == 0 || offset >= length)
        return;
    const VXTextView text(*text_);
    const char16_t c = text.at(offset - 1);
    pf::Range beforeRun;
    pf::Dictionary* before = text_->attributesAtIndex(offset - 1, &beforeRun);
    // Both sides in one run (typing inside a run): nothing can differ, and
    // no new section starts here that could repeat a tag.
    const bool oneRun = beforeRun.location + beforeRun.length > offset;
    if (oneRun && !removeTrailingFloaters && !VXUDB_IsSectionBreak(c))
        return;
    pf::Dictionary* after = oneRun ? before : text_->attributesAtIndex(offset, nullptr);

    struct Repair {
        pf::Range range;
        std::function<void(pf::MutableAttributedString*, pf::Range)> apply;
    };
    std::vector<Repair> repairs;

    // The ranges to repair are found only when a repair is due: they may
    // reach far (a page-style range can be the whole text).
    auto pageRange = [&] { return ::extendRangeToPageStyleRangeBounderies(text, pf::makeRange(offset, 0)); };
    auto sectionRest = [&] { return pf::makeRange(offset, findSectionEnd(text, offset) - offset); };
    // Takes the place of the page comparison: floating elements are taken off the whole page-style
    // range, and only if some character there carries them. The search stops at the first one.
    if (removeTrailingFloaters) {
        bool carries = false;
        const pf::Range floaters = pageRange();
        text_->enumerateAttributeInRangeOptionsUsingBlock(kFloatingElementsKey, floaters, 0,
                                                          [&](pf::Object* value, pf::Range, bool* stop) {
                                                              carries = value != nullptr;
                                                              *stop = carries;
                                                          });
        if (carries)
            repairs.push_back({floaters, removeFloatingElementsFromRange});
    } else if (c != VXPageStyleBreakCharacter) {
        if (!haveSamePageRangingAttributes(before, after)) {
            pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingPageRangingAttributes(before);
            repairs.push_back({pageRange(), [wanted](pf::MutableAttributedString* s, pf::Range r) {
                                   matchPageRangingAttributesWithDictRange(s, wanted.get(), r);
                               }});
        }
    }
    // A section that begins at the seam must not carry the tag of the section before it, so a
    // repeated tag is removed up to the section's end. Without a break the section continues and
    // its attributes are matched instead.
    if (VXUDB_IsSectionBreak(c)) {
        pf::Object* tag = after->objectForKey(kSectionTagKey);
        if (tag && pf::isEqual(tag, before->objectForKey(kSectionTagKey)))
            repairs.push_back({sectionRest(), [](pf::MutableAttributedString* s, pf::Range r) {
                                   s->removeAttributeRange(kSectionTagKey, r);
                               }});
    } else {
        if (!haveSameSectionRangingAttributes(before, after)) {
            pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingSectionRangingAttributes(before);
            repairs.push_back({sectionRest(), [wanted](pf::MutableAttributedString* s, pf::Range r) {
                                   matchSectionRangingAttributesWithDictRange(s, wanted.get(), r);
                               }});
        }
    }
    if (!VXUDBCharacterIsParagraphBreak(c)) {
        if (!haveSameParagraphRangingAttributes(before, after)) {
            pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingParagraphRangingAttributes(before);
            repairs.push_back({pf::makeRange(offset, findParagraphEnd(text, offset) - offset),
                               [wanted](pf::MutableAttributedString* s, pf::Range r) {
                                   matchParagraphRangingAttributesWithDictRange(s, wanted.get(), r);
                               }});
        }
    }
    if (repairs.empty())
        return;
    // One copy over every repaired range; each repair at its own offsets.
    uint64_t start = repairs.front().range.location;
    // Grows into the smallest range that holds the repairs: (20, 30) and (10, 15) give 10 to 50,
    // so the copy covers (10, 40).
    uint64_t end = start;
    for (const Repair& repair : repairs) {
        start = std::min(start, repair.range.location);
        end = std::max(end, repair.range.location + repair.range.length);
    }
    const pf::Range copied = pf::makeRange(start, end - start);
    pf::Ref<pf::MutableAttributedString> copy = text_->attributedSubstringFromRange(copied)->mutableCopy();
    // Repair ranges count from the start of the text, the copy from its own: with start 10, the
    // repair at 20 applies at 10 in the copy.
    for (const Repair& repair : repairs)
        repair.apply(copy.get(), pf::makeRange(repair.range.location - start, repair.range.length));
    startModification();
    // Going through the two primitives makes the repairs undoable together, whatever their number.
    // The copy is as long as the range it replaces, so the deltas cancel out and later offsets
    // hold.
    _removeCharactersInRangeDoDemageExtendOverParagraph(copied, true, false);
    _insertAttributedCharactersInLocationDoDemageExtendOverParagraph(copy.get(), copied.location, true, false);
    endModification();
}

// Changes one attribute on a copy and puts the copy in place of the range; a null value removes
// the key. The undo entry of the removal holds the old text with its attributes, so differing old
// values in the range come back as they were.
void VXString::_applyAttributeShallowValueRange(const QString& key, const pf::Ref<pf::Object>& value, pf::Range range)
{
    pf::Ref<pf::MutableAttributedString> copy = text_->attributedSubstringFromRange(range)->mutableCopy();
    const pf::Range whole = pf::makeRange(0, copy->length());
    if (value)
        copy->addAttributeValueRange(key, value, whole);
    else
        copy->removeAttributeRange(key, whole);
    startModification();
    _removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    _insertAttributedCharactersInLocationDoDemageExtendOverParagraph(copy.get(), range.location, true, false);
    endModification();
}
