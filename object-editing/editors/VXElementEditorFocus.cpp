/*
 * Runs operations over the table of facets and holds triggers back while a disable is open. Each
 * trigger either marks its flag or clears it and acts, and enableEditorTriggers calls the marked
 * ones again once the level is back at 0. Starting, stopping and focus changes go through the
 * virtual functions, by which a derived class brings in its selection and owner.
 */
#include "object-editing/editors/VXElementEditorFocus.h"

#include "foundation/logging/VXLog.h"

// Only the facets are resigned here. The derived part is already destroyed, so its virtual
// functions can't be called.
VXElementEditorFocus::~VXElementEditorFocus()
{
    resignClients();
}

void VXElementEditorFocus::installBlockerFacets(VXAttributesEditorOwner*)
{
    for (const QString& key : {VXCharacterAttributesEditorKey, VXParagraphAttributesEditorKey,
                               VXSectionAttributesEditorKey, VXPageAttributesEditorKey, VXListAttributesEditorKey})
        setAttributeEditorForKey(pf::make<VXBlockerAttributesEditor>(), key);
}

void VXElementEditorFocus::setAttributeEditorForKey(pf::Ref<VXAttributesEditor> facet, const QString& key)
{
    // A null facet removes the key's entry.
    if (facet)
        attributeEditors_[key] = std::move(facet);
    else
        attributeEditors_.erase(key);
}

VXAttributesEditor* VXElementEditorFocus::attributesEditorForKey(const QString& key) const
{
    auto it = attributeEditors_.find(key);
    return it == attributeEditors_.end() ? nullptr : it->second.get();
}

void VXElementEditorFocus::forEachFacet(void (VXAttributesEditor::*operation)(const QString&))
{
    // The loop runs over a copy, so a facet may set or remove entries during its operation, and
    // the references in the copy keep each facet alive until the end.
    const auto facets = attributeEditors_;
    for (const auto& [key, facet] : facets)
        (facet.get()->*operation)(key);
}

void VXElementEditorFocus::enableEditorTriggers()
{
    if (triggerNestingLevel_ < 1) {
        // An enable without its disable: staying below 0 would leave every
        // later trigger marked and never run, so the level stays at 0 and
        // the next bracket works.
        VXLog_imp(1, "%s", triggerNestingMessage());
        triggerNestingLevel_ = 0;
        return;
    }
    // After two disables the first enable goes from 2 to 1 and returns; the second reaches 0 and
    // runs what was marked.
    if (--triggerNestingLevel_ > 0)
        return;
    if (scrollToSelection_)
        triggerScrollToSelection();
    if (registerPalettes_)
        triggerPaletteRegistration();
    if (adjustStatus_)
        triggerStatusAdjust();
}

void VXElementEditorFocus::triggerStatusAdjust()
{
    if (triggerNestingLevel_ > 0) {
        adjustStatus_ = true;
        return;
    }
    // Cleared before the work, since a reset afterwards would wipe a request marked meanwhile.
    adjustStatus_ = false;
    forEachFacet(&VXAttributesEditor::statusAdjust);
    adjustOwnerToStatus();
}

void VXElementEditorFocus::triggerPaletteRegistration()
{
    if (triggerNestingLevel_ > 0) {
        registerPalettes_ = true;
        return;
    }
    registerPalettes_ = false;
    forEachFacet(&VXAttributesEditor::registerWithManagers);
}

void VXElementEditorFocus::triggerScrollToSelection()
{
    if (triggerNestingLevel_ > 0) {
        scrollToSelection_ = true;
        return;
    }
    scrollToSelection_ = false;
    doScrollToSelection();
}

void VXElementEditorFocus::resignClients()
{
    forEachFacet(&VXAttributesEditor::resignWithManagers);
}

void VXElementEditorFocus::startWorking()
{
    if (working_)
        return;
    working_ = true;
    invalidateSelection();
}

void VXElementEditorFocus::stopWorking(bool invalidate)
{
    if (!working_)
        return;
    // Runs while working_ is still true, so an override that asks isWorking sees the state being
    // left.
    if (invalidate)
        invalidateSelection();
    working_ = false;
    focused_ = false;
    resignClients();
    didStopWorking();
}

void VXElementEditorFocus::setIsFocused(bool focused)
{
    // Focus changes only while working; stopWorking clears the flag itself.
    if (!working_ || focused == focused_)
        return;
    focused_ = focused;
    if (focused_) {
        triggerPaletteRegistration();
        triggerStatusAdjust();
    }
    invalidateSelection();
}

void VXElementEditorFocus::renderingFinished()
{
    if (working_)
        triggerStatusAdjust();
}
