#pragma once
// The bar of tabs at the top of a document window's side pane, one tab a
// pane (outline, story, index). Clicking a tab selects it and puts that
// pane's view into the pane area below. The tabs share the width equally;
// when the widest label does not fit, the header gives up paddings, then the
// gap beside the icon, then font size in half points, and at last shows the
// icons alone.

#include "window/controls/VXDocumentAuxHeaderDelegate.h"
#include "attributes/colors/VXFColor.h"
#include "controls/images/VXControlImage.h"

#include "pf/TextLabel.h"
#include "pf/ui/View.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class VXDocumentAuxHeader;

// One tab.
class VXDocumentAuxHeaderItem {
public:
    static std::unique_ptr<VXDocumentAuxHeaderItem> auxHeaderItemWithIdentificationViewLocalizedNameIcon(
        const QString& identification, std::unique_ptr<pf::ui::View> view, const QString& localizedName,
        std::shared_ptr<const VXControlImage> icon);

    // Selects the tab and is saved with the document's window state.
    QString identification() const { return identification_; }
    QString localizedName() const { return localizedName_; }
    // Drawn as a mask in the tab's colour; none is an icon of no width.
    const VXControlImage* icon() const { return icon_.get(); }
    // The pane's view, wherever it is now.
    pf::ui::View* view() const { return shownView_ ? shownView_ : keptView_.get(); }

private:
    friend class VXDocumentAuxHeader;
    QString identification_;
    QString localizedName_;
    std::shared_ptr<const VXControlImage> icon_;
    // Kept here while the tab is not selected, in the pane area while it is.
    std::unique_ptr<pf::ui::View> keptView_;
    pf::ui::View* shownView_ = nullptr;
};

// What the layout of a tab gives its parts, in points.
struct VXAuxHeaderItemMetrics {
    double leadingPadding = 12;
    double trailingPadding = 12;
    double fontSize = 13;        // 0: icons only
    double gap = 4;              // between icon and label
    double labelLift = 2;
};

class VXDocumentAuxHeader : public pf::ui::View {
public:
    static constexpr int64_t kNoItem = -1;

    VXDocumentAuxHeader(const pf::Rect& frame, bool rtlInterface);
    ~VXDocumentAuxHeader() override;

    void setDelegate(VXDocumentAuxHeaderDelegate* delegate) { delegate_ = delegate; }
    // The area that receives the selected tab's view.
    void setContentPane(pf::ui::View* pane) { contentPane_ = pane; }
    pf::ui::View* contentPane() const { return contentPane_; }

    // The selection stays as it is.
    void setItems(std::vector<std::unique_ptr<VXDocumentAuxHeaderItem>> items);
    size_t itemCount() const { return items_.size(); }
    const VXDocumentAuxHeaderItem* itemAtIndex(size_t index) const;

    pf::Rect rectForItemIndex(uint64_t index) const;
    int64_t hitTestItem(pf::Point point) const;

    int64_t selectedItemIndex() const { return selectedItemIndex_; }
    void setSelectedItemIndex(int64_t index, bool notify = false);
    // 0 when no item has it.
    uint64_t indexOfItemWithID(const QString& identification) const;
    void selectItemWithID(const QString& identification);
    // Empty while nothing is selected.
    QString selectedItemID() const;
    int64_t hilightedItemIndex() const { return hilightedItemIndex_; }
    void setHilightedItemIndex(int64_t index);

    // Twenty-one points a tab, less one: the side pane is never narrower.
    uint64_t minWidthForView() const;

    static VXFColor contentColorWithSelected(bool selected, bool hilighted, bool darkMode, bool drawDisabled);
    static pf::TextLabel::Run textAttributesWithFontSize(double fontSize, bool selected, bool hilighted, bool darkMode,
                                                         bool drawDisabled);
    // The item whose label is widest at 13 points bold; the earlier on equal
    // widths; none without items.
    const VXDocumentAuxHeaderItem* maxWidthItem() const;
    static double itemWidth(const VXDocumentAuxHeaderItem& item, const VXAuxHeaderItemMetrics& metrics);
    VXAuxHeaderItemMetrics effectiveItemMetrics() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    void drawItem(const VXDocumentAuxHeaderItem& item, const pf::Rect& rect, const VXAuxHeaderItemMetrics& metrics,
                  bool selected, bool hilighted, bool drawDisabled, bool darkMode, pf::GraphicsContext& context) const;
    // The window can be the main window and is not.
    bool drawsInactive() const;

    VXDocumentAuxHeaderDelegate* delegate_ = nullptr;
    pf::ui::View* contentPane_ = nullptr;
    int64_t selectedItemIndex_ = kNoItem;
    int64_t hilightedItemIndex_ = kNoItem;
    bool rtlInterface_;
    std::vector<std::unique_ptr<VXDocumentAuxHeaderItem>> items_;
};
