#pragma once
// What a pane's editor controller asks of the pane that owns it. Every
// answer has a neutral default so that a pane (or a test) implements only
// what it takes part in.

#include "table-editing/editor/VXTableEditorImpOwner.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

class VXDocumentTextRange;
class VXEditUIProvider;
class VXEditorController;
class VXRenderedPageContainer;
class VXSnippetExpander;
class VXSpellChecker;
class VXTextFrameAccessorProvider;
class VXStyle;

// What happened, told with beNotifiedOfChangeOfTypeObjectEditorController.
enum VXEditorControllerChangeType : int32_t {
    VXEditorControllerChangeStatus = 0,
    VXEditorControllerChangeWillStopEditor = 1,
    VXEditorControllerChangeEditor = 2,
    VXEditorControllerChangeSelectionChanging = 3,
    VXEditorControllerChangeSelectionChanged = 4,
};

class VXEditorControllerOwner {
public:
    virtual ~VXEditorControllerOwner() = default;
    virtual void beNotifiedOfChangeOfTypeObjectEditorController(int32_t type, pf::Object* object,
                                                                VXEditorController* controller) = 0;
    virtual void makeFirstResponderForEditorController(VXEditorController*) {}
    // The palettes the editors register with; none when no palette listens.
    virtual VXEditUIProvider* editUIProviderForEditorController(VXEditorController*) { return nullptr; }
    // The pane's identifier handed to selection transforms.
    virtual QString identifierForEditorController(VXEditorController*) { return QString(); }
    virtual void lookupWordInDictionaryForEditorController(const QString& word, VXEditorController*) { (void)word; }
    // True when the pane took the range itself (it shows it elsewhere).
    virtual bool editorControllerWillSwitchToDocumentTextRange(VXEditorController*, const VXDocumentTextRange*)
    {
        return false;
    }
    virtual bool shouldFocusEditorAfterSwitchForEditorController(VXEditorController*) { return false; }
    virtual bool editingEnabledForEditorController(VXEditorController*) { return true; }
    // Opens the editor of the object at the location (a link, a bookmark).
    virtual void editObjectAtLocationForEditorController(const VXDocumentTextRange*, VXEditorController*) {}
    virtual void editEquationAtLocationForEditorController(const VXDocumentTextRange*, VXEditorController*) {}
    // The dialog of a new inline object (a link): the edited object, or
    // none when the user cancelled or the pane edits no such objects.
    virtual pf::Ref<pf::Object> editInlineObjectSurroundingAttributesForEditorController(pf::Object* object,
                                                                                        const pf::Dictionary*,
                                                                                        VXEditorController*)
    {
        (void)object;
        return nullptr;
    }
    // How many rows or columns to add to a table, and where (the pane asks
    // the user); a count of 0 adds nothing.
    virtual VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForEditorController(VXEditorController*)
    {
        return {};
    }
    // Shows the attributes of the table the caret is in, to be edited.
    virtual void editTableAttributesForEditorController(VXEditorController*) {}
    // The document's spell checker; none where spelling is not checked.
    virtual VXSpellChecker* spellCheckerForEditorController(VXEditorController*) { return nullptr; }
    // The document's snippet expander; none where snippets do not expand.
    virtual VXSnippetExpander* snippetExpanderForEditorController(VXEditorController*) { return nullptr; }
    // None by default.
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange*, VXEditorController*);
    // Lets the person shape a style made from the text before it joins the
    // set; true when they confirmed it.
    virtual bool editNewStyleForEditorController(VXStyle*, VXEditorController*) { return false; }
    // The view that shows the pages, for the editors of floating elements.
    virtual VXRenderedPageContainer* renderedPageContainerForEditorController(VXEditorController*) { return nullptr; }
};
