// The picture a saved template keeps, for each choice of the sheet: a page
// drawn by the thumbnailer, the person's own picture, or none.

#include "app/templates/VXTemplatePreviewWriter.h"

#include "foundation/zip/VXZipFunctions.h"
#include "libraries/templates/VXTemplateManager.h"
#include "structures/objects/VXImageCodecImp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fixture of its own, so it starts from a new temporary folder with a newly
// unpacked package, and no picture written by one test can be seen by the next. QTemporaryDir
// deletes the folder with the fixture.
class TemplatePreviewWriter : public testing::Test {
protected:
    void SetUp() override
    {
        // The thumbnailer's picture is looked at before it is kept.
        VXImageCodecImp::registerShared();
        // The sample document (four pages) as a template package.
        package_ = folder_.path() + "/Sample.tartem";
        // The test run has to set TARSIN_SOURCE_DIR to the source tree. Unset, it reads as an
        // empty string and the path would begin at /extensions.
        extractZipFromTo(qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin", package_);
    }
    QString infoFolder() const { return package_ + "/" + VXTemplateInfoFolderName; }
    // The wildcard takes in every extension, so an old picture left beside a new one shows up as a
    // second entry.
    QStringList pictures() const
    {
        return QDir(infoFolder()).entryList({"template-image*"}, QDir::Files, QDir::Name);
    }
    // A missing file and an empty one both give an empty array, so tests look at pictures() as
    // well.
    QByteArray picture(const QString& name) const
    {
        QFile file(infoFolder() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // ASSERT_TRUE leaves only this helper, not the test that calls it, and needs the void return
    // type.
    void putOldPicture(const QString& name)
    {
        QDir().mkpath(infoFolder());
        QFile file(infoFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old picture");
    }
    static VXTemplatePreviewChoice page(uint64_t number)
    {
        VXTemplatePreviewChoice choice;
        choice.type = VXTemplatePreviewChoice::Page;
        choice.page = number;
        return choice;
    }
    QTemporaryDir folder_;
    QString package_;
};

TEST_F(TemplatePreviewWriter, APageChoiceKeepsThatPageInPlaceOfTheOldPicture)
{
    putOldPicture("template-image.jpeg");
    ASSERT_TRUE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, page(1)));
    // The old picture had another extension, so writing the new one cannot simply overwrite it; it
    // has to be removed for the list to hold one name.
    ASSERT_EQ(pictures(), QStringList{"template-image.png"});
    const QByteArray first = picture("template-image.png");
    EXPECT_TRUE(first.startsWith("\x89PNG"));
    ASSERT_TRUE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, page(3)));
    ASSERT_EQ(pictures(), QStringList{"template-image.png"});
    // This works because pages 1 and 3 of the sample look different when drawn.
    EXPECT_NE(picture("template-image.png"), first) << "the first page drawn again";
    // A page the template does not have leaves the picture it has.
    const QByteArray third = picture("template-image.png");
    EXPECT_FALSE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, page(9)));
    EXPECT_EQ(picture("template-image.png"), third);
}

TEST_F(TemplatePreviewWriter, AChosenImageIsKeptAsItCame)
{
    putOldPicture("template-image.png");
    const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9");
    VXTemplatePreviewChoice choice;
    choice.type = VXTemplatePreviewChoice::ChosenImage;
    choice.image = VXImageData::initWithDataExtensionOriginalFileName(jpeg, "jpg", "Photo");
    ASSERT_TRUE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, choice));
    // The image came with the extension jpg but is stored under jpeg, and the old png is gone.
    EXPECT_EQ(pictures(), QStringList{"template-image.jpeg"});
    // Equal bytes show that the image was not decoded and encoded again.
    EXPECT_EQ(picture("template-image.jpeg"), jpeg);
    // The image row with an empty well, or bytes that are no picture, keep
    // what there was.
    choice.image = nullptr;
    EXPECT_FALSE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, choice));
    choice.image = VXImageData::initWithDataExtensionOriginalFileName("plain words", "png", "Fake");
    EXPECT_FALSE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, choice));
    EXPECT_EQ(pictures(), QStringList{"template-image.jpeg"});
}

TEST_F(TemplatePreviewWriter, NoPictureRemovesTheOldOneAndWritesNone)
{
    putOldPicture("template-image.png");
    // Two old pictures with different extensions: both must go, not just the first one found.
    putOldPicture("template-image.tiff");
    VXTemplatePreviewChoice none;
    none.type = VXTemplatePreviewChoice::NoPicture;
    EXPECT_TRUE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, none));
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_TRUE(QDir(infoFolder()).exists()) << "the description stays beside it";
    // With nothing left to remove, the call still succeeds.
    EXPECT_TRUE(VXTemplatePreviewWriter::writePreviewIntoPackage(package_, none));
}

} // namespace
