// The tag store: custom tags as packages of the tags library, read back by a
// store made afresh over the same folder, and the icon each value shows.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/tags/VXTagManager.h"

#include "foundation/testing/LogCapture.h"
#include "model/structures/objects/VXImageCodecImp.h"
#include "platform/testing/TestSupport.h"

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

class TagStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXImageCodecImp::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        folder_ = pf::userDataDirectory() + "/tarsin/Library/Tags";
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXTagManager::tagListChangedNotificationName(), nullptr,
                                                                    [this](const pf::Notification&) { ++told_; });
    }
    void TearDown() override { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

    QStringList customValues(VXTagManager& store)
    {
        QStringList values;
        for (const auto& info : store.allTagInfos())
            if (!info->builtIn())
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
    info->setNewImagePNGData(tagStorePNG(8));
    const int before = told_;
    info->save();
    EXPECT_EQ(told_, before + 1);
    EXPECT_EQ(store->tagImageForTagValue("plain"), nullptr);   // still the cached mapping
    store->customTagsChanged();
    EXPECT_NE(store->tagImageForTagValue("plain"), nullptr);

    auto builtIn = VXTagInfo::initWithIdentificationTagValueBuiltIn("star", "star", true);
    EXPECT_THROW(builtIn->save(), pf::Exception);
    EXPECT_THROW(builtIn->deleteTag(), pf::Exception);
    info->deleteTag();
    info->deleteTag();
    store->deleteCustomTagWithIdentification("b");
    EXPECT_EQ(log_.lines().filter("no item for tag info with id: a").size(), 1);
    EXPECT_TRUE(QDir(folder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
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
