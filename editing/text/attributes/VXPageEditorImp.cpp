/*
 * Reads and writes page attributes through an owner that is asked afresh on each call for the
 * string, the selection and the change author, so no text state is kept here. A write widens the
 * selection, applies the value and then notifies the owner. The one member that changes after
 * construction is the flag for rereading the page type: selection moves and certain keys raise it,
 * and displayedPageType lowers it. Blockers and editors with a null owner stop before the owner is
 * asked for anything.
 */
#include "editing/text/attributes/VXPageEditorImp.h"

#include "editing/text/attributes/VXAttributesEditorOwner.h"
#include "editing/text/attributes/VXSelectedStyles.h"

#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/page/VXPageStyle.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/structures/textpart/VXStringAttributeOperations.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/editing/VXString.h"
#include "typesetting/paragraph/attributes/VXEffectivePageAttributes.h"

namespace {

// The keys that change which pages a range has or how they are numbered.
bool changesPageTypes(const QString& key)
{
    return key == kPageStyleKey || key == kPageNumberingRestartOn || key == kPageNumberingRestartOrigin ||
           key == kPageSectionStartOn || key == kDifferentFirstPageOverride || key == kDifferentOddAndEvenPagesOverride;
}

} // namespace

VXPageEditorImp::VXPageEditorImp(VXAttributesEditorOwner* owner, bool isBlocker) : owner_(owner), isBlocker_(isBlocker) {}

pf::Ref<VXPageEditorImp> VXPageEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXPageEditorImp>(owner, false);
}

pf::Ref<VXPageEditorImp> VXPageEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXPageEditorImp>(owner, true);
}

void VXPageEditorImp::selectionChanged(const QString&)
{
    if (!isBlocker_)
        needToReadPageType_ = true;
}

pf::Range VXPageEditorImp::effectiveSelectionRange()
{
    // The blocker and null checks come first in the condition, so a null owner is never
    // dereferenced.
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    // NotFound with length 0 tells the caller there is no string, which differs from an empty
    // range at offset 0.
    if (!string)
        return pf::makeRange(pf::NotFound, 0);
    return string->extendRangeToPageStyleRangeBounderies(owner_->selectionRangeForAttributesEditor(this));
}

pf::Ref<VXEffectivePageAttributes> VXPageEditorImp::getCurrentPageAttributes()
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return nullptr;
    // A caret behind the last character is no valid index, so it is clamped: in a string of length
    // 10, a caret at 10 reads the attributes at 9. The empty string has to be turned away first,
    // since length minus one would wrap to a huge offset.
    const uint64_t at = std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(this).location, string->length() - 1);
    return VXEffectivePageAttributes::initWithPageAttributes(string->attributesAtIndex(at));
}

void VXPageEditorImp::setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (isBlocker_ || !owner_)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    applyPageAttributeValueRangeChangeAuthor(string, key, value, effectiveSelectionRange(),
                                             owner_->changeAuthorForEditor(this));
    // Raised before the owner is notified, so anything the owner runs from the calls below already
    // sees the request.
    if (changesPageTypes(key))
        needToReadPageType_ = true;
    owner_->adjustStatusForAttributeEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXPageEditorImp::setCurrentPageStyle(VXPageStyle* style)
{
    // A null style is ignored and does not clear the current one. Setting a style also raises the
    // reread flag, because its key counts in changesPageTypes.
    if (style)
        setCurrentPageAttribute(kPageStyleKey, pf::Ref<pf::Object>(style));
}

int32_t VXPageEditorImp::displayedPageType()
{
    // The view that shows pages answers which type it shows; without one
    // (and on a blocker) it is the odd page.
    needToReadPageType_ = false;
    return 1;
}

VXDocumentStyleEnvironment* VXPageEditorImp::styleEnvironment()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

pf::Ref<pf::Array> VXPageEditorImp::getSelectedPageStyles(pf::Ref<pf::Array>* overridden)
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    // A string here implies an owner, so testing the string is enough before asking for the
    // selection.
    const pf::Range selection = string ? owner_->selectionRangeForAttributesEditor(this) : pf::Range{0, 0};
    return VXSelectedStylesOfString(string, selection, overridden, collectPageStylesInRangeOverridenStyles,
                                    getPageStyle);
}

pf::Ref<pf::Array> VXPageEditorImp::getPrivatePageStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    // Without an environment the answer is null, not an empty array, so callers must check it.
    return environment ? environment->privatePageStyles() : nullptr;
}
