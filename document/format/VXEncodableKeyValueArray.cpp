/*
 * Rewrites a dictionary as an array of two-entry dictionaries, rebuilds it from one, and makes the
 * XML reader for the written form. The three functions share the entry names VXXMLKey and
 * VXXMLValue, so they must change together.
 */
#include "document/format/VXEncodableKeyValueArray.h"

#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

pf::Ref<pf::Array> encodableKeyValueArray(const pf::Dictionary* dictionary)
{
    // Empty and missing dictionaries both give null, so the difference between them does not
    // survive a round trip.
    if (!dictionary || dictionary->isEmpty())
        return nullptr;
    auto items = pf::MutableArray::withCapacity(dictionary->count());
    for (const auto& entry : *dictionary)
        items->addObject(pf::Dictionary::withStringKeys({{VXXMLKey, entry.key}, {VXXMLValue, entry.value}}));
    return items;
}

pf::Ref<pf::Dictionary> dictionaryWithEncodableKeyValueArray(const pf::Array* array)
{
    if (!array || array->isEmpty())
        return nullptr;
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& item : *array) {
        auto* pair = pf::as<pf::Dictionary>(item);
        pf::Object* key = pair ? pair->objectForKey(VXXMLKey) : nullptr;
        pf::Object* value = pair ? pair->objectForKey(VXXMLValue) : nullptr;
        if (key && value)
            dictionary->setObjectForKey(pf::Ref<pf::Object>(value), pf::Ref<pf::Object>(key));
    }
    // An array whose items were all passed over gives an empty dictionary here; null comes only
    // from an empty or missing array.
    return dictionary;
}

pf::Ref<VXXMLObjectBuilding> xmlBuilderForEncodableKeyValueArrayWithValueBuilder(
    const pf::Ref<VXXMLObjectBuilding>& valueBuilder)
{
    auto pairBuilder = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{VXXMLKey, VXXMLNSStringBuilder::builder()}, {VXXMLValue, valueBuilder}});
    return VXXMLNSArrayBuilder::builderWithElementBuilder(pairBuilder);
}
