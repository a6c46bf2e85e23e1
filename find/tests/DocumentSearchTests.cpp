// Find next over a whole document: every kind of text in order forwards and
// in the reverse order backwards, the wrap of a new search, the restart of a
// repeated one that failed, and a stopped search told from "not found".

#include "find/document/VXDocumentSearch.h"
#include "find/tests/DocumentModelFixture.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

using DocumentSearchTest = DocumentModelTest;

// Where a found range lies, by the kind of its part, and its words.
std::string describe(VXTarsinDocumentModel* model, const VXDocumentTextRange* range)
{
    if (!range)
        return "none";
    static const char* const kinds[] = {"?", "main", "header", "footer", "note", "symbol", "floating"};
    const VXDocumentPart* part = range->documentPart();
    std::string kind = part && part->type() >= 1 && part->type() <= 6 ? kinds[part->type()] : "?";
    if (VXTextLocationInlineType(range->location()) != kILT_None)
        kind += "+inline" + std::to_string(VXTextLocationInlineType(range->location()));
    (void)model;
    return kind + "@" + std::to_string(VXTextLocationGetFineOffset(range->location())) + ":" + std::to_string(range->length());
}

} // namespace

TEST_F(DocumentSearchTest, FindNextVisitsEveryTextInOrderAndBackwardsInTheReverseOrder)
{
    auto model = modelWithNestedTexts();
    addNote(model.get(), 0, "note zebra");
    const auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    const auto zebra = root({lit("zebra")});
    // The main text holds the note's placeholder, so its own "zebra" is at 1.
    const std::vector<std::string> forwards = {
        "main@1:5",          "main+inline1@6:5",      "main+inline2@0:5", "main+inline6@2:5",
        "main+inline14@6:5", "note@5:5",              "header@5:5",       "footer@5:5",
        "floating+inline14@9:5"};
    std::vector<std::string> seen;
    pf::Ref<VXDocumentTextRange> at;
    for (size_t i = 0; i < forwards.size() + 2; ++i) {
        at = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
            *zebra, nullptr, 0, VXMatchLocationAll, at.get(), false);
        seen.push_back(describe(model.get(), at.get()));
    }
    // After the last one the repeated search finds nothing (and records no
    // range); the search after it is a new one and wraps to the first.
    std::vector<std::string> expected = forwards;
    expected.push_back("none");
    expected.push_back(forwards.front());
    EXPECT_EQ(seen, expected);

    seen.clear();
    at = nullptr;
    for (size_t i = 0; i < forwards.size(); ++i) {
        at = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
            *zebra, nullptr, 0, VXMatchLocationAll, at.get(), true);
        seen.push_back(describe(model.get(), at.get()));
    }
    EXPECT_EQ(seen, std::vector<std::string>(forwards.rbegin(), forwards.rend()));
    EXPECT_EQ(search->lastStatus(), VXRegexSearchResult::Found);
}

TEST_F(DocumentSearchTest, ANewSearchWrapsOnceAndFromTopStartsAtTheTop)
{
    auto model = modelWithNestedTexts();
    const auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    const auto zebra = root({lit("zebra")});
    // A selection at the end of the main text: a new search of the main
    // text alone wraps to its first "zebra".
    const auto end = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(model->mainTextString()->length() - 1), 0));
    auto found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *zebra, nullptr, 0, VXMatchLocationMainText, end.get(), false);
    EXPECT_EQ(describe(model.get(), found.get()), "main@0:5");
    // From the first match, the headers and footers only: the header, then
    // the footer; "from-top" makes a new search start at the top again.
    found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *zebra, nullptr, 0, VXMatchLocationHeadersAndFooters, found.get(), false);
    EXPECT_EQ(describe(model.get(), found.get()), "header@5:5");
    found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *zebra, nullptr, 0, VXMatchLocationHeadersAndFooters, found.get(), false);
    EXPECT_EQ(describe(model.get(), found.get()), "footer@5:5");
    found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *zebra, nullptr, VXMatchSearchFromTop, VXMatchLocationHeadersAndFooters, found.get(), false);
    EXPECT_EQ(describe(model.get(), found.get()), "header@5:5");
    // Nothing anywhere: none, and the failure is recorded.
    found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *root({lit("gnu")}), nullptr, 0, VXMatchLocationAll, found.get(), false);
    EXPECT_FALSE(found);
    EXPECT_TRUE(search->lastSearchFailed());
    EXPECT_EQ(search->lastStatus(), VXRegexSearchResult::NotFound);
}

TEST_F(DocumentSearchTest, AStoppedSearchEndsTheFindAndTheNextSearchWorks)
{
    auto model = modelWithNestedTexts();
    addNote(model.get(), 0, QString(30000, QChar('a')));
    const auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    // (a*)*q explodes on the note's a's: the find stops there, with the
    // reason, instead of going on to the headers.
    const auto found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *root({group({set("a", 0, 0)}, 0, 0), lit("q")}), nullptr, 0, VXMatchLocationAll, nullptr, false);
    EXPECT_FALSE(found);
    EXPECT_EQ(search->lastStatus(), VXRegexSearchResult::Stopped);
    EXPECT_EQ(search->lastReason(), kVXRegexStoppedMessage);
    const auto next = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
        *root({lit("head")}), nullptr, 0, VXMatchLocationAll, nullptr, false);
    EXPECT_EQ(describe(model.get(), next.get()), "header@0:4");
    EXPECT_EQ(search->lastStatus(), VXRegexSearchResult::Found);
}

// The author of the tracked insertion holding an autotitle, citation or
// hyperlink answers for ranges inside it; plain text and objects inserted
// without tracking have none.
TEST_F(DocumentSearchTest, TheEnclosingChangeAuthorIsTheOneWhoInsertedTheObject)
{
    auto model = modelWithNestedTexts();
    const pf::MutableAttributedString* live = model->mainTextString();
    const uint64_t title = 7, link = 12;
    ASSERT_TRUE(live->attributeAtIndex(kInlineAutotitleKey, title, nullptr));
    ASSERT_TRUE(live->attributeAtIndex(kHyperlinkKey, link, nullptr));
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(QStringLiteral("Lee"), VXAuthorColor::authorColorWithValue(3), 9, true);
    pf::Ref<pf::MutableAttributedString> text = live->mutableCopy();
    text->addAttributeValueRange(
        kCharacterInsertionKey,
        VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeInsertion, false, author.get(), 2.5),
        pf::makeRange(link, 1));
    model->mainTextWrapper()->setString(text.get());
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    const auto in = [](VXInlineLocationType type, uint64_t at) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(type, 2, VXTextLocationMakePlain(at)), 3));
    };
    EXPECT_EQ(search->enclosingChangeAuthorForDocumentTextRange(in(kILT_Hyperlink, link).get()), author.get());
    EXPECT_EQ(search->enclosingChangeAuthorForDocumentTextRange(in(kILT_Autotitle, title).get()), nullptr) << "not tracked";
    EXPECT_EQ(search->enclosingChangeAuthorForDocumentTextRange(
                  VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                      VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(link), 1))
                      .get()),
              nullptr)
        << "the placeholder itself is no range inside the object";
    EXPECT_EQ(search->enclosingChangeAuthorForDocumentTextRange(nullptr), nullptr);
}

// Replacing the match found last, in the main text and in a note: one undo
// step each, undo giving back the saved bytes; with tracking on the
// replacement is the author's change. A range that is no longer the last
// match, or the match already replaced, replaces nothing.
TEST_F(DocumentSearchTest, ReplacingTheLastMatchIsOneUndoableChange)
{
    struct Case {
        const char* name;
        bool tracked;
        int finds;   // find next so often from the start
        std::string foundAt;
    };
    const auto cat = root({lit("cat")});
    const auto dog = root({lit("dog")});
    for (const Case& c : {Case{"main text", false, 1, "main@4:3"}, Case{"a note", false, 3, "note@2:3"},
                          Case{"tracked main text", true, 1, "main@4:3"}}) {
        SCOPED_TRACE(c.name);
        auto model = modelWithNote();
        if (c.tracked) {
            model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
            ASSERT_TRUE(model->changeAuthor());
        }
        model->undoManager()->closeAllOpenGroups();
        const QByteArray before = savedPackage(model.get());
        auto search = VXDocumentSearch::initWithDocumentModel(model.get());
        pf::Ref<VXDocumentTextRange> found;
        for (int i = 0; i < c.finds; ++i)
            found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
                *cat, nullptr, 0, VXMatchLocationAll, found.get(), false);
        ASSERT_EQ(describe(model.get(), found.get()), c.foundAt);
        const auto moved = found->documentTextRangeBySettingFineRange(pf::makeRange(0, 3));
        EXPECT_FALSE(search->replaceRangeWithRegexAttributes(moved.get(), *dog, nullptr)) << "not the last match";
        EXPECT_TRUE(savedPackage(model.get()) == before);

        const pf::Ref<VXDocumentTextRange> replaced = search->replaceRangeWithRegexAttributes(found.get(), *dog, nullptr);
        ASSERT_TRUE(replaced);
        model->undoManager()->closeAllOpenGroups();
        const pf::Ref<pf::AttributedString> text = model->stringForDocumentPart(replaced->documentPart());
        const pf::Range at = replaced->fineRange();
        EXPECT_EQ(text->string().mid(qsizetype(at.location + at.length - 3), 3), QStringLiteral("dog"));
        EXPECT_EQ(search->lastDocumentTextRange(), replaced.get());
        EXPECT_FALSE(search->replaceRangeWithRegexAttributes(replaced.get(), *dog, nullptr))
            << "the recorded match no longer describes the text: a new find comes first";
        auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
            text->attributeAtIndex(kCharacterInsertionKey, at.location + at.length - 1, nullptr));
        EXPECT_EQ(insertion ? insertion->author() : nullptr, c.tracked ? model->changeAuthor() : nullptr);
        const QByteArray after = savedPackage(model.get());
        model->undoManager()->undo();
        EXPECT_TRUE(savedPackage(model.get()) == before);
        model->undoManager()->redo();
        EXPECT_TRUE(savedPackage(model.get()) == after);
    }
}

TEST_F(DocumentSearchTest, AReplacementInsideAnObjectTheAuthorInsertedIsNotTrackedAgain)
{
    auto model = modelWithNestedTexts();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    VXChangeAuthor* author = model->changeAuthor();
    ASSERT_TRUE(author);
    const uint64_t link = 12;
    pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
    text->addAttributeValueRange(
        kCharacterInsertionKey,
        VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeInsertion, false, author, 2.5),
        pf::makeRange(link, 1));
    model->mainTextWrapper()->setString(text.get());
    model->undoManager()->closeAllOpenGroups();
    auto search = VXDocumentSearch::initWithDocumentModel(model.get());
    pf::Ref<VXDocumentTextRange> found;
    for (int i = 0; i < 4 && describe(model.get(), found.get()) != "main+inline6@2:5"; ++i)
        found = search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
            *root({lit("zebra")}), nullptr, 0, VXMatchLocationAll, found.get(), false);
    ASSERT_EQ(describe(model.get(), found.get()), "main+inline6@2:5");
    const QByteArray before = savedPackage(model.get());
    ASSERT_TRUE(search->replaceRangeWithRegexAttributes(found.get(), *root({lit("okapi")}), nullptr));
    model->undoManager()->closeAllOpenGroups();
    auto* hyperlink = dynamic_cast<VXHyperlink*>(model->mainTextString()->attributeAtIndex(kHyperlinkKey, link, nullptr));
    ASSERT_TRUE(hyperlink);
    const pf::AttributedString* shown = hyperlink->displayText();
    EXPECT_EQ(shown->string(), QStringLiteral("a okapi link")) << "replaced, not kept as a deletion";
    for (uint64_t i = 0; i < shown->length(); ++i)
        EXPECT_FALSE(shown->attributeAtIndex(kCharacterInsertionKey, i, nullptr)) << i;
    model->undoManager()->undo();
    EXPECT_TRUE(savedPackage(model.get()) == before);
}
