#pragma once
// The current editor while the selection is one graphic object standing in
// the text: an image, an equation (an image carrying one) or a text box,
// placed in its line or anchored in the text with the text wrapping around
// it. It draws the object's handles, resizes it (the resize tracker works
// through it), fits a text box to its text and deletes the object; every
// change is a changed copy applied through its model, and the changes of
// one drag are one undo step. An inline object is not moved: its place
// follows the text.

#include "object-editing/editors/VXElementEditorFocus.h"
#include "object-editing/editors/VXInlineElementEditorOwner.h"
#include "object-editing/graphics/VXGraphicObjectEditor.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "structures/objects/VXGraphicObject.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/commands/VXCommand.h"
#include "text/locations/VXDocumentTextRange.h"

#include <functional>

class VXGraphicObjectRendering;
class VXPasteboard;
class VXUndoManager;
class VXInlineElementEditor;

// The object in the text and the way back into it.
class VXInlineElementEditorModel : public pf::Object {
public:
    virtual pf::Ref<VXGraphicObject> modelObject() = 0;
    virtual void applyModelObject(pf::Ref<VXGraphicObject> object) = 0;
    virtual void deleteInlineElement() = 0;
};

class VXInlineElementEditor : public pf::Object,
                              public VXGraphicObjectEditor,
                              public VXElementEditorFocus,
                              public VXContextualActionTarget {
public:
    explicit VXInlineElementEditor(VXInlineElementEditorOwner* owner);
    static pf::Ref<VXInlineElementEditor> initWithOwner(VXInlineElementEditorOwner* owner)
    {
        return pf::make<VXInlineElementEditor>(owner);
    }

    void setLocationStringModel(pf::Ref<VXDocumentTextRange> location, pf::Ref<VXInlineElementEditorModel> model);
    VXDocumentTextRange* location() const { return location_.get(); }
    VXInlineElementEditorModel* model() const { return model_.get(); }

    // ---- geometry ----
    bool isWrappable() const;
    pf::Ref<VXTextFrameAccessor> objectTextFrameAccessor();
    pf::Ref<VXTextFrameAccessor> inlineTextFrameAccessor();
    VXEditorView* getObjectFrameAndView(pf::Rect* frame) override;
    VXTransformAndView elementRootContainerTransformAndView() override;
    pf::Rect elementFrameInRootContainer() override;
    void setElementFrameInRootContainer(pf::Rect frame) override;
    pf::Rect convertFromViewToContainerRect(pf::Rect rect);
    uint64_t elementPageIndex() override;
    std::optional<QString> floatingObjectID() override { return std::nullopt; }
    pf::Rect selectionBoundsInView(const VXEditorView* view);
    // The element as laid out (in its line, or where its wrapped rendering
    // stands); none when it is not laid out. Valid until the next layout.
    VXGraphicObjectRendering* graphicObjectRendering();

    // ---- manipulation ----
    void beginDirectManipulationSession() override;
    void endDirectManipulationSession() override;
    bool inDirectManipulationSession() const { return inSession_; }
    void willMakeAChange();
    void didMakeChange();
    // The block changes a copy of the object, which then replaces it.
    void applyChangeOnModel(const std::function<void(VXGraphicObject*)>& block);
    void setElementFrameSize(pf::Size size);
    pf::Point offsetFromOrigin();
    bool canModifyOffsetFromOrigin();
    void setElementOffsetFromOrigin(pf::Point point);
    bool shouldConstrainProportions() override;
    pf::Size snapToSizeForRectPart(VXGraphicObjectRectPart part) override;
    void fitSizeToAccomodateWidth(double width);
    void fitWidth() { fitSizeToAccomodateWidth(0); }
    void fitHeight();
    bool wantsToPinMouseWhenTrackingCorner() override { return true; }
    bool isFloatingImageEditor() override { return false; }
    // Refused: an inline object moves with its text.
    void dragElementToPageIndexOrigin(uint64_t pageIndex, pf::Point origin) override;

    // ---- actions ----
    // Deletes the object and tells the owner, which moves the selection off
    // it.
    void deleteElement();
    void editElement();
    void editElementEquation();
    void insertImage();
    // The sender's represented object names the reference target.
    void jumpToXRefReference(const QString& targetID);
    pf::Range clear();
    void insertNewline();
    void insertEnter();
    bool canCut() const { return true; }
    // The select flag is not used: the object stays selected.
    bool pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    void copyToPasteboard(VXPasteboard* pasteboard);
    void cutToPasteboard(VXPasteboard* pasteboard);
    pf::Ref<pf::Array> overlayContextActions() override;
    void addItemsForContextualActions(pf::MutableArray* items);
    // The overlay's and the menu's actions on the object itself.
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;
    pf::Range selectedRange() const { return {0, 0}; }

    // ---- drawing ----
    void drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object*, pf::GraphicsContext*, uint32_t,
                                                                      const VXDocumentTextRange*)
    {
    }
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* location);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);

    void invalidateSelection() override;
    // Beeps (counted, for whoever listens).
    int beeps() const { return beeps_; }

    const char* className() const override { return "VXInlineElementEditor"; }

protected:
    const char* triggerNestingMessage() const override { return "VXInlineElementEditor: Illigal trigger nesting level"; }
    void adjustOwnerToStatus() override;
    void doScrollToSelection() override;

private:
    bool isEquationImage();
    // Where the handles go when the drawn object is this editor's; none
    // otherwise. In the container's or the placed object's space.
    // Draws the marker of a wrapped object's anchor when the drawn object is
    // the box of text that holds the anchor; false when it is not.
    bool drawAnchorMarkerForDrawnObjectContext(pf::Object* object, pf::GraphicsContext* context);
    std::optional<pf::Rect> handlesRectForDrawnObject(pf::Object* object);
    pf::Size limitingSize();

    VXInlineElementEditorOwner* owner_;
    pf::Ref<VXInlineElementEditorModel> model_;
    pf::Ref<VXDocumentTextRange> location_;
    bool inSession_ = false;
    bool changedInSession_ = false;
    int beeps_ = 0;
};
