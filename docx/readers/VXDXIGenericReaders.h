#pragma once
// The generic readers the import is assembled from: the dummy reader that
// swallows an element with all it holds, the dictionary reader that gathers
// its children's results by element name (or keyed by an attribute), the
// reader that keeps an element's attributes, and the readers of a "w:val"
// as text or as an on/off value.

#include "docx/readers/VXDXIReader.h"

#include "pf/Dictionary.h"

#include <QHash>

class VXDXIDummyReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIDummyReader> reader() { return pf::make<VXDXIDummyReader>(); }
    void attachToParser(VXXMLParser* parser) { parser->setDelegate(this); }
    // The shared null object.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    const char* className() const override { return "VXDXIDummyReader"; }
};

class VXDXIDictionaryReader : public VXDXIReader {
public:
    using Subreaders = QHash<QString, pf::Ref<VXDXIReader>>;
    VXDXIDictionaryReader(Subreaders subreaders, pf::Ref<VXDXIReader> single, QString singleName, QString keyAttribute)
        : subreaders_(std::move(subreaders)), singleSubreader_(std::move(single)),
          singleSubreaderElementName_(std::move(singleName)), singleSubreaderKeyAttribute_(std::move(keyAttribute))
    {
    }
    // Map mode: each child element read by the reader of its name.
    static pf::Ref<VXDXIDictionaryReader> readerWithSubreaders(Subreaders subreaders)
    {
        return pf::make<VXDXIDictionaryReader>(std::move(subreaders), nullptr, QString(), QString());
    }
    // Keyed mode: elements of one name, their results keyed by an attribute.
    static pf::Ref<VXDXIDictionaryReader> readerWithSubreaderForElementNameKeyAttribute(pf::Ref<VXDXIReader> reader,
                                                                                      const QString& elementName,
                                                                                      const QString& keyAttribute)
    {
        return pf::make<VXDXIDictionaryReader>(Subreaders(), std::move(reader), elementName, keyAttribute);
    }

    void setRetainAttributes(bool retain) { retainAttributes_ = retain; }
    void setObjectForKey(const pf::Ref<pf::Object>& object, const QString& key);
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // An immutable copy of the results; none while nothing was ever stored.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIDictionaryReader"; }

private:
    Subreaders subreaders_;
    pf::Ref<VXDXIReader> singleSubreader_;
    QString singleSubreaderElementName_;
    QString singleSubreaderKeyAttribute_;
    pf::Ref<pf::MutableDictionary> objects_;
    bool retainAttributes_ = false;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    QString currentSubreaderKey_;
    bool hasCurrentKey_ = false;
};

class VXDXIAttributesRetainerReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIAttributesRetainerReader> reader() { return pf::make<VXDXIAttributesRetainerReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The start tag's attributes (an empty dictionary when it had none).
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    const pf::Dictionary* attributes() const { return attributes_.get(); }
    const char* className() const override { return "VXDXIAttributesRetainerReader"; }

protected:
    pf::Ref<pf::Dictionary> attributes_;
};

class VXDXIStringValueReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIStringValueReader> reader() { return pf::make<VXDXIStringValueReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The "w:val", or "" when absent.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    const char* className() const override { return "VXDXIStringValueReader"; }

private:
    QString readValue_;
};

class VXDXIBoolValueReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIBoolValueReader> reader() { return pf::make<VXDXIBoolValueReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The on/off value of "w:val" as a boolean number.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    const char* className() const override { return "VXDXIBoolValueReader"; }

private:
    bool readValue_ = true;
};
