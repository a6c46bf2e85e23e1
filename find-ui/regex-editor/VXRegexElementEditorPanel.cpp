/*
 * Shows a regex element editor in a modal window and carries values both ways between its controls
 * and the editor. The constructor finds out which settings the editor has, buildPanel lays out
 * rows for just those, and showEditor copies the editor's state into the controls. Typed text goes
 * back through deliverFields, which hands over only what differs from that state, and then shows
 * the result. runSessionParentWindow runs the modal loop until okAction or cancelAction stops it,
 * and its answer decides whether the edits are used.
 */
#include "find-ui/regex-editor/VXRegexElementEditorPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr double kElementPanelWidth = 340;
constexpr double kElementPanelRow = 30;
constexpr double kElementPanelTop = 16;
// The strip at the foot that holds OK and Cancel: they start at 14 and are 24 high, so they end at
// 38, below the last row at 56.
constexpr double kElementPanelButtons = 56;
constexpr int kElementPanelOK = 1;
constexpr int kElementPanelCancel = 0;

// Holds the panel whose modal loop is innermost, or null. It returns a reference so that a session
// can put itself in and later restore the one before.
VXRegexElementEditorPanel*& elementPanelRunning()
{
    static VXRegexElementEditorPanel* running = nullptr;
    return running;
}

// A count as a person types it: digits only, surrounding blanks aside.
bool elementPanelReadCount(const QString& text, int64_t* value)
{
    // Text that is empty, has other characters in it or overflows 64 bits leaves ok false, and the
    // value is then 0 and not to be used. " 12 " reads as 12, "12a" fails.
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Several casts succeed for one editor, because the classes build on each other: a character range
// is also a character class and a repeater, and gets the rows of all three. The editor is held by
// reference and must outlive the panel.
VXRegexElementEditorPanel::VXRegexElementEditorPanel(VXRegexElementEditor& editor) : editor_(editor)
{
    repeater_ = dynamic_cast<VXRegexRepeaterEditor*>(&editor);
    group_ = dynamic_cast<VXRegexGroupEditor*>(&editor);
    characterClass_ = dynamic_cast<VXRegexCharacterClassEditor*>(&editor);
    characterSet_ = dynamic_cast<VXRegexCharacterSetEditor*>(&editor);
    range_ = dynamic_cast<VXRegexCharacterRangeEditor*>(&editor);
    backreference_ = dynamic_cast<VXRegexBackreferenceEditor*>(&editor);
}

VXRegexElementEditorPanel::~VXRegexElementEditorPanel()
{
    // Only clears its own entry; another panel may be the running one.
    if (elementPanelRunning() == this)
        elementPanelRunning() = nullptr;
}

VXRegexElementEditorPanel* VXRegexElementEditorPanel::runningPanel() { return elementPanelRunning(); }

VXRegexElementEditor::Session VXRegexElementEditorPanel::sessionWithParentWindow(pf::ui::Window* parent)
{
    // The panel lives for one session only. The parent is kept as a plain pointer, so it must
    // still exist whenever the returned session is called, unless it is null.
    return [parent](VXRegexElementEditor& editor, const QString& title) {
        VXRegexElementEditorPanel panel(editor);
        return panel.runSessionParentWindow(title, parent);
    };
}

// One row per setting, from the top: the repeat type, its counts and the
// greedy box; a group's capture, negation, name and display-name boxes; a
// class's negation; a set's characters; a range's two ends as code points
// and as characters; a back-reference's group. OK and Cancel at the foot,
// everything mirrored right to left.
void VXRegexElementEditorPanel::buildPanel()
{
    // These counts must agree with the nextRow calls below, since the window's height is fixed
    // from them before any row is placed. A character range has 3 + 1 + 3 = 7 rows and a height of
    // 16 + 210 + 56 = 282.
    int rows = 0;
    if (repeater_)
        rows += 3;
    if (group_)
        rows += 3;
    if (characterClass_)
        rows += 1;
    if (characterSet_)
        rows += 1;
    if (range_)
        rows += 3;
    if (backreference_)
        rows += 1;
    const double height = kElementPanelTop + rows * kElementPanelRow + kElementPanelButtons;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a rectangle within the panel's width: a label at 20 with width 90 moves to 340 - 20
    // - 90 = 230 for right to left.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kElementPanelWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kElementPanelWidth, height), pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kElementPanelWidth, height));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));

    // The lower edge of the current row; rows go down as y shrinks. With seven rows it starts at
    // 236 and the last row sits at 56, right on top of the button strip.
    double y = height - kElementPanelTop - kElementPanelRow;
    // These helpers use y and the content view by reference and serve only while the panel is
    // built. The callbacks kept by the controls must not hold on to such locals, so they capture
    // the panel and copies.
    auto label = [&](double x, double w, const QString& text) {
        return static_cast<VXLabelView*>(
            content->addSubview(std::make_unique<VXLabelView>(place(x, y + 4, w, 18), text, 12, false)));
    };
    auto field = [&](double x, double w) {
        auto* made = static_cast<pf::ui::TextField*>(
            content->addSubview(std::make_unique<pf::ui::TextField>(place(x, y, w, 24))));
        made->setRightToLeft(rtl);
        return made;
    };
    auto checkbox = [&](double x, double w, const QString& title, std::function<void(bool)> action) {
        auto* box = static_cast<VXCheckboxButton*>(
            content->addSubview(std::make_unique<VXCheckboxButton>(place(x, y, w, 22), title)));
        box->setAction([this, box, action = std::move(action)](VXBlockBasedButton&) {
            deliverFields();
            action(box->isOn());
            showEditor();
        });
        return box;
    };
    auto popup = [&](double x, double w, const QStringList& titles, std::function<void(int)> action) {
        auto* made = static_cast<pf::ui::PopUpButton*>(
            content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(x, y, w, 24))));
        // Items are added in the order of the titles, because the actions take an item's position
        // as its value.
        for (const QString& title : titles)
            made->menu().addItemWithTitle(title);
        made->action = [this, action = std::move(action)](pf::ui::PopUpButton& button) {
            deliverFields();
            action(button.indexOfSelectedItem());
            showEditor();
        };
        return made;
    };
    auto nextRow = [&] { y -= kElementPanelRow; };
    // A field that loses the keyboard (or takes Return) hands over only a
    // text that differs from what the editor holds: tabbing through a count
    // the type fixes refuses nothing.
    const std::function<void()> deliver = [this] { deliverFields(); };

    if (repeater_) {
        label(20, 90, VXLocalizedString("Repeat:"));
        QStringList titles;
        for (const QString& title : VXRegexRepeaterEditor::repeatTypeTitles())
            titles << VXLocalizedString(title);
        // The position is cast straight to the type, so the titles must stay in the enum's order.
        // A negative index, with nothing selected, is passed over.
        typePopup_ = popup(116, 200, titles, [this](int index) {
            if (index >= 0)
                repeater_->chooseType(VXRegexRepeaterEditor::RepeatType(index));
        });
        nextRow();
        label(20, 90, VXLocalizedString("Minimum:"));
        minRepeats_ = field(116, 60);
        minRepeats_->didEndEditing = deliver;
        label(190, 66, VXLocalizedString("Maximum:"));
        maxRepeats_ = field(256, 60);
        maxRepeats_->didEndEditing = deliver;
        nextRow();
        greedy_ = checkbox(116, 200, VXLocalizedString("Greedy"), [this](bool on) { repeater_->setGreedy(on); });
        nextRow();
    }
    if (group_) {
        capturing_ = checkbox(116, 100, VXLocalizedString("Capturing"), [this](bool on) { group_->setCapturing(on); });
        negated_ = checkbox(216, 100, VXLocalizedString("Negated"), [this](bool on) { group_->setNegated(on); });
        nextRow();
        label(20, 90, VXLocalizedString("Name:"));
        nameField_ = field(116, 200);
        // While the name is typed only the display-name box follows it.
        nameField_->textDidChange = [this] {
            group_->nameTextDidChange(nameField_->stringValue());
            displayName_->setEnabled(group_->displayNameEnabled());
            displayName_->setOn(group_->displayNameOn());
        };
        nameField_->didEndEditing = deliver;
        nextRow();
        displayName_ = checkbox(116, 200, VXLocalizedString("Show by name"),
                                [this](bool on) { group_->setDisplayName(on); });
        nextRow();
    }
    if (characterClass_) {
        negate_ = checkbox(116, 200, VXLocalizedString("Negated"), [this](bool on) { characterClass_->setNegate(on); });
        nextRow();
    }
    if (characterSet_) {
        label(20, 90, VXLocalizedString("Characters:"));
        charactersField_ = field(116, 200);
        charactersField_->didEndEditing = deliver;
        nextRow();
    }
    if (range_) {
        label(20, 90, VXLocalizedString("From:"));
        rangeStartUnicode_ = field(116, 110);
        rangeStartUnicode_->didEndEditing = deliver;
        rangeStartString_ = field(236, 40);
        rangeStartString_->didEndEditing = deliver;
        nextRow();
        label(20, 90, VXLocalizedString("To:"));
        rangeEndUnicode_ = field(116, 110);
        rangeEndUnicode_->didEndEditing = deliver;
        rangeEndString_ = field(236, 40);
        rangeEndString_->didEndEditing = deliver;
        nextRow();
        // A row of its own, kept free even while there is no error, so that the layout never
        // shifts.
        rangeError_ = label(116, 200, QString());
        nextRow();
    }
    if (backreference_) {
        label(20, 90, VXLocalizedString("Group:"));
        // The titles start at 1 and the positions at 0, so the first item stands for group 1;
        // showEditor takes the 1 off again.
        indexPopup_ = popup(116, 80, VXRegexBackreferenceEditor::indexTitles(), [this](int index) {
            if (index >= 0)
                backreference_->chooseIndex(index + 1);
        });
        nextRow();
    }

    content->addSubview(VXMakePanelButton(place(kElementPanelWidth - 100, 14, 80, 24), VXLocalizedString("OK"), true,
                                          [this] { okAction(); }));
    content->addSubview(VXMakePanelButton(place(kElementPanelWidth - 190, 14, 80, 24), VXLocalizedString("Cancel"),
                                          false, [this] { cancelAction(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { okAction(); }, [this] { cancelAction(); });
    // Closing the window counts as Cancel. The answer false keeps it from closing by itself, as
    // the session takes it off the screen once the modal loop has ended.
    panel_->shouldClose = [this] {
        cancelAction();
        return false;
    };
}

void VXRegexElementEditorPanel::showEditor()
{
    if (!panel_)
        return;
    if (repeater_) {
        typePopup_->selectItemAtIndex(int(repeater_->selectedType()));
        minRepeats_->setStringValue(QString::number(repeater_->minRepeatsShown()));
        maxRepeats_->setStringValue(QString::number(repeater_->maxRepeatsShown()));
        // Follows the repeat type, so choosing Exactly opens the minimum alone and Range opens
        // both. selectFirstField relies on this state.
        minRepeats_->setEditable(repeater_->minRepeatsEnabled());
        maxRepeats_->setEditable(repeater_->maxRepeatsEnabled());
        greedy_->setOn(repeater_->greedyOn());
    }
    if (group_) {
        capturing_->setOn(group_->capturingOn());
        negated_->setOn(group_->negatedOn());
        nameField_->setStringValue(group_->nameShown());
        displayName_->setEnabled(group_->displayNameEnabled());
        displayName_->setOn(group_->displayNameOn());
    }
    if (characterClass_)
        negate_->setOn(characterClass_->negateOn());
    if (characterSet_)
        charactersField_->setStringValue(characterSet_->charactersShown());
    // While a code point is unreadable, the character field beside it still shows the last good
    // value, since the editor kept it.
    if (range_) {
        // A code point the formatter could not read stays as typed.
        if (!startUnreadable_)
            rangeStartUnicode_->setStringValue(range_->rangeStartUnicodeShown());
        if (!endUnreadable_)
            rangeEndUnicode_->setStringValue(range_->rangeEndUnicodeShown());
        rangeError_->setText(startUnreadable_ || endUnreadable_ ? VXUnicodeFormatter::kBadUnicodeFormatting : QString());
        rangeStartString_->setStringValue(range_->rangeStartStringShown());
        rangeEndString_->setStringValue(range_->rangeEndStringShown());
    }
    if (backreference_)
        indexPopup_->selectItemAtIndex(int(backreference_->selectedIndex()) - 1);
}

QString VXRegexElementEditorPanel::rangeError() const { return rangeError_ ? rangeError_->text() : QString(); }

// ---- what the fields deliver ----

void VXRegexElementEditorPanel::countEnded(const QString& text, bool minimum)
{
    int64_t value = 0;
    if (!elementPanelReadCount(text, &value))
        VXInterfaceServices::shared().beep();
    else if (minimum)
        repeater_->enterMinRepeats(value);
    else
        repeater_->enterMaxRepeats(value);
}

bool VXRegexElementEditorPanel::unicodeEnded(const QString& text, bool start)
{
    // No error text is asked for, because showEditor sets the message from the two flags. Each
    // delivery sets the flag of its own end only.
    const bool read = start ? range_->enterRangeStartUnicode(text, nullptr) : range_->enterRangeEndUnicode(text, nullptr);
    (start ? startUnreadable_ : endUnreadable_) = !read;
    return read;
}

bool VXRegexElementEditorPanel::deliverFields()
{
    if (!panel_)
        return true;
    // Every field's text and what it showed are read before any of them is
    // handed over: each delivery shows the editor again in all fields.
    struct Typed {
        QString text;
        std::function<void(const QString&)> deliver;
    };
    // Delivering one field changes what others should show. If the start goes from "A" to U+0042,
    // the editor's character becomes "B" while its field still reads "A"; compared only now, that
    // "A" would look typed and undo the change.
    std::vector<Typed> typed;
    // A field this editor does not have is null and is skipped.
    auto note = [&typed](pf::ui::TextField* field, const QString& shown, std::function<void(const QString&)> deliver) {
        if (field && field->stringValue() != shown)
            typed.push_back({field->stringValue(), std::move(deliver)});
    };
    bool readable = true;
    if (repeater_) {
        // The minimum goes first because the maximum is checked against the stored one: turning 2
        // to 3 into 0 to 1 works in this order, while a maximum of 1 would be refused against the
        // old minimum of 2.
        note(minRepeats_, QString::number(repeater_->minRepeatsShown()), [this](const QString& t) { countEnded(t, true); });
        note(maxRepeats_, QString::number(repeater_->maxRepeatsShown()), [this](const QString& t) { countEnded(t, false); });
    }
    if (group_)
        note(nameField_, group_->nameShown(), [this](const QString& t) { group_->endNameEditing(t); });
    if (characterSet_)
        note(charactersField_, characterSet_->charactersShown(),
             [this](const QString& t) { characterSet_->enterCharacters(t); });
    if (range_) {
        // The delivery stands before && so that it runs even when an earlier code point was
        // unreadable; the other way round, the second end would be skipped.
        note(rangeStartUnicode_, range_->rangeStartUnicodeShown(),
             [this, &readable](const QString& t) { readable = unicodeEnded(t, true) && readable; });
        note(rangeEndUnicode_, range_->rangeEndUnicodeShown(),
             [this, &readable](const QString& t) { readable = unicodeEnded(t, false) && readable; });
        // Comes after the code points, so if both fields of one end were changed, the character
        // wins.
        note(rangeStartString_, range_->rangeStartStringShown(),
             [this](const QString& t) { range_->enterRangeStartString(t); });
        note(rangeEndString_, range_->rangeEndStringShown(), [this](const QString& t) { range_->enterRangeEndString(t); });
    }
    for (const Typed& t : typed)
        t.deliver(t.text);
    // Also puts accepted values into their usual form, such as "41" into "U+0041".
    if (!typed.empty())
        showEditor();
    // Answers for the code points only. A refused count has beeped and been put back by now, and
    // does not hold up OK.
    return readable && !startUnreadable_ && !endUnreadable_;
}

void VXRegexElementEditorPanel::selectFirstField()
{
    // Counts fixed by the type are not editable and are passed over, so a group that repeats once
    // starts in its name. A plain character class that repeats once has no field to select.
    for (pf::ui::TextField* field : {minRepeats_, maxRepeats_, nameField_, charactersField_, rangeStartUnicode_})
        if (field && field->isEditable()) {
            field->selectText();
            return;
        }
}

// ---- running ----

bool VXRegexElementEditorPanel::runSessionParentWindow(const QString& title, pf::ui::Window* parent)
{
    if (!panel_)
        buildPanel();
    // Must precede selectFirstField, which looks at what is editable.
    showEditor();
    panel_->setTitle(title);
    VXCentreWindowOnMainScreen(*panel_);
    panel_->makeKeyAndShowModally();
    selectFirstField();
    // Before this point OK and Cancel do nothing, as there is no modal loop yet for them to stop.
    running_ = true;
    // Sessions may nest: the outer panel is remembered here and put back when this loop ends.
    VXRegexElementEditorPanel* outer = std::exchange(elementPanelRunning(), this);
    const int code = pf::ui::Application::shared()->runModalForWindow(*panel_);
    elementPanelRunning() = outer;
    running_ = false;
    if (parent)
        parent->makeKeyAndShow();
    panel_->orderOut();
    // Any code other than OK counts as Cancel.
    return code == kElementPanelOK;
}

void VXRegexElementEditorPanel::okAction()
{
    // Once an answer is given, further clicks or key presses are ignored, so a session asks for
    // only one stop.
    if (!running_)
        return;
    // The field being typed in may not have ended its editing, so its text is fetched here;
    // otherwise a count typed just before Return could be lost.
    if (!deliverFields()) {
        // The code point must be corrected (or the panel cancelled) first.
        VXInterfaceServices::shared().beep();
        (startUnreadable_ ? rangeStartUnicode_ : rangeEndUnicode_)->selectText();
        return;
    }
    running_ = false;
    pf::ui::Application::shared()->stopModal(kElementPanelOK);
}

void VXRegexElementEditorPanel::cancelAction()
{
    if (!running_)
        return;
    // Typed text is not delivered on this way out. What already reached the editor stays in its
    // dictionary, but no node is made from it.
    running_ = false;
    pf::ui::Application::shared()->stopModal(kElementPanelCancel);
}
