// Find and replace-all inside the selection: only matches wholly inside it,
// a repeated find going on through the selection first searched while
// replacements change its length, and a replace-all that changes nothing
// outside the selection and is undone to the saved bytes.

#include "find/document/VXDocumentSearch.h"
#include "find/tests/DocumentModelFixture.h"

#include <gtest/gtest.h>

// PCRE2's header refuses to compile unless this is defined first, and 16 makes the plain names
// such as pcre2_match mean the 16-bit functions. They read the UTF-16 units of a QString directly,
// so PCRE2's offsets can be compared with fine ranges without conversion.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <random>

using namespace findtest;

namespace {

using DocumentSelectionSearchTest = DocumentModelTest;

// "cat" at 0, 6, 12 and 18, then a second paragraph "cat".
constexpr const char* kCats = "cat a cat b cat c cat\rcat";

// A null range gives "none", so the end of a search can stand in a list of expected steps like any
// match. Only the part and the fine range are written, so a range inside a table cell needs its
// own checks for the cell.
std::string where(const VXDocumentTextRange* range)
{
    if (!range)
        return "none";
    const char* kind = range->documentPart()->isMainColumn() ? "main" : range->documentPart()->isNoteType() ? "note" : "?";
    return std::string(kind) + "@" + std::to_string(range->fineRange().location) + ":" +
           std::to_string(range->fineRange().length);
}

// The length is the second argument, not the end: mainRange(2, 18) is the selection [2, 20).
pf::Ref<VXDocumentTextRange> mainRange(uint64_t location, uint64_t length)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(location, length));
}

} // namespace

// The selection [2, 20) holds the cats at 6 and 12; the one at 0 starts
// before it and the one at 18 reaches past its end.
TEST_F(DocumentSelectionSearchTest, FindInTheSelectionFindsWhatLiesWhollyInsideItInBothDirections)
{
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(kCats, delegate_.getDefaultStyleSet().get()).get());
    const auto cat = root({lit("cat")});
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        // A search remembers its last match and the selection it is going through, so each
        // direction starts with a new one.
        auto search = VXDocumentSearch::initWithDocumentModel(model.get());
        pf::Ref<VXDocumentTextRange> selection = mainRange(2, 18);
        std::vector<std::string> found;
        // Each match becomes the next call's selection, as it would in an editor. The search has
        // to know it as its own last match and go on through [2, 20); taken as a new selection,
        // the three characters at 6 would only give themselves again. The limit of four ends the
        // loop even if the search never returns null.
        for (int i = 0; i < 4 && selection; ++i) {
            selection = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
                *cat, nullptr, 0, VXMatchLocationSelection, selection.get(), backwards);
            // Recorded before the loop condition sees the null, so that "none" is the last entry
            // in both directions.
            found.push_back(where(selection.get()));
        }
        const std::vector<std::string> expected =
            backwards ? std::vector<std::string>{"main@12:3", "main@6:3", "none"}
                      : std::vector<std::string>{"main@6:3", "main@12:3", "none"};
        EXPECT_EQ(found, expected);
    }
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    // The caret stands right before the cat at 6, so the null comes from the empty selection and
    // not from a lack of text to match.
    EXPECT_FALSE(search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
        *cat, nullptr, 0, VXMatchLocationSelection, mainRange(6, 0).get(), false))
        << "a caret is no selection";
}

// After each replacement the controller selects the replacement; the next
// find goes on after it, through the selection first searched, whose end
// moved with the replacements: the cat at 18 (now 22) still reaches past it.
TEST_F(DocumentSelectionSearchTest, ARepeatedFindGoesOnThroughTheSelectionWhileReplacementsChangeItsLength)
{
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(kCats, delegate_.getDefaultStyleSet().get()).get());
    const auto cat = root({lit("cat")});
    const auto tiger = root({lit("tiger")});
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    pf::Ref<VXDocumentTextRange> selection = mainRange(2, 18);
    std::vector<std::string> steps;
    // Each replacement adds two characters. The first tiger moves the selection's end from 20 to
    // 22 and the next cat from 12 to 14; the second moves the end to 24 and the last cat to 22,
    // where it ends at 25 and is left alone.
    for (int i = 0; i < 4; ++i) {
        pf::Ref<VXDocumentTextRange> found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
            *cat, nullptr, 0, VXMatchLocationSelection, selection.get(), false);
        steps.push_back(where(found.get()));
        if (!found)
            break;
        // The replacement must directly follow the find, since only the match found last can be
        // replaced. The range returned covers the new word, and passing it on is what lets the
        // next find continue behind it.
        selection = search->replaceRangeWithRegexAttributes(found.get(), *tiger, nullptr);
        ASSERT_TRUE(selection);
        steps.push_back("replaced " + where(selection.get()));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"main@6:3", "replaced main@6:5", "main@14:3", "replaced main@14:5", "none"}));
    // The first 25 characters are the whole first paragraph after two replacements, up to but
    // without the paragraph break.
    EXPECT_EQ(model->mainTextString()->string().left(25), QStringLiteral("cat a tiger b tiger c cat"));
}

// Replace-all in a selection of the main text (longer replacements, plain
// and tracked) and of a note: only matches wholly inside are replaced, the
// text before and after the selection keeps every character and attribute,
// and one undo gives back the saved package, one redo the replaced one.
TEST_F(DocumentSelectionSearchTest, ReplaceAllInTheSelectionChangesNothingOutsideItAndIsOneUndoStep)
{
    // One run of the test. With tracking the old word stays in the text as a deletion in front of
    // the new one, so "cat" becomes "cattiger" and the text grows by five characters a match
    // instead of two.
    struct Case {
        const char* name;
        bool inNote;
        bool tracked;
        uint64_t replacements;
        QString shown;   // the part's text afterwards, deletions kept
    };
    const Case cases[] = {
        {"main text", false, false, 2, QStringLiteral("cat a tiger b tiger c cat\rcat")},
        {"tracked main text", false, true, 2, QStringLiteral("cat a cattiger b cattiger c cat\rcat")},
        {"a note", true, false, 1, QStringLiteral("a tiger")},
    };
    const auto cat = root({lit("cat")});
    const auto tiger = root({lit("tiger")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXTarsinDocumentModel> model = c.inNote ? modelWithNote()
                                                        : VXTarsinDocumentModel::initWithText(structurestest::textModelMainText(
                                                              kCats, delegate_.getDefaultStyleSet().get()).get());
        if (c.tracked) {
            model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
            // The author, made on first use, stays in the author list.
            ASSERT_TRUE(model->changeAuthor());
        }
        // Ends the undo group of the setup, so that the single undo below takes back the
        // replacements and nothing done before them.
        model->undoManager()->closeAllOpenGroups();
        auto search = VXDocumentSearch::initWithDocumentModel(model.get());
        pf::Ref<VXDocumentTextRange> selection = mainRange(2, 18);
        if (c.inNote) {
            // The note's whole text, found as the document search names it.
            pf::Ref<VXDocumentTextRange> inNote;
            // The finds go through the main text before they reach the note, at the third match.
            // Starting from a found range gives a selection that names the right note; only its
            // fine range is then widened to [0, 5), the whole of "a cat".
            for (int i = 0; i < 3 && (!inNote || !inNote->documentPart()->isNoteType()); ++i)
                inNote = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
                    *cat, nullptr, 0, VXMatchLocationAll, inNote.get(), false);
            ASSERT_TRUE(inNote && inNote->documentPart()->isNoteType());
            selection = inNote->documentTextRangeBySettingFineRange(pf::makeRange(0, 5));
        }
        // Kept from before the replacement, to compare with the text on both sides of the
        // selection afterwards.
        const pf::Ref<pf::AttributedString> text = model->stringForDocumentPart(selection->documentPart());
        const pf::Range selected = selection->fineRange();
        const QByteArray before = savedPackage(model.get());

        const VXDocumentReplaceAllResult result =
            search->replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                *cat, selection.get(), nullptr, 0, VXMatchLocationSelection, *tiger, nullptr);
        // Without closing the group here, the undo below would not have a finished step of its own
        // to take back.
        model->undoManager()->closeAllOpenGroups();
        EXPECT_EQ(result.replacements, c.replacements);
        EXPECT_EQ(result.status, VXRegexSearchResult::Found);
        const pf::Ref<pf::AttributedString> now = model->stringForDocumentPart(selection->documentPart());
        // U+0003 characters are left out of the comparison, so the expected texts hold only the
        // visible ones.
        EXPECT_EQ(now->string().remove(QChar(0x0003)), c.shown);
        // The lengths are unsigned, so this relies on every case making the text longer. In the
        // untracked main text two cats become tigers, grown is 4, and the tail that began at 20 is
        // looked for at 24.
        const uint64_t grown = now->length() - text->length();
        const pf::Range tail = pf::makeRange(pf::maxRange(selected), text->length() - pf::maxRange(selected));
        // Comparing attributed strings also catches a changed style or a change mark that strays
        // outside the selection, which the plain text above would not show.
        EXPECT_TRUE(now->attributedSubstringFromRange(pf::makeRange(0, selected.location))
                        ->isEqualToAttributedString(text->attributedSubstringFromRange(pf::makeRange(0, selected.location)).get()));
        EXPECT_TRUE(now->attributedSubstringFromRange(pf::makeRange(tail.location + grown, tail.length))
                        ->isEqualToAttributedString(text->attributedSubstringFromRange(tail).get()))
            << "the text after the selection";
        if (c.tracked) {
            // Index 9 is the "t" of the first tiger: "cat a " takes 0 to 5 and the deleted cat 6
            // to 8.
            auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
                now->attributeAtIndex(kCharacterInsertionKey, 9, nullptr));
            EXPECT_EQ(insertion ? insertion->author() : nullptr, model->changeAuthor());
        }
        const QByteArray after = savedPackage(model.get());
        // Makes sure the saved package shows the replacement at all; otherwise the undo and redo
        // checks would pass without proving anything.
        EXPECT_FALSE(after == before);
        model->undoManager()->undo();
        EXPECT_TRUE(savedPackage(model.get()) == before);
        model->undoManager()->redo();
        EXPECT_TRUE(savedPackage(model.get()) == after);
    }
}

// Covers a caret in front of a cat, the selection [1, 7), which cuts into the cats at 0 and 6
// without holding either, and no selection at all. None may fall back to searching the whole text.
TEST_F(DocumentSelectionSearchTest, AReplaceAllWithoutASelectionOrMatchChangesNothing)
{
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(kCats, delegate_.getDefaultStyleSet().get()).get());
    model->undoManager()->closeAllOpenGroups();
    const QByteArray before = savedPackage(model.get());
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    const auto cat = root({lit("cat")});
    for (const auto& selection : {mainRange(6, 0), mainRange(1, 6), pf::Ref<VXDocumentTextRange>()}) {
        const VXDocumentReplaceAllResult result =
            search->replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                *cat, selection.get(), nullptr, 0, VXMatchLocationSelection, *root({lit("dog")}), nullptr);
        EXPECT_EQ(result.replacements, 0u);
    }
    EXPECT_TRUE(savedPackage(model.get()) == before);
    // Equal bytes alone would not reveal an empty undo step, which the user would meet as an undo
    // that does nothing.
    EXPECT_FALSE(model->undoManager()->undoManager()->canUndo());
}

// Stepping find-in-selection through generated texts and selections gives
// PCRE2's matches from the selection's start, as long as they lie wholly
// inside the selection: the first that does not ends the steps.
TEST_F(DocumentSelectionSearchTest, SteppingThroughTheSelectionGivesPcre2sMatchesInsideIt)
{
    // The same expression twice, as the search's own tree and as a PCRE2 pattern; a change to one
    // needs the same change to the other. Each must match at least one character, because the
    // PCRE2 loop below continues at the end of the last match and would stand still on an empty
    // one.
    struct Expression {
        pf::Ref<VXRegexGroup> ours;
        const char* pattern;
    };
    const Expression expressions[] = {{root({lit("ab")}), "ab"},
                                      {root({set("ab", 2, 3)}), "[ab]{2,3}"},
                                      {root({lit("b"), orSep(), lit("aa")}), "b|aa"}};
    // The fixed seed and the plain remainders give the same texts and selections on every run and
    // platform, so a failing trace can be repeated.
    std::mt19937_64 random(20261229);
    const QString letters = QStringLiteral("ab ");
    int steps = 0;
    for (int t = 0; t < 150; ++t) {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += letters[qsizetype(random() % 3)];
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(text, delegate_.getDefaultStyleSet().get()).get());
        const uint64_t start = random() % 30;
        // Never empty and never past the 40 characters: a start of 29 leaves lengths from 1 to 11.
        const uint64_t length = 1 + random() % (40 - start);
        for (const Expression& expression : expressions) {
            SCOPED_TRACE(text.toStdString() + " selected " + std::to_string(start) + "+" + std::to_string(length) + " " +
                         expression.pattern);
            int error = 0;
            PCRE2_SIZE errorOffset = 0;
            pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(QString::fromLatin1(expression.pattern).utf16()),
                                             PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP, &error, &errorOffset, nullptr);
            ASSERT_TRUE(code);
            pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
            std::vector<std::string> theirs;
            for (PCRE2_SIZE at = start;;) {
                // The whole text is the subject, not just the selection, so a match may run past
                // the selection's end and be seen to do so.
                if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()), at, 0, data, nullptr) <= 0)
                    break;
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
                // A shorter match that would fit is not tried. With [ab]{2,3} on "ababab" selected
                // 0+5, the first match is 0 to 3 and the next 3 to 6, which ends the steps
                // although "ba" at 3 would lie inside.
                if (ov[1] > start + length)
                    break;
                theirs.push_back("main@" + std::to_string(ov[0]) + ":" + std::to_string(ov[1] - ov[0]));
                at = ov[1];
            }
            pcre2_match_data_free(data);
            pcre2_code_free(code);

            auto search = VXDocumentSearch::initWithDocumentModel(model.get());
            std::vector<std::string> ours;
            pf::Ref<VXDocumentTextRange> selection = mainRange(start, length);
            // When the selection is exactly one match, the first find returns that same range. The
            // next call must then treat it as the last match and return null, or this loop would
            // not end.
            while ((selection = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
                        *expression.ours, nullptr, 0, VXMatchLocationSelection, selection.get(), false)))
                ours.push_back(where(selection.get()));
            EXPECT_EQ(ours, theirs);
            steps += int(ours.size());
        }
    }
    // Two empty lists are equal too, so this makes sure that the 450 comparisons really stepped
    // through matches.
    EXPECT_GT(steps, 300);
}

// A selection inside a table cell: find stays in the cell's selected
// stretch, and replace-all there changes that cell alone, one undo step.
TEST_F(DocumentSelectionSearchTest, ASelectionInATableCellIsSearchedAndReplacedInThatCellAlone)
{
    auto model = modelWithNote();
    VXTableRowGroupArray table =
        tabletest::makeTextTable(tabletest::makeDefinition(nullptr), {{"cat cat", "cow cat"}, {"a cat"}});
    pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
    // The table goes in front of the note model's text and takes the attributes found at its
    // start. Each row is a single character of the main text, so the two rows are at 0 and 1 and
    // the cells' words are not part of the main string.
    text->replaceCharactersInRangeWithAttributedString(
        pf::makeRange(0, 0),
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(table, text->attributesAtIndex(0, nullptr)).get());
    model->mainTextWrapper()->setString(text.get());
    model->undoManager()->closeAllOpenGroups();
    // The offset and length count in the cell's own text; the leading 0 is the place of the first
    // row in the main text.
    const auto inCell = [](uint64_t cell, uint64_t offset, uint64_t length) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(0, cell, offset), length));
    };
    const auto cat = root({lit("cat")});
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    // The selection [0, 5) of "cat cat" holds the first cat and only the first letter of the
    // second, which ends at 7.
    pf::Ref<VXDocumentTextRange> found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
        *cat, nullptr, 0, VXMatchLocationSelection, inCell(0, 0, 5).get(), false);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->inTableCell());
    EXPECT_EQ(found->cellIndex(), 0u);
    EXPECT_EQ(found->fineRange(), pf::makeRange(0, 3));
    EXPECT_FALSE(search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
        *cat, nullptr, 0, VXMatchLocationSelection, found.get(), false))
        << "the cat at 4 reaches past the selection";

    const QByteArray before = savedPackage(model.get());
    // The same search object now gets a selection in another cell, so the selection remembered
    // from cell 0 must not take part. All of "cow cat" is selected, and only its cat at 4 changes.
    const VXDocumentReplaceAllResult result =
        search->replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            *cat, inCell(1, 0, 7).get(), nullptr, 0, VXMatchLocationSelection, *root({lit("dog")}), nullptr);
    model->undoManager()->closeAllOpenGroups();
    EXPECT_EQ(result.replacements, 1u);
    // Both rows are read again after the replacement, to show that the neighbouring cell and the
    // other row kept their cats.
    auto* first = dynamic_cast<VXNewTableRowGroup*>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
    auto* second = dynamic_cast<VXNewTableRowGroup*>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->cellAtIndex(0)->contents()->string().startsWith("cat cat"));
    EXPECT_TRUE(first->cellAtIndex(1)->contents()->string().startsWith("cow dog"));
    EXPECT_TRUE(second->cellAtIndex(0)->contents()->string().startsWith("a cat"));
    // The main string still has its own cat and no dog, so the replacement reached the cell's text
    // without touching the text around the table.
    EXPECT_TRUE(model->mainTextString()->string().contains("the cat") && !model->mainTextString()->string().contains("dog"))
        << "the text after the table";
    model->undoManager()->undo();
    EXPECT_TRUE(savedPackage(model.get()) == before);
}
