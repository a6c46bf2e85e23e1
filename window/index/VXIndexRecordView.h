#pragma once
// One index record as a row of a record list, inside a table cell view: the
// record's tag icon at the leading edge, its name (italic for an alias,
// underlined by its marker's colour), and a small popup button with an
// ellipsis at the trailing edge; an expanded row shows a content view in
// place of the name. Rectangles mirror in a right-to-left row. Not flipped:
// "top" is the high-y edge.
//
// An editable row hosts the in-place name editor: a one-line rich-text
// field over the name.

#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "controls/images/VXControlImage.h"

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Dictionary.h"
#include "pf/ui/View.h"

#include <memory>

class VXFlatPopupButton;
class VXIndexRecord;

struct VXIndexRecordViewLayout {
    pf::Rect icon;
    pf::Rect content;
    pf::Rect title;
    pf::Rect editField;
    pf::Rect popup;
};

class VXIndexRecordView : public pf::ui::View, public VXNewTableViewCellTitleEditControllerContentView {
public:
    VXIndexRecordView();
    ~VXIndexRecordView() override;

    static double rowHeightForCollapsedView() { return 32; }
    static double indentForCollapsedView() { return 24; }
    double rowHeightForWidth(double) override { return rowHeightForCollapsedView(); }
    double minWidth() const override { return 60; }

    VXIndexRecordViewLayout layout(bool rtl) const;
    void positionSubviews();
    void frameDidChange() override { positionSubviews(); }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // Selected and focused in a cell of the plain kind.
    bool drawSelected() const;
    // From the enclosing table cell: left to right outside one.
    bool isRTL() const;
    pf::Ref<pf::Dictionary> recordNameTextAttributes(bool highlighted) const;
    // Whether the point (in the view) lies on the title.
    bool hitTestTitle(pf::Point location) const;

    // Made on the first request of an editable row, then kept; none otherwise.
    VXHooterView* editField() override;

    // Takes the view into the content area, replacing the previous one.
    void setContentView(std::unique_ptr<pf::ui::View> view);
    pf::ui::View* contentView() const { return contentView_; }
    VXFlatPopupButton* popupButton() const { return popupButton_; }

    // Name, alias flag, icon and marker of the record.
    void setRecord(const VXIndexRecord* record);

    QString title;
    bool isAlias = false;
    bool editable = false;
    bool enabled = true;
    uint64_t rowIndex = 0;
    std::shared_ptr<const VXControlImage> tagIcon;
    pf::Ref<VXMarkerType> marker;
    // 0: the icon is centred; otherwise the distance of its centre from the top.
    double iconVerticalOffset = 0;

private:
    void setupButton();

    VXHooterView* editField_ = nullptr;
    pf::ui::View* contentView_ = nullptr;
    VXFlatPopupButton* popupButton_ = nullptr;
};

// The image of the record's first tag that has one, else the default record image.
std::shared_ptr<const VXControlImage> VXIndexRecordIcon(const VXIndexRecord* record);
