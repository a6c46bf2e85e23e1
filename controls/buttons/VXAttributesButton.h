#pragma once
// The button with which inspectors and style editors show a set of
// attributes: an icon, then a framed field with the style's name, the
// description of what differs from the style, and a pop-up arrow. A press
// on the field opens the subclass's attributes popover next to it. The
// action is sent when the attributes change with notification, not by the
// press. A subclass supplies the popover, the icon and the texts.

#include "controls/images/VXControlImage.h"
#include "controls/popovers/VXAttributesPopover.h"

#include "pf/Dictionary.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VXStyleEnvironment;

class VXAttributesButton : public pf::ui::View {
public:
    using Action = std::function<void(VXAttributesButton& sender)>;

    explicit VXAttributesButton(const pf::Rect& frame);
    ~VXAttributesButton() override;

    void setAction(Action action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    VXStyleEnvironment* styleEnvironment() const { return styleEnvironment_; }
    void setStyleEnvironment(VXStyleEnvironment* environment);

    // A copy of the attributes shown.
    pf::Ref<pf::Dictionary> attributes() const;
    void setAttributes(const pf::Dictionary* attributes) { setAttributesNotify(attributes, false); }
    void setAttributesNotify(const pf::Dictionary* attributes, bool notify);

    bool supportsNullStyle() const { return supportsNullStyle_; }
    void setSupportsNullStyle(bool flag) { supportsNullStyle_ = flag; }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }
    void setSupportsNullAttributes(bool flag) { supportsNullAttributes_ = flag; }
    bool noStyle() const { return noStyle_; }
    void setNoStyle(bool flag) { noStyle_ = flag; }
    QString nullStyleName() const { return nullStyleName_; }
    void setNullStyleName(const QString& name) { nullStyleName_ = name; }
    bool showingPopover() const { return showingPopover_; }
    void setShowingPopover(bool showing);

    // "Style, description", the style alone, or (with no style) the description.
    QString buttonTitle() const;
    // The bounds less the icon's 32 points at the left.
    pf::Rect buttonFrame() const;
    // Made on first use with the button's flags.
    VXAttributesPopover* popover();
    void presentPopover();
    // Lets the popover go (the next presentation makes a new one).
    void dismissPopover();

    // What a subclass supplies; each throws std::logic_error naming itself
    // ("… not implemented by subclass") in the base.
    virtual std::unique_ptr<VXAttributesPopover> makePopover();
    virtual std::shared_ptr<const VXControlImage> attributesButtonIcon() const;
    virtual QString styleName() const;
    // What differs from the style, none when nothing does.
    virtual std::optional<QString> attributesDescription() const;
    virtual QString buttonCaption() const;

    bool acceptsFirstMouse() const { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

    // A pop-up whose value is the style it shows.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    void drawContent(pf::GraphicsContext& context);

    Action action_;
    bool enabled_ = true;
    bool clickHilight_ = false;
    VXStyleEnvironment* styleEnvironment_ = nullptr;
    pf::Ref<pf::MutableDictionary> attributes_;
    bool supportsNullStyle_ = false;
    bool supportsNullAttributes_ = false;
    bool noStyle_ = false;
    QString nullStyleName_;
    bool showingPopover_ = false;
    std::unique_ptr<VXAttributesPopover> popover_;
};
