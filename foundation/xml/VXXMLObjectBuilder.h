#pragma once
// The standard builder of a class that writes itself with VXXMLCoding: it
// gathers the element's attributes, the objects of the child elements it
// knows (by element name) and its character data, and lets the class make
// itself from them through the decoder interface.
//
// A child element it does not know is transparent: its own children are
// matched against the same table and its text joins this element's text.
// One builder reads one element at a time: attaching it again forgets what it
// collected, so classes whose elements nest use a fresh builder per level.

#include "foundation/xml/VXXMLBuilderMap.h"
#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QHash>

#include <utility>
#include <vector>

class VXXMLObjectBuilder : public VXXMLObjectBuilding, public VXXMLDecoder {
public:
    VXXMLObjectBuilder(const VXXMLClass* objectClass, const VXXMLBuilderMap& subObjectsBuilders);
    static pf::Ref<VXXMLObjectBuilder> initWithObjectClassSubObjectsBuilders(const VXXMLClass* objectClass,
                                                                             const VXXMLBuilderMap& subObjectsBuilders)
    {
        return pf::make<VXXMLObjectBuilder>(objectClass, subObjectsBuilders);
    }

    void setAttributes(pf::Dictionary* attributes);

    // Building.
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;

    // Decoding.
    bool containsValueForKey(const QString& key) const override;
    pf::Object* decodeObjectForKey(const QString& key) const override;
    pf::Object* decodeObjectForKeyDefaultObject(const QString& key, pf::Object* defaultObject) const override;
    bool decodeBoolForKey(const QString& key) const override;
    int64_t decodeIntegerForKey(const QString& key) const override;
    double decodeFloatForKey(const QString& key) const override;
    QString contentsString() const override { return string_; }
    pf::Ref<pf::Object> contentsAttributedString() override;
    pf::Object* decodePooledObjectForReference(const QString& reference) override;
    pf::Dictionary* decodeBinaryObjectForReference(const QString& reference) override;
    pf::Dictionary* decodeOptionalBinaryObjectForReference(const QString& reference) override;
    uint64_t archiveFormatVersion() const override;
    bool wantsUniqueObjects() const override;

    const char* className() const override { return "VXXMLObjectBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLObjectBuilder>(objectClass_, subObjectsBuilders_); }

private:
    VXXMLObjectBuilding* subObjectBuilderFor(const QString& name);

    // The builders of the last child names asked for (none: no builder),
    // found by the names' shared characters: each child element asks twice,
    // at its start and at its end, and the tokenizer hands out one string
    // per name. A name is held, so its characters cannot change or go; only
    // a reading copy holds the parser's names, any other builder copies
    // them and finds them by their characters.
    struct RecentChild {
        QString name;
        VXXMLObjectBuilding* builder = nullptr;
    };
    static constexpr size_t kRecentChildren = 4;
    RecentChild recentChildren_[kRecentChildren];
    size_t nextRecentChild_ = 0;

    pf::Ref<pf::Dictionary> attributes_;
    const VXXMLClass* objectClass_;
    VXXMLBuilderMap subObjectsBuilders_;
    // The objects of the child elements read, by element name. An object has
    // a handful; a list searched in order beats a hash table made and freed
    // for every object read.
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> subObjects_;
    QString string_;
    pf::Object* parserContext_ = nullptr;   // only while the class makes itself
};
