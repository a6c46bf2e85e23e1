#pragma once
// What a text editor asks of its owner (the multipart editor, a field, a
// format editor): everything about the document around the text it edits.

#include "text/commands/VXCommand.h"
#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

class VXAnnotation;
class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXDocumentStyleEnvironment;
class VXDocumentTextRange;
class VXEditUIProvider;
class VXNote;
class VXNoteStream;
class VXNoteStreamContainer;
class VXRenderedPageContainer;
class VXStyle;
class VXElementLengthChangeNotificationClient;
class VXSnippetExpander;
class VXSpellChecker;
class VXTextEditor;
class VXTextFrameAccessorProvider;
class VXTrackChangesDisplayMode;
class VXTrackChangesInfoProvider;
class VXUndoManager;

class VXTextEditorOwner {
public:
    virtual ~VXTextEditorOwner() = default;
    // Before every change of the text; must not change the editor's text.
    virtual void willPerformEditForTextEditor(VXTextEditor* editor) = 0;
    virtual VXUndoManager* undoManagerForTextEditor(VXTextEditor* editor) = 0;
    // Its author is none while changes are not tracked.
    virtual VXTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(VXTextEditor* editor) = 0;
    // Whether deleted text disappears (none: it stays visible).
    virtual const VXTrackChangesDisplayMode* trackChangesDisplayModeForTextEditor(VXTextEditor*) { return nullptr; }
    virtual const VXAutotitleConfiguration* autotitleConfigurationForTextEditor(VXTextEditor*) { return nullptr; }
    // See VXAttributesEditorOwner::applyParagraphStyleAsHeadingForAttributesEditor.
    virtual bool applyParagraphStyleAsHeadingForTextEditor(VXTextEditor*, pf::Object* style)
    {
        (void)style;
        return false;
    }
    virtual VXElementLengthChangeNotificationClient* lengthChangeNotificationClientForTextEditor(VXTextEditor*)
    {
        return nullptr;
    }
    // The part and range of the edited text in the document.
    virtual pf::Ref<VXDocumentTextRange> documentTextRangeForTextEditor(VXTextEditor* editor) = 0;
    virtual VXDocumentStyleEnvironment* styleEnvironmentForTextEditor(VXTextEditor*) { return nullptr; }
    virtual VXSnippetExpander* snippetExpanderForTextEditor(VXTextEditor*) { return nullptr; }
    // None while the part is not shown.
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForTextEditor(VXTextEditor* editor) = 0;
    virtual VXSpellChecker* spellCheckerForTextEditor(VXTextEditor*) { return nullptr; }
    virtual void adjustStatusForTextEditor(VXTextEditor*) {}
    virtual void selectionChangedForTextEditor(VXTextEditor*) {}
    virtual void selectionDidChangeForTextEditor(VXTextEditor*) {}
    virtual bool editingEnabledForTextEditor(VXTextEditor*) { return true; }
    virtual bool markerEditingEnabledForTextEditor(VXTextEditor*) { return true; }
    // The palettes and style managers; none where no palettes run.
    virtual VXEditUIProvider* editUIProviderForTextEditor(VXTextEditor*) { return nullptr; }
    virtual void showLockedStyleSetAlertForTextEditor(VXTextEditor*) {}
    // Lets the user edit a new style; true when the user confirmed it.
    virtual bool editStyleForTextEditor(VXStyle* style, VXTextEditor*)
    {
        (void)style;
        return false;
    }
    // True when the owner performed the command itself.
    virtual bool textEditorDoCommand(VXTextEditor*, VXCommand command)
    {
        (void)command;
        return false;
    }
    // ---- notes, story points and comments ----
    // The note whose text is edited, or none.
    virtual VXNote* enclosingNoteForTextEditor(VXTextEditor*) { return nullptr; }
    virtual void switchToEditNoteForTextEditor(VXNote* note, VXTextEditor*) { (void)note; }
    virtual void gotoNoteReferenceForTextEditor(VXTextEditor*) {}
    virtual void changeStreamForEditedNoteForTextEditor(VXNoteStream* stream, VXTextEditor*) { (void)stream; }
    virtual VXNoteStreamContainer* noteStreamContainerForTextEditor(VXTextEditor*) { return nullptr; }
    virtual void editSelectedStoryPointForTextEditor(VXTextEditor*) {}
    // Shows the selected word in the platform's dictionary.
    virtual void lookupSelectedWordInDictionaryForTextEditor(VXTextEditor*) {}
    // The author of new comments, whether or not changes are tracked (none:
    // the author of tracked changes).
    virtual VXChangeAuthor* annotationsAuthorForTextEditor(VXTextEditor*) { return nullptr; }
    // The user writes the new comment next.
    virtual void switchToEditAnnotationRangeForEditor(VXAnnotation* annotation, pf::Range range, VXTextEditor*)
    {
        (void)annotation;
        (void)range;
    }
    // ---- inserted objects ----
    // Editing goes on in the inline object just selected.
    virtual void switchToSelectedInlineForTextEditor(VXTextEditor*) {}
    // The largest an inline object may be here.
    virtual pf::Size limitingSizeForInlineObjectForTextEditor(VXTextEditor*) { return {1e9, 1e9}; }
    // May change an object's text before it goes in.
    virtual void filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text, VXTextEditor*)
    {
        (void)text;
    }
    // ---- the page facet's services, answered by the editor of a header or
    // footer (elsewhere: none, 0, nothing) ----
    virtual QString hooterHeightKeyForTextEditor(VXTextEditor*) { return QString(); }
    virtual double hooterHeightOverrideValueForTextEditor(VXTextEditor*) { return 0; }
    virtual void setHooterHeightOverrideValueAutoHeightForTextEditor(double value, bool autoHeight, VXTextEditor*)
    {
        (void)value;
        (void)autoHeight;
    }
    virtual void checkAndAbortDangelingHooterEditorForTextEditor(VXTextEditor*) {}
    virtual void flushHooterChangesForTextEditor(VXTextEditor*) {}
    // The view that shows the pages; none without one.
    virtual VXRenderedPageContainer* renderedPageContainerForTextEditor(VXTextEditor*) { return nullptr; }
    // The sound of a refused key.
    virtual void beepForTextEditor(VXTextEditor*) {}
};

// Offers the text typed since a checkpoint for expansion (snippets).
class VXSnippetExpander {
public:
    virtual ~VXSnippetExpander() = default;
    // The expansion, or an empty string; the units before the caret it
    // replaces through the out-argument.
    virtual QString expansionForCandidateTextReplacedLength(const QString& candidate, uint64_t* replacedLength) = 0;
};
