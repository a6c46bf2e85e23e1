// The tag store: custom tags as packages of the tags library, read back by a
// store made afresh over the same folder, and the icon each value shows.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/tags/VXTagManager.h"

#include "foundation/testing/LogCapture.h"
#include "structures/objects/VXImageCodecImp.h"
#include "platform/testing/TestSupport.h"

#include "pf/Exception.h"
#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

using namespace librarytest;

namespace {

QByteArray tagStorePNG(int side)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(side, side, pf::Size{double(side), double(side)});
    return VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
}

pf::Ref<VXImage> tagStoreImage(int wide, int high)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(wide, high, pf::Size{double(wide), double(high)});
    // Red on the left half, blue on the right: the crop keeps the middle.
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x)
            reinterpret_cast<uint32_t*>(bitmap->bitmapData())[y * wide + x] = x < wide / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    QString error;
    return VXImageCodec::shared()->imageWithDataExtension(
        VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1), QStringLiteral("png"), &error);
}

class TagStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXImageCodecImp::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        folder_ = pf::userDataDirectory() + "/tarsin/Library/Tags";
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXTagManager::tagListChangedNotificationName(), nullptr,
                                                                    [this](const pf::Notification&) { ++told_; });
        forgetSharedTagFolder();
    }
    void TearDown() override
    {
        pf::NotificationCenter::defaultCenter().removeObserver(token_);
        forgetSharedTagFolder();
    }
    // The shared store keeps the folder of the home it first read; each test
    // has a home of its own, so the store is made to look again.
    static void forgetSharedTagFolder()
    {
        VXTagManager::sharedManager()->setAssetAccessor(nullptr);
        VXTagManager::sharedManager()->clearCache();
    }

    QStringList customValues(VXTagManager& store)
    {
        QStringList values;
        for (const auto& info : store.allTagInfos())
            if (!info->isBuiltIn())
                values << info->identification() + "=" + info->tagValue();
        values.sort();
        return values;
    }

    pftest::SandboxedHome home_;
    LogCapture log_;
    QString folder_;
    int told_ = 0;
    pf::NotificationCenter::Token token_ = 0;
};

TEST_F(TagStoreTest, CustomTagsRoundTripThroughTheirPackagesAndANewStoreReadsThem)
{
    {
        VXTagManager store;
        EXPECT_EQ(store.cloudSyncClientLocalSummary(), "");
        ASSERT_TRUE(store.setCustomTagValueForTagIdentification(QString::fromUtf8("urgent · ünïcode"), "t1"));
        ASSERT_TRUE(store.setCustomTagValueForTagIdentification("draft", "t2"));
        ASSERT_TRUE(store.setCustomTagImageForTagIdentification(tagStorePNG(40), "t2"));
        ASSERT_TRUE(store.setCustomTagValueForTagIdentification("later", "t3"));
        // A value written again keeps the image beside it.
        ASSERT_TRUE(store.setCustomTagValueForTagIdentification("draft2", "t2"));
        EXPECT_EQ(store.cloudSyncClientLocalSummary(), "3 custom tags");
    }
    EXPECT_EQ(readFile(folder_ + "/t1.tag/tag.txt"), QString::fromUtf8("urgent · ünïcode").toUtf8());
    EXPECT_TRUE(QFile::exists(folder_ + "/t2.tag/image.png"));

    VXTagManager again;
    EXPECT_EQ(customValues(again), (QStringList{QString::fromUtf8("t1=urgent · ünïcode"), "t2=draft2", "t3=later"}));
    EXPECT_TRUE(again.hasCustomTagImageForTagIdentification("t2"));
    EXPECT_FALSE(again.hasCustomTagImageForTagIdentification("t1"));
    auto image = again.customTagImageForTagIdentification("t2");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize().width, 40);
}

TEST_F(TagStoreTest, OnlyTagsWithAnImageGiveAnIconAndAChangeDropsTheCache)
{
    VXTagManager* store = VXTagManager::sharedManager();
    store->clearCache();
    store->setCustomTagValueForTagIdentification("plain", "a");
    store->setCustomTagValueForTagIdentification("pictured", "b");
    store->setCustomTagImageForTagIdentification(tagStorePNG(8), "b");
    EXPECT_EQ(store->tagImageForTagValue("plain"), nullptr);
    EXPECT_NE(store->tagImageForTagValue("pictured"), nullptr);

    // Saved through its info: the new image is stored and the list told.
    auto info = VXTagInfo::initWithIdentificationTagValueBuiltIn("a", "plain", false);
    info->setTagImage(tagStoreImage(8, 8).get());
    const int before = told_;
    info->saveTag();
    EXPECT_EQ(told_, before + 1);
    // What was saved is what the icons follow at once, before the library's
    // watch tells of the change.
    EXPECT_NE(store->tagImageForTagValue("plain"), nullptr);
    info->setTagValue("renamed");
    info->saveTag();
    EXPECT_EQ(store->tagImageForTagValue("plain"), nullptr);
    EXPECT_NE(store->tagImageForTagValue("renamed"), nullptr);

    auto builtIn = VXTagInfo::initWithIdentificationTagValueBuiltIn("star", "star", true);
    EXPECT_THROW(builtIn->saveTag(), pf::Exception);
    EXPECT_THROW(builtIn->deleteTag(), pf::Exception);
    info->deleteTag();
    EXPECT_EQ(info->tagValue(), QString());
    EXPECT_EQ(info->tagImage(), nullptr);
    info->setTagValue("again");
    info->saveTag();
    info->deleteTag();   // a deleted record takes no more changes
    store->deleteCustomTagWithIdentification("a");
    store->deleteCustomTagWithIdentification("b");
    EXPECT_EQ(log_.lines().filter("no item for tag info with id: a").size(), 1);
    EXPECT_TRUE(QDir(folder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// What the preferences do with a tag: made, saved empty, named, given an
// image, named again; each step is what a new start reads.
TEST_F(TagStoreTest, ANewTagsValueAndImageAreReadBackAfterEachSave)
{
    VXTagManager* store = VXTagManager::sharedManager();
    auto info = VXTagInfo::init();
    EXPECT_TRUE(info->identification().startsWith("TI-"));
    EXPECT_EQ(info->identification().size(), 3 + 36);
    const QString id = info->identification();
    auto valueOnDisk = [&] {
        VXTagManager again;
        for (const auto& other : again.allTagInfos())
            if (other->identification() == id)
                return other->tagValue();
        return QStringLiteral("(none)");
    };

    int before = told_;
    info->saveTag();
    EXPECT_EQ(told_, before + 1);
    EXPECT_EQ(valueOnDisk(), "");
    info->saveTag();   // nothing changed: nothing written or told
    EXPECT_EQ(told_, before + 1);

    // The list reads the tags again after each save: the record of the row
    // is a new one.
    auto row = [&] {
        for (const auto& other : store->allTagInfos())
            if (other->identification() == id)
                return other;
        return pf::Ref<VXTagInfo>();
    };
    auto listed = row();
    ASSERT_TRUE(listed);
    listed->setTagValue("first");
    listed->saveTag();
    EXPECT_EQ(valueOnDisk(), "first");
    EXPECT_EQ(row()->tagValue(), "first");
    // The same value again is no change: nothing is told.
    before = told_;
    listed->setTagValue("first");
    listed->saveTag();
    EXPECT_EQ(told_, before);

    listed = row();
    listed->setTagImage(tagStoreImage(80, 40).get());
    listed->setTagValue("second");
    listed->saveTag();
    EXPECT_EQ(valueOnDisk(), "second");
    auto image = store->customTagImageForTagIdentification(id);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize().width, VXTagInfo::kImageSide);
    EXPECT_EQ(image->pixelSize().height, VXTagInfo::kImageSide);
    // Read back, the icon stands for half its pixels.
    auto reread = row();
    VXImage* shown = reread->tagImage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), (pf::Size{20, 20}));
    EXPECT_EQ(shown->pixelSize(), (pf::Size{40, 40}));

    listed = row();
    listed->setTagValue("third");
    listed->saveTag();
    EXPECT_EQ(valueOnDisk(), "third");
    EXPECT_EQ(row()->tagValue(), "third");
    EXPECT_TRUE(store->hasCustomTagImageForTagIdentification(id));
    row()->deleteTag();
}

TEST_F(TagStoreTest, TheSquaredImageCoversTheSquareAndKeepsItsMiddle)
{
    auto square = VXTagInfo::cropAndResizeImage(tagStoreImage(80, 40).get());
    ASSERT_TRUE(square);
    EXPECT_EQ(square->pixelsWide(), 40);
    EXPECT_EQ(square->pixelsHigh(), 40);
    // 80 by 40 stays as it is and its middle half is kept: red, then blue.
    EXPECT_EQ(square->pixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(square->pixelAt(19, 39), 0xFFFF0000u);
    EXPECT_EQ(square->pixelAt(20, 0), 0xFF0000FFu);
    EXPECT_EQ(square->pixelAt(39, 39), 0xFF0000FFu);
    // A small tall image is scaled up to the width.
    auto tall = VXTagInfo::cropAndResizeImage(tagStoreImage(4, 16).get());
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->pixelAt(10, 20) & 0xFFFF00FFu, 0xFFFF0000u);
    EXPECT_EQ(tall->pixelAt(30, 20) & 0xFFFF00FFu, 0xFF0000FFu);
    EXPECT_EQ(VXTagInfo::cropAndResizeImage(nullptr), nullptr);
}

TEST_F(TagStoreTest, AnItemWithoutAReadableValueIsLeftOut)
{
    VXTagManager store;
    ASSERT_TRUE(store.setCustomTagValueForTagIdentification("kept", "good"));
    ASSERT_TRUE(QDir().mkpath(folder_ + "/broken.tag"));
    LogCapture log;
    EXPECT_EQ(customValues(store), QStringList{"good=kept"});
    EXPECT_EQ(log.lines().filter("failed to load tag value from item").size(), 1);
}

} // namespace
