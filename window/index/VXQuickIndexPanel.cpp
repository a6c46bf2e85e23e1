/*
 * Drives a floating panel that marks the front document's selection, or every occurrence of a
 * word, for its index. Everything about the document goes through client_, which the front window
 * registers and resigns; without a client the actions only beep or show a message. The controls
 * themselves hold the state: composeIndexMark turns them into a mark, and the button methods hand
 * that mark to the client or to VXMarkAllOccurrencesOfWord. lastFromSelection_ and
 * lastRecordProposal_ remember what the panel filled in itself, so that adjust and
 * proposeRecordFor leave the user's own typing alone.
 */
#include "window/index/VXQuickIndexPanel.h"

#include "window/index/VXQuickIndexAddRecordPopover.h"
#include "window/index/VXQuickIndexMarking.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kQipWidth = 360;
constexpr double kQipHeight = 262;
constexpr double kQipInset = 12;
constexpr double kQipRow = 30;
constexpr double kQipCaption = 70;
// Compared with the selected index of the scope popup, which equals the enum value because the
// items are added in value order from 0.
constexpr int32_t kParagraphScope = 1;
// Longer selections are cut before the word that holds this offset.
constexpr int kLongestSelection = 64;
constexpr double kAddRecordButtonWidth = 22;

// The selection as the panel shows it: at most about 64 characters, cut
// before a word, without white space at either end.
QString composeSelectionString(QString text)
{
    // Removes the character that addRecordToFrontIndex puts at the end of record names, so that it
    // does not get into a search word or a record name.
    text.remove(QChar(0x0003));
    if (text.size() > kLongestSelection) {
        // Walks back to just after the last white space within the limit. If a 70-character text
        // has its last such space at index 60, start ends at 61 and trimming leaves 60 characters.
        int start = kLongestSelection;
        while (start > 0 && !text.at(start - 1).isSpace())
            --start;
        if (start > 0) {
            text.truncate(start);
        } else {
            // The first word alone is longer than the limit, so it is kept whole up to the next
            // white space or the end. This is the case where the result can exceed 64 characters.
            int end = kLongestSelection;
            while (end < text.size() && !text.at(end).isSpace())
                ++end;
            text.truncate(end);
        }
    }
    return text.trimmed();
}

// The panel's surface, whose controls keep the places they were given.
class QipSurface : public VXTarsinBorderlessWindowFrameView {
public:
    using VXTarsinBorderlessWindowFrameView::VXTarsinBorderlessWindowFrameView;
    // Names VXSimpleColorView rather than the direct base, so that the direct base's own handling
    // of a frame change is skipped.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }
};

} // namespace

VXQuickIndexPanel& VXQuickIndexPanel::sharedPanel()
{
    // Made on first use and never deleted, so references to the panel stay valid until the process
    // ends.
    static VXQuickIndexPanel* panel = new VXQuickIndexPanel();
    return *panel;
}

VXQuickIndexPanel::~VXQuickIndexPanel() = default;

void VXQuickIndexPanel::registerFrontClient(VXQuickIndexPanelClient* client)
{
    if (client == client_)
        return;
    client_ = client;
    // With this empty, a word already in the Find field counts as typed, and the new client's
    // selection does not replace it.
    lastFromSelection_.clear();
    adjust();
}

void VXQuickIndexPanel::resignFrontClient(VXQuickIndexPanelClient* client)
{
    // A client that has already been replaced can resign late without throwing out its successor.
    if (client == client_)
        registerFrontClient(nullptr);
}

bool VXQuickIndexPanel::isVisible() const { return panel_ && panel_->isVisible(); }

void VXQuickIndexPanel::showPanel()
{
    if (!panel_) {
        loadPanel();
        VXCentreWindowOnMainScreen(*panel_);
    }
    // Emptied before adjust() runs, so that the current selection can fill the field; a word left
    // from last time would be taken for typed text and kept.
    findField_->setStringValue(QString());
    lastFromSelection_.clear();
    showMessage(QString());
    // Left open while the document has the keyboard (a popover over it
    // closed), it takes the keyboard again; newly shown it takes it itself.
    if (panel_->isVisible())
        panel_->takeKeyboard();
    // Has to come before adjust(), which does nothing while the panel is hidden.
    panel_->show();
    adjust();
    findField_->makeFirstResponder();
    findField_->selectText();
}

void VXQuickIndexPanel::loadPanel()
{
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kQipWidth, kQipHeight),
                                              pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                              VXLocalizedString("Quick Index"));
    auto* surface = static_cast<QipSurface*>(
        panel_->setContentView(std::make_unique<QipSurface>(pf::makeRect(0, 0, kQipWidth, kQipHeight))));
    surface->setBackgroundColorType(11);
    // Closing only hides the window, and false refuses the real close. The window and the control
    // pointers into it are therefore kept for the next showPanel().
    panel_->shouldClose = [this] {
        panel_->orderOut();
        return false;
    };
    // Return marks every occurrence; Escape closes the panel.
    VXAnswerReturnAndEscape(*panel_, [this] { markAllButton(); }, [this] { panel_->orderOut(); });

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Rows may be fractional, and y falls by 30 for each: row 0 with height 22 gives 262 - 12 - 22
    // = 228, row 1 gives 198. For right-to-left, x is mirrored within the panel's width.
    auto place = [rtl](double row, double x, double width, double height) {
        const double y = kQipHeight - kQipInset - row * kQipRow - height;
        return pf::makeRect(rtl ? kQipWidth - x - width : x, y, width, height);
    };
    auto caption = [&](double row, const char* text) {
        surface->addSubview(std::make_unique<VXLabelView>(place(row, kQipInset, kQipCaption, 18),
                                                         VXLocalizedString(text), 11, false));
    };
    auto field = [&](double row, double x, double width) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface->addSubview(std::make_unique<pf::ui::TextField>(place(row, x, width, 22))));
        made->setRightToLeft(rtl);
        return made;
    };
    auto popup = [&](double row, double x, double width) {
        return static_cast<pf::ui::PopUpButton*>(
            surface->addSubview(std::make_unique<pf::ui::PopUpButton>(place(row, x, width, 22))));
    };
    // Works out at 12 + 70 + 4 = 86, which leaves a field width of 262 up to the trailing inset.
    const double fieldX = kQipInset + kQipCaption + 4;
    const double fieldWidth = kQipWidth - fieldX - kQipInset;

    caption(0, "Selection:");
    selectedText_ = static_cast<VXLabelView*>(surface->addSubview(
        std::make_unique<VXLabelView>(place(0, fieldX, fieldWidth, 18), QString(), 11, false)));
    caption(1, "Find:");
    findField_ = field(1, fieldX, fieldWidth);
    // The record proposed follows the word until the user names one.
    findField_->textDidChange = [this] {
        // Equality means that the record field still shows the panel's own proposal. Once the user
        // has changed it, typing in Find no longer alters it.
        if (recordField_->stringValue() == lastRecordProposal_)
            proposeRecordFor(findField_->stringValue());
    };
    ignoreCase_ = static_cast<VXCheckboxButton*>(surface->addSubview(std::make_unique<VXCheckboxButton>(
        place(2, fieldX, fieldWidth / 2, 22), VXLocalizedString("Ignore Case"))));
    wholeWords_ = static_cast<VXCheckboxButton*>(surface->addSubview(std::make_unique<VXCheckboxButton>(
        place(2, fieldX + fieldWidth / 2, fieldWidth / 2, 22), VXLocalizedString("Whole Words"))));
    caption(3, "Record:");
    recordField_ = field(3, fieldX, fieldWidth - kAddRecordButtonWidth - 4);
    addRecordAnchor_ = surface->addSubview(
        VXMakePanelButton(place(3, kQipWidth - kQipInset - kAddRecordButtonWidth, kAddRecordButtonWidth, 22),
                          QStringLiteral("+"), false, [this] { addRecordButton(); }));
    addRecordAnchor_->setAccessibleName(VXLocalizedString("Add Record"));
    caption(4, "Type:");
    typePopup_ = popup(4, fieldX, fieldWidth);
    const VXEnumClass& types = VXIndexMarkType::enumClassInfo();
    // Adding the values in order from 0 makes item index and enum value the same. composeIndexMark
    // relies on this when it passes the selected index as the type, and the scope items below
    // follow the same rule.
    for (int32_t value = 0; value <= 11; ++value)
        typePopup_->menu().addItemWithTitle(types.displayNameOfValue(value))->tag = value;
    typePopup_->selectItemAtIndex(0);
    caption(5, "Scope:");
    scopePopup_ = popup(5, fieldX, fieldWidth - 50);
    const VXEnumClass& scopes = VXIndexMarkScope::enumClassInfo();
    for (int32_t value = 0; value <= 4; ++value)
        scopePopup_->menu().addItemWithTitle(scopes.displayNameOfValue(value))->tag = value;
    scopePopup_->selectItemAtIndex(0);
    scopePopup_->action = [this](pf::ui::PopUpButton&) { adjustToScope(); };
    countField_ = field(5, kQipWidth - kQipInset - 44, 44);
    // A count below 1 becomes 1, typed or not.
    countField_->didEndEditing = [this] {
        // Only the paragraph scope has an editable count. An entry of 0.5, for example, turns into
        // 1 when editing ends.
        if (scopePopup_->indexOfSelectedItem() == kParagraphScope && countField_->floatValue() < 1)
            countField_->setStringValue(QStringLiteral("1"));
    };
    message_ = static_cast<VXLabelView*>(surface->addSubview(
        std::make_unique<VXLabelView>(place(6.1, kQipInset, kQipWidth - 2 * kQipInset, 28), QString(), 10, false)));
    // From the trailing edge: Mark All (the default), Mark, Mark & Next, Next.
    const double buttonGap = 6;
    // Four buttons and three gaps fill the width between the insets: (360 - 24 - 18) / 4 = 79.5
    // each, with slot 0 at x 268.5 and slot 3 at x 12.
    const double buttonWidth = (kQipWidth - 2 * kQipInset - 3 * buttonGap) / 4;
    auto button = [&](int slot, const char* title, bool isDefault, std::function<void()> action) {
        const double x = kQipWidth - kQipInset - (slot + 1) * buttonWidth - slot * buttonGap;
        surface->addSubview(VXMakePanelButton(place(7.1, x, buttonWidth, 24), VXLocalizedString(title), isDefault,
                                              std::move(action)));
    };
    button(0, "Mark All", true, [this] { markAllButton(); });
    button(1, "Mark", false, [this] { markButton(); });
    button(2, "Mark & Next", false, [this] { markAndNextButton(); });
    button(3, "Next", false, [this] { nextButton(); });
    // Sets the count field to suit the first scope item; both the popup and the field must exist
    // by now.
    adjustToScope();
}

void VXQuickIndexPanel::adjustToScope()
{
    const bool paragraph = scopePopup_->indexOfSelectedItem() == kParagraphScope;
    // Each change of scope overwrites the count, so a number typed earlier for the paragraph scope
    // is not kept.
    countField_->setStringValue(paragraph ? QStringLiteral("1") : QStringLiteral("0"));
    countField_->setEditable(paragraph);
}

void VXQuickIndexPanel::adjust()
{
    // Also covers the time before loadPanel(), when the controls used below do not exist yet.
    if (!isVisible())
        return;
    const QString selection = client_ ? composeSelectionString(client_->selectionStringForQuickIndexPanel()) : QString();
    selectedText_->setText(selection.isEmpty() ? VXLocalizedString("<nothing selected>") : selection);
    // An empty selection changes only the label; the Find and Record fields keep what they have.
    if (selection.isEmpty())
        return;
    // A word the user typed is kept.
    const QString word = findField_->stringValue();
    // The field is refilled only if it is empty or still shows the last selection put there. After
    // "cat" came from the selection, selecting "dog" replaces it; had the user typed "cats", that
    // would stay.
    if (word.isEmpty() || word == lastFromSelection_) {
        findField_->setStringValue(selection);
        lastFromSelection_ = selection;
        if (recordField_->stringValue().isEmpty() || recordField_->stringValue() == lastRecordProposal_)
            proposeRecordFor(selection);
    }
}

// The record the text was marked with before, or one of its name.
void VXQuickIndexPanel::proposeRecordFor(const QString& text)
{
    VXTarsinDocumentModel* model = client_ ? client_->documentModelForQuickIndexPanel() : nullptr;
    QString recordName = text;
    if (model && model->stringToIndexRecordAssociationDictionary() && model->textModel())
        if (auto* key = dynamic_cast<pf::String*>(
                model->stringToIndexRecordAssociationDictionary()->objectForKey(text.toLower()))) {
            pf::Array* indexes = model->textModel()->documentIndexes();
            for (uint64_t i = 0; indexes && i < indexes->count(); ++i)
                if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)))
                    if (auto record = pf::dynamicCast<VXIndexRecord>(index->recordWithID(key->value()))) {
                        // Only this line replaces the default. If the remembered record is in none
                        // of the document's indexes any more, the proposal stays the text itself.
                        recordName = record->name() ? record->name()->string().remove(QChar(0x0003)) : QString();
                        break;
                    }
        }
    recordField_->setStringValue(recordName);
    // Kept for the later comparisons that tell an untouched proposal from a name the user typed.
    lastRecordProposal_ = recordName;
}

pf::Ref<VXIndexRecord> VXQuickIndexPanel::recordForName(const QString& name, bool create) const
{
    VXTarsinDocumentModel* model = client_ ? client_->documentModelForQuickIndexPanel() : nullptr;
    if (name.trimmed().isEmpty() || !model || !model->textModel())
        return nullptr;
    // Searches all the document's indexes in order, and the first record of that name wins. The
    // front index matters only when nothing is found and create is set.
    pf::Array* indexes = model->textModel()->documentIndexes();
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)))
            if (pf::Ref<VXIndexRecord> record = index->recordWithName(name.trimmed()))
                return record;
    return create ? addRecordToFrontIndex(name.trimmed()) : nullptr;
}

pf::Ref<VXIndexRecord> VXQuickIndexPanel::addRecordToFrontIndex(const QString& name) const
{
    VXTarsinDocumentModel* model = client_ ? client_->documentModelForQuickIndexPanel() : nullptr;
    VXIndex* index = model && model->textModel() ? client_->currentIndexForQuickIndexPanel() : nullptr;
    if (!index || name.isEmpty())
        return nullptr;
    pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(model->textModel()->soup());
    // Names are stored with a closing 0x0003 character; code here that shows a name in a field
    // strips it again.
    record->setName(pf::AttributedString::create(name + QChar(0x0003)).get());
    index->addRecord(record.get());
    // Sent after the record is in the index, so that a client reading the index in response finds
    // it there.
    client_->indexRecordsChangedForQuickIndexPanel();
    return record;
}

VXIndexRecord* VXQuickIndexPanel::pickedRecord() const
{
    // Looks up without creating, so asking for the picked record never adds one to the document.
    pf::Ref<VXIndexRecord> record = recordField_ ? recordForName(recordField_->stringValue(), false) : nullptr;
    return record.get();   // the index keeps it
}

// Although const, this can change both panel and document: it fills an empty record field, and it
// adds a record to the front index when the name is new. Call it only when a mark is really
// wanted. The result is null if there is no name, no document or no index to add to.
pf::Ref<VXIndexMark> VXQuickIndexPanel::composeIndexMark() const
{
    if (!recordField_)
        return nullptr;
    // Without a record named, the record is the word's own.
    if (recordField_->stringValue().trimmed().isEmpty())
        recordField_->setStringValue(findField_->stringValue().trimmed());
    pf::Ref<VXIndexRecord> record = recordForName(recordField_->stringValue(), true);
    if (!record)
        return nullptr;
    // A negative index, as for no selection, is taken as the first item; the type below is handled
    // the same way.
    const int32_t scope = std::max(0, scopePopup_->indexOfSelectedItem());
    // The count as it stands, never below 1 for the paragraph scope.
    const uint64_t count = uint64_t(std::max(1.0f, countField_->floatValue()));
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        record->soupKey(), QString(), VXIndexMarkType::indexMarkTypeWithValue(std::max(0, typePopup_->indexOfSelectedItem())),
        VXIndexMarkScope::indexMarkScopeWithValue(scope), count, QString(), QString());
}

VXMatchOptions VXQuickIndexPanel::matchOptions() const
{
    VXMatchOptions options = 0;
    if (ignoreCase_ && ignoreCase_->isOn())
        options |= VXMatchIgnoreCase;
    if (wholeWords_ && wholeWords_->isOn())
        options |= VXMatchWholeWords;
    return options;
}

void VXQuickIndexPanel::associate(const QString& text, const VXIndexRecord* record)
{
    VXTarsinDocumentModel* model = client_ ? client_->documentModelForQuickIndexPanel() : nullptr;
    // Callers may pass the result of a lookup directly; a null record or an empty text leaves the
    // dictionary as it was.
    if (text.isEmpty() || !record || !model || !model->stringToIndexRecordAssociationDictionary())
        return;
    // Stores the record's key rather than its name, so the link survives renaming the record.
    // Marking the same text with another record replaces the earlier link.
    model->stringToIndexRecordAssociationDictionary()->setObjectForKey(pf::String::make(record->soupKey()), text.toLower());
}

void VXQuickIndexPanel::showMessage(const QString& text)
{
    if (message_)
        message_->setText(text);
}

QString VXQuickIndexPanel::message() const { return message_ ? message_->text() : QString(); }

void VXQuickIndexPanel::markButton()
{
    pf::Ref<VXIndexMark> mark = client_ ? composeIndexMark() : nullptr;
    if (!mark) {
        pf::ui::Application::beep();
        return;
    }
    // Read before the mark goes in, so that the association is made with the text as it was
    // selected, whatever the insertion does to the selection.
    const QString selection = composeSelectionString(client_->selectionStringForQuickIndexPanel());
    // A refused insertion ends here, with no association made and the current message left
    // standing.
    if (!client_->insertIndexMarkForQuickIndexPanel(mark.get()))
        return;
    associate(selection, recordForName(recordField_->stringValue(), false).get());
    showMessage(QString());
}

void VXQuickIndexPanel::markAllButton()
{
    const QString word = findField_ ? findField_->stringValue() : QString();
    // An empty word skips composing altogether, because composeIndexMark could otherwise add a
    // record for an action that then fails.
    pf::Ref<VXIndexMark> mark = client_ && !word.isEmpty() ? composeIndexMark() : nullptr;
    VXTarsinDocumentModel* model = client_ ? client_->documentModelForQuickIndexPanel() : nullptr;
    if (!mark || !model) {
        showMessage(word.isEmpty() ? VXLocalizedString("Type the word to mark.")
                                   : VXLocalizedString("No record to mark with."));
        pf::ui::Application::beep();
        return;
    }
    const VXQuickIndexMarkAllResult result = VXMarkAllOccurrencesOfWord(model, word, matchOptions(), mark.get());
    associate(word, recordForName(recordField_->stringValue(), false).get());
    // lastMatch is a real range only when something was marked; otherwise its location is
    // NotFound.
    if (result.marked > 0)
        client_->selectMainTextRangeForQuickIndexPanel(result.lastMatch);
    // Tested before the counts, because a stopped run may still have made marks and the user needs
    // both the number and the reason.
    if (result.stopped)
        showMessage(VXLocalizedString("Marking stopped after %1 marks: %2").arg(result.marked).arg(result.reason));
    else if (result.marked == 0)
        showMessage(VXLocalizedString("No unmarked occurrence found."));
    else
        showMessage(result.marked == 1 ? VXLocalizedString("1 mark made.")
                                       : VXLocalizedString("%1 marks made.").arg(result.marked));
    // Separate from the messages above, so a run that stopped before its first mark beeps too.
    if (result.marked == 0)
        pf::ui::Application::beep();
}

void VXQuickIndexPanel::nextButton()
{
    const QString word = findField_ ? findField_->stringValue() : QString();
    if (!client_ || word.isEmpty()) {
        showMessage(VXLocalizedString("Type the word to find."));
        pf::ui::Application::beep();
        return;
    }
    const pf::Ref<VXRegexGroup> regex = VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString(word)});
    // Found returns from inside the switch; the other two answers break out of it and share the
    // beep below.
    switch (client_->findNextForQuickIndexPanel(*regex, matchOptions())) {
    case VXFindAnswer::Found:
        showMessage(QString());
        return;
    case VXFindAnswer::NotFound:
        showMessage(VXLocalizedString("Not found."));
        break;
    case VXFindAnswer::Stopped:
        showMessage(VXLocalizedString("Search stopped: %1").arg(kVXRegexStoppedMessage));
        break;
    }
    pf::ui::Application::beep();
}

void VXQuickIndexPanel::markAndNextButton()
{
    // The search runs even when the marking failed. It looks for the word in the Find field, while
    // the mark goes to the document's selection, and these two may differ.
    markButton();
    nextButton();
}

QString VXQuickIndexPanel::recordName() const { return recordField_ ? recordField_->stringValue() : QString(); }

void VXQuickIndexPanel::addRecordButton()
{
    // addRecordPopover_ stays set until the closing work has run, so a second click cannot open
    // another popover before that.
    if (addRecordPopover_ || !addRecordAnchor_ || !isVisible())
        return;
    const QString selection =
        client_ ? composeSelectionString(client_->selectionStringForQuickIndexPanel()) : QString();
    addRecordPopover_ = std::make_unique<VXQuickIndexAddRecordPopover>();
    addRecordPopover_->showForView(
        addRecordAnchor_, selection.isEmpty() ? VXLocalizedString("untitled record") : selection,
        [this](VXQuickIndexAddRecordPopover& popover) {
            // The popover is let go, and the record made, once its window
            // has gone: an alert then runs over the panel, not over it.
            const std::optional<QString> name = popover.recordName();
            const bool mark = popover.markRecord();
            // Captures the name and the flag by value, since reset() destroys the popover they
            // came from. The reset comes first so that the pointer is free again before the record
            // is made.
            auto finish = [this, name, mark] {
                addRecordPopover_.reset();
                addRecordPopoverClosed(name, mark);
            };
            if (pf::ui::Application* application = pf::ui::Application::shared())
                application->performLater(std::move(finish));
            else
                finish();
        });
}

void VXQuickIndexPanel::addRecordPopoverClosed(const std::optional<QString>& name, bool mark)
{
    // No name means that the popover was closed without adding, so neither the document nor the
    // record field changes.
    if (!name || name->isEmpty() || !recordField_)
        return;
    pf::Ref<VXIndexRecord> record = createRecordNamed(*name);
    if (!record)
        return;
    // The record field names it now: the marks made next use it.
    recordField_->setStringValue(record->name() ? record->name()->string().remove(QChar(0x0003)) : *name);
    if (mark)
        markButton();
}

pf::Ref<VXIndexRecord> VXQuickIndexPanel::createRecordNamed(const QString& name)
{
    // Any index of the document counts here, not just the front one. Button 0, “Don’t Create”,
    // returns the record found, so the caller still gets one to use; another answer goes on to add
    // a second record of the same name.
    if (pf::Ref<VXIndexRecord> existing = recordForName(name, false)) {
        pf::ui::Alert alert;
        alert.style = pf::ui::Alert::Style::Warning;
        alert.messageText = VXLocalizedString("A record named “%1” already exists.").arg(name);
        alert.informativeText = VXLocalizedString("Use the record there is, or create another of the same name?");
        alert.buttons = {VXLocalizedString("Don’t Create"), VXLocalizedString("Create")};
        if (alert.runModal(panel_.get()) == 0)
            return existing;
    }
    return addRecordToFrontIndex(name);
}
