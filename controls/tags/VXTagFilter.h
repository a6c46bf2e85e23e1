#pragma once
// The button that filters a list by tags: a press opens a menu of
// "<any or no tag>" and the tags its owner's items use, each shown as its
// badge, in which any number of them can be checked; the owner then shows
// only the items whose tags match. The button's tag picture shows whether
// it filters, by one tag or by several. The owner is asked for its tags
// once and again only after reloadRepertoire, and is told of each choice.
//
// It is dimmed while disabled and in a window that could be main but is
// not; it redraws when its window becomes or stops being the main one.

#include "attributes/values/VXTagSet.h"

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>

class VXTagFilter;

class VXTagFilterOwner {
public:
    virtual ~VXTagFilterOwner() = default;
    // The tags the menu offers, in the order shown.
    virtual pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter& filter) = 0;
    // The user changed the filter's tag set.
    virtual void tagFilterChanged(VXTagFilter& filter) = 0;
};

class VXTagFilter : public pf::ui::View {
public:
    explicit VXTagFilter(const pf::Rect& frame);

    VXTagFilterOwner* owner() const { return owner_; }
    void setOwner(VXTagFilterOwner* owner) { owner_ = owner; }

    // The chosen tags; none or an empty set lets every item through.
    VXTagSet* tagSet() const { return tagSet_.get(); }
    // Does not tell the owner.
    void setTagSet(pf::Ref<VXTagSet> tagSet);
    // The owner's tags as last asked for (asked now when not yet known).
    VXTagSet* tagRepertoire();
    // The owner's items' tags changed: the next menu asks again.
    void reloadRepertoire() { tagRepertoire_ = nullptr; }

    // The menu's picture of a tag: its badge at size 13, without arrow,
    // with the tag's icon when the tag store has one; 20 high.
    static std::shared_ptr<pf::GraphicsContext> tagImageForTag(const VXTag* tag);
    // The menu as a press shows it, made afresh from the set and the
    // repertoire.
    std::unique_ptr<pf::ui::Menu> popupMenu();
    // A choice in the menu: a tag toggles, the first item clears the set.
    void tagMenuAction(const pf::ui::MenuItem& item);

    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The menu works in modal panels too.
    bool worksWhenModal() const { return true; }

    // "tag_filter_off" with no tag chosen, "tag_filter_on_single" with one,
    // "tag_filter_on_multiple" with more.
    QString filterImageName() const;
    // Disabled, or in a window that could be main but is not.
    bool drawsDimmed() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    void drawImage(pf::GraphicsContext& context) const;

    VXTagFilterOwner* owner_ = nullptr;
    pf::Ref<VXTagSet> tagSet_;
    pf::Ref<VXTagSet> tagRepertoire_;
    bool enabled_ = true;
    bool clickHilight_ = false;
};
