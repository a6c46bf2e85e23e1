#pragma once
// What an attribute facet asks of the editor that made it: the text being
// edited (prepared for the edit when the facet will change it), the
// selection, the typing attributes, and the services around a change
// (status, scrolling, the typing sequence, trigger blocking, undo grouping,
// the change author, styles and palettes). Facets keep no undo of their own:
// the text model records undo, damage and tracked changes.

#include "text-editing/attributes/VXRenderedPageContainer.h"

#include "pf/Dictionary.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXDocumentStyleEnvironment;
class VXEditUIProvider;
class VXString;
class VXStyle;
class VXTextFrameAccessorProvider;

class VXAttributesEditorOwner {
public:
    virtual ~VXAttributesEditorOwner() = default;
    // None when there is no active text. With willEdit the owner prepares
    // the edit (undo group, tracking) before anything changes.
    virtual VXString* stringModelForAttributesEditor(pf::Object* facet, bool willEdit) = 0;
    virtual pf::Range selectionRangeForAttributesEditor(pf::Object* facet) = 0;
    virtual const pf::Dictionary* nullStyleDictionaryForAttributesEditor(pf::Object* facet) = 0;
    virtual pf::MutableDictionary* nullStyleMutableDictionaryForAttributesEditor(pf::Object* facet) = 0;
    virtual void synchNullStyleForAttributesEditor(pf::Object* facet) = 0;
    virtual void adjustStatusForAttributeEditor(pf::Object* facet) = 0;
    virtual void clearTypingSequanceForAttributesEditor(pf::Object* facet) = 0;
    virtual void scrollToSelectionForAttributesEditor(pf::Object* facet) = 0;
    virtual void blockTriggersForAttributesEditor(pf::Object* facet) = 0;
    virtual void unblockTriggersForAttributesEditor(pf::Object* facet) = 0;
    virtual void leaveUndoManagerOpenForAttributesEditor(pf::Object* facet) = 0;
    virtual const VXAutotitleConfiguration* autotitleConfigurationForEditor(pf::Object* facet) = 0;
    virtual VXChangeAuthor* changeAuthorForEditor(pf::Object* facet) = 0;
    virtual VXDocumentStyleEnvironment* styleEnvironmentForAttributesEditor(pf::Object* facet) = 0;
    // None where no palettes run (headless programs, tests without them).
    virtual VXEditUIProvider* editUIProviderForAttributesEditor(pf::Object* facet) = 0;
    virtual bool editingEnabledForAttributesEditor(pf::Object* facet) = 0;
    virtual bool markerEditingEnabledForAttributesEditor(pf::Object* facet) = 0;
    virtual void showLockedStyleSetAlertForAttributesEditor(pf::Object* facet) = 0;
    // True when the user confirmed the style.
    virtual bool editStyleForAttributesEditor(VXStyle* style, pf::Object* facet) = 0;
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForAttributesEditor(pf::Object* facet) = 0;
    // The refusal sound (a style save with nothing to save).
    virtual void beepForAttributesEditor(pf::Object* facet) = 0;
    // A paragraph style chosen for the selection's paragraph: true when the
    // owner made the paragraph a heading of the style's level instead (the
    // style is the heading format's), which then applies nothing more. A
    // heading given another style may become a plain paragraph first.
    virtual bool applyParagraphStyleAsHeadingForAttributesEditor(pf::Object* style, pf::Object* facet)
    {
        (void)style;
        (void)facet;
        return false;
    }

    // ---- what only the page facet asks, answered where a header or footer
    // is being edited (elsewhere: none, 0, nothing) ----
    // The height override key of the edited header or footer.
    virtual QString hooterHeightKeyForEditor(pf::Object* facet)
    {
        (void)facet;
        return QString();
    }
    virtual double hooterHeightOverrideValueForEditor(pf::Object* facet)
    {
        (void)facet;
        return 0;
    }
    virtual void setHooterHeightOverrideValueAutoHeightForEditor(double value, bool autoHeight, pf::Object* facet)
    {
        (void)value;
        (void)autoHeight;
        (void)facet;
    }
    // Leaves a header or footer editor whose header or footer is gone.
    virtual void checkAndAbortDangelingHooterEditor(pf::Object* facet) { (void)facet; }
    // Writes pending header and footer edits into the model.
    virtual void flushHooterChangesForAttributesEditor(pf::Object* facet) { (void)facet; }
    virtual VXRenderedPageContainer* renderedPageContainerForAttributesEditor(pf::Object* facet)
    {
        (void)facet;
        return nullptr;
    }
};
