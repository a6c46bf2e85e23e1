#pragma once
// A drawn row of equal segments, each an icon and a title, one of them
// selected; mirrored in a right-to-left interface, dimmed while its window
// is not main.

#include "pf/ui/View.h"
#include "controls/images/VXControlImage.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXSegmentedControl : public pf::ui::View {
public:
    static constexpr size_t NotFound = size_t(-1);
    using Action = std::function<void(VXSegmentedControl&)>;

    explicit VXSegmentedControl(const pf::Rect& frame);

    void addItemWithIdentificationTitleIcon(const QString& identification, const QString& title,
                                            std::shared_ptr<const VXControlImage> icon);
    size_t itemCount() const { return items_.size(); }
    size_t indexOfItemWithIdentification(const QString& identification) const;
    // Without notifying; an identification no item has selects nothing.
    void selectItemWithIdentification(const QString& identification);
    QString selectedItemIdentification() const;
    size_t selectedItemIndex() const { return selected_; }
    void setSelectedItemIndexNotify(size_t index, bool notify);
    size_t hilightedItemIndex() const { return hilighted_; }
    void setHilightedItemIndex(size_t index);
    void setAction(Action action) { action_ = std::move(action); }

    pf::Rect rectForItemIndex(size_t index) const;
    size_t hitTestItem(pf::Point point) const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

    // A row of choices whose value is the chosen segment's title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    struct Item {
        QString identification;
        QString title;
        std::shared_ptr<const VXControlImage> icon;
    };
    void drawItem(const Item& item, const pf::Rect& rect, bool selected, bool hilighted, bool dark,
                  bool drawDisabled, pf::GraphicsContext& context) const;

    std::vector<Item> items_;
    size_t selected_ = NotFound;
    size_t hilighted_ = NotFound;
    bool rtlInterface_;
    Action action_;
};
