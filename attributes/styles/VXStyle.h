#pragma once
// What the nine kinds of style have in common.
//
// A style is a named, shareable bundle of attribute values of one kind. Text
// never copies a style's values: a run refers to the style object and may
// override single values under the same keys the style uses. Styles are
// mutable and shared by reference, so a change shows everywhere the style
// is used; membership in lists is by identity (isEqual stays identity), and
// value comparisons go through isEqualToStyleIgnoreNameIgnoreID or deep
// equality.
//
// A style is written once per archive as a pooled object (its body, by the
// kind) and everywhere else as a reference ("cs-3"). Decoding ends with the
// installed style context (VXStyleContextOverride.h), which may hand back an
// existing equal style in place of the decoded one.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/VXStyleContextOverride.h"
#include "attributes/styles/VXStyleKind.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

namespace pf {
class Array;
}

class VXStyleSet;
class VXXMLDecoder;

class VXStyle : public pf::Object, public VXXMLPooledObjectCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    virtual VXStyleKind styleKind() const = 0;

    const QString& styleName() const { return name_; }
    const QString& styleID() const { return styleID_; }
    void setStyleName(const QString& name) { name_ = name; }
    void setStyleID(const QString& styleID) { styleID_ = styleID; }
    virtual QString stringDescription() const { return name_; }

    // The modification bracket; the table, autotitle and index styles keep
    // none and answer these defaults.
    virtual void startModification() {}
    virtual bool endModification() { return false; }

    // Makes this style equal to the other (name, ID, values); false when they
    // were equal already, true when anything was copied.
    virtual bool applyStyle(const VXStyle* other) = 0;
    // A new style of the same kind and values; a new ID when asked for.
    virtual pf::Ref<VXStyle> copyStyle(bool newID) const = 0;
    // Value equality of the whole style; with ignoreStyleIDs, IDs (this
    // style's and those of the styles it refers to) are not compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override = 0;
    // Value equality; the shortcut is never compared here.
    virtual bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const = 0;
    // This very object, or equal names and equal IDs; values are not looked at.
    bool hasMatchingNameAndIDToStyle(const VXStyle* other) const;
    // The name and ID half of the equality family: equal where not ignored.
    bool namesAndIDsMatch(const VXStyle* other, bool ignoreName, bool ignoreID) const
    {
        return (ignoreName || other->styleName() == styleName()) && (ignoreID || other->styleID() == styleID());
    }
    // The plain name when the set's array of this kind holds this style,
    // else the black diamond, a space and the name.
    QString uiName(const VXStyleSet* styleSet) const;
    // Adds this style to the set's array of its kind, then every style it refers to.
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override = 0;
    // Re-binds the styles this style refers to to their counterparts in the
    // environment; kinds that refer to no style do nothing.
    virtual void reloadInternalsWithEnvironment(VXStyleEnvironment* environment);
    virtual bool postStyleChangedNotification() { return false; }
    // The override keys of a run's attributes whose value equals what this
    // style gives there; none when there is no such key. Kinds that take no
    // overrides answer none.
    virtual pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const;

    // Where a style is a value, only its pooled reference is written.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    const char* className() const override { return VXStyleKindInfoFor(styleKind()).className; }

protected:
    VXStyle(const QString& name, const QString& styleID) : name_(name), styleID_(styleID) {}

private:
    QString name_;
    QString styleID_;
};

// Adds the style to the set's array of its kind (once: membership is by
// identity). Styles call it first in addRelatedStylesToStyleSet.
void VXAddStyleToStyleSet(VXStyleSet* styleSet, const VXStyle* style);

// The element names that every style body uses.
inline const QString VXStyleNameTag = QStringLiteral("name");
inline const QString VXStyleUniqueIDTag = QStringLiteral("unique-id");
inline const QString VXStyleShortcutTag = QStringLiteral("shortcut");
// A string element of a style body; an empty string when it is missing.
QString VXStyleDecodedString(VXXMLDecoder* decoder, const QString& key);

// A new identifier of the kind: its prefix and a lower-case UUID ("VXCS-…").
QString VXGenerateUniqueStyleID(VXStyleKind kind);
