#pragma once
// The owner of a text editor over the main text of a document model, as the
// multipart editor will be: edits go to the model's text part with its undo
// manager and tracked-change author, and the frames come from a headless
// document view of the model's pages. It records what the editor tells it.

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/testing/HeadlessViews.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "text/parts/VXDocumentPart.h"
#include "structure-operations/spelling/VXSpellChecker.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace editingtest {

class ModelEditorOwner : public VXTextEditorOwner, public VXTrackChangesInfoProvider {
public:
    ModelEditorOwner(VXTarsinDocumentModel* model, HeadlessDocumentView* documentView);

    void willPerformEditForTextEditor(VXTextEditor*) override;
    VXUndoManager* undoManagerForTextEditor(VXTextEditor*) override;
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(VXTextEditor*) override { return this; }
    const VXTrackChangesDisplayMode* trackChangesDisplayModeForTextEditor(VXTextEditor*) override;
    VXChangeAuthor* changeAuthor() override;
    VXChangeAuthor* annotationsAuthorForTextEditor(VXTextEditor*) override { return model->annotationsAuthor(); }
    void switchToEditNoteForTextEditor(VXNote* note, VXTextEditor*) override { editedNotes << note; }
    void switchToEditAnnotationRangeForEditor(VXAnnotation* annotation, pf::Range, VXTextEditor*) override
    {
        editedAnnotations << annotation;
    }
    VXNote* enclosingNoteForTextEditor(VXTextEditor*) override { return enclosingNote; }
    VXNoteStreamContainer* noteStreamContainerForTextEditor(VXTextEditor*) override;
    // A header or footer edited as the multipart editor would edit it: its
    // height key and height override, and what the page facet asks.
    QString hooterHeightKeyForTextEditor(VXTextEditor*) override { return hooterHeightKey; }
    double hooterHeightOverrideValueForTextEditor(VXTextEditor*) override { return hooterHeight; }
    void setHooterHeightOverrideValueAutoHeightForTextEditor(double value, bool autoHeight, VXTextEditor*) override
    {
        hooterHeight = value;
        hooterAutoHeight = autoHeight;
    }
    void checkAndAbortDangelingHooterEditorForTextEditor(VXTextEditor*) override { ++hooterChecks; }
    void flushHooterChangesForTextEditor(VXTextEditor*) override { ++hooterFlushes; }
    VXRenderedPageContainer* renderedPageContainerForTextEditor(VXTextEditor*) override { return pageContainer; }
    pf::Ref<VXDocumentTextRange> documentTextRangeForTextEditor(VXTextEditor*) override;
    VXDocumentStyleEnvironment* styleEnvironmentForTextEditor(VXTextEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForTextEditor(VXTextEditor*) override;
    VXSpellChecker* spellCheckerForTextEditor(VXTextEditor*) override { return &spellChecker; }
    void adjustStatusForTextEditor(VXTextEditor*) override { events << QStringLiteral("owner status"); }
    void selectionDidChangeForTextEditor(VXTextEditor*) override { ++selectionChanges; }
    bool textEditorDoCommand(VXTextEditor*, VXCommand command) override
    {
        return std::find(commandsTaken.begin(), commandsTaken.end(), command) != commandsTaken.end();
    }
    void beepForTextEditor(VXTextEditor*) override { ++beeps; }
    VXEditUIProvider* editUIProviderForTextEditor(VXTextEditor*) override { return uiProvider; }
    void showLockedStyleSetAlertForTextEditor(VXTextEditor*) override { ++lockedAlerts; }
    bool editStyleForTextEditor(VXStyle*, VXTextEditor*) override
    {
        ++styleEdits;
        return confirmStyleEdits;
    }
    bool markerEditingEnabledForTextEditor(VXTextEditor*) override { return markerEditing; }

    VXTarsinDocumentModel* model;
    HeadlessDocumentView* documentView;
    // The edited part: the main text unless told otherwise.
    pf::Ref<VXDocumentPart> part;
    VXSpellCheckerImp spellChecker;
    QStringList events;
    std::vector<VXCommand> commandsTaken;
    int edits = 0;
    int selectionChanges = 0;
    int beeps = 0;
    // The palettes (none: no palettes run), and how the style editor and the
    // locked-set alert answer.
    VXEditUIProvider* uiProvider = nullptr;
    bool confirmStyleEdits = true;
    bool markerEditing = true;
    int styleEdits = 0;
    // The notes and comments the editor asked to edit next; the note whose
    // text is edited (none: the main text).
    QList<VXNote*> editedNotes;
    QList<VXAnnotation*> editedAnnotations;
    VXNote* enclosingNote = nullptr;
    QString hooterHeightKey;
    double hooterHeight = 0;
    bool hooterAutoHeight = true;
    int hooterChecks = 0;
    int hooterFlushes = 0;
    VXRenderedPageContainer* pageContainer = nullptr;
    int lockedAlerts = 0;
};

// A facet that records what it is told, into the owner's events.
class RecordingFacet : public VXAttributesEditor {
public:
    explicit RecordingFacet(QStringList* events) : events_(events) {}
    void selectionChanged(const QString&) override { *events_ << QStringLiteral("selection"); }
    void stringModelChanged(const QString&) override { *events_ << QStringLiteral("string model"); }
    void registerWithManagers(const QString&) override { *events_ << QStringLiteral("palettes"); }
    void resignWithManagers(const QString&) override { *events_ << QStringLiteral("resign"); }
    void statusAdjust(const QString&) override { *events_ << QStringLiteral("facet status"); }

private:
    QStringList* events_;
};

} // namespace editingtest
