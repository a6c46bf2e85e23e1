#pragma once
// What the inline and the floating element editor share of a current
// editor: the table of attribute facets (each a blocker, since a selected
// object offers no text attributes), whether the editor is working and
// focused, and the deferred triggers. While the trigger nesting level is
// above 0 a scroll, a palette registration or a status adjustment is only
// marked; the return to 0 runs each marked one once, in that order.

#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/typing/VXAttributesEditor.h"

#include "pf/Object.h"

#include <QString>

#include <map>

class VXElementEditorFocus {
public:
    virtual ~VXElementEditorFocus();

    void setAttributeEditorForKey(pf::Ref<VXAttributesEditor> facet, const QString& key);
    VXAttributesEditor* attributesEditorForKey(const QString& key) const;

    void disableEditorTriggers() { ++triggerNestingLevel_; }
    void enableEditorTriggers();
    int64_t triggerNestingLevel() const { return triggerNestingLevel_; }
    void triggerStatusAdjust();
    void triggerPaletteRegistration();
    void triggerScrollToSelection();

    bool isWorking() const { return working_; }
    bool isFocused() const { return focused_; }
    void startWorking();
    void stopWorking(bool invalidate);
    void setIsFocused(bool focused);
    void renderingWillBegin() {}
    void renderingFinished();
    void resignClients();
    void resignFromManagers() { resignClients(); }

    virtual void invalidateSelection() = 0;

protected:
    // The five blocker facets, made with the owner's facet owner.
    void installBlockerFacets(VXAttributesEditorOwner* facetOwner);
    virtual const char* triggerNestingMessage() const = 0;
    virtual void adjustOwnerToStatus() = 0;
    virtual void doScrollToSelection() = 0;
    // Run after the facets were resigned when working stops.
    virtual void didStopWorking() {}

private:
    void forEachFacet(void (VXAttributesEditor::*operation)(const QString&));

    std::map<QString, pf::Ref<VXAttributesEditor>> attributeEditors_;
    bool working_ = false;
    bool focused_ = false;
    int64_t triggerNestingLevel_ = 0;
    bool adjustStatus_ = false;
    bool scrollToSelection_ = false;
    bool registerPalettes_ = false;
};
