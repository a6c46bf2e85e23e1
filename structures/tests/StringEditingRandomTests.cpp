// Random insertions, removals, replacements and character attribute changes
// by two authors with tracking on, some removals hiding what they delete, in
// the main text of a text model. Beside the text runs a plain model of the
// changes: one entry per character of the text with every hidden deletion
// expanded, holding who inserted and who deleted it. After every edit the
// expansion of the hidden deletions must hold exactly what the model
// predicts; at the end undoing everything must give the first text back, and
// the expanded text written through the document archiver and read again
// with its change records must be deeply equal to it.
// The seed is printed with every failure; TARSIN_TEST_SEED replays one.

#include "structures/testing/ChangesTestSupport.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include "structures/testing/TextModelTestSupport.h"

#include "platform/testing/TestSeed.h"

#include "structure-operations/editing/VXStringEditing.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

// One character of the text with its hidden deletions expanded.
struct EditedUnit {
    // The character as the expansion shows it; a hidden deletion's placeholder is replaced by its
    // contents and so is not a unit.
    QChar character;
    // Stays 0 in units read from an expansion, and the check does not compare it. Only the
    // predicted units are numbered.
    uint64_t id = 0;   // names the unit across edits
    // Empty when the character carries no insertion record, as in the first text. The flag below
    // then means nothing.
    QString insertedBy;
    bool insertionIsReplace = false;
    // Empty while nobody has deleted the character. A unit can have both names: one author's
    // insertion deleted by the other.
    QString deletedBy;
    bool deletionIsReplace = false;
};

// A missing record and a record without an author both give the empty string, so the units need no
// separate "no record" state.
QString editedAuthorName(const VXCharacterInsertionDeletion* record)
{
    return record && record->author() ? record->author()->name() : QString();
}

// The units of a text as its crude expansion shows them.
std::vector<EditedUnit> unitsOfExpansion(const pf::AttributedString* expanded)
{
    std::vector<EditedUnit> units;
    for (uint64_t i = 0; i < expanded->length(); ++i) {
        auto* inserted = pf::as<VXCharacterInsertionDeletion>(expanded->attributeAtIndex(kCharacterInsertionKey, i, nullptr));
        auto* deleted = pf::as<VXCharacterInsertionDeletion>(expanded->attributeAtIndex(kCharacterDeletionKey, i, nullptr));
        EditedUnit unit;
        unit.character = expanded->characterAtIndex(i);
        unit.insertedBy = editedAuthorName(inserted);
        unit.insertionIsReplace = inserted && inserted->isReplace();
        unit.deletedBy = editedAuthorName(deleted);
        unit.deletionIsReplace = deleted && deleted->isReplace();
        units.push_back(unit);
    }
    return units;
}

// Runs one random sequence. Each edit is made twice, on the real text through the editing
// functions and on units_ through the predict methods, and the two are compared after every step.
// The predictions find their places with expandedIndex, which reads the real text, so those
// lookups must come before the edit changes it. The style set is held by plain pointer and must
// outlive the object.
class RandomTrackedEditing {
public:
    RandomTrackedEditing(uint32_t seed, const VXStyleSet* set) : random_(seed), set_(set) {}

    void run(int edits)
    {
        model_ = VXEditableTextModel::
            initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                randomText().get(), nullptr, nullptr, const_cast<VXStyleSet*>(set_), nullptr, nullptr, nullptr, nullptr, 0);
        model_->setControllerUndoManager(&controller_, undo_.get());
        VXString* wrapper = model_->textWrapper();
        // Taken before the first edit; this is what undoing everything is compared with at the
        // end.
        const pf::Ref<pf::AttributedString> original = wrapper->attributedSubstringFromRange({0, wrapper->length()});
        units_ = unitsOfExpansion(original.get());
        // Numbering starts at 1, which leaves 0 for units that were never numbered.
        for (EditedUnit& unit : units_)
            unit.id = ++nextID_;

        // The assertions in checkExpansion only leave that method, so the loop has to look for a
        // failure itself. Going on would compare later edits with units that are already out of
        // step.
        for (int step = 0; step < edits && !::testing::Test::HasFailure(); ++step) {
            edit(wrapper);
            // Closed after each edit, so that the next one does not go into a group this one left
            // open.
            undo_->closeAllOpenGroups();
            SCOPED_TRACE("after edit " + std::to_string(step) + ": " + lastEdit_);
            checkExpansion(wrapper);
        }
        if (::testing::Test::HasFailure())
            return;
        // Done before the undoing, which would take away the very change records that are to be
        // written.
        checkWrittenAndRead(wrapper);

        undo_->closeAllOpenGroups();
        // The number of undo steps is not assumed: some steps change nothing, so the loop asks
        // until nothing is left.
        while (undo_->undoManager()->canUndo())
            undo_->undo();
        EXPECT_TRUE(wrapper->attributedString()->isEqualToAttributedString(original.get()))
            << "undone\nwant " << original->description().toStdString() << "\ngot  "
            << wrapper->attributedString()->description().toStdString();
    }

private:
    // Gives 0 to below - 1. The argument must be at least 1: with 0 the subtraction would wrap to
    // the largest number. The standard leaves the distribution's method to the library, so a seed
    // may give other edits with another standard library.
    uint64_t pick(uint64_t below) { return std::uniform_int_distribution<uint64_t>(0, below - 1)(random_); }
    // With 30, the draws 0 to 29 of the hundred say yes.
    bool chance(int percent) { return pick(100) < uint64_t(percent); }

    pf::Ref<pf::AttributedString> randomText()
    {
        QString plain;
        // One to four paragraphs of none to six letters, so empty paragraphs, and a text with no
        // letters at all, come up too.
        const int paragraphs = 1 + int(pick(4));
        for (int p = 0; p < paragraphs; ++p) {
            for (uint64_t n = pick(7); n > 0; --n)
                plain += QChar(char16_t(u'a' + pick(26)));
            // The break goes between paragraphs only; the last one is closed by the end of the
            // text.
            if (p + 1 < paragraphs)
                plain += QChar(u'\r');
        }
        auto text = structurestest::textModelMainText(plain, set_)->mutableCopy();
        // The plain style variation on every character, as a document's
        // reader gives it wherever a text names none.
        text->addAttributeValueRange(kCharacterStyleVariationKey,
                                     pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                     pf::makeRange(0, text->length()));
        // Alignment belongs to a whole paragraph, so one value is drawn for each and laid from its
        // start to the end found, its break included.
        for (uint64_t start = 0; start < text->length();) {
            const uint64_t end = findParagraphEnd(VXTextView(*text), start);
            text->addAttributeValueRange(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(int(pick(4)))),
                                         pf::makeRange(start, end - start));
            start = end;
        }
        return text;
    }

    // The index in the expanded text of a character of the text.
    uint64_t expandedIndex(const pf::AttributedString* text, uint64_t offset) const
    {
        // Each character counts as one, a placeholder as many as it hides. For "a", a placeholder
        // hiding "xyz" and "b", offset 2 gives 1 + 3 = 4, the unit index of "b". An offset equal
        // to the text's length gives the index after the last unit.
        uint64_t index = 0;
        for (uint64_t i = 0; i < offset; ++i) {
            auto* deleted = pf::as<VXCharacterInsertionDeletion>(text->attributeAtIndex(kCharacterDeletionKey, i, nullptr));
            index += deleted && deleted->isHidden() && deleted->contents() ? deleted->contents()->length() : 1;
        }
        return index;
    }

    // The range is half open. Ids are handed on instead of indexes because a predicted removal may
    // shift the units before the ids are used.
    std::set<uint64_t> idsOfUnits(uint64_t from, uint64_t to) const
    {
        std::set<uint64_t> ids;
        for (uint64_t i = from; i < to; ++i)
            ids.insert(units_[i].id);
        return ids;
    }

    // The ids of the run of the insertion record at the offset, when it is
    // the author's; none else.
    std::set<uint64_t> ownInsertionRunAt(const pf::AttributedString* text, uint64_t offset, const QString& who,
                                         bool* isReplace) const
    {
        auto* record = pf::as<VXCharacterInsertionDeletion>(text->attributeAtIndex(kCharacterInsertionKey, offset, nullptr));
        // The flag is left alone on this path, so callers set it to false beforehand.
        if (!record || editedAuthorName(record) != who)
            return {};
        *isReplace = record->isReplace();
        pf::Range run;
        // The longest range is asked for because other attributes, such as a size change, can
        // split one record's text into several runs. Joining touches the whole record, so all of
        // its units must be found.
        text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, offset, &run, pf::makeRange(0, text->length()));
        return idsOfUnits(expandedIndex(text, run.location), expandedIndex(text, run.location + run.length));
    }

    void predictRemoval(const pf::AttributedString* text, pf::Range range, const QString& who, bool isReplace)
    {
        // Both ends are converted to unit indexes, so a placeholder inside the range stands for
        // everything it hides.
        const uint64_t from = expandedIndex(text, range.location);
        const uint64_t to = expandedIndex(text, range.location + range.length);
        std::vector<EditedUnit> kept(units_.begin(), units_.begin() + int64_t(from));
        for (uint64_t i = from; i < to; ++i) {
            EditedUnit unit = units_[i];
            // An author's own insertion leaves the text altogether instead of being marked, even
            // where the other author had marked it as deleted.
            if (unit.insertedBy == who)
                continue;
            // Text nobody has deleted is marked, and the author's own plain deletion takes the new
            // record. If Dana removes "b" and later replaces across it, its deletion becomes a
            // replacement; a plain removal after that leaves it one. What the other author deleted
            // keeps its record.
            if (unit.deletedBy.isEmpty() || (!unit.deletionIsReplace && unit.deletedBy == who)) {
                unit.deletedBy = who;
                unit.deletionIsReplace = isReplace;
            }
            kept.push_back(unit);
        }
        kept.insert(kept.end(), units_.begin() + int64_t(to), units_.end());
        units_ = std::move(kept);
    }

    // The inserted text joins a touching insertion of the same author: the
    // one before gives the new text its record when it is a replacement and
    // takes the new record when it is not; the one after takes the record of
    // the new text's end.
    void predictInsertion(uint64_t at, const QString& characters, const QString& who, bool isReplace,
                          const std::set<uint64_t>& before, bool beforeIsReplace, const std::set<uint64_t>& after)
    {
        const bool takesBefore = !before.empty() && beforeIsReplace;
        // If Dana types "Z" right behind her replacement "XY", the "Z" is a replacement too,
        // though the edit itself was not. Without such a neighbour the edit's own flag holds.
        const bool flag = takesBefore ? true : isReplace;
        for (EditedUnit& unit : units_) {
            // The other direction: a plain insertion before the new text becomes a replacement
            // when the new text is one. Ids of units that the edit removed match nothing here and
            // do no harm.
            if (before.count(unit.id) && !takesBefore)
                unit.insertionIsReplace = isReplace;
            // The run behind takes the flag the new text ended up with, including one passed on
            // from the run before, so all three agree.
            if (after.count(unit.id))
                unit.insertionIsReplace = flag;
        }
        std::vector<EditedUnit> inserted;
        for (QChar c : characters) {
            EditedUnit unit;
            unit.character = c;
            unit.id = ++nextID_;
            unit.insertedBy = who;
            unit.insertionIsReplace = flag;
            inserted.push_back(unit);
        }
        // The index counts units as they stand after any predicted removal, not characters of the
        // text.
        units_.insert(units_.begin() + int64_t(at), inserted.begin(), inserted.end());
    }

    QString randomCharacters()
    {
        QString characters;
        // About one in seven is a paragraph break. Inserted letters are capitals and the first
        // text has small ones, so a printed failure shows which is which.
        for (uint64_t n = 1 + pick(4); n > 0; --n)
            characters += chance(15) ? QChar(u'\r') : QChar(char16_t(u'A' + pick(26)));
        return characters;
    }

    // Makes one random edit and brings units_ up to date with it. Everything that is looked up in
    // the text is looked up before the editing call, since the same text is changed in place.
    void edit(VXString* wrapper)
    {
        const pf::AttributedString* text = wrapper->attributedString();
        const uint64_t editable = text->length() - 1;   // never the end of the text
        VXChangeAuthor* who = authors_[pick(2)].get();
        const QString name = who->name();
        const bool hide = chance(50);
        // The start may be the end of the text itself, so insertion right before the end character
        // is tried too.
        const uint64_t start = pick(editable + 1);
        // At most six characters, and never past the last editable one. With 5 editable characters
        // and start 3 the length is 0 to 2; at the end it is 0.
        const uint64_t length = start < editable ? pick(std::min<uint64_t>(editable - start, 6) + 1) : 0;
        const pf::Range range = pf::makeRange(start, length);
        auto attributes = wrapper->attributesAtIndex(start)->mutableCopy();
        // Sometimes the new text brings a size of 9 to 12, so that it can differ from its
        // neighbours and split runs that share one record.
        if (chance(30))
            attributes->setObjectForKey(pf::num(int(9 + pick(4))), kCharacterMainSizeKey);

        switch (pick(4)) {
        case 0: {   // insertion, typing-like
            const QString characters = randomCharacters();
            lastEdit_ = name.toStdString() + " inserts at " + std::to_string(start);
            bool beforeIsReplace = false, afterIsReplace = false;
            const auto before = start > 0 ? ownInsertionRunAt(text, start - 1, name, &beforeIsReplace) : std::set<uint64_t>();
            // The end character is not asked for an insertion record, so an insertion right before
            // it has no run behind.
            const auto after = start + 1 < text->length() ? ownInsertionRunAt(text, start, name, &afterIsReplace)
                                                          : std::set<uint64_t>();
            const uint64_t at = expandedIndex(text, start);
            insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
                wrapper, pf::AttributedString::create(characters, attributes).get(), start, true, 0, who, false, nullptr);
            predictInsertion(at, characters, name, false, before, beforeIsReplace, after);
            break;
        }
        case 1:   // removal
            lastEdit_ = name.toStdString() + " removes " + std::to_string(start) + "+" + std::to_string(length)
                        + (hide ? ", hidden" : "");
            // Comes before the call because it reads the text as it still is. With an empty range
            // it changes no unit.
            predictRemoval(text, range, name, false);
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(wrapper, range, who, hide,
                                                                                                   false, true);
            break;
        case 2: {   // replacement
            const QString characters = randomCharacters();
            lastEdit_ = name.toStdString() + " replaces " + std::to_string(start) + "+" + std::to_string(length)
                        + (hide ? ", hidden" : "");
            // The new text lands after what stays of the old: it touches an
            // insertion before the range only when nothing of the range stays.
            bool beforeIsReplace = false, afterIsReplace = false;
            const auto before = start > 0 ? ownInsertionRunAt(text, start - 1, name, &beforeIsReplace) : std::set<uint64_t>();
            // Asks for the character right behind the range, which will touch the new text once
            // the range is dealt with.
            const auto after = start + length + 1 < text->length() ? ownInsertionRunAt(text, start + length, name, &afterIsReplace)
                                                                   : std::set<uint64_t>();
            const uint64_t at = expandedIndex(text, start);
            const uint64_t unitsBefore = units_.size();
            // An empty range replaces nothing, so the edit then counts as a plain insertion and
            // neither side is flagged as a replacement.
            predictRemoval(text, range, name, length > 0);
            const uint64_t removedUnits = expandedIndex(text, start + length) - at;
            // What stays is what the range covered less what was dropped. If a range covers 3
            // units, one of them the author's own insertion, and units_ goes from 10 to 9, then 3
            // - 1 = 2 stay and the new text goes in two units further on.
            const uint64_t keptUnits = removedUnits - (unitsBefore - units_.size());
            replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                VXTextReplacement{.string = wrapper,
                                  .range = range,
                                  .replacement = pf::AttributedString::create(characters, attributes).get(),
                                  .author = who,
                                  .shouldHideDeletion = hide});
            predictInsertion(at + keptUnits, characters, name, length > 0, keptUnits == 0 ? before : std::set<uint64_t>(),
                             beforeIsReplace, after);
            break;
        }
        default: {   // a tracked character attribute change, through the text's copy-and-replace
            // There is nothing to size in an empty range, so text and units are both left as they
            // were.
            if (length == 0)
                return;
            lastEdit_ = name.toStdString() + " sizes " + std::to_string(start) + "+" + std::to_string(length);
            // The change is made on a copy and put back over the same range. No prediction
            // follows: characters and insertion and deletion records must all come through
            // untouched, and the check after the step holds the edit to that.
            auto copy = wrapper->copyEffectedRangeForRange(range);
            // The sizes 14 to 17 lie apart from the 9 to 12 that inserted text may bring.
            applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(copy.get(), pf::num(int(14 + pick(4))), kCharacterMainSizeKey,
                                                                 pf::makeRange(0, copy->length()), who,
                                                                 VXTrackedEditTimeStampNow());
            wrapper->applyEffectedRangeForRangeForceEOTDemage(copy.get(), range, false);
            break;
        }
        }
    }

    void checkExpansion(VXString* wrapper)
    {
        auto expanded = stringByCrudlyExpandingAllInsertionsDeletion(wrapper->attributedString());
        const std::vector<EditedUnit> got = unitsOfExpansion(expanded.get());
        // Compared first because the loop below uses one index for both lists. The assertions end
        // the check at the first difference, as one shifted unit would make all later ones differ.
        ASSERT_EQ(got.size(), units_.size()) << "expanded " << expanded->string().toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
            const EditedUnit& want = units_[i];
            ASSERT_EQ(got[i].character, want.character) << "character " << i << " of " << expanded->string().toStdString();
            ASSERT_EQ(got[i].insertedBy, want.insertedBy) << "inserted by, at " << i;
            ASSERT_EQ(got[i].deletedBy, want.deletedBy) << "deleted by, at " << i;
            // The flag is compared only where there is an insertion to be a replacement; the same
            // goes for deletions below.
            if (!want.insertedBy.isEmpty()) {
                ASSERT_EQ(got[i].insertionIsReplace, want.insertionIsReplace) << "insertion is a replacement, at " << i;
            }
            if (!want.deletedBy.isEmpty()) {
                ASSERT_EQ(got[i].deletionIsReplace, want.deletionIsReplace) << "deletion is a replacement, at " << i;
            }
        }
    }

    // The text with its change records, hidden deletions packed, written
    // and read again through the document archiver: the writer expands what
    // is hidden and the reader packs it again.
    void checkWrittenAndRead(VXString* wrapper)
    {
        // A plain text model is built from a copy of the edited text and the editable model's own
        // surroundings, so what is written and what is read back are of the same class and can be
        // compared whole.
        auto stored = VXTextModel::
            initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                wrapper->attributedString()->mutableCopy().get(), pf::Ref<VXNoteStreamContainer>(model_->noteStreamContainer()),
                pf::Ref<VXAutotitleConfiguration>(model_->autotitleConfiguration()), pf::Ref<VXStyleSet>(model_->styleSet()),
                pf::Ref<VXBibliographySetup>(model_->bibliographySetup()), pf::Ref<VXSoup>(model_->soup()),
                model_->documentIndexes(), pf::Ref<VXStory>(model_->story()), 0);
        const QString xml = structurestest::archivedXML(pf::Ref<pf::Object>(stored));
        auto read = pf::dynamicCast<VXTextModel>(structurestest::unarchivedValue(xml, VXTextModel::xmlBuilder()));
        // A failed read or an object of another class gives null here; the XML is printed because
        // there is no text to show.
        ASSERT_TRUE(read) << xml.toStdString();
        EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(stored.get(), false))
            << "written " << stored->text()->description().toStdString() << "\nread    "
            << read->text()->description().toStdString();
    }

    // Every choice is drawn from this one engine, in order. An added or moved draw therefore gives
    // an old seed a different sequence of edits.
    std::mt19937 random_;
    const VXStyleSet* set_;
    pf::Ref<VXEditableTextModel> model_;
    structurestest::CountingTextModelController controller_;
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    // Two authors are the least that lets an edit meet both its own author's changes and someone
    // else's.
    const pf::Ref<VXChangeAuthor> authors_[2] = {changestest::author("Dana"), changestest::author("Omar", 1, 2)};
    std::vector<EditedUnit> units_;
    // The last id given. It only counts up, so the id of a removed unit does not come back on a
    // new one.
    uint64_t nextID_ = 0;
    std::string lastEdit_;
};

} // namespace

TEST(StringEditingRandom, TrackedEditsExpandToTheModelUndoAndReadBack)
{
    structurestest::TextModelEditDelegate delegate;
    // The manager is global and is handed a local object, so it is reset below before that object
    // goes.
    VXEditGlobalDelegateManager::setDelegate(&delegate);
    const pf::Ref<VXStyleSet> set = structurestest::textModelStyleSet();
    const uint32_t first = testSeed(20261218);
    const bool replaying = std::getenv("TARSIN_TEST_SEED") != nullptr;
    // Normally forty neighbouring seeds are run, until one fails. With a seed given in the
    // environment only that one runs, since the point is to see its failure again.
    for (uint32_t n = 0; n < (replaying ? 1u : 40u) && !::testing::Test::HasFailure(); ++n) {
        const uint32_t seed = first + n;
        SCOPED_TRACE(seedNote(seed));
        // A new object for each seed, so text, units and undo history start afresh and a seed
        // gives the same run alone as among the forty.
        RandomTrackedEditing(seed, set.get()).run(14);
    }
    VXEditGlobalDelegateManager::setDelegate(nullptr);
}
