#pragma once
// One stored find-and-replace: the expression to find with the character
// style and overrides the found text must carry, the replacement with the
// style and overrides it gets, where to search and how, and a comment.
// Immutable; written as the "find-expression" ... "comment" elements.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXMatchOptions.h"

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

class VXStyleEnvironment;
class VXStyleSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXFindAction : public pf::Object, public VXXMLCoding {
public:
    struct Fields {
        pf::Ref<VXRegexGroup> findExpression;
        pf::Ref<pf::Dictionary> findCharacterOverrides;
        QString findCharacterStyleName;
        QString findStyleSetName;
        pf::Ref<VXRegexGroup> replaceExpression;
        pf::Ref<pf::Dictionary> replaceOverrides;
        QString replaceCharacterStyleName;
        QString replaceCharacterStyleID;
        QString replaceStyleSetName;
        VXMatchLocation matchLocation = 255;
        VXMatchOptions matchOptions = 1;
        QString comment;
    };
    explicit VXFindAction(Fields fields);
    static pf::Ref<VXFindAction> initWithFields(Fields fields) { return pf::make<VXFindAction>(std::move(fields)); }
    // Empty expressions, no overrides or styles, the default style set,
    // every text searched, case ignored.
    static pf::Ref<VXFindAction> findAction();

    const VXRegexGroup* findExpression() const { return fields_.findExpression.get(); }
    const pf::Dictionary* findCharacterOverrides() const { return fields_.findCharacterOverrides.get(); }
    const QString& findCharacterStyleName() const { return fields_.findCharacterStyleName; }
    const QString& findStyleSetName() const { return fields_.findStyleSetName; }
    const VXRegexGroup* replaceExpression() const { return fields_.replaceExpression.get(); }
    const pf::Dictionary* replaceOverrides() const { return fields_.replaceOverrides.get(); }
    const QString& replaceCharacterStyleName() const { return fields_.replaceCharacterStyleName; }
    const QString& replaceCharacterStyleID() const { return fields_.replaceCharacterStyleID; }
    const QString& replaceStyleSetName() const { return fields_.replaceStyleSetName; }
    VXMatchLocation matchLocation() const { return fields_.matchLocation; }
    VXMatchOptions matchOptions() const { return fields_.matchOptions; }
    const QString& comment() const { return fields_.comment; }
    const Fields& fields() const { return fields_; }

    bool isEqualToFindAction(const VXFindAction* other) const;
    bool isEqual(const pf::Object* other) const override;

    // The style set the find (or replace) attributes are named in: the one
    // given when it carries the stored name, else the stored global set of
    // that name (the default set when there is none).
    const VXStyleSet* findStyleSet(const VXStyleSet* documentStyleSet) const;
    const VXStyleSet* replaceStyleSet(const VXStyleSet* documentStyleSet) const;

    // The attributes the found text must have, every supported character
    // key present (unset ones as null), for the document search.
    pf::Ref<pf::Dictionary> resolvedFindAttributesWithStyleSetEnvironment(const VXStyleSet* styleSet,
                                                                          VXStyleEnvironment* environment) const;
    // The attributes the replacement gets; a style neither the set nor the
    // environment knows is made only when `createStyle`.
    pf::Ref<pf::Dictionary> resolvedReplaceAttributesWithStyleSetEnvironmentCreateStyle(const VXStyleSet* styleSet,
                                                                                        VXStyleEnvironment* environment,
                                                                                        bool createStyle) const;
    static pf::Ref<pf::Dictionary> resolvedAttributesWithUnresolvedAttributes(
        const pf::Dictionary* overrides, const QString& characterStyleName, const QString& characterStyleID,
        const VXStyleSet* styleSet, VXStyleEnvironment* environment, bool createStyle);

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXFindAction"; }

private:
    Fields fields_;
};
