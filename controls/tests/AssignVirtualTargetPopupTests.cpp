// The popup of the IDs only references use: its items for maps with and
// without such IDs, and the ID it answers for each choice.

#include "controls/popups/VXAssignVirtualTargetPopup.h"

#include "pf/String.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a document's map with a fixed list of keys, answered in the order given, which
// lets the test see that the popup does not sort them.
class VirtualTargets : public VXXRefMap {
public:
    explicit VirtualTargets(std::vector<QString> keys) : keys_(std::move(keys)) {}
    std::vector<QString> allVirtualTargetKeys() const override { return keys_; }

private:
    std::vector<QString> keys_;
};

QStringList titlesOf(const VXAssignVirtualTargetPopup& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i)
        titles << popup.itemAtIndex(i)->title;
    return titles;
}

} // namespace

TEST(AssignVirtualTargetPopup, OffersTheMapsVirtualTargetsInItsOrderAndIsDisabledWithoutAny)
{
    uitest::application();
    VXAssignVirtualTargetPopup popup(pf::makeRect(0, 0, 180, 20));
    struct Case {
        const char* what;
        pf::Ref<VXXRefMap> map;
        QStringList titles;
    };
    // The one popup is set up for each case in turn, so the order matters: the last case leaves
    // the two targets in place for the selections made after the loop.
    const Case cases[] = {
        {"no map", nullptr, {"Assign Virtual Target"}},
        {"no virtual target", pf::make<VirtualTargets>(std::vector<QString>{}), {"Assign Virtual Target"}},
        {"two, not sorted", pf::make<VirtualTargets>(std::vector<QString>{"tide", "harbour"}),
         {"Assign Virtual Target", "tide", "harbour"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup.setupWithXRefMap(c.map.get());
        EXPECT_EQ(titlesOf(popup), c.titles) << "a second set-up kept the items of the first";
        // The heading alone makes one title, which leaves the popup disabled; with two targets
        // there are three.
        EXPECT_EQ(popup.isEnabled(), c.titles.size() > 1);
        EXPECT_EQ(popup.indexOfSelectedItem(), 0);
        EXPECT_TRUE(popup.targetID().isNull());
    }
    // The heading takes index 0, so the key at position 1 of the map, "harbour", is item 2.
    popup.selectItemAtIndex(2);
    EXPECT_EQ(popup.targetID(), "harbour");
    popup.selectItemAtIndex(1);
    EXPECT_EQ(popup.targetID(), "tide");
    popup.selectItemAtIndex(0);
    EXPECT_TRUE(popup.targetID().isEmpty());
}
