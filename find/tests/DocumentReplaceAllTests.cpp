// Replace-all over a document model: main text and notes, tracked when track
// changes is on, one undo step that gives back the saved package byte for
// byte, and a search stopped by the budget reported with its phase.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "find/document/VXDocumentReplaceAll.h"
#include "find/runner/VXFindActionRunner.h"
#include "find/tests/DocumentModelFixture.h"
#include "find/tests/RegexTestBuilders.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/testing/TestCharacterFont.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/testing/TableTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Array.h"
#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

#include <functional>

using namespace findtest;

namespace {

using DocumentReplaceAllTest = DocumentModelTest;

// The text comes back with its end-of-text character, so callers compare with the words plus
// eotString(). A missing attribute, or one that is not a note, gives an empty string.
QString noteTextAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    auto* note = dynamic_cast<VXNote*>(model->mainTextString()->attributeAtIndex(kInlineNoteKey, offset, nullptr));
    return note ? note->text()->string() : QString();
}

// The words of every text the main text holds, by where they are.
QStringList nestedTexts(const pf::AttributedString* text)
{
    QStringList words;
    const auto shown = [](const pf::AttributedString* t) { return t ? t->string().remove(QChar(0x0003)) : QString(); };
    // Five characters are the first word of "zebra: " and of "okapi: " alike. For a replacement of
    // another length this line just shows whatever the first five characters are.
    words << "main: " + text->string().left(5);
    for (uint64_t at = 0; at < text->length(); ++at) {
        // A link or a title can be met at more than one offset of its run, so its line is added
        // just the first time those words turn up. The text box below has no such check and adds a
        // line for each offset that carries it.
        if (auto* link = dynamic_cast<VXHyperlink*>(text->attributeAtIndex(kHyperlinkKey, at, nullptr)))
            if (!words.contains("link: " + shown(link->displayText())))
                words << "link: " + shown(link->displayText());
        if (auto* title = dynamic_cast<VXAutotitle*>(text->attributeAtIndex(kInlineAutotitleKey, at, nullptr)))
            if (!words.contains("title: " + shown(title->attributedTitle().get())))
                words << "title: " + shown(title->attributedTitle().get());
        if (auto* box = dynamic_cast<VXTextBox*>(text->attributeAtIndex(kInlineElementObjectKey, at, nullptr)))
            words << "box: " + shown(box->text());
    }
    // Offset 5 is the colon of "zebra: ", and remains so after a replacement of five characters
    // such as "okapi".
    if (auto* comments = dynamic_cast<pf::Set*>(text->attributeAtIndex(kAnnotationsKey, 5, nullptr)))
        for (const pf::Ref<pf::Object>& member : comments->members())
            words << "comment: " + shown(pf::as<VXAnnotation>(member)->content());
    // The header and footer texts are attributes on the whole main text, so reading them at offset
    // 0 is enough. The same goes for the floating elements below.
    for (const bool header : {true, false})
        words << QString(header ? "header: " : "footer: ")
                     + shown(pf::as<pf::AttributedString>(
                         text->attributeAtIndex(hooterTextOverrideKeyForPageTypeHeader(1, header), 0, nullptr)));
    if (auto* floating = dynamic_cast<VXFloatingElementsContainer*>(text->attributeAtIndex(kFloatingElementsKey, 0, nullptr)))
        for (const pf::Ref<VXFloatingElement>& element : floating->allElements())
            if (auto* box = dynamic_cast<VXTextBox*>(element->graphicObject()))
                words << "floating: " + shown(box->text());
    return words;
}

// The same characters, the same runs, and run by run values equal in depth
// (each replace-all makes new objects for what it changes).
bool deeplyEqualTexts(const pf::AttributedString* a, const pf::AttributedString* b)
{
    // Having the same characters also means having the same length, so the loop can be bounded by
    // the first text and still index the second.
    if (!a->hasSameCharactersAs(b))
        return false;
    for (uint64_t at = 0; at < a->length();) {
        pf::Range runA;
        pf::Range runB;
        const pf::Dictionary* attributesA = a->attributesAtIndex(at, &runA);
        const pf::Dictionary* attributesB = b->attributesAtIndex(at, &runB);
        // The run borders have to agree as well as the values: two neighbouring runs with equal
        // attributes in one text against a single run in the other count as a difference.
        if (runA.location != runB.location || runA.length != runB.length ||
            !VXObjectsOrNilsDeeplyEqual(attributesA, attributesB, false))
            return false;
        // Goes from run to run instead of character to character, as the attributes cannot change
        // inside a run.
        at = pf::maxRange(runA);
    }
    return true;
}

// What PCRE2 makes of a text when it substitutes every match, each search
// going on where the last match ended; the count of matches beside it.
QString pcreSubstituteAll(const QString& pattern, const QString& text, const QString& replacement, int* count)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // QString holds UTF-16 code units, which is what the 16-bit PCRE2 interface reads, so the text
    // is passed without conversion. PCRE2_UTF makes surrogate pairs one character and PCRE2_UCP
    // gives classes such as \d their Unicode meaning.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                                     PCRE2_UTF | PCRE2_UCP, &error, &errorOffset, nullptr);
    // The count is not written on this path, so it keeps the caller's value. The caller starts it
    // at 0 and asserts that it is positive, which turns a refused pattern into a failure.
    if (!code)
        return QStringLiteral("<pattern refused>");
    // Four times the text plus 64 leaves room for replacements that grow it: "aba a" has 5 units,
    // gets a buffer of 84 and becomes "aabaa aa", 8 units and a closing zero.
    std::vector<char16_t> out(size_t(text.size()) * 4 + 64);
    // Goes in as the capacity of the buffer in code units and comes back as the length written,
    // without the closing zero.
    PCRE2_SIZE outLength = out.size();
    *count = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()), 0,
                              PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr,
                              reinterpret_cast<PCRE2_SPTR>(replacement.utf16()), PCRE2_SIZE(replacement.size()),
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
    pcre2_code_free(code);
    // A negative count is a PCRE2 error code, and then the buffer holds no result to read.
    return *count < 0 ? QStringLiteral("<substitute failed>") : QString::fromUtf16(out.data(), qsizetype(outLength));
}

// The characters a reader sees: no placeholders (private use), no end of text.
QString shownCharacters(const pf::AttributedString* text)
{
    QString shown;
    // Lets a main text full of placeholders be compared with plain words: the table and note
    // characters drop out and the words on either side of them close up.
    for (const QChar c : text->string())
        if (!(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) && c != QChar(0x0003))
            shown += c;
    return shown;
}

} // namespace

// Replaces in all places at once, then in one kind of place at a time, and checks the readable
// texts, the count and the saved bytes. The first half shows that nothing is missed, the second
// that a location does not reach into its neighbours.
TEST_F(DocumentReplaceAllTest, NestedObjectsHeadersFootersAndFloatingBoxesAreReplacedAndUndoneByteForByte)
{
    auto model = modelWithNestedTexts();
    const QStringList before = {"main: zebra", "title: zebra title", "link: a zebra link", "box: boxed zebra", "comment: why a zebra?",
                                "header: head zebra", "footer: foot zebra", "floating: floating zebra"};
    // Fixes the starting state; the expected lists below are derived from this one, so a wrong
    // fixture has to stop the test here.
    ASSERT_EQ(nestedTexts(model->mainTextString()), before);
    const QByteArray saved = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("zebra")}), nullptr, 0, VXMatchLocationAll, *root({lit("okapi")}), nullptr);
    EXPECT_EQ(result.status, VXRegexSearchResult::Found);
    // One for each of the eight lines in the list above, since each text says the word once.
    EXPECT_EQ(result.replacements, 8u);
    QStringList after = before;
    after.replaceInStrings("zebra", "okapi");
    EXPECT_EQ(nestedTexts(model->mainTextString()), after);
    const QByteArray replaced = savedPackage(model.get());
    // Searching the saved bytes also covers places that nestedTexts does not read.
    EXPECT_FALSE(replaced.contains("zebra"));
    model->undoManager()->undo();
    EXPECT_EQ(savedPackage(model.get()), saved);
    // Leaves the document in its replaced state, which the loop below needs: each pass begins by
    // undoing one replace-all, the first pass this redone one and the later passes that of the
    // pass before.
    model->undoManager()->redo();
    EXPECT_EQ(savedPackage(model.get()), replaced);

    // Each kind of text alone: only its own word changes.
    const std::vector<std::pair<VXMatchLocation, QString>> alone = {
        {VXMatchLocationMainText, "main: "},       {VXMatchLocationAutotitles, "title: "},
        {VXMatchLocationHyperlinks, "link: "},
        {VXMatchLocationComments, "comment: "},    {VXMatchLocationHeadersAndFooters, "header: "},
        {VXMatchLocationTextBoxes, "box: "}};
    for (const auto& [where, prefix] : alone) {
        model->undoManager()->undo();
        // An assertion, because a pass that starts from anything but the saved document would make
        // its expected list meaningless.
        ASSERT_EQ(savedPackage(model.get()), saved);
        const VXDocumentReplaceAllResult one =
            replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                model.get(), *root({lit("zebra")}), nullptr, 0, where, *root({lit("okapi")}), nullptr);
        QStringList expected = before;
        // Two locations cover two lines each: headers and footers go together, and text boxes
        // means the inline box as well as the floating one.
        for (QString& line : expected)
            if (line.startsWith(prefix) || (where == VXMatchLocationHeadersAndFooters && line.startsWith("footer: "))
                || (where == VXMatchLocationTextBoxes && line.startsWith("floating: ")))
                line.replace("zebra", "okapi");
        EXPECT_EQ(nestedTexts(model->mainTextString()), expected) << prefix.toStdString();
        // The lines that no longer say "zebra" are the ones replaced: 8 - 7 = 1 for a comment, 8 -
        // 6 = 2 for headers and footers.
        EXPECT_EQ(one.replacements, uint64_t(before.size() - expected.filter("zebra").size())) << prefix.toStdString();
    }
}

// The words in the main text and the one in the note are changed by a single call, and a single
// undo has to bring back both.
TEST_F(DocumentReplaceAllTest, MainTextAndNotesAreReplacedAsOneUndoStep)
{
    auto model = modelWithNote();
    ASSERT_EQ(noteTextAt(model.get(), 7), "a cat" + eotString());
    const QByteArray before = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("cat")}), nullptr, 0, VXMatchLocationAll, *root({lit("dog")}), nullptr);
    EXPECT_EQ(result.status, VXRegexSearchResult::Found);
    // Two in "the cat sat\rcat" and one in the note "a cat".
    EXPECT_EQ(result.replacements, 3u);
    // "dog" is as long as "cat", so the note's placeholder is still at 7 and noteTextAt can use
    // the same offset before and after.
    EXPECT_TRUE(model->mainTextString()->string().startsWith(QString("the dog") + QChar(VXNoteCharacter) + " sat\rdog"));
    EXPECT_EQ(noteTextAt(model.get(), 7), "a dog" + eotString());
    EXPECT_NE(savedPackage(model.get()), before);
    model->undoManager()->undo();
    EXPECT_EQ(savedPackage(model.get()), before);
    // Read from the model as well as from the package, so the undo is shown to reach the live note
    // object and not just what gets saved. The notes-only search that follows also needs the word
    // "cat" back.
    EXPECT_EQ(noteTextAt(model.get(), 7), "a cat" + eotString());
    // Notes only: the main text is left alone.
    const VXDocumentReplaceAllResult notes =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("cat")}), nullptr, 0, VXMatchLocationNotes, *root({lit("cow")}), nullptr);
    EXPECT_EQ(notes.replacements, 1u);
    // The two matches in the main text are still there, which together with the count of 1 shows
    // that the location kept the search to the note.
    EXPECT_TRUE(model->mainTextString()->string().startsWith("the cat"));
}

// A search that gives up has to be told apart from one that finds nothing, and the result has to
// say where it gave up.
TEST_F(DocumentReplaceAllTest, ABudgetStopIsReportedWithItsPhase)
{
    auto model = modelWithNote();
    pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
    // A long stretch of "a" in front of a text that has no "b". The expression below is a repeat
    // inside a repeat followed by "b", so there are a great many ways to divide the stretch and
    // none of them can end in a match.
    text->replaceCharactersInRangeWithAttributedString(pf::makeRange(0, 0),
                                                       pf::AttributedString::create(QString(30000, QChar('a'))).get());
    model->mainTextWrapper()->setString(text.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({group({set("a", 0, 0)}, 0, 0), lit("b")}), nullptr, 0, VXMatchLocationMainText,
            *root({lit("x")}), nullptr);
    EXPECT_EQ(result.status, VXRegexSearchResult::Stopped);
    EXPECT_EQ(result.phase, "main text");
    EXPECT_EQ(result.reason, kVXRegexStoppedMessage);
    // The stop comes before any match, so nothing has been replaced.
    EXPECT_EQ(result.replacements, 0u);
}

// A tracked replacement must carry an insertion by the model's current author, and undoing it must
// remove the mark along with the text.
TEST_F(DocumentReplaceAllTest, WithTrackChangesOnEachReplacementIsAChangeOfTheCurrentAuthor)
{
    auto model = modelWithNote();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // The author is made on first use, by the replace-all; the undo takes
    // it out of the document's author list with the text.
    model->undoManager()->closeAllOpenGroups();
    // The text and the package are both kept: the string gives a readable failure, while the
    // package also covers attributes and the author list.
    const QString beforeText = model->mainTextString()->string();
    const QByteArray beforePackage = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("cat")}), nullptr, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr);
    // The two in the main text; the "cat" in the note lies outside the location searched.
    EXPECT_EQ(result.replacements, 2u);
    const pf::MutableAttributedString* text = model->mainTextString();
    // Looked up instead of assumed, because the deleted word stays in the text and pushes the new
    // one along: "the catdog" has it at 7, not at 4.
    const qsizetype dog = text->string().indexOf("dog");
    ASSERT_GE(dog, 0);
    auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
        text->attributeAtIndex(kCharacterInsertionKey, uint64_t(dog), nullptr));
    ASSERT_TRUE(insertion);
    EXPECT_EQ(insertion->author(), model->changeAuthor());
    // The undo gives back the text as it was, its runs' languages included
    // (making tracked changes editable had taken them out as redundant).
    model->undoManager()->undo();
    EXPECT_EQ(model->mainTextString()->string(), beforeText);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole packages.
    EXPECT_TRUE(savedPackage(model.get()) == beforePackage);
    // The offset where the new word stood is used again after the undo, to see that the character
    // now there has no insertion mark left over.
    EXPECT_FALSE(model->mainTextString()->attributeAtIndex(kCharacterInsertionKey, uint64_t(dog), nullptr));
}

// Making tracked changes editable before the first tracked edit of any kind
// (here typing, as the text editor does it) cleans the text's runs; the
// edit's undo gives back the package as it was, those runs included.
TEST_F(DocumentReplaceAllTest, TheFirstTrackedEditOfAnyKindIsUndoneToTheSavedBytes)
{
    auto model = modelWithNote();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // Closes whatever group is still open from the setup, so the undo further down takes back the
    // typing and nothing earlier.
    model->undoManager()->closeAllOpenGroups();
    const QByteArray before = savedPackage(model.get());
    // Has to come before the replacement, as it does when a user types. The saved bytes were taken
    // before this call, so the undo must also reverse what it does to the runs.
    model->willPerformEdit();
    // A range of length 0 at offset 4, right after "the ", so "black " goes in before "cat". It
    // takes the attributes of the "c" it pushes along.
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(4), 0))
            .get(),
        pf::AttributedString::create(QStringLiteral("black "), model->mainTextString()->attributesAtIndex(4, nullptr)).get());
    // Ends the typing as an undo step of its own before it is undone.
    model->undoManager()->closeAllOpenGroups();
    ASSERT_TRUE(model->mainTextString()->string().startsWith("the black cat"));
    const QByteArray typed = savedPackage(model.get());
    model->undoManager()->undo();
    EXPECT_TRUE(savedPackage(model.get()) == before);
    model->undoManager()->redo();
    EXPECT_TRUE(savedPackage(model.get()) == typed);
}

// Cells are part of the main text location, so they are changed with it, and the undo must restore
// the row groups that held them.
TEST_F(DocumentReplaceAllTest, TableCellsOfTheMainTextAreReplacedAndTheUndoGivesThemBack)
{
    auto model = modelWithNote();
    // Two rows, the first with two cells and the second with one. Each row becomes a row group
    // with a placeholder of its own, which is why the checks below read offsets 0 and 1.
    VXTableRowGroupArray table = tabletest::makeTextTable(tabletest::makeDefinition(nullptr), {{"cat", "cow"}, {"a cat"}});
    pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
    // Inserted at the very start, so the table's offsets do not depend on the words or on the note
    // that follow it.
    text->replaceCharactersInRangeWithAttributedString(
        pf::makeRange(0, 0), VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                                 table, text->attributesAtIndex(0, nullptr)).get());
    model->mainTextWrapper()->setString(text.get());
    const QByteArray before = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("cat")}), nullptr, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr);
    // The "cat" of the note is not counted, though its placeholder stands in the main text: notes
    // are a location of their own.
    EXPECT_EQ(result.replacements, 4u);   // two cells, then the two in the text
    auto* first = dynamic_cast<VXNewTableRowGroup*>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
    auto* second = dynamic_cast<VXNewTableRowGroup*>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    ASSERT_TRUE(first && second);
    // Compared by their beginning, since a cell's contents end in a closing character. The "cow"
    // cell has no match and must come through unchanged.
    EXPECT_TRUE(first->cellAtIndex(0)->contents()->string().startsWith("dog"));
    EXPECT_TRUE(first->cellAtIndex(1)->contents()->string().startsWith("cow"));
    EXPECT_TRUE(second->cellAtIndex(0)->contents()->string().startsWith("a dog"));
    model->undoManager()->undo();
    EXPECT_EQ(savedPackage(model.get()), before);
}

// Runs the same eight replacements with tracking on and looks inside the nested texts: a link and
// a floating box must record the change, a comment must simply take the new words.
TEST_F(DocumentReplaceAllTest, TrackedReplacementsInNestedTextsAreChangesOfTheAuthorExceptInComments)
{
    auto model = modelWithNestedTexts();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    model->undoManager()->closeAllOpenGroups();
    const QByteArray saved = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("zebra")}), nullptr, 0, VXMatchLocationAll, *root({lit("okapi")}), nullptr);
    EXPECT_EQ(result.replacements, 8u);
    const pf::AttributedString* text = model->mainTextString();
    // The old word stays as a deletion before the new one, both the author's.
    const auto changedBy = [&](const pf::AttributedString* nested, const QString& key, const QString& word) {
        // A missing text and a missing word both give -1 and so false, which lets the checks below
        // pass in pointers without testing them first.
        const qsizetype at = nested ? nested->string().indexOf(word) : -1;
        if (at < 0)
            return false;
        auto* change = dynamic_cast<VXCharacterInsertionDeletion*>(nested->attributeAtIndex(key, uint64_t(at), nullptr));
        return change && change->author() == model->changeAuthor();
    };
    // Searched for by its character because tracking lengthens the text before it: "zebra: "
    // becomes "zebraokapi: ", so offsets known from the fixture no longer hold.
    const qsizetype linkAt = text->string().indexOf(QChar(VXHyperlinkCharacter));
    ASSERT_GE(linkAt, 0);
    auto* link = dynamic_cast<VXHyperlink*>(text->attributeAtIndex(kHyperlinkKey, uint64_t(linkAt), nullptr));
    ASSERT_TRUE(link);
    EXPECT_TRUE(changedBy(link->displayText(), kCharacterInsertionKey, "okapi"));
    // The old word has to be still present, and marked as deleted by the same author; a word that
    // had simply been removed would make this check fail.
    EXPECT_TRUE(changedBy(link->displayText(), kCharacterDeletionKey, "zebra"));
    auto* floating = dynamic_cast<VXFloatingElementsContainer*>(text->attributeAtIndex(kFloatingElementsKey, 0, nullptr));
    ASSERT_TRUE(floating && !floating->allElements().empty());
    auto* box = dynamic_cast<VXTextBox*>(floating->allElements().front()->graphicObject());
    ASSERT_TRUE(box);
    EXPECT_TRUE(changedBy(box->text(), kCharacterInsertionKey, "okapi"));
    // A comment is never tracked and keeps no character style.
    const qsizetype colon = text->string().indexOf(':');
    ASSERT_GE(colon, 0);
    // The comment is fetched at the colon, which has moved from 5 to 10 because the old word is
    // kept before the new one.
    auto* comments = dynamic_cast<pf::Set*>(text->attributeAtIndex(kAnnotationsKey, uint64_t(colon), nullptr));
    ASSERT_TRUE(comments && comments->count() == 1);
    const pf::AttributedString* words = pf::as<VXAnnotation>(*comments->begin())->content();
    // The whole string is compared, so a deleted "zebra" left standing in the comment would show
    // up here.
    EXPECT_EQ(words->string(), "why a okapi?" + eotString());
    // Each character is looked at, not just the new word, because a style or a mark might sit on
    // the words around it.
    for (uint64_t at = 0; at < words->length(); ++at) {
        EXPECT_FALSE(words->attributeAtIndex(kCharacterInsertionKey, at, nullptr));
        EXPECT_FALSE(words->attributeAtIndex(kCharacterStyleKey, at, nullptr));
    }
    model->undoManager()->undo();
    EXPECT_TRUE(savedPackage(model.get()) == saved);
}

// A citation keeps its words in an object and shows them as a run in the main text, so replacing
// in the one has to resize the other.
TEST_F(DocumentReplaceAllTest, ACitationsShownTextIsReplacedAndItsRunFollowsItsLength)
{
    // The two spaces leave a gap to fill: "see " takes offsets 0 to 3, the citation goes in at 4
    // and " here" follows it.
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText("see  here", delegate_.getDefaultStyleSet().get()).get());
    pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(QStringLiteral("{Zebra, 2001 #12}"), text->attributesAtIndex(0, nullptr));
    const auto citation = VXExternalCitation::initWithValues(std::move(values));
    text->replaceCharactersInRangeWithAttributedString(pf::makeRange(4, 0),
                                                       citation->modelString(text->attributesAtIndex(0, nullptr)).get());
    model->mainTextWrapper()->setString(text.get());
    const QByteArray saved = savedPackage(model.get());
    const VXDocumentReplaceAllResult result =
        replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            model.get(), *root({lit("Zebra")}), nullptr, 0, VXMatchLocationCitations, *root({lit("Okapi and Gnu")}), nullptr);
    // The expression has a capital "Z" just as the citation does, and the word occurs there once.
    EXPECT_EQ(result.replacements, 1u);
    auto* changed = dynamic_cast<VXExternalCitation*>(model->mainTextString()->attributeAtIndex(kInlineExternalCitationKey, 4, nullptr));
    ASSERT_TRUE(changed);
    // Five characters give way to thirteen, so this text grows from 17 to 25, while the braces,
    // the year and the number stay as they were.
    EXPECT_EQ(changed->tempCitation()->string(), "{Okapi and Gnu, 2001 #12}");
    // The run is as long as the new shown text; the text after it follows.
    const pf::Range run = getCitationRangeAtOffset(model->mainTextString(), 4);
    // Had the run kept its old length, the text after it would start inside the citation, or part
    // of the old run would be left behind; the next check looks for " here" exactly at the run's
    // end.
    EXPECT_EQ(run.length, changed->renderedString()->length());
    EXPECT_TRUE(model->mainTextString()->string().mid(qsizetype(pf::maxRange(run))).startsWith(" here"));
    model->undoManager()->undo();
    EXPECT_TRUE(savedPackage(model.get()) == saved);
}

// A literal is looked for in an unchanging copy of the text (the text after
// the last replacement is still the text as it was), shifted by the change
// in length so far. Against the same expression in a group, which is looked
// for in the copy being changed: the same count and the same text, nested
// texts included, for replacements that grow, shrink and repeat the word.
TEST_F(DocumentReplaceAllTest, ALiteralLookedForInTheUnchangedTextReplacesAsInTheChangedOne)
{
    struct Case {
        const char* find;
        const char* replace;
    };
    // The replacements shrink the word, contain the word searched for, are empty, or repeat it.
    // "cat" does not occur in the nested texts, nor "zebra" in the model with the note, so those
    // passes compare two searches that find nothing.
    const Case cases[] = {{"zebra", "ok"}, {"a", "aaa"}, {"e", ""}, {"zebra", "zebra zebra"}, {"cat", "c"}};
    for (const bool nested : {true, false}) {
        auto model = nested ? modelWithNestedTexts() : modelWithNote();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nested ? "nested texts: " : "note: ") + c.find + " -> " + c.replace);
            const auto replacement = root({lit(c.replace)});
            auto literal = VXFindActionRunner::create();
            // Both runners are handed the same main text of the same model, and their results are
            // read from documentString(), not from the model.
            literal->setDocumentString(model->mainTextString());
            const uint64_t literalCount = literal->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                *root({lit(c.find)}), nullptr, 0, VXMatchLocationAll, *replacement, nullptr);
            auto grouped = VXFindActionRunner::create();
            grouped->setDocumentString(model->mainTextString());
            const uint64_t groupedCount = grouped->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                *root({nc({lit(c.find)})}), nullptr, 0, VXMatchLocationAll, *replacement, nullptr);
            EXPECT_EQ(literalCount, groupedCount);
            EXPECT_EQ(nestedTexts(literal->documentString()), nestedTexts(grouped->documentString()));
            // nestedTexts shows just words, and just five characters of the main text. This
            // comparison adds the rest of the text, the attributes and the run borders, and with
            // them the note.
            EXPECT_TRUE(deeplyEqualTexts(literal->documentString(), grouped->documentString()));
        }
    }
}

// Every match is replaced as PCRE2's global substitution replaces it, in the
// main text, in a note and in a table cell alike: an empty replacement leaves
// the search where the next character now stands, a longer one never finds
// its own text again.
TEST_F(DocumentReplaceAllTest, EveryMatchIsReplacedAsPCRE2SubstitutesItInTheMainTextNotesAndCells)
{
    struct Case {
        const char* name;
        pf::Ref<VXRegexGroup> find;
        QString pcre;
        QString text;
        QString replacement;
    };
    // Each case gives one expression twice, as a regex tree and in PCRE2 syntax. In "aabb abab",
    // deleting "ab" brings an "a" and a "b" together into a new "ab"; the search has already
    // passed that "a", so the result is "ab " after three matches. In "aaaa aaa" the halves leave
    // "aa aa", also three matches.
    const Case cases[] = {
        {"a deleted", root({lit("a")}), "a", "aaa ba", ""},
        {"digits deleted", root({VXRegexDigit::digit(false)}), "\\d", "a12 3b", ""},
        {"e deleted", root({lit("e")}), "e", "eerie trees see three", ""},
        {"ab deleted", root({lit("ab")}), "ab", "aabb abab", ""},
        {"vav deleted", root({lit(u"\u05D5"_qs)}), "\\x{5D5}", u"\u05E9\u05DC\u05D5\u05DD \u05D5\u05D5\u05D1"_qs, ""},
        {"a doubled", root({lit("a")}), "a", "aba a", "aa"},
        {"aa halved", root({lit("aa")}), "aa", "aaaa aaa", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pcreCount = 0;
        const QString expected = pcreSubstituteAll(c.pcre, c.text, c.replacement, &pcreCount);
        // Also stops the case when PCRE2 refused the pattern or failed, as the count is then 0 or
        // negative and the expected text is just a message.
        ASSERT_GT(pcreCount, 0);
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(c.text, delegate_.getDefaultStyleSet().get()).get());
        // The same words go into the main text, a note at its end and, below, a table cell, so one
        // expected string serves all three.
        addNote(model.get(), uint64_t(c.text.size()), c.text);
        VXTableRowGroupArray table = tabletest::makeTextTable(tabletest::makeDefinition(nullptr), {{c.text}});
        // Copied after addNote, which sets a new main text; a copy made earlier would put the
        // table in but lose the note when it is set.
        pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        text->replaceCharactersInRangeWithAttributedString(
            pf::makeRange(0, 0), VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                                     table, text->attributesAtIndex(0, nullptr)).get());
        model->mainTextWrapper()->setString(text.get());
        const VXDocumentReplaceAllResult result =
            replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                model.get(), *c.find, nullptr, 0, VXMatchLocationAll, *root({lit(c.replacement)}), nullptr);
        // Once for each of the three places: "aaa ba" has four matches for "a", so twelve in all.
        EXPECT_EQ(result.replacements, 3u * uint64_t(pcreCount));
        const pf::AttributedString* main = model->mainTextString();
        // The main text also holds the placeholders of the table and the note, which
        // shownCharacters drops before the comparison.
        EXPECT_EQ(shownCharacters(main), expected);
        // The note stood at the end of the words, so its offset changes with their length and has
        // to be looked up again.
        const qsizetype note = main->string().indexOf(QChar(VXNoteCharacter));
        ASSERT_GE(note, 0);
        EXPECT_EQ(shownCharacters(pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(note), nullptr))->text()),
                  expected);
        auto* row = dynamic_cast<VXNewTableRowGroup*>(main->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
        ASSERT_TRUE(row);
        QString cell = row->cellAtIndex(0)->contents()->string();
        cell.chop(1);   // the cell's closing character
        EXPECT_EQ(cell, expected);
    }
}

// The document's first tracked change by an author it does not know yet:
// the author comes into the list with the change, and the undo takes both
// away, so the package is the saved one again (a comment's author reference
// included); the redo brings both back.
TEST_F(DocumentReplaceAllTest, TheFirstTrackedReplaceAllOfANewAuthorIsUndoneToTheSavedBytes)
{
    // The nested model already has an author, the one of its comment, and the note model has no
    // comment; the new author must be added and taken away again in both.
    for (const bool nested : {true, false}) {
        SCOPED_TRACE(nested ? "nested texts" : "note");
        auto model = nested ? modelWithNestedTexts() : modelWithNote();
        model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
        model->undoManager()->closeAllOpenGroups();
        // Counted before the edit, since the author list is part of the document and has to shrink
        // again with the undo.
        const uint64_t authorsBefore = model->changeAuthorsList()->authorsList()->count();
        const QByteArray before = savedPackage(model.get());
        const VXDocumentReplaceAllResult result =
            replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                model.get(), *root({lit(nested ? "zebra" : "cat")}), nullptr, 0, VXMatchLocationAll,
                *root({lit("dog")}), nullptr);
        ASSERT_GT(result.replacements, 0u);
        // Closed before the state is read, so that the author and the replacements are undone
        // together by the one undo below.
        model->undoManager()->closeAllOpenGroups();
        // One more author and not one per replacement, although the nested texts have eight
        // matches.
        EXPECT_EQ(model->changeAuthorsList()->authorsList()->count(), authorsBefore + 1);
        const QByteArray replaced = savedPackage(model.get());
        model->undoManager()->undo();
        EXPECT_EQ(model->changeAuthorsList()->authorsList()->count(), authorsBefore);
        EXPECT_TRUE(savedPackage(model.get()) == before);
        model->undoManager()->redo();
        EXPECT_TRUE(savedPackage(model.get()) == replaced);
        // After the redo the current author must be the one standing last in the list again, so
        // that a further tracked edit would be credited to an author the document knows.
        EXPECT_EQ(model->changeAuthor(), pf::as<VXChangeAuthor>(model->changeAuthorsList()->authorsList()->lastObject()));
    }
}
