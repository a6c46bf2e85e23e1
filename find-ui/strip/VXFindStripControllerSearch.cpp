// The strip's search: its values, running it through the owner, the find
// action it stands for, the find pasteboard, and the stored find actions.

#include "find-ui/strip/VXFindStripController.h"

#include "find-ui/sets/VXLoadFindActionPanel.h"
#include "find-ui/sets/VXSaveFindActionPanel.h"
#include "find-ui/strip/VXFindStripOptionsPopup.h"
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "controls/buttons/VXCheckboxButton.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "unicode/database/VXNormalizationFixup.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Format.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"

namespace {

// A group without elements stands for an empty field. The getters and setters put it in place of
// null, so callers can dereference the strip's expressions without a null test.
pf::Ref<VXRegexGroup> emptyRegex() { return VXRegexGroup::groupWithElements({}); }

// The copy is mutable because the attribute setters empty and refill the strip's dictionary in
// place instead of swapping it for another.
pf::Ref<pf::MutableDictionary> nullAttributes() { return nullCharacterAttributesDictionary(true)->mutableCopy(); }

// Compares by value. Two nulls are equal through the pointer test, and a null against an object is
// unequal without isEqual being called.
bool sameObjects(const pf::Object* a, const pf::Object* b)
{
    if (a == b)
        return true;
    return a && b && a->isEqual(b);
}

// The name and identifier of the character style a dictionary carries;
// empty for the null marker.
const VXStyle* characterStyleOf(const pf::Dictionary* attributes)
{
    return attributes ? pf::as<VXStyle>(attributes->objectForKey(kCharacterStyleKey)) : nullptr;
}

} // namespace

// ---- values ----

const pf::Ref<VXRegexGroup>& VXFindStripController::findRegex()
{
    // The value is made on first use. The caller gets a reference to the member itself, so after a
    // later set it sees the new expression, not the one it asked for.
    if (!findRegex_)
        findRegex_ = emptyRegex();
    return findRegex_;
}

const pf::Ref<VXRegexGroup>& VXFindStripController::replaceRegex()
{
    if (!replaceRegex_)
        replaceRegex_ = emptyRegex();
    return replaceRegex_;
}

// Returns the strip's own dictionary, not a copy. The setter changes this same object, so a
// pointer kept across a set shows the new attributes.
pf::Dictionary* VXFindStripController::findCharacterAttributes()
{
    if (!findCharacterAttributes_)
        findCharacterAttributes_ = nullAttributes();
    return findCharacterAttributes_.get();
}

pf::Dictionary* VXFindStripController::replaceCharacterAttributes()
{
    if (!replaceCharacterAttributes_)
        replaceCharacterAttributes_ = nullAttributes();
    return replaceCharacterAttributes_.get();
}

// A null expression counts as the empty one. The controls are adjusted only when the value differs
// by isEqual, so setting an equal expression keeps the group already held.
void VXFindStripController::setFindRegexWriteToPasteboard(const pf::Ref<VXRegexGroup>& regex, bool write)
{
    const pf::Ref<VXRegexGroup> value = regex ? regex : emptyRegex();
    if (!sameObjects(findRegex().get(), value.get())) {
        findRegex_ = value;
        adjust();
    }
    // Writing does not depend on the change above: with write true the board is filled again even
    // when the expression was equal. Callers that set several values pass false and write once at
    // the end.
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setReplaceRegexWriteToPasteboard(const pf::Ref<VXRegexGroup>& regex, bool write)
{
    const pf::Ref<VXRegexGroup> value = regex ? regex : emptyRegex();
    if (!sameObjects(replaceRegex().get(), value.get())) {
        replaceRegex_ = value;
        adjust();
    }
    if (write)
        writeToFindPasteboard();
}

// Unlike a null expression, null attributes change nothing; clearing the formatting takes the
// null-marker dictionary, as clearFindFormatting passes.
void VXFindStripController::setFindCharacterAttributesWriteToPasteboard(const pf::Dictionary* attributes, bool write)
{
    // The getter called in this test also creates the dictionary that the next lines dereference.
    // Passing the strip's own dictionary compares equal, which keeps it from being emptied before
    // it is copied from.
    if (attributes && !sameObjects(findCharacterAttributes(), attributes)) {
        findCharacterAttributes_->removeAllObjects();
        findCharacterAttributes_->addEntriesFromDictionary(attributes);
        adjust();
    }
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setReplaceCharacterAttributesWriteToPasteboard(const pf::Dictionary* attributes,
                                                                          bool write)
{
    // As on the find side, the test creates the dictionary when needed and keeps it from being
    // emptied while it is its own source.
    if (attributes && !sameObjects(replaceCharacterAttributes(), attributes)) {
        replaceCharacterAttributes_->removeAllObjects();
        replaceCharacterAttributes_->addEntriesFromDictionary(attributes);
        adjust();
    }
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setMatchOptionsWriteToPasteboard(VXMatchOptions options, bool write)
{
    if (options != matchOptions_) {
        matchOptions_ = options;
        adjust();
    }
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setMatchOptionFlagValueWriteToPasteboard(VXMatchOptions flag, bool value, bool write)
{
    // Sets or clears only the bits of the flag. With options 5 and flag 4, false gives 5 & ~4 = 1,
    // and true leaves 5. The controls are adjusted even when the bits did not change.
    matchOptions_ = value ? VXMatchOptions(matchOptions_ | flag) : VXMatchOptions(matchOptions_ & ~flag);
    adjust();
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setMatchLocationWriteToPasteboard(VXMatchLocation location, bool write)
{
    // The location is stored as given, without validation; the loader of find actions validates a
    // location before it comes here.
    matchLocation_ = location;
    adjust();
    if (write)
        writeToFindPasteboard();
}

void VXFindStripController::setLastOperationStatus(const QString& status)
{
    // An equal status returns early, so repeated searches with the same outcome do not adjust the
    // controls again.
    if (status == lastOperationStatus_)
        return;
    lastOperationStatus_ = status;
    adjust();
}

void VXFindStripController::setFindActionID(const QString& identifier)
{
    if (identifier == findActionID_)
        return;
    findActionID_ = identifier;
    adjust();
}

void VXFindStripController::clearFindFormatting()
{
    // Passes false so that the caller decides about the pasteboard; findRemoveAttributes follows
    // with a single write of its own.
    setFindCharacterAttributesWriteToPasteboard(nullCharacterAttributesDictionary(true).get(), false);
}

void VXFindStripController::clearReplaceFormatting()
{
    setReplaceCharacterAttributesWriteToPasteboard(nullCharacterAttributesDictionary(true).get(), false);
}

VXFindSetManager* VXFindStripController::sets() const { return sets_ ? sets_ : VXFindSetManager::sharedManager(); }

void VXFindStripController::beep()
{
    // A beep function that was set takes the place of the application's beep.
    if (beep_)
        beep_();
    else
        pf::ui::Application::beep();
}

// ---- the controls ----

void VXFindStripController::normalFindNext()
{
    // A search that runs has already written the pasteboard through recordSearch. The write after
    // it also covers the early return of findNext, when the expression is empty or there is no
    // owner.
    findNext(true);
    writeToFindPasteboard();
}

void VXFindStripController::optionCheckbox(VXMatchOptions flag, const VXCheckboxButton& checkbox)
{
    setMatchOptionFlagValueWriteToPasteboard(flag, checkbox.isOn(), true);
}

void VXFindStripController::findScopePopup()
{
    // The popup answers 0 when no location is selected, and that 0 is then stored as the location.
    setMatchLocationWriteToPasteboard(VXMatchLocation(expandedScope_->matchLocationOption()), true);
}

void VXFindStripController::findRemoveAttributes()
{
    clearFindFormatting();
    writeToFindPasteboard();
}

void VXFindStripController::replaceRemoveAttributes()
{
    clearReplaceFormatting();
    writeToFindPasteboard();
}

void VXFindStripController::optionsPopup(VXFindStripOptionsPopup& popup)
{
    // The popup records the kind of choice and the identifier before it calls its owner, so both
    // can be read here.
    switch (popup.lastActionType()) {
    case VXFindStripOptionsPopup::LoadFindAction:
        loadFindAction();
        break;
    case VXFindStripOptionsPopup::SaveFindAction:
        saveFindAction(false);
        break;
    case VXFindStripOptionsPopup::SaveFindActionAs:
        saveFindAction(true);
        break;
    case VXFindStripOptionsPopup::RecentSearch:
        // An identifier the store no longer knows gives null and loads nothing. The loader clears
        // the stored action's identifier, so a later Save asks for a name instead of overwriting a
        // stored action.
        if (pf::Ref<VXFindAction> recent = actions()->recentFindActionWithID(popup.lastSelectedRecentFindActionID()))
            loadFindActionFocusOnFindField(recent.get(), true);
        break;
    default:
        break;
    }
}

// ---- running the search ----

void VXFindStripController::recordSearch()
{
    // Runs before the search itself, so a search that finds nothing or is stopped is still on the
    // pasteboard and among the recent searches.
    writeToFindPasteboard();
    pf::Ref<VXFindAction> action = getFindAction();
    actions()->addRecentFindAction(action.get());
}

void VXFindStripController::findNext(bool forward)
{
    // An empty expression is neither searched nor recorded, which keeps blank entries out of the
    // recent searches.
    if (findRegex()->isEmpty() || !owner_)
        return;
    recordSearch();
    runFind(forward, VXRegexWorkBudget{});
}

// Shared by a fresh find, a find after replacing, and going on. It does not record the search: the
// first two callers do that beforehand, and going on repeats a search already recorded.
void VXFindStripController::runFind(bool forward, VXRegexWorkBudget budget)
{
    // Withdraws the earlier stopped search first, so that only a stop of this very run leaves
    // something to go on with.
    setStoppedFind(std::nullopt);
    // The owner's parameter asks for backwards, hence the negated direction.
    switch (owner_->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        *findRegex(), findCharacterAttributes(), matchOptions_, matchLocation_, !forward, budget)) {
    case VXFindAnswer::Found:
        setLastOperationStatus(QString());
        break;
    case VXFindAnswer::NotFound:
        indicateNothingFound();
        break;
    case VXFindAnswer::Stopped:
        // Keeps the direction and the budget that just ran out, from which goOn works out the
        // larger search.
        setStoppedFind(StoppedFind{forward, budget});
        indicateSearchStopped();
        break;
    }
}

void VXFindStripController::indicateNothingFound()
{
    // Names the formatting when some is set, since the text may well occur without those
    // attributes.
    setLastOperationStatus(hasNonNullCharacterAttributes(findCharacterAttributes())
                               ? VXLocalizedString("Nothing Found (Formatted Search)")
                               : VXLocalizedString("Nothing Found"));
    beep();
}

void VXFindStripController::indicateSearchStopped()
{
    setLastOperationStatus(VXLocalizedString("Search Stopped"));
    beep();
}

void VXFindStripController::setStoppedFind(std::optional<StoppedFind> stopped)
{
    // Only the presence of a stopped search is compared. Replacing one stopped search by another
    // stores the new direction and budget without adjusting the controls.
    const bool changed = stopped.has_value() != stoppedFind_.has_value();
    stoppedFind_ = stopped;
    if (changed)
        adjust();
}

void VXFindStripController::goOn()
{
    if (!stoppedFind_ || !owner_ || findRegex()->isEmpty())
        return;
    // A copy is needed because runFind resets stoppedFind_ at its start; a reference into the
    // optional would no longer refer to a value.
    const StoppedFind stopped = *stoppedFind_;
    // Scales the budget of the run that stopped, not the default one, so going on repeatedly
    // compounds: after two steps the factor has been applied twice.
    runFind(stopped.forward, VXRegexWorkBudgetScaled(stopped.budget, kGoOnFactor));
}

void VXFindStripController::replace()
{
    if (!owner_)
        return;
    // Going on is no longer offered once a replacement is attempted. The find expression is not
    // tested here, because the owner works on the current selection.
    setStoppedFind(std::nullopt);
    if (owner_->replaceWithRegexAttributes(*replaceRegex(), replaceCharacterAttributes())) {
        setLastOperationStatus(QString());
        return;
    }
    setLastOperationStatus(VXLocalizedString("Nothing Replaced"));
    beep();
}

void VXFindStripController::replaceAndFind()
{
    if (findRegex()->isEmpty() || !owner_)
        return;
    // Recorded before the replacement, with the values the strip holds at that moment.
    recordSearch();
    // What the find answers is the status; a selection that was no match
    // is simply not replaced.
    static_cast<void>(owner_->replaceWithRegexAttributes(*replaceRegex(), replaceCharacterAttributes()));
    // The find comes after the replacement, which has become the selection by then. It goes
    // forward with a fresh budget, whatever the direction of the last search.
    runFind(true, VXRegexWorkBudget{});
}

void VXFindStripController::replaceAll()
{
    // Only the find expression must have content. An empty replacement goes through, and the
    // matches are then replaced by nothing.
    if (findRegex()->isEmpty() || !owner_)
        return;
    recordSearch();
    setStoppedFind(std::nullopt);
    // The notifier is optional. Start and finish are told here, around the owner's call, and the
    // owner gets the same pointer, null included, to report in between.
    if (progress_)
        progress_->operationDidStart(VXLocalizedString("Replace all"));
    const VXDocumentReplaceAllResult result =
        owner_->replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributesProgressNotifier(
            *findRegex(), findCharacterAttributes(), matchOptions_, matchLocation_, *replaceRegex(),
            replaceCharacterAttributes(), progress_);
    if (progress_)
        progress_->operationDidFinish();
    const uint64_t count = result.replacements;
    // A stopped search is said beside the count: what stands after it was
    // not searched.
    if (result.stopped()) {
        // With 3 replacements before the stop the status reads "3 Replaced (Search Stopped)". The
        // beep sounds even then, unlike after a complete run that replaced something.
        setLastOperationStatus(count > 0 ? pf::stringWithFormat(VXLocalizedString("%lu Replaced (Search Stopped)"),
                                                                static_cast<unsigned long>(count))
                                         : VXLocalizedString("Nothing Replaced (Search Stopped)"));
        beep();
        return;
    }
    if (count > 0) {
        // The cast gives %lu the unsigned long it requires, whichever type uint64_t stands for on
        // the platform. A count of 12 reads "12 Replaced".
        setLastOperationStatus(pf::stringWithFormat(VXLocalizedString("%lu Replaced"), static_cast<unsigned long>(count)));
        return;
    }
    setLastOperationStatus(VXLocalizedString("Nothing Replaced"));
    beep();
}

// ---- the search as a find action ----

pf::Ref<VXFindAction> VXFindStripController::getFindAction()
{
    // Without a model there is no style set, and the action carries an empty set name. The same
    // name serves the find and the replace side, as both draw on one document.
    VXStyleSet* set = styleSet();
    const QString setName = set ? set->name() : QString();
    const VXStyle* findStyle = characterStyleOf(findCharacterAttributes());
    const VXStyle* replaceStyle = characterStyleOf(replaceCharacterAttributes());
    VXFindAction::Fields fields;
    fields.findExpression = findRegex();
    // Overrides and character style are stored apart: the dictionary keeps only the overrides that
    // are not null markers, while the style goes in by name.
    fields.findCharacterOverrides = dictionaryByExtractingNonNullCharacterOverrides(findCharacterAttributes());
    fields.findCharacterStyleName = findStyle ? findStyle->styleName() : QString();
    fields.findStyleSetName = setName;
    fields.replaceExpression = replaceRegex();
    fields.replaceOverrides = dictionaryByExtractingNonNullCharacterOverrides(replaceCharacterAttributes());
    fields.replaceCharacterStyleName = replaceStyle ? replaceStyle->styleName() : QString();
    // Only the replace side also stores the style's identifier; the find side is described by the
    // name alone.
    fields.replaceCharacterStyleID = replaceStyle ? replaceStyle->styleID() : QString();
    fields.replaceStyleSetName = setName;
    fields.matchLocation = matchLocation_;
    fields.matchOptions = matchOptions_;
    fields.comment = comment_;
    return VXFindAction::initWithFields(std::move(fields));
}

// Takes over an action's values without writing the pasteboard, so a half-loaded state never gets
// there. Callers that need the board updated write it afterwards.
void VXFindStripController::loadFindActionFocusOnFindField(const VXFindAction* action, bool focus)
{
    if (!action)
        return;
    VXStyleEnvironment* environment = owner_ ? owner_->styleEnvironment() : nullptr;
    // The cast is needed because the strip's reference type is not const; the setter only stores
    // the group. An action without an expression empties the field.
    setFindRegexWriteToPasteboard(pf::Ref<VXRegexGroup>(const_cast<VXRegexGroup*>(action->findExpression())), false);
    // Styles are resolved against the document's present style set. When no dictionary comes back,
    // the strip keeps the formatting it had.
    if (pf::Ref<pf::Dictionary> find = action->resolvedFindAttributesWithStyleSetEnvironment(styleSet(), environment))
        setFindCharacterAttributesWriteToPasteboard(find.get(), false);
    setReplaceRegexWriteToPasteboard(pf::Ref<VXRegexGroup>(const_cast<VXRegexGroup*>(action->replaceExpression())),
                                     false);
    if (pf::Ref<pf::Dictionary> replace =
            action->resolvedReplaceAttributesWithStyleSetEnvironmentCreateStyle(styleSet(), environment, false))
        setReplaceCharacterAttributesWriteToPasteboard(replace.get(), false);
    // An action can come from the pasteboard or a store, so its location goes through validation
    // before the strip takes it.
    setMatchLocationWriteToPasteboard(VXMatchLocationValidate(action->matchLocation()), false);
    setMatchOptionsWriteToPasteboard(action->matchOptions(), false);
    setLastOperationStatus(QString());
    // The loaded values belong to no stored action until a caller says so. Identifiers must
    // therefore be set after this function, not before.
    setFindActionID(QString());
    setFindSetID(QString());
    setComment(action->comment());
    if (focus)
        focusOnFindField(true);
}

void VXFindStripController::loadFindActionFindActionIDFindSetID(const VXFindAction* action,
                                                                const QString& findActionID, const QString& findSetID)
{
    // The load comes first because it clears both identifiers; set earlier, they would be lost.
    loadFindActionFocusOnFindField(action, true);
    setFindActionID(findActionID);
    setFindSetID(findSetID);
    writeToFindPasteboard();
}

void VXFindStripController::loadFindString(const QString& string)
{
    // The string is taken literally, so characters with a meaning in expressions match themselves.
    // Expression and formatting are set without writing, and one write at the end puts the
    // finished pair on the board.
    setFindRegexWriteToPasteboard(VXRegexGroup::groupWithLiteralString(string), false);
    setFindCharacterAttributesWriteToPasteboard(nullCharacterAttributesDictionary(true).get(), false);
    writeToFindPasteboard();
}

void VXFindStripController::loadFindExpressionFromSelection()
{
    if (!owner_)
        return;
    const QString selection = owner_->selectionAsStringForFindStripController(*this);
    // With nothing selected, the strip keeps its present expression instead of being emptied.
    if (!selection.isEmpty())
        loadFindString(selection);
}

// ---- the find pasteboard ----

void VXFindStripController::writeToFindPasteboard()
{
    // Clearing comes first so that no form of an older search stays beside the new ones. The
    // search then goes on the board twice: as plain text for readers that know only strings, and
    // as an archived find action that keeps formatting, options and location.
    pf::ui::Pasteboard& board = pf::ui::Pasteboard::find();
    board.clearContents();
    board.setStringForType(findRegex()->plainTextRepresentation(true), pf::ui::PasteboardTypeString);
    pf::Ref<VXFindAction> action = getFindAction();
    board.setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(action.get()),
                         VXTarsinFindActionPasteboardTypeKeyed);
}

pf::Ref<VXFindAction> VXFindStripController::findActionFromPasteboardData(const QByteArray& data)
{
    pf::Ref<pf::Object> root =
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
            data, VXFindAction::xmlBuilder(), nullptr);
    // A root object of another class gives null, which the caller treats like data that could not
    // be read.
    return pf::Ref<VXFindAction>(pf::as<VXFindAction>(root.get()));
}

void VXFindStripController::loadFindFromClipboard()
{
    const pf::ui::Pasteboard& board = pf::ui::Pasteboard::find();
    // The find action is tried before the text because it holds the whole search, while the string
    // holds only its plain form.
    if (board.hasType(VXTarsinFindActionPasteboardTypeKeyed)) {
        pf::Ref<VXFindAction> action = findActionFromPasteboardData(board.dataForType(VXTarsinFindActionPasteboardTypeKeyed));
        // What does not read falls back on the plain text.
        if (action) {
            // After the strip's own write the board holds an equal action. Loading it again would
            // clear the status and the stored action's identifiers, so it is skipped.
            pf::Ref<VXFindAction> current = getFindAction();
            if (!action->isEqual(current.get()))
                loadFindActionFocusOnFindField(action.get(), false);
            // Returns for an equal action too; going on to the plain text could replace an
            // expression by its literal form.
            return;
        }
    }
    if (!board.hasType(pf::ui::PasteboardTypeString))
        return;
    // Composes the text, so that "e" followed by U+0301 becomes the single U+00E9, before it is
    // compared and loaded.
    const QString string =
        precomposedStringWithCanonicalMapping_WithAdditionalFixes(board.stringForType(pf::ui::PasteboardTypeString));
    // The same plain form that writeToFindPasteboard writes is compared, argument included. An
    // expression whose text is already on the board thus stays an expression and is not turned
    // into a literal string.
    if (!string.isEmpty() && string != findRegex()->plainTextRepresentation(true))
        loadFindString(string);
}

// ---- stored find actions ----

void VXFindStripController::loadFindAction()
{
    // The panel starts from the strip's current identifiers; leaving it without confirming changes
    // nothing in the strip.
    VXLoadFindActionPanel panel(actions_, sets_);
    panel.setSession(loadSession_);
    panel.setFindActionID(findActionID_);
    panel.setFindSetID(findSetID_);
    if (!panel.run())
        return;
    pf::Ref<VXFindAction> action = actions()->findActionWithID(panel.findActionID());
    if (action) {
        loadFindActionFindActionIDFindSetID(action.get(), panel.findActionID(), panel.findSetID());
        return;
    }
    const QString message = VXLocalizedString("Failed to load Find Action");
    // A runner that was set receives the message in place of the modal alert.
    if (alertRunner_) {
        alertRunner_(message);
        return;
    }
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = message;
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(view_->window());
}

void VXFindStripController::saveFindAction(bool saveAs)
{
    // Plain Save with a known identifier overwrites the stored action without a panel. Save As, or
    // a strip that holds no stored action, goes on to ask for a name.
    if (!saveAs && !findActionID_.isEmpty()) {
        pf::Ref<VXFindAction> action = getFindAction();
        actions()->setFindActionForID(action.get(), findActionID_);
        return;
    }
    VXSaveFindActionPanel panel;
    panel.setSession(saveSession_);
    const QString storedName = findActionID_.isEmpty() ? QString() : actions()->findActionNameWithID(findActionID_);
    // An action stored as "Dates" suggests "Dates copy". The untitled name also serves when the
    // identifier has no stored name.
    panel.setFindActionName(storedName.isEmpty() ? VXLocalizedString("untitled Find Action")
                                                 : VXLocalizedString("%@ copy").replace(QStringLiteral("%@"), storedName));
    panel.setFindSetID(findSetID_);
    if (!panel.run())
        return;
    // Save As gets a new identifier, so the action loaded earlier stays in the store as it was.
    const QString identifier = VXFindActionManager::generateUniqueID();
    pf::Ref<VXFindAction> action = getFindAction();
    // Stored before the strip takes the identifier, because setFindActionID adjusts the controls
    // at once and the identifier should lead to a stored action by then.
    actions()->addFindActionForIDName(action.get(), identifier, panel.findActionName());
    setFindActionID(identifier);
    const QString setID = panel.findSetID();
    if (!setID.isEmpty())
        if (pf::Ref<VXFindSet> set = sets()->findSetWithID(setID)) {
            // A set is changed by replacing it whole: its members are read, the new identifier is
            // added at the end, and a new set is stored under the same identifier. Members A and B
            // become A, B and the new one.
            QStringList members = set->findActions();
            members.append(identifier);
            sets()->setFindSetForFindSetID(VXFindSet::initWithFindActions(members).get(), setID);
        }
    setFindSetID(setID);
    adjust();
}
