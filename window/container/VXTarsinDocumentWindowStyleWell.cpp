// The style well of the window's bottom bar: it shows the character and
// paragraph styles at the current pane's selection, and a click on a line
// opens the modal editor of the style shown. Beside it the style-set
// pop-up shows the document's set and gives the document another.
#include "window/container/VXTarsinDocumentWindow.h"

#include "window/container/VXDocumentBottomBar.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "document/model/VXTarsinDocumentModel.h"

#include "pf/Format.h"
#include "window/aspect/VXDocumentAspect.h"

namespace {

// Turns the current pane's selection into the two lines of the style well and keeps the style-set
// pop-up on the document's set. Each update starts at currentAspect_, asks its text editor for the
// attributes editor under a key, and passes the styles found there through wellText to the well.
// The bottom bar, the pane, its editor and the client may each be null, and the updates then clear
// the line or do nothing. A choice in the pop-up goes the other way, to owner_, but only after the
// event that made it has ended.
template <class Client> Client* wellClientOf(VXDocumentAspect* aspect, const QString& key)
{
    VXTextEditor* editor = aspect ? aspect->currentTextEditor() : nullptr;
    return editor ? dynamic_cast<Client*>(editor->attributesEditorForKey(key)) : nullptr;
}

VXCharacterStyleUIClient* characterClientOf(VXDocumentAspect* aspect)
{
    return wellClientOf<VXCharacterStyleUIClient>(aspect, VXCharacterAttributesEditorKey);
}

VXParagraphStyleUIClient* paragraphClientOf(VXDocumentAspect* aspect)
{
    return wellClientOf<VXParagraphStyleUIClient>(aspect, VXParagraphAttributesEditorKey);
}

VXStyleSet* setOf(VXDocumentStyleEnvironment* environment) { return environment ? environment->styleSet() : nullptr; }

// Compares by address, so an equal but separate style object does not count. A null array holds
// nothing.
bool holds(const pf::Array* array, const pf::Object* object)
{
    if (!array)
        return false;
    for (size_t i = 0; i < array->count(); ++i)
        if (array->objectAtIndex(i) == object)
            return true;
    return false;
}

// The line for the styles at the selection: one style by its name (with
// "+" when the selection overrides it), several as "(multiple styles)",
// none as nothing.
QString wellText(const pf::Array* styles, const pf::Array* overridden, VXStyleSet* set, const QString& variation)
{
    if (!styles || styles->count() == 0)
        return QString();
    // A single entry that is not a VXStyle fails the cast and reads as "(multiple styles)", just
    // as two entries do.
    const auto* style = styles->count() == 1 ? dynamic_cast<const VXStyle*>(styles->objectAtIndex(0)) : nullptr;
    if (!style)
        return VXLocalizedString("(multiple styles)");
    const bool plus = holds(overridden, style);
    // With a style named Body that the selection overrides and a variation named Bold, the line
    // reads "Body (Bold)+"; without the variation it is "Body+", and without the override plain
    // "Body".
    if (!variation.isEmpty())
        return pf::stringWithFormat(VXLocalizedString(plus ? "%@ (%@)+" : "%@ (%@)"), style->uiName(set), variation);
    return pf::stringWithFormat(VXLocalizedString(plus ? "%@+" : "%@"), style->uiName(set));
}

// The name of the selection's one variation, empty for several or none.
QString variationName(const pf::Array* variations)
{
    if (!variations || variations->count() != 1)
        return QString();
    const auto* variation = dynamic_cast<const VXCharacterStyleVariation*>(variations->objectAtIndex(0));
    return variation ? variation->variationName() : QString();
}

} // namespace

void VXTarsinDocumentWindow::updateCharacterStyleIndicator()
{
    VXStyleWell* well = styleWell();
    if (!well)
        return;
    VXCharacterStyleUIClient* client = characterClientOf(currentAspect_);
    // With no pane, no text editor or no matching client the line is emptied, so the styles of an
    // earlier selection do not stay on show.
    if (!client) {
        well->setCharacterStyleText(QString());
        return;
    }
    pf::Ref<pf::Array> overridden, variations;
    const pf::Ref<pf::Array> styles = client->getSelectedCharacterStylesVariations(&overridden, &variations);
    well->setCharacterStyleText(
        wellText(styles.get(), overridden.get(), setOf(client->styleEnvironment()), variationName(variations.get())));
}

void VXTarsinDocumentWindow::updateParagraphStyleIndicator()
{
    VXStyleWell* well = styleWell();
    if (!well)
        return;
    VXParagraphStyleUIClient* client = paragraphClientOf(currentAspect_);
    if (!client) {
        well->setParagraphStyleText(QString());
        return;
    }
    pf::Ref<pf::Array> overridden;
    const pf::Ref<pf::Array> styles = client->getSelectedParagraphStyles(&overridden);
    // Paragraph styles are shown without a variation, so the empty string sends wellText to its
    // shorter formats.
    well->setParagraphStyleText(wellText(styles.get(), overridden.get(), setOf(client->styleEnvironment()), QString()));
}

// Takes the first style even where the well reads "(multiple styles)", and gives null for an empty
// selection list or an entry of another type. The overrides and variations are not needed here,
// hence the null arguments.
VXCharacterStyle* VXTarsinDocumentWindow::styleWellCharacterStyle() const
{
    VXCharacterStyleUIClient* client = characterClientOf(currentAspect_);
    const pf::Ref<pf::Array> styles = client ? client->getSelectedCharacterStylesVariations(nullptr, nullptr) : nullptr;
    return styles && styles->count() ? dynamic_cast<VXCharacterStyle*>(styles->objectAtIndex(0)) : nullptr;
}

VXParagraphStyle* VXTarsinDocumentWindow::styleWellParagraphStyle() const
{
    VXParagraphStyleUIClient* client = paragraphClientOf(currentAspect_);
    const pf::Ref<pf::Array> styles = client ? client->getSelectedParagraphStyles(nullptr) : nullptr;
    return styles && styles->count() ? dynamic_cast<VXParagraphStyle*>(styles->objectAtIndex(0)) : nullptr;
}

void VXTarsinDocumentWindow::styleWellEditCharacterStyle(VXStyleWell&)
{
    VXEditUIProvider* provider = VXEditUIProvider::applicationProvider();
    // The application's provider is asked first; the shared manager steps in when there is no
    // provider or its manager is of another type.
    auto* manager = provider ? dynamic_cast<VXNewCharacterStyleManager*>(provider->characterStyleUI()) : nullptr;
    if (!manager)
        manager = VXNewCharacterStyleManager::sharedManager();
    manager->editCharacterStyleOfClient(characterClientOf(currentAspect_));
    // The line is read again after the editor returns, since an edit may have changed the name it
    // shows.
    updateCharacterStyleIndicator();
}

void VXTarsinDocumentWindow::styleWellEditParagraphStyle(VXStyleWell&)
{
    VXEditUIProvider* provider = VXEditUIProvider::applicationProvider();
    auto* manager = provider ? dynamic_cast<VXNewParagraphStyleManager*>(provider->paragraphStylesUI()) : nullptr;
    if (!manager)
        manager = VXNewParagraphStyleManager::sharedManager();
    manager->editParagraphStyleOfClient(paragraphClientOf(currentAspect_));
    updateParagraphStyleIndicator();
}

void VXTarsinDocumentWindow::updateStyleSetPopup()
{
    VXStyleSetPopup* popup = styleSetPopup();
    if (!popup)
        return;
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    VXStyleSet* set = model ? model->styleSet() : nullptr;
    popup->setExtraStyleSet(set);
    popup->setStyleSet(set);
    // The pop-up is usable only when there is a set to show and editing is not blocked. Without a
    // model both the set and the enabled state fall away.
    popup->setEnabled(set && editingEnabled());
}

void VXTarsinDocumentWindow::styleSetPopupAction()
{
    VXStyleSetPopup* popup = styleSetPopup();
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    // The choice must be read before updateStyleSetPopup, which puts the document's own set back
    // into the pop-up. Read afterwards, it would equal the current set and no change would ever be
    // made.
    const pf::Ref<VXStyleSet> chosen(popup ? popup->styleSet() : nullptr);
    updateStyleSetPopup();
    if (!chosen || !model || chosen.get() == model->styleSet() || !editingEnabled())
        return;
    // The lambda keeps its own reference to the chosen set until it runs. It looks at owner_
    // again, as that may have changed in between.
    performLaterWhileOpen([this, chosen] {
        if (owner_)
            owner_->setStyleSetForWindow(chosen.get());
        // Shows whichever set the document has after the request, so a set the owner did not take
        // does not stay displayed.
        updateStyleSetPopup();
    });
}

VXStyleWell* VXTarsinDocumentWindow::styleWell() const { return bottomBar_ ? bottomBar_->styleWell() : nullptr; }

VXStyleSetPopup* VXTarsinDocumentWindow::styleSetPopup() const
{
    return bottomBar_ ? bottomBar_->styleSetPopup() : nullptr;
}
