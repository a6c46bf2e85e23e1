// Inserting objects into the main text of the flowed sample: each insertion
// is one undo step that gives the package back byte for byte, the saved
// package opens again with the object where it was put, and the preview
// program draws the inserted note and table. Tables and sections follow the
// paragraph structure around them; comments find their word from a caret.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "attributes/values/VXImageData.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableFormula.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Set.h"
#include "pf/String.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace editingtest;

// These values must equal the characters the main text uses for a table row and a section break,
// since the tests compare them directly. Both lie in Unicode's private use area, where no standard
// character can clash with them.
constexpr char16_t kTableCharacter = 0xF401;
constexpr char16_t kSectionBreak = 0xF502;

// Table numbers blanked: a copy of a table written is numbered afresh.
QByteArray withoutTableNumbers(const QByteArray& xml)
{
    // For example <identification value='12'/> becomes <identification/>. Elements whose value is
    // not all digits are left alone and so still take part in the comparison.
    return QString::fromUtf8(xml)
        .replace(QRegularExpression(QStringLiteral("<identification value='[0-9]+'/>")), QStringLiteral("<identification/>"))
        .toUtf8();
}

// Gives every test a freshly opened sample and a working editor on its main text. A test makes its
// edits through editor_, ends the event with idleBeat() on the undo manager, and compares the text
// or the saved bytes before and after. The notes and comments that the editor hands on for editing
// are read from owner_.
class InsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = VXTextEditor::initWithOwner(owner_.get());
        // All permissions are on at first; tests about refusals call this again with some of them
        // off.
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, true, true, true);
        editor_->startWorking();
        editor_->setIsFocused(true);
        // Undo groups still open from starting the editor are closed here, so that the first step
        // a test closes holds the test's own edits and nothing earlier.
        undo()->closeAllOpenGroups();
        undo()->setIgnoreNextLeaveOpen(false);
    }

    VXUndoManager* undo() const { return doc_.model->undoManager(); }
    const pf::AttributedString* mainText() const { return doc_.model->mainTextString(); }
    QString text() const { return mainText()->string(); }
    // For words that are not in the text, indexOf gives -1, which turns into the largest unsigned
    // value and is no usable offset.
    uint64_t at(const QString& words) const { return uint64_t(text().indexOf(words)); }
    void select(uint64_t location, uint64_t length) { editor_->setSelectedRange(pf::makeRange(location, length)); }

    // Writes the model as a package into the caller's directory. QTemporaryDir deletes its
    // contents when it is destroyed, so the path is good only as long as the caller keeps dir.
    QString savePackage(QTemporaryDir& dir)
    {
        const QString path = dir.filePath(QStringLiteral("doc.tarsin"));
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(doc_.model->documentDictionaryClearTemplateInfo(nullptr, false).get(),
                                                 path, false, &error));
        return path;
    }
    QByteArray packageBytes()
    {
        QTemporaryDir dir;
        QFile main(savePackage(dir) + QStringLiteral("/main.xml"));
        // The bytes are read before dir goes out of scope and takes the package with it. A
        // main.xml that cannot be opened gives an empty array.
        return main.open(QIODevice::ReadOnly) ? main.readAll() : QByteArray();
    }

    // Runs the insertion as one event; undo must give the package back and
    // redo the inserted state.
    void expectOneUndoStep(const std::function<void()>& insert)
    {
        // The text and the saved bytes are both taken before the edit. The bytes also cover what
        // the string does not show, such as attributes and the objects behind placeholder
        // characters.
        const QByteArray before = packageBytes();
        const QString textBefore = text();
        insert();
        // Closes the step, as the end of an event does in a running program. Everything insert()
        // did must have gone into this one step.
        undo()->idleBeat();
        // A failed ASSERT returns from this helper only, and the calling test goes on, which is
        // why callers check the result themselves afterwards.
        ASSERT_NE(text(), textBefore) << "nothing was inserted";
        const QByteArray after = packageBytes();
        // Undo is called just once: had the insertion made two steps, the text or the bytes would
        // still differ from before.
        undo()->undo();
        EXPECT_EQ(text(), textBefore);
        EXPECT_EQ(packageBytes(), before);
        undo()->redo();
        // Redo puts back copies of the inserted tables, and a copy of a
        // table is numbered afresh when it is written; nothing else differs.
        EXPECT_EQ(withoutTableNumbers(packageBytes()), withoutTableNumbers(after));
    }

    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
};

// A real PNG of 12 by 8 pixels, encoded in memory, so the image test needs no file and can compare
// the bytes after saving.
QByteArray smallPng()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Whether any of the first pages shows the word.
bool pdfShowsWord(const QString& pdf, const QString& text)
{
    // A page beyond the end of the PDF adds no words. The comparison is with a whole word as
    // pdftotext splits them, so the word sought must be followed by a space and not by
    // punctuation.
    for (int page = 1; page <= 8; ++page)
        for (const PdfWord& word : pdfWordsOfPage(pdf, page))
            if (word.text == text)
                return true;
    return false;
}

pf::Ref<pf::AttributedString> plain(const QString& s) { return pf::AttributedString::create(s); }

// Puts five kinds of object into one sentence, each as its own undo step, then saves, reopens and
// draws the result. The object stays in after each round, because the helper ends with a redo, so
// the saved package holds all five.
TEST_F(InsertionTest, EachInlineKindIsOneUndoStepAndReopensWhereItWasPut)
{
    const uint64_t sentence = at(sample::kEnglishSentence);
    ASSERT_NE(sentence, uint64_t(pf::NotFound));
    // The word sought, the attribute key the object is stored under, and the edit itself. The key
    // is what later finds the object again, both in this model and in the reopened one.
    struct Kind {
        const char* name;
        QString word;   // inserted before this word of the sentence
        QString key;
        std::function<void()> insert;
    };
    auto date = VXInlineDate::initWithDateTypeFormatString(2, QStringLiteral("%A"));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        plain(QStringLiteral("site")).get(), QStringLiteral("https://example.org/"), true, 0);
    auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("rec-1"), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
        VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString());
    auto imageData = VXImageData::initWithDataExtensionOriginalFileName(smallPng(), QStringLiteral("png"),
                                                                        QStringLiteral("green"));
    auto stream = pf::as<VXNoteStream>(doc_.model->noteStreamContainer()->streams()->objectAtIndex(0));
    ASSERT_TRUE(stream);
    // From the end of the sentence back, so that each offset found stays
    // where it was.
    const Kind kinds[] = {
        {"note", QStringLiteral(" English"), kInlineNoteKey,
         [&] {
             editor_->insertNoteFromStreamInitialTextDirection(stream, QStringLiteral("Inserted noteword"),
                                                               VXParagraphDirection::leftToRight());
         }},
        {"image", QStringLiteral(" in "), kInlineElementObjectKey,
         [&] { editor_->insertInlineImageAtSelectionWithImageDataSelect(imageData, false); }},
        {"index mark", QStringLiteral(" written"), kInlineIndexMarkKey,
         [&] { editor_->insertIndexMarkAtSelection(mark.get()); }},
        {"hyperlink", QStringLiteral(" is "), kHyperlinkKey, [&] { editor_->insertHyperlinkAtSelection(link.get()); }},
        {"date", QStringLiteral(" page"), kInlineDateKey, [&] { editor_->inserDateAtSelection(date.get()); }},
    };
    std::vector<std::pair<QString, uint64_t>> placed;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each word sought begins with a space, so adding 1 puts the caret before its first
        // letter: " English" found at 40 gives 41. The search starts at the sentence, so the same
        // word earlier in the text is not taken.
        const uint64_t where = uint64_t(text().indexOf(kind.word, qsizetype(sentence))) + 1;
        select(where, 0);
        expectOneUndoStep(kind.insert);
        ASSERT_TRUE(mainText()->attributeAtIndex(kind.key, where, nullptr)) << "the object stands at the caret";
    }
    // Where each object now stands, after those inserted before it.
    for (const Kind& kind : kinds) {
        // The offsets used for inserting no longer hold, because every later object went in
        // further forward and pushed the earlier ones back. Each object is therefore looked for
        // again by its key, from the start of the sentence. The results follow the order of kinds,
        // so placed[0] is the note and placed[1] the image.
        uint64_t where = sentence;
        while (where < mainText()->length() && !mainText()->attributeAtIndex(kind.key, where, nullptr))
            ++where;
        ASSERT_LT(where, mainText()->length()) << kind.name;
        placed.emplace_back(kind.key, where);
    }
    // The note was inserted, undone and redone, yet the owner was asked to edit it only once.
    ASSERT_EQ(owner_->editedNotes.size(), 1) << "typing goes on in the new note";
    // "Inserted noteword" is 17 units long; left(17) leaves out whatever the note's text holds
    // after it.
    EXPECT_EQ(owner_->editedNotes.first()->text()->string().left(17), QStringLiteral("Inserted noteword"));

    QTemporaryDir dir;
    const QString path = savePackage(dir);
    OpenedDocument reopened = openAndFlow(path);
    ASSERT_TRUE(reopened.model);
    const pf::AttributedString* read = reopened.model->mainTextString();
    EXPECT_EQ(read->string(), text());
    // The strings were just found equal, so the offsets from the edited model are good in the
    // reopened one too.
    for (const auto& [key, where] : placed)
        EXPECT_TRUE(read->attributeAtIndex(key, where, nullptr)) << key.toStdString();
    auto* image = pf::as<VXInlineImage>(read->attributeAtIndex(kInlineElementObjectKey, placed[1].second, nullptr));
    ASSERT_TRUE(image);
    // The image's original bytes must come back unchanged, without being encoded again.
    EXPECT_EQ(image->imageData()->originalData(), imageData->originalData());
    auto* note = pf::as<VXNote>(read->attributeAtIndex(kInlineNoteKey, placed[0].second, nullptr));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text()->string().startsWith(QStringLiteral("Inserted noteword")));

    // The note is drawn on the page with its text.
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    // The preview program reads the package from disk, so dir has to be alive still.
    ASSERT_TRUE(drawWithPreviewProgram(path, pdf));
    EXPECT_TRUE(pdfShowsWord(pdf, QStringLiteral("noteword")));
}

// Covers two opposite rules: a story point breaks the paragraph at the caret, while an index mark
// goes in front of a selection and leaves its words in place.
TEST_F(InsertionTest, StoryPointAndIndexMarkFollowTheirPlacingRules)
{
    VXStoryPoint::Values values;
    values.name = QStringLiteral("Arrival");
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    const uint64_t middle = at(QStringLiteral("written"));
    select(middle, 0);
    editor_->insertStoryPointAtSelection(point.get());
    // The break takes the caret's offset, so the story point itself stands one unit later, at
    // middle + 1.
    EXPECT_EQ(text().at(qsizetype(middle)), QChar(0x000D)) << "a story point starts its own paragraph";
    EXPECT_TRUE(mainText()->attributeAtIndex(kInlineStoryPointKey, middle + 1, nullptr));
    undo()->idleBeat();
    // Takes the story point and its break out again, so that the index mark is tested on the
    // sample's own text.
    undo()->undo();

    auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("rec-2"), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
        VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QString(), QString());
    const QString before = text();
    const uint64_t word = at(QStringLiteral("English"));
    // "English" has 7 units, so the whole word is selected.
    select(word, 7);
    // The answer is the range of the mark itself, one placeholder at the start of the former
    // selection, and not the range of the words.
    const pf::Range answer = editor_->insertIndexMarkAtSelection(mark.get());
    EXPECT_EQ(answer.location, word);
    EXPECT_EQ(answer.length, 1u);
    EXPECT_TRUE(mainText()->attributeAtIndex(kInlineIndexMarkKey, word, nullptr));
    EXPECT_EQ(text().mid(qsizetype(word) + 1, 7), QStringLiteral("English")) << "the selected words stay";
    // One unit more in all: the mark replaced nothing and brought no break with it.
    EXPECT_EQ(text().length(), before.length() + 1);
}

// The same table is inserted where breaks are needed and where they are not, and then into an
// editor that refuses it. In the text a table is a run of placeholder characters, one for each row
// group, so the offsets below can be counted.
TEST_F(InsertionTest, TablesSplitTheParagraphAndAreDrawn)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto tableTemplate = VXTableTemplate::defaultTemplate();
    // In the middle of a paragraph: a break before and after.
    const uint64_t middle = at(QStringLiteral("written"));
    select(middle, 0);
    // Set inside the lambda and used after it. The helper's undo and redo do not change it, and
    // the redo puts the table back at the same offset.
    uint64_t start = 0;
    expectOneUndoStep([&] {
        start = editor_->insertTableWithStyleTableTemplateDirectionContentRows(
            style.get(), tableTemplate.get(), VXParagraphDirection::leftToRight(), nullptr);
    });
    // With the caret at 100, the first break stands at 100, the four row groups at 101 to 104, and
    // the break after the table at 105, which is start + 4.
    EXPECT_EQ(start, middle + 1);
    EXPECT_EQ(text().at(qsizetype(middle)), QChar(0x000D));
    EXPECT_EQ(text().at(qsizetype(start)), QChar(kTableCharacter));
    const VXTableRowGroupArray groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(mainText(), start);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(text().at(qsizetype(start + 4)), QChar(0x000D)) << "the paragraph goes on after the table";
    undo()->undo();

    // At the start of an empty paragraph: no breaks.
    const uint64_t firstEnd = uint64_t(text().indexOf(QChar(0x000D)));
    // A second break at the end of the first paragraph makes an empty one: with the old break at
    // 20, the new one takes 20 and the old one moves to 21, which is the empty paragraph.
    select(firstEnd, 0);
    editor_->insertBreak(0x000D);
    undo()->idleBeat();
    const uint64_t empty = firstEnd + 1;
    ASSERT_EQ(text().at(qsizetype(empty)), QChar(0x000D));
    const qsizetype lengthBefore = text().length();
    select(empty, 0);
    // The empty paragraph already has a break before it and its own break after it, so only the
    // four row groups are added and the table starts at the caret.
    start = editor_->insertTableWithStyleTableTemplateDirectionContentRows(
        style.get(), tableTemplate.get(), VXParagraphDirection::leftToRight(), nullptr);
    EXPECT_EQ(start, empty);
    EXPECT_EQ(text().length(), lengthBefore + 4);
    EXPECT_EQ(text().at(qsizetype(start + 4)), QChar(0x000D));
    undo()->idleBeat();
    // Removes the table but not the empty paragraph, which was closed as a step of its own.
    undo()->undo();

    // Without inlines nothing goes in.
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc_.model->textWrapper(), false, false, true, true);
    const QString unchanged = text();
    // NotFound is the answer when nothing was inserted, so a caller has to test for it before
    // using the result as an offset.
    EXPECT_EQ(editor_->insertTableWithStyleTableTemplateDirectionContentRows(
                  style.get(), tableTemplate.get(), VXParagraphDirection::leftToRight(), nullptr),
              uint64_t(pf::NotFound));
    EXPECT_EQ(editor_->insertIndexMarkAtSelection(nullptr).location, uint64_t(pf::NotFound));
    EXPECT_EQ(text(), unchanged);
}

// Types two lines of tabbed words, selects them and turns them into a table, then checks the cells
// in the model and the words in the drawn PDF.
TEST_F(InsertionTest, ASelectionBecomesATableOfItsCells)
{
    const uint64_t sentence = at(sample::kEnglishSentence);
    select(sentence, 0);
    // A tab separates cells and a return separates rows. The typing is closed as its own step, so
    // the helper's undo takes back the table and leaves the typed text.
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("alphacell\tbetacell\rgammacell\tdeltacell\r"), nullptr);
    undo()->idleBeat();
    select(sentence, QStringLiteral("alphacell\tbetacell\rgammacell\tdeltacell\r").length());
    expectOneUndoStep(
        [&] { editor_->makeTableFromSelectionWithStyleTemplate(VXTableStyle::defaultTableStyle().get(),
                                                               VXTableTemplate::defaultTemplate().get()); });
    // The table begins where the selection did, with no break put before it, since the selection
    // started a paragraph.
    const VXTableRowGroupArray groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(mainText(), sentence);
    // Two returns give two rows; the return at the end does not open an empty third one.
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0]->cells()->count(), 2u);
    auto cellText = [&](size_t row, uint64_t column) {
        return pf::as<VXNewTableCell>(groups[row]->cells()->objectAtIndex(column))->contents()->string();
    };
    // Only the beginning is compared, because a cell's contents may hold more than the typed word.
    EXPECT_TRUE(cellText(0, 0).startsWith(QStringLiteral("alphacell")));
    EXPECT_TRUE(cellText(1, 1).startsWith(QStringLiteral("deltacell")));

    QTemporaryDir dir;
    const QString path = savePackage(dir);
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(drawWithPreviewProgram(path, pdf));
    EXPECT_TRUE(pdfShowsWord(pdf, QStringLiteral("alphacell")));
    EXPECT_TRUE(pdfShowsWord(pdf, QStringLiteral("deltacell")));
}

// The section breaks take the place of paragraph marks one for one, so the length of the text
// stays the same and offsets remain good throughout the test.
TEST_F(InsertionTest, SectionsFromASelectionReplaceParagraphMarks)
{
    // A whole paragraph in the middle: the marks before and after it
    // become section breaks, and the selection keeps the closing one.
    const uint64_t sentence = at(sample::kEnglishSentence);
    // The sentence has to start its paragraph, because the mark just before it is the one that is
    // to become a section break.
    ASSERT_EQ(text().at(qsizetype(sentence) - 1), QChar(0x000D));
    const uint64_t end = uint64_t(text().indexOf(QChar(0x000D), qsizetype(sentence)));
    const qsizetype lengthBefore = text().length();
    // The selection includes the closing mark: a sentence from 100 with its mark at 150 gives a
    // length of 51, and the breaks are then expected at 99 and 150.
    select(sentence, end + 1 - sentence);
    expectOneUndoStep([&] { editor_->makeSectionFromSelection(); });
    EXPECT_EQ(text().length(), lengthBefore);
    EXPECT_EQ(text().at(qsizetype(sentence) - 1), QChar(kSectionBreak));
    EXPECT_EQ(text().at(qsizetype(end)), QChar(kSectionBreak));
    EXPECT_EQ(editor_->selectedRange().location, sentence);
    EXPECT_EQ(editor_->selectedRange().length, end + 1 - sentence);

    // Already bounded by section breaks: nothing changes.
    const QString sectioned = text();
    // This call must also leave no undo step behind. The single undo below is meant to take back
    // the first sectioning, and the count at the end would be wrong if it did not.
    editor_->makeSectionFromSelection();
    EXPECT_EQ(text(), sectioned);

    // Running to the end of the text: only the front break.
    undo()->idleBeat();
    undo()->undo();
    // The offset of the last unit, which is left out of the selection.
    const uint64_t last = uint64_t(text().length()) - 1;
    select(sentence, last - sentence);
    editor_->makeSectionFromSelection();
    EXPECT_EQ(text().at(qsizetype(sentence) - 1), QChar(kSectionBreak));
    EXPECT_EQ(text().length(), lengthBefore);
    // With no closing break there is one section break fewer than when both ends were bounded.
    // Counting the difference keeps the check valid if the sample has section breaks of its own.
    EXPECT_EQ(text().count(QChar(kSectionBreak)), sectioned.count(QChar(kSectionBreak)) - 1);
}

// The caret selects nothing, so adding a comment first has to widen the selection to a word; that
// widened selection is then the range which carries the comment.
TEST_F(InsertionTest, ACommentFromACaretTakesTheWordItTouches)
{
    struct Case {
        const char* name;
        QString place;      // the caret goes after this many units of the anchor
        int into;
        QString expected;
    };
    // Three units into "written" is between "wri" and "tten". Four units into "page is" is
    // directly after "page", where the caret touches only the word on its left.
    const Case cases[] = {
        {"inside a word", QStringLiteral("written"), 3, QStringLiteral("written")},
        {"after a word, before a space", QStringLiteral("page is"), 4, QStringLiteral("page")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t caret = at(c.place) + uint64_t(c.into);
        select(caret, 0);
        ASSERT_TRUE(editor_->canAddAnnotation());
        // Cleared in each round, so the size checked below counts only the comment of this case.
        owner_->editedAnnotations.clear();
        editor_->addAnnotation();
        ASSERT_EQ(owner_->editedAnnotations.size(), 1);
        VXAnnotation* comment = owner_->editedAnnotations.first();
        const pf::Range selected = editor_->selectedRange();
        EXPECT_EQ(editor_->getStringOfRange(selected), c.expected);
        // The attribute holds a set, so a stretch of text can belong to more than one comment; the
        // new one has to be among its members.
        auto* set = pf::as<pf::Set>(mainText()->attributeAtIndex(kAnnotationsKey, selected.location, nullptr));
        ASSERT_TRUE(set);
        EXPECT_TRUE(set->containsObject(comment));
        // A new comment has no words yet, only the closing character.
        EXPECT_EQ(comment->content()->string(), QString(QChar(0x0003)));
        EXPECT_TRUE(comment->author());
        undo()->idleBeat();
        undo()->undo();
        // The comment is gone at the same offset once its step is undone, which also leaves the
        // text ready for the next case.
        EXPECT_FALSE(mainText()->attributeAtIndex(kAnnotationsKey, selected.location, nullptr));
    }
}

// Moves a note in two ways, by inserting from another stream while the note is selected and by the
// menu item. Either way the note keeps its place and its text and only its stream changes.
TEST_F(InsertionTest, ASelectedNoteMovesToAnotherStream)
{
    VXNoteStreamContainer* container = doc_.model->noteStreamContainer();
    auto* footnotes = pf::as<VXNoteStream>(container->streams()->objectAtIndex(0));
    auto endnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Endnotes"), footnotes->noteStyle());
    // The second stream is set on the model directly. Its place in the array decides the order of
    // the menu items below: footnotes at 0, endnotes at 1.
    container->setStreams(pf::Array::withObjects({pf::Ref<pf::Object>(footnotes), pf::Ref<pf::Object>(endnotes)}).get());
    const uint64_t anchor = uint64_t(text().indexOf(QChar(VXNoteCharacter)));
    ASSERT_NE(anchor, uint64_t(pf::NotFound));
    // The note is looked up again at every use, because a move or an undo may put another note
    // object at the anchor.
    auto noteAt = [&] { return pf::as<VXNote>(mainText()->attributeAtIndex(kInlineNoteKey, anchor, nullptr)); };
    const QString noteText = noteAt()->text()->string();

    // The menu offers every stream, the note's own checked.
    select(anchor, 1);
    ASSERT_EQ(editor_->selectedNote(), noteAt());
    // The array is filled by the editor, one item for each stream. An item's state is read after
    // it has been validated: 1 for the stream the note is in, 0 for the other.
    auto items = pf::MutableArray::create();
    editor_->addNoteChangeItemsToArray(items.get());
    ASSERT_EQ(items->count(), 2u);
    auto* toEndnotes = pf::as<VXContextualActionItem>(items->objectAtIndex(1));
    EXPECT_EQ(toEndnotes->title(), QStringLiteral("Endnotes"));
    EXPECT_TRUE(editor_->validateContextualActionItem(pf::as<VXContextualActionItem>(items->objectAtIndex(0))));
    EXPECT_EQ(pf::as<VXContextualActionItem>(items->objectAtIndex(0))->state(), 1);
    EXPECT_TRUE(editor_->validateContextualActionItem(toEndnotes));
    EXPECT_EQ(toEndnotes->state(), 0);

    // Inserting an endnote while a note is selected moves that note.
    const qsizetype length = text().length();
    // The given text is empty and stays unused: the length of the main text is the same
    // afterwards, so no second placeholder went in, and the moved note keeps its old words.
    editor_->insertNoteFromStreamInitialTextDirection(endnotes.get(), QString(), VXParagraphDirection::leftToRight());
    EXPECT_EQ(text().length(), length);
    EXPECT_EQ(noteAt()->stream().get(), endnotes.get());
    EXPECT_EQ(noteAt()->text()->string(), noteText);
    // No note was made, so the owner is not asked to open one for editing.
    EXPECT_TRUE(owner_->editedNotes.isEmpty());
    undo()->idleBeat();
    undo()->undo();
    EXPECT_EQ(noteAt()->stream().get(), footnotes);

    // Through the menu item, then nothing selected: the item is disabled.
    toEndnotes->performAction();
    EXPECT_EQ(noteAt()->stream().get(), endnotes.get());
    // Directly behind the anchor the note is no longer selected, so the item has nothing to move.
    select(anchor + 1, 0);
    EXPECT_FALSE(editor_->validateContextualActionItem(toEndnotes));
}

} // namespace

namespace {

pf::Ref<VXExternalCitation> citation(const char* temp)
{
    return VXExternalCitation::initWithTempCitation(pf::AttributedString::create(QString::fromUtf8(temp)).get());
}

// Null where no citation covers the offset.
VXExternalCitation* citationAt(const pf::AttributedString* text, uint64_t offset)
{
    return pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr));
}

// Builds one group from three citations by inserting after it and at its front, then adds a fourth
// that must stay apart. The group is looked up again at place after every insertion, since its
// text and its members change.
TEST_F(InsertionTest, CitationsMergeIntoTheGroupAtTheCaret)
{
    const uint64_t place = at(QStringLiteral(" written"));
    select(place, 0);
    editor_->insertExternalCitationAtSelectionAllowMergeWithGroup(citation("{Atlas, 2001 #1}").get(), true);
    VXExternalCitation* first = citationAt(mainText(), place);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->groupCount(), 1u);
    const pf::Range group = getCitationRangeAtOffset(mainText(), place);
    // The caret ends up directly behind the citation, so the next insertion needs no new selection
    // to be just after the group.
    EXPECT_TRUE(editor_->selection()->isCaretAt(pf::maxRange(group)));

    // Just after the group: appended at its end, still one citation.
    undo()->idleBeat();
    editor_->insertExternalCitationAtSelectionAllowMergeWithGroup(citation("{Baker, 1999 #2}").get(), true);
    VXExternalCitation* merged = citationAt(mainText(), place);
    ASSERT_EQ(merged->groupCount(), 2u);
    const pf::Range mergedRange = getCitationRangeAtOffset(mainText(), place);
    // Nothing behind the merged range carries a citation, so the second one went into the group
    // and does not stand beside it.
    EXPECT_EQ(mainText()->attributeAtIndex(kInlineExternalCitationKey, pf::maxRange(mergedRange), nullptr), nullptr);
    EXPECT_TRUE(merged->allGroupMembers().last().contains(QStringLiteral("Baker")));

    // On the group's first character: the new one comes first.
    undo()->idleBeat();
    // The group begins at place, so a caret there touches its front, and the new member has to
    // come first in the list instead of last.
    select(place, 0);
    editor_->insertExternalCitationAtSelectionAllowMergeWithGroup(citation("{Cole, 2010 #3}").get(), true);
    VXExternalCitation* front = citationAt(mainText(), place);
    ASSERT_EQ(front->groupCount(), 3u);
    EXPECT_TRUE(front->allGroupMembers().first().contains(QStringLiteral("Cole")));

    // Without merging a second citation stands beside the group.
    undo()->idleBeat();
    editor_->insertExternalCitationAtSelectionAllowMergeWithGroup(citation("{Dale, 2020 #4}").get(), false);
    // The count of 3 shows that the group was left alone; a merge would have made it 4.
    EXPECT_EQ(citationAt(mainText(), place)->groupCount(), 3u);
}

} // namespace

namespace {

// Tries each kind of insertion with its permission off and expects the text to stay as it was. The
// steps share one offset, so whatever does go in is undone before the next step.
TEST_F(InsertionTest, EachInsertionKeepsToWhatTheTextAllows)
{
    const uint64_t place = at(QStringLiteral(" written"));
    const QString before = text();

    // Formulas need their own permission, which only a table cell's editor
    // gives.
    auto formula = VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(A1:A2)"));
    select(place, 0);
    editor_->insertTableFormulaAtSelection(formula.get());
    // A formula that is not allowed is passed over silently; the unchanged text is the only sign.
    EXPECT_EQ(text(), before);
    editor_->setAllowTableFormulas(true);
    editor_->insertTableFormulaAtSelection(formula.get());
    EXPECT_TRUE(mainText()->attributeAtIndex(xml_table_formula, place, nullptr));
    undo()->idleBeat();
    undo()->undo();
    // An assertion, because the steps below use the same offset and would mislead if the undo had
    // not restored the text.
    ASSERT_EQ(text(), before);

    // A custom inline is selected when asked.
    select(place, 0);
    editor_->insertCustomInlineAtSelectionSelect(pf::String::make(QStringLiteral("custom")), true);
    EXPECT_EQ(text().at(qsizetype(place)), QChar(VXCustomInlineCharacter));
    EXPECT_TRUE(mainText()->attributeAtIndex(kCustomInlineKey, place, nullptr));
    // The selection covers just the placeholder, one unit at the former caret.
    EXPECT_EQ(editor_->selectedRange().location, place);
    EXPECT_EQ(editor_->selectedRange().length, 1u);
    undo()->idleBeat();
    undo()->undo();

    // A text without normal inlines, custom inlines, pages or sections: only
    // a comment still goes in.
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc_.model->textWrapper(), false, false, true, false);
    select(place, 0);
    editor_->inserDateAtSelection(VXInlineDate::initWithDateTypeFormatString(2, QStringLiteral("%A")).get());
    editor_->insertCustomInlineAtSelectionSelect(pf::String::make(QStringLiteral("custom")), false);
    editor_->insertNoteFromStreamInitialTextDirection(
        pf::as<VXNoteStream>(doc_.model->noteStreamContainer()->streams()->objectAtIndex(0)), QStringLiteral("x"),
        VXParagraphDirection::leftToRight());
    // Selects the 7 letters of "written" after the space, as making a section needs a selection to
    // work on.
    select(place + 1, 7);
    editor_->makeSectionFromSelection();
    // One comparison covers the date, the custom inline, the note and the section, because any of
    // them would have changed the text.
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(editor_->selectedAutotitle());
    // The word selected above is still selected, so the comment is made on it. It is seen through
    // the owner, which is handed exactly one comment to edit.
    editor_->addAnnotation();
    EXPECT_EQ(owner_->editedAnnotations.size(), 1);
}

} // namespace
