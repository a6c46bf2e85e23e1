/*
 * Builds the menus of the attribute popups, pairing each title with the value object that the
 * getters and setters work with. The mixable popups build theirs in configureMenu, which runs
 * again when the "any" item is allowed or withdrawn. The numeric notation popups share buildMenu
 * and differ in the list that numericInstances returns. The others fill their menu once, in the
 * constructor.
 */
#include "controls/popups/VXAttributePopups.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"

// The null object is tested first and becomes a separator; an object that is neither null nor a
// VXEnum is left out without notice.
void VXFillMenuWithValues(pf::ui::Menu& menu, const pf::Array& values)
{
    for (uint64_t i = 0; i < values.count(); ++i) {
        pf::Object* value = values.objectAtIndex(i);
        if (pf::isNull(value)) {
            menu.addSeparator();
            continue;
        }
        if (auto* enumValue = dynamic_cast<VXEnum*>(value))
            VXAddValueItem(menu, enumValue->stringDescription(), pf::Ref<pf::Object>(enumValue));
    }
}

// Each mixable popup calls configureMenu from its own constructor, since it is pure virtual in the
// base and could not be called from there. The flag is still false then, so the first menu has no
// "any" item.
VXScriptPopup::VXScriptPopup(const pf::Rect& frame) : VXMixablePopup(frame) { configureMenu(); }

void VXScriptPopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue())
        VXAddAnyValueItem(menu(), VXLocalizedString("<any script>"));
    // The writing systems the system knows best first, the rest after them.
    for (int32_t value : {0, 5, 6, 13, 4, 9, 10, 3, 1, 12, 2, 7, 14, 8, 11}) {
        // The list names each value from 0 to 14 once. Its order sets only the order of the menu,
        // as the item carries the script itself.
        VXScript* script = VXScript::withValue(value);
        VXAddValueItem(menu(), script->stringDescription(), pf::Ref<pf::Object>(script));
    }
}

VXSupersubTypePopup::VXSupersubTypePopup(const pf::Rect& frame) : VXMixablePopup(frame) { configureMenu(); }

void VXSupersubTypePopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue())
        VXAddAnyValueItem(menu(), VXLocalizedString("<any position>"));
    VXAddValueItem(menu(), VXLocalizedString("Normal"), pf::Ref<pf::Object>(VXSupersubType::none()));
    VXAddValueItem(menu(), VXLocalizedString("Superscript"), pf::Ref<pf::Object>(VXSupersubType::superscript()));
    VXAddValueItem(menu(), VXLocalizedString("Subscript"), pf::Ref<pf::Object>(VXSupersubType::subscript()));
}

VXCaseTypePopup::VXCaseTypePopup(const pf::Rect& frame) : VXMixablePopup(frame) { configureMenu(); }

void VXCaseTypePopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue())
        VXAddAnyValueItem(menu(), VXLocalizedString("<any case>"));
    VXAddValueItem(menu(), VXLocalizedString("None"), pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(0)));
    VXAddValueItem(menu(), VXLocalizedString("All Caps"), pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(1)));
    VXAddValueItem(menu(), VXLocalizedString("Small Caps"), pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(2)));
}

// Returns the object without the cast that value() makes. That cast would turn the null object of
// "<any case>" into nullptr, the same result as for no selection.
pf::Object* VXCaseTypePopup::caseType() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? item->representedObject.get() : nullptr;
}

VXTabLeadertTypePopup::VXTabLeadertTypePopup(const pf::Rect& frame) : VXValuePopup(frame)
{
    // A title's index is the value it stands for, so "Dash" goes with 2. Titles and the loop's
    // bound must change together.
    const char* titles[] = {"None", "Dot", "Dash", "Asterisk", "Bullet", "Low line", "Ellipsis"};
    for (int32_t value = 0; value < 7; ++value)
        VXAddValueItem(menu(), VXLocalizedString(titles[value]), pf::Ref<pf::Object>(VXTabLeaderType::withValue(value)));
}

VXNumericNotationTypePopup::VXNumericNotationTypePopup(const pf::Rect& frame) : VXValuePopup(frame) { buildMenu(); }

pf::Ref<pf::Array> VXNumericNotationTypePopup::numericInstances() const
{
    auto values = pf::MutableArray::create();
    bool first = true;
    for (const auto& group : std::vector<std::vector<int32_t>>{{0}, {1, 2}, {4, 5}, {3, 25}, {6, 7}, {8, 24}}) {
        // The separator goes in before every group but the first, so none stands at either end: 0,
        // null, 1, 2, null, 4, 5 and so on, 11 values and 5 separators.
        if (!first)
            values->addObject(pf::Ref<pf::Object>(pf::Null::null()));
        first = false;
        for (int32_t value : group)
            values->addObject(pf::Ref<pf::Object>(VXNumericNotationType::withValue(value)));
    }
    return pf::Ref<pf::Array>(values.get());
}

void VXNumericNotationTypePopup::buildMenu()
{
    // Clearing first lets the full popup's constructor build a second time without keeping the
    // base's items.
    removeAllItems();
    VXFillMenuWithValues(menu(), *numericInstances());
}

VXNumericNotationTypePopupFull::VXNumericNotationTypePopupFull(const pf::Rect& frame)
    : VXNumericNotationTypePopup(frame)
{
    buildMenu();   // the base built its own list before this class's was in force
}

pf::Ref<pf::Array> VXNumericNotationTypePopupFull::numericInstances() const
{
    return VXNumericNotationType::allInstancesInMenuOrder();
}

VXListSymbolFormatTypePopup::VXListSymbolFormatTypePopup(const pf::Rect& frame) : VXValuePopup(frame)
{
    // The returned reference lives until the end of the statement, so the array outlasts the
    // filling of the menu.
    VXFillMenuWithValues(menu(), *VXListSymbolFormatType::allInstancesInMenuOrder());
}

VXColumnOrderPopup::VXColumnOrderPopup(const pf::Rect& frame) : VXValuePopup(frame)
{
    VXAddValueItem(menu(), VXLocalizedString("Left to Right"), pf::Ref<pf::Object>(VXColumnOrder::leftToRight()));
    VXAddValueItem(menu(), VXLocalizedString("Right to Left"), pf::Ref<pf::Object>(VXColumnOrder::rightToLeft()));
}

VXMeasureUnitPopup::VXMeasureUnitPopup(const pf::Rect& frame) : VXValuePopup(frame)
{
    // Here too the index is the unit's value: 0 for points, 1 for centimeters, 2 for inches.
    const char* titles[] = {"Points", "Centimeters", "Inches"};
    for (int32_t value = 0; value < 3; ++value)
        VXAddValueItem(menu(), VXLocalizedString(titles[value]), pf::Ref<pf::Object>(VXMeasureUnit::measureUnitWithValue(value)));
}
