#pragma once
// The root object of one open document. It owns the editable text model and
// everything that describes the document beside its text (setup, info,
// change authors, view and export choices, the maps of the last flow),
// performs the document-wide edits, runs the flow that lays the text out into
// pages, and builds and loads the document dictionary that is saved into the
// package. Its owner, the document object, is told of every change by code.
//
// Flows are deferred while triggers are disabled: editors, undo and redo
// bracket their changes with disableTriggers/enableTriggers, and a flow asked
// for inside runs once, when the outermost bracket closes.

#include "document/model/VXDocumentEditorClient.h"
#include "document/model/VXDocumentServices.h"
#include "document/model/VXExportSource.h"
#include "document/model/VXFloatingElementDocumentModel.h"
#include "document/flow/VXKeptPageRun.h"
#include "document/flow/VXPageStretches.h"
#include "document/flow/VXPagesChange.h"
#include "document/flow/VXLayoutProcessOwner.h"
#include "document/model/VXTarsinDocumentModelOwner.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/flow/VXXRefMapOwner.h"

#include "foundation/containers/VXMutableNonRetainingArray.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "text/locations/VXTextLocation.h"
#include "structures/textmodel/VXTextModelController.h"
#include "foundation/undo/VXUndoManagerOwner.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"
#include "pf/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf {
class FileWrapper;
}

class VXAnnotationAdapter;
class VXAutotitleMap;
class VXChangeAuthor;
class VXChangeAuthorList;
class VXCitationDelimiterType;
class VXCitationMap;
class VXColor;
class VXDocumentStyleEnvironment;
class VXDocumentSpellingCheck;
class VXDocumentTextRange;
class VXEditableTextModel;
class VXString;
class VXHooterAdaptor;
class VXNoteStreamContainer;
class VXPageMap;
class VXPrintSettings;
class VXStoryPointMap;
class VXTarsinDocumentInfo;
class VXTarsinDocumentSetup;
class VXUndoManager;
class VXRefreshRangeArray;
class VXSoupModelObject;
class VXXRefMap;
// Stored settings, note streams and bibliography.
class VXBibliographySetup;
class VXCitationScanData;
class VXNoteStream;
class VXStreamChangeSession;
class VXStyleSet;
// Inline objects replaced in place.
class VXBookmark;
class VXMarkerType;
class VXStoryPoint;
class VXTableFormula;

// Text access, primitive edits, overrides and aspects.
class VXAspectConfiguration;
class VXDocumentPart;
class VXSpellChecker;
class VXFloatingElement;
class VXGraphicObject;
class VXNewTableRowGroup;

// Track changes and revisions.
class VXAnnotationLocation;
class VXRevisionMarkRange;
class VXStreamChangeSession;
#include "document/adaptors/VXAnnotationAdapterDelegate.h"
#include "document/adaptors/VXHooterAdaptorOwner.h"
#include "document/adaptors/VXTrackChangesInfoProvider.h"

// Posted by the style code when styles of a document changed.
inline const QString VXStylesHasBeenModifiedNotification = QStringLiteral("VXStylesHasBeenModifiedNotification");

class VXTarsinDocumentModel : public pf::Object,
                              public VXTextModelController,
                              public VXUndoManagerOwner,
                              public VXTextVariableProvider,
                              public VXLayoutProcessOwner,
                              public VXXRefMapOwner,
                              public VXDocumentEditor,
                              public VXFloatingElementDocumentModel,
                              public VXExportSource {
public:
    // Track-changes modes.
    static constexpr int32_t kTrackChangesOff = 0;
    static constexpr int32_t kTrackChangesOn = 1;
    static constexpr int32_t kTrackChangesPaused = 2;
    // What the page view shows, and the bars of a normal window, in a new
    // document.
    static constexpr uint32_t kDefaultDocumentViewOptions = 0xFF400000;
    static constexpr uint32_t kDefaultNormalWindowViewOptions = 7;
    static constexpr int64_t kDefaultOutlineViewWidth = 150;

    // A new model around the main text, with an empty setup, info, maps and
    // author list; nothing to undo. The services are what the model asks of
    // the layers above it; they are active on this thread while it lives.
    // The style set, when given, is the text model's (with its notes,
    // headings and bibliography made from it); else the editing delegate's.
    static pf::Ref<VXTarsinDocumentModel> initWithText(
        const pf::AttributedString* text, const VXDocumentServices& services = VXDocumentServices::current(),
        VXStyleSet* styleSet = nullptr);
    ~VXTarsinDocumentModel() override;

    const VXDocumentServices& services() const { return services_; }

    // Not retained. Until it is set, nothing goes to an owner.
    void setOwner(VXTarsinDocumentModelOwner* owner) { owner_ = owner; }
    VXTarsinDocumentModelOwner* owner() const { return owner_; }

    // ---- VXTextModelController ----
    void noteStreamContainerChanged() override;
    void autotitleConfigurationChanged() override;
    void textNeedsReflow() override;
    void styleSetChanged() override;
    void documentIndexesChanged() override;
    void underlyingDocumentTextChanged() override;

    // ---- VXUndoManagerOwner ----
    void snapshotEditingState(VXPlatformUndoManager* undoManager) override;
    void undoManagerWillCloseStep() override;

    // ---- triggers ----
    void disableTriggers();
    // An enable without a matching disable is logged and leaves the level
    // negative: flows then stay deferred until disables bring it back to 0.
    void enableTriggers();
    void triggerTextFlow();
    int64_t triggerNestingLevel() const { return triggerNestingLevel_; }

    // ---- the flow ----
    // Lays the text out into pages and rebuilds the maps, until the
    // cross-references settle: at most five flows, references still changing
    // after them are marked. Then the owner hears that the text flowed.
    void flowTextAndUpdateXrefs();
    // One flow; the refresh ranges (none in an ordinary flow) name the text
    // to set again although it did not change.
    void flowText(VXRefreshRangeArray* refreshRanges);
    // A long text laid out in steps: while a step is set, every flow ends
    // once that many pages past the last flow's have begun, and the pages
    // after them wait for the next step (flowNextPages). Each step lays the
    // text out as an edit at the end of the pages before would, so the
    // pages come out as one flow of the whole text gives them; an edit
    // between steps is laid out with the step. The cross-references settle
    // once the last step reached the end of the text. 0 (the default)
    // flows the whole text every time.
    void setFlowStepPages(uint64_t pages) { flowStepPages_ = pages; }
    uint64_t flowStepPages() const { return flowStepPages_; }
    // Whether the last flow ended before the end of the text.
    bool flowStoppedBeforeTheEnd() const { return flowStoppedBeforeTheEnd_; }
    // Whether the last flow only went on past the pages before it: no edit,
    // header or footer change, or text set again came with it, so what it
    // laid out before those pages stayed as it was.
    bool lastFlowOnlyContinued() const { return lastFlowOnlyContinued_; }
    // The next step; the owner hears that the text flowed.
    void flowNextPages();
    using LengthChangeBlock = std::function<void(VXElementLengthChangeNotificationClient* client)>;
    using AtomicLengthChangeBlock = std::function<void(VXAtomicElementLengthChangeNotificationClient* client)>;
    // Runs the changes with triggers disabled (one flow at the end), handing
    // them the owner's length-change client.
    void wrapChangesBlock(const LengthChangeBlock& block);
    // The same with the owner's atomic client, which applies the collected
    // length changes once, after the block.
    void wrapAtomicChangesBlock(const AtomicLengthChangeBlock& block);
    // Diagnostics that time repeated flows: the whole text flowed eight
    // times, or reflowed 200 times and a beep.
    void flowTest();
    void reflowTest();
    // The story's choice to lay story points out with their text, cached
    // until the story changes it.
    bool expandStoryPointsInline();
    // The header or footer text being edited in place, which the flow lays
    // out on its page before it is written back, with that page's index,
    // whether it is the header, and its height; none (0, false, 0) when
    // nothing is edited in place.
    pf::AttributedString* getOverridingHooterIsHeaderHooterHeight(uint64_t* pageIndex, bool* isHeader,
                                                                  double* hooterHeight) const;

    // ---- VXXRefMapOwner ----
    VXAutotitleConfiguration* autotitleConfiguration() const override;
    // The page number shown on the planned page that holds the offset; empty
    // before the first flow.
    QString pageNumberStringForOffset(uint64_t offset) const override;

    // ---- document-editor clients ----
    void registerDocumentEditorClient(VXDocumentEditorClient* client) override;
    // Removes the first registration; a client never registered is ignored.
    void resignDocumentEditorClient(VXDocumentEditorClient* client) override;
    void notifyDocumentEditorClientsOnChangeInRangeDelta(VXDocumentTextRange* range, int64_t delta);

    // ---- undo and redo of this document ----
    void undoRedoStart(const pf::Notification& notification);
    void undoRedoEnd(const pf::Notification& notification);

    // ---- styles and story ----
    void stylesOrLanguageChangedRenderingNotification(const pf::Notification& notification);
    void stylesChangedRendering();
    void autotitleStyleChanged(const pf::Notification& notification);
    void inhibitAutotitleStyleChangeApplication(bool inhibit) { autotitleStyleChangesApplicationInhibited_ = inhibit; }
    // While set, a change of styles is part of the undo step being recorded
    // in this document (a style saved as one step with the text), so what
    // it does to the text is undone with that step.
    void setStyleChangesInUndoStep(bool inStep) { styleChangesInUndoStep_ = inStep; }
    void applyAutotitleStyleChanges();
    void storyObjectChanged(const pf::Notification& notification);

    // ---- VXTextVariableProvider ----
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(uint64_t index) const override;
    uint64_t changeCount() const override;

    // ---- the document dictionary ----
    // Every key of the document as saved; the supplement's entries come last
    // and win. With `clearTemplateInfo` the saved info is a copy without the
    // template's description and image.
    pf::Ref<pf::MutableDictionary> documentDictionaryClearTemplateInfo(const pf::Dictionary* supplement,
                                                                      bool clearTemplateInfo);
    // The package of the whole document, as every save writes it: the owner
    // first stores its panes' state into the model, and each stored pane
    // selection (as it may be saved) is written into main.xml as marks in
    // the text. The marks stand in the main text only for the archiving
    // itself, inside this one call, untold to anyone: afterwards the text is
    // exactly what it was, undo, layout and change count untouched. Raises
    // what the archiver raises, the marks taken out first.
    pf::Ref<pf::FileWrapper> archivedFileWrapperWithSupplementDict(const pf::Dictionary* supplement);
    // False, changing nothing, without a text model; otherwise replaces the
    // text model and every stored field, missing keys taking their defaults.
    bool loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(const pf::Dictionary* dictionary,
                                                                 VXDocumentStyleEnvironment* styleEnvironment,
                                                                 VXChangeAuthorList* changeAuthorsList);

    // ---- accessors ----
    VXEditableTextModel* textModel() const override { return textModel_.get(); }
    VXUndoManager* undoManager() const { return undoManager_.get(); }
    VXTarsinDocumentSetup* documentSetup() const override { return documentSetup_.get(); }
    VXTarsinDocumentInfo* documentInfo() const override { return documentInfo_.get(); }
    VXAutotitleMap* autotitleMap() const override { return autotitleMap_.get(); }
    VXXRefMap* xrefMap() const override { return xrefMap_.get(); }
    VXCitationMap* citationMap() const { return citationMap_.get(); }
    VXStoryPointMap* storyPointsMap() const { return storyPointsMap_.get(); }
    VXPageMap* pageMap() const override { return pageMap_.get(); }
    pf::MutableArray* plannedPages() const { return plannedPages_.get(); }
    uint64_t lastFlowPageCount() const override { return lastFlowPageCount_; }
    // Whether the last flow's array took the kept pages over from the old
    // array (held by the model alone) rather than retaining each.
    bool lastFlowTookOldPages() const { return lastFlowTookOldPages_; }
    // Counts the flows that replaced the planned pages; how the pages
    // changed since the one numbered `since` (none when that is too many
    // flows ago to tell, or not yet).
    uint64_t plannedPagesFlow() const { return pagesFlow_; }
    std::optional<VXPagesChange> plannedPagesChangeSince(uint64_t since) const;
    VXTrackChangesDisplayMode* trackChangesDisplayMode() const override { return trackChangesDisplayMode_.get(); }
    int32_t trackChangesMode() const { return trackChangesMode_; }
    VXString* textWrapper() const;
    pf::MutableAttributedString* documentAttributedString() const override;
    VXNoteStreamContainer* noteStreamContainer() const override;
    VXTextVariableProvider* variableProvider() override { return this; }
    // The setup's background colour when it is on, else white.
    VXColor* screenBackgroundColor() const;

    // Stored choices and pane state, as the owner keeps them and the
    // document dictionary saves them.
    bool fakeUserOn() const { return fakeUserOn_; }
    bool annotationsPaneVisible() const { return annotationsPaneVisible_; }
    bool compactViewMode() const { return compactViewMode_; }
    bool wantsFullScreen() const { return wantsFullScreen_; }
    uint32_t documentViewOptions() const { return documentViewOptions_; }
    uint32_t normalWindowViewOptions() const { return normalWindowViewOptions_; }
    uint32_t fullscreenWindowViewOptions() const { return fullscreenWindowViewOptions_; }
    pf::MutableDictionary* stringToIndexRecordAssociationDictionary() const
    {
        return stringToIndexRecordAssociationDictionary_.get();
    }
    int64_t outlineViewWidth() const { return outlineViewWidth_; }
    void setOutlineViewWidth(int64_t width) { outlineViewWidth_ = width; }
    bool outlineViewOpen() const { return outlineViewOpen_; }
    void setOutlineViewOpen(bool open) { outlineViewOpen_ = open; }
    // The editing pane that had the keyboard when the document was saved,
    // by its place in the split (0 when unsplit or never stored). Read as
    // stored: the window checks it against the panes it has.
    int32_t currentAspectIndex() const { return currentAspectIndex_; }
    void setCurrentAspectIndex(int32_t index) { currentAspectIndex_ = index; }
    const QString& auxPaneName() const { return auxPaneName_; }
    void setAuxPaneName(const QString& name) { auxPaneName_ = name; }
    const QString& selectedDocumentIndexID() const { return selectedDocumentIndexID_; }
    void setSelectedDocumentIndexID(const QString& identifier) { selectedDocumentIndexID_ = identifier; }
    const QString& selectedStorySubpane() const { return selectedStorySubpane_; }
    void setSelectedStorySubpane(const QString& subpane) { selectedStorySubpane_ = subpane; }
    bool autotitleSheetRTL() const { return autotitleSheetRTL_; }
    bool rtfExportMarkings() const { return rtfExportMarkings_; }
    bool rtfExportLanguages() const { return rtfExportLanguages_; }
    bool docxExportMarkings() const { return docxExportMarkings_; }
    bool docxExportLanguages() const { return docxExportLanguages_; }
    bool opmlExportContent() const { return opmlExportContent_; }
    bool printPrintMarkers() const { return printPrintMarkers_; }
    bool pdfExportOutline() const { return pdfExportOutline_; }
    bool pdfIncludeBookmakrsInOutline() const { return pdfIncludeBookmakrsInOutline_; }
    bool pdfSeparateTagFlows() const { return pdfSeparateTagFlows_; }
    bool pdfExportAnnotations() const { return pdfExportAnnotations_; }
    const QString& bibFormatName() const { return bib_formatName_; }
    bool bibShouldGenerteBibliography() const { return bib_shouldGenerteBibliography_; }
    bool bibMultibibOn() const { return bib_multibibOn_; }
    bool bibMultibibContinuous() const { return bib_multibibContinuous_; }
    bool bibMultibibAddMasterBib() const { return bib_multibibAddMasterBib_; }
    bool bibFormatIsNumbered() const { return bib_formatIsNumbered_; }
    bool bibLiveBibliographyOn() const { return bib_liveBibliographyOn_; }
    // After an unscan the citations stay temporary until the next scan,
    // also once the document is saved and opened again.
    bool citationsKeptTemporary() const { return citationsKeptTemporary_; }
    pf::MutableArray* aspectConfigurations() const { return aspectConfigurations_.get(); }
    bool autotitleStyleChangesApplicationInhibited() const { return autotitleStyleChangesApplicationInhibited_; }

    VXChangeAuthorList* changeAuthorsList() const { return changeAuthorsList_.get(); }
    void setChangeAuthorsList(pf::Ref<VXChangeAuthorList> list);
    VXDocumentTextRange* lastFailedXrefSearchDocumentTextRange() const
    {
        return lastFailedXrefSearchDocumentTextRange_.get();
    }
    void setLastFailedXrefSearchDocumentTextRange(pf::Ref<VXDocumentTextRange> range);
    pf::Dictionary* defaultTableOptions() const { return defaultTableOptions_.get(); }
    void setDefaultTableOptions(pf::Ref<pf::Dictionary> options) { defaultTableOptions_ = std::move(options); }
    pf::Object* epubSetup() const { return epubSetup_.get(); }
    void setEpubSetup(pf::Ref<pf::Object> setup) { epubSetup_ = std::move(setup); }
    // Each pane's selection (VXDocumentTextRange), as loaded or last stored.
    pf::Array* aspectSelections() const { return aspectSelections_.get(); }
    void setAspectSelections(pf::Ref<pf::Array> selections) { aspectSelections_ = std::move(selections); }
    pf::Dictionary* storedOutlineStateDictionary() const { return storedOutlineStateDictionary_.get(); }
    void setStoredOutlineStateDictionary(const pf::Dictionary* dictionary);
    const QString& storedWindowFrameString() const { return storedWindowFrameString_; }
    void setStoredWindowFrameString(const QString& frame) { storedWindowFrameString_ = frame; }
    VXPrintSettings* storedPrintInfo() const { return storedPrintInfo_.get(); }
    void setStoredPrintInfo(const VXPrintSettings* printInfo);
    bool preferVerticalSplit() const { return preferVerticalSplit_; }
    // The same as with a notice.
    void setPreferVerticalSplit(bool prefer) { setPreferVerticalSplitNotify(prefer, true); }
    bool hasNotes() const { return hasNotes_; }

    // ---- text access and primitive edits (VXTarsinDocumentModelTextAccess.cpp) ----
    VXString* mainTextWrapper() const;
    pf::MutableAttributedString* mainTextString() const;
    // The text of a main-column, header, footer or note part; none for a
    // part whose text is not found. Note-symbol and floating-element parts
    // have no text of their own and raise std::invalid_argument.
    pf::Ref<pf::AttributedString> stringForDocumentPart(const VXDocumentPart* part);
    // The wrapper to change a part through. With `unsafeTemp` a header or
    // footer not being edited gets a throwaway adaptor's wrapper that writes
    // each change back at once; it lives only until the event ends.
    pf::Ref<VXString> textWrapperForDocumentPartUnsafeTemp(const VXDocumentPart* part, bool unsafeTemp);
    // The innermost text at the range: a floating text box's, the content of
    // the comment being edited, a cell's, an inline's, or the part's.
    pf::Ref<pf::AttributedString> attributedStringAtRange(const VXDocumentTextRange* range);
    // As attributedStringAtRange, but a cell's text as shown (style applied).
    pf::Ref<pf::AttributedString> resolvedAttributedStringAtRange(const VXDocumentTextRange* range);
    // The object the location is inside of (a floating element's graphic
    // object for its text box); the run's marker through `marker`.
    pf::Ref<pf::Object> inlineAtLocationMarker(const VXDocumentTextRange* range, pf::Ref<pf::Object>* marker);
    pf::Ref<pf::Object> inlineAtLocation(const VXDocumentTextRange* range) { return inlineAtLocationMarker(range, nullptr); }
    pf::Ref<pf::Object> tableRowGroupAtLocation(const VXDocumentTextRange* range);
    pf::Ref<VXDocumentTextRange> rangeOfTextInlineAtLocation(const VXDocumentTextRange* range) override;
    // The whole table around a location in or on it, in the enclosing text.
    pf::Ref<VXDocumentTextRange> rangeOfTableAtLocation(const VXDocumentTextRange* range);
    // A location in a later row group re-expressed from the table's first
    // placeholder; a location in the first row group comes back as it is.
    pf::Ref<VXDocumentTextRange> relativeToAbsoluteTableInlineLocation(const pf::Ref<VXDocumentTextRange>& range);

    // Each registers its own inverse on the model's undo manager, records
    // the damage and tells the editor clients. Callers bracket them with
    // disableTriggers/enableTriggers so the damage is flowed once.
    void replaceTextInRangeWithAttributedString(const VXDocumentTextRange* range, const pf::AttributedString* text);
    void replaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                              const std::vector<pf::Ref<VXNewTableRowGroup>>& rowGroups);

    // Whole paragraphs of the part's text around the change (around the
    // table or inline that holds it); a floating element's range as it is.
    pf::Ref<VXDocumentTextRange> damageRangeForChangedRange(const VXDocumentTextRange* range);
    void applyDamageInRangeDelta(const VXDocumentTextRange* range, int64_t delta);
    void damagePageOfFloatingElement(const VXDocumentPart* part);
    void damageRenderingInRange(const VXDocumentTextRange* range);

    // Whether the range still names existing text, never reaching the
    // end-of-text character. Never raises.
    bool validateLocation(const VXDocumentTextRange* range);
    // The selection as saved: only main text and notes, out of inlines,
    // else (or when no longer valid) the start of the document.
    pf::Ref<VXDocumentTextRange> validateSelectionRangeForSaving(const VXDocumentTextRange* range);
    // Index marks, and story points unless the story shows them inline, in a
    // range of the main text; none when there are none.
    pf::Ref<pf::Array> ghostInlineLocationsForDocumentTextRange(const VXDocumentTextRange* range);
    // One reference (VXIndexRecordReference) for each mark of the record in
    // the document, with the page the last flow laid it out on, in page
    // order (VXTarsinDocumentModelIndexReferences.cpp).
    pf::Ref<pf::Array> indexRecordReferencesForIndexRecord(const VXSoupModelObject* record);

    // ---- comment and header/footer overrides, aspects (VXTarsinDocumentModelOverrides.cpp) ----
    VXHooterAdaptor* hooterAdaptor() const;
    VXAnnotationAdapter* annotationAdapter() const;
    // Drops the comment being edited; with a location of a comment's text,
    // edits that comment through `cachedAdaptor` or a new adapter.
    void setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(const VXDocumentTextRange* range,
                                                                 pf::Ref<VXAnnotationAdapter> cachedAdaptor);
    VXDocumentTextRange* annotationOverride() const;
    uint64_t annotationOverrideID() const;
    VXString* annotationOverrideTextWrapper() const;
    bool applyAnnotationOverrideChanges();
    void updateAnnotationOverride(pf::Ref<VXDocumentTextRange> range);
    void updateHooterOverride(pf::Ref<VXDocumentPart> part);
    // Drops the header or footer edited in place (its unwritten changes with
    // it); with a header or footer part, edits that one through
    // `cachedAdaptor` or a new adaptor.
    void setHooterOverrideCachedAdaptor(const VXDocumentPart* part, pf::Ref<VXHooterAdaptor> cachedAdaptor);
    VXDocumentPart* hooterOverride() const;
    // Writes the edited header or footer back; whether anything was written.
    bool applyHooterChanges();
    // The height of the header or footer edited in place (0 when none is);
    // setting it is undoable and goes back with the next write-back.
    double hooterOverrideHeight() const;
    void setHooterOverrideHeightAutoHeight(double height, bool autoHeight);
    // Whether the header or footer of the part still stands on its page:
    // the planned page at its index still starts its page range, is of its
    // page type and shows a header (footer). Any other part exists; before
    // the first flow only the range start is checked.
    bool verifyHooterExistsForDocumentPart(const VXDocumentPart* part) const;
    // The copy an editing state keeps to reuse: the comment's adapter when a
    // comment is edited, else the header's or footer's adaptor, else none.
    pf::Ref<pf::Object> adaptorForCaching() const;
    void annotationAdapterDidChange(VXAnnotationAdapter* adapter);
    void hooterAdapterDidChange(VXHooterAdaptor* adaptor);
    // Signs the edits the adaptors write back.
    VXTrackChangesInfoProvider* trackChangesInfoProvider();
    uint64_t aspectCount() const;
    VXAspectConfiguration* aspectConfigurationAtIndex(uint64_t index) const;
    // `index` may be the count: one new pane at a time.
    void setAspectConfigurationAtIndexNotify(pf::Ref<VXAspectConfiguration> configuration, uint64_t index, bool notify);
    void setAspectConfigurationAtIndex(pf::Ref<VXAspectConfiguration> configuration, uint64_t index);
    void setAspectCount(uint64_t count);
    void clearAspects();
    void setPreferVerticalSplitNotify(bool prefer, bool notify);
    // The pane's stored selection while it is valid, else the document's start.
    pf::Ref<VXDocumentTextRange> aspectSelectionAtAspectIndex(uint64_t index);

    // ---- one-off edits (VXTarsinDocumentModelOneOffEdits.cpp) ----
    // Hands `block` the text that holds the location, whoever owns it (a
    // copy for a cell or a text box), and brings its changes into the
    // document with undo. Callers run it with triggers disabled.
    void wrapChangesToOneOffVXStringAroundTextLocation(const std::function<void(VXString*)>& block,
                                                       const VXDocumentTextRange* location);
    // Runs `change` (which answers where the object at `original` went)
    // with the owner's length-change client and triggers disabled; panes
    // whose selection was on the object or inside its text box follow it.
    using LocationChangeBlock =
        std::function<pf::Ref<VXDocumentTextRange>(VXElementLengthChangeNotificationClient* lengthChangeClient)>;
    void wrapLocationChangeChangeBlockForLocation(const LocationChangeBlock& change, const VXDocumentTextRange* original);
    // The floating element at `floating` becomes `object` standing at the
    // plain `target`; answers its inline location, or none (nothing changed)
    // for a target that is not plain or an element that is not there.
    pf::Ref<VXDocumentTextRange> convertFloatingElementInLocationToInlineElementAtLocation(
        const VXDocumentTextRange* floating, pf::Ref<VXGraphicObject> object, const VXDocumentTextRange* target);
    // The inline object at `inlineLocation` leaves the text and `element`
    // joins the page range of `target`; answers the target as the removal
    // moved it.
    pf::Ref<VXDocumentTextRange> convertInlineElementInLocationToFloatingElementAtLocation(
        const VXDocumentTextRange* inlineLocation, pf::Ref<VXFloatingElement> element, const VXDocumentTextRange* target);
    // Floating elements are the "floatingElements" page attribute of the
    // page-style range their page range starts. An image with a target
    // identifier and a title brings the references to it to their length,
    // telling the client.
    void doAddFloatingElementPageRangeStartLengthChangeClient(pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart,
                                                              VXElementLengthChangeNotificationClient* lengthChangeClient);
    void deleteFloatingElementWithIdentificationPageRangeStart(const QString& identification, uint64_t pageRangeStart);

    // ---- whole-document spelling (VXTarsinDocumentModelSpelling.cpp) ----
    // Main texts this long are checked only when forced.
    static constexpr uint64_t kSpellingCheckUnforcedLengthLimit = 200000;
    // Starts a check of every text with the owner's checker on a frozen copy
    // of the document, in the background; the live text is untouched until
    // finishSpellingCheck. A check already running is dropped.
    void checkSpellingInEntireDocument(bool force);
    bool spellingCheckIsRunning() const;
    // On the main thread, once the check is done (it waits otherwise): the
    // marks go into every text still reading as when the check started, and
    // the text is damaged. False without a check, or when some text changed
    // meanwhile (it keeps its old marks).
    bool finishSpellingCheck();
    // The next misspelled word from the start (from the start of the word
    // holding it), the notes' texts at their placeholders; none at the end.
    pf::Ref<VXDocumentTextRange> findNextMisspelledWordStartAtSpellChecker(const VXDocumentTextRange* start,
                                                                          VXSpellChecker* checker);
    // None when the word's language has no spelling language.
    std::optional<QStringList> guessesForWordRangeSpellChecker(const VXDocumentTextRange* range,
                                                                VXSpellChecker* checker);
    QString substringAtRange(const VXDocumentTextRange* range);
    // Drops every mark, the drawn ones too, and any check still running.
    void removeSpellingMarks();

    const char* className() const override { return "VXTarsinDocumentModel"; }

    VXTarsinDocumentModel();

private:
    // Sends the code to the owner, when there is one.
    void tellOwner(int32_t change);
    // The parts of loading a document dictionary, in the order they run.
    void adjustLoadedAutotitlesToTodaysStreams();
    void loadBibliographySettings(const pf::Dictionary* dictionary);
    void loadOutlineSettings(const pf::Dictionary* dictionary);
    void loadViewOptions(const pf::Dictionary* dictionary);
    void loadMiscSettings(const pf::Dictionary* dictionary);
    void loadChangeAuthors(const pf::Dictionary* dictionary, VXChangeAuthorList* changeAuthorsList);
    void loadTrackChangesState(const pf::Dictionary* dictionary);
    void loadIndexAssociationsAndIgnoredWords(const pf::Dictionary* dictionary);
    // The default pane configuration, alone.
    void resetAspectConfigurations();
    void observeNotifications();
    bool isOwnUndoManager(const pf::Object* sender) const;
    // Steps of one flow.
    void prepareAutotitleMapForFlow(VXTextModelDemage demage);
    // The damage of a flow that follows an edit of the header or footer
    // being edited on its page and nothing else: from that page on.
    VXTextModelDemage damageOfTheEditedHooter(VXTextModelDemage demage) const;
    pf::Ref<pf::Array> runLayoutEngine(VXTextModelDemage demage, VXRefreshRangeArray* refreshRanges,
                                       VXTextFlowProgressNotifier* progress);
    // The damage of a flow after one that stopped before the end of the
    // text: from the end of its pages on, or from an edit before that.
    VXTextModelDemage damageReachingTheEndOfThePages(VXTextModelDemage demage) const;
    bool endOfPagesIsBeforeTheEndOfText(const pf::Array* pages) const;
    static pf::Ref<pf::Array> withoutPagesBegunEmpty(pf::Array* pages);
    // Answers whether the story points differ from the last flow's. Pages
    // the flow kept unchanged (keptRuns) that the last pass found nothing
    // on are stepped over.
    bool performPostRenderingPass(const pf::Array* pages, const std::vector<VXKeptPageRun>& keptRuns);
    // How many of the count pages from index among the pages the pass goes
    // through are, one after another, the old pages of a kept run from
    // oldIndex that the last pass found nothing on.
    uint64_t pagesPassFoundNothingOn(const pf::Array* pages, uint64_t index, uint64_t oldIndex, uint64_t count) const;
    // The array the model keeps for a flow's pages.
    pf::Ref<pf::MutableArray> pagesToKeep(const pf::Array* pages);
    // Whether the header or footer edited in place changed since the last
    // flow (and this is no flow run to fit it); remembers its change count.
    bool takeHooterChangeForFlow();
    // Gives the edited header or footer the height its laid-out text needs;
    // when that changes its height, flows once more.
    void remeasureHooterAfterFlow();

    VXTarsinDocumentModelOwner* owner_ = nullptr;   // not owned
    pf::Ref<VXEditableTextModel> textModel_;
    pf::Ref<VXTarsinDocumentSetup> documentSetup_;
    pf::Ref<VXTarsinDocumentInfo> documentInfo_;
    int32_t trackChangesMode_ = kTrackChangesOff;
    VXChangeAuthor* currentChangeAuthor_ = nullptr;   // a member of changeAuthorsList_
    pf::Ref<VXTrackChangesDisplayMode> trackChangesDisplayMode_;
    bool fakeUserOn_ = false;
    bool annotationsPaneVisible_ = false;
    bool compactViewMode_ = false;
    bool wantsFullScreen_ = false;
    uint32_t documentViewOptions_ = 0;
    uint32_t normalWindowViewOptions_ = 0;
    uint32_t fullscreenWindowViewOptions_ = 0;
    pf::Ref<pf::MutableDictionary> stringToIndexRecordAssociationDictionary_;
    int64_t outlineViewWidth_ = 0;
    bool outlineViewOpen_ = false;
    int32_t currentAspectIndex_ = 0;
    QString auxPaneName_;
    QString selectedStorySubpane_;
    QString selectedDocumentIndexID_;
    bool autotitleSheetRTL_ = false;
    bool rtfExportMarkings_ = false;
    bool rtfExportLanguages_ = false;
    bool docxExportMarkings_ = false;
    bool docxExportLanguages_ = false;
    bool opmlExportContent_ = false;
    bool printPrintMarkers_ = false;
    bool pdfExportOutline_ = false;
    bool pdfIncludeBookmakrsInOutline_ = false;
    bool pdfSeparateTagFlows_ = false;
    bool pdfExportAnnotations_ = false;

    // What the last flow left; the flow replaces them together.
    pf::Ref<pf::MutableArray> plannedPages_;
    // The pages of plannedPages_ the pass found nothing on.
    VXPageStretches passFoundNothing_;
    // The runs of the last flow's pages it kept unchanged from the one before.
    std::vector<VXKeptPageRun> lastFlowKeptPageRuns_;
    // Whether the last flow took its kept pages over from plannedPages_,
    // leaving them empty until the pass keeps the new pages.
    bool lastFlowTookOldPages_ = false;
    // How each of the last flows changed the pages, the newest last.
    uint64_t pagesFlow_ = 0;
    std::vector<VXPagesChange> pagesChanges_;
    void rememberPagesChange(const VXPagesChange& change);
    pf::Ref<VXPageMap> pageMap_;
    uint64_t lastFlowPageCount_ = 0;
    uint64_t flowStepPages_ = 0;
    bool flowStoppedBeforeTheEnd_ = false;
    bool lastFlowOnlyContinued_ = false;
    pf::Ref<VXAutotitleMap> autotitleMap_;
    pf::Ref<VXXRefMap> xrefMap_;
    // What exportChangeAuthors last answered while changes were not tracked.
    pf::Ref<pf::Array> untrackedChangeAuthors_;
    pf::Ref<VXCitationMap> citationMap_;
    pf::Ref<VXStoryPointMap> storyPointsMap_;

    pf::Ref<VXUndoManager> undoManager_;

    QString bib_formatName_;
    bool bib_shouldGenerteBibliography_ = false;
    bool bib_multibibOn_ = false;
    bool bib_multibibContinuous_ = false;
    bool bib_multibibAddMasterBib_ = false;
    bool bib_formatIsNumbered_ = false;
    bool bib_liveBibliographyOn_ = false;
    bool citationsKeptTemporary_ = false;

    int64_t triggerNestingLevel_ = 0;
    bool textFlowTrigger_ = false;
    bool citationsChanged_ = false;
    int64_t hooterNestingGuard_ = 0;
    uint64_t lastHooterChangeCount_ = 0;
    bool hasOutOfRangeFloaters_ = false;
    bool lastExpandStoryPointsInline_ = false;
    bool lastExpandStoryPointsInline_valid_ = false;

    // The last find, kept between find commands.
    bool regex_lastSearchFailed_ = false;
    QString regex_lastExpression_;
    pf::Ref<pf::Dictionary> regex_lastAttributes_;
    uint16_t regex_lastOptions_ = 0;
    uint16_t regex_lastLocation_ = 0;
    pf::Ref<VXDocumentTextRange> regex_lastDocumentTextRange_;
    pf::Ref<pf::Object> regex_lastMatch_;
    bool regex_lastSerachInSelectionRangeOn_ = false;
    VXTextLocation regex_lastSearchInSelectionStartLocation_{};
    uint64_t regex_lastSearchInSelectionDistanceFromEnd_ = 0;
    char16_t regex_lastSerachInSelectionNextCharacter_ = 0;

    pf::Ref<VXMutableNonRetainingArray<VXDocumentEditorClient>> documentEditorClients_;
    // The header or footer edited in place, and the comment being edited.
    pf::Ref<VXHooterAdaptor> hooterAdaptor_;
    bool autotitleStyleChangesApplicationInhibited_ = false;
    bool styleChangesInUndoStep_ = false;
    pf::Ref<VXAnnotationAdapter> annotationAdapter_;
    pf::Ref<pf::MutableArray> aspectConfigurations_;
    // A floating element being dragged, laid out in place of the stored one.
    pf::Ref<pf::Object> floatingElementOverride_;
    bool hasNotes_ = false;
    bool preferVerticalSplit_ = false;
    pf::Ref<pf::Dictionary> defaultTableOptions_;
    pf::Ref<pf::Object> epubSetup_;
    pf::Ref<pf::Dictionary> storedOutlineStateDictionary_;
    QString storedWindowFrameString_;
    pf::Ref<pf::Array> aspectSelections_;
    pf::Ref<VXPrintSettings> storedPrintInfo_;
    pf::Ref<VXChangeAuthorList> changeAuthorsList_;
    pf::Ref<VXDocumentTextRange> lastFailedXrefSearchDocumentTextRange_;

    std::vector<pf::NotificationCenter::Token> observations_;

    // ---- text access, overrides and aspects ----
    // Answers the adaptors for the model, so that the model need not derive
    // from their owner interfaces.
    class AdaptorOwnerRelay : public VXHooterAdaptorOwner,
                              public VXAnnotationAdapterDelegate,
                              public VXTrackChangesInfoProvider {
    public:
        explicit AdaptorOwnerRelay(VXTarsinDocumentModel* model) : model_(model) {}
        void hooterAdapterDidChange(VXHooterAdaptor* adaptor) override { model_->hooterAdapterDidChange(adaptor); }
        VXTrackChangesInfoProvider* trackChangesInfoProvider() override { return this; }
        void annotationAdapterDidChange(VXAnnotationAdapter* adapter) override
        {
            model_->annotationAdapterDidChange(adapter);
        }
        VXChangeAuthor* changeAuthor() override;

    private:
        VXTarsinDocumentModel* model_;
    };
    AdaptorOwnerRelay adaptorOwnerRelay_{this};
    pf::Ref<pf::AttributedString> textOfPartForValidation(const VXDocumentPart* part);
    pf::Ref<pf::AttributedString> floatingTextBoxText(const VXDocumentTextRange* range);
    void updateFormulasAfterCellEdit(const VXDocumentTextRange* range);
    // Header and footer adaptors made for one event's edits (see
    // textWrapperForDocumentPartUnsafeTemp); emptied by the run loop.
    std::shared_ptr<pf::Ref<pf::MutableArray>> temporaryTextAdaptors_ = std::make_shared<pf::Ref<pf::MutableArray>>();
    void ensureSelectionForTableRowsReplaceInRangeWithTableRows(const VXDocumentTextRange* range,
                                                                const std::vector<pf::Ref<VXNewTableRowGroup>>& rowGroups);

    // ---- track changes and revisions (VXTarsinDocumentModelTrackChanges.cpp) ----
public:
    // Off, on or paused; undoable. Leaving tracking (or starting it from off)
    // closes an annotations pane that would show nothing.
    void setTrackChangesMode(int32_t mode);
    void setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode) { setTrackChangesDisplayModeMakeUndoable(mode, true); }
    // Brings the main text (and everything nested in it) to what the mode
    // shows; panes first leave what the mode hides.
    void setTrackChangesDisplayModeMakeUndoable(const VXTrackChangesDisplayMode* mode, bool makeUndoable);
    // Stores the mode only (none is allowed).
    void _setTrackChangesDisplayModeMakeUndoable(const VXTrackChangesDisplayMode* mode, bool makeUndoable);
    // Puts the author in the list (at its end, every author's markup shown)
    // or takes it out (the markup flags as they were before it came), with
    // the inverse on the undo manager.
    void _setAuthorListedMarkupVisibleBeforeMakeUndoable(const pf::Ref<VXChangeAuthor>& author, bool listed,
                                                        const std::vector<bool>& markupVisibleBefore);
    // No edit is made while insertions are hidden: switches to showing the
    // changes and answers NO when they were hidden.
    bool ensureEditableTrackChangesMode();
    // Opens the undo group (with the panes' snapshot) before selections move.
    void ensureSnapshot();

    // Made on first use, named after the owner's default author. Making it
    // is part of the edit that asked for it: undoing that edit takes the
    // author out of the list again.
    VXChangeAuthor* currentChangeAuthor();
    // Only while tracking is on, so no author is made while it is off or paused.
    VXChangeAuthor* changeAuthor();
    VXChangeAuthor* annotationsAuthor() { return currentChangeAuthor(); }
    VXChangeAuthor* changeAuthorForID(uint64_t authorID) const;
    pf::MutableArray* changeAuthorsListEnsure(bool ensure);
    pf::MutableArray* trackChangesAuthorTable() const;

    // ---- VXExportSource (defined with the exports) ----
    VXDocumentExportSettings exportSettings() const override;
    pf::Array* exportPages(pf::Ref<pf::Error>* outError) override;
    // While changes are tracked, the document's authors; otherwise the
    // authors of the changes the text still holds, so that they stay
    // changes in the file (as the export programs write them).
    const pf::Array* exportChangeAuthors() override;
    std::function<void()> showChangesForExport() override;
    VXEPUBSetup* exportEPUBSetup() const override;
    pf::Ref<VXRenderedPage> exportRenderedPage(const VXPlannedPage* page) override;
    std::vector<pf::Ref<VXAnnotationLocation>> exportAnnotationLocations(const VXDocumentTextRange* range) override;
    // (VXTarsinDocumentModelTableOfContents.cpp)
    std::vector<VXTableOfContentsPlace> exportTablesOfContents() override;

    // The one author whose markup shows; none when none or several do.
    VXChangeAuthor* visibleChangeAuthor() const;
    void setMarkupVisibleForAuthor(const VXChangeAuthor* author);
    void forceAdjustToNewAuthorNameOrColorDefault();
    VXAuthorColor* authorColorForChangeAuthorID(uint64_t authorID) const;

    bool containsTrackedChanges() const;
    // Comments and revisions in the range; empty when none.
    std::vector<pf::Ref<VXAnnotationLocation>> collectAnnotationLocationsForDocumentTextRange(const VXDocumentTextRange* range);
    bool hasRevisionsInRange(const VXDocumentTextRange* range);
    void acceptOrRejectRevisionsInRange(bool accept, const VXDocumentTextRange* range);
    void acceptAnnotationLocation(const VXAnnotationLocation* location);
    // Rejecting a comment deletes it.
    void rejectAnnotationLocation(const VXAnnotationLocation* location);
    // Settles every revision of the document, then tracking is off with no
    // display mode.
    void exitTrackChangesByAcceptingOrRejectingAllRevisions(bool accept);

    // Each hands the owner a transform for the panes' selections.
    void ensureSelectionForTrackChangesOperation(bool exitInsertions);
    void ensureSelectionForRemovalOfRange(const VXDocumentTextRange* range);
    void ensureSelectionForAcceptRejectOfAnnotationAtLocationReject(const VXAnnotationLocation* location, bool reject);
    // Keyed by stream identification; a selection in an autotitle of a
    // stream being deleted steps out of it.
    void ensureSelectionForAutotitleStreamChangeApplication(const pf::Dictionary* changes);
    // A selection in a note of a deleted stream goes to the note's anchor.
    void ensureSelectionForNoteOperation(const VXStreamChangeSession* session);
    void ensureSelectionForCitationOperation();
    // A selection in a header or footer goes to the start of its page in
    // the main text, where a replacement over the whole document begins.
    void ensureSelectionForReplaceAll();
    // The revision marks of a range of a part's text; the range must start
    // at a plain location.
    std::vector<pf::Ref<VXRevisionMarkRange>> revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range);

private:
    void acceptOrRejectRevisionAnnotationLocation(const VXAnnotationLocation* location, bool accept);
    std::vector<pf::Ref<VXAnnotationLocation>> collectAnnotationLocationsInTableCells(const VXDocumentTextRange* range);

    // ---- stored settings, info and setup, note streams, bibliography
    // (VXTarsinDocumentModelSettings.cpp, VXTarsinDocumentModelBibliography.cpp) ----
public:
    // View choices the panes show at once tell the owner; export and pane
    // choices are read when used. None is undoable or counts as an edit.
    void setAnnotationsPaneVisible(bool visible);
    void setCompactViewMode(bool compact);
    void setDocumentViewOptions(uint32_t options);
    uint32_t windowViewOptionsWithFullScreen(bool fullScreen) const;
    void setWindowViewOptionsFullScreen(uint32_t options, bool fullScreen);
    void setWantsFullScreen(bool wants) { wantsFullScreen_ = wants; }
    void setAutotitleSheetRTL(bool rtl) { autotitleSheetRTL_ = rtl; }
    void setRTFExportMarkings(bool on) { rtfExportMarkings_ = on; }
    void setRTFExportLanguages(bool on) { rtfExportLanguages_ = on; }
    void setDocxExportMarkings(bool on) { docxExportMarkings_ = on; }
    void setDocxExportLanguages(bool on) { docxExportLanguages_ = on; }
    void setOPMLExportContent(bool on) { opmlExportContent_ = on; }
    void setPrintPrintMarkers(bool on) { printPrintMarkers_ = on; }
    void setPDFExportOutline(bool on) { pdfExportOutline_ = on; }
    void setPDFIncludeBookmarksInOutline(bool on) { pdfIncludeBookmakrsInOutline_ = on; }
    void setPDFSeparateTagFlows(bool on) { pdfSeparateTagFlows_ = on; }
    void setPDFfExportAnnotations(bool on) { pdfExportAnnotations_ = on; }
    // A change drops the current change author; the next edit makes it anew.
    void setFakeUserOn(bool on);

    VXStyleSet* styleSet() const;
    VXDocumentStyleEnvironment* styleEnvironment() const;
    // What object readers need to resolve styles and authors.
    pf::Ref<pf::Array> unarchiverEnvironment() const;
    bool hasAnnotations() const;
    void refreshDocumentRendering();
    void reflowIfNeeded();

    // Undoable; the old info or setup comes back on undo.
    void setDocumentInfo(pf::Ref<VXTarsinDocumentInfo> info);
    void setDocumentSetup(pf::Ref<VXTarsinDocumentSetup> setup);
    pf::Size paperSize() const;
    // Not undoable: the page size dialog registers its own step.
    void setPaperSize(pf::Size size);
    bool paperOrientationIsLandscape() const;
    // Tracked as a change of the page attributes when track changes is on.
    void setPaperOrientationIsLandscape(bool landscape);
    // Sections with a paper of their own. The page-style range (section of
    // pages) of the main text around the offset, its paper as drawn before
    // it is turned (its own, else the document's) and its orientation.
    pf::Range pageSectionRangeAtOffset(uint64_t offset) const;
    pf::Size pageSectionPaperSizeAtOffset(uint64_t offset) const;
    bool pageSectionIsLandscapeAtOffset(uint64_t offset) const;
    // Whether the main text has more than one section of pages.
    bool hasSeveralPageSections() const;
    // Gives the sections of pages the range touches the paper (the
    // document's when it is the document's or 0 × 0) and the orientation;
    // undoable, tracked as setPaperOrientationIsLandscape is.
    void setPaperSizeOrientationOfPageSectionsInRange(pf::Size paper, bool landscape, pf::Range range);

    // ---- note streams ----
    // The note texts take the styles of their streams as the session
    // changed them: one undoable replacement of the whole text.
    void synchronizeNoteTextStyles(const VXStreamChangeSession* session);
    // With `needToReplace` the notes of the streams the session deletes
    // move into `replacementStream` first.
    void applyNoteStreamChangesNeedToReplaceReplacmentStream(const VXStreamChangeSession* session, bool needToReplace,
                                                             VXNoteStream* replacementStream);
    bool hasNotesOfStreams(const pf::Array* streams) const;

    // ---- bibliography settings (each undoable) ----
    void setBibFormatName(const QString& name);
    void setBibShouldGenerteBibliography(bool on);
    void setBibMultibibOn(bool on);
    void setBibMultibibContinuous(bool on);
    void setBibMultibibAddMasterBib(bool on);
    void setBibFormatIsNumbered(bool on);
    // The same value registers no undo step.
    void setLiveBibliographyOn(bool on);
    // Undoable, with the unscan or the scan it belongs to; the same value
    // registers no undo step.
    void setCitationsKeptTemporary(bool kept);
    // With live bibliography on, the next flow rebuilds the citation map.
    void forceLiveBibliographyRescan();
    VXBibliographySetup* bibliographySetup() const;
    void setBibliographySetup(pf::Ref<VXBibliographySetup> setup);
    // Applies a reference manager's scan to the citations and inserts the
    // bibliographies it produced; the owner hears of it afterwards.
    void applyScanWithScanData(const VXCitationScanData* scan, bool applyVerification, bool applyFinalCitations,
                               bool applyBibliography, bool multiBibliography, bool multiAndMasterBibliography,
                               uint8_t bracketCharacter, bool superscript);
    // Every citation back to its temporary form, the inserted bibliographies
    // removed, and the bibliography settings back to a new configuration's.
    void bibliographyUnscan();
    // Text typed between the type's delimiters becomes temporary citations,
    // in the main text, its notes and its table cells: one replacement of
    // the text, with undo. False when there was nothing to convert.
    bool convertTextToCitationsWithDelimiterType(const VXCitationDelimiterType* type);

private:
    // Registers the setter with the old value as this step's undo.
    void registerBibliographySettingUndo(std::function<void()> undo);
    // ---- replacing inline objects (VXTarsinDocumentModelInlineReplacement.cpp) ----
public:
    // The inline object at the location (a citation, hyperlink, reference,
    // bookmark, index mark or story point, or a comment) becomes `object`;
    // none removes it. Untracked: these are edits of the object, not of
    // the text around it. A comment keeps its text either way.
    void replaceInlineAtLocationWithInline(const VXDocumentTextRange* location, pf::Object* object);
    void replaceCitationAtLocationWithCitation(const VXDocumentTextRange* location, pf::Object* citation);
    void replaceHyperlinkAtLocationWithHyperlink(const VXDocumentTextRange* location, pf::Object* hyperlink);
    void replaceReferenceAtLocationWithReference(const VXDocumentTextRange* location, pf::Object* reference);
    void replaceAnnotationAtLocationWithAnnotation(const VXDocumentTextRange* location, pf::Object* annotation);
    // Equal marks change nothing.
    void replaceIndexMarkAtLocationWithIndexMark(const VXDocumentTextRange* location, pf::Object* indexMark);
    // An equal point with an equal marker changes nothing.
    void replaceStoryPointAtLocationWithStoryPointMarker(const VXDocumentTextRange* location, VXStoryPoint* storyPoint,
                                                         VXMarkerType* marker);
    // References to the old bookmark follow it to its new target identifier.
    void replaceBookmarkAtLocationWithBookmarkMarker(const VXDocumentTextRange* location, VXBookmark* bookmark,
                                                     VXMarkerType* marker);
    // An ordinary (tracked) replacement of the formula's run.
    void replaceTableFormulaAtLocationWithTableFormula(const VXDocumentTextRange* location, const VXTableFormula* formula);
    // Gives an object the cross-reference target identifier: kind 1 the
    // autotitle at the location in the main text, kinds 2 and 3 the floating
    // element the part names or the inline image at the location. Other
    // kinds change nothing.
    void performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(int32_t kind, const VXDocumentPart* part,
                                                                     VXTextLocation location, const QString& targetID);

    // ---- autotitle map operations and table of contents (VXTarsinDocumentModelAutotitles.cpp) ----
public:
    // The configuration becomes the text model's (with undo) and the changes
    // (stream identification to change description) are applied to the
    // text in one flow; selections in autotitles of deleted streams step out.
    void setAutotitleConfigurationChanges(const VXAutotitleConfiguration* configuration, const pf::Dictionary* changes);

    // ---- floating elements (VXTarsinDocumentModelFloatingElements.cpp) ----
public:
    VXFloatingElementDocumentModel* floatingElementDocumentModel() { return this; }
    pf::Ref<VXFloatingElement> floatingElementWithIDPageRangeStart(const QString& identification,
                                                                  uint64_t pageRangeStart) override;
    pf::Ref<VXFloatingElement> floatingElementWithIdentificationPageRangeStart(const QString& identification,
                                                                              uint64_t pageRangeStart) override;
    pf::Ref<VXFloatingElementsContainer> getfloatingElementContainerForPageRangeStart(uint64_t offset) override;
    uint64_t pageIndexForFloatingElementWithIDPageRangeStart(const QString& identification,
                                                             uint64_t pageRangeStart) override;
    // The document-wide index of the page at `index` in the page range that
    // starts at the offset, as the last flow planned it; the largest signed
    // 64-bit value when that range has no such page.
    uint64_t pageIndexForIndexInPageRangePageRangeStart(uint64_t index, uint64_t pageRangeStart) const;
    pf::Ref<VXFloatingElement> getFloatingElementOverride() override;
    uint64_t pageIndexForOverrideFloatingElement() override;
    void setFloatingElementOverridePageRangeStart(pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart) override;
    void addFloatingElementPageRangeStart(pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart) override;
    void deleteFloatingElementAtLocation(const VXDocumentTextRange* location) override;
    void moveFloatingElementFromPageRangeStartingAtToPageRangeStartingAt(pf::Ref<VXFloatingElement> element,
                                                                       uint64_t oldPageRangeStart,
                                                                       uint64_t newPageRangeStart) override;
    void replaceFloatingElementPageRangeStartWithElement(const VXFloatingElement* oldElement, uint64_t pageRangeStart,
                                                         pf::Ref<VXFloatingElement> newElement) override;
    void setFloatingElementContainerPageRangeStart(pf::Ref<VXFloatingElementsContainer> container,
                                                   uint64_t offset) override;
    bool hasOutOfRangeFloaters() const override { return hasOutOfRangeFloaters_; }
    void clearHasOutOfRangeFloaters() override { hasOutOfRangeFloaters_ = false; }
    void adjustOutOfRangeFloaters() override { treatOutOfRangeFloaters(false); }
    void deleteOutOfRangeFloaters() override { treatOutOfRangeFloaters(true); }
    void treatOutOfRangeFloaters(bool deleteThem) override;
    pf::Ref<VXDocumentTextRange> equivalentInlineLocationForFloatingElementAtTextLocation(
        const VXDocumentTextRange* location) override;
    pf::Ref<VXOffsetMappedArray> floatingElementsMapForExport() override;
    void ensureSelectionForDeletionOfFloatingElementAtLocation(const VXDocumentTextRange* location) override;
    pf::Range deleteInlineAtLocation(const VXDocumentTextRange* location) override;
    void ensureSelectionForDeletionOfInlineElementAtLocation(const VXDocumentTextRange* location) override;
    // (Defined with the one-off edits.) The inline graphic object at the
    // location becomes `object`; references to an image follow its new
    // target identifier and grow with a longer title. Answers the object's
    // location (inline of the kind the new object's text wrap asks for), or
    // none when no graphic object is there.
    pf::Ref<VXDocumentTextRange> replaceInlineGraphicObjectAtLocationWithGraphicObject(const VXDocumentTextRange* location,
                                                                                      pf::Ref<VXGraphicObject> object);

private:
    // Sets the container over the page-style range around the offset, or
    // removes the attribute for none or an empty one; untracked. The caller
    // brackets the main text's modification.
    void putFloatingElementsContainerAtPageRangeStart(VXFloatingElementsContainer* container, uint64_t offset);
    // The references to the target (an object's xrefTarget) take the length
    // its information gives them.
    void updateXRefLengthsForTargetLengthChangeClient(const pf::Object* target,
                                                      VXElementLengthChangeNotificationClient* client);
    // After an object that is a cross-reference target was replaced: the
    // references follow a changed identifier, and grow with a longer title.
    void keepReferencesToReplacedTargetNewTargetLengthChangeClient(const pf::Object* oldTarget,
                                                                   const pf::Object* newTarget,
                                                                   VXElementLengthChangeNotificationClient* client);
    // ---- index maintenance, citations and other document queries (VXTarsinDocumentModelQueries.cpp) ----
    // Classes first named here are declared where they are used ("class
    // VXNote*"), so that this block needs no line elsewhere in the header.
public:
    // Stores a copy.
    void setStringToIndexRecordAssociationDictionary(const pf::Dictionary* dictionary);
    // Deletes the index records no index refers to any more, after the other
    // records dropped their references to them and their marks left the text.
    void garbageCollectDocumentIndexes();
    // Removes every index mark (in the main text, its notes and cells) that
    // names one of the records, untracked, in one undoable change.
    void clearIndexRecordReferencesForIndexRecordsWithIDs(const pf::Array* recordIDs);
    // The hyperlink at the location gives way to its display text, tracked
    // when track changes is on.
    void removeHyperlinkAtLocation(const VXDocumentTextRange* location);
    // The note a note part names, and where its placeholder stands in the
    // main text (the plain location pf::NotFound when the text lacks it; an
    // all-zero location without a main text).
    class VXNote* noteObjectWithDocumentPart(VXDocumentPart* part) const;
    VXTextLocation noteTextLocationWithDocumentPart(VXDocumentPart* part) const;
    // The citations of the last flow, in reading order.
    pf::Array* allCitations() const;
    // The text in front of each citation of the last flow, in the same order.
    QStringList allCitationPreTexts();
    // The run of that citation's placeholders; none (logged) past the map.
    pf::Ref<VXDocumentTextRange> documentTextRangeForCitationMapIndex(uint64_t index);
    // The six bibliography settings as one new object, and back (each
    // setting undoable as its own setter makes it).
    pf::Ref<class VXBibliographyConfiguration> bibliographyConfiguration() const;
    void setBibliographyConfiguration(const VXBibliographyConfiguration* configuration);
    QString outlineCaptionForAutotitleMapIndex(uint64_t index);
    // The first planned page drawn into at most 1024 x 1024 pixels, through
    // the registered page renderer; none without one.
    pf::Ref<class VXImage> generate1024x1024Thumbnail();

    // ---- outline operations on sections and autotitles (VXTarsinDocumentModelAutotitles.cpp) ----
public:
    // Map indexes and ranges are the last flow's autotitle map's; they are
    // valid until the next flow, so callers take fresh ones after each edit.
    // The empty range where the heading's own text starts, just after its
    // autotitle; none for an index past the map.
    pf::Ref<VXDocumentTextRange> documentTextRangeForAutotitleMapIndex(uint64_t index);
    // The autotitle's run itself; none for an index past the map.
    pf::Ref<VXDocumentTextRange> autotitleRangeForAutotitleMapIndex(uint64_t index);
    // The text the entries cover, never the closing end-of-text character.
    pf::Range documentTextRangeForAutotitleMapRange(pf::Range mapRange);
    // The empty range at the bookmark, in its note when it stands in one;
    // none for an index past the bookmarks map.
    pf::Ref<VXDocumentTextRange> documentTextRangeForBookmarkMapIndex(uint64_t index);
    void replaceBookmarkAtMapIndexWithBookmarkMarker(uint64_t index, VXBookmark* bookmark, VXMarkerType* marker);

    // Whole sections (a heading and everything up to the next heading).
    // The target location must lie outside the moved range. Answers where
    // the moved text lies now.
    pf::Ref<VXDocumentTextRange> moveAutotitleMapRangeToMapLocation(pf::Range mapRange, uint64_t mapLocation);
    // Headings of structure streams move to the parent (child) stream;
    // the others, and those without one, stay.
    void promoteOrDemoteMapRangePromote(pf::Range mapRange, bool promote);
    // Answers what remains of the deleted text (empty, or the tracked
    // deletion).
    pf::Ref<VXDocumentTextRange> deleteAutotitleMapRange(pf::Range mapRange);
    // Whether the section holds anything but white space after its autotitle.
    bool mapLocationHasContent(uint64_t mapLocation);
    // Every paragraph whose first character has the character style (and
    // that holds no inline object) becomes a heading of the stream.
    void batchInsertAutotitlesForStreamCharacterStyle(const class VXAutotitleStream* stream,
                                                      const class VXCharacterStyle* characterStyle);
    // Answers the location with its fine range set to the autotitle's run.
    pf::Ref<VXDocumentTextRange> insertAutotitleAtLocation(class VXAutotitle* autotitle,
                                                           const VXDocumentTextRange* location);
    // None deletes the autotitle (with the break its stream put before it).
    // A change of stream fixes that break; references follow a changed
    // target identifier. Answers the new run (or what remains of the old).
    pf::Ref<VXDocumentTextRange> replaceAutotitleAtLocationWithAutotitleMarker(const VXDocumentTextRange* location,
                                                                               class VXAutotitle* autotitle,
                                                                               VXMarkerType* marker);

    // ---- outline levels of paragraphs (VXTarsinDocumentModelAutotitleLevels.cpp) ----
    // One paragraph of the main text; true when it changed. The selection
    // to show afterwards through `newSelection` (may be none).
    bool applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphNewSelection(
        int32_t type, const QString& streamIdentification, pf::Range paragraph,
        pf::Ref<VXDocumentTextRange>* newSelection);
    // The paragraphs of a selection of the main text; answers the selection
    // to show afterwards, or none when nothing changed.
    pf::Ref<VXDocumentTextRange> applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
        int32_t type, const QString& streamIdentification, pf::Range range);
    // The indent and margin a continuation paragraph overrides become its
    // stream's, and the paragraph loses its overrides.
    void applyContinuationOverridesOnSetupWithDocumentMainRange(pf::Range range);
    void removeContinuationOverridesOnDocumentMainRange(pf::Range range);

    // ---- table of contents (VXTarsinDocumentModelTableOfContents.cpp) ----
public:
    // Inserts, at an empty plain location of the main text, the table of
    // contents of the document's autotitles with the pages they stand on
    // (tracked), and a page break after it unless one follows already. When
    // the table itself moves headings to other pages, it is written once
    // more with their new pages. False, changing nothing, for any other
    // location and when nothing is listed.
    bool insertTOCAtLocation(const VXDocumentTextRange* location);
    // What a table of contents made now would list, told by the autotitle
    // whose page each of its paragraphs shows (empty for a paragraph that
    // shows none), and every autotitle of the main text. Taken before the
    // autotitles change, it finds the tables made from them afterwards.
    struct TOCListing {
        std::vector<QString> entryTargets;
        std::vector<QString> autotitles;
    };
    TOCListing currentTOCListing() const;
    // Writes anew, with the autotitles and their formats as they are now,
    // each run of whole paragraphs of the main text that lists exactly what
    // the listing does (a table made before, untouched since but for its
    // pages). Anything else is left as it stands. Untracked: the caller's
    // change is not a tracked edit.
    void refreshTOCsListing(const TOCListing& listing);

    // ---- links, references, indexes and story points (VXTarsinDocumentModelLinksAndIndexes.cpp) ----
    // (The object classes are declared where first named, to keep this block whole.)
public:
    // Each puts the object's placeholder run in place of the location's
    // range, wherever the location stands (main text, note, cell), as a
    // tracked replacement while changes are tracked.
    void insertHyperlinkAtLocation(const class VXHyperlink* hyperlink, const VXDocumentTextRange* location);
    // Answers the bookmark's placeholder: the location with range (start, 1).
    pf::Ref<VXDocumentTextRange> insertBookmarkAtLocation(const VXBookmark* bookmark, const VXDocumentTextRange* location);
    void insertReferenceAtLocation(const class VXReference* reference, const VXDocumentTextRange* location);
    // The base when no target uses it, else the base, "-" and the smallest
    // free counter from 1.
    QString uniqueReferenceTargetIDWithBaseString(const QString& base) const;

    // Record soup key to the page locators of the index's marks, from the
    // pages of the last flow; none when the text holds no mark.
    pf::Ref<pf::Dictionary> indexLocatorsMapForDocumentIndex(const class VXIndex* index);
    // The index as text in the base attributes, optionally opened or closed
    // by a section break.
    pf::Ref<pf::MutableAttributedString> generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
        const VXIndex* index, const pf::Dictionary* locatorsMap, const pf::Dictionary* baseAttributes,
        bool prefixWithSectionBreak, bool suffixWithSectionBreak);
    // Only at a plain location of the main text; any other is ignored.
    void insertIndexAtLocationForDocumentIndex(const VXDocumentTextRange* location, const VXIndex* index);
    // Every index mark becomes a plain-text tag naming its index and record
    // path, after the word it stood in.
    void flattenIndexMarksInDocument();

    // Story points stop naming the elements (VXStoryElement), untracked.
    void clearReferencesForStoryElementsAreCharacters(const pf::Array* elements, bool areCharacters);
    // The elements leave the story and the soup, and every story point.
    void removeStoryElementsAreCharacters(const pf::Array* elements, bool areCharacters);
    // The story point of the last flow's map entry, as an inline location in
    // its part. The index must be below the map's record count (else
    // std::out_of_range); entries stay valid until the next flow.
    pf::Ref<VXDocumentTextRange> locationForStoryPointMapIndex(uint64_t index);
    void deleteStoryPointsAtIndexes(const std::vector<uint64_t>& indexes);
    // None removes the point.
    void replaceStoryPointAtIndexWithStoryPointMarker(uint64_t index, VXStoryPoint* storyPoint, VXMarkerType* marker);

private:
    using InlineModelStringBlock = std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary* attributes)>;
    void insertInlineModelStringAtLocation(const InlineModelStringBlock& modelString, const VXDocumentTextRange* location);
    void insertIndexTextAtOffset(const pf::AttributedString* text, uint64_t offset,
                                 VXElementLengthChangeNotificationClient* client);

    // ---- style replacement (VXTarsinDocumentModelStyleReplacement.cpp) ----
public:
    // Every character and every paragraph combination the document keeps
    // (main text, autotitle configuration, note streams, indexes, style set,
    // the document's own styles, bibliography setup), each under its area,
    // as two new sorted arrays; either out may be none.
    // (The classes are declared in place, so that this block is the only
    // change to the header.)
    void collectAttributeReplaceItemsForCharactersParagraphsProgressIndicator(
        pf::Ref<class VXAttributeReplaceItemArray>* characterItems, pf::Ref<VXAttributeReplaceItemArray>* paragraphItems,
        class VXOperationProgressNotifier* progress);
    // Applies the replacements chosen in the arrays, area by area, as one
    // undo step (styles changed in place included). Changes in the main
    // text are tracked when track changes is on.
    void replaceCharacterStylesParagraphStylesProgressIndicator(VXAttributeReplaceItemArray* characterItems,
                                                                VXAttributeReplaceItemArray* paragraphItems,
                                                                VXOperationProgressNotifier* progress);
    // The document takes the style set, its styles matched by the method;
    // the autotitle changes (stream identification to change description)
    // are applied on the way. Undoable.
    void setStyleSetMatchingMethodAutotitleChanges(pf::Ref<VXStyleSet> styleSet, int32_t matchingMethod,
                                                   const pf::Dictionary* autotitleChanges);
    // Before the model's own edits: no edit is made while insertions are
    // hidden.
    void willPerformEdit();

private:
    // ---- whole-document spelling ----
    std::unique_ptr<VXDocumentSpellingCheck> spellingCheck_;
    VXDocumentServices services_;
    std::unique_ptr<VXDocumentServicesActivation> servicesActivation_;
};
