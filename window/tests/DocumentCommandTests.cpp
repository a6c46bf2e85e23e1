// The document's own commands and their menu items: what the pages show,
// compact or normal page view, tracking changes on and off (asking first
// when tracked changes are in the document), and every item disabled while
// a sheet blocks the document.

#include "window/tests/DocumentTestSupport.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXSettingsEnums.h"

namespace {

using doctest::DocumentTest;
using State = VXDocumentCommandValidation::State;

// The low nine bits, 0x1FF, cover the hidden-character options together. The page-margins bit at
// 0x80000000 lies outside them, so toggling this mask must leave it alone.
constexpr uint32_t kAllHidden = 0x1FF;
constexpr uint32_t kSpacesAndTabs = 0x3;
constexpr uint32_t kPageMargins = 0x80000000;

class DocumentCommandTest : public DocumentTest {
protected:
    // Each test works on its own copy of the sample, so edits never reach the shared one. A failed
    // ASSERT here skips the test body but not TearDown, which is why TearDown checks the document
    // before closing it.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        model_ = document_->documentModel();
    }
    void TearDown() override
    {
        if (document_)
            document_->close();
    }
    // Asks the same validation a menu item would, so the tests see the state a person would see
    // and not the model's bits.
    State stateOf(const char* action) const { return document_->validateDocumentCommand(QString::fromLatin1(action)).state; }

    pf::Ref<VXTarsinDocument> document_;
    VXTarsinDocumentModel* model_ = nullptr;
};

TEST_F(DocumentCommandTest, ToolbarItemsThatChangeTheTextAreOffWhileEditingIsBlocked)
{
    // The last three rows pin down unknown identifiers: matching is case-sensitive, so "Tab-Well"
    // is not "tab-well", and an unknown or empty identifier is accepted normally but refused while
    // editing is blocked.
    const struct {
        const char* identifier;
        bool onWhileBlocked;
    } cases[] = {{"tab-well", true}, {"style-well", true}, {"find", true},      {"track-changes", true},
                 {"undo", true},     {"paste", true},      {"break", true},     {"insert-table", false},
                 {"copy", false},    {"export", false},    {"Tab-Well", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_TRUE(document_->validateToolbarItem(QString::fromLatin1(c.identifier)));
        // Blocks are counted. Two blocks and one unblock leave 2 - 1 = 1, so the document must
        // still be blocked at the check below; the second unblock brings the count to 0 and every
        // item is on again.
        document_->blockEditing();
        document_->blockEditing();
        document_->unblockEditing();
        EXPECT_EQ(document_->validateToolbarItem(QString::fromLatin1(c.identifier)), c.onWhileBlocked);
        document_->unblockEditing();
        EXPECT_TRUE(document_->validateToolbarItem(QString::fromLatin1(c.identifier)));
    }
}

TEST_F(DocumentCommandTest, EachViewOptionTogglesItsOwnBitsAndShowsItsState)
{
    for (const VXDocumentViewOptionCommand& command : VXTarsinDocument::documentViewOptionCommands()) {
        SCOPED_TRACE(command.action);
        const bool window = command.options == VXDocumentViewOptionCommand::Options::Window;
        // A bit no command owns in each set; the full-screen set stays out
        // of the normal window's commands.
        model_->setDocumentViewOptions(0x200);
        model_->setWindowViewOptionsFullScreen(0x8, false);
        model_->setWindowViewOptionsFullScreen(0x7, true);
        auto options = [&] { return window ? model_->windowViewOptionsWithFullScreen(false) : model_->documentViewOptions(); };
        // Holds the set's starting bits, 0x200 or 0x8, so that the toggles can be checked as exact
        // values: the command's mask is added on the first run and exactly that mask is taken away
        // on the second.
        const uint32_t unowned = options();
        EXPECT_EQ(stateOf(command.action), State::Off);
        document_->performViewOptionCommand(command);
        EXPECT_EQ(options(), unowned | command.mask);
        EXPECT_EQ(stateOf(command.action), State::On);
        document_->performViewOptionCommand(command);
        EXPECT_EQ(options(), unowned);
        // Reads both sets together: 0x200 | 0x8 = 0x208. A command that wrote its mask into the
        // other set, or cleared a bit there, would show here though its own set looked right.
        EXPECT_EQ(model_->documentViewOptions() | model_->windowViewOptionsWithFullScreen(false), 0x208u);
        EXPECT_EQ(model_->windowViewOptionsWithFullScreen(true), 0x7u);
    }
}

TEST_F(DocumentCommandTest, AllHiddenCharactersShowsAllNineUnlessAllAreShownAndKeepsTheFrames)
{
    // Two of the nine bits are set, which is neither none nor all, hence Mixed. Toggling from
    // Mixed fills the group instead of clearing it: 0x80000003 becomes 0x800001FF, and the next
    // toggle leaves 0x80000000.
    model_->setDocumentViewOptions(kSpacesAndTabs | kPageMargins);
    EXPECT_EQ(stateOf("showAllHidden:"), State::Mixed);
    document_->toggleDocumentViewOption(kAllHidden);
    EXPECT_EQ(model_->documentViewOptions(), kAllHidden | kPageMargins);
    EXPECT_EQ(stateOf("showAllHidden:"), State::On);
    EXPECT_EQ(stateOf("showSoftHyphens:"), State::On);
    document_->toggleDocumentViewOption(kAllHidden);
    EXPECT_EQ(model_->documentViewOptions(), kPageMargins);
    EXPECT_EQ(stateOf("showAllHidden:"), State::Off);
    EXPECT_EQ(stateOf("showPageMargins:"), State::On);
}

TEST_F(DocumentCommandTest, PageAndCompactViewAreTheTwoStatesOfOneMode)
{
    document_->tarsinSwitchToCompactView();
    EXPECT_TRUE(model_->compactViewMode());
    // Both items are validated after the switch, since they read one flag from opposite sides:
    // when one is On the other must be Off.
    EXPECT_EQ(stateOf("tarsinSwitchToCompactView:"), State::On);
    EXPECT_EQ(stateOf("tarsinSwitchToTarsinView:"), State::Off);
    document_->tarsinSwitchToTarsinView();
    EXPECT_FALSE(model_->compactViewMode());
    EXPECT_EQ(stateOf("tarsinSwitchToTarsinView:"), State::On);
}

TEST_F(DocumentCommandTest, TrackingTurnsOnShowingChangesAndOffAtOnceWithoutTrackedChanges)
{
    // The sample holds one tracked change: accepted first, so none is left.
    model_->exitTrackChangesByAcceptingOrRejectingAllRevisions(true);
    // Tracking must start off with no changes left, because a remaining change would bring up the
    // alert and the mode would then depend on its answer.
    ASSERT_FALSE(model_->containsTrackedChanges());
    ASSERT_EQ(model_->trackChangesMode(), 0);
    EXPECT_EQ(document_->validateDocumentCommand(QStringLiteral("trackChangesButton:")).title,
              QStringLiteral("Activate &Track Changes"));
    document_->trackChangesButton();
    EXPECT_EQ(model_->trackChangesMode(), 1);
    // The display mode is a pointer that is null while tracking is off, so it is asserted before
    // its value is read.
    ASSERT_TRUE(model_->trackChangesDisplayMode());
    EXPECT_EQ(model_->trackChangesDisplayMode()->value(), 1);
    EXPECT_EQ(document_->validateDocumentCommand(QStringLiteral("trackChangesButton:")).title,
              QStringLiteral("Turn Off &Track Changes"));
    document_->trackChangesButton();
    EXPECT_EQ(model_->trackChangesMode(), 0);
    EXPECT_EQ(model_->trackChangesDisplayMode(), nullptr);
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentCommandTest, TrackedChangesAreAcceptedOrRejectedBeforeTrackingGoesOffAndCancelKeepsIt)
{
    const QString text = model_->documentAttributedString()->string();
    // Cancel has to come first. Rejecting removes the tracked changes for good, and the next
    // round's assertion that there are some would then fail.
    const struct {
        const char* name;
        int answer;
        bool trackingStays;
    } cases[] = {{"cancel", 2, true}, {"reject all", 1, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        model_->setTrackChangesMode(1);
        ASSERT_TRUE(model_->containsTrackedChanges());
        // Alerts pile up in the recorder, so the list is emptied before each click; the count of 1
        // below then belongs to this round alone.
        alerts_.alerts.clear();
        alerts_.answer = entry.answer;
        document_->trackChangesButton();
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_EQ(alerts_.alerts[0].buttons.size(), 3u);
        EXPECT_EQ(model_->trackChangesMode() != 0, entry.trackingStays);
        EXPECT_EQ(model_->containsTrackedChanges(), entry.trackingStays);
    }
    // Rejected, the inserted sentence is gone from the text.
    EXPECT_LT(model_->documentAttributedString()->length(), uint64_t(text.size()));
}

TEST_F(DocumentCommandTest, WhileASheetBlocksTheDocumentNoneOfItsCommandsMayBeChosen)
{
    // A sample of the document's commands: an export, single and grouped view options, a view mode
    // and tracking. They are checked enabled first, so that being disabled later can be put down
    // to the sheet.
    const QStringList actions = {QStringLiteral("tarsinExportRTF:"), QStringLiteral("showSpaces:"),
                                 QStringLiteral("showAllHidden:"), QStringLiteral("tarsinSwitchToCompactView:"),
                                 QStringLiteral("trackChangesButton:")};
    for (const QString& action : actions)
        EXPECT_TRUE(document_->validateDocumentCommand(action).enabled) << action.toStdString();
    document_->setSheetBlocking(true);
    for (const QString& action : actions)
        EXPECT_FALSE(document_->validateDocumentCommand(action).enabled) << action.toStdString();
    document_->setSheetBlocking(false);
    EXPECT_TRUE(document_->validateDocumentCommand(QStringLiteral("tarsinExportPDF:")).enabled);
}

} // namespace
