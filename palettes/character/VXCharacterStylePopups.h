#pragma once
// The pop-ups of character styles and of their eight variations. The style
// menu lists the character styles of one style set in the set's order (a
// style named "-" stands for a separator), the selected style marked "+"
// when the text overrides it, and a style the set lacks (a private or
// foreign one) after a separator at the end. Items stand for the styles; the
// none item for no style. The variation menu offers F1 to F8.
//
// The cells are the same lists for a column of a table: our layer has no
// table column control, so a cell is the object that builds and keeps the
// column's menu and the row's selection (the item index the table stores),
// and answers the row's object value from it.

#include "pf/NotificationCenter.h"
#include "pf/ui/PopUpButton.h"

#include <QString>

#include <memory>

class VXCharacterStyle;
class VXCharacterStyleVariation;
class VXStyleSet;

// Posted by the style-set store when a set gains or loses character styles.
inline const QString VXStyleSetManagerChangedCharacterStyleContainmentNotification =
    QStringLiteral("VXStyleSetManagerChangedCharacterStyleContainment");

class VXCharacterStylePopup : public pf::ui::PopUpButton {
public:
    explicit VXCharacterStylePopup(const pf::Rect& frame);
    ~VXCharacterStylePopup() override;

    // Shared with every other list of character styles, so a style menu
    // looks the same everywhere. A none string left empty reads "None".
    static void buildCharacterStyleMenuInMenu(pf::ui::Menu& menu, bool showNoneItem, const QString& noneItemString,
                                              const VXStyleSet* styleSet, const VXCharacterStyle* selectedStyle,
                                              bool hasOverrides);

    VXStyleSet* styleSet() const { return styleSet_.get(); }
    // Builds the menu again (no style selected) only for another set.
    void setStyleSet(VXStyleSet* styleSet);
    bool showNoneItem() const { return showNoneItem_; }
    void setShowNoneItem(bool show) { showNoneItem_ = show; }
    QString noneItemString() const { return noneItemString_; }
    void setNoneItemString(const QString& title) { noneItemString_ = title; }
    void setShowsNoneItemItemString(bool show, const QString& title);
    void buildMenu(const VXCharacterStyle* selectedStyle, bool hasOverrides);

    // None or a character style; anything else (the null object of a mixed
    // selection) leaves the popup as it was.
    void setCharacterStyleHasOverrides(const pf::Object* style, bool hasOverrides);
    void setCharacterStyle(const pf::Object* style) { setCharacterStyleHasOverrides(style, false); }
    VXCharacterStyle* characterStyle() const;
    // The set's styles changed: the current style is set again, which drops
    // its override mark.
    void characterStyleManagerStyleChangedMisc();

private:
    pf::Ref<VXStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
    pf::NotificationCenter::Token observer_ = 0;
};

class VXCharacterStylePopupCell {
public:
    VXCharacterStylePopupCell();
    // A copy has its own set, none-item settings, selection and observer.
    VXCharacterStylePopupCell(const VXCharacterStylePopupCell& other);
    VXCharacterStylePopupCell& operator=(const VXCharacterStylePopupCell&) = delete;
    ~VXCharacterStylePopupCell();

    pf::ui::Menu& menu() { return *menu_; }
    const pf::ui::Menu& menu() const { return *menu_; }
    VXStyleSet* styleSet() const { return styleSet_.get(); }
    void setStyleSet(VXStyleSet* styleSet);
    bool showNoneItem() const { return showNoneItem_; }
    void setShowNoneItem(bool show) { showNoneItem_ = show; }
    QString noneItemString() const { return noneItemString_; }
    void setShowsNoneItemItemString(bool show, const QString& title);
    void buildMenu(const VXCharacterStyle* selectedStyle, bool hasOverrides);

    // As the popup's; the selection becomes the style's item (0 for none).
    void setCharacterStyleHasOverrides(const pf::Object* style, bool hasOverrides);
    void setCharacterStyle(const pf::Object* style) { setCharacterStyleHasOverrides(style, false); }
    // The style of the item at the stored index; none for the none item.
    VXCharacterStyle* objectValue() const;
    void setObjectValue(const pf::Object* style) { setCharacterStyle(style); }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    void characterStyleManagerStyleChangedMisc();

private:
    void observe();

    std::unique_ptr<pf::ui::Menu> menu_;
    pf::Ref<VXStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
    int index_ = 0;
    pf::NotificationCenter::Token observer_ = 0;
};

class VXCharacterStyleVariationPopup : public pf::ui::PopUpButton {
public:
    explicit VXCharacterStyleVariationPopup(const pf::Rect& frame);
    ~VXCharacterStyleVariationPopup() override;

    static void buildCharacterStyleVariationMenuInMenu(pf::ui::Menu& menu, bool allowNilValue);
    void buildMenu() { buildCharacterStyleVariationMenuInMenu(menu(), allowNilValue_); }
    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    // A variation, or the null object for "<any variation>".
    pf::Object* characterStyleVariation() const;
    void setCharacterStyleVariation(const pf::Object* variation);
    // A variation was renamed: every variation's item takes its name.
    void characterStyleVariationNameChanged();

private:
    bool allowNilValue_ = false;
    pf::NotificationCenter::Token observer_ = 0;
};

class VXCharacterStyleVariationPopupCell {
public:
    VXCharacterStyleVariationPopupCell();
    VXCharacterStyleVariationPopupCell(const VXCharacterStyleVariationPopupCell&) = delete;
    VXCharacterStyleVariationPopupCell& operator=(const VXCharacterStyleVariationPopupCell&) = delete;
    ~VXCharacterStyleVariationPopupCell();

    pf::ui::Menu& menu() { return *menu_; }
    const pf::ui::Menu& menu() const { return *menu_; }
    void configureMenu();
    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    // The value of the selected item: a variation, or the null object.
    pf::Object* objectValue() const;
    // Selects the item of that value; a value no item has changes nothing.
    void setObjectValue(const pf::Object* variation);
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    void characterStyleVariationNameChanged();

private:
    std::unique_ptr<pf::ui::Menu> menu_;
    bool allowNilValue_ = false;
    int index_ = 0;
    pf::NotificationCenter::Token observer_ = 0;
};
