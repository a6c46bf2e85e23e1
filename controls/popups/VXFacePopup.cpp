#include "controls/popups/VXFacePopup.h"

#include "controls/popups/VXFamilyPopup.h"

#include "typesetting/fonts/VXFontManager.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/Array.h"
#include "pf/Null.h"
#include "pf/String.h"

VXFacePopup::VXFacePopup(const pf::Rect& frame) : PopUpButton(frame) {}

void VXFacePopup::setFamily(const pf::Ref<pf::Object>& family)
{
    // An equal family returns before the rebuild, which keeps the selected face.
    if (family_ && pf::isEqual(family_.get(), family.get()))
        return;
    family_ = family;
    configureMenu();
}

void VXFacePopup::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    configureMenu();
}

std::unique_ptr<pf::ui::MenuItem> VXFacePopup::menuItemForFaceIsSubstituted(const pf::Ref<pf::Object>& face,
                                                                            bool substituted) const
{
    // Only the title gets parentheses: a substituted "Bold" reads "(Bold)" in an untranslated
    // interface, while the represented object stays "Bold", so lookups by value still find it.
    QString title;
    if (pf::isNull(face.get()))
        title = VXLocalizedString("<any face>");
    else if (const QString* name = face ? face->textIfString() : nullptr)
        title = substituted ? VXLocalizedString("(%@)").replace(QStringLiteral("%@"), *name) : *name;
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->representedObject = face;
    return item;
}

void VXFacePopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue_) {
        menu().addItem(menuItemForFaceIsSubstituted(pf::Ref<pf::Object>(pf::Null::null()), false));
        menu().addSeparator();
    }
    // Generic names are listed without asking the registry and are never put in parentheses. For a
    // named family, substitution is asked per face and family together.
    if (pf::isNull(family_.get())) {
        const pf::Ref<pf::Array> generic = VXCharacterFont::namesOfGenericFaces();
        for (size_t i = 0; i < generic->count(); ++i)
            menu().addItem(menuItemForFaceIsSubstituted(pf::Ref<pf::Object>(generic->objectAtIndex(i)), false));
    } else if (const QString* family = family_ ? family_->textIfString() : nullptr) {
        VXFontManager* registry = VXFontManager::fontManager();
        for (const QString& face : registry->allFacesInFamily(*family))
            menu().addItem(menuItemForFaceIsSubstituted(pf::String::make(face),
                                                       registry->isSubstitutedFaceInFamily(face, *family)));
    }
    selectItemAtIndex(0);
}

void VXFacePopup::setSelectedFace(const pf::Object* face)
{
    int index = VXIndexOfItemEqualTo(*this, face);
    const QString* faceName = face ? face->textIfString() : nullptr;
    const QString* familyName = family_ ? family_->textIfString() : nullptr;
    if (index == NoSelection && faceName && !faceName->isEmpty() && familyName && !familyName->isEmpty()) {
        // A document's face this machine lacks: entered as a stand-in, as
        // the family popup does for a family.
        VXFontManager::fontManager()->makeSubstituteForFamilyFace(*familyName, *faceName);
        // This popup observes no font notice, so it must rebuild by itself before the second
        // lookup can find the new face.
        configureMenu();
        index = VXIndexOfItemEqualTo(*this, face);
    }
    selectItemAtIndex(index);
}

pf::Object* VXFacePopup::selectedFace() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? item->representedObject.get() : nullptr;
}
