// The Tags & Markers pane as a person uses it: the rows of the tags list,
// a custom tag added, named, given a picture and deleted, and the markers'
// names, colours and reset, each stored at once and read back by a new
// start of the stores.

#include "app/preferences/VXPreferencesWindowController.h"
#include "app/preferences/VXTagInfoCellView.h"
#include "app/startup/VXTarsinStartUp.h"

#include "foundation/services/VXProcessSlot.h"
#include "libraries/markers/VXMarkersManager.h"
#include "libraries/tags/VXTagManager.h"
#include "libraries/templates/VXTemplateManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/objects/VXImageCodecImp.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXRolloverImageButton.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXMarkerEditView.h"
#include "controls/views/VXSimpleImageView.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using Controller = VXPreferencesWindowController;

// What a row shows: a heading's text, or "value" of a tag ("+value" for a
// custom one).
QString rowText(Controller& c, int row)
{
    VXTagInfoCellView* view = c.tagCellViewAtRow(row);
    if (!view)
        return QStringLiteral("(no view)");
    if (view->isHeading())
        return view->headingLabel()->text();
    return (view->tagInfo()->isBuiltIn() ? QString() : QStringLiteral("+")) + view->tagValueField()->stringValue();
}

QStringList rowTexts(Controller& c)
{
    QStringList texts;
    for (int row = 0; row < int(c.tag_and_markers_tag_images_table_()->rowCount()); ++row)
        texts << rowText(c, row);
    return texts;
}

// The custom tags a new start of the store reads, "value" each, sorted.
QStringList storedCustomValues()
{
    VXTagManager store;
    QStringList values;
    for (const auto& info : store.allTagInfos())
        if (!info->isBuiltIn())
            values << info->tagValue();
    values.sort();
    return values;
}

QStringList shownMarkerNames()
{
    QStringList names;
    auto array = VXMarkerType::defaultMarkerNames();
    for (size_t i = 0; i < array->count(); ++i)
        names << pf::stringValue(array->objectAtIndex(i));
    return names;
}

void endEditing(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    field->didEndEditing();
}

class PreferencesTagsAndMarkers : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinStartUp();
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        VXImageCodecImp::registerShared();
        // The shared markers manager of this test alone, over its folder.
        slots_ = std::make_unique<VXProcessSlotsSnapshot>();
        VXMarkersManager::setConcreteSubclass(VXMarkersManagerConcrete::make);
        VXMarkersManager::sharedManager()->resetToDefaults();
        tagsFolder_ = home_.dataHome() + "/tarsin/Library/Tags";
        // The shared tag store reads the folder of this test's home: one an
        // earlier test made it with is let go.
        forgetSharedTagFolder();
    }
    void TearDown() override
    {
        controllers_.clear();
        VXMarkersManager::sharedManager()->resetToDefaults();
        delete VXMarkersManager::sharedManager();
        slots_.reset();
        forgetSharedTagFolder();
    }
    static void forgetSharedTagFolder()
    {
        VXTagManager::sharedManager()->setAssetAccessor(nullptr);
        VXTagManager::sharedManager()->clearCache();
    }
    Controller& open()
    {
        controllers_.push_back(std::make_unique<Controller>());
        controllers_.back()->showWindow();
        uitest::settle();
        return *controllers_.back();
    }

    // A library folder of this test's own. The settings stay where the
    // process keeps them: the document's defaults are registered once, in
    // the settings of the first configuration folder that asks.
    struct DataHome {
        QTemporaryDir folder;
        pftest::ScopedEnvironment data{"XDG_DATA_HOME", folder.path() + QStringLiteral("/data")};
        QString dataHome() const { return folder.path() + QStringLiteral("/data"); }
    } home_;
    std::unique_ptr<VXProcessSlotsSnapshot> slots_;
    QString tagsFolder_;
    std::vector<std::unique_ptr<Controller>> controllers_;
};

TEST_F(PreferencesTagsAndMarkers, CustomTagsFollowTheirHeadingByValueAndTheHeadingGoesWithTheLast)
{
    Controller& c = open();
    EXPECT_EQ(rowTexts(c), QStringList{"Default Tags"});

    VXTagManager* store = VXTagManager::sharedManager();
    store->setCustomTagValueForTagIdentification("beta", "t1");
    store->setCustomTagValueForTagIdentification("", "t2");
    store->setCustomTagValueForTagIdentification("gamma", "t3");
    store->setCustomTagValueForTagIdentification("alpha", "t4");
    c.reloadTagInfoArray();
    EXPECT_EQ(rowTexts(c), (QStringList{"Default Tags", "Custom Tags", "+alpha", "+beta", "+gamma", "+"}));
    EXPECT_EQ(c.rowIndexForTagInfoWithIdentifier("t4"), 2);
    EXPECT_EQ(c.rowIndexForTagInfoWithIdentifier("none"), -1);

    for (int row = int(c.tag_and_markers_tag_images_table_()->rowCount()) - 1; row >= 2; --row)
        c.tagCellViewAtRow(row)->deleteTagButtonAction();
    uitest::settle();
    EXPECT_EQ(rowTexts(c), QStringList{"Default Tags"});
    EXPECT_TRUE(QDir(tagsFolder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(PreferencesTagsAndMarkers, AnAddedTagIsTypedIntoStoredInLowerCaseAndReadBackByANewWindow)
{
    Controller& c = open();
    VXTagManager::sharedManager()->setCustomTagValueForTagIdentification("work", "t1");
    c.tags_and_markers_add_tag_()->handleClick();
    // Saved at once, empty, after the tag that has a value, and being typed into.
    EXPECT_EQ(storedCustomValues(), (QStringList{"", "work"}));
    EXPECT_EQ(rowTexts(c), (QStringList{"Default Tags", "Custom Tags", "+work", "+"}));
    VXTagInfoCellView* added = c.tagCellViewAtRow(3);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isEditing());
    const QString id = added->tagInfo()->identification();
    EXPECT_TRUE(id.startsWith("TI-"));

    // A change of the library seen while typing leaves the typing alone.
    added->tagValueField()->setStringValue("Urg");
    pf::NotificationCenter::defaultCenter().postNotification(VXTagManager::tagListChangedNotificationName(), nullptr);
    uitest::settle();
    ASSERT_EQ(c.tagCellViewAtRow(3), added);
    EXPECT_EQ(added->tagValueField()->stringValue(), "Urg");
    endEditing(added->tagValueField(), "Urgent");
    uitest::settle();
    EXPECT_EQ(storedCustomValues(), (QStringList{"urgent", "work"}));
    EXPECT_EQ(rowTexts(c), (QStringList{"Default Tags", "Custom Tags", "+urgent", "+work"}));

    // Renamed, then an empty entry: the stored value stays and shows again.
    const int row = c.rowIndexForTagInfoWithIdentifier(id);
    endEditing(c.tagCellViewAtRow(row)->tagValueField(), "Later");
    uitest::settle();
    VXTagInfoCellView* renamed = c.tagCellViewAtRow(c.rowIndexForTagInfoWithIdentifier(id));
    endEditing(renamed->tagValueField(), "");
    EXPECT_EQ(renamed->tagValueField()->stringValue(), "later");
    uitest::settle();
    EXPECT_EQ(storedCustomValues(), (QStringList{"later", "work"}));

    // Closed and opened again, as on a new start.
    c.windowWillClose();
    c.window()->close();
    controllers_.clear();
    Controller& again = open();
    EXPECT_EQ(rowTexts(again), (QStringList{"Default Tags", "Custom Tags", "+later", "+work"}));
}

TEST_F(PreferencesTagsAndMarkers, ClosingTheWindowStoresTheValueBeingTyped)
{
    Controller& c = open();
    c.tags_and_markers_add_tag_()->handleClick();
    VXTagInfoCellView* added = c.tagCellViewAtRow(2);
    ASSERT_TRUE(added);
    added->tagValueField()->setStringValue("Draft");
    c.windowWillClose();
    EXPECT_EQ(storedCustomValues(), QStringList{"draft"});
}

TEST_F(PreferencesTagsAndMarkers, DeletingATagFirstStoresTheValueTypedInAnotherRow)
{
    Controller& c = open();
    VXTagManager* store = VXTagManager::sharedManager();
    store->setCustomTagValueForTagIdentification("keep", "t1");
    store->setCustomTagValueForTagIdentification("drop", "t2");
    c.reloadTagInfoArray();
    VXTagInfoCellView* kept = c.tagCellViewAtRow(c.rowIndexForTagInfoWithIdentifier("t1"));
    VXTagInfoCellView* dropped = c.tagCellViewAtRow(c.rowIndexForTagInfoWithIdentifier("t2"));
    ASSERT_TRUE(kept && dropped);
    kept->tagValueField()->setStringValue("Typed");
    dropped->deleteTagButtonAction();
    EXPECT_EQ(storedCustomValues(), QStringList{"typed"});
    uitest::settle();
    EXPECT_EQ(rowTexts(c), (QStringList{"Default Tags", "Custom Tags", "+typed"}));
}

// A field that has the focus counts as being edited, typed into or not: a
// delete ends that editing, so the rows are made anew without the tag.
TEST_F(PreferencesTagsAndMarkers, ATagDeletedWhileAFieldHasTheFocusLeavesTheList)
{
    Controller& c = open();
    for (const bool focusInDeleted : {true, false}) {
        VXTagManager* store = VXTagManager::sharedManager();
        store->setCustomTagValueForTagIdentification("keep", "t1");
        store->setCustomTagValueForTagIdentification("drop", "t2");
        c.reloadTagInfoArray();
        VXTagInfoCellView* kept = c.tagCellViewAtRow(c.rowIndexForTagInfoWithIdentifier("t1"));
        VXTagInfoCellView* dropped = c.tagCellViewAtRow(c.rowIndexForTagInfoWithIdentifier("t2"));
        ASSERT_TRUE(kept && dropped);
        // As the field's focus-in tells it.
        VXTagInfoCellView* focused = focusInDeleted ? dropped : kept;
        focused->tagValueField()->didBeginEditing();
        ASSERT_TRUE(focused->isEditing());
        dropped->deleteTagButtonAction();
        EXPECT_EQ(storedCustomValues(), QStringList{"keep"}) << focusInDeleted;
        uitest::settle();
        EXPECT_EQ(rowTexts(c), (QStringList{"Default Tags", "Custom Tags", "+keep"})) << focusInDeleted;
        store->deleteCustomTagWithIdentification("t1");
        c.reloadTagInfoArray();
    }
}

TEST_F(PreferencesTagsAndMarkers, APictureDroppedOnATagIsStoredSquaredWithTheValueInTheField)
{
    Controller& c = open();
    VXTagManager::sharedManager()->setCustomTagValueForTagIdentification("old", "t1");
    c.reloadTagInfoArray();
    VXTagInfoCellView* row = c.tagCellViewAtRow(2);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->tagImageView()->isEditable());
    EXPECT_FALSE(row->tagInfo()->hasValidImage());

    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(120, 60, pf::Size{120, 60});
    for (int i = 0; i < 120 * 60; ++i)
        reinterpret_cast<uint32_t*>(bitmap->bitmapData())[i] = 0xFF336699u;
    const QByteArray png = VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), "png", 1);
    QString error;
    row->tagValueField()->setStringValue("Pictured");
    row->tagImageView()->setImage(VXImageCodec::shared()->imageWithDataExtension(png, "png", &error));
    row->imageViewAction();
    uitest::settle();

    VXTagManager store;
    auto image = store.customTagImageForTagIdentification("t1");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize().width, 40);
    EXPECT_EQ(image->pixelSize().height, 40);
    EXPECT_EQ(storedCustomValues(), QStringList{"pictured"});
    // A picture that cannot be drawn is not taken: the row shows the icon
    // the tag has, and the store keeps it.
    class UndrawableImage : public VXImage {
    public:
        pf::Size size() const override { return {30, 30}; }
        pf::Size pixelSize() const override { return {30, 30}; }
        bool isBitmap() const override { return true; }
        bool drawIntoBitmap(VXBitmapImageRep*) const override { return false; }
    };
    VXTagInfoCellView* again = c.tagCellViewAtRow(2);
    ASSERT_TRUE(again);
    VXImage* stored = again->tagImageView()->image();
    again->tagImageView()->setImage(pf::make<UndrawableImage>());
    again->imageViewAction();
    EXPECT_EQ(again->tagImageView()->image(), stored);
    uitest::settle();
    auto kept = VXTagManager().customTagImageForTagIdentification("t1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixelSize().width, 40);

    // The row made anew shows the stored icon at half its pixels, unscaled.
    ASSERT_TRUE(c.tagCellViewAtRow(2));
    VXSimpleImageView* shown = c.tagCellViewAtRow(2)->tagImageView();
    ASSERT_NE(shown->image(), nullptr);
    EXPECT_EQ(shown->image()->size(), (pf::Size{20, 20}));
    EXPECT_FALSE(shown->scaleToFit());
}

TEST_F(PreferencesTagsAndMarkers, AMarkerEditedInItsRowIsStoredWithoutRebuildingTheRowsAndResetPutsTheProgramsBack)
{
    Controller& c = open();
    ASSERT_EQ(c.tag_and_markers_markers_table_()->rowCount(), 8u);
    VXMarkerEditView* third = c.markerEditViewAtRow(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->markerTypeValue(), 3);
    EXPECT_EQ(third->markerName(), "Golden Brown");
    const uint64_t made = c.markerRowsMade();

    // Renamed in its row: the name and the row's colour are stored, and the
    // row the person works in stays.
    third->nameTextField()->setStringValue("Urgent");
    third->controlTextDidEndEditing();
    ASSERT_EQ(c.markerRowsMade(), made);
    EXPECT_EQ(c.markerEditViewAtRow(2), third);
    EXPECT_EQ(shownMarkerNames()[2], "Urgent");
    third->setMarkerColorAction(0, 0.5, 1, 1);
    EXPECT_EQ(c.markerRowsMade(), made);
    const QString folder = home_.dataHome() + "/tarsin/Library/Markers";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"3.marker"});

    // What a new start reads.
    std::unique_ptr<VXMarkersManager> next(VXMarkersManagerConcrete::make());
    EXPECT_EQ(shownMarkerNames()[2], "Urgent");
    const VXFColor color = VXMarkerType::fColorWithMarkerTypeValue(3);
    EXPECT_EQ(color.components[0], 0);
    EXPECT_EQ(color.components[2], 0xFFFF);
    next.reset();

    // A change made elsewhere makes the rows anew.
    VXMarkersManager::sharedManager()->setNameForMarkerType("Elsewhere", 5);
    EXPECT_GT(c.markerRowsMade(), made);
    EXPECT_EQ(c.markerEditViewAtRow(4)->markerName(), "Elsewhere");

    c.tag_and_markers_markers_reset_button_()->handleClick();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(c.markerEditViewAtRow(2)->markerName(), "Golden Brown");
    EXPECT_EQ(c.markerEditViewAtRow(4)->markerName(), "Sky");
    EXPECT_EQ(c.markerEditViewAtRow(2)->markerColor()->components()[0], 248 / 255.0);
}

// A custom tag's row in each direction: the icon at the leading edge, the
// delete button at the trailing one; a built-in tag has no button and a
// value that cannot be edited.
TEST(TagInfoCellView, TheRowMirrorsInARightToLeftInterface)
{
    uitest::application();
    struct Case {
        bool rtl;
        pf::Rect image, field, button;
    };
    const Case cases[] = {
        {false, pf::makeRect(15, 4, 18, 18), pf::makeRect(48, 5, 118, 16), pf::makeRect(175, 5, 16, 16)},
        {true, pf::makeRect(167, 4, 18, 18), pf::makeRect(34, 5, 118, 16), pf::makeRect(9, 5, 16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtl ? "right to left" : "left to right");
        pf::ui::Appearance::setInterfaceIsRTL(c.rtl);
        VXTagInfoCellView row(VXTagInfo::initWithIdentificationTagValueBuiltIn("t1", "mine", false));
        const VXTagInfoCellView::Layout layout = row.viewLayout();
        EXPECT_EQ(layout.image, c.image);
        EXPECT_EQ(layout.valueField, c.field);
        EXPECT_EQ(layout.deleteButton, c.button);
        EXPECT_EQ(row.tagImageView()->frame(), c.image);
        ASSERT_TRUE(row.deleteTagButton());
        EXPECT_EQ(row.deleteTagButton()->frame(), c.button);
        EXPECT_TRUE(row.tagValueField()->isEditable());
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
    VXTagInfoCellView builtIn(VXTagInfo::initWithIdentificationTagValueBuiltIn("star", "star", true));
    EXPECT_EQ(builtIn.deleteTagButton(), nullptr);
    EXPECT_FALSE(builtIn.tagValueField()->isEditable());
    EXPECT_FALSE(builtIn.tagImageView()->isEditable());
    EXPECT_EQ(builtIn.tagValueField()->stringValue(), "star");
    VXTagInfoCellView heading(QStringLiteral("Custom Tags"));
    EXPECT_TRUE(heading.isHeading());
    EXPECT_EQ(heading.tagValueField(), nullptr);
}

} // namespace
