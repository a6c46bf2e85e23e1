#pragma once
// What the editor of a graphic object standing in the text asks of its
// owner (the multipart editor): undo, the object's frame, and the commands
// that reach outside the object.

#include "text/commands/VXCommand.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

class VXAttributesEditorOwner;
class VXDocumentTextRange;
class VXInlineElementEditor;
class VXTextFrameAccessorProvider;
class VXUndoManager;

class VXInlineElementEditorOwner {
public:
    virtual ~VXInlineElementEditorOwner() = default;
    virtual void adjustToEditorStatus(VXInlineElementEditor* editor) = 0;
    virtual VXUndoManager* undoManager() = 0;
    virtual void editInlineElementForEditor(VXInlineElementEditor*) {}
    virtual void editInlineElementEquationForEditor(VXInlineElementEditor*) {}
    virtual void insertImageForEditor(VXInlineElementEditor*) {}
    // The object was deleted from the text at the location: the selection
    // leaves it.
    virtual void inlineElementDeletedAtLocationForEditor(const VXDocumentTextRange* location, VXInlineElementEditor*)
    {
        (void)location;
    }
    virtual void navigateToReferenceToTargetForInlineElementEditor(const QString&, VXInlineElementEditor*) {}
    // The largest size an object may take in its frame; zero for no limit.
    virtual pf::Size limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor* editor) = 0;
    virtual VXAttributesEditorOwner* attributesEditorOwnerForInlineElementEditor(VXInlineElementEditor*)
    {
        return nullptr;
    }
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForInlineElementEditor(
        const VXDocumentTextRange* location, VXInlineElementEditor* editor) = 0;
    // True when the owner handled the command.
    virtual bool inlineElementEditorDoCommand(VXInlineElementEditor*, VXCommand) { return false; }
};
