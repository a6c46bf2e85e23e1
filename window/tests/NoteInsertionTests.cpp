// Notes inserted from the Note menu of the current pane: each insertion one
// undo step, and the notes drawn with their streams' numbering at the foot
// of the page and at the end of the document.
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "palettes/notes/VXNoteManager.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXCommandTable.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Both the reference and the note number in the symbol type.
void noteInsertionNumberStream(VXNoteStream* stream, int32_t symbolType)
{
    // The local reference keeps the symbol type alive while both statements below pass its raw
    // pointer. The reference mark and the note's own number are separate overrides, so setting one
    // would leave the other in its earlier numbering, and the test looks for the same "i" or "A"
    // in both places.
    const pf::Ref<VXNoteSymbolType> type = VXNoteSymbolType::noteSymbolTypeWithValue(symbolType);
    stream->setAttributeForKey(stream->referenceSymbolAttributes()->noteSymbolAttributesWithSymbolType(type.get()),
                               kNoteReferenceSymbolAttributesOverride);
    stream->setAttributeForKey(stream->noteSymbolAttributes()->noteSymbolAttributesWithSymbolType(type.get()),
                               kNoteSymbolAttributesOverride);
}

// Chooses the stream's item of the Note menu, as a person would.
bool noteInsertionChoose(const QString& streamName)
{
    // The menu is built afresh for every call, so its items match the manager's state at that
    // moment. A title that is missing, disabled or without an action gives false, which the
    // callers turn into a failed assertion.
    pf::ui::Menu menu;
    VXNoteManager::sharedManager().buildMenu(menu);
    for (const auto& item : menu.items())
        if (item->title == streamName && item->enabled && item->action) {
            item->action(*item);
            return true;
        }
    return false;
}

// Draws the saved document to a PDF with the separate preview program, then has pdftotext write
// its text to standard output. A drawing that fails gives an empty string, so the caller's pattern
// checks fail rather than the helper.
QString noteInsertionPreviewText(const QString& document, const QString& folder)
{
    // The link names the running test binary, so the preview program is found relative to that
    // binary's folder, whatever the working directory is.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                            + QStringLiteral("/../preview/tarsin-preview");
    const QString pdf = folder + QStringLiteral("/notes-preview.pdf");
    QProcess draw;
    draw.start(program, {document, pdf});
    // The wait, two minutes at most, also returns false when the program could not start, so the
    // exit code is read only after a finished run.
    if (!draw.waitForFinished(120000) || draw.exitCode() != 0)
        return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    // Line breaks and runs of spaces from the page layout shrink to one space, so "Alpha\n beta"
    // reads "Alpha beta" and the patterns need not know where lines wrap.
    return QString::fromUtf8(text.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("\\s+")),
                                                                   QStringLiteral(" "));
}

class NoteInsertion : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Runs even when an ASSERT has left the test body early, so the window goes in that case too.
    void TearDown() override { fixture_.reset(); }

    std::unique_ptr<PaneWindowFixture> fixture_;
};

} // namespace

TEST_F(NoteInsertion, NotesFromTheNoteMenuUndoInOneStepAndPrintWithTheirStreamsNumbering)
{
    ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("Notes.txt")), "Alpha beta gamma.\n"));
    pf::Ref<VXTarsinDocument> document = open(path(QStringLiteral("Notes.txt")));
    ASSERT_TRUE(document);
    fixture_ = std::make_unique<PaneWindowFixture>(document);
    uitest::settle();
    VXDocumentAspect& pane = fixture_->pane(0);
    // The Note menu works on the manager's front client. Making the pane current must put it
    // there, which the next line checks before any menu is built.
    fixture_->window().aspectDidBecameCurrent(pane);
    ASSERT_EQ(VXNoteManager::sharedManager().frontClient(), &pane);

    VXTarsinDocumentModel* model = document->documentModel();
    VXNoteStreamContainer* container = model->noteStreamContainer();
    ASSERT_TRUE(container);
    // A new document has footnotes only: endnotes join as the note-stream
    // settings would add them.
    pf::Ref<VXNoteStream> added = VXNoteStream::initWithNameStyleSet(QStringLiteral("Endnotes"), model->styleSet());
    added->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(2)), kNotePositionTypeOverride);
    // setStreams is given the whole list, so the existing streams are copied first and the new one
    // appended; passing the new stream alone would leave out the footnotes.
    auto streams = pf::MutableArray::create();
    streams->addObjectsFromArray(container->streams());
    streams->addObject(added);
    container->setStreams(streams.get());
    VXNoteStream* footnotes = container->firstFootNoteStream();
    VXNoteStream* endnotes = container->firstDocumentNoteStream();
    ASSERT_TRUE(footnotes && endnotes);
    noteInsertionNumberStream(footnotes, 2);   // i, ii, iii
    noteInsertionNumberStream(endnotes, 5);    // A, B, C

    VXTextEditor* editor = pane.currentTextEditor();
    ASSERT_TRUE(editor);
    const QString before = model->textModel()->textWrapper()->attributedString()->string();
    // Offset 5 is the caret just after "Alpha". The note takes one character of the main text,
    // hence the length of before plus 1 below.
    editor->setSelectedRange(pf::makeRange(5, 0));
    ASSERT_TRUE(noteInsertionChoose(footnotes->name()));
    uitest::settle();
    EXPECT_EQ(model->textModel()->textWrapper()->attributedString()->length(), uint64_t(before.length()) + 1);
    // One undo takes the whole insertion back.
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Undo));
    uitest::settle();
    EXPECT_EQ(model->textModel()->textWrapper()->attributedString()->string(), before);
    ASSERT_TRUE(pane.performEditCommand(VXCommand::Redo));
    uitest::settle();
    // The editor is asked for again because the caret now stands in the note's own text, while the
    // earlier pointer belongs to the main text.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Footed"));
    uitest::settle();

    // Back in the main text, an endnote after "gamma".
    pane.escape();
    uitest::settle();
    // "gamma" ends at offset 16 in the original line; the footnote's character at offset 5 pushes
    // that to 17.
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(17, 0));
    ASSERT_TRUE(noteInsertionChoose(endnotes->name()));
    uitest::settle();
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Ended"));
    uitest::settle();

    const QString saved = path(QStringLiteral("Notes.tarsin"));
    // The preview program is another process and reads the document from disk, so it must be saved
    // before it can be drawn.
    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(saved, VXTarsinZippedDocumentDocumentType,
                                                               VXTarsinDocument::kSaveAsOperation, nullptr));
    const QString text = noteInsertionPreviewText(saved, folder());
    // The references in the text, then the notes below it, each with its
    // stream's number.
    const QRegularExpression references(QStringLiteral("Alpha ?i beta gamma ?A"));
    const QRegularExpression footnote(QStringLiteral("i ?Footed"));
    const QRegularExpression endnote(QStringLiteral("A ?Ended"));
    EXPECT_TRUE(text.contains(references)) << qPrintable(text);
    EXPECT_TRUE(text.contains(footnote)) << qPrintable(text);
    EXPECT_TRUE(text.contains(endnote)) << qPrintable(text);
    // indexOf gives -1 for absent text, so this comparison means something only together with the
    // patterns above, which require both words to be there.
    EXPECT_LT(text.indexOf(QStringLiteral("gamma")), text.indexOf(QStringLiteral("Footed")));
}
