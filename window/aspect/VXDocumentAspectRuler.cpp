// The pane's margin ruler: shown above the scroll view, it edits the
// paragraph at the caret of whichever text of the pane is being edited. Its
// tab well stands at its left end.

#include "window/aspect/VXDocumentAspect.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/controls/VXMarginRulerView.h"

#include "pf/ui/ScrollView.h"

// Shows and hides the pane's margin ruler by moving its ownership between the root view and
// keptMarginRuler_, and keeps ruler and tab well in step with the text being edited. While hidden,
// marginRuler_ still points at the kept ruler, so visibility is judged by keptMarginRuler_ being
// empty.
bool VXDocumentAspect::rulerVisible() const
{
    return marginRuler_ && !keptMarginRuler_;
}

void VXDocumentAspect::setRulerVisible(bool visible)
{
    if (!rootView_)
        buildViews();
    // This also protects the moves below: showing a ruler already shown would hand an empty
    // pointer to addSubview.
    if (visible == rulerVisible())
        return;
    auto* root = rootView_;
    if (visible) {
        marginRuler_ = static_cast<VXMarginRulerView*>(root->addSubview(std::move(keptMarginRuler_)));
    } else {
        keptMarginRuler_.reset(static_cast<VXMarginRulerView*>(marginRuler_->removeFromSuperview().release()));
        marginRuler_ = keptMarginRuler_.get();
    }
    setRootViewRuler(visible ? marginRuler_ : nullptr);
    // Updates are skipped while the ruler is hidden, so it has to catch up when shown.
    adjustMarginRuler();
}

void VXDocumentAspect::adjustMarginRuler()
{
    if (!rulerVisible())
        return;
    marginRuler_->setEnabled(editingEnabled());
    marginRuler_->adjust();
    tabWell_->setEnabled(editingEnabled());
    // Read after the ruler's own adjust, so that the tab well follows the direction the ruler has
    // now.
    tabWell_->setIsRTL(marginRuler_->isRTL());
}

int32_t VXDocumentAspect::defaultTabTypeForMarginRuler(VXMarginRulerView&)
{
    return tabWell_ ? tabWell_->selectedTabType() : 2;
}

void VXDocumentAspect::setDefaultTabForMarginRuler(int32_t typeValue, VXMarginRulerView&)
{
    if (tabWell_)
        tabWell_->setSelectedTabType(typeValue);
}

void VXDocumentAspect::populateRulerWithTabOfType(int32_t typeValue)
{
    if (rulerVisible())
        marginRuler_->populateRulerWithTabOfType(typeValue);
}

VXParagraphAttributesUIClient* VXDocumentAspect::getParagraphAttributesEditor()
{
    VXTextEditor* editor = currentTextEditor();
    return editor ? dynamic_cast<VXParagraphAttributesUIClient*>(editor->attributesEditorForKey(VXParagraphAttributesEditorKey))
                  : nullptr;
}

VXListAttributesUIClient* VXDocumentAspect::getListAttributesEditor()
{
    VXTextEditor* editor = currentTextEditor();
    return editor ? dynamic_cast<VXListAttributesUIClient*>(editor->attributesEditorForKey(VXListAttributesEditorKey)) : nullptr;
}

VXMarginRulerView* VXDocumentAspect::marginRulerForDocumentView(VXTextDocumentView&)
{
    // Stricter than rulerVisible: the ruler must also have a superview and not be marked hidden.
    return marginRuler_ && marginRuler_->superview() && !marginRuler_->isHidden() ? marginRuler_ : nullptr;
}

pf::ui::View* VXDocumentAspect::getRulerOverlayTargetAndRect(pf::Rect* rect)
{
    if (!scrollView_ || !rootView_)
        return nullptr;
    // The rectangle is optional, and is left untouched when null is returned.
    if (rect)
        *rect = scrollView_->frame();
    return rootView_;
}
