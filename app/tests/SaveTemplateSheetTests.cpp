// The Save As Template sheet's rules, in a library of the test's own.

#include "app/controller/VXTarsinDocumentController.h"
#include "app/templates/VXSaveTemplateSheet.h"

#include "libraries/templates/VXTemplateManager.h"
#include "structures/objects/VXImageCodecImp.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/GraphicsContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the Save As Template sheet through its setters and callbacks, without showing it, and
// checks what it allows and what it hands on. Each test gets a temporary data folder through
// XDG_DATA_HOME, and files put under libraryFolder become the user's templates there. The template
// manager and the default template are shared by the whole process, so the manager has to be told
// after each change on disk, and the default is cleared when a test ends. The early tests cover
// names, folders and overwriting; the later ones cover the picture choice and the result of each
// way to close the sheet.
class SaveTemplateSheet : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXImageCodecImp::registerShared();
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        // The manager is shared between tests, so it is told of the change only once the variable
        // points at the new folder.
        VXTemplateManager::sharedManager()->didModifyTemplates();
    }
    void TearDown() override
    {
        // The default outlives the fixture; left set, it would make the next test's sheet treat a
        // template from a deleted folder as the default.
        VXTarsinDocumentController::setDefaultTemplateID(nullptr);
        qputenv("XDG_DATA_HOME", saved_);
    }
    QString libraryFolder(const QString& group)
    {
        const QString folder = home_.path() + "/tarsin/Library/Templates/" + group;
        // mkpath also makes the missing parents and succeeds when the folder is there already, so
        // a test may ask for the same group twice.
        QDir().mkpath(folder);
        return folder;
    }
    QTemporaryDir home_;
    QByteArray saved_;
};

TEST_F(SaveTemplateSheet, TheNameDecidesSaveAndUnticksAnUnaskedDefault)
{
    // An empty file is enough, as the sheet's rules here depend on names and folders and not on a
    // template's contents.
    QFile(libraryFolder("Letters") + "/Formal.tartem").open(QIODevice::WriteOnly);
    VXTemplateManager::sharedManager()->didModifyTemplates();
    auto formal = VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, "Letters", "Formal.tartem");
    VXTarsinDocumentController::setDefaultTemplateID(formal.get());
    VXSaveTemplateSheet sheet("Ignored", formal.get());
    // Made from the default template: its name, its folder, the box on.
    EXPECT_EQ(sheet.name(), "Formal");
    EXPECT_EQ(sheet.selectedFolder(), "Letters");
    EXPECT_TRUE(sheet.makeDefault());
    // The sheet ticked the box by itself because it began from the default template, so a new name
    // takes the tick away again.
    sheet.setName("Informal");
    EXPECT_FALSE(sheet.makeDefault());
    // This time the tick is the person's own, and the next change of name has to leave it alone.
    sheet.setMakeDefault(true);
    sheet.setName("Casual");
    EXPECT_TRUE(sheet.makeDefault());
    // A name of nothing but spaces counts as no name: the button is off, and approveSave refuses
    // as well when called directly.
    sheet.setName("  ");
    EXPECT_FALSE(sheet.saveEnabled());
    EXPECT_FALSE(sheet.approveSave());
}

TEST_F(SaveTemplateSheet, OverwritingNeedsTheDefaultOrAConfirmation)
{
    QFile(libraryFolder("Letters") + "/Formal.tartem").open(QIODevice::WriteOnly);
    QFile(libraryFolder("Letters") + "/Other.tartem").open(QIODevice::WriteOnly);
    VXTemplateManager::sharedManager()->didModifyTemplates();
    auto formal = VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, "Letters", "Formal.tartem");
    VXTarsinDocumentController::setDefaultTemplateID(formal.get());
    VXSaveTemplateSheet sheet("Doc", nullptr);
    int refusals = 0;
    QStringList asked;
    bool replace = false;
    sheet.refuseOverridingDefault = [&refusals] { ++refusals; };
    // Both variables are captured by reference, so setting replace later changes the answer
    // without setting the callback again.
    sheet.confirmReplace = [&asked, &replace](const QString& name) {
        asked << name;
        return replace;
    };
    // Two templates share the folder, which is still offered once.
    EXPECT_EQ(sheet.offeredFolders(), QStringList{"Letters"});
    sheet.setName("Formal");
    // The name is that of the default template and the box is off, so the save is refused
    // outright. No question is asked, as the list checked further down holds a single name.
    EXPECT_FALSE(sheet.approveSave());
    EXPECT_EQ(refusals, 1);
    sheet.setMakeDefault(true);
    EXPECT_FALSE(sheet.approveSave()); // the default may be replaced, once confirmed
    EXPECT_EQ(asked, QStringList{"Formal"});
    replace = true;
    EXPECT_TRUE(sheet.approveSave());
    sheet.setMakeDefault(false);
    sheet.setName("New one");
    EXPECT_TRUE(sheet.approveSave());
    // The two questions come from the two tries at Formal with the box on; the outright refusal
    // and the unused name added none.
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(SaveTemplateSheet, AnEmptyLibraryOffersANewFolderThatNeverAsksToReplace)
{
    VXSaveTemplateSheet sheet("Doc", nullptr);
    EXPECT_EQ(sheet.offeredFolders(), QStringList{VXSaveTemplateSheet::defaultNewFolderName()});
    bool asked = false;
    // The comma expression notes the question and then answers no, so an unwanted question would
    // show up in both checks below.
    sheet.confirmReplace = [&asked](const QString&) { return asked = true, false; };
    EXPECT_TRUE(sheet.approveSave());
    EXPECT_FALSE(asked);
    // The identifier joins the category, the offered folder and the name, and adds the extension
    // to Doc.
    EXPECT_EQ(sheet.composeTemplateID()->stringRepresentation(), "user:My Templates/Doc.tartem");
}

// The picture's rows: each turns on only its own controls, the page stays
// within the document's pages, and Save hands on the choice it shows.
TEST_F(SaveTemplateSheet, ThePictureChoiceEnablesItsControlsAndTravelsWithSave)
{
    QTemporaryDir files;
    const QString photo = files.path() + "/photo.png";
    {
        // The block ends the context's life once the PNG is written; from then on only the file is
        // used, both for page previews and as the chosen picture.
        std::unique_ptr<pf::GraphicsContext> picture = pf::GraphicsContext::createImage(4, 4);
        ASSERT_TRUE(picture && picture->writePNG(photo));
    }
    std::vector<uint64_t> asked;
    // The 4 is the document's page count. The callback is given an index counted from zero, while
    // the sheet counts its pages from one.
    VXSaveTemplateSheet sheet("Doc", nullptr, 4, [&asked, &photo](uint64_t index) {
        asked.push_back(index);
        return VXImageData::initWithFilePath(photo);
    });
    // A page of the document, the first, to begin with.
    EXPECT_EQ(sheet.previewType(), VXTemplatePreviewChoice::Page);
    EXPECT_EQ(sheet.previewPage(), 1u);
    EXPECT_TRUE(sheet.pageControlsEnabled());
    EXPECT_FALSE(sheet.chooseImageEnabled());
    EXPECT_FALSE(sheet.imageWellEditable());
    ASSERT_NE(sheet.previewImage(), nullptr);
    const struct {
        // Signed, so that a value below zero can be entered: 0 and -2 both become page 1, and 9
        // becomes page 4, the last.
        int64_t value;
        uint64_t page;
    } pages[] = {{3, 3}, {0, 1}, {-2, 1}, {4, 4}, {9, 4}, {2, 2}};
    for (const auto& c : pages) {
        sheet.pageChanged(c.value);
        EXPECT_EQ(sheet.previewPage(), c.page) << c.value;
        // For 9 the sheet settles on page 4 and the last index asked for is 3. Only the latest
        // request is compared, so the two rows that both give page 1 need not ask twice.
        EXPECT_EQ(asked.back(), c.page - 1) << "the well shows the page";
    }

    sheet.chooseImagePath = [&photo] { return photo; };
    sheet.chooseImage(); // not on the image row: nothing
    EXPECT_EQ(sheet.previewType(), VXTemplatePreviewChoice::Page);
    sheet.setPreviewType(VXTemplatePreviewChoice::ChosenImage);
    EXPECT_FALSE(sheet.pageControlsEnabled());
    EXPECT_TRUE(sheet.chooseImageEnabled());
    EXPECT_TRUE(sheet.imageWellEditable());
    EXPECT_EQ(sheet.previewImage(), nullptr) << "the well is emptied for the person's picture";
    sheet.chooseImage();
    ASSERT_NE(sheet.previewImage(), nullptr);
    // The picture keeps the bytes of its file, seen here by the four that begin every PNG.
    EXPECT_EQ(sheet.previewImage()->originalData().left(4), QByteArray("\x89PNG"));
    sheet.save();
    EXPECT_EQ(sheet.lastResult().preview.type, VXTemplatePreviewChoice::ChosenImage);
    // Comparing addresses shows that the result holds the very picture in the well and not another
    // one read from the same path.
    EXPECT_EQ(sheet.lastResult().preview.image.get(), sheet.previewImage());

    sheet.setPreviewType(VXTemplatePreviewChoice::NoPicture);
    EXPECT_FALSE(sheet.pageControlsEnabled());
    EXPECT_FALSE(sheet.chooseImageEnabled());
    EXPECT_FALSE(sheet.imageWellEditable());
    EXPECT_EQ(sheet.previewImage(), nullptr);
}

// What Save and Save Elsewhere hand on.
TEST_F(SaveTemplateSheet, SaveHandsOnThePictureChoice)
{
    // No preview callback is given; the page choice has to work and travel without one.
    VXSaveTemplateSheet sheet("Doc", nullptr, 3);
    sheet.pageChanged(2);
    sheet.chooseOtherPath = [](const QString&) { return QStringLiteral("/tmp/elsewhere.tartem"); };
    sheet.saveElsewhere();
    // Copied, because lastResult speaks of the latest closing only and the save and cancel below
    // replace it.
    const VXSaveTemplateSheet::Result elsewhere = sheet.lastResult();
    EXPECT_EQ(elsewhere.code, VXSaveTemplateSheet::SaveElsewhere);
    EXPECT_EQ(elsewhere.preview.type, VXTemplatePreviewChoice::Page);
    EXPECT_EQ(elsewhere.preview.page, 2u);
    sheet.setPreviewType(VXTemplatePreviewChoice::NoPicture);
    sheet.save();
    EXPECT_EQ(sheet.lastResult().code, VXSaveTemplateSheet::Save);
    EXPECT_EQ(sheet.lastResult().preview.type, VXTemplatePreviewChoice::NoPicture);
    sheet.cancel();
    EXPECT_EQ(sheet.lastResult().code, VXSaveTemplateSheet::Cancel);
}

} // namespace
