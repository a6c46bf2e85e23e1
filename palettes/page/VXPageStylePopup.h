#pragma once
// A pop-up of the page styles of one style set, in the set's order (a style
// named "-" stands for a separator), optionally after an item for no style,
// and a style the set lacks after a separator at the end. Items stand for
// the styles; the none item for none. When a set gains or loses page
// styles, the menu is built again around the style shown.

#include "pf/NotificationCenter.h"
#include "pf/ui/PopUpButton.h"

#include <QString>

class VXPageStyle;
class VXStyleSet;

// Posted by the style-set store when a set gains or loses page styles.
inline const QString VXStyleSetManagerChangedPageStyleContainmentNotification =
    QStringLiteral("VXStyleSetManagerChangedPageStyleContainment");

class VXPageStylePopup : public pf::ui::PopUpButton {
public:
    explicit VXPageStylePopup(const pf::Rect& frame);
    ~VXPageStylePopup() override;

    VXStyleSet* styleSet() const { return styleSet_.get(); }
    // Builds the menu again only for another set.
    void setStyleSet(VXStyleSet* styleSet);
    // An empty title reads "None".
    void setShowsNoneItemItemString(bool show, const QString& title);
    QString noneItemString() const;
    void buildMenu(const VXPageStyle* shownStyle);
    VXPageStyle* pageStyle() const;
    // Selects the style's item, or the first item for none.
    void setPageStyle(const VXPageStyle* style);

private:
    pf::Ref<VXStyleSet> styleSet_;
    bool showNoneItem_ = false;
    QString noneItemString_;
    pf::NotificationCenter::Token observer_ = 0;
};
