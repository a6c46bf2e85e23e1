#pragma once
// A value that may be absent: an attribute whose "nothing" must itself be
// stored and compared (an override that clears a value, for instance).

#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXOptional : public pf::Object, public VXDeepEquality, public VXRelatedStylesCollecting, public VXXMLCoding {
public:
    explicit VXOptional(pf::Ref<pf::Object> object) : object_(std::move(object)) {}
    static pf::Ref<VXOptional> initWithObject(const pf::Ref<pf::Object>& object) { return pf::make<VXOptional>(object); }
    static pf::Ref<VXOptional> optionalWithObjectOrNil(const pf::Ref<pf::Object>& object) { return initWithObject(object); }

    pf::Object* object() const { return object_.get(); }

    // Any optional (subclasses included) holding none, the same object or an
    // equal one.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return pf::hashOf(object_.get()); }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // Passed on to the object when it refers to styles.
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    const char* className() const override { return "VXOptional"; }
    QString description() const override;

    // The object as the child "object"; nothing when there is none.
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // Readers must say what the optional holds: this throws std::logic_error.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // The builder of an optional whose object the given builder reads.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilderWithObjectBuilder(const pf::Ref<VXXMLObjectBuilding>& objectBuilder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    pf::Ref<pf::Object> object_;
};
