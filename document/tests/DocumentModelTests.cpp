// The document model's root: what a new model holds, the trigger nesting
// that defers flows, undo and redo of its own undo manager, the change codes
// its owner hears, and the editor clients it tells of edits.

#include "document/tests/DocumentModelTestSupport.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/settings/VXAspectConfiguration.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/colors/VXColor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "document/flow/VXPageMap.h"
#include "structures/story/VXStory.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"

#include "pf/Number.h"

namespace {

// Changes the model's autotitle configuration with undo: a change that asks
// for a reflow when done and when undone.
void changeAutotitleConfiguration(VXTarsinDocumentModel* model)
{
    VXEditableTextModel* text = model->textModel();
    // A copy is enough to count as a change: its content is the same, but setting it is undoable
    // and asks for a flow all the same.
    text->_setAutotitleConfigurationWithUndo(
        pf::dynamicCast<VXAutotitleConfiguration>(text->autotitleConfiguration()->copy()));
    // Ends the undo group here, so that two calls in a row leave two steps and a later undo takes
    // back one of them.
    model->undoManager()->closeAllOpenGroups();
}

// One call to a client. A range notice leaves underlyingChanged false; an underlying-string notice
// has a null range and a delta of 0. Both pointers are borrowed, so they are good for comparing
// while the editor and the range still live.
struct RecordedEdit {
    VXDocumentEditor* editor;
    VXDocumentTextRange* range;
    int64_t delta;
    bool underlyingChanged;
};

class RecordingEditorClient : public VXDocumentEditorClient {
public:
    // Several clients write to the same log, which the test owns. Each entry names its client, so
    // the log gives one sequence across them and shows who was told first.
    RecordingEditorClient(std::vector<std::pair<RecordingEditorClient*, RecordedEdit>>* log) : log_(log) {}
    void documentEditorChangedInRangeDelta(VXDocumentEditor* editor, VXDocumentTextRange* range, int64_t delta) override
    {
        log_->push_back({this, {editor, range, delta, false}});
    }
    void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor* editor, bool changed) override
    {
        log_->push_back({this, {editor, nullptr, 0, changed}});
    }

private:
    std::vector<std::pair<RecordingEditorClient*, RecordedEdit>>* log_;
};

} // namespace

TEST_F(DocumentModelTest, NewModelSharesItsUndoManagerAndStartsWithTheDefaults)
{
    auto model = newModel();
    VXEditableTextModel* text = model->textModel();
    // The document model is the controller of its text model and both answer with the same undo
    // manager, so edits made through either one land on a single undo stack.
    EXPECT_EQ(text->controller(), model.get());
    EXPECT_EQ(text->undoManager(), model->undoManager());
    EXPECT_EQ(model->documentAttributedString(), text->text());
    EXPECT_EQ(model->textWrapper(), text->textWrapper());
    EXPECT_EQ(model->noteStreamContainer(), text->noteStreamContainer());
    // Building the model leaves nothing to undo.
    EXPECT_FALSE(model->undoManager()->undoManager()->canUndo());

    EXPECT_EQ(model->documentViewOptions(), 0xFF400000u);
    EXPECT_EQ(model->normalWindowViewOptions(), 7u);
    EXPECT_EQ(model->fullscreenWindowViewOptions(), 0u);
    EXPECT_EQ(model->outlineViewWidth(), 150);
    EXPECT_FALSE(model->compactViewMode());
    EXPECT_TRUE(model->bibShouldGenerteBibliography());
    EXPECT_FALSE(model->bibMultibibOn());
    EXPECT_EQ(model->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOff);
    EXPECT_FALSE(model->autotitleSheetRTL());
    // A new model has an author list with nobody in it, not a missing list, so callers can ask for
    // the count straight away.
    ASSERT_TRUE(model->changeAuthorsList());
    EXPECT_EQ(model->changeAuthorsList()->authorsList()->count(), 0u);
    // ASSERT and not EXPECT, because the next check reads the object at index 0.
    ASSERT_EQ(model->aspectConfigurations()->count(), 1u);
    EXPECT_TRUE(pf::as<VXAspectConfiguration>(model->aspectConfigurations()->objectAtIndex(0)));
    EXPECT_EQ(model->plannedPages()->count(), 0u);
    EXPECT_EQ(model->lastFlowPageCount(), 0u);
    // The page map agrees with the document setup from the start, before a flow has made a page.
    EXPECT_EQ(model->pageMap()->paperSize(), model->documentSetup()->paperSize());
    EXPECT_EQ(model->pageMap()->bindingDirection(), model->documentSetup()->bindingDirection());
    EXPECT_TRUE(model->xrefMap() && model->autotitleMap() && model->citationMap() && model->storyPointsMap());
    EXPECT_EQ(model->variableProvider(), model.get());
}

TEST_F(DocumentModelTest, NestedTriggersDeferTheFlowToTheOutermostEnable)
{
    auto model = newModel();
    model->triggerTextFlow();
    EXPECT_EQ(owner_.flows, 1) << "at level 0 a flow runs at once";

    // The level goes 1, 2, then 1 and 0 with the two enables. The requests at levels 2 and 1 are
    // remembered, not run; the enable that reaches 0 runs one flow for the three of them, taking
    // the count from 1 to 2.
    model->disableTriggers();
    model->disableTriggers();
    model->triggerTextFlow();
    model->triggerTextFlow();
    model->enableTriggers();
    model->triggerTextFlow();
    EXPECT_EQ(owner_.flows, 1);
    model->enableTriggers();
    EXPECT_EQ(owner_.flows, 2) << "one flow for every request inside";
    // Four entries for four calls: the flow requests, deferred or not, leave no delta of their
    // own.
    EXPECT_EQ(owner_.nestingDeltas, (std::vector<int32_t>{+1, +1, -1, -1}));

    // A bracket that asked for nothing flows nothing.
    model->disableTriggers();
    model->enableTriggers();
    // The earlier requests were used up by the flow that answered them, so this pair finds nothing
    // pending and the count stays at 2.
    EXPECT_EQ(owner_.flows, 2);
}

TEST_F(DocumentModelTest, UnbalancedEnableKeepsFlowsDeferredUntilTheLevelIsBack)
{
    auto model = newModel();
    // An enable without a disable takes the level to -1, where a request waits just as it does
    // above 0.
    model->enableTriggers();
    EXPECT_EQ(model->triggerNestingLevel(), -1);
    model->triggerTextFlow();
    EXPECT_EQ(owner_.flows, 0);
    // The level goes from -1 to 0, 1 and back to 0. The count is read at the end alone, so the
    // test does not fix which of the two arrivals at 0 runs the flow, just that there is one.
    model->disableTriggers();
    model->disableTriggers();
    model->enableTriggers();
    EXPECT_EQ(model->triggerNestingLevel(), 0);
    EXPECT_EQ(owner_.flows, 1) << "the request made below 0 runs once the level is back";
}

TEST_F(DocumentModelTest, EditsOfTheTextModelAskForOneFlowEach)
{
    auto model = newModel();
    changeAutotitleConfiguration(model.get());
    EXPECT_EQ(owner_.flows, 1);
    // Greater than 0 and not an exact number: how many snapshots one change takes is left open.
    EXPECT_GT(owner_.snapshots, 0) << "the owner snapshots its selections before the change";

    model->disableTriggers();
    // Each of these changes would flow by itself, as the first one did. Inside the bracket they
    // share the flow of the enable, so the count goes from 1 to 2 and not to 3.
    changeAutotitleConfiguration(model.get());
    changeAutotitleConfiguration(model.get());
    EXPECT_EQ(owner_.flows, 1);
    model->enableTriggers();
    EXPECT_EQ(owner_.flows, 2);
}

TEST_F(DocumentModelTest, UndoOfThisDocumentDefersItsFlowAndOthersAreIgnored)
{
    auto model = newModel();
    changeAutotitleConfiguration(model.get());
    // The change has already flowed once, so the counts below are taken relative to this one.
    const int flows = owner_.flows;
    owner_.nestingDeltas.clear();

    // The model puts its own bracket around an undo, seen by the owner as +1 and -1. The request
    // made by the undone change waits inside it, which is why a caller needs no bracket around
    // undo().
    model->undoManager()->undo();
    EXPECT_EQ(owner_.flows, flows + 1) << "the undone change flows once, after the undo";
    EXPECT_EQ(owner_.markedTextResets, 1);
    EXPECT_EQ(owner_.nestingDeltas, (std::vector<int32_t>{+1, -1}));
    // Redo takes the same path as undo: one more flow and one more reset of the marked text.
    model->undoManager()->redo();
    EXPECT_EQ(owner_.flows, flows + 2);
    EXPECT_EQ(owner_.markedTextResets, 2);

    // Another document's undo leaves this model alone.
    auto other = newModel();
    RecordingDocumentModelOwner otherOwner;
    // newModel attached the fixture's owner. It is replaced before the edit, so that the notices
    // of the two models land in different records.
    other->setOwner(&otherOwner);
    changeAutotitleConfiguration(other.get());
    owner_.nestingDeltas.clear();
    other->undoManager()->undo();
    EXPECT_TRUE(owner_.nestingDeltas.empty());
    EXPECT_EQ(owner_.markedTextResets, 2);
    EXPECT_EQ(otherOwner.markedTextResets, 1);
    EXPECT_EQ(model->triggerNestingLevel(), 0);
}

TEST_F(DocumentModelTest, ControllerNoticesReachTheOwnerAsChangeCodes)
{
    auto model = newModel();
    // Each row calls one notice through a pointer to member and expects a list of exactly one
    // code, so a notice that sent a second code would fail too.
    const struct {
        void (VXTarsinDocumentModel::*notice)();
        int32_t code;
    } cases[] = {
        {&VXTarsinDocumentModel::noteStreamContainerChanged, kDMC_NoteStreamContainerChanged},
        {&VXTarsinDocumentModel::autotitleConfigurationChanged, kDMC_AutotitleConfigurationChanged},
        {&VXTarsinDocumentModel::styleSetChanged, kDMC_StyleSetChanged},
        {&VXTarsinDocumentModel::documentIndexesChanged, kDMC_DocumentIndexesChanged},
        {&VXTarsinDocumentModel::underlyingDocumentTextChanged, kDMC_UnderlyingTextChanged},
    };
    for (const auto& c : cases) {
        owner_.changes.clear();
        (model.get()->*c.notice)();
        EXPECT_EQ(owner_.changes, (std::vector<int32_t>{c.code})) << c.code;
    }
    // Pinned as plain numbers: the rows above compare constants with what the model sends and
    // would still pass if the constants were renumbered.
    EXPECT_EQ(kDMC_CitationsChanged, 21);
    EXPECT_EQ(kDMS_StoryPointsChanged, 17);

    // A model without an owner tells nobody and carries on.
    auto lonely = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(QStringLiteral("x"), delegate_.getDefaultStyleSet().get()).get());
    lonely->styleSetChanged();
    // The request comes due at the enable with no owner to tell; the level still has to come back
    // to 0.
    lonely->disableTriggers();
    lonely->triggerTextFlow();
    lonely->enableTriggers();
    EXPECT_EQ(lonely->triggerNestingLevel(), 0);
}

TEST_F(DocumentModelTest, EditorClientsAreToldInRegistrationOrder)
{
    auto model = newModel();
    std::vector<std::pair<RecordingEditorClient*, RecordedEdit>> log;
    RecordingEditorClient a(&log), b(&log), never(&log);

    // Resigning before anyone registered, or a client never registered,
    // changes nothing.
    model->resignDocumentEditorClient(&never);
    model->registerDocumentEditorClient(&a);
    model->registerDocumentEditorClient(&b);
    // A client may be registered twice and is then told twice. The order is now a, b, a, so one
    // notice makes three log entries.
    model->registerDocumentEditorClient(&a);
    model->resignDocumentEditorClient(&never);

    // No edit is made here. The range and the delta of -2 are made up, and clients receive them as
    // given, the range as the same object.
    auto range = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                            VXTextLocationRangeMakeFromNSRange(pf::Range{1, 2}));
    model->notifyDocumentEditorClientsOnChangeInRangeDelta(range.get(), -2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, &a);
    EXPECT_EQ(log[1].first, &b);
    EXPECT_EQ(log[2].first, &a);
    EXPECT_EQ(log[0].second.editor, model.get());
    EXPECT_EQ(log[0].second.range, range.get());
    EXPECT_EQ(log[0].second.delta, -2);

    // The first registration goes; the second stays.
    log.clear();
    // One resignation takes away one registration: a, b, a becomes b, a. Had the later one gone
    // instead, the log would read a, b.
    model->resignDocumentEditorClient(&a);
    owner_.changes.clear();
    // One call reaches both audiences: each registration gets the underlying-string notice, and
    // the owner gets a single change code.
    model->underlyingDocumentTextChanged();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, &b);
    EXPECT_EQ(log[1].first, &a);
    EXPECT_TRUE(log[0].second.underlyingChanged);
    EXPECT_EQ(owner_.changes, (std::vector<int32_t>{kDMC_UnderlyingTextChanged}));
}

TEST_F(DocumentModelTest, VariablesComeFromTheOwnerAndTheDocumentInfo)
{
    auto model = newModel();
    // The dates are set after the model was made, so its answers must come from the owner at a
    // later time and can't be copies taken at the start.
    owner_.creation = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);
    owner_.opening = QDateTime::fromSecsSinceEpoch(2000000, Qt::UTC);
    EXPECT_EQ(model->creationDate(), owner_.creation);
    EXPECT_EQ(model->openingDate(), owner_.opening);
    // Written through the document info and read through the model under the same index, with no
    // shift between the two.
    model->documentInfo()->setVariableWithIndex(QStringLiteral("Volume II"), 1);
    EXPECT_EQ(model->getVariableStringWithIndex(1), QStringLiteral("Volume II"));
    EXPECT_EQ(model->changeCount(), model->documentInfo()->changeCount());
}

TEST_F(DocumentModelTest, ScreenBackgroundIsWhiteUnlessTheSetupTurnsItsColourOn)
{
    auto model = newModel();
    auto sand = VXColor::colorWithRedGreenBlueAlpha(0.9, 0.8, 0.6, 1);
    model->documentSetup()->setBackgroundColor(sand.get());
    EXPECT_EQ(model->screenBackgroundColor(), VXColor::whiteColor());
    // The colour and its switch are separate settings: a colour given to the setup has no effect
    // on screen until this is on.
    model->documentSetup()->setBackgroundColorOn(true);
    EXPECT_TRUE(pf::isEqual(model->screenBackgroundColor(), sand.get()));
}

TEST_F(DocumentModelTest, AutotitleStyleChangesReachTheTextOnlyWhereItsStreamsAreUsed)
{
    auto model = newModel();
    VXEditableTextModel* text = model->textModel();
    // The style is looked up again at each call, so the notice names the style of the
    // configuration that the text holds at that moment.
    auto post = [&] {
        pf::NotificationCenter::defaultCenter().postNotification(VXAutotitleStyleChangedNotification,
                                                                 text->autotitleConfiguration()->autotitleStyle());
    };

    // No autotitle in the text: the configuration stays, its cache cleared.
    pf::Ref<VXAutotitleConfiguration> configuration(text->autotitleConfiguration());
    post();
    // Compared by address, since a copy could not be told from the original by its content. The
    // reference held in configuration keeps the first object alive, so its address can't be reused
    // by a new one.
    EXPECT_EQ(text->autotitleConfiguration(), configuration.get());

    // An autotitle of this stream goes into the text next. That makes the stream a used one, which
    // is the condition for the style notice to reach the text.
    auto* stream = pf::as<VXAutotitleStream>(configuration->streams()->objectAtIndex(0));
    VXAutotitle::Values values;
    values.streamIdentification = stream->identification();
    pf::Ref<pf::Dictionary> around(text->text()->attributesAtIndex(0, nullptr));
    values.attributedTitle = pf::AttributedString::create(QStringLiteral("Title\u0003"), around.get());
    values.modelStringLength = 5;
    text->skankyGetMutableAttributedString()->insertAttributedStringAtIndex(
        VXAutotitle::initWithValues(std::move(values))->modelString(around.get()).get(), 0);

    // Notices are ignored while the style code applies its own updates, and
    // notices about another style are not this document's.
    model->inhibitAutotitleStyleChangeApplication(true);
    // The stream is in use by now, so without the inhibition this notice would replace the
    // configuration, as the last post of this test does.
    post();
    EXPECT_EQ(text->autotitleConfiguration(), configuration.get());
    model->inhibitAutotitleStyleChangeApplication(false);
    auto other = VXAutotitleStyle::initWithName(QStringLiteral("Other"));
    pf::NotificationCenter::defaultCenter().postNotification(VXAutotitleStyleChangedNotification, other.get());
    EXPECT_EQ(text->autotitleConfiguration(), configuration.get());

    // Used: the text takes a copy of the configuration, in one flow, undoably.
    const int flows = owner_.flows;
    post();
    EXPECT_NE(text->autotitleConfiguration(), configuration.get());
    EXPECT_EQ(owner_.flows, flows + 1);
    model->undoManager()->undo();
    // Undo brings back the very object that was replaced, not an equal one.
    EXPECT_EQ(text->autotitleConfiguration(), configuration.get());
}
