#pragma once
// The font family pop-up: the families chosen lately from this popup at the
// top, then every family of the font registry in its order. A family the
// registry only stands in for (a document's font this machine lacks) is
// titled in parentheses. Items stand for the family name (a string); the
// null object stands for a mixed selection.

#include "pf/NotificationCenter.h"
#include "pf/ui/PopUpButton.h"

#include <QStringList>

#include <memory>

class VXFamilyPopup : public pf::ui::PopUpButton {
public:
    static constexpr int MaximumRecentFamilies = 5;

    explicit VXFamilyPopup(const pf::Rect& frame);
    ~VXFamilyPopup() override;

    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    // Rebuilds the items, keeping the selected family selected when it is
    // still listed (the first item otherwise).
    void configureMenu();

    // A string or the null object. A family the menu lacks is entered in the
    // registry as a stand-in first, so that it is shown by name.
    void setSelectedFamily(const pf::Object* family);
    pf::Object* selectedFamily() const;

    // Newest first, no duplicates, at most MaximumRecentFamilies.
    const QStringList& recentFamilies() const { return recentFamilies_; }
    void addRecentFamily(const QString& family);

    std::unique_ptr<pf::ui::MenuItem> menuItemWithFamilyIsSubstituted(const pf::Ref<pf::Object>& family,
                                                                     bool substituted) const;
    void systemFontListChanged(const pf::Notification&) { configureMenu(); }

    // Sends the action for the chosen item; a family chosen and sent enters
    // the recent list. Answers whether an action was sent.
    bool sendAction();
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    QStringList recentFamilies_;
    bool allowNilValue_ = false;
    pf::NotificationCenter::Token observer_ = 0;
};

// The index of the first item whose represented object equals the object
// (by value, not identity), or NoSelection.
int VXIndexOfItemEqualTo(const pf::ui::PopUpButton& popup, const pf::Object* object);
