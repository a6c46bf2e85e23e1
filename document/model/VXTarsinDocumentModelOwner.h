#pragma once
// What the document model tells the document object that owns it, and asks
// of it. The owner (the document window's document) turns the change codes
// into updates of its panes; the model never posts notifications of its own.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

class VXTarsinDocumentModel;
class VXAutotitleConfiguration;
class VXPlatformUndoManager;
class VXSnippetExpander;
class VXSpellChecker;
class VXAuthorColor;
class VXColor;
class VXDocumentTextRange;
class VXElementLengthChangeNotificationClient;
class VXAtomicElementLengthChangeNotificationClient;

// The codes of changeMadeForDocumentModel; stored by nobody, but the owner
// counts some of them (citations), so the values stay fixed.
enum VXDocumentModelChange : int32_t {
    kDMC_NoteStreamContainerChanged = 0,
    kDMC_TrackChangesDisplayMode = 1,
    kDMC_TrackChangesModeChanged = 2,
    kDMC_PageCountChanged = 3,
    kDMC_AnnotationPaneVisibilityChanged = 4,
    kDMC_AuthorListChanged = 5,
    kDMC_StyleSetChanged = 6,
    kDMC_WindowViewOptionsChanged = 7,
    kDMC_AspectConfigurationChanged = 8,
    kDMC_AspectCountChanged = 9,
    kDMC_DocumentInfoChanged = 10,
    kDMC_DocumentSetupChanged = 11,
    kDMC_AuthorMarkupOptionsChanged = 12,
    kDMC_CompactViewModeChanged = 13,
    kDMC_DocumentViewOptionsChanged = 14,
    kDMC_AutotitleConfigurationChanged = 15,
    kDMC_DocumentIndexesChanged = 16,
    kDMS_StoryPointsChanged = 17,
    kDMS_AnnotationsChanged = 18,
    kDMC_UnderlyingTextChanged = 19,
    kDMS_DocumentStringWrapperManipulated = 20,
    kDMC_CitationsChanged = 21,
};

// Told when a long flow starts and ends, so the owner can show progress.
class VXTextFlowProgressNotifier {
public:
    virtual ~VXTextFlowProgressNotifier() = default;
    virtual void operationDidStart(const QString& title) = 0;
    virtual void operationDidFinish() = 0;
};

class VXTarsinDocumentModelOwner {
public:
    // A pane's selection in, the selection to put in its place out (none
    // keeps the pane's selection).
    using SelectionTransform = std::function<pf::Ref<VXDocumentTextRange>(VXDocumentTextRange* selection)>;

    virtual ~VXTarsinDocumentModelOwner() = default;

    virtual void changeMadeForDocumentModel(int32_t change, VXTarsinDocumentModel* model) = 0;
    // Before a change of the track-changes display mode.
    virtual void willMakeChangeForDocumentModel(int32_t change, VXTarsinDocumentModel* model) = 0;
    virtual void willLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual void didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual VXTextFlowProgressNotifier* textFlowProgressNotifierForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual void documentModelDidFlowText(VXTarsinDocumentModel* model) = 0;
    // Each pane's editor and side panes record their selection state on the
    // undo manager, so that undo brings it back.
    virtual void snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager,
                                                      VXTarsinDocumentModel* model) = 0;
    virtual VXSpellChecker* spellCheckerForDocumentModel(VXTarsinDocumentModel* model) = 0;
    // What the document's text editors ask after each typed character for a
    // snippet to expand; none where nothing expands.
    virtual VXSnippetExpander* snippetExpanderForDocumentModel(VXTarsinDocumentModel*) { return nullptr; }
    virtual QDateTime documentCreationDateForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual QDateTime documentOpeningDateForDocumentModel(VXTarsinDocumentModel* model) = 0;
    // An undo or redo of this document starts: input methods drop what they
    // were composing.
    virtual void resetMarkedTextForDocumentModel(VXTarsinDocumentModel* model) = 0;
    // +1 on each disableTriggers, -1 on each enableTriggers.
    virtual void triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel* model, int32_t delta) = 0;
    virtual QString defaultAuthorNameForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual VXAuthorColor* defaultAuthorColorForDocumentModel(VXTarsinDocumentModel* model) = 0;
    // The owner stores its window and pane state into the model before the
    // package is written.
    virtual void documentModelWillArchiveFileWrapper(VXTarsinDocumentModel* model) = 0;
    virtual void transformSelectionForDocumentModel(const SelectionTransform& transform,
                                                    VXTarsinDocumentModel* model) = 0;
    virtual void documentModelWillRender(VXTarsinDocumentModel* model) = 0;
    // The flow has replaced the maps; its change notices follow.
    virtual void documentModelDidRender(VXTarsinDocumentModel* model) = 0;
    // Moves the panes' selections when text lengths change.
    virtual VXElementLengthChangeNotificationClient* lengthChangeClientForDocumentModel(VXTarsinDocumentModel* model) = 0;
    virtual VXAtomicElementLengthChangeNotificationClient*
    atomicLengthChangeClientForDocumentModel(VXTarsinDocumentModel* model) = 0;
    // The document's autotitle style changed from elsewhere (the style-set
    // editor's save): what the text's autotitles become under the new
    // configuration, asking the person where those of streams it lacks go.
    // False leaves the model to work it out alone (such autotitles are
    // deleted).
    virtual bool autotitleChangesForNewConfigurationForDocumentModel(VXAutotitleConfiguration* oldConfiguration,
                                                                     VXAutotitleConfiguration* newConfiguration,
                                                                     pf::Ref<pf::Dictionary>* changes,
                                                                     VXTarsinDocumentModel* model)
    {
        (void)oldConfiguration, (void)newConfiguration, (void)changes, (void)model;
        return false;
    }
};
