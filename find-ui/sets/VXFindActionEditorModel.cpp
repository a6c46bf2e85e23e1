/*
 * Holds one find action's values while they are edited, as a find side and a replace side that
 * work alike. pushFindActionToModel() fills both from an action, resolving its style sets and
 * attributes, and pullFindActionFromModel() builds a new action from what is held then. In
 * between, the expression and attribute getters create an empty value on first need, and their
 * setters keep the held object when the new value is equal. Setters do not count edits;
 * didModifyEditedAction() has to be called for that.
 */
#include "find-ui/sets/VXFindActionEditorModel.h"

#include "libraries/findsets/VXFindAction.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "text/attributes/VXAttributeDictionaries.h"

namespace {

pf::Ref<pf::MutableDictionary> editorNullAttributes() { return nullCharacterAttributesDictionary(true)->mutableCopy(); }

// Two nulls count as equal, a null and an object do not, and two objects are compared by value.
bool sameEditorValues(const pf::Object* a, const pf::Object* b) { return a == b || (a && b && a->isEqual(b)); }

// The character style the attributes carry; none for the null marker.
const VXStyle* editedCharacterStyle(const pf::Dictionary* attributes)
{
    return attributes ? pf::as<VXStyle>(attributes->objectForKey(kCharacterStyleKey)) : nullptr;
}

// The held dictionary takes over the entries of the new one.
void takeOver(pf::Ref<pf::MutableDictionary>& held, const pf::Dictionary* attributes)
{
    // Starting from the null markers makes a key that the new entries lack read as unset instead
    // of keeping its former value. With only kCharacterStyleKey given, that key gets the new style
    // and the others stay null markers; null attributes leave them all unset.
    held = editorNullAttributes();
    if (attributes)
        held->addEntriesFromDictionary(attributes);
}

} // namespace

VXFindActionEditorModel::VXFindActionEditorModel(std::function<const VXStyleSet*()> defaultStyleSet)
    : defaultStyleSet_(std::move(defaultStyleSet))
{
}

const VXStyleSet* VXFindActionEditorModel::defaultStyleSet() const
{
    // The function is called anew on each use, so a change of default is picked up. The result may
    // be null, which the name getters check for.
    if (defaultStyleSet_)
        return defaultStyleSet_();
    return VXStyleSetManager::sharedManager()->getDefaultStyleSet();
}

const pf::Ref<VXRegexGroup>& VXFindActionEditorModel::findRegex()
{
    // Also covers an action loaded without a find expression: the first read puts an empty group
    // in place, so pullFindActionFromModel() does not pass on a null.
    if (!findRegex_)
        findRegex_ = VXRegexGroup::groupWithElements({});
    return findRegex_;
}

void VXFindActionEditorModel::setFindRegex(const pf::Ref<VXRegexGroup>& regex)
{
    if (!sameEditorValues(findRegex_.get(), regex.get()))
        findRegex_ = regex;
}

const pf::Ref<VXRegexGroup>& VXFindActionEditorModel::replaceRegex()
{
    if (!replaceRegex_)
        replaceRegex_ = VXRegexGroup::groupWithElements({});
    return replaceRegex_;
}

void VXFindActionEditorModel::setReplaceRegex(const pf::Ref<VXRegexGroup>& regex)
{
    if (!sameEditorValues(replaceRegex_.get(), regex.get()))
        replaceRegex_ = regex;
}

pf::Dictionary* VXFindActionEditorModel::findCharacterAttributes()
{
    if (!findAttributes_)
        findAttributes_ = editorNullAttributes();
    return findAttributes_.get();
}

void VXFindActionEditorModel::setFindCharacterAttributes(const pf::Dictionary* attributes)
{
    // Handing back the dictionary that findCharacterAttributes() returned changes nothing. That
    // matters because takeOver() replaces the held dictionary before it reads the new one.
    if (!sameEditorValues(findAttributes_.get(), attributes))
        takeOver(findAttributes_, attributes);
}

pf::Dictionary* VXFindActionEditorModel::replaceCharacterAttributes()
{
    if (!replaceAttributes_)
        replaceAttributes_ = editorNullAttributes();
    return replaceAttributes_.get();
}

void VXFindActionEditorModel::setReplaceCharacterAttributes(const pf::Dictionary* attributes)
{
    if (!sameEditorValues(replaceAttributes_.get(), attributes))
        takeOver(replaceAttributes_, attributes);
}

QString VXFindActionEditorModel::findStyleSetName() const
{
    if (!findStyleSetName_.isEmpty())
        return findStyleSetName_;
    const VXStyleSet* set = defaultStyleSet();
    return set ? set->name() : QString();
}

QString VXFindActionEditorModel::replaceStyleSetName() const
{
    if (!replaceStyleSetName_.isEmpty())
        return replaceStyleSetName_;
    const VXStyleSet* set = defaultStyleSet();
    return set ? set->name() : QString();
}

void VXFindActionEditorModel::setMatchOptionFlagValue(VXMatchOptions flag, bool on)
{
    // With options 5, switching flag 4 off gives 1, and switching flag 2 on gives 7; the other
    // bits keep their values.
    matchOptions_ = on ? VXMatchOptions(matchOptions_ | flag) : VXMatchOptions(matchOptions_ & ~flag);
}

void VXFindActionEditorModel::removeFindAttributes()
{
    findAttributes_ = editorNullAttributes();
    findStyleSetName_.clear();
}

void VXFindActionEditorModel::removeReplaceAttributes()
{
    replaceAttributes_ = editorNullAttributes();
    replaceStyleSetName_.clear();
}

void VXFindActionEditorModel::pushFindActionToModel(const VXFindAction& action)
{
    const VXStyleSet* fallback = defaultStyleSet();
    // The reference is to the action's own group, hence the const_cast; setFindRegex() later swaps
    // the reference and leaves that group as it was.
    findRegex_ = pf::Ref<VXRegexGroup>(const_cast<VXRegexGroup*>(action.findExpression()));
    const VXStyleSet* findSet = action.findStyleSet(fallback);
    findStyleSetName_ = findSet ? findSet->name() : QString();
    // The attributes are resolved against the set whose name was just stored, so name and
    // formatting belong together.
    takeOver(findAttributes_, action.resolvedFindAttributesWithStyleSetEnvironment(findSet, nullptr).get());
    replaceRegex_ = pf::Ref<VXRegexGroup>(const_cast<VXRegexGroup*>(action.replaceExpression()));
    const VXStyleSet* replaceSet = action.replaceStyleSet(fallback);
    replaceStyleSetName_ = replaceSet ? replaceSet->name() : QString();
    // A named character style that the set lacks is made for the editor.
    takeOver(replaceAttributes_,
             action.resolvedReplaceAttributesWithStyleSetEnvironmentCreateStyle(replaceSet, nullptr, true).get());
    // Combined or unknown locations are shown, and saved again, as all.
    matchLocation_ = VXMatchLocationValidate(action.matchLocation());
    matchOptions_ = action.matchOptions();
    comment_ = action.comment();
    modificationCount_ = 0;
}

pf::Ref<VXFindAction> VXFindActionEditorModel::pullFindActionFromModel()
{
    // Pulling leaves the modification count alone, so it serves for making a duplicate as well as
    // for saving.
    const VXStyle* findStyle = editedCharacterStyle(findCharacterAttributes());
    const VXStyle* replaceStyle = editedCharacterStyle(replaceCharacterAttributes());
    VXFindAction::Fields fields;
    fields.findExpression = findRegex();
    fields.findCharacterOverrides = dictionaryByExtractingNonNullCharacterOverrides(findCharacterAttributes());
    fields.findCharacterStyleName = findStyle ? findStyle->styleName() : QString();
    // The getter puts the default set's name in place of an empty one, so the new action names
    // that set itself.
    fields.findStyleSetName = findStyleSetName();
    fields.replaceExpression = replaceRegex();
    fields.replaceOverrides = dictionaryByExtractingNonNullCharacterOverrides(replaceCharacterAttributes());
    fields.replaceCharacterStyleName = replaceStyle ? replaceStyle->styleName() : QString();
    fields.replaceCharacterStyleID = replaceStyle ? replaceStyle->styleID() : QString();
    fields.replaceStyleSetName = replaceStyleSetName();
    fields.matchLocation = matchLocation_;
    fields.matchOptions = matchOptions_;
    // An empty comment is stored as none.
    fields.comment = comment_.isEmpty() ? QString() : comment_;
    return VXFindAction::initWithFields(std::move(fields));
}
