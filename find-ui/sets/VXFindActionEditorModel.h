#pragma once
// The find action the find-set window's editor works on: a copy of one
// stored action (its expressions with the formatting each carries, the
// style sets those are named in, the match options and location, the
// comment), loaded from the store and made into a new action again. The
// stored action changes only when the window saves; every edit adds one to
// the modification count, which loading sets back to 0.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>

class VXFindAction;
class VXStyleSet;

class VXFindActionEditorModel {
public:
    // The set the formats of an action are named in when it names none
    // that the store knows; the style-set store's default unless given.
    explicit VXFindActionEditorModel(std::function<const VXStyleSet*()> defaultStyleSet = {});

    const pf::Ref<VXRegexGroup>& findRegex();
    void setFindRegex(const pf::Ref<VXRegexGroup>& regex);
    const pf::Ref<VXRegexGroup>& replaceRegex();
    void setReplaceRegex(const pf::Ref<VXRegexGroup>& regex);
    // Every character key present, the unset ones as the null marker.
    pf::Dictionary* findCharacterAttributes();
    void setFindCharacterAttributes(const pf::Dictionary* attributes);
    pf::Dictionary* replaceCharacterAttributes();
    void setReplaceCharacterAttributes(const pf::Dictionary* attributes);
    // Empty for the default set.
    QString findStyleSetName() const;
    void setFindStyleSetName(const QString& name) { findStyleSetName_ = name; }
    QString replaceStyleSetName() const;
    void setReplaceStyleSetName(const QString& name) { replaceStyleSetName_ = name; }
    VXMatchOptions matchOptions() const { return matchOptions_; }
    void setMatchOptions(VXMatchOptions options) { matchOptions_ = options; }
    void setMatchOptionFlagValue(VXMatchOptions flag, bool on);
    VXMatchLocation matchLocation() const { return matchLocation_; }
    void setMatchLocation(VXMatchLocation location) { matchLocation_ = location; }
    const QString& findActionComment() const { return comment_; }
    void setFindActionComment(const QString& comment) { comment_ = comment; }
    // The attributes back to none and the style set to the default.
    void removeFindAttributes();
    void removeReplaceAttributes();

    // Loads the action and forgets the edits.
    void pushFindActionToModel(const VXFindAction& action);
    pf::Ref<VXFindAction> pullFindActionFromModel();

    int64_t actionModificationCount() const { return modificationCount_; }
    bool haveModificationToCurrentAction() const { return modificationCount_ != 0; }
    void didModifyEditedAction() { ++modificationCount_; }
    void resetModificationCount() { modificationCount_ = 0; }

private:
    const VXStyleSet* defaultStyleSet() const;

    std::function<const VXStyleSet*()> defaultStyleSet_;
    pf::Ref<VXRegexGroup> findRegex_;
    pf::Ref<pf::MutableDictionary> findAttributes_;
    QString findStyleSetName_;
    pf::Ref<VXRegexGroup> replaceRegex_;
    pf::Ref<pf::MutableDictionary> replaceAttributes_;
    QString replaceStyleSetName_;
    VXMatchOptions matchOptions_ = VXMatchIgnoreCase;
    VXMatchLocation matchLocation_ = VXMatchLocationAll;
    QString comment_;
    int64_t modificationCount_ = 0;
};
