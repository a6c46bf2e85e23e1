// Tracked changes at the document level: the tracking mode and its undo, the
// current author, the display mode over the main text and its notes with
// undo, accepting or rejecting everything (main text, a note, a table cell, a
// text box) and revisions in a range. Every document is built three ways from
// one description (as tracked, as accepted, as rejected), so the expected
// texts are made directly, not by the code under test.

#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structure-operations/revisions/VXRevisionMarkRange.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXTextBox.h"

#include "pf/Error.h"

#include <gtest/gtest.h>

using adaptortest::mainTextsDeeplyEqual;

namespace {

// How a markup string is turned into text. "Keep [+new ][-old ]words" becomes "Keep new old words"
// when tracked, with both runs marked, "Keep new words" when accepted and "Keep old words" when
// rejected.
enum class TrackedOutcome { Tracked, Accepted, Rejected };

// The nested texts differ from each other, so a change left unsettled in one of them shows up in
// the comparison. Accepted they read "Note ins end", "cELL" and "Box text"; rejected "Note del
// end", "cell" and "text".
const QString kTrackedNoteMarkup = QStringLiteral("Note [+ins][-del] end");
const QString kTrackedCellMarkup = QStringLiteral("c[-ell][+ELL]");
const QString kTrackedBoxMarkup = QStringLiteral("[+Box ]text");

// "[+x]" is an inserted x and "[-x]" a deleted x. Applies the outcome: the
// characters that stay and, for the tracked text, the runs to mark.
struct TrackedPieces {
    QString characters;
    // The ranges count in `characters`, not in the markup with its brackets.
    std::vector<std::pair<pf::Range, VXCharacterInsertionDeletionType>> marks;
};

TrackedPieces trackedPieces(const QString& markup, TrackedOutcome outcome)
{
    TrackedPieces pieces;
    int at = 0;
    // Each round copies the plain text up to the next '[' and then handles one run. Runs have to
    // be closed and cannot be nested, and the sign must follow the bracket directly.
    while (at < markup.size()) {
        const int open = markup.indexOf('[', at);
        if (open < 0) {
            pieces.characters += markup.mid(at);
            break;
        }
        pieces.characters += markup.mid(at, open - at);
        const int close = markup.indexOf(']', open);
        const bool insertion = markup[open + 1] == '+';
        const QString run = markup.mid(open + 2, close - open - 2);
        const bool kept = outcome == TrackedOutcome::Tracked ||
                          (insertion ? outcome == TrackedOutcome::Accepted : outcome == TrackedOutcome::Rejected);
        if (kept) {
            // The range is taken before the run is appended, so the present size is the run's
            // start. "c[-ell][+ELL]" gives "cellELL" with a deletion at 1 and an insertion at 4,
            // each of length 3.
            if (outcome == TrackedOutcome::Tracked)
                pieces.marks.push_back({pf::makeRange(pieces.characters.size(), run.size()),
                                        insertion ? VXCharacterInsertionDeletionTypeInsertion
                                                  : VXCharacterInsertionDeletionTypeDeletion});
            pieces.characters += run;
        }
        at = close + 1;
    }
    return pieces;
}

void markTrackedRuns(pf::MutableAttributedString* text, const TrackedPieces& pieces, uint64_t base = 0)
{
    // One author object and a fixed time serve every marked text, so a text built as the expected
    // result carries the same marks as the one given to the model.
    static const pf::Ref<VXChangeAuthor> writer = changestest::author(QStringLiteral("Dana"));
    // `base` shifts the ranges for pieces that do not begin at the start of `text`.
    for (const auto& [range, type] : pieces.marks) {
        const QString& key = type == VXCharacterInsertionDeletionTypeInsertion ? kCharacterInsertionKey : kCharacterDeletionKey;
        text->addAttributeValueRange(key, VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(type, false, writer.get(), 5),
                                     pf::makeRange(base + range.location, range.length));
    }
}

pf::Ref<pf::MutableAttributedString> trackedParagraph(const QString& markup, TrackedOutcome outcome)
{
    const TrackedPieces pieces = trackedPieces(markup, outcome);
    pf::Ref<pf::MutableAttributedString> text = structurestest::paragraphText(pieces.characters)->mutableCopy();
    markTrackedRuns(text.get(), pieces);
    return text;
}

class DocumentTrackChangesTest : public DocumentModelTest {
protected:
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // Shared by the tables of the model's text and of the expected text, so the two do not
        // differ in their definition.
        definition_ = tabletest::makeDefinition(nullptr);
    }

    // The main text from its markup; with `nested`, a note, a one-cell
    // table and a text box, each with changes of its own, stand before the
    // last paragraph.
    pf::Ref<pf::AttributedString> trackedText(const QString& markup, TrackedOutcome outcome, bool nested)
    {
        const TrackedPieces pieces = trackedPieces(markup, outcome);
        QString plain = pieces.characters;
        // The start of the last paragraph, or 0 if there is just one. In kTrackedMainMarkup as
        // tracked, the first two paragraphs take 19 and 22 characters, so the note stands at 41,
        // the table at 42, the text box at 43 and "Last" begins at 44.
        const qsizetype objects = plain.lastIndexOf('\r') + 1;
        if (nested)
            plain.insert(objects, QString(QChar(VXNoteCharacter)) + QChar(VXTableRowGroupCharacter) +
                                      QChar(VXInlineElementCharacter));
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // Rewriting the whole main text drops the "no language" mark, which
        // says nothing a missing language does not; built without it, the
        // expected texts compare with what the model keeps.
        text->removeAttributeRange(kTextLanguageKey, pf::makeRange(0, text->length()));
        // The ranges were counted without the three placeholders. They still fit because the
        // placeholders go in behind them, which requires that the last paragraph has no changes of
        // its own when `nested` is set.
        markTrackedRuns(text.get(), pieces);
        if (nested) {
            text->addAttributeValueRange(
                kInlineNoteKey,
                VXNote::initWithTextStreamRuntimeID(trackedParagraph(kTrackedNoteMarkup, outcome).get(), nullptr, 41),
                pf::makeRange(objects, 1));
            // A table of one cell, whose text follows the same outcome as the main text, as do the
            // note and the text box.
            auto table = tabletest::makeTable(
                definition_, {50}, {{{20}, {{tabletest::rect(0, 0, 1, 1), "", trackedParagraph(kTrackedCellMarkup, outcome)}}}});
            text->addAttributeValueRange(kInlineTableRowGroupKey, table.front(), pf::makeRange(objects + 1, 1));
            text->addAttributeValueRange(
                kInlineElementObjectKey,
                VXTextBox::initWithTextFrameSize(trackedParagraph(kTrackedBoxMarkup, outcome).get(), pf::Size{30, 20}),
                pf::makeRange(objects + 2, 1));
        }
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    pf::Ref<VXTarsinDocumentModel> trackedModel(const QString& markup, bool nested)
    {
        // Brings the model to a known start: tracking on and display mode 1. Switching the mode
        // can be undone, so the undo manager is reset after it; otherwise undoAll() would go back
        // past this state. The notices are cleared last, so tests see those of their own steps.
        auto model = VXTarsinDocumentModel::initWithText(trackedText(markup, TrackedOutcome::Tracked, nested).get());
        model->setOwner(&owner_);
        model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
        model->_setTrackChangesDisplayModeMakeUndoable(mode(1), false);
        model->undoManager()->reset();
        owner_.changes.clear();
        return model;
    }

    static const VXTrackChangesDisplayMode* mode(int value)
    {
        // The tests compare these pointers directly, so a value has to give the same object each
        // time. As used here, 0 hides insertions, 1 shows all changes, and 2 and 3 hide deletions.
        return VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(value);
    }

    static void undoAll(VXTarsinDocumentModel* model)
    {
        // A group still open has to be closed first, so that the latest changes form a step that
        // can be undone. Then it undoes until nothing is left, which for trackedModel() is the
        // state it returned.
        model->undoManager()->closeAllOpenGroups();
        while (model->undoManager()->undoManager()->canUndo())
            model->undoManager()->undo();
    }

    static VXNote* noteOf(const pf::AttributedString* text)
    {
        // Finds the first note of the given text and returns null if there is none. The note is
        // looked up in the text passed in, so the same function serves the live text and an
        // expected one.
        const qsizetype at = text->string().indexOf(QChar(VXNoteCharacter));
        return at < 0 ? nullptr : pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, at, nullptr));
    }

    pf::Ref<VXNewTableDefinition> definition_;
};

// The ranges in the tests below count in the tracked form, "Keep new old words\rSecond added gone
// end\rLast": "new " is at 5, "old " at 9, the second paragraph at 19 and its first change at 26.
const QString kTrackedMainMarkup = QStringLiteral("Keep [+new ][-old ]words\rSecond [+added ][-gone ]end\rLast");

} // namespace

TEST_F(DocumentTrackChangesTest, ModeSwitchesAreUndoableAndToldOnce)
{
    auto model = newModel();
    struct Step {
        int32_t mode;
        size_t notices;   // the notices after this step, in all
    };
    const Step steps[] = {{VXTarsinDocumentModel::kTrackChangesOn, 1},
                          {VXTarsinDocumentModel::kTrackChangesOn, 1},   // the same mode: nothing
                          {VXTarsinDocumentModel::kTrackChangesPaused, 2},
                          {VXTarsinDocumentModel::kTrackChangesOff, 3}};
    for (const Step& step : steps) {
        model->setTrackChangesMode(step.mode);
        // Closing the group makes each switch a step of its own, which the single redo further
        // down depends on.
        model->undoManager()->closeAllOpenGroups();
        EXPECT_EQ(model->trackChangesMode(), step.mode);
        EXPECT_EQ(owner_.changes.size(), step.notices) << step.mode;
    }
    for (int32_t change : owner_.changes)
        EXPECT_EQ(change, kDMC_TrackChangesModeChanged);
    undoAll(model.get());
    EXPECT_EQ(model->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOff);
    // After everything is undone, one redo brings back the first switch, from off to on, and not
    // the later ones. It also leaves tracking on, which the rest of the test needs.
    model->undoManager()->redo();
    EXPECT_EQ(model->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOn);

    // Insertions hidden while tracking: no edit until the changes show.
    model->_setTrackChangesDisplayModeMakeUndoable(mode(0), false);
    // The first call refuses the edit but switches the display to mode 1, so that the user sees
    // the changes; the second call then finds nothing in the way.
    EXPECT_FALSE(model->ensureEditableTrackChangesMode());
    EXPECT_EQ(model->trackChangesDisplayMode(), mode(1));
    EXPECT_TRUE(model->ensureEditableTrackChangesMode());
}

TEST_F(DocumentTrackChangesTest, TheCurrentAuthorIsMadeOnFirstUseOnly)
{
    auto model = newModel();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesPaused);
    owner_.changes.clear();
    // Paused and off record nothing, so no author is made for them.
    EXPECT_EQ(model->changeAuthor(), nullptr);
    EXPECT_EQ(model->changeAuthorsList()->authorsList()->count(), 0u);
    // A comment needs an author even while tracking is paused, so this call makes one, puts it in
    // the list and sends one notice.
    VXChangeAuthor* commenter = model->annotationsAuthor();
    ASSERT_NE(commenter, nullptr);
    EXPECT_EQ(commenter->name(), QStringLiteral("Tester"));
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_AuthorListChanged});
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // Tracking takes the author the comment already made instead of adding a second one. As the
    // only author in the list, it is also the visible one.
    EXPECT_EQ(model->changeAuthor(), commenter);
    EXPECT_EQ(model->visibleChangeAuthor(), commenter);

    // An author of the list with the default name is taken as it is; the
    // diagnostic switch names a new one "Bobo" even then.
    auto listed = VXChangeAuthorList::changeAuthorsList();
    listed->addAuthorWithNameColor(QStringLiteral("Tester"), nullptr);
    listed->addAuthorWithNameColor(QStringLiteral("Other"), nullptr);
    model->setChangeAuthorsList(listed);
    owner_.changes.clear();
    // Found by its name, so nothing is added and no notice is sent.
    EXPECT_EQ(model->annotationsAuthor(), listed->authorsList()->objectAtIndex(0));
    EXPECT_TRUE(owner_.changes.empty());
    EXPECT_EQ(model->visibleChangeAuthor(), nullptr);   // two authors show their markup

    auto fake = VXTarsinDocumentModel::initWithText(structurestest::textModelMainText("x", delegate_.getDefaultStyleSet().get()).get());
    fake->setOwner(&owner_);
    fake->setChangeAuthorsList(listed);
    fake->setFakeUserOn(true);
    EXPECT_EQ(fake->annotationsAuthor()->name(), QStringLiteral("Bobo"));
    // The list is shared with this model, so the new author shows up in it: "Tester" and "Other"
    // were there, "Bobo" makes three.
    EXPECT_EQ(listed->authorsList()->count(), 3u);
}

TEST_F(DocumentTrackChangesTest, DisplayModeHidesChangesInMainTextAndNotesAndUndoesAsOneStep)
{
    auto model = trackedModel(kTrackedMainMarkup, true);
    const auto tracked = trackedText(kTrackedMainMarkup, TrackedOutcome::Tracked, true);
    // A hidden run is packed into one character in the string, so counting that character counts
    // the hidden runs.
    auto packedCount = [](const pf::AttributedString* text) { return text->string().count(QChar(0xF40E)); };

    model->setTrackChangesDisplayMode(mode(2));
    EXPECT_EQ(model->trackChangesDisplayMode(), mode(2));
    EXPECT_EQ(packedCount(model->mainTextString()), 2);   // "old " and "gone "
    EXPECT_EQ(packedCount(noteOf(model->mainTextString())->text()), 1);
    // trackedModel() clears `changes` but not `willChanges`, so this list covers the set-up as
    // well as the switch above: one entry in all.
    EXPECT_EQ(owner_.willChanges, std::vector<int32_t>{kDMC_TrackChangesModeChanged});

    // Final with markup hides the same: only the stored mode changes.
    pf::Ref<pf::AttributedString> finalText = pf::dynamicCast<pf::AttributedString>(model->mainTextString()->copy());
    // The text was copied just before because the model's string goes on changing; `finalText`
    // keeps how it looked in mode 2.
    owner_.changes.clear();
    model->setTrackChangesDisplayMode(mode(3));
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), finalText.get()));
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_TrackChangesDisplayMode});
    owner_.changes.clear();
    // Setting the mode that already holds sends no notice.
    model->setTrackChangesDisplayMode(mode(3));
    EXPECT_TRUE(owner_.changes.empty());

    // Both switches are taken back, and the result is compared with a text built afresh from the
    // markup, so packed runs have to come back with their characters and marks.
    undoAll(model.get());
    EXPECT_EQ(model->trackChangesDisplayMode(), mode(1));
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), tracked.get()));
    EXPECT_TRUE(mainTextsDeeplyEqual(noteOf(model->mainTextString())->text(), noteOf(tracked.get())->text()));
}

TEST_F(DocumentTrackChangesTest, LeavingTrackChangesSettlesEveryNestedText)
{
    for (auto [accept, shownMode] : {std::pair{true, 1}, {false, 1}, {true, 2}, {false, 0}}) {
        SCOPED_TRACE(testing::Message() << "accept " << accept << " from mode " << shownMode);
        auto model = trackedModel(kTrackedMainMarkup, true);
        // From packed changes as from shown ones.
        model->setTrackChangesDisplayMode(mode(shownMode));
        // Closes the display switch as its own step. Without this the one undo at the end could
        // also take back the switch, and the text would not match `before`.
        model->undoManager()->closeAllOpenGroups();
        const pf::Ref<pf::AttributedString> before = pf::dynamicCast<pf::AttributedString>(model->mainTextString()->copy());
        ASSERT_TRUE(model->containsTrackedChanges());

        model->exitTrackChangesByAcceptingOrRejectingAllRevisions(accept);
        // Made from the same markup with the other outcome, nested texts included, so a note, cell
        // or text box left unsettled fails here.
        const auto expected =
            trackedText(kTrackedMainMarkup, accept ? TrackedOutcome::Accepted : TrackedOutcome::Rejected, true);
        EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), expected.get())) << accept;
        EXPECT_FALSE(model->containsTrackedChanges());
        EXPECT_EQ(model->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOff);
        EXPECT_EQ(model->trackChangesDisplayMode(), nullptr);

        model->undoManager()->closeAllOpenGroups();
        // One undo has to bring back the text, the tracking mode and the display mode together, so
        // leaving tracked changes has to be a single step.
        model->undoManager()->undo();
        EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), before.get())) << accept;
        EXPECT_EQ(model->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOn);
        EXPECT_EQ(model->trackChangesDisplayMode(), mode(shownMode));
    }
}

TEST_F(DocumentTrackChangesTest, RevisionsInARangeAreSettledAndTheRestStays)
{
    // The first paragraph settled by hand, the rest still tracked.
    struct Case {
        bool accept;
        const char* settled;
    };
    const Case cases[] = {{true, "Keep new words\rSecond [+added ][-gone ]end\rLast"},
                          {false, "Keep old words\rSecond [+added ][-gone ]end\rLast"}};
    for (const Case& c : cases) {
        auto model = trackedModel(kTrackedMainMarkup, false);
        // 20 characters are the first paragraph, 19 with its end, and the first letter of the
        // second. The second paragraph's changes begin at 26 and so lie outside.
        auto firstParagraph = VXDocumentTextRange::plainRange(pf::makeRange(0, 20));
        EXPECT_TRUE(model->hasRevisionsInRange(firstParagraph.get()));
        model->acceptOrRejectRevisionsInRange(c.accept, firstParagraph.get());
        const auto expected = trackedText(QString::fromUtf8(c.settled), TrackedOutcome::Tracked, false);
        EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), expected.get())) << c.settled;
        // After settling, the first paragraph has 15 characters in both cases, "Keep new words" or
        // "Keep old words" and its end.
        auto settledRange = VXDocumentTextRange::plainRange(pf::makeRange(0, 15));
        EXPECT_FALSE(model->hasRevisionsInRange(settledRange.get()));
        // From 15 the second paragraph's insertion begins at 22 and its deletion at 28, both
        // within these 20 characters.
        EXPECT_TRUE(model->hasRevisionsInRange(VXDocumentTextRange::plainRange(pf::makeRange(15, 20)).get()));

        undoAll(model.get());
        EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(),
                                         trackedText(kTrackedMainMarkup, TrackedOutcome::Tracked, false).get()));
    }
}

TEST_F(DocumentTrackChangesTest, AcceptingOrRejectingOneRevisionMovesSelectionsOutOfVanishingText)
{
    // Plays the part of a view with one selection. It is declared before the model, so it outlives
    // the model that is given its address.
    class PaneOwner : public RecordingDocumentModelOwner {
    public:
        void transformSelectionForDocumentModel(const SelectionTransform& transform, VXTarsinDocumentModel*) override
        {
            // An empty result from the transform means that the selection can stay, so the old one
            // is kept.
            if (pf::Ref<VXDocumentTextRange> moved = transform(selection.get()))
                selection = moved;
        }
        pf::Ref<VXDocumentTextRange> selection;
    } pane;
    auto model = trackedModel(kTrackedMainMarkup, false);
    model->setOwner(&pane);
    const auto locations = model->collectAnnotationLocationsForDocumentTextRange(
        VXDocumentTextRange::plainRange(pf::makeRange(0, 20)).get());
    // "new " and "old " of the first paragraph, in text order; type 0 is the insertion and 1 the
    // deletion.
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0]->revisionType(), 0);
    EXPECT_EQ(locations[1]->revisionType(), 1);

    // Rejecting "new " takes it away: a selection inside goes to its start.
    pane.selection = VXDocumentTextRange::plainRange(pf::makeRange(6, 2));
    // "new " takes up 5 to 8 and the selection 6 and 7, so it is wholly inside the text that goes
    // and shrinks to an empty range at 5.
    model->rejectAnnotationLocation(locations[0].get());
    EXPECT_TRUE(pane.selection->isEqualToDocumentTextRange(VXDocumentTextRange::plainRange(pf::makeRange(5, 0)).get()));
    EXPECT_EQ(model->mainTextString()->string().left(15), QStringLiteral("Keep old words\r"));

    // Accepting the deletion keeps a selection outside it where it is.
    pane.selection = VXDocumentTextRange::plainRange(pf::makeRange(0, 2));
    // Collected again because the text has lost four characters: "old " has moved from 9 to 5. The
    // first paragraph is now 15 long, so 16 characters reach one letter into the second and find
    // the one change left.
    const auto next = model->collectAnnotationLocationsForDocumentTextRange(
        VXDocumentTextRange::plainRange(pf::makeRange(0, 16)).get());
    ASSERT_EQ(next.size(), 1u);
    model->acceptAnnotationLocation(next[0].get());
    EXPECT_EQ(model->mainTextString()->string().left(11), QStringLiteral("Keep words\r"));
    EXPECT_TRUE(pane.selection->isEqualToDocumentTextRange(VXDocumentTextRange::plainRange(pf::makeRange(0, 2)).get()));
}

TEST_F(DocumentTrackChangesTest, RemovingTextMovesOnlySelectionsItHolds)
{
    // Three selections with one owner, so a single call shows which are moved and which stay.
    class PaneOwner : public RecordingDocumentModelOwner {
    public:
        void transformSelectionForDocumentModel(const SelectionTransform& transform, VXTarsinDocumentModel*) override
        {
            for (pf::Ref<VXDocumentTextRange>* pane : {&inMain, &inNote, &outside})
                if (pf::Ref<VXDocumentTextRange> moved = transform(pane->get()))
                    *pane = moved;
        }
        pf::Ref<VXDocumentTextRange> inMain, inNote, outside;
    } panes;
    auto model = trackedModel(kTrackedMainMarkup, true);
    model->setOwner(&panes);
    // 41 in this text; the offsets below are counted from it.
    const uint64_t noteAt = model->mainTextString()->string().indexOf(QChar(VXNoteCharacter));
    auto* note = noteOf(model->mainTextString());
    auto notePart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAt)));
    panes.inMain = VXDocumentTextRange::plainRange(pf::makeRange(noteAt - 3, 2));
    panes.inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        notePart, VXTextLocationRangeMake(VXTextLocationMakePlain(2), 1));
    panes.outside = VXDocumentTextRange::plainRange(pf::makeRange(0, 4));

    // Covers 37 to 42: "end", the paragraph's end, the note's placeholder and the table's.
    // `inMain` at 38 and 39 is inside it, `outside` at 0 to 3 far before it.
    const auto removed = VXDocumentTextRange::plainRange(pf::makeRange(noteAt - 4, 6));
    model->ensureSelectionForRemovalOfRange(removed.get());
    const auto removedStart = VXDocumentTextRange::plainRange(pf::makeRange(noteAt - 4, 0));
    // A selection that loses its place goes to the start of the removed range, at 37 with length
    // 0.
    EXPECT_TRUE(panes.inMain->isEqualToDocumentTextRange(removedStart.get()));
    EXPECT_TRUE(panes.inNote->isEqualToDocumentTextRange(removedStart.get()));   // its anchor goes
    EXPECT_TRUE(panes.outside->isEqualToDocumentTextRange(VXDocumentTextRange::plainRange(pf::makeRange(0, 4)).get()));
}

TEST_F(DocumentTrackChangesTest, RevisionMarksAreAskedOfPlainRangesOnly)
{
    auto model = trackedModel(kTrackedMainMarkup, false);
    EXPECT_FALSE(model->revisionMarksRangesForDocumentTextRange(VXDocumentTextRange::plainRange(pf::makeRange(0, 20)).get()).empty());
    try {
        model->revisionMarksRangesForDocumentTextRange(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(0, 0, 0), 0))
                .get());
        // Reached only if the call does not throw. An exception of a type other than pf::Exception
        // is not caught here and fails the test as well.
        ADD_FAILURE() << "a cell location was taken";
    } catch (const pf::Exception& error) {
        // The reason is compared letter for letter, spelling included, so changing the text at the
        // throwing end breaks this test.
        EXPECT_EQ(error.reason(), QStringLiteral("revisionMarksRangesForDocumentTextRange not plain locaiton"));
    }
}
