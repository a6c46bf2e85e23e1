/*
 * Writes a test document to the XML archive, reads it back and compares the two. In each model
 * class the encoding method and initWithVXXMLCoderAttributes have to agree on tag and attribute
 * names, and the builder tables name the child elements the reader turns into objects.
 * sampleDocument supplies the input, Archiver and Unarchiver register the pools and side-file
 * folders for their direction, and readDocument and documentsEqual close the round trip. A new
 * member needs a change in the encoder, the decoder, the builder table and the comparison.
 */
#pragma once
// A small document model that exercises every part of the archive: pooled
// objects on three levels that refer downwards, a root with attributes,
// arrays, dictionaries of platform values, scalars, hexadecimal bytes, binary
// side files and a named side file. Shared by the archive tests and the
// unarchiver's fuzz target.

#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSDataBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "foundation/xml/VXXMLUnarchiver.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>

namespace xmlfixtures {

// The pool tags and folder names are shared by the encoders, Archiver and Unarchiver, so that both
// directions name the same pools and folders.
inline const QString ColorTag = QStringLiteral("color");
inline const QString CharacterStyleTag = QStringLiteral("character-style");
inline const QString ParagraphStyleTag = QStringLiteral("paragraph-style");
inline const QString ImagesFolder = QStringLiteral("Images");
inline const QString BibliographyFolder = QStringLiteral("Bibliography");

// Compares through isEqual, since objects read from an archive are new instances and their
// addresses differ from the originals.
inline bool sameObject(const pf::Object* a, const pf::Object* b) { return pf::isEqual(a, b); }

// A pooled object is written in two ways: encodeWithVXXMLCoder leaves only a reference where the
// object is used, and encodeAsPooledObjectWithVXXMLCoder writes the contents of its pool entry.
// Equality and hash rest on the value, so two colours with the same text count as one.
class Color : public pf::Object, public VXXMLPooledObjectCoding {
public:
    explicit Color(QString rgb) : rgb(std::move(rgb)) {}
    QString rgb;

    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { e->encodePooledObjectReferenceForType(this, ColorTag); }
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* e) const override { e->addAttributeStringValue("rgb", rgb); }
    bool isEqual(const pf::Object* o) const override
    {
        auto* c = dynamic_cast<const Color*>(o);
        return c && c->rgb == rgb;
    }
    size_t hash() const override { return qHash(rgb); }
    const char* className() const override { return "TestColor"; }

    // Without attributes the colour gets an empty text.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
    {
        return pf::make<Color>(attributes ? pf::stringValue(attributes->objectForKey("rgb")) : QString());
    }
    static const VXXMLClass* xmlClass()
    {
        // One static descriptor serves every caller, so the pointer stays valid for the whole run.
        // Its last two strings match the pool tag and the prefix that Archiver registers; the
        // style classes below follow the same pattern.
        static const VXXMLClass c{"TestColor", &initWithVXXMLCoderAttributes, nullptr, nullptr, "color", "col"};
        return &c;
    }
};

class CharacterStyle : public pf::Object, public VXXMLPooledObjectCoding {
public:
    QString name;
    double size = 12;
    pf::Ref<Color> color;

    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { e->encodePooledObjectReferenceForType(this, CharacterStyleTag); }
    // The name and size become child elements, and the colour goes out as a reference to its own
    // pool. Without a colour no "color" element is written.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* e) const override
    {
        e->encodeStringWithTag(name, "name");
        e->encodeFloatWithTag(size, "size");
        if (color)
            e->encodePooledObjectReferenceForTypeWithTag(color.get(), ColorTag, "color");
    }
    // Sizes are compared exactly. The sample's 11.5 and 0.25 have exact binary values, so they can
    // survive the trip through text unchanged.
    bool isEqual(const pf::Object* o) const override
    {
        auto* s = dynamic_cast<const CharacterStyle*>(o);
        return s && s->name == name && s->size == size && sameObject(s->color.get(), color.get());
    }
    // The name alone is enough here: equal styles have equal names, and isEqual separates styles
    // that share a name but differ in size or colour.
    size_t hash() const override { return qHash(name); }
    const char* className() const override { return "TestCharacterStyle"; }

    // The keys are the element names listed in pooledObjectXMLBuilder. The attributes are ignored
    // because the encoder writes none.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* d, pf::Dictionary*)
    {
        auto s = pf::make<CharacterStyle>();
        s->name = pf::stringValue(d->decodeObjectForKey("name"));
        s->size = d->decodeFloatForKey("size");
        s->color = pf::as<Color>(d->decodeObjectForKey("color"));
        return s;
    }
    static const VXXMLClass* xmlClass()
    {
        static const VXXMLClass c{"TestCharacterStyle", &initWithVXXMLCoderAttributes, nullptr, nullptr, "character-style", "cs"};
        return &c;
    }
    // One row for each element the encoder may write. "color" takes the reference builder, because
    // the element holds a reference and not the colour itself.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder()
    {
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
            xmlClass(), {{"name", VXXMLNSStringBuilder::builder()},
                         {"size", VXXMLNSNumberBuilder::builder()},
                         {"color", VXXMLPooledObjectReferenceBuilder::builder()}});
    }
};

class ParagraphStyle : public pf::Object, public VXXMLPooledObjectCoding {
public:
    QString name;
    pf::Ref<CharacterStyle> characterStyle;
    // Must not be null, because isEqual calls through it unchecked; hence the empty array from the
    // start.
    pf::Ref<pf::Array> tabs = pf::Array::create();

    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { e->encodePooledObjectReferenceForType(this, ParagraphStyleTag); }
    // Here the name is an attribute, while CharacterStyle writes it as a child element, so both
    // routes are covered. The tabs become one "tabs" element with a "tab" for each entry, two for
    // the sample's 36 and 72.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* e) const override
    {
        e->addAttributeStringValue("name", name);
        if (characterStyle)
            e->encodePooledObjectReferenceForTypeWithTag(characterStyle.get(), CharacterStyleTag, "character-style");
        e->encodeArrayWithTagElementTags(tabs.get(), "tabs", "tab");
    }
    bool isEqual(const pf::Object* o) const override
    {
        auto* s = dynamic_cast<const ParagraphStyle*>(o);
        return s && s->name == name && sameObject(s->characterStyle.get(), characterStyle.get()) && s->tabs->isEqual(tabs.get());
    }
    size_t hash() const override { return qHash(name); }
    const char* className() const override { return "TestParagraphStyle"; }

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* d, pf::Dictionary* attributes)
    {
        auto s = pf::make<ParagraphStyle>();
        s->name = attributes ? pf::stringValue(attributes->objectForKey("name")) : QString();
        s->characterStyle = pf::as<CharacterStyle>(d->decodeObjectForKey("character-style"));
        // The style takes a copy of the decoded array. When there is no "tabs" element it keeps
        // its empty one.
        if (auto* tabs = pf::as<pf::Array>(d->decodeObjectForKey("tabs")))
            s->tabs = pf::dynamicCast<pf::Array>(tabs->copy());
        return s;
    }
    static const VXXMLClass* xmlClass()
    {
        static const VXXMLClass c{"TestParagraphStyle", &initWithVXXMLCoderAttributes, nullptr, nullptr, "paragraph-style", "ps"};
        return &c;
    }
    // The name has no row, since it arrives with the attributes and not as a child element.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder()
    {
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
            xmlClass(),
            {{"character-style", VXXMLPooledObjectReferenceBuilder::builder()},
             {"tabs", VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXXMLNSNumberBuilder::builder(), "tab")}});
    }
};

// A run of text refers to its style by reference in an attribute.
class Run : public pf::Object, public VXXMLCoding {
public:
    QString text;
    pf::Ref<CharacterStyle> style;

    // The style reference is added before the text, because attributes belong to the start tag and
    // precede the contents. The run itself is written in place, and only its style is pooled.
    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override
    {
        if (style)
            e->addAttributeStringValue("style", e->getPooledObjectReferenceForType(style.get(), CharacterStyleTag));
        e->pushString(text);
    }
    bool isEqual(const pf::Object* o) const override
    {
        auto* r = dynamic_cast<const Run*>(o);
        return r && r->text == text && sameObject(r->style.get(), style.get());
    }
    const char* className() const override { return "TestRun"; }

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* d, pf::Dictionary* attributes)
    {
        auto r = pf::make<Run>();
        // The text is the element's direct contents, which is why rootBuilder gives the run an
        // empty table of children.
        r->text = d->contentsString();
        if (attributes)
            r->style = pf::as<CharacterStyle>(d->decodePooledObjectForReference(pf::stringValue(attributes->objectForKey("style"))));
        return r;
    }
    static const VXXMLClass* xmlClass()
    {
        // The two trailing names are null, as a run has neither a pool tag nor a prefix.
        static const VXXMLClass c{"TestRun", &initWithVXXMLCoderAttributes, nullptr, nullptr, nullptr, nullptr};
        return &c;
    }
};

// A plain value that never becomes an archive object of its own: the bytes go to a side file, and
// the extension is passed along with them.
struct Image {
    QByteArray data;
    QString extension;
};

class Document : public pf::Object, public VXXMLCoding {
public:
    QString title;
    std::vector<pf::Ref<Run>> runs;
    pf::Ref<ParagraphStyle> defaultParagraphStyle;
    std::vector<Image> images;
    // Null means no bibliography, and then neither the side file nor its element is written. An
    // empty array that is not null is still written.
    QByteArray bibliography;
    // Must not be null, because documentsEqual calls through it unchecked.
    pf::Ref<pf::Dictionary> settings = pf::Dictionary::create();
    bool flag = false;
    int64_t count = 0;
    QByteArray hash;

    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override
    {
        e->encodeStringWithTag(title, "title");   // the root writes no attributes: "root" is not its element
        // The array is made from references to pf::Object, so the runs are first copied into a
        // vector of that type.
        std::vector<pf::Ref<pf::Object>> members(runs.begin(), runs.end());
        e->encodeArrayWithTagElementTags(pf::Array::withVector(members).get(), "runs", "run");
        if (defaultParagraphStyle)
            e->encodePooledObjectReferenceForTypeWithTag(defaultParagraphStyle.get(), ParagraphStyleTag, "default-style");
        // This element is opened and closed by hand, so the two calls must stay paired around the
        // loop. It is written even without images, and rootBuilder reads it back as an array of
        // "image" elements.
        e->startChildWithTag("images");
        for (const auto& image : images)
            e->encodeBinaryObjectReferenceForTypeWithTagExtension(image.data, ImagesFolder, "image", image.extension);
        e->endChild();
        // Two steps belong together: the bytes are stored under a fixed file name, and the element
        // carries that name without its extension. Renaming the file means changing both strings.
        if (!bibliography.isNull()) {
            e->encodeNamedBinaryNameFolder(bibliography, "refs.bib", BibliographyFolder);
            e->encodeStringWithTag("refs", "bibliography");
        }
        // The key "zoom" is written as the element "zoom-level"; the other keys have no mapping.
        // rootBuilder holds the reverse mapping, and the two have to change together.
        e->encodeDictionaryWithTagKeyMappings(settings.get(), "settings",
                                              pf::Dictionary::withStringKeys({{"zoom", pf::str("zoom-level")}}).get());
        e->encodeBoolWithTag(flag, "flag");
        e->encodeIntegerWithTag(count, "count");
        // The length is passed explicitly because the bytes may contain zeros; the sample's hash
        // begins with one.
        e->encodeHexBytesLengthWithTag(reinterpret_cast<const uint8_t*>(hash.constData()), uint64_t(hash.size()), "hash");
    }
    const char* className() const override { return "TestDocument"; }

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* d, pf::Dictionary* attributes)
    {
        auto doc = pf::make<Document>();
        (void)attributes;
        doc->title = pf::stringValue(d->decodeObjectForKey("title"));
        if (auto* runs = pf::as<pf::Array>(d->decodeObjectForKey("runs")))
            for (const auto& r : *runs)
                doc->runs.push_back(pf::dynamicCast<Run>(r));
        doc->defaultParagraphStyle = pf::as<ParagraphStyle>(d->decodeObjectForKey("default-style"));
        // A decoded image arrives as a dictionary that holds the bytes and the extension under
        // separate keys, and is turned into an Image here. The bibliography below has the same
        // form, but only its bytes are kept, since its file name is fixed.
        if (auto* images = pf::as<pf::Array>(d->decodeObjectForKey("images")))
            for (const auto& descriptor : *images) {
                auto* dict = pf::as<pf::Dictionary>(descriptor);
                doc->images.push_back({pf::dataValue(dict->objectForKey(VXXMLBinaryObjectDictObjectKey)),
                                       pf::stringValue(dict->objectForKey(VXXMLBinaryObjectDictExtensionKey))});
            }
        if (auto* bib = pf::as<pf::Dictionary>(d->decodeObjectForKey("bibliography")))
            doc->bibliography = pf::dataValue(bib->objectForKey(VXXMLBinaryObjectDictObjectKey));
        // Without a "settings" element the document keeps the empty dictionary it was made with.
        if (auto* settings = pf::as<pf::Dictionary>(d->decodeObjectForKey("settings")))
            doc->settings = settings;
        doc->flag = d->decodeBoolForKey("flag");
        doc->count = d->decodeIntegerForKey("count");
        doc->hash = pf::dataValue(d->decodeObjectForKey("hash"));
        return doc;
    }
    static const VXXMLClass* xmlClass()
    {
        static const VXXMLClass c{"TestDocument", &initWithVXXMLCoderAttributes, nullptr, nullptr, nullptr, nullptr};
        return &c;
    }
    // The table's keys are the element names that encodeWithVXXMLCoder writes, and the same names
    // serve as keys when the document is decoded.
    static pf::Ref<VXXMLObjectBuilding> rootBuilder()
    {
        auto images = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXXMLBinaryObjectReferenceBuilder::builder(), "image");
        auto runs = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
            VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(Run::xmlClass(), {}), "run");
        // The builders are listed by element name, hence "zoom-level", which the mapping then
        // turns back into the key "zoom". The boolean "ruler" is read by the number builder, as is
        // the document's flag.
        auto settings = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
            {{"zoom-level", VXXMLNSNumberBuilder::builder()}, {"name", VXXMLNSStringBuilder::builder()},
             {"ruler", VXXMLNSNumberBuilder::builder()}},
            pf::Dictionary::withStringKeys({{"zoom-level", pf::str("zoom")}}).get());
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
            xmlClass(), {{"title", VXXMLNSStringBuilder::builder()},
                         {"runs", runs},
                         {"default-style", VXXMLPooledObjectReferenceBuilder::create()},
                         {"images", images},
                         {"bibliography", VXXMLBinaryObjectReferenceBuilder::builder()},
                         {"settings", settings},
                         {"flag", VXXMLNSNumberBuilder::builder()},
                         {"count", VXXMLNSNumberBuilder::builder()},
                         {"hash", VXXMLNSDataBuilder::create()}});
    }
};

class Archiver : public VXXMLArchiver {
public:
    Archiver()
    {
        // The same number that Unarchiver::writerVersion answers, so the two sides work at one
        // format version.
        setWriterVersion(24);
        setCompatibilityVersion(18);
        setCreatorString("Tarsin tests");
        // The levels follow the direction of the references: paragraph styles at 20 refer to
        // character styles at 10, and those to colours at 1. A new pooled type needs a level above
        // everything it refers to.
        addPooledTypeLevelPrefix(ParagraphStyleTag, 20, "ps");
        addPooledTypeLevelPrefix(ColorTag, 1, "col");
        addPooledTypeLevelPrefix(CharacterStyleTag, 10, "cs");
        // The bibliography folder gets no prefix, because its one file is written under an
        // explicit name.
        addBinaryTypePrefix(ImagesFolder, "IMG");
    }
};

class Unarchiver : public VXXMLUnarchiver {
protected:
    // Every pool that Archiver declares needs its builder here, and every folder used for side
    // files is listed, the bibliography's included. A colour consists of attributes alone, so its
    // table of children is empty.
    void registerBuildersAndFolders() override
    {
        registerPooledBuilderForTag(VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(Color::xmlClass(), {}), ColorTag);
        registerPooledBuilderForTag(CharacterStyle::pooledObjectXMLBuilder(), CharacterStyleTag);
        registerPooledBuilderForTag(ParagraphStyle::pooledObjectXMLBuilder(), ParagraphStyleTag);
        registerBinaryFolder(ImagesFolder);
        registerBinaryFolder(BibliographyFolder);
    }
    uint64_t writerVersion() const override { return 24; }
};

// A document with a bit of everything.
inline pf::Ref<Document> sampleDocument(bool withSideFiles = true)
{
    auto red = pf::make<Color>("#FF0000");
    auto body = pf::make<CharacterStyle>();
    // The "&" and "<" are special in XML, so this name comes back intact only if it is escaped on
    // writing.
    body->name = "Body & <text>";
    body->size = 11.5;
    body->color = red;
    auto emphasis = pf::make<CharacterStyle>();
    // The escapes are UTF-8 bytes, and the last four form one scalar above U+FFFF, which QString
    // holds as a surrogate pair.
    emphasis->name = QString::fromUtf8("Hervorhebung \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80");
    emphasis->size = 0.25;
    emphasis->color = pf::make<Color>("#FF0000");   // equal to red: shares its pooled entry
    auto paragraph = pf::make<ParagraphStyle>();
    paragraph->name = "Normal";
    paragraph->characterStyle = body;
    paragraph->tabs = pf::Array::withObjects({pf::num(36), pf::num(72)});

    auto doc = pf::make<Document>();
    doc->title = "A 'quoted' \"title\" & more";
    for (int i = 0; i < 5; ++i) {
        auto run = pf::make<Run>();
        // Each text ends in a space, so a reader that trimmed the contents would fail the
        // comparison.
        run->text = QStringLiteral("Run %1 with <markup> & entities ").arg(i);
        // Runs 0, 2 and 4 take body, 1 and 3 take emphasis, so each style is referred to more than
        // once.
        run->style = (i % 2) ? emphasis : body;
        doc->runs.push_back(run);
    }
    doc->defaultParagraphStyle = paragraph;
    // Without side files the images stay empty and the bibliography stays null, so the encoder
    // writes no binary data outside the XML.
    if (withSideFiles) {
        // The explicit 8 is the byte count of the literal. The first two images are identical,
        // which covers repeated data: three entries still have to come back.
        doc->images = {{QByteArray("\x89PNG one", 8), "png"}, {QByteArray("\x89PNG one", 8), "png"}, {QByteArray("JFIF two"), "jpg"}};
        doc->bibliography = "@book{key, title={T}}";
    }
    doc->settings = pf::Dictionary::withStringKeys({{"zoom", pf::num(125)}, {"name", pf::str("layout")}, {"ruler", pf::numBool(true)}});
    doc->flag = true;
    doc->count = 42;
    doc->hash = QByteArray::fromHex("000AFF7F80");
    return doc;
}

// A null on either side counts as different, even when both are null. The sizes are compared
// first, so the loops below can index both documents safely. Byte arrays are compared by content,
// which makes a null bibliography equal to an empty one.
inline bool documentsEqual(const Document* a, const Document* b)
{
    if (!a || !b || a->title != b->title || a->runs.size() != b->runs.size() || a->images.size() != b->images.size())
        return false;
    for (size_t i = 0; i < a->runs.size(); ++i)
        if (!a->runs[i]->isEqual(b->runs[i].get()))
            return false;
    for (size_t i = 0; i < a->images.size(); ++i)
        if (a->images[i].data != b->images[i].data || a->images[i].extension != b->images[i].extension)
            return false;
    return sameObject(a->defaultParagraphStyle.get(), b->defaultParagraphStyle.get()) && a->bibliography == b->bibliography
           && a->settings->isEqual(b->settings.get()) && a->flag == b->flag && a->count == b->count && a->hash == b->hash;
}

inline pf::Ref<Document> readDocument(const pf::FileWrapper* wrapper, pf::Ref<pf::Error>* error = nullptr,
                                      int64_t* delta = nullptr)
{
    // Takes the version delta when the caller does not ask for it, so the call gets a valid
    // address either way.
    int64_t ignored = 0;
    // The parts of the long name follow the order of the arguments: nullptr is the environment,
    // and false declines unique objects.
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<Unarchiver>(
        wrapper, Document::rootBuilder(), nullptr, delta ? delta : &ignored, false, error);
    // The result is null when the root is some other type, so callers have to test it;
    // documentsEqual accepts a null.
    return pf::dynamicCast<Document>(root);
}

} // namespace xmlfixtures
