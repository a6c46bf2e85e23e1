#pragma once
// A small floating panel for a page's margins and orientation: facing
// pages, portrait or landscape, and the top, bottom, outer and inner
// margins. It keeps no value of its own: each time it shows or changes
// something it reads the owner's current value, and every change goes back
// to the owner as a changed copy of that value, which the owner applies
// and answers by adjusting the panel again.
//
// The window is made on the first `showPanel`; until then `adjust` and the
// actions have no controls to work on and do nothing. It floats above the
// document and keeps the keyboard while it shows (Escape closes it), and it
// stays usable while a modal window (the page style editor) runs.
//
// A margin is typed with its unit (pt, cm, mm, in; none is the ruler's) and
// taken only when it leaves room for the text on the page; otherwise a line
// under the fields says why and the margin keeps its value.

#include "pf/NotificationCenter.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
class Window;
}
class VXCheckboxButton;
class VXLabelView;
class VXMeasureUnitFormatter;
class VXPageMarginsAndOrientation;
class VXSquareButton;

class VXMarginsAndOrientationPanelOwner {
public:
    virtual ~VXMarginsAndOrientationPanelOwner() = default;
    virtual pf::Ref<VXPageMarginsAndOrientation> getCurrentMarginsAndOrientation() = 0;
    virtual void setCurrentMarginsAndOrientation(const pf::Ref<VXPageMarginsAndOrientation>& value) = 0;
    virtual bool marginsAndOrientationsPanelEnabled() = 0;
    // The page the margins are for, as laid out; none when not known (the
    // margins are then checked only for being measures).
    virtual std::optional<pf::Size> currentPageSizeForMargins() { return std::nullopt; }
};

class VXMarginsAndOrientationPanel {
public:
    enum class Margin { Top, Bottom, Outer, Inner };

    // The owner is not retained: it keeps the panel and outlives it.
    explicit VXMarginsAndOrientationPanel(VXMarginsAndOrientationPanelOwner& owner);
    ~VXMarginsAndOrientationPanel();
    VXMarginsAndOrientationPanel(const VXMarginsAndOrientationPanel&) = delete;
    VXMarginsAndOrientationPanel& operator=(const VXMarginsAndOrientationPanel&) = delete;

    // The name the panel's place on the screen is kept under.
    static const QString frameName;

    // Makes the window on the first call (centred, or where the user last
    // left it), adjusts, and brings it to the front.
    void showPanel();
    void adjust();

    // ---- the actions ----
    void facingPagesCheckbox();
    void portraitOrientationButton();
    void landscapeOrientationButton();
    void marginField(Margin margin);

    // ---- the controls, once shown; for the tests ----
    pf::ui::Window* panel() const { return panel_.get(); }
    VXCheckboxButton* facingPages() const { return facingPages_; }
    VXSquareButton* portraitButton() const { return portrait_; }
    VXSquareButton* landscapeButton() const { return landscape_; }
    pf::ui::TextField* field(Margin margin) const { return fields_[int(margin)]; }
    VXLabelView* outerMarginCaption() const { return outerCaption_; }
    VXLabelView* innerMarginCaption() const { return innerCaption_; }
    // Why the last margin typed was refused; empty once one is taken.
    VXLabelView* refusalLine() const { return refusal_; }

private:
    void loadPanel();
    void saveFrame() const;
    void restoreFrame();
    pf::Ref<VXPageMarginsAndOrientation> current() const;
    void showText(pf::ui::TextField* field, const QString& text);
    std::optional<double> typedPoints(const pf::ui::TextField* field, QString* refusal) const;
    void showRefusal(const QString& text);

    VXMarginsAndOrientationPanelOwner& owner_;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    pf::NotificationCenter::Token unitsObserver_{};
    std::unique_ptr<pf::ui::Window> panel_;
    VXCheckboxButton* facingPages_ = nullptr;
    VXSquareButton* portrait_ = nullptr;
    VXSquareButton* landscape_ = nullptr;
    pf::ui::TextField* fields_[4] = {};
    VXLabelView* outerCaption_ = nullptr;
    VXLabelView* innerCaption_ = nullptr;
    VXLabelView* refusal_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
