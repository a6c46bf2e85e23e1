// The form of one autotitle: what it reads, the autotitle a write builds
// (the same identifications, a title that keeps its look, the model length
// of its stream's format), the target ID it refuses and why, another
// stream, a stream the configuration lost, and the popover's Delete.

#include "palettes/autotitles/VXAutotitleEditController.h"
#include "palettes/tests/AutotitleTestConfiguration.h"

#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "libraries/markers/VXMarkersManager.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXMetadataComment.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/markers/VXMarkerSelectorView.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using autotitletest::autotitle;

// A map where "taken" belongs to another target and "virtual" only to
// references.
class TakenTargets : public VXXRefMap {
public:
    // Just this one word is refused, so "start", "fresh", "taken2" and even "virtual" count as
    // unique in the tests below.
    bool xRefItemIDIsUnique(const QString& id) const override { return id != QLatin1String("taken"); }
    std::vector<QString> allVirtualTargetKeys() const override { return {QStringLiteral("virtual")}; }
};

// A null title gives an empty string. U+0003 is dropped wherever it stands, so a title can be
// compared with the words as typed; a test that cares about the mark looks at the raw string.
QString plainTitle(const pf::AttributedString* title)
{
    QString text = title ? title->string() : QString();
    text.remove(QChar(0x0003));
    return text;
}

// Each test starts with a "chapter" entry titled "Beginnings" with the target ID "start", already
// read into a controller that has no view yet. Tests that need real fields call makeEditorView and
// hold on to the result.
class AutotitleEditController : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // The shared pointer refers to a member of the fixture, so TearDown has to clear it before
        // that member is destroyed.
        VXInterfaceServices::setShared(&services_);
        configuration_ = autotitletest::configuration();
        bold_ = pf::MutableDictionary::create();
        // An attribute made up for the test. Finding it on a written title shows that the look was
        // carried over from the old one.
        bold_->setObjectForKey(pf::str(QStringLiteral("bold")), QStringLiteral("test-look"));
        original_ = autotitle("chapter", QStringLiteral("Beginnings"), QStringLiteral("start"), bold_);
        controller_->setAutotitle(original_);
        controller_->setMainFormat(pf::Ref<VXAutotitleFormat>(configuration_->streamWithIdentification("chapter")->mainFormat()));
        controller_->setXrefMap(pf::make<TakenTargets>());
        controller_->setAutotitleConfiguration(configuration_);
        // Reading comes last, once the autotitle, format, map and configuration are in place,
        // because the tests expect the form's texts to be there when SetUp returns.
        controller_->readAutotitle();
    }
    void TearDown() override { VXInterfaceServices::setShared(nullptr); }
    // Asks the controller each time, since a write may put a new object there. Until that happens
    // it is original_ itself, which some tests check by comparing pointers.
    VXAutotitle* written() { return controller_->autotitle(); }

    VXHeadlessInterfaceServices services_;
    pf::Ref<VXAutotitleConfiguration> configuration_;
    pf::Ref<pf::MutableDictionary> bold_;
    pf::Ref<VXAutotitle> original_;
    pf::Ref<VXAutotitleEditController> controller_ = VXAutotitleEditController::create();
};

TEST_F(AutotitleEditController, AWriteBuildsTheEditedAutotitleUnderItsOldIdentity)
{
    EXPECT_EQ(controller_->titleText(), "Beginnings");
    EXPECT_EQ(controller_->targetIDText(), "start");
    EXPECT_EQ(controller_->marker()->value(), 0) << "no marker reads as the none marker";

    // Untouched, the title keeps its runs.
    controller_->writeAutotitle();
    // Compares pointers, not text: an untouched title must stay the very same attributed string,
    // so no run can have been lost by rebuilding it.
    EXPECT_EQ(written()->attributedTitle().get(), original_->attributedTitle().get());

    controller_->setTitleText(QStringLiteral("Endings and more"));
    controller_->setCommentText(QStringLiteral("check the dates"));
    controller_->writeAutotitle();
    // The edit has to land in a new object. original_ keeps its old values and serves as the
    // yardstick for the identifications below.
    ASSERT_NE(written(), original_.get());
    EXPECT_EQ(plainTitle(written()->attributedTitle().get()), "Endings and more");
    EXPECT_TRUE(written()->attributedTitle()->string().endsWith(QChar(0x0003)));
    EXPECT_TRUE(written()->attributedTitle()->attributeAtIndex(QStringLiteral("test-look"), 0, nullptr))
        << "new words take the look of the title's start";
    EXPECT_EQ(written()->comment()->content(), "check the dates");
    EXPECT_EQ(written()->xRefTargetID(), "start");
    EXPECT_EQ(written()->streamIdentification(), "chapter");
    EXPECT_EQ(written()->identification(), original_->identification());
    EXPECT_EQ(written()->uniqueIdentification(), original_->uniqueIdentification());
    // The length has to be worked out again for the new title. It is the format's figure for that
    // title, not simply the number of characters typed.
    EXPECT_EQ(written()->modelStringLength(),
              controller_->mainFormat()->modelStringLengthWithTitle(written()->attributedTitle().get()));
    EXPECT_FALSE(controller_->targetIDNotUniqueFlag());
}

TEST_F(AutotitleEditController, ATargetIDAnotherTargetUsesIsRefused)
{
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
    };
    // For "taken" the map answers false, so the write keeps "start", raises the flag and reports
    // "taken" as the offending ID. The other three are written as typed and leave the flag down.
    const Case cases[] = {
        {"", "", false},                 // cleared: no target, no warning
        {"start", "start", false},       // its own
        {"fresh", "fresh", false},       // nobody's
        {"taken", "start", true},        // another target's: the old one stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new controller for each case, wired up by calling SetUp again, which also rebuilds
        // original_ with the ID "start". Without this the ID "fresh" would still be there when
        // "taken" is tried, and the flag could carry over.
        controller_ = VXAutotitleEditController::create();
        SetUp();
        controller_->setTargetIDText(QString::fromLatin1(c.typed));
        controller_->writeAutotitle();
        EXPECT_EQ(written()->xRefTargetID(), QString::fromLatin1(c.kept));
        EXPECT_EQ(controller_->targetIDNotUniqueFlag(), c.refused);
        EXPECT_EQ(controller_->offendingTargetID(), c.refused ? QString::fromLatin1(c.typed) : QString());
    }
}

TEST_F(AutotitleEditController, ReturnOnARefusedTargetIDBeepsAndShowsTheWarningUntilTheTextChanges)
{
    pf::ui::Window window(pf::makeRect(100, 100, 400, 400), pf::ui::Window::Titled);
    window.setContentView(controller_->makeEditorView(pf::makeRect(0, 0, 280, 300)));
    window.makeKeyAndShow();
    uitest::settle();

    controller_->targetIDField()->setStringValue(QStringLiteral("taken"));
    // The test reports the change itself after setting the string, standing in for a user's
    // typing. The controller reacts to this call by hiding the warning, as the second round shows.
    controller_->targetIDField()->textDidChange();
    controller_->targetIDFieldDidEndWithReturn();
    EXPECT_EQ(services_.beeps(), 1);
    EXPECT_TRUE(controller_->duplicateWarningShown());

    controller_->targetIDField()->setStringValue(QStringLiteral("taken2"));
    controller_->targetIDField()->textDidChange();
    EXPECT_FALSE(controller_->duplicateWarningShown()) << "typing hides the warning";
    controller_->targetIDFieldDidEndWithReturn();
    // The count is still the one from the refused ID: an accepted one adds no beep. The next check
    // finds it written although the test never called writeAutotitle, so Return writes the form.
    EXPECT_EQ(services_.beeps(), 1);
    EXPECT_EQ(written()->xRefTargetID(), "taken2");
}

TEST_F(AutotitleEditController, AVirtualTargetChosenInThePopupBecomesTheTargetIDAndIsWrittenAtOnce)
{
    // The form is held until the end of the test, because the popup and the fields belong to it
    // and go when it goes.
    std::unique_ptr<pf::ui::View> form = controller_->makeEditorView(pf::makeRect(0, 0, 280, 300));
    VXAssignVirtualTargetPopup* popup = controller_->assignVirtualTargetPopup();
    ASSERT_TRUE(popup);
    // The popup's own title item plus the map's single virtual key. Index 0 is therefore no
    // target, and "virtual" stands at index 1.
    ASSERT_EQ(popup->numberOfItems(), 2);
    EXPECT_TRUE(popup->isEnabled());
    // Beside the ID field, not over it.
    EXPECT_LE(pf::maxX(controller_->targetIDField()->frame()), pf::minX(popup->frame()));
    EXPECT_EQ(popup->frame().origin.y, controller_->targetIDField()->frame().origin.y);

    popup->selectItemAtIndex(0);
    // Selecting an item from code is followed by calling the action by hand, which is what a
    // user's choice would set off.
    popup->action(*popup);
    EXPECT_EQ(written(), original_.get()) << "the title item wrote the form";
    popup->selectItemAtIndex(1);
    popup->action(*popup);
    EXPECT_EQ(written()->xRefTargetID(), "virtual");
    EXPECT_FALSE(controller_->targetIDNotUniqueFlag());
    EXPECT_EQ(controller_->targetIDField()->stringValue(), "virtual");
}

TEST_F(AutotitleEditController, TheFormShowsTheAutotitleInItsParagraphsDirection)
{
    auto rtl = pf::MutableDictionary::create();
    rtl->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), xml_direction);
    controller_->setAutotitle(autotitle("perek", QString::fromUtf8("מבוא")));
    // The direction is handed over as a paragraph attribute of the surrounding text, and before
    // the read, so that titleIsRTL can answer from it without any view.
    controller_->setSurroundingAttributes(rtl);
    controller_->readAutotitle();
    EXPECT_TRUE(controller_->titleIsRTL());
    std::unique_ptr<pf::ui::View> form = controller_->makeEditorView(pf::makeRect(0, 0, 280, 300));
    EXPECT_EQ(controller_->titleField()->stringValue(), QString::fromUtf8("מבוא"));
    // The streams stand in the configuration's order: chapter, section, figure, perek. A known
    // stream adds no extra item on top, so "perek" is at index 3.
    EXPECT_EQ(controller_->streamPopup()->indexOfSelectedItem(), 3);

    // The marker is set on the view alone. It reaches the controller with the write that follows.
    controller_->markerSelector()->setMarker(VXMarkerType::markerTypeWithValue(5));
    controller_->writeAutotitle();
    EXPECT_EQ(controller_->marker()->value(), 5);
    // Destroying the form must leave the controller with null field pointers, not with pointers to
    // fields that are gone.
    form.reset();
    EXPECT_EQ(controller_->titleField(), nullptr) << "the fields went with the form";
}

TEST_F(AutotitleEditController, AnotherStreamFormatsTheEntryAnewAndKeepsWhatWasTyped)
{
    controller_->setTitleText(QStringLiteral("Renamed"));
    controller_->setCommentText(QStringLiteral("a note"));
    // No writeAutotitle comes before this. Choosing a stream has to take up the pending title and
    // comment itself, or "Renamed" would be lost when the entry is built again.
    controller_->chooseStream(QStringLiteral("figure"));
    EXPECT_EQ(written()->streamIdentification(), "figure");
    EXPECT_EQ(plainTitle(written()->attributedTitle().get()), "Renamed");
    EXPECT_EQ(written()->xRefTargetID(), "start");
    EXPECT_EQ(written()->comment()->content(), "a note");
    EXPECT_EQ(written()->uniqueIdentification(), original_->uniqueIdentification());
    EXPECT_EQ(controller_->mainFormat(), configuration_->streamWithIdentification("figure")->mainFormat());

    // The same stream again, or one the configuration lacks, changes nothing.
    const VXAutotitle* before = written();
    controller_->chooseStream(QStringLiteral("figure"));
    controller_->chooseStream(QStringLiteral("appendix"));
    EXPECT_EQ(written(), before);
}

TEST_F(AutotitleEditController, AStreamTheConfigurationLostStaysTheEntrysOwn)
{
    controller_->setAutotitle(autotitle("appendix", QStringLiteral("Tables")));
    std::unique_ptr<pf::ui::View> form = controller_->makeEditorView(pf::makeRect(0, 0, 280, 300));
    controller_->readAutotitle();
    pf::ui::PopUpButton* popup = controller_->streamPopup();
    // The entry's own lost stream and a separator come first, then the four streams of the
    // configuration: 2 + 4 = 6.
    ASSERT_EQ(popup->numberOfItems(), 6);
    EXPECT_EQ(popup->itemAtIndex(0)->title, "<unknown stream> (appendix)");
    EXPECT_TRUE(popup->itemAtIndex(1)->isSeparator);
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);
    // Writing with the first item still selected must keep "appendix" and not fall back to a
    // stream the configuration has.
    controller_->writeAutotitle();
    EXPECT_EQ(written()->streamIdentification(), "appendix");
}

TEST_F(AutotitleEditController, ThePopoversDeleteHandsTheHostNoAutotitle)
{
    // On the heap, unlike the window of the earlier test, so that it can be destroyed halfway and
    // the notification posted after it is gone. The window owns the view; parent is a plain
    // pointer, good until the reset.
    auto window = std::make_unique<pf::ui::Window>(pf::makeRect(100, 100, 500, 500), pf::ui::Window::Titled);
    pf::ui::View* parent = window->setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 500, 500)));
    window->makeKeyAndShow();
    uitest::settle();

    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "Delete" : "closed");
        pf::Ref<VXAutotitleEditPopover> popover = VXAutotitleEditPopover::create();
        popover->setAutotitle(original_);
        popover->setMainFormat(pf::Ref<VXAutotitleFormat>(configuration_->streamWithIdentification("chapter")->mainFormat()));
        popover->setAutotitleConfiguration(configuration_);
        // Counted and not just flagged, so that a completion block called twice would fail the
        // test too.
        int completions = 0;
        popover->setCompletionBlock([&](VXPopoverController&) { ++completions; });
        popover->showInParentRectInParent(parent, pf::makeRect(200, 200, 10, 10));
        uitest::settle();
        ASSERT_TRUE(popover->popover()->isShown());
        ASSERT_TRUE(popover->titleField());
        popover->titleField()->setStringValue(QStringLiteral("Typed"));
        popover->titleField()->textDidChange();
        if (remove)
            popover->deleteAction();
        else
            popover->abort();
        uitest::settle();
        EXPECT_EQ(completions, 1);
        if (remove) {
            // A null autotitle is how the host learns of the deletion. The typed title is dropped,
            // though the same typing is written when the popover is merely closed.
            EXPECT_EQ(popover->autotitle(), nullptr);
        } else {
            ASSERT_TRUE(popover->autotitle());
            EXPECT_EQ(plainTitle(popover->autotitle()->attributedTitle().get()), "Typed") << "closing writes the form";
        }
    }
    // The closed popovers went with their forms: once the window they stood
    // over is gone too, the marker strip that follows the markers library
    // is no longer there to hear of it.
    uitest::settle();
    window.reset();
    uitest::settle();
    // Nothing is checked after this post. The test passes if handling the notification does not
    // touch a view that no longer exists.
    pf::NotificationCenter::defaultCenter().postNotification(VXMarkersManager::markersDidChangeNotificationName(), nullptr);
    uitest::settle();
}

} // namespace
