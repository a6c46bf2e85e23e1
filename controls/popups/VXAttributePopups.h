#pragma once
// Pop-up buttons with a fixed menu for one attribute each: script,
// superscript/subscript position, case type, tab leader, numeric notation,
// list symbol format, column order and measure unit. Each item stands for the value's shared instance;
// a value no item stands for leaves no item selected.

#include "controls/popups/VXEnumMenu.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "pf/Array.h"
#include "pf/ui/PopUpButton.h"

// The common value getter and setter over represented objects.
template <class Value>
class VXValuePopup : public pf::ui::PopUpButton {
public:
    using PopUpButton::PopUpButton;
    Value* value() const
    {
        const pf::ui::MenuItem* item = selectedItem();
        return item ? dynamic_cast<Value*>(item->representedObject.get()) : nullptr;
    }
    void setValue(const Value* value) { selectItemAtIndex(indexOfItemWithRepresentedObject(value)); }
};

// Popups that can show a mixed selection: an "any" item first while allowed;
// changing the flag builds the menu again (the selection is not kept).
template <class Value>
class VXMixablePopup : public VXValuePopup<Value> {
public:
    using VXValuePopup<Value>::VXValuePopup;
    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow)
    {
        if (allow == allowNilValue_)
            return;
        allowNilValue_ = allow;
        configureMenu();
    }
    virtual void configureMenu() = 0;

private:
    bool allowNilValue_ = false;
};

class VXScriptPopup : public VXMixablePopup<VXScript> {
public:
    explicit VXScriptPopup(const pf::Rect& frame);
    VXScript* script() const { return value(); }
    void setScript(const VXScript* script) { setValue(script); }
    void configureMenu() override;
};

class VXSupersubTypePopup : public VXMixablePopup<VXSupersubType> {
public:
    explicit VXSupersubTypePopup(const pf::Rect& frame);
    VXSupersubType* supersubType() const { return value(); }
    void setSupersubType(const VXSupersubType* type) { setValue(type); }
    void configureMenu() override;
};

class VXCaseTypePopup : public VXMixablePopup<VXCaseType> {
public:
    explicit VXCaseTypePopup(const pf::Rect& frame);
    // A case type, or the null object for "<any case>".
    pf::Object* caseType() const;
    void setCaseType(const pf::Object* type) { selectItemAtIndex(indexOfItemWithRepresentedObject(type)); }
    void configureMenu() override;
};

class VXTabLeadertTypePopup : public VXValuePopup<VXTabLeaderType> {
public:
    explicit VXTabLeadertTypePopup(const pf::Rect& frame);
    VXTabLeaderType* tabLeaderType() const { return value(); }
    void setTabLeaderType(const VXTabLeaderType* type) { setValue(type); }
};

class VXNumericNotationTypePopup : public VXValuePopup<VXNumericNotationType> {
public:
    explicit VXNumericNotationTypePopup(const pf::Rect& frame);
    VXNumericNotationType* numbericNotationType() const { return value(); }
    void setNumbericNotationType(const VXNumericNotationType* type) { setValue(type); }
    // The values the menu lists, the null object standing for a separator.
    virtual pf::Ref<pf::Array> numericInstances() const;
    void buildMenu();
};

// Every notation and bullet, in the class's menu order.
class VXNumericNotationTypePopupFull : public VXNumericNotationTypePopup {
public:
    explicit VXNumericNotationTypePopupFull(const pf::Rect& frame);
    pf::Ref<pf::Array> numericInstances() const override;
};

class VXListSymbolFormatTypePopup : public VXValuePopup<VXListSymbolFormatType> {
public:
    explicit VXListSymbolFormatTypePopup(const pf::Rect& frame);
    VXListSymbolFormatType* listSymbolFormatType() const { return value(); }
    void setListSymbolFormatType(const VXListSymbolFormatType* type) { setValue(type); }
};

class VXColumnOrderPopup : public VXValuePopup<VXColumnOrder> {
public:
    explicit VXColumnOrderPopup(const pf::Rect& frame);
    VXColumnOrder* columnOrder() const { return value(); }
    void setColumnOrder(const VXColumnOrder* order) { setValue(order); }
};

// "Points", "Centimeters" and "Inches".
class VXMeasureUnitPopup : public VXValuePopup<VXMeasureUnit> {
public:
    explicit VXMeasureUnitPopup(const pf::Rect& frame);
    VXMeasureUnit* measureUnit() const { return value(); }
    void setMeasureUnit(const VXMeasureUnit* unit) { setValue(unit); }
};

// Fills the menu with the values of the list, a separator for the null object.
void VXFillMenuWithValues(pf::ui::Menu& menu, const pf::Array& values);
