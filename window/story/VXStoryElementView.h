#pragma once
// One row of the story panes' lists, inside a table cell view. Two kinds:
// a compact row of 32 points (story points and the headers of character or
// location groups, a story point with an optional view under its title)
// and an element row of 140 points (a character or location with its
// picture, name, importance and comment). Both put a 16-point tag icon at
// the leading edge and the title with its marker bar; every rectangle
// mirrors in a right-to-left interface. Not flipped: "top" is the high-y
// edge.
//
// An editable row hosts the in-place title editor: a one-line rich-text
// field over its title.
//
// The same file holds the importance badge view and the icons the panes
// give characters, locations, story points and sorting types.

#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "controls/images/VXControlImage.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"

#include "pf/Dictionary.h"
#include "pf/ui/View.h"

#include <memory>

class VXImage;
class VXStoryElement;
class VXStoryPoint;
class VXTagSet;

// The row's eight rectangles; those a row type does not use stay zero.
struct VXStoryElementViewLayout {
    pf::Rect content;
    pf::Rect thumbnail;
    pf::Rect importance;
    pf::Rect commentCaption;
    pf::Rect comment;
    pf::Rect title;
    pf::Rect bottomView;
    pf::Rect tagIcon;
};

// Every rectangle of the layout mirrored within the bounds.
VXStoryElementViewLayout VXStoryElementViewLayoutFlippedInBounds(const VXStoryElementViewLayout& layout, pf::Rect bounds);

class VXStoryElementView : public pf::ui::View, public VXNewTableViewCellTitleEditControllerContentView {
public:
    enum Type : int32_t { Compact = 0, Element = 1 };

    VXStoryElementView();
    ~VXStoryElementView() override;

    static double rowHeightForType(int32_t type) { return type == Element ? 140 : 32; }
    // The indentation step the panes give their list view.
    static double indentForCollapsedView() { return 24; }

    double rowHeightForWidth(double) override { return rowHeightForType(type); }
    double minWidth() const override { return 170; }
    double textFontSize() const { return type == Element ? 14 : 12; }

    // From the enclosing table cell: left to right outside one.
    bool isRTL() const;
    // Selected and focused in a cell of the plain kind.
    bool drawSelected() const;

    pf::Ref<pf::Dictionary> titleTextAttributes(bool inverted) const;
    static pf::Ref<pf::Dictionary> captionTextAttributes(bool rtl, bool inverted);
    static pf::Ref<pf::Dictionary> commentTextAttributes(bool rtl, bool inverted);

    VXStoryElementViewLayout viewLayout(bool rtl) const;
    // One line, cut with "…" when too wide, centred vertically in the
    // rectangle; a marker other than "none" underlines the text with a
    // 2-point bar of its colour.
    static void drawString(pf::GraphicsContext& context, const QString& string, pf::Rect rect,
                           const pf::Dictionary* attributes, const VXMarkerType* marker, bool rtl);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void frameDidChange() override { positionSubviews(); }
    // The edit field over the title, the content view over the content
    // area, the bottom view under the title.
    void positionSubviews();

    // Whether the point (in the view) lies on the title; text only: on the
    // width of its words.
    bool hitTestTitle(pf::Point location, bool textOnly) const;

    // Made on the first request of an editable row; none otherwise.
    VXHooterView* editField() override;

    // Each takes the view into the row (replacing and dropping the previous
    // one); the same view again changes nothing; none removes it.
    void setContentView(std::unique_ptr<pf::ui::View> view);
    void setBottomView(std::unique_ptr<pf::ui::View> view);
    pf::ui::View* contentView() const { return contentView_; }
    pf::ui::View* bottomView() const { return bottomView_; }

    int32_t type = Compact;
    uint64_t rowIndex = 0;
    QString title;
    bool isSectionHeader = false;
    std::shared_ptr<const VXControlImage> tagIcon;
    pf::Ref<VXMarkerType> marker;
    pf::Ref<VXImage> thumbnail;
    QString thumbnailFallbackImageName;
    uint64_t importance = 0;
    QString comment;
    bool editable = false;
    bool enabled = true;
    // 0: the icon is centred on the title; otherwise the distance of its
    // centre from the top edge.
    double iconVerticalOffset = 0;

private:
    double titleHeight() const;
    void drawElementParts(pf::GraphicsContext& context, const VXStoryElementViewLayout& layout, bool inverted, bool rtl);
    void drawThumbnail(pf::GraphicsContext& context, pf::Rect rect);
    pf::ui::View* takeSubview(pf::ui::View* old, std::unique_ptr<pf::ui::View> view);

    VXHooterView* editField_ = nullptr;
    pf::ui::View* contentView_ = nullptr;
    pf::ui::View* bottomView_ = nullptr;
};

// The importance as a numbered disc in the story-point details colour,
// centred in the view.
class VXImportanceIndicator : public pf::ui::View {
public:
    using pf::ui::View::View;
    uint64_t importance() const { return importance_; }
    void setImportance(uint64_t importance);
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    uint64_t importance_ = 0;
};

// An image of the tag store (or any decoded image) as an interface image of
// its own size.
std::shared_ptr<const VXControlImage> VXControlImageWithImage(pf::Ref<VXImage> image);

std::shared_ptr<const VXControlImage> VXDefaultStoryCharacterIcon();   // "icon_16_story_character"
std::shared_ptr<const VXControlImage> VXDefaultStoryLocationIcon();    // "icon_16_story_location"
// The tag store's image of the first tag (in the set's order) that has one;
// else the default icon of the kind.
std::shared_ptr<const VXControlImage> VXStoryCharacterIcon(const VXStoryElement* character);
std::shared_ptr<const VXControlImage> VXStoryLocationIcon(const VXStoryElement* location);
std::shared_ptr<const VXControlImage> VXStoryPointIcon(const VXStoryPoint* point);   // else "icon_16_story_point"
// The sorting's image in the current appearance; none for an unknown value.
std::shared_ptr<const VXControlImage> VXStorySortingTypeIcon(const VXStorySortingType* sortingType);
