/*
 * Offers font sizes from a list that is kept twice, in cacheSizes_ and in the menu: the sizes
 * before the last are fixed, and the last is a slot that changes. A size that is set, typed or
 * answered to "Other..." goes through adjustToSize, which selects a matching item or rewrites the
 * slot in both places. getSizeWithCurrentSize reads the choice back from the object its item
 * stands for: null, a number or the marker.
 */
#include "controls/popups/VXSizePopup.h"

#include "controls/panels/VXOtherFontSizePanel.h"
#include "controls/popups/VXEnumMenu.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/xml/VXValueBuilders.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

// The item stands for a size: a number (not "any", not "Other...").
const pf::Number* sizeOf(const pf::ui::MenuItem* item)
{
    return item ? dynamic_cast<const pf::Number*>(item->representedObject.get()) : nullptr;
}

QString titleOf(float size) { return QString::number(double(size)); }


} // namespace

VXSizePopup::VXSizePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    // One panel per popup, made when first asked.
    askOtherSize = [panel = std::shared_ptr<VXOtherFontSizePanel>()](double currentSize) mutable {
        // The panel lives in the closure between calls. std::function needs a callable it can
        // copy, which a shared pointer allows and a unique one would not.
        if (!panel)
            panel = std::make_shared<VXOtherFontSizePanel>();
        return panel->getOtherSize(currentSize);
    };
    configureMenu();
    // A size typed over the open list is taken as it is, within the sizes
    // a font may have: the list's own type-ahead would pick another.
    takesTyped = [this](const QString& text) {
        bool ok = false;
        QString plain = text;
        const double size = QLocale().toDouble(plain, &ok);
        // Text the locale rejects is tried again with a decimal point: a refused "10,5" becomes
        // "10.5" and reads as 10.5.
        const double read = ok ? size : plain.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Zero is refused along with negative numbers because adjustToSize takes 0 for "any".
        if (!ok || !std::isfinite(read) || read <= 0 || read > VXXMLMaximumFontSize)
            return false;
        adjustToSize(read);
        return true;
    };
}

pf::Object* VXSizePopup::otherItemMarker()
{
    static pf::Ref<pf::String> marker = pf::String::make(QStringLiteral("VXSizePopupOtherItemTag"));
    return marker.get();
}

void VXSizePopup::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    configureMenu();
}

void VXSizePopup::configureMenu()
{
    // Filled only while empty, so a rebuild, as from setAllowNilValue, keeps the size now in the
    // slot. The slot starts with 15.
    if (cacheSizes_.empty())
        cacheSizes_ = {9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36, 48, 15};
    removeAllItems();
    if (allowNilValue_)
        VXAddAnyValueItem(menu(), VXLocalizedString("<any size>"));
    // Every size but the last; the last is the slot, after a separator.
    for (size_t i = 0; i + 1 < cacheSizes_.size(); ++i)
        VXAddValueItem(menu(), titleOf(cacheSizes_[i]), pf::Number::withFloat(cacheSizes_[i]));
    menu().addSeparator();
    VXAddValueItem(menu(), titleOf(cacheSizes_.back()), pf::Number::withFloat(cacheSizes_.back()));
    VXAddValueItem(menu(), VXLocalizedString("Other..."), pf::Ref<pf::Object>(otherItemMarker()));
    didConfigureMenu_ = true;
}

void VXSizePopup::adjustToSize(double size)
{
    if (!didConfigureMenu_)
        configureMenu();
    if (size == 0) {
        selectItemAtIndex(allowNilValue_ ? 0 : NoSelection);
        return;
    }
    // Both sides are compared as float, the type the items are made from: 10.1 as a double differs
    // from 10.1 as a float and would never match.
    for (int i = 0; i < numberOfItems(); ++i)
        if (const pf::Number* number = sizeOf(itemAtIndex(i)); number && number->floatValue() == float(size)) {
            selectItemAtIndex(i);
            return;
        }
    // The slot takes the size.
    const float replaced = cacheSizes_.back();
    cacheSizes_.pop_back();
    cacheSizes_.push_back(float(size));
    for (int i = 0; i < numberOfItems(); ++i) {
        pf::ui::MenuItem* item = itemAtIndex(i);
        // The slot's item still has the old size here. With 15 in the slot and 17 asked for, the
        // list already ends in 17, and the item for 15 that follows a separator is rewritten to
        // 17.
        if (const pf::Number* number = sizeOf(item); number && number->floatValue() == replaced && i > 0
            && itemAtIndex(i - 1)->isSeparator) {
            item->title = titleOf(float(size));
            item->representedObject = pf::Number::withFloat(float(size));
            selectItemAtIndex(i);
            return;
        }
    }
    VXLog_message(0, QStringLiteral("adjustToSize:Couldn't find 'other' item"));
}

double VXSizePopup::getSizeWithCurrentSize(double currentSize)
{
    const pf::ui::MenuItem* item = selectedItem();
    if (!item || pf::isNull(item->representedObject.get()))
        return 0;
    if (const pf::Number* number = sizeOf(item))
        return number->floatValue();
    // What is neither null nor a number is the marker. An empty askOtherSize counts as a cancel,
    // like an answer of 0.
    const double asked = askOtherSize ? askOtherSize(currentSize) : 0;
    if (asked != 0) {
        adjustToSize(asked);
        return asked;
    }
    adjustToSize(currentSize);
    return -1;
}
