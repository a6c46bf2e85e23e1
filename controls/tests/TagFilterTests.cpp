// The tag filter button: the menu of its owner's tags (badges, checks, the
// repertoire asked for once until reloaded), choices that toggle the set and
// tell the owner, the tag picture it draws for none, one and several tags,
// dimming, the press that opens the menu, and a right-to-left interface.

#include "controls/tags/VXTagFilter.h"
#include "controls/tests/MarkerControlsTestSupport.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/tags/VXTagRendering.h"

#include "libraries/tags/VXTagManager.h"
#include "structures/objects/VXImageCodecImp.h"
#include "attributes/values/VXImageDecoding.h"
#include "platform/testing/TestSupport.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using markertest::markerPixelAt;
using markertest::pressMoveRelease;
using pf::makeRect;

namespace {

// SetUp stores the value and the icon under this identifier and TearDown deletes by it, while
// menus and sets know the tag by its value. The two constants must keep describing the same tag.
const QString kFilterTagIconID = QStringLiteral("tag-filter-test-icon");
const QString kFilterTagIconValue = QStringLiteral("filter-test-pictured");

QByteArray filterTagIconPNG(int side)
{
    // The loop below fills side * side consecutive 32-bit words, so it relies on rows that follow
    // one another without padding; for side 16 that is 256 words. The alpha byte 0xFF makes each
    // pixel opaque.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(side, side, pf::Size{double(side), double(side)});
    for (int i = 0; i < side * side; ++i)
        reinterpret_cast<uint32_t*>(bitmap->bitmapData())[i] = 0xFF808080u;
    return VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
}

pf::Ref<VXTagSet> tagsOf(const QStringList& values)
{
    // An empty list gives a set without tags, not a null set. The picture test relies on this for
    // its case with no tags, and the order of the values is the order in which they are added.
    auto array = pf::MutableArray::create();
    for (const QString& value : values)
        array->addObject(VXTag::tagWithValue(value));
    return VXTagSet::tagSetWithTags(array.get());
}

QStringList valuesOf(const VXTagSet* set)
{
    // A null set and an empty one both come back as an empty list, so a test that cares about the
    // difference has to look at the pointer as well. The elements are cast unchecked and must be
    // VXTag objects.
    QStringList values;
    if (set)
        for (const auto& tag : *set->tags())
            values << static_cast<const VXTag*>(tag.get())->value();
    return values;
}

// With these three tags the menu has five items: "<any or no tag>" at 0, a separator at 1, then
// draft, the pictured tag and sea at 2, 3 and 4. The item numbers in the tests below depend on
// this order.
struct CountingOwner : VXTagFilterOwner {
    pf::Ref<VXTagSet> tags = tagsOf({"draft", kFilterTagIconValue, "sea"});
    int asked = 0;
    int told = 0;
    pf::Ref<VXTagSet> toldSet;
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter&) override
    {
        ++asked;
        return tags;
    }
    void tagFilterChanged(VXTagFilter& filter) override
    {
        ++told;
        // Holds a reference to the set as it is at the moment of the call. Comparing it with the
        // filter's set later shows whether the change was made before the owner was told.
        toldSet = pf::Ref<VXTagSet>(filter.tagSet());
    }
};

// A custom tag with an icon in a tags library of the test's own, and the
// process's tag store made to look at it (and away again afterwards).
class TagFilter : public ::testing::Test {
protected:
    // The members folder_ and data_ are constructed before SetUp runs, so XDG_DATA_HOME already
    // points into the temporary folder when the store is touched here.
    void SetUp() override
    {
        uitest::application();
        // Comes before the icon is made, because filterTagIconPNG encodes through the shared
        // codec.
        VXImageCodecImp::registerShared();
        VXTagManager* store = VXTagManager::sharedManager();
        store->setAssetAccessor(nullptr);
        store->setCustomTagValueForTagIdentification(kFilterTagIconValue, kFilterTagIconID);
        store->setCustomTagImageForTagIdentification(filterTagIconPNG(16), kFilterTagIconID);
        // Drops whatever the store cached before this test, so that lookups by value find the tag
        // just written.
        store->clearCache();
    }
    // Runs before the members are destroyed, so the deletion still happens with the temporary data
    // folder in force.
    void TearDown() override
    {
        VXTagManager::sharedManager()->deleteCustomTagWithIdentification(kFilterTagIconID);
        VXTagManager::sharedManager()->setAssetAccessor(nullptr);
        VXTagManager::sharedManager()->clearCache();
        // Undoes the dark or light override of the picture test, even when a failed ASSERT ended
        // that test early.
        pf::ui::Appearance::clearOverride();
    }

    // Must stay declared before data_, whose initialiser asks for its path. Destruction goes the
    // other way round: the environment is restored first, then the folder is removed.
    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
};

// A window near the screen's top (room for the menu below the button)
// holding one filter of 28 × 22 at (20, 20).
struct TagFilterWindow {
    explicit TagFilterWindow(VXTagFilterOwner* owner) : window(makeRect(100, 500, 120, 80), pf::ui::Window::Titled)
    {
        // The content view takes over the filter through the unique_ptr; the pointer kept here is
        // a borrowed one, valid as long as the window keeps the view.
        filter = static_cast<VXTagFilter*>(
            window.contentView()->addSubview(std::make_unique<VXTagFilter>(makeRect(20, 20, 28, 22))));
        filter->setOwner(owner);
        window.makeKeyAndShow();
        uitest::settle(0.1);
    }
    pf::ui::Window window;
    VXTagFilter* filter = nullptr;
};

// What the next menu to open shows and where, then the keys typed into it
// (none: Escape).
struct TagMenuWatch {
    // Stays false when no popup is active at the moment of the look; geometry and items mean
    // something only when this is true.
    bool opened = false;
    QRect geometry;
    int items = 0;
};

// Has to be called before the press, since it looks once, 150 ms after the call. The watch is held
// by pointer and must live until then, so callers keep the event loop running for longer than
// that; the keys are copied.
void typeIntoNextTagMenu(TagMenuWatch* watch, QList<Qt::Key> keys)
{
    QTimer::singleShot(150, [watch, keys] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        watch->opened = true;
        watch->geometry = menu->geometry();
        watch->items = int(menu->actions().size());
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
        // Dismisses a menu that was only to be looked at, so that it doesn't stay open into the
        // next case.
        if (keys.isEmpty())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
}

int imageWidth(pf::GraphicsContext& image) { return cairo_image_surface_get_width(cairo_get_target(image.cairoContext())); }
int imageHeight(pf::GraphicsContext& image) { return cairo_image_surface_get_height(cairo_get_target(image.cairoContext())); }

// The 20 × 16 picture stands at (4, 3) in the 28 × 22 button: a point of
// the tag's body, its eyelet, and the rim of the second tag behind it.
constexpr int kBodyX = 4 + 12, kBodyY = 3 + 7;
// The picture is centred: (28 - 20) / 2 = 4 and (22 - 16) / 2 = 3. That puts the eyelet's probe at
// (9, 9), the body's at (16, 10) and the rim's at (23, 13) in the button.
constexpr int kEyeletX = 4 + 5, kEyeletY = 3 + 6;
constexpr int kBackX = 4 + 19, kBackY = 3 + 10;

} // namespace

TEST_F(TagFilter, TheMenuListsTheOwnersTagsAsBadgesAndAsksForThemOnlyUntilReloaded)
{
    CountingOwner owner;
    VXTagFilter filter(makeRect(0, 0, 28, 22));
    filter.setOwner(&owner);
    // One tag in the set is enough to take the check from "<any or no tag>", and it puts one on
    // the last item, where i is 2 in the loop below.
    filter.setTagSet(tagsOf({"sea"}));
    auto menu = filter.popupMenu();
    const auto& items = menu->items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->title, "<any or no tag>");
    EXPECT_EQ(items[0]->state, pf::ui::ItemState::Off);
    // The absence of an object tells this item from the tag items, which carry their tag here.
    EXPECT_FALSE(items[0]->representedObject);
    EXPECT_TRUE(items[1]->isSeparator);
    const QStringList values{"draft", kFilterTagIconValue, "sea"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(values[int(i)].toStdString());
        // Skips "<any or no tag>" and the separator: tag i stands at item i + 2.
        const pf::ui::MenuItem& item = *items[i + 2];
        // The badge picture is the item's whole label, so the tag has to be recognised by its
        // represented object.
        EXPECT_TRUE(item.title.isEmpty());
        auto* tag = dynamic_cast<VXTag*>(item.representedObject.get());
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->value(), values[int(i)]);
        EXPECT_EQ(item.state, i == 2 ? pf::ui::ItemState::On : pf::ui::ItemState::Off);
        ASSERT_TRUE(item.image);
        EXPECT_EQ(imageHeight(*item.image), 20);
    }
    // As wide as the badge at 13, the icon's room only for the tag that has one.
    auto icon = VXTagRenderingRasterImage(VXTagManager::sharedManager()->tagImageForTagValue(kFilterTagIconValue));
    // A null icon would turn the pictured tag's expected width below into that of a badge without
    // an icon, and the comparison would no longer cover the icon's room.
    ASSERT_TRUE(icon);
    EXPECT_EQ(imageWidth(*items[2]->image), int(std::ceil(VXTagBadgeWidth("draft", false, nullptr) * 13)));
    EXPECT_EQ(imageWidth(*items[3]->image), int(std::ceil(VXTagBadgeWidth(kFilterTagIconValue, false, icon.get()) * 13)));
    EXPECT_EQ(owner.asked, 1);

    // The owner's tags change: the menu shows them only after a reload.
    owner.tags = tagsOf({"harbour"});
    // Still draft, the pictured tag and sea, although the owner now has one tag: a menu opened
    // without a reload reuses the earlier answer, and the count of questions stays at 1.
    EXPECT_EQ(filter.popupMenu()->items().size(), 5u);
    EXPECT_EQ(owner.asked, 1);
    filter.reloadRepertoire();
    menu = filter.popupMenu();
    // "<any or no tag>", the separator and harbour: 2 + 1 items.
    ASSERT_EQ(menu->items().size(), 3u);
    EXPECT_EQ(static_cast<VXTag*>(menu->items()[2]->representedObject.get())->value(), "harbour");
    EXPECT_EQ(owner.asked, 2);
}

TEST_F(TagFilter, EachChoiceTogglesATagOrClearsTheSetAndTellsTheOwnerOnce)
{
    CountingOwner owner;
    VXTagFilter filter(makeRect(0, 0, 28, 22));
    filter.setOwner(&owner);
    struct Step {
        const char* what;
        // An index into the menu's items, so the tags of CountingOwner are 2 for draft, 3 for the
        // pictured one and 4 for sea.
        int item;   // 0: "<any or no tag>", 2 and on: the tags
        QStringList set;
        // Needed beside the expected values because valuesOf gives an empty list for both. Taking
        // away the last tag leaves an empty set, while "<any or no tag>" leaves a null one.
        bool none;   // the set is gone rather than empty
        const char* image;
    };
    // The steps build on one another and can't be reordered: no set, {sea}, {sea, draft}, {draft},
    // {}, {pictured}, no set. A newly chosen tag is expected at the end of the set.
    const Step steps[] = {
        {"sea, with no set yet", 4, {"sea"}, false, "tag_filter_on_single"},
        {"draft goes last", 2, {"sea", "draft"}, false, "tag_filter_on_multiple"},
        {"sea again goes", 4, {"draft"}, false, "tag_filter_on_single"},
        {"the only tag again leaves an empty set", 2, {}, false, "tag_filter_off"},
        {"a tag into the empty set", 3, {kFilterTagIconValue}, false, "tag_filter_on_single"},
        {"<any or no tag>", 0, {}, true, "tag_filter_off"},
    };
    int told = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Fetched anew for every step, and held in a variable because the item used below belongs
        // to it.
        auto menu = filter.popupMenu();
        pf::ui::MenuItem& item = *menu->items()[size_t(s.item)];
        // Runs the choice directly, without opening a menu on the screen.
        item.action(item);
        EXPECT_EQ(valuesOf(filter.tagSet()), s.set);
        EXPECT_EQ(filter.tagSet() == nullptr, s.none);
        EXPECT_EQ(filter.filterImageName(), s.image);
        // The expected count grows by one per step, so a choice that tells the owner twice fails
        // just as one that tells nobody does. After the six steps it is 6.
        EXPECT_EQ(owner.told, ++told);
        // Compares the objects themselves, not their values; after the last step both are null.
        EXPECT_EQ(owner.toldSet.get(), filter.tagSet()) << "the owner was told before the set changed";
        // "<any or no tag>" is checked exactly when nothing filters.
        EXPECT_EQ(filter.popupMenu()->items()[0]->state, s.set.isEmpty() ? pf::ui::ItemState::On : pf::ui::ItemState::Off);
    }
    filter.setTagSet(tagsOf({"sea"}));
    EXPECT_EQ(owner.told, told) << "setting the set from outside is no choice of the user's";
}

TEST_F(TagFilter, ThePictureShowsNoneOneOrSeveralTagsInTheLookOfTheAppearance)
{
    VXTagFilter filter(makeRect(0, 0, 28, 22));
    struct Case {
        QStringList set;
        bool body;     // the tag is filled
        bool eyelet;   // the eyelet is inked (a hole in a filled tag)
        bool back;     // the second tag shows
    };
    // Without a tag just the outline and the eyelet are inked. A filled tag reverses this at the
    // two probes: the body is opaque and the eyelet becomes a hole. The rim behind shows from the
    // second tag on.
    const Case cases[] = {
        {{}, false, true, false},
        {{"sea"}, true, false, false},
        {{"sea", "draft"}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.join(' ').toStdString());
        filter.setTagSet(tagsOf(c.set));
        auto image = filter.drawIntoImage();
        // These probes read the alpha channel alone, so they hold whichever appearance the process
        // starts in.
        EXPECT_EQ(markerPixelAt(*image, kBodyX, kBodyY)[3] == 255, c.body);
        EXPECT_EQ(markerPixelAt(*image, kEyeletX, kEyeletY)[3] == 255, c.eyelet);
        EXPECT_EQ(markerPixelAt(*image, kBackX, kBackY)[3] > 200, c.back);
        EXPECT_EQ(markerPixelAt(*image, 0, 0)[3], 0) << "drawn outside its picture";
    }
    // One tag gives a filled body, so the body's probe has a colour to compare between the two
    // appearances: dark ink on light, light ink on dark.
    filter.setTagSet(tagsOf({"sea"}));
    pf::ui::Appearance::setDarkOverride(false);
    const int light = markerPixelAt(*filter.drawIntoImage(), kBodyX, kBodyY)[0];
    pf::ui::Appearance::setDarkOverride(true);
    const int dark = markerPixelAt(*filter.drawIntoImage(), kBodyX, kBodyY)[0];
    EXPECT_LT(light, 100);
    EXPECT_GT(dark, 180);
}

TEST_F(TagFilter, IsDrawnAtHalfOpacityWhenDisabledOrInABackgroundWindow)
{
    pf::ui::Window back(makeRect(100, 100, 120, 60), pf::ui::Window::Titled);
    pf::ui::Window front(makeRect(400, 100, 100, 60), pf::ui::Window::Titled);
    auto* filter = static_cast<VXTagFilter*>(
        back.contentView()->addSubview(std::make_unique<VXTagFilter>(makeRect(0, 0, 28, 22))));
    filter->setTagSet(tagsOf({"sea"}));
    // Draws afresh at each call, so it reflects the enabled state and the window's state at that
    // moment. Half of 255 is 127.5, expected as 128.
    const auto alpha = [filter] { return markerPixelAt(*filter->drawIntoImage(), kBodyX, kBodyY)[3]; };
    back.makeKeyAndShow();
    uitest::settle(0.1);
    // Full opacity is expected only in the main window; without this check a window that failed to
    // activate would look like a drawing error.
    ASSERT_TRUE(back.isMainWindow());
    EXPECT_EQ(alpha(), 255);
    filter->setEnabled(false);
    EXPECT_EQ(alpha(), 128);
    // Enabled again first, so that the background window is the one reason left for dimming.
    filter->setEnabled(true);
    front.makeKeyAndShow();
    // Activation may arrive some time after the request, so this polls for up to 50 * 0.05 = 2.5
    // seconds instead of trusting a single wait.
    for (int i = 0; i < 50 && back.isMainWindow(); ++i)
        uitest::settle(0.05);
    ASSERT_FALSE(back.isMainWindow());
    EXPECT_EQ(alpha(), 128) << "enabled, but its window is in the background";
}

TEST_F(TagFilter, APressOpensTheMenuOnlyWhenReleasedInsideAndEnabledAndAChoiceByKeysReachesTheOwner)
{
    CountingOwner owner;
    TagFilterWindow w(&owner);
    struct Case {
        const char* what;
        std::vector<QPoint> path;   // widget pixels, y down
        bool enabled;
        bool opens;
    };
    const Case cases[] = {
        {"a click", {QPoint(14, 11), QPoint(14, 11)}, true, true},
        {"dragged out and released outside", {QPoint(14, 11), QPoint(60, 11), QPoint(60, 40)}, true, false},
        {"disabled", {QPoint(14, 11), QPoint(14, 11)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.filter->setEnabled(c.enabled);
        TagMenuWatch watch;
        // Set up before the press in the cases without a menu too, where the look must find no
        // popup.
        typeIntoNextTagMenu(&watch, {});
        pressMoveRelease(*w.filter, c.path);
        // Longer than the 150 ms delay of the look, so the timer has fired before watch goes out
        // of scope and before its result is read.
        uitest::settle(0.3);
        EXPECT_EQ(watch.opened, c.opens);
        // The pressed look must be gone in all three cases, also after a release outside the
        // button.
        EXPECT_FALSE(w.filter->clickHilight());
        EXPECT_EQ(owner.told, 0) << "dismissing the menu chose something";
        if (watch.opened) {
            EXPECT_EQ(watch.items, 5);
            // The menu's top left corner meets the button's bottom left one; 22 is the button's
            // height, with y counted downwards.
            EXPECT_EQ(watch.geometry.topLeft(), w.filter->nativeWidget()->mapToGlobal(QPoint(0, 22)));
        }
    }
    // Down lights "<any or no tag>", three more the last tag.
    w.filter->setEnabled(true);
    TagMenuWatch watch;
    // The separator is passed over, so the four Downs light items 0, 2, 3 and 4, and Return
    // chooses sea.
    typeIntoNextTagMenu(&watch, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    pressMoveRelease(*w.filter, {QPoint(14, 11), QPoint(14, 11)});
    // Waits for the owner to be told rather than for a fixed time, giving up after about 2.5
    // seconds.
    for (int i = 0; i < 50 && owner.told == 0; ++i)
        uitest::settle(0.05);
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(valuesOf(w.filter->tagSet()), QStringList{"sea"});
}

TEST_F(TagFilter, InARightToLeftInterfaceTheMenuHangsFromTheButtonsRightEdgeAndBadgesReadLeftToRight)
{
    // The interface direction is a setting of the whole process, so it is put back at the end for
    // the tests that follow.
    const bool was = pf::ui::Appearance::interfaceIsRTL();
    pf::ui::Appearance::setInterfaceIsRTL(true);
    {
        // Declared before the window, so it is destroyed after the filter that was given a pointer
        // to it.
        CountingOwner owner;
        TagFilterWindow w(&owner);
        TagMenuWatch watch;
        typeIntoNextTagMenu(&watch, {});
        pressMoveRelease(*w.filter, {QPoint(14, 11), QPoint(14, 11)});
        uitest::settle(0.3);
        ASSERT_TRUE(watch.opened);
        const QPoint bottomRight = w.filter->nativeWidget()->mapToGlobal(QPoint(28, 22));
        EXPECT_EQ(watch.geometry.top(), bottomRight.y());
        // The size asked for beforehand may differ from the shown menu's by
        // its frame.
        EXPECT_NEAR(watch.geometry.right() + 1, bottomRight.x(), 2);
        // A menu hung from the button's left edge would start at exactly bottomRight.x() - 28;
        // starting further left shows that it extends leftwards from the right edge.
        EXPECT_LT(watch.geometry.left(), bottomRight.x() - 28) << "the menu hangs to the right of the button";
        // The badge is the same picture as in a left-to-right interface.
        auto rtlBadge = VXTagFilter::tagImageForTag(VXTag::tagWithValue("sea").get());
        // Switched between the two pictures, so that the direction is all that differs between
        // them.
        pf::ui::Appearance::setInterfaceIsRTL(false);
        auto ltrBadge = VXTagFilter::tagImageForTag(VXTag::tagWithValue("sea").get());
        // Checked first because the loop below takes its range from one picture and reads both.
        ASSERT_EQ(imageWidth(*rtlBadge), imageWidth(*ltrBadge));
        for (int x = 0; x < imageWidth(*ltrBadge); ++x)
            for (int y = 0; y < 20; ++y)
                ASSERT_EQ(markerPixelAt(*rtlBadge, x, y), markerPixelAt(*ltrBadge, x, y)) << x << "," << y;
    }
    pf::ui::Appearance::setInterfaceIsRTL(was);
}
