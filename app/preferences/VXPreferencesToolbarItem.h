#pragma once
// One button of the preferences window's pane row: the pane's view, its
// icon above its title, and the identifier the window names it by. Made
// once per pane and never changed. The item keeps its pane's view while the
// pane is not shown; the shown pane's view belongs to the window.

#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Geometry.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>

namespace pf {
class GraphicsContext;
}

class VXPreferencesToolbarItem {
public:
    static constexpr double kHeight = 58;
    static constexpr double kTitleSize = 11;
    // Room kept for an icon the program has no picture of.
    static constexpr double kMissingIconSide = 32;

    VXPreferencesToolbarItem(std::unique_ptr<pf::ui::View> view, const QString& iconName, const QString& title, const QString& identifier);

    pf::ui::View* view() const { return view_; }
    // The view, to be shown; none while it is.
    std::unique_ptr<pf::ui::View> takeView() { return std::move(parked_); }
    void parkView(std::unique_ptr<pf::ui::View> view) { parked_ = std::move(view); }
    QString title() const { return title_; }
    QString identifier() const { return identifier_; }
    pf::Size iconSize() const;
    // The title's size, bold while the button is pressed.
    pf::Size titleSize(bool tracked) const;
    // 58 high; wide enough for the icon and for the bold title, so that a
    // pressed title never outgrows its button.
    pf::Size optimalSize() const;
    void drawInRect(pf::GraphicsContext& context, const pf::Rect& rect, bool selected, bool tracked, bool darkMode) const;

private:
    std::unique_ptr<pf::ui::View> parked_;
    pf::ui::View* view_;
    pf::Ref<VXInterfaceImage> icon_;
    QString title_;
    QString identifier_;
};
