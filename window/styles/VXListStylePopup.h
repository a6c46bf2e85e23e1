#pragma once
// A pop-up of one style set's list styles, in the set's order (a style
// named "-" stands for a separator), with an optional first item for no
// style and optional command items after the styles: save the selection's
// changes into its style, create a new list style, delete the style and
// edit it. Command items carry their command's name as represented object.

#include "pf/String.h"
#include "pf/ui/PopUpButton.h"

#include <QString>

class VXListStyle;
class VXStyleSet;

inline const QString VXSaveChangesToListStyleCommand = QStringLiteral("VXSaveChangesToListStyleCommand");
inline const QString VXCreateNewListStyleCommand = QStringLiteral("VXCreateNewListStyleCommand");
inline const QString VXDeleteListStyleCommand = QStringLiteral("VXDeleteListStyleCommand");
inline const QString VXEditListStyleCommand = QStringLiteral("VXEditListStyleCommand");

class VXListStylePopup : public pf::ui::PopUpButton {
public:
    // What the selected item stands for.
    enum Command : int32_t { None = 0, Style = 1, SaveChanges = 2, CreateNew = 3, Delete = 4, Edit = 5 };

    // Made as a pop-up placed in a panel is: no none item, the command items
    // shown.
    explicit VXListStylePopup(const pf::Rect& frame);

    VXStyleSet* styleSet() const { return styleSet_.get(); }
    void setStyleSet(VXStyleSet* styleSet);
    void setShowsNoneItem(bool shows, const QString& itemString);
    void setShowSaveItems(bool shows);
    bool autoenablesItems() const { return false; }

    // Rebuilds with the style current and selects its item (the first item
    // without a style); save is on when the style has overrides, delete when
    // the set holds it and at least one other.
    void setListStyle(VXListStyle* style, bool hasOverrides);
    // The selected item's style, none for the none item or a command.
    VXListStyle* listStyle() const;
    // What the selected item stands for, and its represented object.
    Command getCommand(pf::Object** representedObject) const;
    void buildMenu(VXListStyle* current, bool hasOverrides);

private:
    pf::ui::MenuItem* commandItem(const QString& command) const;

    pf::Ref<VXStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
    bool showSaveItems_ = true;
};
