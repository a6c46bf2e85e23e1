// Typing and deletion through the edit frame on the flowed sample: the text
// after each edit script equals what a plain model of the script predicts,
// consecutive keystrokes are one undo step and undo gives the package back
// byte for byte, deletions at the ends and by word and smart ranges take
// what they should, breaks follow their rules, and with changes tracked
// insertions and deletions become records of the current author.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXOptional.h"

#include "pf/String.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

class TypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc_.model);
        owner_ = std::make_unique<ModelEditorOwner>(doc_.model.get(), doc_.documentView.get());
        editor_ = VXTextEditor::initWithOwner(owner_.get());
        editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            doc_.model->textWrapper(), true, false, true, true);
        editor_->startWorking();
        editor_->setIsFocused(true);
        // Whatever the loading left open is one step of its own; the
        // model's manager passes over the first keep-open after opening,
        // which these tests begin past.
        undo()->closeAllOpenGroups();
        undo()->setIgnoreNextLeaveOpen(false);
    }

    VXUndoManager* undo() const { return doc_.model->undoManager(); }
    QString text() const { return doc_.model->mainTextString()->string(); }
    uint64_t at(const QString& words) const { return uint64_t(text().indexOf(words)); }
    // The end of one pass of the run loop, as the idle beat ends it.
    void endOfEvent() { undo()->idleBeat(); }
    void caretAt(uint64_t offset) { editor_->setSelectedRange(pf::makeRange(offset, 0)); }

    QByteArray packageBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.tarsin"));
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(doc_.model->documentDictionaryClearTemplateInfo(nullptr, false).get(),
                                                 path, false, &error));
        QFile main(path + QStringLiteral("/main.xml"));
        return main.open(QIODevice::ReadOnly) ? main.readAll() : QByteArray();
    }

    OpenedDocument doc_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
};

TEST_F(TypingTest, KeystrokesAtTheCaretAreOneUndoStepAndUndoGivesThePackageBack)
{
    const QByteArray before = packageBytes();
    ASSERT_FALSE(before.isEmpty());
    QString expected = text();
    const uint64_t place = at(QStringLiteral("page is written")) + 4;

    caretAt(place);
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral(" big"), nullptr);
    endOfEvent();
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("ger"), nullptr);
    endOfEvent();
    expected.insert(qsizetype(place), QStringLiteral(" bigger"));
    EXPECT_EQ(text(), expected);
    EXPECT_TRUE(editor_->selection()->isCaretAt(place + 7));
    // The edit flowed: the caret's frame is found where the text now is.
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForTextEditor(editor_.get());
    ASSERT_TRUE(provider->textFrameAccessorAtOffset(place + 7));
    EXPECT_GT(editor_->selectionBoundsInView(doc_.documentView->view()).size.height, 0);

    const QByteArray edited = packageBytes();
    undo()->undo();
    EXPECT_EQ(text(), QString(expected).remove(qsizetype(place), 7)) << "both keystrokes went in one step";
    EXPECT_EQ(packageBytes(), before);
    undo()->redo();
    EXPECT_EQ(text(), expected);
    EXPECT_EQ(packageBytes(), edited);
}

TEST_F(TypingTest, MovingTheCaretOrDeletingAtomicallyStartsANewUndoStep)
{
    const QString original = text();
    const uint64_t first = at(QStringLiteral("page is written")) + 4;
    caretAt(first);
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("A"), nullptr);
    endOfEvent();
    caretAt(first - 2);
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("B"), nullptr);
    endOfEvent();
    QString both = original;
    both.insert(qsizetype(first), QStringLiteral("A")).insert(qsizetype(first - 2), QStringLiteral("B"));
    EXPECT_EQ(text(), both);
    undo()->undo();
    EXPECT_EQ(text(), QString(original).insert(qsizetype(first), QStringLiteral("A")));
    undo()->undo();
    EXPECT_EQ(text(), original);
}

TEST_F(TypingTest, AReturnEndsTheTypingRunItCloses)
{
    const QString original = text();
    const uint64_t place = at(QStringLiteral("page is written")) + 4;
    caretAt(place);
    auto keystrokes = [this](const char* letters) {
        for (const char* c = letters; *c; ++c) {
            editor_->typeStringAtSelectionTextLanguage(QString(QChar(*c)), nullptr);
            endOfEvent();
        }
    };
    keystrokes("one");
    editor_->insertNewline();
    endOfEvent();
    keystrokes("two");
    EXPECT_EQ(text(), QString(original).insert(qsizetype(place), QStringLiteral("one\rtwo")));
    undo()->undo();
    EXPECT_EQ(text(), QString(original).insert(qsizetype(place), QStringLiteral("one\r")))
        << "what was typed after the Return is a step of its own";
    undo()->undo();
    EXPECT_EQ(text(), original) << "the paragraph's typing and its Return are one step";
}

TEST_F(TypingTest, DeletionsTakeWhatAPlainModelOfTheScriptPredicts)
{
    QString expected = text();
    const uint64_t length = doc_.model->mainTextString()->length();

    // At the ends nothing goes.
    caretAt(0);
    editor_->deleteBackward();
    caretAt(length - 1);
    editor_->deleteForward();
    EXPECT_EQ(text(), expected);

    // Backspace and Delete take one character each.
    const uint64_t page = at(QStringLiteral("page is written"));
    caretAt(page + 4);
    editor_->deleteBackward();
    editor_->deleteForward();
    expected.remove(qsizetype(page + 3), 2);
    EXPECT_EQ(text(), expected);
    EXPECT_TRUE(editor_->selection()->isCaretAt(page + 3));

    // A word backward after two spaces takes the spaces and the word.
    caretAt(at(QStringLiteral("English.")));
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral("word  "), nullptr);
    editor_->deleteWordBackward();
    EXPECT_EQ(text(), expected);

    // A word forward from the space before a word takes the space and it.
    const uint64_t holds = at(QStringLiteral(" holds"));
    caretAt(holds);
    editor_->deleteWordForward();
    expected.remove(qsizetype(holds), 6);
    EXPECT_EQ(text(), expected);

    // A smart selection (a double click) deleted with Delete takes one
    // adjoining space too; a plain one does not.
    const uint64_t written = at(QStringLiteral("written"));
    editor_->selection()->mouseClickLeadingEdgeClickCountModifierFlags(written + 2, true, 2, 0);
    editor_->selection()->mouseReleased();
    ASSERT_TRUE(editor_->selection()->isSmart());
    editor_->deleteForwardSmart();
    expected.remove(qsizetype(written - 1), 8);
    EXPECT_EQ(text(), expected);
    EXPECT_TRUE(editor_->selection()->isCaretAt(written - 1));
}

TEST_F(TypingTest, BreaksFollowTheirRulesAndCommandsTheOwnerTakesAreNotDoneAgain)
{
    QString expected = text();
    const uint64_t page = at(QStringLiteral("page is written"));
    caretAt(page);
    editor_->insertNewline();
    expected.insert(qsizetype(page), QChar(0x000D));
    EXPECT_EQ(text(), expected);

    // A column break typed just after a paragraph mark takes its place.
    editor_->insertBreak(0x000B);
    expected[qsizetype(page)] = QChar(0x000B);
    EXPECT_EQ(text(), expected);

    owner_->commandsTaken.push_back(VXCommand::InsertNewline);
    editor_->insertNewline();
    EXPECT_EQ(text(), expected);
    editor_->insertBacktab();
    EXPECT_EQ(owner_->beeps, 1);

    // Without paragraphs only a line break goes in.
    owner_->commandsTaken.clear();
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc_.model->textWrapper(), true, false, false, true);
    editor_->insertNewline();
    EXPECT_EQ(text(), expected);
    editor_->insertBreak(0x2028);
    expected.insert(qsizetype(page + 1), QChar(0x2028));
    EXPECT_EQ(text(), expected);
}

TEST_F(TypingTest, ReturnAtAParagraphsEndGivesTheNewParagraphTheNextStyleInTheSameUndoStep)
{
    const pf::AttributedString* main = doc_.model->mainTextString();
    const uint64_t english = at(sample::kEnglishSentence);
    auto* style = pf::as<VXParagraphStyle>(main->attributeAtIndex(xml_paragraph_style, english, nullptr));
    ASSERT_TRUE(style);
    VXStyleSet* set = doc_.model->styleEnvironment()->styleSet();
    ASSERT_TRUE(set && set->paragraphStylesArray());
    pf::Ref<VXParagraphStyle> follower = VXParagraphStyle::initWithParagraphStyleUniqueID(style, true);
    follower->setName(QStringLiteral("Follower"));
    set->paragraphStylesArray()->addStyle(follower.get());
    style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::String::make(QStringLiteral("Follower"))).get(),
                              xml_x_next_style_name);
    undo()->closeAllOpenGroups();

    auto styleAt = [&](uint64_t offset) {
        return pf::as<VXParagraphStyle>(doc_.model->mainTextString()->attributeAtIndex(xml_paragraph_style, offset, nullptr));
    };
    // In the middle of the paragraph the new one keeps the style.
    caretAt(english + 4);
    editor_->insertNewline();
    endOfEvent();
    EXPECT_EQ(styleAt(english + 5), style);
    undo()->undo();

    const QString before = text();
    const pf::Range paragraph = doc_.model->textWrapper()->getParagraphRangeAtOffset(english);
    const uint64_t end = pf::maxRange(paragraph) - 1;   // its break
    ASSERT_EQ(text()[qsizetype(end)], QChar(0x000D));
    caretAt(end);
    editor_->insertNewline();
    endOfEvent();
    EXPECT_EQ(styleAt(english), style) << "the ended paragraph keeps its style";
    EXPECT_EQ(styleAt(end + 1), follower.get()) << "the new paragraph takes the next style";
    undo()->undo();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(styleAt(english), style) << "one undo step took the break and the style";
}

TEST_F(TypingTest, WithChangesTrackedTypingAndDeletingMakeRecordsOfTheCurrentAuthor)
{
    doc_.model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    endOfEvent();
    VXChangeAuthor* author = doc_.model->changeAuthor();
    ASSERT_TRUE(author);
    const uint64_t place = at(QStringLiteral("page is written")) + 4;
    caretAt(place);
    editor_->typeStringAtSelectionTextLanguage(QStringLiteral(" new"), nullptr);
    const pf::AttributedString* main = doc_.model->mainTextString();
    for (uint64_t i = place; i < place + 4; ++i) {
        auto* record = pf::as<VXCharacterInsertionDeletion>(main->attributeAtIndex(kCharacterInsertionKey, i, nullptr));
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(record->author()->name(), author->name());
    }

    // A range deleted while deletions show stays, struck, and selected.
    const QString before = text();
    const uint64_t is = at(QStringLiteral("is written"));
    editor_->setSelectedRange(pf::makeRange(is, 2));
    editor_->deleteBackward();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(editor_->selectedRange(), pf::makeRange(is, 2));
    EXPECT_TRUE(pf::as<VXCharacterInsertionDeletion>(main->attributeAtIndex(kCharacterDeletionKey, is, nullptr)));
    // What the author inserted and deletes again is simply gone.
    caretAt(place + 4);
    editor_->deleteBackward();
    EXPECT_EQ(text(), QString(before).remove(qsizetype(place + 3), 1));
}

} // namespace
