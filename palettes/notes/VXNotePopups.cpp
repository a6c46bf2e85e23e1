/*
 * Fills the note popups with items that represent the value objects themselves, which is how a
 * selection is matched and read back. Symbol formats and symbol types are listed at construction,
 * streams and styles whenever a caller supplies them. The style popup keeps its style set because
 * the titles depend on it, both when the menu is built and when the override mark is updated.
 */
#include "palettes/notes/VXNotePopups.h"

#include "pf/Null.h"

VXNoteNoteSymbolFormatPopup::VXNoteNoteSymbolFormatPopup(const pf::Rect& frame) : VXValuePopup(frame)
{
    awakeFromNib();
}

void VXNoteNoteSymbolFormatPopup::awakeFromNib()
{
    // Clearing first lets this run again after the constructor's call without doubling the items.
    removeAllItems();
    // The null object between the suffix groups stands for a separator.
    const pf::Ref<pf::Array> values = VXNoteSymbolFormatAndSuffix::allInstancesInMenuOrder();
    for (const pf::Ref<pf::Object>& value : *values) {
        if (auto* pair = pf::as<VXNoteSymbolFormatAndSuffix>(value))
            VXAddValueItem(menu(), QStringLiteral("%1%2").arg(pair->symbolFormat()->stringDescription(),
                                                               pair->suffix()->stringDescription()),
                           value);
        else
            menu().addSeparator();
    }
}

void VXNoteNoteSymbolFormatPopup::setNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* value)
{
    // A null value skips the loop and ends at NoSelection. Separators represent nothing and are
    // passed over.
    for (int index = 0; value && index < numberOfItems(); ++index) {
        const pf::Object* represented = itemAtIndex(index)->representedObject.get();
        if (represented && represented->isEqual(value)) {
            selectItemAtIndex(index);
            return;
        }
    }
    selectItemAtIndex(NoSelection);
}

VXNoteSymbolTypePopup::VXNoteSymbolTypePopup(const pf::Rect& frame) : VXValuePopup(frame) { awakeFromNib(); }

void VXNoteSymbolTypePopup::awakeFromNib()
{
    removeAllItems();
    // -1 marks a separator.
    constexpr int32_t order[] = {0, -1, 1, 6, -1, 2, 3, -1, 4, 5, -1, 7, 12, -1, 8, 9, -1, 10, 11};
    // Yields 13 items, each value from 0 to 12 once, and 6 separators. A type missing from the
    // list cannot be chosen.
    for (const int32_t value : order) {
        if (value < 0) {
            menu().addSeparator();
            continue;
        }
        // The result is used without a check, so each number listed must belong to an existing
        // type.
        VXNoteSymbolType* type = VXNoteSymbolType::noteSymbolTypeWithValue(value);
        VXAddValueItem(menu(), type->stringDescription(), pf::Ref<pf::Object>(type));
    }
}

void VXNoteStreamPopup::setStreams(const pf::Array* streams)
{
    // Runs before the null check, so passing null empties the popup.
    removeAllItems();
    for (uint64_t index = 0; streams && index < streams->count(); ++index)
        if (auto* stream = pf::as<VXNoteStream>(streams->objectAtIndex(index)))
            VXAddValueItem(menu(), stream->name(), pf::Ref<pf::Object>(stream));
}

void VXNoteStylePopup::setStyleSet(VXStyleSet* styleSet)
{
    // Only a different set object triggers a rebuild; after styles change within the same set,
    // buildMenu has to be called directly.
    if (styleSet == styleSet_.get())
        return;
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu(nullptr);
}

void VXNoteStylePopup::buildMenu(const pf::Array* extraStyles)
{
    removeAllItems();
    auto addStyle = [this](pf::Object* member) {
        if (auto* style = pf::as<VXNoteStyle>(member))
            VXAddValueItem(menu(), style->uiName(styleSet_.get()), pf::Ref<pf::Object>(member));
    };
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->noteStylesArray() : nullptr;
    for (size_t index = 0; styles && index < styles->count(); ++index)
        addStyle(styles->styleAtIndex(index));
    // Returning here avoids a separator with nothing below it. Three set styles and two extras
    // make six entries, the separator included.
    if (!extraStyles || extraStyles->count() == 0)
        return;
    menu().addSeparator();
    for (uint64_t index = 0; index < extraStyles->count(); ++index)
        addStyle(extraStyles->objectAtIndex(index));
}

void VXNoteStylePopup::adjustMenuForStyleHasOverrides(const VXNoteStyle* style, bool hasOverrides)
{
    for (int index = 0; index < numberOfItems(); ++index) {
        pf::ui::MenuItem* item = itemAtIndex(index);
        auto* shown = pf::as<VXNoteStyle>(item->representedObject.get());
        if (!shown)
            continue;
        // The title starts from the plain name each time, so the mark never piles up: "Body+"
        // becomes "Body" again once the overrides are gone.
        item->title = shown->uiName(styleSet_.get());
        // Compares identity, not equality, so a null style marks nothing.
        if (hasOverrides && shown == style)
            item->title = QStringLiteral("%1+").arg(item->title);
    }
    setNeedsDisplay();
}

void VXNoteStylePopup::setNoteStyleHasOverrides(const VXNoteStyle* style, bool hasOverrides)
{
    // Retitles every style item, which also removes the mark from the style selected before.
    adjustMenuForStyleHasOverrides(style, hasOverrides);
    setValue(style);
}
