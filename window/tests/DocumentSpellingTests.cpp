// A document's spelling on the offscreen platform: its own checker marks
// the misspelled words of every text once it is read, a word ignored in it
// loses every mark in it (and in no other document), and the ignored words
// are saved with it.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/spelling/VXSpellChecker.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using doctest::DocumentTest;

const QString kWord = QStringLiteral("wrods");

// The sample with the misspelled word twice in its English text.
QString writeFixture(const QString& folder)
{
    pf::Ref<VXTarsinDocument> sample = VXTarsinDocument::create();
    EXPECT_TRUE(sample->readFromURLOfTypeError(doctest::samplePath(), VXDocumentTypeForFileAtPath(doctest::samplePath()),
                                               nullptr));
    VXTarsinDocumentModel* model = sample->documentModel();
    for (const QString& before : {QStringLiteral("written in English."), QStringLiteral("a tracked change.")}) {
        const qsizetype at = model->mainTextString()->string().indexOf(before);
        EXPECT_GE(at, 0);
        model->mainTextString()->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(at + before.size() - 1), 0),
                                                                    QLatin1Char(' ') + kWord);
    }
    const QString path = folder + QStringLiteral("/Misspelled.tarsin");
    EXPECT_TRUE(sample->saveToURLOfTypeForSaveOperationError(path, VXTarsinZippedDocumentDocumentType,
                                                            VXTarsinDocument::kSaveOperation, nullptr));
    sample->close();
    return path;
}

// The offsets of the word in the main text and whether each is marked.
std::vector<bool> marksOfWord(VXTarsinDocumentModel* model)
{
    const pf::AttributedString* text = model->mainTextString();
    std::vector<bool> marks;
    for (qsizetype at = text->string().indexOf(kWord); at >= 0; at = text->string().indexOf(kWord, at + 1))
        marks.push_back(text->attributeAtIndex(kCharacterSpellingKey, uint64_t(at), nullptr) != nullptr);
    return marks;
}

class DocumentSpelling : public DocumentTest {
protected:
    // A whole check with the document's checker, finished as the document
    // finishes the checks it starts.
    static void check(VXTarsinDocument* document)
    {
        document->documentModel()->checkSpellingInEntireDocument(true);
        document->documentModel()->finishSpellingCheck();
    }
};

TEST_F(DocumentSpelling, AnIgnoredWordLosesEveryMarkInItsDocumentOnlyAndIsSavedWithIt)
{
    const QString path = writeFixture(folder());
    pf::Ref<VXTarsinDocument> document = open(path);
    pf::Ref<VXTarsinDocument> other = open(path);
    ASSERT_TRUE(document && other);
    check(document.get());
    check(other.get());
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));

    VXSpellChecker* checker = document->spellCheckerForDocumentModel(document->documentModel());
    ASSERT_TRUE(checker);
    // The document checks itself again on its checker's word.
    checker->ignoreWord(kWord);
    document->documentModel()->finishSpellingCheck();
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{false, false}));
    EXPECT_EQ(marksOfWord(other->documentModel()), (std::vector<bool>{true, true})) << "the other document's word";

    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path, VXTarsinZippedDocumentDocumentType,
                                                              VXTarsinDocument::kSaveOperation, nullptr));
    document->close();
    other->close();
    pf::Ref<VXTarsinDocument> reopened = open(path);
    ASSERT_TRUE(reopened);
    check(reopened.get());
    EXPECT_TRUE(reopened->spellCheckerForDocumentModel(reopened->documentModel())->isIgnoredWord(kWord));
    EXPECT_EQ(marksOfWord(reopened->documentModel()), (std::vector<bool>{false, false}));
    reopened->close();
}

} // namespace

namespace {

// A guess chosen from the context menu is one step of undo: Undo gives the
// misspelt word back, Redo the guess again.
TEST_F(DocumentSpelling, ACorrectionFromTheContextMenuIsOneUndoStep)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    const QString before = fixture.model()->mainTextString()->string();
    const qsizetype at = before.indexOf(kWord);
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), uint64_t(kWord.size()))).get(), 0));
    pf::Ref<pf::MutableArray> items = pane.currentTextEditor()->spellingContextualItems();
    ASSERT_GT(items->count(), 0u);
    auto* guess = pf::as<VXContextualActionItem>(items->objectAtIndex(0));
    ASSERT_TRUE(guess && pf::as<pf::String>(guess->representedObject()));
    const QString word = pf::as<pf::String>(guess->representedObject())->value();
    guess->performAction();
    const QString corrected = fixture.model()->mainTextString()->string();
    ASSERT_EQ(corrected, QString(before).replace(at, kWord.size(), word));

    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Redo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), corrected);
}

// A word just typed and corrected at once: Undo takes the correction back
// and leaves the typed word, each in its own step.
TEST_F(DocumentSpelling, ACorrectionOfAWordJustTypedIsAStepOfItsOwn)
{
    uitest::application();
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    const QString before = fixture.model()->mainTextString()->string();
    const qsizetype at = before.indexOf(QStringLiteral("This page is written"));
    ASSERT_GE(at, 0);
    VXMultipartEditor* editor = pane.multipartEditor();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0)).get(), 0));
    VXIdleBeatManager::sharedManager()->idleBeat();
    pane.currentTextEditor()->typeStringAtSelectionTextLanguage(kWord + QLatin1Char(' '), nullptr);
    VXIdleBeatManager::sharedManager()->idleBeat();
    const QString typed = fixture.model()->mainTextString()->string();
    ASSERT_EQ(typed, QString(before).insert(at, kWord + QLatin1Char(' ')));
    // The right click selects the word; the menu's first guess replaces it.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), uint64_t(kWord.size()))).get(), 0));
    VXIdleBeatManager::sharedManager()->idleBeat();
    pf::Ref<pf::MutableArray> items = pane.currentTextEditor()->spellingContextualItems();
    auto* guess = items->count() > 0 ? pf::as<VXContextualActionItem>(items->objectAtIndex(0)) : nullptr;
    ASSERT_TRUE(guess && pf::as<pf::String>(guess->representedObject()));
    guess->performAction();
    VXIdleBeatManager::sharedManager()->idleBeat();
    ASSERT_NE(fixture.model()->mainTextString()->string(), typed);

    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), typed);
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);
}

} // namespace

namespace {

// Spell-as-you-type turned off while a document is open takes its marks
// away; turned on again, the document checks itself and marks them anew.
TEST_F(DocumentSpelling, TheSpellAsYouTypeSettingTakesEffectInOpenDocuments)
{
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    pf::Ref<VXTarsinDocument> document = open(writeFixture(folder()));
    ASSERT_TRUE(document);
    check(document.get());
    ASSERT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));

    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{false, false}));
    VXTextEditor::setDefaultSpellAsYouTypeMode(1);
    // The check it started, finished as its timer would.
    document->documentModel()->finishSpellingCheck();
    EXPECT_EQ(marksOfWord(document->documentModel()), (std::vector<bool>{true, true}));
    VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    document->close();
}

} // namespace
