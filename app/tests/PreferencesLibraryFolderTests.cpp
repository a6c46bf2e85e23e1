// The Library Folder pane as a person uses it: the shared folder named in
// its field, the status and the two summaries that follow it, and the
// switch between the default and the shared folder, asked first, with the
// libraries copied over when the person asks for it and nothing switched
// when the copy fails. A snippet library of the test's own stands for the
// libraries.

#include "app/preferences/VXPreferencesWindowController.h"
#include "app/startup/VXTarsinStartUp.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/snippets/VXExpansionSnippetLibrary.h"
#include "libraries/templates/VXTemplateManager.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/views/VXLabelView.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/TextField.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using Controller = VXPreferencesWindowController;

class PreferencesLibraryFolder : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinStartUp();
        VXTemplateManager::setConcreteSubclass(VXTemplateManagerConcrete::make);
        forgetSettings();
        library_ = pf::make<VXExpansionSnippetLibrary>();
        VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::Snippets, library_.get());
        previousAsker_ = Controller::setLibraryFolderAsker([this](const Controller::LibraryFolderQuestion& question) {
            questions_.push_back(question);
            return answer_;
        });
        previousResponder_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_ << alert.messageText + QStringLiteral(" | ") + alert.informativeText;
            return 0;
        });
    }
    void TearDown() override
    {
        controllers_.clear();
        Controller::setLibraryFolderAsker(previousAsker_);
        pf::ui::Alert::setResponder(previousResponder_);
        VXCloudSyncManager::sharedManager()->unregisterClient(library_.get());
        forgetSettings();
    }
    static void forgetSettings()
    {
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    Controller& open()
    {
        controllers_.push_back(std::make_unique<Controller>());
        controllers_.back()->showWindow();
        uitest::settle();
        return *controllers_.back();
    }
    // The snippet library's line of a summary (other libraries of the
    // process list theirs too).
    static QString snippetLine(const VXLabelView* summary)
    {
        for (const QString& line : summary->text().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Auto Expander:")))
                return line;
        return QString();
    }
    static void typeInto(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }
    void storeSnippet(const QString& shortcut)
    {
        auto snippet = VXExpansionSnippet::snippetWithAbbreviationLabelText(shortcut, QString(), QStringLiteral("text"));
        library_->storeSnippet(snippet.get());
    }
    QStringList sharedSnippetFiles() const
    {
        return QDir(shared_.path() + QStringLiteral("/Auto Expansion Snippet Sets/version.2"))
            .entryList({QStringLiteral("*.snippet")}, QDir::Files);
    }

    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
    QTemporaryDir shared_;
    pf::Ref<VXExpansionSnippetLibrary> library_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    Controller::LibraryFolderAsker previousAsker_;
    pf::ui::Alert::Responder previousResponder_;
    std::vector<Controller::LibraryFolderQuestion> questions_;
    std::optional<bool> answer_;
    QStringList alerts_;
};

TEST_F(PreferencesLibraryFolder, StatusAndSummariesFollowTheFolderNamedInTheField)
{
    storeSnippet("a");
    Controller& c = open();
    const struct {
        QString typed, field, status, cloudSummary;
    } cases[] = {
        {"", "", "Status: No shared folder named", "Auto Expander: <no folder access>."},
        {shared_.path() + "/missing", shared_.path() + "/missing", "Status: Shared folder not reachable",
         "Auto Expander: <no folder access>."},
        {"relative/folder", "", "Status: No shared folder named", "Auto Expander: <no folder access>."},
        {shared_.path(), shared_.path(), "Status: Disabled", "Auto Expander: empty."},
    };
    for (const auto& e : cases) {
        typeInto(c.cloudsync_folder_field_(), e.typed);
        EXPECT_EQ(c.cloudsync_folder_field_()->stringValue(), e.field) << e.typed.toStdString();
        EXPECT_EQ(c.cloudsync_status_field_()->text(), e.status) << e.typed.toStdString();
        EXPECT_EQ(snippetLine(c.cloudsync_summary_local_()), "Auto Expander: 1 snippets.");
        EXPECT_EQ(snippetLine(c.cloudsync_summary_cloud_()), e.cloudSummary) << e.typed.toStdString();
        EXPECT_TRUE(c.cloudsync_localSideInUse());
    }
}

TEST_F(PreferencesLibraryFolder, TheSwitchAsksFirstAndACancelChangesNothing)
{
    Controller& c = open();
    // Without a reachable folder there is nothing to switch to.
    c.cloudsync_on_buttonAction();
    ASSERT_EQ(alerts_.size(), 1);
    EXPECT_TRUE(alerts_[0].startsWith("Shared Folder Not Available | "));
    EXPECT_TRUE(questions_.empty());

    typeInto(c.cloudsync_folder_field_(), shared_.path());
    answer_ = std::nullopt;
    c.cloudsync_on_buttonAction();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].title, "Use Shared Folder");
    // The shared folder holds nothing yet: the copy is proposed.
    EXPECT_TRUE(questions_[0].optionValue);
    EXPECT_FALSE(VXCloudManager::sharedManager()->cloudSyncOn());

    answer_ = false;
    c.cloudsync_on_button_()->handleClick();
    uitest::settle();
    EXPECT_TRUE(VXCloudManager::sharedManager()->cloudSyncOn());
    EXPECT_EQ(c.cloudsync_status_field_()->text(), "Status: Enabled");
    EXPECT_FALSE(c.cloudsync_localSideInUse());
    EXPECT_TRUE(sharedSnippetFiles().isEmpty());

    c.cloudsync_on_buttonAction();
    ASSERT_EQ(questions_.size(), 3u);
    EXPECT_EQ(questions_[2].title, "Use Default Folder");
    EXPECT_FALSE(questions_[2].optionValue);
    EXPECT_FALSE(VXCloudManager::sharedManager()->cloudSyncOn());
    EXPECT_TRUE(c.cloudsync_localSideInUse());
}

TEST_F(PreferencesLibraryFolder, TheCopyOptionCopiesTheLibrariesBeforeTheSwitch)
{
    storeSnippet("a");
    storeSnippet("b");
    Controller& c = open();
    typeInto(c.cloudsync_folder_field_(), shared_.path());
    answer_ = true;
    c.cloudsync_on_buttonAction();
    EXPECT_TRUE(alerts_.isEmpty()) << alerts_.join("\n").toStdString();
    EXPECT_EQ(sharedSnippetFiles().size(), 2);
    EXPECT_TRUE(VXCloudManager::sharedManager()->cloudSyncOn());
    EXPECT_EQ(snippetLine(c.cloudsync_summary_cloud_()), "Auto Expander: 2 snippets.");
}

TEST_F(PreferencesLibraryFolder, AFailedCopyTellsItsErrorAndLeavesTheSwitch)
{
    storeSnippet("a");
    // A shared library nobody may write to.
    const QString target = shared_.path() + QStringLiteral("/Auto Expansion Snippet Sets");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/version.2")));
    QFile::setPermissions(target + QStringLiteral("/version.2"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
    Controller& c = open();
    typeInto(c.cloudsync_folder_field_(), shared_.path());
    answer_ = true;
    c.cloudsync_on_buttonAction();
    ASSERT_EQ(alerts_.size(), 1);
    EXPECT_TRUE(alerts_[0].startsWith("Library Folder | Copying files to or from the shared folder failed because of error: "))
        << alerts_[0].toStdString();
    EXPECT_FALSE(VXCloudManager::sharedManager()->cloudSyncOn());
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(target + QStringLiteral("/version.2"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(PreferencesLibraryFolder, ABurstOfChangesRefreshesThePaneOnceAfterTheLast)
{
    Controller& c = open();
    c.setCloudSyncAdjustDelay(0.3);
    VXCloudManager::sharedManager()->setCloudFolder(shared_.path());
    for (int i = 0; i < 4; ++i) {
        uitest::settle(0.1);
        pf::NotificationCenter::defaultCenter().postNotification(VXCloudManager::cloudAvailabilityStatusChangedNotificationName(),
                                                                 nullptr);
    }
    // Not yet: 0.3 seconds have not passed since the last change.
    EXPECT_TRUE(c.cloudSyncAdjustPending());
    EXPECT_EQ(c.cloudsync_status_field_()->text(), "Status: No shared folder named");
    // Then once the delay has passed; a loaded machine may run the loop late.
    for (int i = 0; i < 100 && c.cloudSyncAdjustPending(); ++i)
        uitest::settle(0.05);
    EXPECT_FALSE(c.cloudSyncAdjustPending());
    EXPECT_EQ(c.cloudsync_status_field_()->text(), "Status: Disabled");
}

} // namespace
