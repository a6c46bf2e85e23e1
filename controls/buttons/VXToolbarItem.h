#pragma once
// An item of the document window's toolbar: an identifier, the label shown
// under it and in the customisation sheet, and the view the toolbar places.
// The toolbar asks each item to validate; an item whose view is a toolbar
// item view lets the view decide (it asks whoever would take its action),
// any other item asks its own validation, enabled without one.

#include "controls/buttons/VXToolbarItemContentView.h"

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class VXToolbarItem {
public:
    VXToolbarItem(QString identifier, std::unique_ptr<pf::ui::View> view)
        : identifier_(std::move(identifier)), view_(std::move(view))
    {
    }

    QString identifier() const { return identifier_; }
    QString label() const { return label_; }
    void setLabel(const QString& label) { label_ = label; }
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& text);
    // The view, while the item holds it; the toolbar takes it to place it.
    pf::ui::View* view() const { return placedView_ ? placedView_ : view_.get(); }
    std::unique_ptr<pf::ui::View> takeView();
    // A view of another kind is enabled by this, with no validation always.
    void setValidation(std::function<bool()> validation) { validation_ = std::move(validation); }

    void validate();
    bool isEnabled() const;

private:
    VXToolbarItemContentView* contentView() const { return dynamic_cast<VXToolbarItemContentView*>(view()); }

    QString identifier_;
    QString label_;
    QString toolTip_;
    std::unique_ptr<pf::ui::View> view_;
    pf::ui::View* placedView_ = nullptr;
    std::function<bool()> validation_;
    bool enabled_ = true;
};
