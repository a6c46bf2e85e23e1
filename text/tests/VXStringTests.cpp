// The editable text part: brackets and clients, the primitive edits with
// their undo and damage, the end-of-text upkeep, ranging repairs, copy and
// replace, and the wrappers of the texts that enclose a location.

#include "foundation/services/VXServiceSlot.h"
#include "text/testing/TextTestSupport.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "text/editing/VXStringEnclosing.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Null.h"

#include <optional>
#include <gtest/gtest.h>

using namespace texttest;

namespace {


// All four fields must match. Leaving out the last argument also asserts that the damage is not
// cosmetic, so a change that turns cosmetic by mistake fails the checks that pass three numbers.
bool damageIs(VXTextModelDemage d, uint64_t start, uint64_t end, int64_t delta, bool cosmetic = false)
{
    return d.start == start && d.end == end && d.delta == delta && d.isCosmetic == cosmetic;
}

// Prints the fields in the order in which damageIs takes them, so a failure can be compared with
// the expected arguments one by one. The cosmetic flag comes out as 0 or 1, because std::to_string
// has no overload for bool.
std::string shownDamage(VXTextModelDemage d)
{
    return "(" + std::to_string(d.start) + ", " + std::to_string(d.end) + ", " + std::to_string(d.delta) + ", "
           + std::to_string(d.isCosmetic) + ")";
}

// Wrappers made by wrap share one undo manager and one client. Where a test makes several
// wrappers, their damage lands in one list in the order of the edits, which is why the checks read
// changes.back() right after the edit they are about.
class EditableText : public ::testing::Test {
protected:
    pf::Ref<VXString> wrap(pf::Ref<pf::MutableAttributedString> s, bool hasPageAndSection = false)
    {
        // The final false says that the text is not inside a table. hasPageAndSection is turned on
        // where page-style ranges must count as they do in a main text, since that changes the
        // damage of an insertion.
        auto wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            s.get(), undo_.get(), hasPageAndSection, false);
        // The client joins before the wrapper is handed out, so its list holds the damage of the
        // very first edit a test makes.
        wrapper->registerClient(&client_);
        return wrapper;
    }
    // Closes the groups still open and then undoes, so that edits just made can be taken back. One
    // call can cover several edits: the page attribute test makes three changes and gets the first
    // value back with a single step.
    void undoStep()
    {
        undo_->closeAllOpenGroups();
        undo_->undo();
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    RecordingClient client_;
};

TEST_F(EditableText, OnlyTheOutermostEndTellsTheClientsOnce)
{
    auto s = wrap(text({{S("one\rtwo\x03"), nullptr}}));
    s->startModification();
    // Offset 5 lies in the second paragraph, "two" with its end-of-text character, which runs from
    // 4 to 8. The damage is widened to that paragraph and counted in offsets before the edit: 4 to
    // 8, delta 1.
    s->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("X").get(), 5, true, false);
    s->startModification();
    // Removes the "o" of "one\r", which damages 0 to 4 with delta -1. Folded with 4 to 8 and delta
    // 1 from the insertion, this gives 0 to 8 and delta 0.
    s->_removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(0, 1), true, false);
    s->endModification();
    // The inner end brings the nesting from 2 back to 1, so the clients must still have heard
    // nothing. Telling them here would show them a text in the middle of its modification.
    EXPECT_TRUE(client_.changes.empty());
    s->endModification();
    ASSERT_EQ(client_.changes.size(), 1u);
    // The insertion damaged "two" and the removal "one\r": folded, from 0 to
    // the end of "two" before the edits, one unit shorter... and one longer.
    EXPECT_TRUE(damageIs(client_.changes[0], 0, 8, 0)) << shownDamage(client_.changes[0]);
    EXPECT_EQ(s->attributedString()->string(), S("ne\rtXwo\x03"));
    EXPECT_TRUE(damageIs(s->currentDamage(), 0, 8, 0));   // readable until the next modification

    s->startModification();
    s->endModification();
    EXPECT_EQ(client_.changes.size(), 1u);   // nothing recorded, nobody told

    // The gutter line type changes looks and no text, so its damage has delta 0 and the cosmetic
    // flag. It keeps the given range 0 to 2 and is not widened to the paragraph, which ends at 3.
    s->_applySectionAttributeValueRange(kColumnGutterLineTypeOverride, pf::num(1), pf::makeRange(0, 2));
    ASSERT_EQ(client_.changes.size(), 2u);
    EXPECT_TRUE(damageIs(client_.changes[1], 0, 2, 0, true)) << shownDamage(client_.changes[1]);
}

TEST_F(EditableText, AnUnmatchedEndKeepsTheNestingAtZero)
{
    auto s = wrap(text({{S("ab\x03"), nullptr}}));
    LogCapture log;
    // There is no start before this end. The level must stay at 0 and not drop to -1, or the next
    // pair of start and end would no longer run from 0 to 1 and back.
    s->endModification();
    EXPECT_EQ(s->modificationNestingLevel(), 0);
    EXPECT_EQ(log.lines(), QStringList({"(E) Ilegal modification nesting"}));
    // Later changes still clear the log when they start and still notify.
    s->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("c").get(), 2, true, false);
    // The text is "abc" and its end character now, 4 units long, so an insertion at 0 damages 0 to
    // 4 with delta 1. Had the first insertion stayed in the log, the folded delta would be 2.
    s->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("d").get(), 0, true, false);
    ASSERT_EQ(client_.changes.size(), 2u);
    EXPECT_TRUE(damageIs(client_.changes[1], 0, 4, 1)) << shownDamage(client_.changes[1]);
}

TEST_F(EditableText, ReplacingTheEndOfTextTakesOneEndOfTextCharacterOnly)
{
    auto eotAttributes = attrs({{"alignment", pf::num(2)}});
    auto s = wrap(text({{S("ab"), nullptr}, {eotString(), eotAttributes}}));
    LogCapture log;
    // Three refusals in a row: a string that is too long, one unit that is not the end-of-text
    // character, and an empty string. A refusal logs one error and leaves text, attributes, and
    // clients as they were.
    s->_replaceEOTStringDoDemage(pf::AttributedString::create(S("xy")).get(), true);
    s->_replaceEOTStringDoDemage(pf::AttributedString::create(S("x")).get(), true);
    s->_replaceEOTStringDoDemage(pf::AttributedString::create(QString()).get(), true);
    EXPECT_EQ(s->attributedString()->string(), S("ab\x03"));
    EXPECT_TRUE(s->attributesAtIndex(2)->isEqual(eotAttributes.get()));
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_EQ(log.lines().first(), "(E) Should replace only EOT");
    EXPECT_TRUE(client_.changes.empty());

    // The accepted replacement brings its own attributes, here none, so the alignment at index 2
    // disappears. One unit goes for one unit, hence damage 2 to 3 with delta 0, and undo brings
    // the old attributes back.
    s->_replaceEOTStringDoDemage(pf::AttributedString::create(eotString()).get(), true);
    EXPECT_EQ(s->attributesAtIndex(2)->count(), 0u);
    ASSERT_EQ(client_.changes.size(), 1u);
    EXPECT_TRUE(damageIs(client_.changes[0], 2, 3, 0));
    undoStep();
    EXPECT_TRUE(s->attributesAtIndex(2)->isEqual(eotAttributes.get()));
}

TEST_F(EditableText, PrimitivesUndoAndRedoWithDamageOfTheSameShape)
{
    auto original = text({{S("first\r"), attrs({{"alignment", pf::num(1)}})}, {S("second\x03"), nullptr}});
    // The wrapper gets a mutable copy, so original stays unchanged and can serve as the expected
    // text after undo.
    auto s = wrap(original->mutableCopy());
    // The range 3 to 6 is "st\r". Taking the break away joins "fir" to "second", and with the last
    // flag set the damage reaches over both old paragraphs, 0 to 6 and 6 to 13.
    s->_removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(3, 3), true, true);
    EXPECT_EQ(s->attributedString()->string(), S("firsecond\x03"));
    // The removal ends at its paragraph's end: the following paragraph,
    // joined to it, is damaged too.
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 13, -3)) << shownDamage(client_.changes.back());
    // Undo puts the three units back into "firsecond" and its end character, a paragraph of 10
    // units at that moment. The damage is therefore 0 to 10 with delta 3, measured in the joined
    // text.
    undoStep();
    EXPECT_TRUE(s->attributedString()->isEqualToAttributedString(original.get()));
    // The undoing insertion continues a paragraph: it damages that paragraph.
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 10, 3)) << shownDamage(client_.changes.back());
    undo_->redo();
    EXPECT_EQ(s->attributedString()->string(), S("firsecond\x03"));
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 13, -3));

    auto plainRemoval = wrap(original->mutableCopy());
    // The same removal with the last flag off. The damage stops at 6, the end of the paragraph
    // that held the removed units, although "second" is joined to it here as well.
    plainRemoval->_removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(3, 3), true, false);
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 6, -3)) << shownDamage(client_.changes.back());
}

TEST_F(EditableText, InsertionDamageDependsOnTheBreaksAroundIt)
{
    auto s = wrap(text({{S("ab\rcd\x03"), nullptr}}));
    // The new text starts at a paragraph's start and ends with its own break, so no existing
    // paragraph changes. The damage is empty at 0 and carries only the delta of 4.
    s->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create(S("new\r")).get(), 0,
                                                                       true, false);
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 0, 4)) << shownDamage(client_.changes.back());
    // The text reads "new\rab\rcd" and its end character by now, and the last paragraph runs from
    // 7 to 10. Offset 8 is inside it, so that paragraph alone is damaged.
    s->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create(S("x")).get(), 8,
                                                                       true, false);
    EXPECT_TRUE(damageIs(client_.changes.back(), 7, 10, 1)) << shownDamage(client_.changes.back());

    // In the main text a page-style range inserted after a page-style break
    // damages the whole page-style range there.
    auto main = wrap(text({{S("ab\xEF\x94\x81" "cd\xEF\x94\x81" "ef\x03"), nullptr}}), true);
    // The page-style ranges of this text are 0 to 3, 3 to 6 and 6 to 9. Inserting at 3 a range
    // that ends with its own break still damages 3 to 6, where the paragraph case above gave an
    // empty range.
    main->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        pf::AttributedString::create(S("new\xEF\x94\x81")).get(), 3, true, false);
    EXPECT_TRUE(damageIs(client_.changes.back(), 3, 6, 4)) << shownDamage(client_.changes.back());
}

TEST_F(EditableText, WholeTextReplacementDamagesTheOldText)
{
    auto s = wrap(text({{S("abc\x03"), nullptr}}));
    // Damage of a whole replacement runs over the old length, and the delta is new length minus
    // old: 7 - 4 = 3 here, and 2 - 7 = -5 for the next one.
    s->setStringWithUndo(pf::AttributedString::create(S("abcdef\x03")).get());
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 4, 3));
    s->setStringWithUndo(pf::AttributedString::create(S("a\x03")).get());
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 7, -5));
    // Clients hear of this change like the others, as 0 to 2 with delta 0, but it adds nothing to
    // undo. The steps below still end at "abc", the text before the first replacement.
    s->setStringWithoutUndo(pf::AttributedString::create(S("b\x03")).get());
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 2, 0));
    EXPECT_EQ(client_.underlyingChanges, 3);
    undoStep();
    undoStep();
    EXPECT_EQ(s->attributedString()->string(), S("abc\x03"));
}

TEST_F(EditableText, TheEndOfTextFollowsTheLastParagraph)
{
    auto paragraph = attrs({{"alignment", pf::num(1)}, {kCharacterColorKey, pf::num(4)}, {kInlineNoteKey, pf::num(1)}});
    auto s = wrap(text({{S("ab"), paragraph}, {eotString(), nullptr}}));
    // The end-of-text character starts with no attributes and takes over those of the paragraph it
    // closes. The note key is set on "ab" to show that inline objects are left out of the copy,
    // while alignment and color are taken.
    s->_synchronizeEOTForceDemage(false, false);
    pf::Dictionary* eot = s->attributesAtIndex(2);
    EXPECT_EQ(pf::integerValue(eot->objectForKey("alignment")), 1);
    EXPECT_EQ(pf::integerValue(eot->objectForKey(kCharacterColorKey)), 4);
    EXPECT_FALSE(eot->objectForKey(kInlineNoteKey));   // never an inline object on the end

    // Alone after a section break it keeps its own paragraph, character and
    // section attributes, and takes the page attributes of the break.
    auto beforeBreak = attrs({{kPageStyleKey, pf::str("p")}, {kSectionStyleKey, pf::str("s1")}, {"alignment", pf::num(1)}});
    auto own = attrs({{kSectionStyleKey, pf::str("s2")}, {"alignment", pf::num(2)}, {kCharacterColorKey, pf::num(7)}});
    auto alone = wrap(text({{S("a\xEF\x94\x82"), beforeBreak}, {eotString(), own}}));
    // The break is at 1 and the end-of-text character at 2, so no unit of the last section lies
    // before it. Its page style has to come from the break, "p", while section style "s2",
    // alignment 2 and color 7 are its own.
    alone->_synchronizeEOTForceDemage(false, false);
    eot = alone->attributesAtIndex(2);
    EXPECT_EQ(pf::stringValue(eot->objectForKey(kPageStyleKey)), "p");
    EXPECT_EQ(pf::stringValue(eot->objectForKey(kSectionStyleKey)), "s2");
    EXPECT_EQ(pf::integerValue(eot->objectForKey("alignment")), 2);
    EXPECT_EQ(pf::integerValue(eot->objectForKey(kCharacterColorKey)), 7);
    // After a page-style break it keeps its own page attributes (none).
    auto afterPage = wrap(text({{S("a\xEF\x94\x81"), beforeBreak}, {eotString(), own}}));
    afterPage->_synchronizeEOTForceDemage(false, false);
    EXPECT_FALSE(afterPage->attributesAtIndex(2)->objectForKey(kPageStyleKey));

    // A text of the end-of-text character alone is left alone.
    auto ownUndo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    auto only = wrap(text({{eotString(), own}}));
    // A separate undo manager makes canUndo speak for this text alone, because the shared one also
    // serves the wrappers above.
    only->setUndoManager(ownUndo.get());
    only->_synchronizeEOTForceDemage(false, false);
    ownUndo->closeAllOpenGroups();
    EXPECT_FALSE(ownUndo->undoManager()->canUndo());
    EXPECT_EQ(only->copyEffectedRangeForRange(pf::makeRange(0, 0))->string(), eotString());
}

TEST_F(EditableText, RangingAttributesAreRepairedAtTheSeam)
{
    auto first = attrs({{"alignment", pf::num(1)}, {kSectionTagKey, pf::str("T")}});
    auto second = attrs({{"alignment", pf::num(2)}, {kSectionTagKey, pf::str("T")}});
    auto s = wrap(text({{S("ab"), first}, {S("cd\rx"), second}, {S("\xEF\x94\x82"), second}, {S("y\x03"), second}}));
    // Offset 2 is the seam in the middle of the paragraph "abcd\r". The alignment of its
    // beginning, 1, is carried over "cd\r", while "x" at 5 belongs to the next paragraph and keeps
    // 2.
    s->_patchRangingAttributesStartingFromRemoveTrailingFloaters(2, false);
    EXPECT_EQ(pf::integerValue(s->attributedString()->attributeAtIndex("alignment", 3, nullptr)), 1);
    EXPECT_EQ(pf::integerValue(s->attributedString()->attributeAtIndex("alignment", 5, nullptr)), 2);
    // The repaired copy of "cd\r" goes back by removal and insertion, each
    // damaging its paragraphs.
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 7, 0)) << shownDamage(client_.changes.back());
    // After a section break an equal tag is taken off the new section.
    s->_patchRangingAttributesStartingFromRemoveTrailingFloaters(7, false);
    // The section break at 6 ends the old section and keeps its tag. The new section begins at 7,
    // and since its tag equals the one before the break, it is the one that is dropped.
    EXPECT_FALSE(s->attributedString()->attributeAtIndex(kSectionTagKey, 7, nullptr));
    EXPECT_TRUE(s->attributedString()->attributeAtIndex(kSectionTagKey, 6, nullptr));
    undoStep();
    undoStep();
    EXPECT_EQ(pf::integerValue(s->attributedString()->attributeAtIndex("alignment", 3, nullptr)), 2);
}

TEST_F(EditableText, CopyAndReplaceCarriesAttributeChanges)
{
    auto s = wrap(text({{S("abc\rdef\x03"), nullptr}}));
    // Positions in the copy count from the start of the copied range. The range 1 to 3 is "bc", so
    // a color set on 0 to 2 of the copy shows up at index 2 of the text, on the "c".
    auto copy = s->copyEffectedRangeForRange(pf::makeRange(1, 2));
    copy->addAttributeValueRange(kCharacterColorKey, pf::num(3), pf::makeRange(0, 2));
    s->applyEffectedRangeForRangeForceEOTDemage(copy.get(), pf::makeRange(1, 2), false);
    EXPECT_EQ(pf::integerValue(s->attributedString()->attributeAtIndex(kCharacterColorKey, 2, nullptr)), 3);
    EXPECT_EQ(client_.changes.size(), 1u);

    // An empty range stands on the end of text: the attributes reach an
    // empty last paragraph.
    LogCapture log;
    // An empty range is meant for the end of the text, at 7 here. One at 2 is logged as an error,
    // yet the caller still gets a copy with a unit that can carry attributes.
    auto end = s->copyEffectedRangeForRange(pf::makeRange(2, 0));
    EXPECT_EQ(log.lines(), QStringList({"(E) copyEffectedRangeForRange: zero range but not on EOT"}));
    end->addAttributeValueRange("alignment", pf::num(2), pf::makeRange(0, 1));
    s->applyEffectedRangeForRangeForceEOTDemage(end.get(), pf::makeRange(7, 0), false);
    EXPECT_EQ(pf::integerValue(s->attributedString()->attributeAtIndex("alignment", 7, nullptr)), 2);

    // A null value removes the attribute. The range covers all 8 units, so it also clears the
    // alignment just placed on the end-of-text character.
    s->_applyAttributeShallowValueRange("alignment", nullptr, pf::makeRange(0, 8));
    EXPECT_FALSE(s->attributedString()->attributeAtIndex("alignment", 7, nullptr));
}

TEST_F(EditableText, SectionAndPageAttributesUndoToTheirPreviousValue)
{
    auto s = wrap(text({{S("abc"), attrs({{kPageStyleKey, pf::str("old")}})}, {eotString(), nullptr}}));
    s->_applyPageAttributeValueRange(kPageStyleKey, pf::str("new"), pf::makeRange(0, 3));
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 3, 0, false));
    s->_applyPageAttributeValueRange(kFloatingElementsKey, pf::str("floaters"), pf::makeRange(0, 3));
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 3, 0, true));   // looks only
    // The null object removes the attribute and is not stored as a value, so the lookup below
    // finds nothing.
    s->_applyPageAttributeValueRange(kPageStyleKey, pf::Ref<pf::Object>(pf::Null::null()), pf::makeRange(0, 3));
    EXPECT_FALSE(s->attributedString()->attributeAtIndex(kPageStyleKey, 1, nullptr));
    // The page style went from "old" to "new" and then away. One step returns to "old" and not to
    // "new", so the three changes made since the last step are undone together.
    undoStep();
    EXPECT_EQ(pf::stringValue(s->attributedString()->attributeAtIndex(kPageStyleKey, 1, nullptr)), "old");
    // A range whose values differ gets each of them back.
    auto mixed = wrap(text({{S("ab"), attrs({{kSectionStyleKey, pf::str("s1")}})},
                            {S("cd"), attrs({{kSectionStyleKey, pf::str("s2")}})},
                            {S("e\x03"), nullptr}}));
    auto before = pf::dynamicCast<pf::AttributedString>(mixed->attributedString()->copy());
    // The range 0 to 5 covers "ab" with "s1", "cd" with "s2" and "e" with no style. Undo has to
    // restore these three pieces separately, since one saved value for the whole range would lose
    // two of them.
    mixed->_applySectionAttributeValueRange(kSectionStyleKey, pf::str("s3"), pf::makeRange(0, 5));
    undoStep();
    EXPECT_TRUE(mixed->attributedString()->isEqualToAttributedString(before.get()));
    undo_->redo();
    EXPECT_EQ(pf::stringValue(mixed->attributedString()->attributeAtIndex(kSectionStyleKey, 4, nullptr)), "s3");
    const size_t told = client_.changes.size();
    // The very same value changes nothing and registers nothing.
    s->_applySectionAttributeValueRange(kSectionStyleKey, pf::Ref<pf::Object>(pf::Null::null()), pf::makeRange(0, 3));
    EXPECT_EQ(client_.changes.size(), told);
}

TEST_F(EditableText, DamageWithoutAChangeOfText)
{
    auto s = wrap(text({{S("ab\rcd\ref\x03"), nullptr}}));
    // The range 4 to 7 touches "cd\r" and "ef". It is widened to the start of the first paragraph,
    // 3, and to 8, which is where the end-of-text character stands.
    s->demageRenderingAtRange(pf::makeRange(4, 3));
    EXPECT_TRUE(damageIs(client_.changes.back(), 3, 8, 0)) << shownDamage(client_.changes.back());
    s->demageRenderingAtRange(pf::makeRange(4, 0));
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 0, 0));
    // Raw damage is passed on as given: 2 to 5 with delta -2 is not widened to paragraphs, and the
    // text itself is not changed by it.
    s->applyRawDamageDelta(pf::makeRange(2, 3), -2);
    EXPECT_TRUE(damageIs(client_.changes.back(), 2, 5, -2));
    s->noteChanged(nullptr);
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 0, 0));
    EXPECT_FALSE(s->statisticsCacheValid());
}

// A note set where its range ends damages the first break ending that
// range after its reference, or the text's last character when none
// follows; a note whose reference is not in the text damages it all.
TEST_F(EditableText, ANoteSetAtTheEndOfItsRangeDamagesWhereTheRangeEnds)
{
    const pf::Ref<pf::Object> note = pf::str("note");
    const std::u16string_view sectionEnds = u"\uF502\uF501";
    const std::u16string_view rangeEnds = u"\uF501";
    struct Case {
        const char* name;
        QString before, after;   // the text around the reference
        std::u16string_view ends;
        uint64_t damaged;
    };
    // In the first row the reference stands at 3, so the break at 1 is before it and does not
    // count, and the one at 6 is damaged. In the second the reference is at 1, and the section
    // break at 4 is passed over because that row looks for the page range's break alone.
    const Case cases[] = {
        {"the section's break", S("a\uF501b"), S("cd\uF502e\uF501f\x03"), sectionEnds, 6},
        {"the page range's break", S("a"), S("cd\uF502e\uF501f\x03"), rangeEnds, 6},
        {"a section ended by a range's break", S("a"), S("cd\uF501e\uF502f\x03"), sectionEnds, 4},
        {"the document: the last character", S("a"), S("cd\uF502e\x03"), {}, 6},
        {"no break after the reference", S("a\uF502b"), S("cd\x03"), sectionEnds, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = wrap(text({{c.before, nullptr}, {QString(QChar(VXNoteCharacter)), attrs({{kInlineNoteKey, note}})}, {c.after, nullptr}}));
        s->noteSetAtTheEndOfItsRangeChanged(note.get(), c.ends);
        EXPECT_TRUE(damageIs(client_.changes.back(), c.damaged, c.damaged + 1, 0)) << shownDamage(client_.changes.back());
    }
    // This text holds no reference to the note. The damage is then 0, 0, 0, the same that
    // noteChanged sends.
    auto s = wrap(text({{S("ab\uF502c\x03"), nullptr}}));
    s->noteSetAtTheEndOfItsRangeChanged(note.get(), sectionEnds);
    EXPECT_TRUE(damageIs(client_.changes.back(), 0, 0, 0)) << shownDamage(client_.changes.back());
}

TEST_F(EditableText, ClientsCookiesAndWrapping)
{
    auto s = wrap(text({{S("a\x03"), nullptr}}));
    RecordingClient twice;
    // Registrations are counted, not merged: a client registered twice hears one change twice.
    // Unregistering takes off one of them, so the next change adds one more, 2 + 1 = 3.
    s->registerClient(&twice);
    s->registerClient(&twice);
    s->noteChanged(nullptr);
    EXPECT_EQ(twice.changes.size(), 2u);
    s->unregisterClient(&twice);
    s->noteChanged(nullptr);
    EXPECT_EQ(twice.changes.size(), 3u);
    s->unregisterClient(&twice);
    s->unregisterClient(&twice);   // not registered: ignored
    s->flushChangesWithoutUndo();
    EXPECT_EQ(client_.flushes, 1);
    EXPECT_EQ(twice.flushes, 0);

    s->setCookieForKey(pf::str("v"), "k");
    EXPECT_EQ(pf::stringValue(s->cookieForKey("k")), "v");
    EXPECT_EQ(s->cookieForKey("other"), nullptr);

    auto empty = pf::MutableAttributedString::create();
    // The wrapper adds the end-of-text character that an empty text lacks, and detaching takes it
    // off again. A text that arrives with its own end character keeps it, as the "x" case shows.
    auto wrapper = VXString::initByWrappingMutableAttributedStringInsideTable(empty.get(), false);
    EXPECT_EQ(wrapper->attributedString()->string(), eotString());
    EXPECT_EQ(wrapper->detachMutableAttributedString()->length(), 0u);
    auto complete = text({{S("x\x03"), nullptr}});
    EXPECT_EQ(VXString::initByWrappingMutableAttributedStringInsideTable(complete.get(), false)
                  ->detachMutableAttributedString()->string(),
              S("x\x03"));
}

// A text with a table of two cells at offset 1.
class EnclosingText : public EditableText {
protected:
    // The placeholder at offset 1 carries the row group as its attribute. Around it stand "a" at 0
    // and "b" at 2.
    void SetUp() override
    {
        rowGroup_ = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{"one", "two"});
        s_ = wrap(text({{S("a"), nullptr}, {u(0xF401), attrs({{kInlineTableRowGroupKey, rowGroup_}})}, {S("b\x03"), nullptr}}));
    }
    // Looks the row group up in the text on each call. Editing a cell puts a copy in place of the
    // original, so rowGroup_ stays the first object while this returns the one in use.
    TestRowGroup* currentRowGroup() const
    {
        return pf::as<TestRowGroup>(s_->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    }

    pf::Ref<TestRowGroup> rowGroup_;
    pf::Ref<VXString> s_;
};

TEST_F(EnclosingText, OnePassCopiesATableOnceAsOneUndoableChange)
{
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    auto first = s_->editableVXStringEnclosingTextLocationAccessCache(VXTextLocationMakeTableCell(1, 0, 0), &cache);
    // The cell is another one but the table and the cache are the same, so the copy made by the
    // first call is used again. Without that, the second copy would replace the first and the
    // wrapper got before would edit a table no longer in the text.
    auto second = s_->editableVXStringEnclosingTextLocationAccessCache(VXTextLocationMakeTableCell(1, 1, 0), &cache);
    EXPECT_EQ(rowGroup_->copies, 1);
    EXPECT_NE(currentRowGroup(), rowGroup_.get());
    EXPECT_EQ(client_.changes.size(), 1u);
    first->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("1").get(), 0, true, false);
    second->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("2").get(), 0, true, false);
    EXPECT_EQ(currentRowGroup()->cellText(0), "1one" + eotString());
    EXPECT_EQ(currentRowGroup()->cellText(1), "2two" + eotString());
    EXPECT_EQ(rowGroup_->cellText(0), "one" + eotString());   // the original, held by undo, is untouched
    // One step takes back both cell edits and the swap of the row group. The text then holds the
    // original object again, the same pointer and not an equal copy.
    undoStep();
    EXPECT_EQ(currentRowGroup(), rowGroup_.get());
    EXPECT_EQ(s_->editableVXStringEnclosingTextLocationAccessCache(VXTextLocationMakePlain(0), nullptr).get(), s_.get());

    // A new cache starts a new pass. The earlier one was filled with the copy that undo has just
    // taken out of the text.
    VXTextLocationAccessCache direct;
    VXTextLocationAccessCacheInit(&direct);
    pf::MutableAttributedString* cellText =
        mutableAttributedStringEnclosingTextLocationAccessCache(s_->attributedString(), VXTextLocationMakeTableCell(1, 1, 0), &direct);
    ASSERT_TRUE(cellText);
    EXPECT_EQ(cellText->string(), "two" + eotString());
    EXPECT_EQ(mutableAttributedStringEnclosingTextLocationAccessCache(s_->attributedString(),
                                                                      VXTextLocationMakeTableCell(1, 0, 0), &direct),
              currentRowGroup()->cellAtIndex(0)->contents());
    // The original is in the text again after the undo, so this pass had to copy it once more: 1 +
    // 1 = 2. The second lookup through the same cache adds no copy.
    EXPECT_EQ(rowGroup_->copies, 2);
}

TEST_F(EnclosingText, AOneOffCellWrapperWritesItselfBack)
{
    auto cell = s_->oneOffAutoUpdatingVXStringEnclosingTextLocation(VXTextLocationMakeTableCell(1, 1, 2));
    ASSERT_TRUE(cell && cell.get() != s_.get());
    EXPECT_TRUE(cell->attributedString()->attributeAtIndex("shown", 0, nullptr));   // the text as shown
    // The edit goes to the cell's wrapper, and the enclosing text receives it as one change that
    // can be undone. The stored cell takes "two!" without the "shown" attribute, which belongs to
    // the displayed form.
    cell->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(pf::AttributedString::create("!").get(), 3, true, false);
    EXPECT_EQ(currentRowGroup()->cellText(1), "two!" + eotString());
    EXPECT_FALSE(currentRowGroup()->cellAtIndex(1)->contents()->attributeAtIndex("shown", 0, nullptr));
    EXPECT_EQ(client_.changes.size(), 1u);
    undoStep();
    EXPECT_EQ(currentRowGroup()->cellText(1), "two" + eotString());

    // Flushing writes in place, without undo, and drops the shown form.
    cell->attributedString()->replaceCharactersInRangeWithString(pf::makeRange(0, 0), "~");
    cell->flushChangesWithoutUndo();
    EXPECT_EQ(currentRowGroup()->cellText(1).left(1), "~");
    EXPECT_EQ(currentRowGroup()->unrendered, std::vector<uint64_t>({1}));
    EXPECT_EQ(s_->oneOffAutoUpdatingVXStringEnclosingTextLocation(VXTextLocationMakePlain(2)).get(), s_.get());
}

class TestNote : public pf::Object, public VXNoteInterface {
public:
    explicit TestNote(pf::Ref<VXString> wrapper) : wrapper_(std::move(wrapper)) {}
    VXString* vxStringWrapper() override { return wrapper_.get(); }
    uint64_t runtimeID() const override { return 7; }
    pf::MutableAttributedString* skankyGetMutableAttributedString() const override
    {
        return wrapper_->skankyGetMutableAttributedString();
    }

private:
    pf::Ref<VXString> wrapper_;
};

class TestNoteFinder : public VXDocumentPartNoteFinder {
public:
    // Returns a borrowed pointer to the note that the finder holds, or null for an ID other than
    // 7. The text argument plays no part.
    pf::Object* noteObjectWithDocumentPart(const pf::AttributedString*, VXDocumentPart* part) override
    {
        return part->notePointer().runtimeID == 7 ? note.get() : nullptr;
    }
    pf::Ref<TestNote> note;
};

TEST_F(EnclosingText, DocumentPartsChooseTheWrapper)
{
    auto noteText = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(
        text({{S("note\x03"), nullptr}}).get(), nullptr, false, false);
    TestNoteFinder finder;
    finder.note = pf::make<TestNote>(noteText);
    // The optional lets the test end the scope before the function does. As it is declared after
    // finder, it is also destroyed first if an assertion leaves early, so the scope does not
    // outlive the object it points to.
    std::optional<VXServiceScope<VXDocumentPartNoteFinder>> finderScope(std::in_place, &finder);
    auto note = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(7, VXTextLocationMakePlain(1)));
    EXPECT_EQ(s_->editableVXStringEnclosingDocumentPartTextLocationAccessCache(note.get(), VXTextLocationMakePlain(0), nullptr).get(),
              noteText.get());
    auto unknown = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(8, VXTextLocationMakePlain(1)));
    // The finder knows no note 8 and answers null. The result is then null too, and not the
    // enclosing text as in the header case below.
    EXPECT_FALSE(s_->editableVXStringEnclosingDocumentPartTextLocationAccessCache(unknown.get(), VXTextLocationMakePlain(0), nullptr));
    finderScope.reset();

    EXPECT_EQ(s_->editableVXStringEnclosingDocumentPartTextLocationAccessCache(VXDocumentPart::mainColumnPart().get(),
                                                                               VXTextLocationMakePlain(0), nullptr)
                  .get(),
              s_.get());
    LogCapture log;
    auto header = VXDocumentPart::documentPartWithHooterTypeIndexPageRangeStart(2, 0);
    // A header is not a part this lookup expects. It logs an error and falls back to the text
    // itself, so a caller gets a usable wrapper for a part that is not its own.
    EXPECT_EQ(s_->editableVXStringEnclosingDocumentPartTextLocationAccessCache(header.get(), VXTextLocationMakePlain(0), nullptr).get(),
              s_.get());
    EXPECT_EQ(log.lines(), QStringList({"(E) enclosingVXStringForDocumentPart:textLocation: unexpected document part 2"}));
}

} // namespace
