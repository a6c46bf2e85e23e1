/*
 * Builds the encoding menu from a fixed table of groups, with up to three optional items above
 * them. Changing which optional items show rebuilds the whole menu and then tries to restore the
 * selection. Each item carries its VXEncoding, which encoding and setEncoding work with, so
 * neither depends on titles or positions.
 */
#include "controls/popups/VXEncodingPopup.h"

#include "attributes/interface/VXLocalization.h"

#include <vector>

namespace {

struct EncodingItem {
    const char* title;
    int32_t value;
};

// The named encodings, a group a row. 21 (ASCII), 22 (Symbol) and 32
// (Dingbats) are no text encodings a person picks.
const std::vector<std::vector<EncodingItem>>& encodingGroups()
{
    // Built on first use and shared by all popups. Rows and their entries appear in the menu in
    // this order. No value stands here twice, and 0 and 20 are left to the optional items, so an
    // encoding has at most one item.
    static const std::vector<std::vector<EncodingItem>> groups = {
        {{"Arabic (Mac)", 16}, {"Arabic (ISO8859-6)", 17}, {"Arabic (Windows)", 18}},
        {{"Baltic (ISO8853-4)", 26}, {"Baltic (Windows)", 27}},
        {{"Central European (Mac)", 13}, {"Central European (ISO8859-2)", 14}, {"Central European (Windows)", 15}},
        {{"Cyrillic (Mac)", 10}, {"Cyrillic (ISO8859-5)", 11}, {"Cyrillic (Windows)", 12}},
        {{"Farsi (Mac)", 19}},
        {{"Greek (Mac)", 7}, {"Greek (ISO8859-7)", 8}, {"Greek (Windows)", 9}},
        {{"Hebrew (Mac)", 4}, {"Hebrew (ISO8859-8)", 5}, {"Hebrew (Windows)", 6}},
        {{"Japanese (Mac)", 33}, {"Japanese (Windows)", 34}, {"Japanese (Shift-JIS)", 35}, {"Japanese (EUC)", 36}},
        {{"Korean (Mac)", 42}, {"Korean (Windows)", 43}, {"Korean (ISO 2022-KR)", 44}, {"Korean (EUC)", 45}},
        {{"Roman (Mac)", 1}, {"Roman (ISO8859-1)", 2}, {"Roman (Windows)", 3}},
        {{"Turkish (Mac)", 23}, {"Turkish (ISO8853-9)", 24}, {"Turkish (Windows)", 25}},
        {{"Croatian (Mac)", 28}, {"Icelandic (Mac)", 29}, {"Romanian (Mac)", 30}},
        {{"Simplified Chinese (Mac)", 39}, {"Simplified Chinese (Windows)", 40}},
        {{"Traditional Chinese (Mac)", 37},
         {"Traditional Chinese (Windows)", 38},
         {"Chinese (GB 18030)", 41},
         {"Traditional Chinese (DOS)", 46}},
        {{"Ukrainian (ISO8853-5)", 31}},
    };
    return groups;
}

} // namespace

VXEncodingPopup::VXEncodingPopup(const pf::Rect& frame) : PopUpButton(frame) { buildEncodingMenu(); }

void VXEncodingPopup::setShowUnicodeShowUTF8ShowAutoDetect(bool unicode, bool utf8, bool autoDetect)
{
    if (unicode == showUnicode_ && utf8 == showUTF8_ && autoDetect == showAutoDetect_)
        return;
    showUnicode_ = unicode;
    showUTF8_ = utf8;
    showAutoDetect_ = autoDetect;
    // Read before the rebuild removes the items, and held by a reference so that it outlives them.
    // If UTF-8 was selected and is now hidden, the new menu has no item for it.
    const pf::Ref<VXEncoding> kept(encoding());
    buildEncodingMenu();
    setEncoding(kept.get());
}

void VXEncodingPopup::buildEncodingMenu()
{
    removeAllItems();
    auto add = [this](const char* title, int32_t value) {
        pf::ui::MenuItem* item = menu().addItemWithTitle(VXLocalizedString(QString::fromUtf8(title)));
        item->representedObject = pf::Ref<pf::Object>(VXEncoding::encodingWithValue(value));
    };
    const struct {
        bool shown;
        const char* title;
        int32_t value;
    } optional[] = {{showAutoDetect_, "Auto detect", 65535}, {showUnicode_, "Unicode", 0}, {showUTF8_, "UTF-8", 20}};
    // Each optional item brings its own separator: with auto detect and UTF-8 shown, the menu
    // starts Auto detect, separator, UTF-8, separator, Arabic (Mac).
    for (const auto& item : optional)
        if (item.shown) {
            add(item.title, item.value);
            menu().addSeparator();
        }
    const auto& groups = encodingGroups();
    for (size_t group = 0; group < groups.size(); ++group) {
        for (const EncodingItem& item : groups[group])
            add(item.title, item.value);
        // Separators stand only between groups, so the 15 groups get 14 and the menu does not end
        // in one.
        if (group + 1 < groups.size())
            menu().addSeparator();
    }
}

VXEncoding* VXEncodingPopup::encoding() const
{
    pf::ui::MenuItem* item = selectedItem();
    return item ? pf::as<VXEncoding>(item->representedObject.get()) : nullptr;
}

void VXEncodingPopup::setEncoding(const VXEncoding* encoding)
{
    // A null encoding clears the selection without a search, so items that carry no object, such
    // as separators, cannot be matched.
    selectItemAtIndex(encoding ? indexOfItemWithRepresentedObject(encoding) : NoSelection);
}
