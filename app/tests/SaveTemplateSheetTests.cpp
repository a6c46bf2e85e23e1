// The Save As Template sheet's rules, in a library of the test's own.

#include "app/controller/VXTarsinDocumentController.h"
#include "app/templates/VXSaveTemplateSheet.h"

#include "libraries/templates/VXTemplateManager.h"

#include "platform/ui/testing/UiTestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SaveTemplateSheet : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        VXTemplateManager::sharedManager()->didModifyTemplates();
    }
    void TearDown() override
    {
        VXTarsinDocumentController::setDefaultTemplateID(nullptr);
        qputenv("XDG_DATA_HOME", saved_);
    }
    QString libraryFolder(const QString& group)
    {
        const QString folder = home_.path() + "/tarsin/Library/Templates/" + group;
        QDir().mkpath(folder);
        return folder;
    }
    QTemporaryDir home_;
    QByteArray saved_;
};

TEST_F(SaveTemplateSheet, TheNameDecidesSaveAndUnticksAnUnaskedDefault)
{
    QFile(libraryFolder("Letters") + "/Formal.tartem").open(QIODevice::WriteOnly);
    VXTemplateManager::sharedManager()->didModifyTemplates();
    auto formal = VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, "Letters", "Formal.tartem");
    VXTarsinDocumentController::setDefaultTemplateID(formal.get());
    VXSaveTemplateSheet sheet("Ignored", formal.get());
    // Made from the default template: its name, its folder, the box on.
    EXPECT_EQ(sheet.name(), "Formal");
    EXPECT_EQ(sheet.selectedFolder(), "Letters");
    EXPECT_TRUE(sheet.makeDefault());
    sheet.setName("Informal");
    EXPECT_FALSE(sheet.makeDefault());
    sheet.setMakeDefault(true);
    sheet.setName("Casual");
    EXPECT_TRUE(sheet.makeDefault());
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
    sheet.confirmReplace = [&asked, &replace](const QString& name) {
        asked << name;
        return replace;
    };
    EXPECT_EQ(sheet.offeredFolders(), QStringList{"Letters"});
    sheet.setName("Formal");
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
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(SaveTemplateSheet, AnEmptyLibraryOffersANewFolderThatNeverAsksToReplace)
{
    VXSaveTemplateSheet sheet("Doc", nullptr);
    EXPECT_EQ(sheet.offeredFolders(), QStringList{VXSaveTemplateSheet::defaultNewFolderName()});
    bool asked = false;
    sheet.confirmReplace = [&asked](const QString&) { return asked = true, false; };
    EXPECT_TRUE(sheet.approveSave());
    EXPECT_FALSE(asked);
    EXPECT_EQ(sheet.composeTemplateID()->stringRepresentation(), "user:My Templates/Doc.tartem");
}

} // namespace
