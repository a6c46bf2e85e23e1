#pragma once
// What the multipart editor asks of its owner (a document pane's editor
// controller, a rich-text field).

#include "table-editing/editor/VXTableEditorImpOwner.h"
#include "text/commands/VXCommand.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <functional>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXDocumentStyleEnvironment;
class VXNoteStreamContainer;
class VXRenderedPageContainer;
namespace pf {
class MutableAttributedString;
}
class VXEditUIProvider;
class VXStyle;
class VXDocumentTextRange;
class VXMultipartEditor;
class VXSnippetExpander;
class VXSpellChecker;
class VXTextFrameAccessorProvider;
class VXTrackChangesDisplayMode;
class VXUndoManager;
class VXXRefMap;

class VXMultipartEditorOwner {
public:
    virtual ~VXMultipartEditorOwner() = default;
    // True when the owner took the range itself.
    virtual bool multipartEditorWillSwitchToDocumentTextRange(VXMultipartEditor*, const VXDocumentTextRange*)
    {
        return false;
    }
    // Whether the range still exists after a header or footer was written
    // back (which may flow the document).
    virtual bool validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange*, VXMultipartEditor*)
    {
        return true;
    }
    virtual void editorChangedForMultipartEditor(VXMultipartEditor*) {}
    virtual void willStopCurrentEditorForMultipartEditor(VXMultipartEditor*) {}
    virtual bool shouldFocusEditorAfterSwitchForMultipartEditor(VXMultipartEditor*) { return false; }
    // Brackets the copies' changes in one model modification; `block` may
    // be empty.
    virtual void wrapAtomicModificationForMultipartEditor(VXMultipartEditor*, const std::function<void()>& block)
    {
        if (block)
            block();
    }
    virtual VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) = 0;
    virtual VXDocumentStyleEnvironment* styleEnvironmentForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    // Its author is none while changes are not tracked.
    virtual VXChangeAuthor* changeAuthorForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    // The frames that show the text at the location; none while not shown.
    // None by default.
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(
        const VXDocumentTextRange*, VXMultipartEditor*);
    // True when the owner performed a command a sub-editor passed up.
    virtual bool doCommandForMultipartEditor(VXCommand, VXMultipartEditor*) { return false; }
    // The document's cross-references as the last flow found them.
    virtual VXXRefMap* xrefMapForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    virtual void beepForMultipartEditor(VXMultipartEditor*) {}
    // A warning with one "OK" button, run modally.
    virtual void runWarningAlertForMultipartEditor(const QString&, const QString&, VXMultipartEditor*) {}

    // ---- what the sub-editors ask, passed on (owner/) ----
    virtual void willPerformEditForMultipartEditor(VXMultipartEditor*) {}
    virtual void adjustToStatusForMultipartEditor(VXMultipartEditor*) {}
    // Only the current sub-editor's selection changes are passed on.
    virtual void selectionChangedForMultipartEditor(VXMultipartEditor*) {}
    virtual void selectionDidChangeForMultipartEditor(VXMultipartEditor*) {}
    virtual bool editingEnabledForMultipartEditor(VXMultipartEditor*) { return true; }
    virtual bool markerEditingEnabledForMultipartEditor(VXMultipartEditor*) { return true; }
    virtual const VXAutotitleConfiguration* autotitleConfigurationForMultipartEditor(VXMultipartEditor*)
    {
        return nullptr;
    }
    virtual const VXTrackChangesDisplayMode* trackChangesDisplayModeForMultipartEditor(VXMultipartEditor*)
    {
        return nullptr;
    }
    virtual VXSpellChecker* spellCheckerForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    virtual VXSnippetExpander* snippetExpanderForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    // Opens the editor of the object at the location (a hyperlink, a
    // reference, a bookmark, ...).
    virtual void editObjectAtLocationForMultipartEditor(const VXDocumentTextRange*, VXMultipartEditor*) {}
    // How many rows or columns to add, and where; a count of 0 is a cancel.
    virtual VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForMultipartEditor(VXMultipartEditor*)
    {
        return {};
    }
    virtual void editTableAttributesForMultipartEditor(VXMultipartEditor*) {}
    // Runs first on every text inserted from outside.
    virtual void filterMutableAttributedStringForInsertionInMultipartEditor(pf::MutableAttributedString*, VXMultipartEditor*) {}
    // Told of length changes of elements (a pane's layout); none.
    virtual pf::Ref<pf::Object> lengthChangeClientForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    virtual VXNoteStreamContainer* noteStreamContainerForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    // The largest size an inline object may take where the caret is.
    virtual pf::Size limitingSizeForInlineObjectForMultipartEditor(VXMultipartEditor*) { return {1e9, 1e9}; }
    virtual void editEquationAtLocationForMultipartEditor(const VXDocumentTextRange*, VXMultipartEditor*) {}
    virtual void insertImageForMultipartEditor(VXMultipartEditor*) {}
    // The pages as drawn (the pane's); none headless.
    virtual VXRenderedPageContainer* renderedPageContainerForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    // The palettes of the window; none where no palettes run.
    virtual VXEditUIProvider* editUIProviderForMultipartEditor(VXMultipartEditor*) { return nullptr; }
    virtual void showLockedStyleSetAlertForMultipartEditor(VXMultipartEditor*) {}
    // Shows the current editor's selected word in the platform's dictionary.
    virtual void lookupSelectedWordInDictionaryForMultipartEditor(VXMultipartEditor*) {}
    // True when the user confirmed the style.
    virtual bool editStyleForMultipartEditor(VXStyle*, VXMultipartEditor*) { return false; }
    // The dialog of a new inline object (a link, a reference): the edited
    // object, or none when the user cancelled.
    virtual pf::Ref<pf::Object> editInlineObjectSurroundingAttributesForMultipartEditor(pf::Object* object,
                                                                                       const pf::Dictionary*,
                                                                                       VXMultipartEditor*)
    {
        (void)object;
        return nullptr;
    }
};
