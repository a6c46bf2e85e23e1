// The document model's stored settings (what each change tells the owner and
// whether it can be undone), its info and setup, the bibliography settings
// and their reset by an unscan, note-stream changes, and inline objects
// replaced where they stand.

#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"

#include "structures/testing/ChangesTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/objects/VXBookmark.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "document/maps/VXCitationMap.h"
#include "document/model/VXCitationScanData.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "document/flow/VXPageMap.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>

using adaptortest::mainTextsDeeplyEqual;

namespace {

// The comment is made, located and looked up by this one ID, so those uses have to agree.
constexpr uint64_t kSettingsCommentID = 5151;

// Tests start from a model holding "One Two", where "Two" begins at offset 4. That is why offset 4
// recurs below as the place for inserted runs and ranges. A test that needs other text puts its
// own model into model_.
class DocumentSettingsTest : public DocumentModelTest {
protected:
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        model_ = newModel(QStringLiteral("One Two"));
    }

    // Closes the open groups before asking, so changes made so far count as a finished step.
    // Although const, it therefore affects undo grouping: whatever is changed after the call
    // belongs to a new step.
    bool canUndo() const
    {
        model_->undoManager()->closeAllOpenGroups();
        return model_->undoManager()->undoManager()->canUndo();
    }

    // Takes back everything recorded since the groups were last closed. A test that wants only its
    // latest change undone has to close the groups before making that change.
    void undoStep()
    {
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undo();
        // The event ends: what the undo registered becomes the redo step.
        model_->undoManager()->closeAllOpenGroups();
    }

    // A copy, because the model edits its main text in place and a held pointer would change along
    // with it.
    pf::Ref<pf::AttributedString> snapshot() const { return pf::dynamicCast<pf::AttributedString>(model_->mainTextString()->copy()); }

    // The run inserted before "Two", with the attributes found there.
    void insertRun(const std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary*)>& modelString)
    {
        // The attributes are held by reference while the text is edited, and the run is built from
        // them so that it matches its surroundings. Each run goes in at 4, so a later one stands
        // in front of an earlier one.
        pf::Ref<pf::Dictionary> attributes(model_->mainTextString()->attributesAtIndex(4, nullptr));
        model_->mainTextString()->insertAttributedStringAtIndex(modelString(attributes.get()).get(), 4);
    }

    // Addresses an inline object by its kind and the offset of its run in the main column. The
    // range has length 0, as it names the object and not a stretch of text.
    static pf::Ref<VXDocumentTextRange> inlineAt(VXInlineLocationType type, uint64_t offset)
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(type, 0, VXTextLocationMakePlain(offset)), 0));
    }

    // The target is only an ID string, so a reference can be made without a bookmark of that name
    // in the text.
    static pf::Ref<VXReference> referenceTo(const QString& target)
    {
        auto format = VXReferenceFormat::initWithFormatElementsFormatName(
            {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, QStringLiteral("See"));
        return VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            target, format, VXReference::generateReferenceUniqueID(), 3);
    }

    // The target of the reference whose run starts at the offset.
    QString referenceTargetAt(uint64_t offset) const
    {
        auto* reference = pf::as<VXReference>(
            model_->mainTextString()->attributeAtIndex(kInlineReferenceKey, offset, nullptr));
        // With no reference at the offset the result is an empty string, so a comparison with a
        // real target fails cleanly instead of reading through null.
        return reference ? reference->xRefTargetID() : QString();
    }

    pf::Ref<VXTarsinDocumentModel> model_;
};

// ---- view and export choices ----

TEST_F(DocumentSettingsTest, ViewChoicesTellTheOwnerOnlyWhenTheyChangeExceptCompactMode)
{
    struct Case {
        const char* what;
        std::function<void(VXTarsinDocumentModel*)> set;
        std::vector<int32_t> told;
    };
    // Read once before the cases run, so that one case can set the very same value and the other a
    // value sure to differ, made by flipping the lowest bit.
    const uint32_t documentOptions = model_->documentViewOptions();
    // The cases share one model and depend on their order. "Comments pane again" expects silence
    // only because the case before it already showed the pane, and the second full-screen case
    // relies on the first in the same way. The last two expect no message at all.
    const Case cases[] = {
        {"comments pane shown", [](auto* m) { m->setAnnotationsPaneVisible(true); }, {kDMC_AnnotationPaneVisibilityChanged}},
        {"comments pane again", [](auto* m) { m->setAnnotationsPaneVisible(true); }, {}},
        {"compact mode unchanged", [](auto* m) { m->setCompactViewMode(m->compactViewMode()); }, {kDMC_CompactViewModeChanged}},
        {"page options unchanged", [&](auto* m) { m->setDocumentViewOptions(documentOptions); }, {}},
        {"page options changed", [&](auto* m) { m->setDocumentViewOptions(documentOptions ^ 1); }, {kDMC_DocumentViewOptionsChanged}},
        {"full-screen bars", [](auto* m) { m->setWindowViewOptionsFullScreen(5, true); }, {kDMC_WindowViewOptionsChanged}},
        {"full-screen bars again", [](auto* m) { m->setWindowViewOptionsFullScreen(5, true); }, {}},
        {"export choice", [](auto* m) { m->setPDFIncludeBookmarksInOutline(true); }, {}},
        {"pane width", [](auto* m) { m->setOutlineViewWidth(320); }, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the list compared below holds only what this one setter told.
        owner_.changes.clear();
        c.set(model_.get());
        EXPECT_EQ(owner_.changes, c.told) << c.what;
    }
    // Normal and full-screen windows keep their own bars.
    EXPECT_EQ(model_->windowViewOptionsWithFullScreen(true), 5u);
    EXPECT_EQ(model_->windowViewOptionsWithFullScreen(false), model_->normalWindowViewOptions());
    // The export choice told the owner nothing, so its value is read back here to show that it was
    // still stored.
    EXPECT_TRUE(model_->pdfIncludeBookmakrsInOutline());
    // Window state is no edit of the document.
    EXPECT_FALSE(canUndo());
}

// ---- info and setup ----

TEST_F(DocumentSettingsTest, InfoAndSetupChangesTellTheOwnerAndUndoBringsTheOldOnesBack)
{
    // Held by reference because the model is about to replace it. The check after the undo
    // compares pointers, so the same object has to come back, not an equal one.
    pf::Ref<VXTarsinDocumentInfo> oldInfo(model_->documentInfo());
    auto info = VXTarsinDocumentInfo::create();
    model_->setDocumentInfo(info);
    EXPECT_EQ(model_->documentInfo(), info.get());
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_DocumentInfoChanged});
    undoStep();
    EXPECT_EQ(model_->documentInfo(), oldInfo.get());

    // Emptied because the info change and its undo may both have left entries, and the setup part
    // has to count its own only.
    owner_.changes.clear();
    pf::Ref<VXTarsinDocumentSetup> oldSetup(model_->documentSetup());
    // The new size is set on a copy. Changing the old setup in place would alter the very object
    // that undo has to bring back.
    auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(oldSetup->copy());
    setup->setPaperSize({420, 595});
    model_->setDocumentSetup(setup);
    EXPECT_EQ(model_->pageMap()->paperSize(), (pf::Size{420, 595}));
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_DocumentSetupChanged});
    undoStep();
    EXPECT_EQ(model_->documentSetup(), oldSetup.get());
    // The page map holds the paper size as well, so undo has to put it back there and not only
    // swap the setup object.
    EXPECT_EQ(model_->pageMap()->paperSize(), oldSetup->paperSize());
}

TEST_F(DocumentSettingsTest, PaperSizeReachesThePageMapWithoutAnUndoStep)
{
    // Set directly, the size sends the same message as a whole new setup but records nothing to
    // undo, unlike setDocumentSetup in the test above.
    model_->setPaperSize({500, 700});
    EXPECT_EQ(model_->paperSize(), (pf::Size{500, 700}));
    EXPECT_EQ(model_->pageMap()->paperSize(), (pf::Size{500, 700}));
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_DocumentSetupChanged});
    EXPECT_FALSE(canUndo());
}

TEST_F(DocumentSettingsTest, OrientationTurnsThePagesOnceAndUndoes)
{
    // The test needs a portrait start; from landscape, the first call below would already be the
    // one that changes nothing.
    ASSERT_FALSE(model_->paperOrientationIsLandscape());
    pf::Ref<pf::AttributedString> before = snapshot();
    model_->setPaperOrientationIsLandscape(true);
    EXPECT_TRUE(model_->paperOrientationIsLandscape());
    // A repeat with the same value has to be silent: the list still holds one message, and a
    // single undo brings portrait back.
    model_->setPaperOrientationIsLandscape(true);
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMC_DocumentSetupChanged});
    undoStep();
    EXPECT_FALSE(model_->paperOrientationIsLandscape());
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
}

// ---- bibliography settings ----

TEST_F(DocumentSettingsTest, EachBibliographySettingIsUndoable)
{
    // Live bibliography set to what it is records nothing.
    model_->setLiveBibliographyOn(model_->bibLiveBibliographyOn());
    // Asking also closes the open groups, so the first setting in the table starts with a step of
    // its own.
    EXPECT_FALSE(canUndo());

    struct Case {
        const char* what;
        bool (VXTarsinDocumentModel::*get)() const;
        void (VXTarsinDocumentModel::*set)(bool);
    };
    // Pairs each getter with its setter as member pointers, so one loop covers all the yes-or-no
    // settings. The format name is a string and is handled after the loop.
    const Case cases[] = {
        {"generate", &VXTarsinDocumentModel::bibShouldGenerteBibliography, &VXTarsinDocumentModel::setBibShouldGenerteBibliography},
        {"multi", &VXTarsinDocumentModel::bibMultibibOn, &VXTarsinDocumentModel::setBibMultibibOn},
        {"continuous", &VXTarsinDocumentModel::bibMultibibContinuous, &VXTarsinDocumentModel::setBibMultibibContinuous},
        {"master", &VXTarsinDocumentModel::bibMultibibAddMasterBib, &VXTarsinDocumentModel::setBibMultibibAddMasterBib},
        {"numbered", &VXTarsinDocumentModel::bibFormatIsNumbered, &VXTarsinDocumentModel::setBibFormatIsNumbered},
        {"live", &VXTarsinDocumentModel::bibLiveBibliographyOn, &VXTarsinDocumentModel::setLiveBibliographyOn},
    };
    for (const Case& c : cases) {
        // The starting value is read, not assumed, and then inverted, so the setter makes a real
        // change whatever the default is. The undo at the end of the round hands the next case an
        // unchanged model.
        const bool old = (model_.get()->*c.get)();
        (model_.get()->*c.set)(!old);
        EXPECT_EQ((model_.get()->*c.get)(), !old) << c.what;
        undoStep();
        EXPECT_EQ((model_.get()->*c.get)(), old) << c.what;
    }
    const QString oldName = model_->bibFormatName();
    model_->setBibFormatName(QStringLiteral("Chicago"));
    undoStep();
    EXPECT_EQ(model_->bibFormatName(), oldName);
}

TEST_F(DocumentSettingsTest, NewBibliographySetupRescansOnlyWithLiveBibliography)
{
    // The model's own setup is set again in both halves, so live bibliography is the only thing
    // that differs between them.
    pf::Ref<VXBibliographySetup> setup(model_->bibliographySetup());
    // Keeping a reference to the old map stops its address from being reused, so the pointer
    // comparison at the end really tells a new map from the old one.
    pf::Ref<VXCitationMap> map(model_->citationMap());
    // Flows are compared with this starting count, since making the model may already have caused
    // some.
    const int flows = owner_.flows;
    model_->setBibliographySetup(setup);
    EXPECT_EQ(model_->citationMap(), map.get());
    EXPECT_EQ(owner_.flows, flows);

    model_->setLiveBibliographyOn(true);
    model_->setBibliographySetup(setup);
    EXPECT_GT(owner_.flows, flows);
    // The flow built the map afresh.
    ASSERT_TRUE(model_->citationMap());
    EXPECT_NE(model_->citationMap(), map.get());
}

// A scan that found nothing: no items, no subsections and no master section. It lets the scan run
// without adding citations to the text.
class EmptyCitationScan : public VXCitationScanData {
public:
    const pf::Array* allCitationItems() const override { return nullptr; }
    const pf::Array* bibliographySubsections() const override { return nullptr; }
    const VXCitationScanSection* masterSection() const override { return nullptr; }
};

TEST_F(DocumentSettingsTest, ScanTellsTheOwnerAndUnscanResetsTheSettingsUndoably)
{
    auto scan = pf::make<EmptyCitationScan>();
    pf::Ref<pf::AttributedString> before = snapshot();
    model_->applyScanWithScanData(scan.get(), true, true, true, true, false, '[', false);
    // The message is sent even though the empty scan leaves the text exactly as it was, as the
    // next check shows.
    EXPECT_EQ(owner_.changes, std::vector<int32_t>{kDMS_DocumentStringWrapperManipulated});
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));

    // These three settings are given values the unscan has to clear, so that both the reset and
    // its undo can be seen.
    model_->setBibFormatName(QStringLiteral("APA"));
    model_->setBibMultibibOn(true);
    model_->setBibFormatIsNumbered(true);
    // Ends the step that holds the settings. Without it the undo below would take them back
    // together with the unscan, and "APA" would not be found.
    model_->undoManager()->closeAllOpenGroups();
    model_->bibliographyUnscan();
    EXPECT_TRUE(model_->bibFormatName().isEmpty());
    EXPECT_FALSE(model_->bibMultibibOn());
    EXPECT_FALSE(model_->bibFormatIsNumbered());
    // The text holds no citations, so here the unscan touches the settings alone.
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
    undoStep();
    EXPECT_EQ(model_->bibFormatName(), QStringLiteral("APA"));
    EXPECT_TRUE(model_->bibMultibibOn());
    EXPECT_TRUE(model_->bibFormatIsNumbered());
}

TEST_F(DocumentSettingsTest, TextConvertedToCitationsIsOneUndoStep)
{
    // Replaces the fixture's model, as this test needs text with a citation written in braces.
    model_ = newModel(QStringLiteral("See {Smith, 2001} here"));
    pf::Ref<pf::AttributedString> before = snapshot();
    // Closes whatever is still open, so that the step undone below holds the conversion alone.
    model_->undoManager()->closeAllOpenGroups();
    // The result tells whether anything was converted. Delimiter type 0 takes the braces; type 1,
    // tried at the end on the same restored text, does not match them and gives false.
    ASSERT_TRUE(model_->convertTextToCitationsWithDelimiterType(VXCitationDelimiterType::citationDelimiterTypeWithValue(0)));
    EXPECT_FALSE(model_->mainTextString()->string().contains(QStringLiteral("{Smith")));
    ASSERT_TRUE(canUndo());
    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
    // Nothing delimited: nothing changes and no step is made.
    EXPECT_FALSE(model_->convertTextToCitationsWithDelimiterType(VXCitationDelimiterType::citationDelimiterTypeWithValue(1)));
}

// ---- note streams ----

TEST_F(DocumentSettingsTest, DeletedStreamHandsItsNotesToTheReplacementAndUndoRestoresAll)
{
    VXNoteStreamContainer* container = model_->noteStreamContainer();
    // The stream at index 0 is reused below as the replacement, so there has to be at least one.
    ASSERT_GE(container->streams()->count(), 1u);
    // Set straight on the container as preparation: the first stream stays and a second one, to be
    // deleted later, is put behind it.
    container->setStreams(pf::Array::withObjects(
        {pf::Ref<pf::Object>(container->streams()->objectAtIndex(0)),
         VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Endnotes", "endnotes", nullptr, "", 1)})
        .get());
    // Both streams are held by reference, because the container's list changes below while the
    // checks still need them.
    pf::Ref<VXNoteStream> deleted(pf::as<VXNoteStream>(container->streams()->objectAtIndex(1)));
    pf::Ref<VXNoteStream> kept(pf::as<VXNoteStream>(container->streams()->objectAtIndex(0)));
    auto note = VXNote::initWithTextStreamRuntimeID(structurestest::paragraphText("Noted").get(), deleted.get(), 0);
    // The attributes in the text belong to the run at 4, so the note is added to a mutable copy of
    // them and not to the run's own dictionary.
    pf::Ref<pf::MutableDictionary> attributes = model_->mainTextString()->attributesAtIndex(4, nullptr)->mutableCopy();
    attributes->setObjectForKey(note, kInlineNoteKey);
    // A note stands in the text as one placeholder character that carries the note object as an
    // attribute.
    model_->mainTextString()->insertAttributedStringAtIndex(
        pf::AttributedString::create(QString(QChar(VXNoteCharacter)), attributes).get(), 4);
    pf::Ref<pf::AttributedString> before = snapshot();
    // Shows that the note is found under the stream to be deleted; without this the opposite check
    // after the change could pass on a text with no notes.
    EXPECT_TRUE(model_->hasNotesOfStreams(pf::Array::withObjects({deleted}).get()));

    auto session = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(container, nullptr);
    // The deletion is made in the session, which is then given to the model together with the
    // stream that takes over the notes.
    session->deleteStream(session->streamAtIndex(1));
    model_->applyNoteStreamChangesNeedToReplaceReplacmentStream(session.get(), true, kept.get());
    EXPECT_FALSE(model_->hasNotesOfStreams(pf::Array::withObjects({deleted}).get()));
    EXPECT_TRUE(model_->hasNotesOfStreams(pf::Array::withObjects({kept}).get()));
    // The two streams have become one, and the note now counts for the kept stream instead of
    // being removed with its own.
    EXPECT_EQ(model_->noteStreamContainer()->streams()->count(), 1u);

    // One undo has to restore both the note's stream in the text and the container's list. The
    // count returns to 2, so the preparation above is not part of the step.
    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
    EXPECT_EQ(model_->noteStreamContainer()->streams()->count(), 2u);
}

// ---- inline objects ----

TEST_F(DocumentSettingsTest, BookmarkWithANewTargetTakesItsReferencesAlongAndUndoes)
{
    auto bookmark = VXBookmark::bookmarkWithTargetID(QStringLiteral("harbour"));
    // The reference goes in first and the bookmark after it at the same offset, which leaves the
    // bookmark at 4 and the reference right behind it.
    insertRun([&](const pf::Dictionary* a) { return referenceTo(QStringLiteral("harbour"))->modelString(a); });
    insertRun([&](const pf::Dictionary* a) { return bookmark->modelString(a); });
    // The reference starts where the bookmark's run ends, so the offset is worked out from that
    // run's length. If the run were one character long, it would be 5.
    const uint64_t referenceAt = 4 + bookmark->modelString(nullptr)->length();
    pf::Ref<pf::AttributedString> before = snapshot();

    model_->replaceBookmarkAtLocationWithBookmarkMarker(inlineAt(kILT_Bookmark, 4).get(),
                                                        VXBookmark::bookmarkWithTargetID(QStringLiteral("quay")).get(),
                                                        VXMarkerType::markerTypeWithValue(0));
    auto* now = pf::as<VXBookmark>(model_->inlineAtLocation(inlineAt(kILT_Bookmark, 4).get()).get());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->xRefTargetID(), QStringLiteral("quay"));
    // The reference itself was not passed in; it follows because it pointed to the bookmark's old
    // target.
    EXPECT_EQ(referenceTargetAt(referenceAt), QStringLiteral("quay"));

    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));

    // Removed, it leaves the references pointing where they did.
    model_->replaceBookmarkAtLocationWithBookmarkMarker(inlineAt(kILT_Bookmark, 4).get(), nullptr, nullptr);
    // The text is shorter by exactly the bookmark's run, which moves the reference from
    // referenceAt to 4.
    EXPECT_EQ(model_->mainTextString()->length(), before->length() - (referenceAt - 4));
    EXPECT_EQ(referenceTargetAt(4), QStringLiteral("harbour"));
    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
}

TEST_F(DocumentSettingsTest, CommentRemovedFromItsLocationKeepsTheTextAndUndoes)
{
    auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
        changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Remark").get(),
        kSettingsCommentID);
    // Wraps the model's own text without copying it and is given no undo manager, so the comment
    // lands in the live text as preparation and leaves no step behind.
    auto plain = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
        model_->mainTextString(), nullptr, true, false);
    // The range (4, 3) is the word "Two", so the comment lies on offsets 4 to 6.
    addAnnotationToRange(plain.get(), comment.get(), pf::makeRange(4, 3));
    pf::Ref<pf::AttributedString> before = snapshot();
    // A comment is addressed by its ID together with a text offset, not by an inline kind as in
    // inlineAt.
    auto location = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingAnnotation(kSettingsCommentID, 0, VXTextLocationMakePlain(4)), 0));

    // A null replacement means removal.
    model_->replaceAnnotationAtLocationWithAnnotation(location.get(), nullptr);
    // A comment is an attribute on the text and not a run of its own, so taking it away must not
    // change any character.
    EXPECT_EQ(model_->mainTextString()->string(), before->string());
    // Looked up at 5, inside the word that was commented, where the attribute would still be found
    // if it had stayed.
    EXPECT_FALSE(annotationWithID(model_->mainTextString()->attributesAtIndex(5, nullptr), kSettingsCommentID));
    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
}

TEST_F(DocumentSettingsTest, EqualStoryPointAndMarkerChangeNothing)
{
    VXStoryPoint::Values values;
    values.name = QStringLiteral("Arrival");
    // The same object is inserted and later passed as its own replacement, so any change can come
    // from the marker alone.
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    insertRun([&](const pf::Dictionary* a) { return point->modelString(a); });
    pf::Ref<pf::AttributedString> before = snapshot();

    model_->replaceStoryPointAtLocationWithStoryPointMarker(inlineAt(kILT_StoryPoint, 4).get(), point.get(),
                                                            VXMarkerType::markerTypeWithValue(0));
    // The run was inserted directly into the text and set up no undo, so a step found here could
    // only come from the replacement.
    EXPECT_FALSE(canUndo());

    // Another marker is a change, and undoable.
    model_->replaceStoryPointAtLocationWithStoryPointMarker(inlineAt(kILT_StoryPoint, 4).get(), point.get(),
                                                            VXMarkerType::markerTypeWithValue(2));
    // The marker comes back through this second result. It is compared by pointer below, which
    // relies on markerTypeWithValue giving the same object for the same value.
    pf::Ref<pf::Object> marker;
    model_->inlineAtLocationMarker(inlineAt(kILT_StoryPoint, 4).get(), &marker);
    EXPECT_EQ(marker.get(), VXMarkerType::markerTypeWithValue(2));
    undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
}

TEST_F(DocumentSettingsTest, ObjectThatIsNoInlineRunIsRefusedAndChangesNothing)
{
    // A real reference stands at the location, so the refusal below is due to the object passed in
    // and not to the place.
    insertRun([&](const pf::Dictionary* a) { return referenceTo(QStringLiteral("fig"))->modelString(a); });
    pf::Ref<pf::AttributedString> before = snapshot();
    // A plain string cannot supply an inline run. The call has to throw before it edits, since the
    // checks after it want the text unchanged and nothing to undo.
    EXPECT_THROW(model_->replaceReferenceAtLocationWithReference(inlineAt(kILT_XRef, 4).get(), pf::str("fig").get()),
                 std::invalid_argument);
    EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), before.get()));
    EXPECT_FALSE(canUndo());
}

} // namespace
