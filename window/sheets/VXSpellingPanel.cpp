/*
 * Drives spelling correction in the front document through a client interface, from one window
 * that is built on first showing and then only hidden. Find Next asks the client for a word and
 * stores it in foundWord_, which Change, Ignore and Learn need before they act. Changing the front
 * client, or showing the panel again after it was hidden, empties that word together with the
 * field and the guesses. The control pointers are null until loadPanel has run, so what can be
 * called earlier checks for the panel or the control first.
 */
#include "window/sheets/VXSpellingPanel.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <functional>

namespace {

constexpr double kSpellWidth = 360;
constexpr double kSpellHeight = 152;
constexpr double kSpellInset = 12;
constexpr double kSpellRow = 30;
constexpr double kSpellCaption = 70;

// The panel's surface, whose controls keep the places they were given.
class SpellingSurface : public VXTarsinBorderlessWindowFrameView {
public:
    using VXTarsinBorderlessWindowFrameView::VXTarsinBorderlessWindowFrameView;
    // The call names VXSimpleColorView and not the direct base, so any layout the direct base does
    // on a frame change is passed over.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }
};

} // namespace

VXSpellingPanel& VXSpellingPanel::sharedPanel()
{
    // The panel is made on the first call and never deleted, so the callbacks that capture it stay
    // valid until the program ends.
    static VXSpellingPanel* panel = new VXSpellingPanel();
    return *panel;
}

// Defined here because destroying the unique_ptr needs the full pf::ui::Window type, which the
// header only declares.
VXSpellingPanel::~VXSpellingPanel() = default;

void VXSpellingPanel::registerFrontClient(VXSpellingPanelClient* client)
{
    // The same document coming to the front again keeps its found word and the correction being
    // typed.
    if (client == client_)
        return;
    client_ = client;
    // A word found in another document is not this one's to change.
    if (panel_)
        showWord(QString(), {});
    foundWord_.clear();
}

void VXSpellingPanel::resignFrontClient(VXSpellingPanelClient* client)
{
    // The comparison matters when a new document registers before the old one resigns: the late
    // resignation must not drop the new client. The pointer is not owned, so a client has to
    // resign before it is destroyed.
    if (client == client_)
        registerFrontClient(nullptr);
}

bool VXSpellingPanel::isVisible() const { return panel_ && panel_->isVisible(); }

QString VXSpellingPanel::message() const { return message_ ? message_->text() : QString(); }

void VXSpellingPanel::showPanel()
{
    if (!panel_) {
        loadPanel();
        VXCentreWindowOnMainScreen(*panel_);
    }
    // Shown again, it starts afresh: the document's selection may have moved
    // meanwhile, and a correction typed for a word found before must not go
    // in over another.
    if (!panel_->isVisible()) {
        showWord(QString(), {});
        foundWord_.clear();
    } else {
        // Already on screen, the panel keeps its word, guesses and found word, and only takes the
        // keyboard.
        panel_->takeKeyboard();
    }
    panel_->show();
    wordField_->makeFirstResponder();
    wordField_->selectText();
}

// Builds the window and its controls once, from showPanel. The surface owns the controls;
// wordField_, guessesPopup_ and message_ only point at them and live as long as panel_.
void VXSpellingPanel::loadPanel()
{
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kSpellWidth, kSpellHeight),
                                              pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                              VXLocalizedString("Spelling"));
    auto* surface = static_cast<SpellingSurface*>(
        panel_->setContentView(std::make_unique<SpellingSurface>(pf::makeRect(0, 0, kSpellWidth, kSpellHeight))));
    surface->setBackgroundColorType(11);
    // Answering false after ordering out hides the window without closing it, so the control
    // pointers stay good for the next showing.
    panel_->shouldClose = [this] {
        panel_->orderOut();
        return false;
    };
    // Return changes the word; Escape closes the panel.
    VXAnswerReturnAndEscape(*panel_, [this] { changeButton(); }, [this] { panel_->orderOut(); });

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Rows count down from the top while y grows upward: row 1 with height 22 gets y = 152 - 12 -
    // 30 - 22 = 88. Right to left, x is mirrored, so a caption at 12 with width 70 lands at 360 -
    // 12 - 70 = 278.
    auto place = [rtl](double row, double x, double width, double height) {
        const double y = kSpellHeight - kSpellInset - row * kSpellRow - height;
        return pf::makeRect(rtl ? kSpellWidth - x - width : x, y, width, height);
    };
    auto caption = [&](double row, const char* text) {
        surface->addSubview(std::make_unique<VXLabelView>(place(row, kSpellInset, kSpellCaption, 18),
                                                         VXLocalizedString(text), 11, false));
    };
    const double fieldX = kSpellInset + kSpellCaption + 4;
    const double fieldWidth = kSpellWidth - fieldX - kSpellInset;

    caption(0, "Word:");
    wordField_ = static_cast<pf::ui::TextField*>(
        surface->addSubview(std::make_unique<pf::ui::TextField>(place(0, fieldX, fieldWidth, 22))));
    wordField_->setRightToLeft(rtl);
    wordField_->setAccessibleName(VXLocalizedString("Word"));
    caption(1, "Guesses:");
    guessesPopup_ = static_cast<pf::ui::PopUpButton*>(
        surface->addSubview(std::make_unique<pf::ui::PopUpButton>(place(1, fieldX, fieldWidth, 22))));
    guessesPopup_->setAccessibleName(VXLocalizedString("Guesses"));
    // A guess picked becomes the correction; the first item only counts them.
    guessesPopup_->action = [this](pf::ui::PopUpButton& popup) {
        if (popup.indexOfSelectedItem() > 0) {
            wordField_->setStringValue(popup.selectedItem()->title);
            // Once the menu has given the keyboard back to the pop-up, the
            // field takes it, so Return changes the word.
            pf::ui::Application::shared()->performLater([this] {
                wordField_->makeFirstResponder();
                wordField_->selectText();
            });
        }
        // Going back to the first item shows the count again. It comes after the title is read,
        // since it changes the selected item.
        popup.selectItemAtIndex(0);
    };
    message_ = static_cast<VXLabelView*>(surface->addSubview(std::make_unique<VXLabelView>(
        place(2, kSpellInset, kSpellWidth - 2 * kSpellInset, 18), QString(), 10, false)));
    // From the trailing edge: Change (the default), Find Next, Ignore, Learn.
    const double buttonGap = 6;
    // Four buttons and three gaps fill the width between the insets: (360 - 24 - 18) / 4 = 79.5.
    // Slot 0 then starts at 268.5 and slot 3 at 12; place mirrors them right to left.
    const double buttonWidth = (kSpellWidth - 2 * kSpellInset - 3 * buttonGap) / 4;
    auto button = [&](int slot, const char* title, bool isDefault, std::function<void()> action) {
        const double x = kSpellWidth - kSpellInset - (slot + 1) * buttonWidth - slot * buttonGap;
        surface->addSubview(VXMakePanelButton(place(3.1, x, buttonWidth, 24), VXLocalizedString(title), isDefault,
                                              std::move(action)));
    };
    button(0, "Change", true, [this] { changeButton(); });
    button(1, "Find Next", false, [this] { findNextButton(); });
    button(2, "Ignore", false, [this] { ignoreButton(); });
    button(3, "Learn", false, [this] { learnButton(); });
    showWord(QString(), {});
}

// Puts a word and its guesses into the controls and clears the message, so a message meant to stay
// must be set after this call. With three guesses the menu reads "3 Guesses" and then the guesses
// at indexes 1 to 3. It needs the controls that loadPanel makes.
void VXSpellingPanel::showWord(const QString& word, const QStringList& guesses)
{
    wordField_->setStringValue(word);
    guessesPopup_->removeAllItems();
    guessesPopup_->menu().addItemWithTitle(guesses.isEmpty() ? VXLocalizedString("No Guesses")
                                                             : VXLocalizedString("%1 Guesses").arg(guesses.size()));
    for (const QString& guess : guesses)
        guessesPopup_->menu().addItemWithTitle(guess);
    guessesPopup_->selectItemAtIndex(0);
    guessesPopup_->setEnabled(!guesses.isEmpty());
    showMessage(QString());
}

void VXSpellingPanel::showMessage(const QString& text) { message_->setText(text); }

void VXSpellingPanel::findNextButton()
{
    if (!client_) {
        pf::ui::Application::beep();
        return;
    }
    foundWord_ = client_->selectNextMisspelledWordForSpellingPanel();
    // Guesses belong to the selected word, so they are asked for only when the search has just
    // selected one. No answer and an empty list both show as "No Guesses".
    const std::optional<QStringList> guesses = foundWord_.isEmpty() ? std::nullopt : client_->guessesForSpellingPanel();
    showWord(foundWord_, guesses.value_or(QStringList()));
    if (foundWord_.isEmpty())
        showMessage(VXLocalizedString("No misspelled word is left; the next search starts from the top."));
    // The word is ready to be typed over.
    wordField_->makeFirstResponder();
    wordField_->selectText();
}

void VXSpellingPanel::changeButton()
{
    const QString correction = wordField_->stringValue();
    // An empty correction is refused too, so Change cannot be used to delete the word.
    if (!client_ || foundWord_.isEmpty() || correction.isEmpty()) {
        wordField_->showRefusal(VXLocalizedString("Find a misspelled word first, then type its correction here."));
        pf::ui::Application::beep();
        return;
    }
    if (!client_->correctSpellingForSpellingPanel(correction)) {
        // Forgetting the word makes further presses ask for a new search; the typed correction
        // stays in the field.
        foundWord_.clear();
        wordField_->showRefusal(
            VXLocalizedString("The word found is no longer selected: press Find Next to find it again."));
        return;
    }
    // The word is now replaced, so a second press of Change, or Ignore or Learn, is refused until
    // the next search.
    foundWord_.clear();
    showMessage(VXLocalizedString("Changed to “%1”.").arg(correction));
}

void VXSpellingPanel::ignoreButton()
{
    if (!client_ || foundWord_.isEmpty()) {
        wordField_->showRefusal(VXLocalizedString("Find a misspelled word first."));
        pf::ui::Application::beep();
        return;
    }
    // The word found is passed, not the field's text, so a half-typed correction has no effect
    // here. It stays the found word, and Learn or Change can still follow.
    client_->ignoreSpellingForSpellingPanel(foundWord_);
    showMessage(VXLocalizedString("“%1” is ignored in this document.").arg(foundWord_));
}

void VXSpellingPanel::learnButton()
{
    if (!client_ || foundWord_.isEmpty()) {
        wordField_->showRefusal(VXLocalizedString("Find a misspelled word first."));
        pf::ui::Application::beep();
        return;
    }
    // A refusal by the client leaves the found word in place, so it can still be changed or
    // ignored.
    if (!client_->learnSpellingForSpellingPanel(foundWord_)) {
        wordField_->showRefusal(VXLocalizedString("“%1” cannot be learned.").arg(foundWord_));
        return;
    }
    showMessage(VXLocalizedString("“%1” is learned.").arg(foundWord_));
}
