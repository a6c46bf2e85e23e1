// A text editor on a footnote of the flowed sample: typing and deleting in
// the note's own text, the note frame showing the new text after the flow,
// and undo giving the package back byte for byte.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/testing/ModelEditorOwner.h"

#include "document/package/VXDocumentPackage.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Edits a footnote through a text editor and measures undo by the bytes of the saved main.xml,
// which a helper gets by writing the model as a package into a temporary folder. The test finds
// the first note in the main text, opens its own text by way of a document part, then types and
// deletes in it. The result is compared with the same edits made on a plain string, the note's
// frame is looked up in the flow, and two undos must bring back both the text and the bytes.
QByteArray mainXmlOf(VXTarsinDocumentModel* model)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.tarsin"));
    pf::Ref<pf::Error> error;
    EXPECT_TRUE(VXWriteDocumentPackageToPath(model->documentDictionaryClearTemplateInfo(nullptr, false).get(), path,
                                             false, &error));
    QFile main(path + QStringLiteral("/main.xml"));
    return main.open(QIODevice::ReadOnly) ? main.readAll() : QByteArray();
}

TEST(NoteEditing, TypingAndDeletingInAFootnoteFlowsAndUndoes)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const pf::AttributedString* main = doc.model->mainTextString();
    // A note is one placeholder character in the main text, with the note object as an attribute
    // on it. The index found here therefore serves both to read the note and to anchor the pointer
    // to it.
    const qsizetype anchor = main->string().indexOf(QChar(VXNoteCharacter));
    ASSERT_GE(anchor, 0);
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(anchor), nullptr));
    ASSERT_TRUE(note);
    const QString before = note->text()->string();
    // The edits below lean on this opening: the word footnote stands at 2, with "A " right before
    // it.
    ASSERT_TRUE(before.startsWith(QStringLiteral("A footnote in English.")));

    ModelEditorOwner owner(doc.model.get(), doc.documentView.get());
    owner.part = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(uint64_t(anchor))));
    pf::Ref<VXString> noteText = doc.model->textWrapperForDocumentPartUnsafeTemp(owner.part.get(), false);
    ASSERT_TRUE(noteText);
    pf::Ref<VXTextEditor> editor = VXTextEditor::initWithOwner(&owner);
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        noteText.get(), true, false, true, false);
    editor->startWorking();
    // Groups left open by the setup are closed first, so that the typing does not join them and be
    // undone together with them.
    doc.model->undoManager()->closeAllOpenGroups();
    doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    const QByteArray package = mainXmlOf(doc.model.get());

    const uint64_t footnote = uint64_t(before.indexOf(QStringLiteral("footnote")));
    editor->setSelectedRange(pf::makeRange(footnote, 0));
    editor->typeStringAtSelectionTextLanguage(QStringLiteral("short "), nullptr);
    // The beat between the edits parts them into two undo steps, which is why undo runs twice
    // below.
    doc.model->undoManager()->idleBeat();
    // The typing went in at 2, so the text now begins "A short footnote" and the two characters
    // before offset 2 are still "A ". Deleting them leaves "short footnote in English."
    editor->setSelectedRange(pf::makeRange(footnote - 2, 2));   // "A "
    editor->deleteBackward();
    doc.model->undoManager()->idleBeat();
    QString expected = before;
    expected.insert(qsizetype(footnote), QStringLiteral("short ")).remove(qsizetype(footnote - 2), 2);
    EXPECT_EQ(note->text()->string(), expected);

    // The note's frame shows its new text: the caret is found in it.
    pf::Ref<VXTextFrameAccessorProvider> provider = owner.textFrameAccessorProviderForTextEditor(editor.get());
    ASSERT_TRUE(provider);
    pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(footnote);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(provider->isRelevantStrikeContainer(frame->strikeContainer()));
    EXPECT_GT(editor->selectionBoundsInView(doc.documentView->view()).size.height, 0);

    doc.model->undoManager()->undo();
    doc.model->undoManager()->undo();
    EXPECT_EQ(note->text()->string(), before);
    EXPECT_EQ(mainXmlOf(doc.model.get()), package);
}

} // namespace
