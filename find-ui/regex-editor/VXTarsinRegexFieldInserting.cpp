// Inserting what the menu offers: elements (make elements through their
// panel, set to the document's first stream), saved expressions, and the
// selection saved under a name the user gives.

#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "find-ui/regex-editor/VXRegexMakeElementEditor.h"

#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "find/replace/VXRegexReplaceNodes.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Array.h"
#include "pf/ui/Alert.h"

// The chosen item carries its prototype as the represented object, put there by setupMenu(). Plain
// elements are inserted at once; make elements are first prepared and then shown in a panel that
// may change or cancel them.
void VXTarsinRegexField::insertElementAction(const pf::ui::MenuItem& item)
{
    pf::Ref<VXRegex> prototype(dynamic_cast<VXRegex*>(item.representedObject.get()));
    if (!prototype)
        return;
    // A new kind of make element has to be added to this test, or it would be inserted straight
    // away without its panel.
    const bool makeElement = dynamic_cast<const VXRegexMakeAutotitle*>(prototype.get())
                             || dynamic_cast<const VXRegexMakeNote*>(prototype.get())
                             || dynamic_cast<const VXRegexMakeCitation*>(prototype.get())
                             || dynamic_cast<const VXRegexMakeHyperlink*>(prototype.get());
    if (!makeElement) {
        insertRegex(prototype);
        return;
    }
    pf::Ref<VXRegex> element = preparedMakeElement(prototype);
    // The configuration and the container may be null, as preparedMakeElement() allows for, and
    // are handed on as they are.
    if (makeElementPanelRunner_)
        element = makeElementPanelRunner_(element, autotitleConfiguration(), noteStreamContainer());
    else
        element = VXRegexMakeElementEditor::editMakeElement(element, autotitleConfiguration(), noteStreamContainer());
    // A cancelled panel answers none: nothing is inserted.
    if (element)
        insertRegex(element);
}

// A make-autotitle or make-note element set to the document's first
// stream, keeping the prototype's sub-expression; other elements as they are.
pf::Ref<VXRegex> VXTarsinRegexField::preparedMakeElement(const pf::Ref<VXRegex>& prototype)
{
    if (auto* autotitle = dynamic_cast<const VXRegexMakeAutotitle*>(prototype.get())) {
        VXAutotitleConfiguration* configuration = autotitleConfiguration();
        // Without a configuration or streams there is no index 0 to ask for, so the panel starts
        // from the prototype unchanged.
        if (!configuration || configuration->streamCount() == 0)
            return prototype;
        // A new element is built because the prototype stays in the menu for the next choice. The
        // cast only drops const so that the reference can hold the sub-expression.
        return VXRegexMakeAutotitle::makeAutotitleWithStreamIDTitleExpression(
            configuration->streamIdentificationForStreamIndex(0),
            pf::Ref<VXRegex>(const_cast<VXRegex*>(autotitle->titleExpression())));
    }
    if (auto* note = dynamic_cast<const VXRegexMakeNote*>(prototype.get())) {
        VXNoteStreamContainer* container = noteStreamContainer();
        pf::Array* streams = container ? container->streams() : nullptr;
        // Ends in null for a missing container, a missing list, an empty list or a first entry
        // that is not a note stream; the count is tested before index 0 is read.
        auto* first =
            streams && streams->count() > 0 ? dynamic_cast<VXNoteStream*>(streams->objectAtIndex(0)) : nullptr;
        if (!first)
            return prototype;
        return VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression(
            first->name(), pf::Ref<VXRegex>(const_cast<VXRegex*>(note->noteContentExpression())));
    }
    // Citations and hyperlinks come through here, so the caller gets the menu's own object back,
    // not a new one.
    return prototype;
}

// Saves the selected part of the expression under a name the user gives. The field is the panel's
// delegate meanwhile, so a name already taken goes through stringGetterPanelApproveString().
void VXTarsinRegexField::addSelectionToCustomMenuAction()
{
    int64_t groupOffset = 0;
    pf::Ref<VXRegexGroup> group = extractSelectedRegex(&groupOffset);
    if (!group) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // A selection that is one group is saved as that group.
    if (group->elements().size() == 1)
        if (auto* inner = dynamic_cast<VXRegexGroup*>(group->elements().front().get()))
            group = pf::Ref<VXRegexGroup>(inner);
    const QString proposed = group->name().isEmpty() ? VXLocalizedString("untitled Find Expression") : group->name();
    VXModalStringGetterPanel panel;
    panel.setDelegate(this);
    panel.setIdentifier(QStringLiteral("expression"));
    // The pointer refers to a local panel, so it is cleared as soon as the panel has run and
    // before either way out below.
    nameGetterPanel_ = &panel;
    const std::optional<QString> name = panel.runPanelInitialStringPanelTitleParentWindow(
        proposed, VXLocalizedString("Save Custom Find Expression"), window());
    nameGetterPanel_ = nullptr;
    if (!name)
        return;
    // The group keeps every setting but its name.
    pf::Ref<VXRegexGroup> named =
        VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            group->elements(), *name, group->displayAsName(), group->capturing(), group->negated(),
            group->minRepeats(), group->maxRepeats(), group->greedy());
    // This is the store that the Custom submenu is built from, whether it is the shared one or one
    // set on the field.
    customExpressionsManager()->saveExpression(named.get());
}

// A name not yet in the store passes without a question.
bool VXTarsinRegexField::stringGetterPanelApproveString(VXModalStringGetterPanel&, const QString& name)
{
    if (!customExpressionsManager()->expressionWithNameExists(name))
        return true;
    pf::ui::Alert alert;
    alert.messageText =
        VXLocalizedStringWithFormat("The Find Expression \"%@\" already exists. Do you wish to replace it?", name);
    alert.informativeText = VXLocalizedString(
        "A Find Expression with that name already exists. Replacing it will overwrite its current contents.");
    alert.buttons = {VXLocalizedString("Replace"), VXLocalizedString("Cancel")};
    // The answer is the position in alert.buttons, so Replace is 0 and Cancel is 1; changing the
    // order of the buttons means changing this test too.
    return alert.runModal(window()) == 0;
}
