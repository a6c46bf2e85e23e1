// The link edit panel on Qt's offscreen platform: addresses split into the
// fields of their kind and joined back, OK and Cancel (buttons and keys),
// the shown text following the address until the user edits it, and the
// shown text keeping its character attributes and tracked changes.

#include "window/fields/VXHyperlinkEditPanel.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/objects/VXHyperlink.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the one-entry attribute dictionary that marks a piece of text: a test gives the text or
// its surroundings a tracking value and later reads it back with lpTrackingAt to see whose look
// the text took.
pf::Ref<pf::Dictionary> lpTracked(double tracking)
{
    return pf::Dictionary::withStringKeys({{kCharacterTrackingKey, pf::Number::withDouble(tracking)}});
}

// The link made here is shown as a link, and its identification is 0 unless a test passes another.
// A test about identity therefore has to pass a non-zero number.
pf::Ref<VXHyperlink> lpLink(const QString& shown, const QString& url, uint64_t identification = 0,
                            const pf::Dictionary* attributes = nullptr)
{
    pf::Ref<pf::AttributedString> text =
        pf::AttributedString::create(shown, attributes ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)) : nullptr);
    return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(text.get(), url, true, identification);
}

// An absent key and a stored 0 both come back as 0, so proving that attributes arrived takes a
// non-zero value, as the 3, 4 and 5 used below.
double lpTrackingAt(const pf::AttributedString* text, uint64_t index)
{
    auto* number = pf::as<pf::Number>(text->attributeAtIndex(kCharacterTrackingKey, index, nullptr));
    return number ? number->doubleValue() : 0;
}

// Hands out a raw pointer to the author while its own Ref keeps the author alive, so the provider
// has to outlive the panel run it is given to.
struct LinkPanelProvider : VXTrackChangesInfoProvider {
    VXChangeAuthor* changeAuthor() override { return author.get(); }
    pf::Ref<VXChangeAuthor> author;
};

class HyperlinkEditPanelTest : public ::testing::Test {
protected:
    // The tests create panels and fields, which on Qt need an application object first, so it is
    // asked for before each test body.
    void SetUp() override { uitest::application(); }

    // Runs a panel over the link; once it is up `steps` act on it.
    pf::Ref<VXHyperlink> run(const VXHyperlink* link, const std::function<void(VXHyperlinkEditPanel&)>& steps,
                             VXHyperlinkEditContext context = {})
    {
        // The panel lives for one run only, and `steps` is called through didShow while
        // runPanelWithHyperlink is still on the stack. Each `steps` in these tests therefore
        // finishes with OK, Cancel or a key that stands for one of them, and whatever it wants to
        // know about the panel has to be read out inside it.
        VXHyperlinkEditPanel panel;
        panel.didShow = steps;
        return panel.runPanelWithHyperlink(link, context);
    }

    // Gives the key straight to the window's keyEquivalent handler instead of going through an
    // event loop. The handler must be set and must answer true, meaning it took the key. A failed
    // ASSERT leaves this helper only, not the test that called it.
    static void press(VXHyperlinkEditPanel& panel, pf::ui::Key key)
    {
        pf::ui::KeyEvent event;
        event.key = key;
        ASSERT_TRUE(panel.panel()->keyEquivalent && panel.panel()->keyEquivalent(event));
    }
};

TEST_F(HyperlinkEditPanelTest, AnAddressSplitsIntoTheFieldsOfItsKind)
{
    const struct {
        const char* url;
        // The parts stand in the order scheme, address, subject, anchor. A web address fills the
        // last, a mail address the third, and both hold decoded text: "Chapter%20%C3%A9" is
        // expected as "Chapter é".
        VXHyperlinkURLParts parts;
    } cases[] = {
        {"example.org/page", {"http", "example.org/page", "", ""}},
        {"https://example.org/a#Chapter%20%C3%A9", {"https", "example.org/a", "", "Chapter \u00e9"}},
        {"http://example.org/#", {"http", "example.org/", "", ""}},
        {"mailto:ann@example.org?subject=Hello%20there&cc=bob@example.org", {"mailto", "ann@example.org", "Hello there", ""}},
        // Only a first parameter is read as the subject.
        {"mailto:ann@example.org?cc=bob@example.org&subject=Hi", {"mailto", "ann@example.org", "", ""}},
        {"MAILTO:ann@example.org?subject=Hi", {"MAILTO", "ann@example.org", "Hi", ""}},
        {"file:///tmp/My%20Notes.txt", {"file", "/tmp/My Notes.txt", "", ""}},
        {"file://localhost/tmp/x.txt", {"file", "/tmp/x.txt", "", ""}},
        // Another scheme keeps its address whole, "#" and all.
        {"ftp://example.org/f#x", {"ftp", "example.org/f#x", "", ""}},
        {":odd", {"http", "odd", "", ""}},
        {"", {"http", "", "", ""}},
        // A broken escape is kept as typed.
        {"http://example.org/#50%", {"http", "example.org/", "", "50%"}},
    };
    // The rows show the fallbacks: an address with no scheme, or with nothing before its colon, is
    // given "http", while a scheme that is there keeps its case, as "MAILTO" does. The failing
    // address is printed, since one loop checks the whole table.
    for (const auto& c : cases)
        EXPECT_EQ(VXHyperlinkEditPanel::urlComponentsWithURLString(QString::fromUtf8(c.url)), c.parts) << c.url;
}

TEST_F(HyperlinkEditPanelTest, EscapesAreUTF8AndABadEscapeLeavesTheTextAlone)
{
    // The space, the "#" and the accented letter are escaped, the last as its two UTF-8 bytes C3
    // A9, while "/", "?" and "=" stay as they are.
    EXPECT_EQ(VXHyperlinkEditPanel::convertStringToPercentEscapes(QStringLiteral("a b#c/\u00e9?=")),
              QStringLiteral("a%20b%23c/%C3%A9?="));
    // Four escapes together make one character here, so the bytes have to be collected before they
    // are decoded as UTF-8; decoding them one at a time would fail.
    EXPECT_EQ(VXHyperlinkEditPanel::convertStringFromPercentEscapes(QStringLiteral("%F0%9F%99%82 %41")), QStringLiteral("\U0001F642 A"));
    // One bad escape is enough to get the whole string back untouched. The three fail differently:
    // E9 alone is not valid UTF-8, "100%" ends before its two digits, and "g" is no hex digit.
    for (const char* bad : {"%E9t%E9", "100%", "%g1"})
        EXPECT_EQ(VXHyperlinkEditPanel::convertStringFromPercentEscapes(QString::fromLatin1(bad)), QString::fromLatin1(bad));
}

TEST_F(HyperlinkEditPanelTest, TheFieldsJoinBackIntoTheLinksAddress)
{
    // What `first` and `second` mean depends on the mode: address and anchor for the web, address
    // and subject for mail, the path and nothing for a file.
    const struct {
        int32_t mode;
        const char* first;
        const char* second;
        const char* url;
    } cases[] = {
        {VXHyperlinkEditPanel::WebMode, "example.org", "", "http://example.org"},
        {VXHyperlinkEditPanel::WebMode, "https:///example.org/x", "", "https://example.org/x"},
        {VXHyperlinkEditPanel::WebMode, "https://example.org", "Part two", "https://example.org#Part%20two"},
        {VXHyperlinkEditPanel::EmailMode, "ann@example.org", "", "mailto:ann@example.org"},
        // "&" would start another parameter and cut the subject short.
        {VXHyperlinkEditPanel::EmailMode, "ann@example.org", "Q&A today", "mailto:ann@example.org?subject=Q%26A%20today"},
        {VXHyperlinkEditPanel::FileMode, "/tmp/My Notes #2.txt", "", "file:///tmp/My%20Notes%20%232.txt"},
    };
    // A new panel for each row keeps text typed for one kind from reaching the next row.
    for (const auto& c : cases) {
        VXHyperlinkEditPanel panel;
        // The mode comes first because the same read call later joins a web, mail or file address
        // according to it.
        panel.setPanelMode(c.mode);
        // 1 is the web mode, 2 the mail mode, and what is left is the file mode, which has no
        // second field; hence the null pointer and the check before it is filled.
        pf::ui::TextField* first = c.mode == 1 ? panel.webURLField() : c.mode == 2 ? panel.emailAddressField() : panel.filePathField();
        pf::ui::TextField* second = c.mode == 1 ? panel.webAnchorField() : c.mode == 2 ? panel.emailSubjectField() : nullptr;
        first->setStringValue(QString::fromUtf8(c.first));
        if (second)
            second->setStringValue(QString::fromUtf8(c.second));
        pf::Ref<VXHyperlink> link = panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr);
        EXPECT_EQ(link->urlString(), QString::fromUtf8(c.url)) << c.first;
    }
}

// Each address is loaded into a fresh panel and read straight back without an edit. Two rows come
// back changed: "example.org" gains its scheme, and the mail address loses its cc parameter, for
// which the panel has no field.
TEST_F(HyperlinkEditPanelTest, ALinkOpensInTheFieldsOfItsKindAndComesBackTheSame)
{
    const struct {
        const char* url;
        int32_t mode;
        const char* back;
    } cases[] = {
        {"https://example.org/a#Chapter%20two", VXHyperlinkEditPanel::WebMode, "https://example.org/a#Chapter%20two"},
        {"example.org", VXHyperlinkEditPanel::WebMode, "http://example.org"},
        {"mailto:ann@example.org?subject=Hi%20Ann&cc=bob@example.org", VXHyperlinkEditPanel::EmailMode,
         "mailto:ann@example.org?subject=Hi%20Ann"},
        {"file:///tmp/My%20Notes.txt", VXHyperlinkEditPanel::FileMode, "file:///tmp/My%20Notes.txt"},
    };
    for (const auto& c : cases) {
        VXHyperlinkEditPanel panel;
        // The link is a temporary that is released at the end of this statement, so the panel must
        // have taken what it needs from it by the time adjustToHyperlink returns.
        panel.adjustToHyperlink(lpLink(QStringLiteral("shown"), QString::fromUtf8(c.url)).get());
        EXPECT_EQ(panel.panelMode(), c.mode) << c.url;
        // Modes count from 1 and pop-up items from 0, in the same order, so mail, mode 2, is item
        // 1.
        EXPECT_EQ(panel.typePopup()->indexOfSelectedItem(), c.mode - 1);
        // Only the view of the current kind hangs in the host view. The views of the other two
        // kinds have no superview at all, rather than being hidden in place.
        EXPECT_EQ(panel.viewOfMode(c.mode)->superview(), panel.hostView()) << "the kind's fields are not shown";
        for (int32_t other = 1; other <= 3; ++other) {
            if (other != c.mode) {
                EXPECT_EQ(panel.viewOfMode(other)->superview(), nullptr);
            }
        }
        EXPECT_EQ(panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr)->urlString(), QString::fromUtf8(c.back));
    }
    VXHyperlinkEditPanel panel;
    panel.adjustToHyperlink(lpLink(QStringLiteral("shown"), QStringLiteral("file:///tmp/My%20Notes.txt")).get());
    // The field shows the path decoded, with a real space for %20, and loading a file link leaves
    // the web field empty.
    EXPECT_EQ(panel.filePathField()->stringValue(), QStringLiteral("/tmp/My Notes.txt"));
    EXPECT_TRUE(panel.webURLField()->stringValue().isEmpty());
    // Choosing the kind in the pop-up shows its fields.
    panel.typePopup()->selectItemAtIndex(1);
    // Selecting the item from code is followed by the action call that a user's choice would lead
    // to. Item 1 is mode 2, so the mail fields replace the file fields.
    panel.typePopupAction();
    EXPECT_EQ(panel.panelMode(), VXHyperlinkEditPanel::EmailMode);
    EXPECT_EQ(panel.viewOfMode(VXHyperlinkEditPanel::FileMode)->superview(), nullptr);
}

TEST_F(HyperlinkEditPanelTest, OKAnswersTheEditedLinkAndCancelAndEscapeAnswerNone)
{
    // The shown text "site" differs from the address, so it is the user's own text and must
    // survive the change of address below. The identification is non-zero to tell a kept identity
    // from the default 0.
    pf::Ref<VXHyperlink> original = lpLink(QStringLiteral("site"), QStringLiteral("https://example.org"), 4711);
    pf::Ref<VXHyperlink> edited = run(original.get(), [](VXHyperlinkEditPanel& panel) {
        panel.webURLField()->setStringValue(QStringLiteral("https://example.net/x"));
        panel.okButton();
    });
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->urlString(), QStringLiteral("https://example.net/x"));
    EXPECT_EQ(edited->identification(), 4711u) << "the edited link keeps its identity";
    EXPECT_EQ(edited->displayText()->string(), QStringLiteral("site"));
    EXPECT_TRUE(edited->displayAsLink());

    // Return, in the window or in the shown text, answers OK.
    EXPECT_TRUE(run(original.get(), [](VXHyperlinkEditPanel& panel) { press(panel, pf::ui::Key::Return); }));
    // This is the second way to OK: the text field's own newline command, not the window's key
    // handler. The shown text must end the panel on it instead of taking a line break.
    EXPECT_TRUE(run(original.get(), [](VXHyperlinkEditPanel& panel) {
        panel.displayTextField()->doCommandBySelector(QStringLiteral("insertNewline:"));
    }));
    const std::function<void(VXHyperlinkEditPanel&)> cancels[] = {
        [](VXHyperlinkEditPanel& panel) { panel.cancelButton(); },
        [](VXHyperlinkEditPanel& panel) { press(panel, pf::ui::Key::Escape); },
    };
    for (const auto& cancel : cancels)
        EXPECT_FALSE(run(original.get(), [&](VXHyperlinkEditPanel& panel) {
            // The address and the checkbox are changed before the panel is left, so an empty
            // answer shows that pending edits are dropped too, not merely that nothing had been
            // edited.
            panel.webURLField()->setStringValue(QStringLiteral("https://typed.example"));
            panel.displayAsLinkCheckbox()->setOn(false);
            cancel(panel);
        }));
}

TEST_F(HyperlinkEditPanelTest, AShownTextMadeFromTheAddressFollowsItUntilTheUserEditsIt)
{
    VXHyperlinkEditPanel panel;
    // Tracking 3 is the look of the place where the link will stand. It is set before the link is
    // loaded, because loading a link without shown text already makes one.
    panel.setSurroundingCharacterAttributes(lpTracked(3).get());
    panel.adjustToHyperlink(lpLink(QString(), QStringLiteral("file:///tmp/old.txt")).get());
    // The flag is set when a link has an address but no shown text. While it holds, the panel may
    // rewrite the shown text whenever the address changes.
    EXPECT_TRUE(panel.displayTextSynthesized());
    // The hook stands in for the file dialog, and its answer is what fileBrowseButton puts in the
    // path field.
    panel.chooseFile = [](pf::ui::Window*) { return QStringLiteral("/home/ann/Letters/New Letter.txt"); };
    panel.fileBrowseButton();
    EXPECT_EQ(panel.filePathField()->stringValue(), QStringLiteral("/home/ann/Letters/New Letter.txt"));
    pf::Ref<VXHyperlink> link = panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr);
    // For a file the made text is the last part of the path, not the whole of it.
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("New Letter.txt"));
    EXPECT_EQ(lpTrackingAt(link->displayText(), 0), 3) << "the made text takes the look of the link's place";

    // A typed web address: its anchor moves to the anchor field, the shown
    // text follows the address.
    panel.setPanelMode(VXHyperlinkEditPanel::WebMode);
    panel.webURLField()->setStringValue(QStringLiteral("https://example.org/a%20b#Part%202"));
    // The field is filled from code, so the synchronizing step is called by hand. It cuts the
    // address at "#": the part before stays escaped in the address field, the part after is
    // decoded into the anchor field. The shown text drops the scheme and is decoded, giving
    // "example.org/a b".
    panel.synchronizeDisplayTextIfNeededForField(panel.webURLField());
    EXPECT_EQ(panel.webURLField()->stringValue(), QStringLiteral("https://example.org/a%20b"));
    EXPECT_EQ(panel.webAnchorField()->stringValue(), QStringLiteral("Part 2"));
    EXPECT_EQ(panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr)->displayText()->string(), QStringLiteral("example.org/a b"));

    // Once the user types in the shown text it stays.
    panel.displayTextField()->editor()->setSelectedRange(pf::makeRange(0, 0));
    // insertText takes the route of typing, which ends the following; with the caret at 0 the
    // words go before the made text.
    panel.displayTextField()->insertText(QStringLiteral("See "));
    EXPECT_FALSE(panel.displayTextSynthesized());
    panel.setPanelMode(VXHyperlinkEditPanel::EmailMode);
    panel.emailAddressField()->setStringValue(QStringLiteral("ann@example.org"));
    // The same call that rewrote the shown text above now has to leave it alone, although both the
    // kind and the address have changed.
    panel.synchronizeDisplayTextIfNeededForField(panel.emailAddressField());
    EXPECT_EQ(panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr)->displayText()->string(), QStringLiteral("See example.org/a b"));
}

TEST_F(HyperlinkEditPanelTest, TheShownTextKeepsItsAttributesAndTypingIsTrackedButForTheBlockedAuthor)
{
    pf::Ref<VXChangeAuthor> ann = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        QStringLiteral("Ann"), VXAuthorColor::authorColorWithValue(2), 7, true);
    // Two runs tell kept attributes from flattened ones: "plain" covers 0 to 4 with tracking 0,
    // "wide" covers 5 to 8 with tracking 5, and typed text starts at 9.
    pf::Ref<pf::MutableAttributedString> shown = pf::MutableAttributedString::create(QStringLiteral("plain"), lpTracked(0));
    shown->appendAttributedString(pf::AttributedString::create(QStringLiteral("wide"), lpTracked(5)).get());
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        shown.get(), QStringLiteral("https://example.org"), false, 9);
    LinkPanelProvider provider;
    provider.author = ann;
    // Both passes open the same link. If the panel edited the link's text in place, the second
    // pass would open ten characters and fail the check for a selection of nine.
    for (const bool blocked : {false, true}) {
        VXHyperlinkEditContext context;
        context.trackChangesInfoProvider = &provider;
        context.blockedChangeAuthor = blocked ? ann.get() : nullptr;
        // The panel knows authors by their ID here; 7 is the only one that resolves, and any other
        // gives null.
        context.changeAuthorForID = [&](uint64_t id) { return id == 7 ? ann.get() : nullptr; };
        // Declared outside `steps` because the panel, which alone can answer the colour question,
        // is gone once run returns. It starts empty in each pass.
        std::optional<int> colour;
        pf::Ref<VXHyperlink> edited = run(link.get(), [&](VXHyperlinkEditPanel& panel) {
            VXHooterView* field = panel.displayTextField();
            EXPECT_EQ(field->editor()->selectedRange().length, 9u) << "the shown text opens selected";
            // The caret has to leave the opening selection first, or the "!" would replace all
            // nine characters.
            field->editor()->setSelectedRange(pf::makeRange(9, 0));
            field->insertText(QStringLiteral("!"));
            colour = panel.authorColorForChangeAuthorIDForHooterView(7, *field);
            panel.okButton();
        }, context);
        ASSERT_TRUE(edited);
        const pf::AttributedString* text = edited->displayText();
        EXPECT_EQ(text->string(), QStringLiteral("plainwide!"));
        EXPECT_FALSE(edited->displayAsLink());
        EXPECT_EQ(lpTrackingAt(text, 0), 0);
        EXPECT_EQ(lpTrackingAt(text, 5), 5) << "the shown text lost its look";
        // Index 9 is the typed "!", the one character that may carry an insertion mark; the check
        // on index 0 below makes sure that the old text was not marked along with it.
        auto* insertion = pf::as<VXCharacterInsertionDeletion>(text->attributeAtIndex(kCharacterInsertionKey, 9, nullptr));
        if (blocked) {
            EXPECT_FALSE(insertion) << "the blocked author's typing was tracked";
            EXPECT_FALSE(colour);
        } else {
            ASSERT_TRUE(insertion) << "the typing was not tracked";
            EXPECT_EQ(insertion->author()->authorID(), 7u);
            EXPECT_EQ(colour, 2);
        }
        EXPECT_FALSE(text->attributeAtIndex(kCharacterInsertionKey, 0, nullptr));
    }
}

TEST_F(HyperlinkEditPanelTest, AnEmptyShownTextStartsWithTheAttributesOfTheLinksPlace)
{
    VXHyperlinkEditPanel panel;
    panel.setSurroundingCharacterAttributes(lpTracked(4).get());
    // With neither text nor address there is nothing to make a shown text from, so the field opens
    // empty and the flag stays off.
    panel.adjustToHyperlink(lpLink(QString(), QString()).get());
    EXPECT_FALSE(panel.displayTextSynthesized()) << "no address to make a text from";
    VXHooterView* field = panel.displayTextField();
    field->editor()->setSelectedRange(pf::makeRange(0, 0));
    // An empty field has no neighbouring character to take attributes from, so the typed "Go" has
    // to get its tracking of 4 from the surrounding attributes.
    field->insertText(QStringLiteral("Go"));
    pf::Ref<VXHyperlink> link = panel.readLinkFromUIWithTrackChangesDisplayMode(nullptr);
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("Go"));
    EXPECT_EQ(lpTrackingAt(link->displayText(), 0), 4);
}

} // namespace
