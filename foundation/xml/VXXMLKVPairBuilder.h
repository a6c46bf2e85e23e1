/*
 * Gathers two child objects in fields and joins them into one pair. A read has a fixed order:
 * attachToParserAttributes clears what an earlier read left, the start and end callbacks fill the
 * fields, and makeObject hands them over. One instance can serve one element after another, but
 * not two at once, because the results sit in the instance.
 */
#pragma once
// Reads a key-value pair element: its "key" child with the key builder, its
// "value" child with the value builder; either may be missing.

#include "foundation/xml/VXXMLObjectBuilding.h"

class VXXMLKVPairBuilder : public VXXMLObjectBuilding {
public:
    VXXMLKVPairBuilder(const pf::Ref<VXXMLObjectBuilding>& keyBuilder, const pf::Ref<VXXMLObjectBuilding>& valueBuilder)
        : keyBuilder_(keyBuilder), valueBuilder_(valueBuilder)
    {
    }
    static pf::Ref<VXXMLKVPairBuilder> initWithKeyBuilderValueBuilder(const pf::Ref<VXXMLObjectBuilding>& keyBuilder,
                                                                     const pf::Ref<VXXMLObjectBuilding>& valueBuilder)
    {
        return pf::make<VXXMLKVPairBuilder>(keyBuilder, valueBuilder);
    }
    static pf::Ref<VXXMLKVPairBuilder> builderWithKeyBuilderValueBuilder(const pf::Ref<VXXMLObjectBuilding>& keyBuilder,
                                                                        const pf::Ref<VXXMLObjectBuilding>& valueBuilder)
    {
        return initWithKeyBuilderValueBuilder(keyBuilder, valueBuilder);
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // A new VXKVPair of what was read.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    // Text directly inside the pair element, such as indentation, is accepted and dropped.
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLKVPairBuilder"; }
    // The copy shares the child builders but starts without a key or value.
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLKVPairBuilder>(keyBuilder_, valueBuilder_); }

private:
    // Null for a name that is neither key nor value, so callers must check.
    VXXMLObjectBuilding* builderFor(const QString& name);

    pf::Ref<VXXMLObjectBuilding> keyBuilder_;
    pf::Ref<VXXMLObjectBuilding> valueBuilder_;
    // Null until the matching child has ended with an object.
    pf::Ref<pf::Object> key_;
    pf::Ref<pf::Object> value_;
};
