#pragma once
// The base of the popovers that edit a set of character, paragraph or
// section attributes (an attributes pane and a style pane): shown next to a
// rectangle of a view, over the palettes, once at a time. A subclass makes
// the content view; the flags say what it offers.

#include "ui/controls/popovers/VXPopover.h"

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class VXAttributesPopover {
public:
    virtual ~VXAttributesPopover();

    bool noStyle() const { return noStyle_; }
    void setNoStyle(bool flag) { noStyle_ = flag; }
    bool supportsNullStyle() const { return supportsNullStyle_; }
    void setSupportsNullStyle(bool flag) { supportsNullStyle_ = flag; }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }
    void setSupportsNullAttributes(bool flag) { supportsNullAttributes_ = flag; }
    QString nullStyleName() const { return nullStyleName_; }
    void setNullStyleName(const QString& name) { nullStyleName_ = name; }

    // Shows the content at that rectangle of the view; nothing while shown.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    bool isShown() const { return popover_ && popover_->isShown(); }
    void dismiss();
    // Called once the popover has gone, whatever closed it.
    void setClosedBlock(std::function<void()> block) { closedBlock_ = std::move(block); }

protected:
    // The view the popover shows, made for each showing.
    virtual std::unique_ptr<pf::ui::View> makeContentView() = 0;

private:
    std::unique_ptr<VXPopover> popover_;
    std::function<void()> closedBlock_;
    bool noStyle_ = false;
    bool supportsNullStyle_ = false;
    bool supportsNullAttributes_ = false;
    QString nullStyleName_;
};
