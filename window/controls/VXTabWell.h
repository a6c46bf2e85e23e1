#pragma once
// The small rounded box beside a margin ruler that shows one picture per
// tab type. A click on a picture makes its type the one a click on the
// ruler creates; a double click asks the delegate to fill the ruler with
// tabs of that type. Six slots, numbered 1 to 6 from the left.

#include "pf/ui/View.h"

#include <QString>

#include <cstdint>
#include <memory>

// The one type a tab dragged from a well carries: its string names the
// slot's type.
inline const QString VXTabPasteboardType = QStringLiteral("VXTabPasteboardType");

class VXTabWellDelegate {
public:
    virtual ~VXTabWellDelegate() = default;
    virtual void populateRulerWithTabOfType(int32_t typeValue) = 0;
};

class VXTabWell : public pf::ui::View {
public:
    static constexpr int32_t kSlotCount = 6;

    VXTabWell();
    explicit VXTabWell(const pf::Rect& frame);

    // Not owned.
    void setDelegate(VXTabWellDelegate* delegate) { delegate_ = delegate; }
    VXTabWellDelegate* delegate() const { return delegate_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The regular and reverse pictures face the other way; their types stay.
    void setIsRTL(bool rtl);
    bool isRTL() const { return isRTL_; }
    // A tab type value (0 to 6); a combo half shows as the combo slot.
    void setSelectedTabType(int32_t typeValue);
    int32_t selectedTabType() const { return selectedTabType_; }

    // The tab type of a slot: regular (2) for a number outside 1 to 6.
    static int32_t tabTypeForTabWellTabType(int32_t slot);
    // What a drag of the slot carries for VXTabPasteboardType; empty
    // outside 1 to 6.
    static QString pasteboardStringForSlot(int32_t slot);
    // The tab type a dragged string names, or -1 for a string of no slot.
    static int32_t tabTypeForPasteboardString(const QString& string);
    // The part of the bounds the slots share.
    pf::Rect activeBounds() const;
    // Where the slot's marker stands; (0, 0) for a number outside 1 to 6.
    pf::Point getTabPosition(int32_t slot) const;
    // The slot whose marker is nearest in x (the left one on a tie), or 0
    // outside the active bounds.
    int32_t hitTestTabWell(pf::Point point) const;
    // The picture a drag of the slot shows; none outside 1 to 6.
    std::unique_ptr<pf::GraphicsContext> getTabImage(int32_t slot, bool dark) const;
    // The name of the tab type a pointer over the point is shown, empty
    // where no slot's tip lies.
    QString toolTipForPoint(pf::Point point) const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    bool isDimmed() const;

    VXTabWellDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool isRTL_ = false;
    int32_t selectedTabType_ = 2;
};
