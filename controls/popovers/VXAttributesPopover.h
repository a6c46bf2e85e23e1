#pragma once
// The base of the popovers that edit a free-standing set of character,
// paragraph or section attributes (a dictionary by attribute key): an
// attributes pane the subclass makes, above a style pane with the style name
// combo and the buttons that save the overrides into the style, make a new
// style and delete the style. Shown next to a rectangle of a view, over the
// palettes, once at a time. Every accepted change calls the apply block at
// once; closing changes nothing more and calls the closed block.

#include "controls/popovers/VXPopover.h"

#include "pf/Dictionary.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class VXBlockBasedButton;
class VXStyleEnvironment;
class VXStyleNameCombo;

class VXAttributesPopover {
public:
    static constexpr double StylePaneHeight = 56;

    VXAttributesPopover();
    virtual ~VXAttributesPopover();
    VXAttributesPopover(const VXAttributesPopover&) = delete;
    VXAttributesPopover& operator=(const VXAttributesPopover&) = delete;

    bool noStyle() const { return noStyle_; }
    void setNoStyle(bool flag) { noStyle_ = flag; }
    bool supportsNullStyle() const { return supportsNullStyle_; }
    void setSupportsNullStyle(bool flag) { supportsNullStyle_ = flag; }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }
    void setSupportsNullAttributes(bool flag) { supportsNullAttributes_ = flag; }
    QString nullStyleName() const { return nullStyleName_; }
    void setNullStyleName(const QString& name) { nullStyleName_ = name; }

    VXStyleEnvironment* styleEnvironment() const { return styleEnvironment_; }
    void setStyleEnvironment(VXStyleEnvironment* environment) { styleEnvironment_ = environment; }
    // The edited attributes.
    pf::MutableDictionary* attributes() const { return attributes_.get(); }
    // Replaces the attributes (a copy) and adjusts; with apply also calls
    // the apply block.
    void setAttributesApply(const pf::Dictionary* attributes, bool apply);
    void setAttributes(const pf::Dictionary* attributes) { setAttributesApply(attributes, false); }
    // Merges the pairs, adjusts and calls the apply block; ignored until the
    // popover has been shown.
    void addAttributes(const pf::Dictionary* attributes);
    // Called after each accepted change, with the popover's attributes.
    void setApplyBlock(std::function<void()> block) { applyBlock_ = std::move(block); }

    // Shows the content at that rectangle of the view; nothing while shown.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    bool isShown() const { return popover_ && popover_->isShown(); }
    void dismiss();
    // Called once the popover has gone, whatever closed it.
    void setClosedBlock(std::function<void()> block) { closedBlock_ = std::move(block); }
    VXPopover* popover() const { return popover_.get(); }

    // The panes of the content shown last; none before the first showing.
    pf::ui::View* surface() const { return surface_; }
    bool surfaceLoaded() const { return surface_ != nullptr; }
    VXStyleNameCombo* styleNameCombo() const { return styleNameCombo_; }
    VXBlockBasedButton* saveStyleButton() const { return saveStyleButton_; }
    VXBlockBasedButton* newStyleButton() const { return newStyleButton_; }
    VXBlockBasedButton* deleteStyleButton() const { return deleteStyleButton_; }

    // What a subclass supplies; each throws std::logic_error naming itself
    // ("… not implemented by subclass") in the base.
    virtual void adjust();
    virtual void saveStyleButtonAction();
    virtual void newStyleButtonAction();
    virtual void deleteStyleButtonAction();
    virtual void styleNameComboAction();

protected:
    // Ends typing in the popover's window, so a field being typed in
    // commits its value now.
    void endEditing();
    // The attributes pane, made for each showing.
    virtual std::unique_ptr<pf::ui::View> makeAttributesPane() = 0;
    // Called once the content of a showing exists, before the first adjust.
    virtual void awakeFromNib() {}

private:
    std::unique_ptr<pf::ui::View> makeSurface();
    void addStylePane(pf::ui::View& surface, double top, double width);

    pf::Ref<pf::MutableDictionary> attributes_;
    VXStyleEnvironment* styleEnvironment_ = nullptr;
    std::function<void()> applyBlock_;
    std::function<void()> closedBlock_;
    bool acceptsChanges_ = false;
    std::unique_ptr<VXPopover> popover_;
    pf::ui::View* surface_ = nullptr;
    VXStyleNameCombo* styleNameCombo_ = nullptr;
    VXBlockBasedButton* saveStyleButton_ = nullptr;
    VXBlockBasedButton* newStyleButton_ = nullptr;
    VXBlockBasedButton* deleteStyleButton_ = nullptr;
    bool noStyle_ = false;
    bool supportsNullStyle_ = false;
    bool supportsNullAttributes_ = false;
    QString nullStyleName_;
};
