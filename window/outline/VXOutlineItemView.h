#pragma once
// One row of the outline pane: the title (its marker as a coloured
// underline), an optional remark under it with a thin bar beside it, and the
// tag icon at the trailing edge, indented by the row's level; the view also
// measures the height a row needs in a width before any view exists. Every
// horizontal position mirrors in a right-to-left pane. Not flipped: "top"
// is the high-y edge.
//
// An editable row view hosts the in-place title editor: its rich-text field
// lies over the title.

#include "window/outline/VXNewTableViewCellTitleEditController.h"
#include "window/outline/VXOutlineItem.h"

// The metrics hold the tag icon itself.
#include "attributes/values/VXImageDecoding.h"

#include "pf/AttributedString.h"
#include "pf/ui/View.h"

// The row's measures at an outline font size, in points.
struct VXOutlineItemMetrics {
    static double indentWidth(double fontSize);
    static double trailingReserve(bool hasTagIcon) { return hasTagIcon ? 32 : 16; }
    static double topGap(double fontSize, bool isSectionHeader);
    static double bottomGap(double fontSize, bool isSectionHeader);
    static double remarkGap(double fontSize);
    static constexpr double kMinWidth = 60;
};

class VXHooterView;

class VXOutlineItemView : public pf::ui::View, public VXNewTableViewCellTitleEditControllerContentView {
public:
    VXOutlineItemView();
    ~VXOutlineItemView() override;

    static pf::Ref<pf::AttributedString> titleAttributedStringWithTitle(const QString& title, double fontSize,
                                                                        bool isSectionHeader, VXMarkerType* marker,
                                                                        bool selected, bool isRTL, bool darkMode);
    static pf::Ref<pf::AttributedString> commentAttributedStringWithComment(const QString& comment, double fontSize,
                                                                            bool selected, bool isRTL, bool darkMode);
    static double heightForViewWithTitle(const QString& title, const QString& comment, const VXImage* tagIcon, int32_t type,
                                         double width, double fontSize, bool singleLineTitle);

    // A horizontal range: location and width.
    struct Zone {
        double start = 0;
        double width = 0;
    };
    Zone textZone() const;
    pf::Rect titleRect() const;
    pf::Rect commentRect() const;
    pf::Rect tagIconRect() const;
    // Where the disclosure control or the row's icon goes, for an image of that size.
    pf::Rect iconRectForImageSize(pf::Size size) const;
    double iconVerticalCenter() const;
    double minWidth() const override { return VXOutlineItemMetrics::kMinWidth; }
    // The title's field, made on the first request of an editable view (none
    // otherwise): one paragraph, plain text for a bookmark's name, the
    // outline's font and size unless the text's own are wanted.
    VXHooterView* editField() override;
    // The height the row needs at the width with the field's text as title.
    double rowHeightForWidth(double width) override;
    void frameDidChange() override;
    // Whether the point (in the view) is on the title; text only: on the
    // width its words take, at the trailing edge in a right-to-left row.
    bool hitTestTitle(pf::Point location, bool textOnly) const;
    // "outline_structure_disclosure_" with "open" or "closed" and "ltr" or "rtl".
    QString disclosureButtonImageName() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // The row's title or remark in its current style.
    pf::Ref<pf::AttributedString> attributedTitle(bool darkMode) const;
    pf::Ref<pf::AttributedString> attributedComment(bool darkMode) const;

    bool editable = false;
    bool hasSubnodes = false;
    bool isExpanded = false;
    bool plainTextEditing = false;
    // The field shows the title in the outline's font and size.
    bool forcesOutlineFont = true;
    bool singleLineTitle = false;
    bool drawsSelected = false;
    int32_t type = VXOutlineItemStructureElement;
    uint64_t rowIndex = 0;
    QString title;
    QString comment;
    pf::Ref<VXImage> tagIcon;
    pf::Ref<VXMarkerType> marker;
    double fontSize = 13;
    double iconVerticalOffset = 0;   // 0: computed

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl) { isRTL_ = rtl; }

private:
    bool isSectionHeader() const { return type == VXOutlineItemSectionHeader; }
    double remarkBlockHeight() const;
    bool isRTL_ = false;
    VXHooterView* editField_ = nullptr;
};
