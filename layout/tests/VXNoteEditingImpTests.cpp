// The editing note: its wrapper over its own text, the undo manager it
// follows from document to document, the lines an edit through it keeps,
// and the undoable replacement of its text and its stream.

#include "layout/testing/NoteLayoutTestSupport.h"

#include "layout/notes/VXNoteEditingImp.h"
#include "layout/notes/VXNoteLineCache.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "foundation/undo/VXUndoManager.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using notelayouttest::exactLine;
using notelayouttest::noteStream;

// Lines of four characters of the rendered text, taken from the cache where
// it has one at that offset.
struct EditingNoteLayouter {
    // Static because the layouter is installed as a bare function pointer and has no object to
    // keep the count in. It carries over between tests unless it is reset.
    static inline int reusedLines = 0;
    static VXNoteChunkLayout layOut(const VXNoteChunkLayoutRequest& request)
    {
        auto chunks = pf::MutableArray::create();
        const uint64_t length = request.renderedText->length();
        for (uint64_t at = 0; at < length; at += 4) {
            // Lines start at multiples of four, so an old line is found only if the cache still
            // has one at exactly that offset. It is then taken whole, and its length is not
            // compared with the text.
            VXLayoutLine* old = request.lineCache ? request.lineCache->getLineAtOffset({at, 0}) : nullptr;
            if (old) {
                ++reusedLines;
                // The cache hands out the line interface, while the array holds objects, hence the
                // cast across to the object base. The same instance goes back in, which is what
                // lets a test recognise a kept line by its pointer.
                chunks->addObject(pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(old)));
            } else {
                chunks->addObject(exactLine({.length = std::min<uint64_t>(4, length - at), .offset = at}));
            }
        }
        return {chunks, 10, 10, 10.0 * chunks->count()};
    }
};

class NoteChangeRecorder : public VXNoteStreamContainerOwner {
public:
    void noteStreamContainerChanged(VXNoteStreamContainer*) override {}
    void noteStreamContainerStreamChanged(VXNoteStreamContainer*, VXNoteStream*) override {}
    // Every report is appended, repeats included, so the size of the list counts notifications and
    // not distinct notes.
    void noteStreamContainerNoteChanged(VXNoteStreamContainer*, VXNote* note, VXNoteChange) override { changed.push_back(note); }
    std::vector<VXNote*> changed;
};

// A document's notes: its streams in a container with its undo manager.
struct NoteEditingDocument {
    NoteChangeRecorder owner;
    pf::Ref<VXUndoManager> undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXNoteStream> footnotes = noteStream(QStringLiteral("Footnotes"), 0);
    pf::Ref<VXNoteStream> endnotes = noteStream(QStringLiteral("Endnotes"), 1);
    pf::Ref<VXNoteStreamContainer> container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({footnotes, endnotes}).get(), nullptr, nullptr, nullptr, &owner, undo.get());

    void undoStep()
    {
        // Open groups are closed first so that the undo takes back the finished step as a whole.
        undo->closeAllOpenGroups();
        undo->undo();
    }
    void redoStep()
    {
        undo->closeAllOpenGroups();
        undo->redo();
    }
};

class NoteEditingTest : public ::testing::Test {
protected:
    // Paragraph breaks are known from the character database.
    static void SetUpTestSuite() { VXUDB_Initialize(); }
    void SetUp() override
    {
        EditingNoteLayouter::reusedLines = 0;
        // The layouter is shared by all notes and not tied to a fixture, so TearDown has to clear
        // it again or it would stay installed for later tests.
        VXNoteLayoutImp::setChunkLayouter(&EditingNoteLayouter::layOut);
    }
    void TearDown() override { VXNoteLayoutImp::setChunkLayouter(nullptr); }

    pf::Ref<VXNoteEditingImp> noteIn(VXNoteStream* stream, const QString& text)
    {
        return VXNoteEditingImp::initWithTextStreamRuntimeID(pf::AttributedString::create(text).get(), stream, 0);
    }
    static pf::Ref<pf::Array> chunksOf(VXNoteEditingImp* note)
    {
        pf::Array* chunks = note->generateChunksForIndexFrameWidth(VXNoteChunksAtWidth{.frameWidth = 300});
        // Copied into an array of its own, so that the lines of this moment can still be compared
        // after an edit has made the note replace or drop its chunks.
        return pf::Array::withVector(chunks->objects());
    }

    NoteEditingDocument first_;
    // A second document with its own undo manager, so that moving a note between the two shows in
    // which manager the wrapper uses.
    NoteEditingDocument second_;
};

TEST_F(NoteEditingTest, theWrapperEditsTheNotesOwnTextWithTheUndoOfTheDocumentHoldingItNow)
{
    pf::Ref<VXNoteEditingImp> note = noteIn(first_.footnotes.get(), QStringLiteral("note\x03"));
    VXString* wrapper = note->vxStringWrapper();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(note->vxStringWrapper(), wrapper);
    EXPECT_EQ(wrapper->attributedString(), note->text()) << "attached, not a copy";
    EXPECT_EQ(wrapper->undoManager(), first_.undo.get());

    note->setStream(second_.footnotes.get());
    // The wrapper is asked for again after each change of stream, before its undo manager is
    // checked. The same wrapper must come back, now pointing at the new document's manager.
    EXPECT_EQ(note->vxStringWrapper(), wrapper);
    EXPECT_EQ(wrapper->undoManager(), second_.undo.get());
    note->setStream(nullptr);
    EXPECT_EQ(note->vxStringWrapper()->undoManager(), nullptr) << "a note of no document edits without undo";
}

// Six lines of four rendered characters, the one-character symbol first:
// rendered 0..4 and 4..8 hold the note's first paragraph (0..8 of its own
// text). Two characters typed in one bracket into the second paragraph
// damage it whole, from the third line on.
TEST_F(NoteEditingTest, typingThroughTheWrapperKeepsTheUntouchedLinesAndTellsTheStreamOnce)
{
    pf::Ref<VXNoteEditingImp> note = noteIn(first_.footnotes.get(), QStringLiteral("0123456\r89abcdefghi\x03"));
    const pf::Ref<pf::Array> before = chunksOf(note.get());
    // The text has 20 characters, and the symbol makes 21: five full lines and a last one with a
    // single character.
    ASSERT_EQ(before->count(), 6u);

    VXString* wrapper = note->vxStringWrapper();
    wrapper->startModification();
    wrapper->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        pf::AttributedString::create(QStringLiteral("X"), wrapper->attributesAtIndex(12)).get(), 12, true, false);
    // The second insertion goes to 13 because X now stands at 12. The bracket makes both
    // insertions one report to the stream and one undo step.
    wrapper->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        pf::AttributedString::create(QStringLiteral("Y"), wrapper->attributesAtIndex(13)).get(), 13, true, false);
    wrapper->endModification();

    EXPECT_EQ(note->text()->string(), QStringLiteral("0123456\r89abXYcdefghi\x03"));
    EXPECT_EQ(first_.owner.changed, std::vector<VXNote*>({note.get()}));
    const pf::Ref<pf::Array> after = chunksOf(note.get());
    EXPECT_EQ(after->objectAtIndex(0), before->objectAtIndex(0));
    EXPECT_EQ(after->objectAtIndex(1), before->objectAtIndex(1));
    EXPECT_NE(after->objectAtIndex(2), before->objectAtIndex(2));
    // A lower bound, since the two untouched lines must come from the cache, while the exact
    // number of layout passes is not what is tested.
    EXPECT_GE(EditingNoteLayouter::reusedLines, 2);

    first_.undoStep();
    EXPECT_EQ(note->text()->string(), QStringLiteral("0123456\r89abcdefghi\x03"));
}

TEST_F(NoteEditingTest, replacingTheTextOrTheStreamUndoesAndRedoesAndDropsTheLines)
{
    pf::Ref<pf::MutableAttributedString> styled = pf::MutableAttributedString::create(QStringLiteral("old note\x03"));
    styled->addAttributeValueRange(QStringLiteral("mark"), pf::Ref<pf::Object>(VXBool::yes()), pf::makeRange(0, 3));
    pf::Ref<VXNoteEditingImp> note = VXNoteEditingImp::initWithTextStreamRuntimeID(styled.get(), first_.footnotes.get(), 0);
    // The copy is taken before the replacement, so the comparison after the undo doesn't depend on
    // the text object the note goes on using.
    const pf::Ref<pf::Object> original = note->text()->copy();
    // Fills the cache first; without lines in it, the check for dropped chunks would pass for
    // nothing.
    chunksOf(note.get());

    note->setTextWithUndo(pf::AttributedString::create(QStringLiteral("new\x03")).get());
    EXPECT_EQ(note->text()->string(), QStringLiteral("new\x03"));
    EXPECT_EQ(note->cacheEntry(0).fChunks, nullptr) << "the lines of the old text are gone";
    EXPECT_EQ(first_.owner.changed.size(), 1u);
    first_.undoStep();
    EXPECT_TRUE(note->text()->isEqualToAttributedString(pf::as<pf::AttributedString>(original)))
        << "the old text comes back with its attributes";
    first_.redoStep();
    EXPECT_EQ(note->text()->string(), QStringLiteral("new\x03"));

    // The text changes above dropped the lines, so they are laid out again to show that a change
    // of stream drops them too.
    chunksOf(note.get());
    note->setStreamWithUndo(first_.endnotes.get());
    EXPECT_EQ(note->stream().get(), first_.endnotes.get());
    EXPECT_EQ(note->cacheEntry(0).fChunks, nullptr);
    first_.undoStep();
    EXPECT_EQ(note->stream().get(), first_.footnotes.get());
    // Text replaced, undone and redone makes three, stream replaced and undone makes five. Both
    // streams belong to the same container, so one recorder sees them all.
    EXPECT_EQ(first_.owner.changed.size(), 5u) << "each change and each undo and redo told the stream";
}

} // namespace
