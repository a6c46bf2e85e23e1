/*
 * Tests the builders that make objects out of XML elements, and the encoding of such objects back
 * to XML. build() parses a document with one builder for its document element: the callbacks in
 * BuilderRun attach the builder when the element starts and ask it for its object when the element
 * ends. written() goes the other way, archiving a value under the tag v and cutting out what the
 * root element holds. The last tests turn to reading copies, which let one kept tree of builders
 * serve many reads.
 */
#include "platform/testing/ArchiveFixtureWriter.h"

#include "foundation/containers/VXKVPair.h"
#include "foundation/xml/VXPrintSettings.h"
#include "foundation/records/VXValueBoxing.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLDummyTagBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSDataBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLParserImp.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "foundation/xml/VXXMLValueCoding.h"

#include "pf/Data.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads the document element with one builder, as the reader of an enclosing
// element would.
struct BuilderRun : VXEXMParserDelegate {
    pf::Ref<VXXMLObjectBuilding> builder;
    pf::Ref<pf::Object> result;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString&, pf::Dictionary* attributes) override
    {
        // The attributes go to the builder as well, since some builders, such as the number and
        // size builders, read their value from there and not from text.
        builder->attachToParserAttributes(parser, attributes);
        return true;
    }
    bool parserDidEndElement(VXXMLParser* parser, const QString&) override
    {
        // The result is held here because the parser is local to build() and is gone when the
        // caller looks at the object.
        result = builder->makeObject(parser->context());
        return true;
    }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
};

// An errorCode of -1 means that the parse succeeded, -2 that it failed without an error object,
// and other values are the parser's own code. A null object together with -1 is therefore a valid
// outcome: the element was read as nothing.
struct Built {
    pf::Ref<pf::Object> object;
    int64_t errorCode = -1;
};

Built build(const pf::Ref<VXXMLObjectBuilding>& builder, const QByteArray& xml)
{
    // The parser is given a plain pointer to this delegate. Declared before the parser, it is
    // destroyed after it.
    BuilderRun run;
    run.builder = builder;
    auto parser = VXXMLParserImp::initWithData(xml);
    parser->setDelegate(&run);
    Built built;
    if (!parser->parse())
        built.errorCode = parser->error() ? parser->error()->code() : -2;
    // Taken over after a failed parse too, so a test that expects a failure has to look at
    // errorCode.
    built.object = run.result;
    return built;
}

// The archiver needs a root that encodes itself, so a local Root wraps the value and encodes it
// under the tag v. The pointer is only borrowed: the value has to outlive the call, which a
// temporary in the caller's argument does.
std::string written(const pf::Object* value)
{
    auto archiver = VXXMLArchiver::create();
    struct Root : pf::Object, VXXMLCoding {
        const pf::Object* value;
        explicit Root(const pf::Object* v) : value(v) {}
        void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { e->encodeObjectWithTag(value, "v"); }
    };
    archiver->encodeRootObject(pf::make<Root>(value).get());
    archiver->makeMainBuffer();
    const std::string xml = archiver->detachMainBuffer().toStdString();
    // 6 is the length of "<root>". The end is searched from the back, so the cut is made at the
    // outermost closing tag.
    const size_t start = xml.find("<root>") + 6;
    return xml.substr(start, xml.rfind("</root>") - start);
}

} // namespace

TEST(XmlBuilders, StringsJoinTheirPiecesAndNestedText)
{
    // One builder serves all four documents, so a read has to start with empty text. Otherwise the
    // second result would begin with the "a&b" of the first.
    auto strings = VXXMLNSStringBuilder::builder();
    struct {
        QByteArray xml;
        QString text;
    } cases[] = {
        {"<s>a&amp;b</s>", "a&b"},
        {"<s>x<i>nested</i>y</s>", "xnestedy"},
        {"<s/>", ""},
        {"<s>a\tb\nc</s>", "abc"},   // line whitespace does not survive reading
    };
    for (const auto& c : cases) {
        Built b = build(strings, c.xml);
        EXPECT_EQ(pf::stringValue(b.object), c.text) << c.xml.toStdString();
        // Tested apart from the text, so that "<s/>" has to give a real string object that is
        // empty.
        EXPECT_TRUE(pf::isString(b.object.get()));
    }
    EXPECT_EQ(written(pf::str("").get()), "<v/>");
    EXPECT_EQ(written(pf::str("a & <b>").get()), "<v>a &amp; &lt;b&gt;</v>");
}

TEST(XmlBuilders, NumbersByKindAndBack)
{
    // A fraction is written at 32-bit precision: the double 0.1 becomes 0.10000000149011612, while
    // 2.5 is exact in either width. Whole numbers keep their full range, as 1LL << 40 shows, and a
    // boolean is written as a word.
    struct {
        pf::Ref<pf::Number> number;
        const char* xml;
    } writes[] = {
        {pf::Number::withInt(3), "<v value='3'/>"},
        {pf::Number::withBool(true), "<v value='yes'/>"},
        {pf::Number::withDouble(2.5), "<v value='2.5'/>"},
        {pf::Number::withDouble(0.1), "<v value='0.10000000149011612'/>"},
        {pf::Number::withLongLong(1LL << 40), "<v value='1099511627776'/>"},
    };
    for (const auto& w : writes)
        EXPECT_EQ(written(w.number.get()), w.xml);

    auto numbers = VXXMLNSNumberBuilder::builder();
    // The words yes and no are accepted in mixed case, and yes with spaces around it. Otherwise
    // the leading number counts: "42abc" gives 42, "q" gives 0, and "1e+20" gives 1 because
    // reading ends at the 'e'. Too large a number is held at INT32_MAX, and an empty or absent
    // value gives 0.
    struct {
        QByteArray xml;
        pf::Ref<pf::Number> value;
    } reads[] = {
        {"<n value='Yes'/>", pf::Number::yes()}, {"<n value=' yes '/>", pf::Number::yes()},
        {"<n value='YES'/>", pf::Number::yes()}, {"<n value='nO'/>", pf::Number::no()},
        {"<n value='7'/>", pf::Number::withInt(7)}, {"<n value='q'/>", pf::Number::withInt(0)},
        {"<n value='42abc'/>", pf::Number::withInt(42)}, {"<n value='-12'/>", pf::Number::withInt(-12)},
        {"<n value='2.5'/>", pf::Number::withFloat(2.5f)}, {"<n value='0.10000000149011612'/>", pf::Number::withFloat(0.1f)},
        {"<n value='99999999999'/>", pf::Number::withInt(INT32_MAX)}, {"<n value='1e+20'/>", pf::Number::withInt(1)},
        {"<n value=''/>", pf::Number::withInt(0)}, {"<n/>", pf::Number::withInt(0)}, {"<n other='5'/>", pf::Number::withInt(0)},
    };
    for (const auto& r : reads) {
        Built b = build(numbers, r.xml);
        auto* n = pf::as<pf::Number>(b.object);
        // n points into b.object, so b has to stay alive while n is used. The assertion ends the
        // test on a wrong type before n is dereferenced.
        ASSERT_TRUE(n) << r.xml.toStdString();
        EXPECT_TRUE(n->isEqual(r.value.get())) << r.xml.toStdString() << " read " << n->description().toStdString();
    }
    // These two lines pin the kind as well as the value: a whole number reads back as Int, and a
    // fraction as Float even if it was written from a double.
    EXPECT_EQ(pf::as<pf::Number>(build(numbers, "<n value='7'/>").object)->kind(), pf::Number::Kind::Int);
    EXPECT_EQ(pf::as<pf::Number>(build(numbers, "<n value='2.5'/>").object)->kind(), pf::Number::Kind::Float);
}

TEST(XmlBuilders, ArraysSetsAndTheirMembers)
{
    // The repeated "a" shows that an array keeps order and duplicates, in contrast to the set
    // below.
    auto values = pf::Array::withObjects({pf::str("a"), pf::str("b"), pf::str("a")});
    EXPECT_EQ(written(values.get()), "<v><element>a</element><element>b</element><element>a</element></v>");
    // Without a tag of its own the builder takes children named "element". The child named "other"
    // is passed over together with its text.
    auto array = build(VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLNSStringBuilder::builder()),
                       "<v><element>a</element><other>skipped</other><element>b</element><element>a</element></v>");
    EXPECT_TRUE(array.object->isEqual(values.get()));
    EXPECT_TRUE(pf::as<pf::MutableArray>(array.object));
    // An empty element gives an empty array and not null.
    EXPECT_EQ(pf::as<pf::Array>(build(VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLNSStringBuilder::builder()), "<v/>").object)->count(), 0u);

    auto set = pf::Set::withObjects({pf::num(1), pf::num(2)});
    EXPECT_EQ(written(set.get()), "<v><element value='1'/><element value='2'/></v>");
    // The member tag can be chosen, here "m". The second 1 adds nothing, so the result equals the
    // set of 1 and 2.
    auto readSet = build(VXXMLNSSetBuilder::builderWithElementBuilderElementTag(VXXMLNSNumberBuilder::builder(), "m"),
                         "<v><m value='1'/><m value='2'/><m value='1'/></v>");
    EXPECT_TRUE(readSet.object->isEqual(set.get()));

    // A member that reads as nothing stops the whole read.
    auto data = build(VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLNSDataBuilder::create()), "<v><element>0A</element><element/></v>");
    // The first member reads well, but the data builder makes null from an empty element. An array
    // has no place for null, so the parse ends with the aborted code.
    EXPECT_EQ(data.errorCode, VXXMLParserDelegateAborted);
}

TEST(XmlBuilders, DictionariesWithMappingsAndSingleBuilders)
{
    auto dictionary = pf::Dictionary::withStringKeys({{"size", pf::num(12)}, {"name", pf::str("x")}});
    EXPECT_EQ(written(dictionary.get()), "<v><size value='12'/><name>x</name></v>");

    // Builders are found by the tag in the XML, and the mapping changes only the key of the
    // result: font-size is read by its number builder and stored as "size". The tag without a
    // mapping, name, is its own key.
    auto mapped = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        {{"font-size", VXXMLNSNumberBuilder::builder()}, {"name", VXXMLNSStringBuilder::builder()}},
        pf::Dictionary::withStringKeys({{"font-size", pf::str("size")}}).get());
    Built b = build(mapped, "<d><font-size value='12'/><name>x</name><unknown><name>y</name></unknown></d>");
    auto* d = pf::as<pf::Dictionary>(b.object);
    ASSERT_TRUE(d);
    EXPECT_EQ(pf::integerValue(d->objectForKey("size")), 12);
    // The name inside the unknown element reaches the same builder as the one before it, and the
    // later value replaces "x".
    EXPECT_EQ(pf::stringValue(d->objectForKey("name")), "y");   // an unknown element is transparent
    EXPECT_EQ(d->objectForKey("font-size"), nullptr);

    // With a single builder there is no list of tags: it serves both children here, and their tags
    // become the keys.
    Built single = build(VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLNSStringBuilder::builder()), "<d><a>1</a><b>2</b></d>");
    EXPECT_TRUE(single.object->isEqual(pf::Dictionary::withStringKeys({{"a", pf::str("1")}, {"b", pf::str("2")}}).get()));

    // As in an array, a child that reads as null stops the whole read.
    Built refused = build(VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLNSDataBuilder::create()), "<d><a/></d>");
    EXPECT_EQ(refused.errorCode, VXXMLParserDelegateAborted);
}

TEST(XmlBuilders, HexadecimalData)
{
    // Digits of either case count, line whitespace between them does not, and an odd number of
    // digits aborts. Letters past F are not refused: 'z' counts as 122 - 55 = 67, so "zz" gives 67
    // * 16 + 67 = 1139 = 0x473, of which the low byte 0x73 stays.
    struct {
        QByteArray xml;
        // No value means that no bytes are expected; errorCode then tells an aborted read from an
        // empty element that succeeds with a null object.
        std::optional<QByteArray> bytes;
        int64_t errorCode;
    } cases[] = {
        {"<d>0aFF</d>", QByteArray::fromHex("0AFF"), -1},
        {"<d>0a\n\tFF\r\n01</d>", QByteArray::fromHex("0AFF01"), -1},   // text in pieces
        {"<d>00</d>", QByteArray(1, '\0'), -1},
        {"<d>0aF</d>", std::nullopt, VXXMLParserDelegateAborted},
        {"<d/>", std::nullopt, -1},
        {"<d>zz</d>", QByteArray(1, char(((int('z') - 55) * 16 + int('z') - 55) & 0xFF)), -1},
    };
    for (const auto& c : cases) {
        Built b = build(VXXMLNSDataBuilder::create(), c.xml);
        EXPECT_EQ(b.errorCode, c.errorCode) << c.xml.toStdString();
        // When an abort is expected, neither branch looks at the object and the error code is the
        // whole check.
        if (c.bytes) {
            ASSERT_TRUE(b.object) << c.xml.toStdString();
            EXPECT_EQ(pf::dataValue(b.object.get()), *c.bytes) << c.xml.toStdString();
        } else if (c.errorCode == -1) {
            EXPECT_EQ(b.object, nullptr) << c.xml.toStdString();
        }
    }
}

TEST(XmlBuilders, AttributesSizesPairsAndSwallowedElements)
{
    // Only the attributes of the builder's own element are kept; z on the child must not show up.
    auto attributes = build(VXXMLTagAttributesRetainer::builder(), "<a x='1' y='2'><child z='3'/></a>");
    EXPECT_TRUE(attributes.object->isEqual(pf::Dictionary::withStringKeys({{"x", pf::str("1")}, {"y", pf::str("2")}}).get()));
    EXPECT_EQ(pf::as<pf::Dictionary>(build(VXXMLTagAttributesRetainer::builder(), "<a/>").object)->count(), 0u);

    // The size attributes are read as full floating-point text, so 1e2 is 100, unlike the number
    // builder, which stops at the 'e'.
    auto size = build(VXXMLCGSizeBuilderAndEncoder::builder(), "<s width='2.5' height='1e2'/>");
    EXPECT_EQ(vx_CGSizeValue(size.object.get()), (pf::Size{2.5, 100}));
    auto sizes = pf::Dictionary::withStringKeys({{"page", vx_valueWithCGSize({595.5, 842})}});
    auto archiver = VXXMLArchiver::create();
    // The value is encoded by a helper, which written() cannot pass on, hence a root of its own.
    // The helper stands under the same key as the size, "page", and writes it as attributes.
    struct Root : pf::Object, VXXMLCoding {
        pf::Ref<pf::Dictionary> sizes;
        void encodeWithVXXMLCoder(VXXMLEncoder* e) const override
        {
            e->encodeDictionaryKeyMappingsEncoderHelpers(sizes.get(), nullptr,
                                                         pf::Dictionary::withStringKeys({{"page", VXXMLCGSizeBuilderAndEncoder::builder()}}).get());
        }
    };
    auto root = pf::make<Root>();
    root->sizes = sizes;
    archiver->encodeRootObject(root.get());
    archiver->makeMainBuffer();
    // Searched for inside the whole output, so whatever comes before the root element does not
    // matter.
    EXPECT_NE(archiver->detachMainBuffer().indexOf("<root><page width='595.5' height='842'/></root>"), -1);

    auto pair = VXKVPair::pairWithKeyValue(pf::str("k"), pf::num(5));
    EXPECT_EQ(written(pair.get()), "<v><key>k</key><value value='5'/></v>");

    // Compared by pointer: the builder swallows the nested content and returns the very object
    // that Number::yes() gives.
    EXPECT_EQ(build(VXXMLDummyTagBuilder::builder(), "<x><y>z</y></x>").object.get(), pf::Number::yes());
    EXPECT_TRUE(pf::isNull(build(VXXMLNullBuilder::builder(), "<x><y/></x>").object.get()));
}

TEST(XmlBuilders, PrintSettingsPreferTheKeyedForm)
{
    // Static, so that the lambda can use it without a capture. It keeps its content between cases
    // and is cleared before each read.
    static QStringList decoded;
    VXPrintSettings::setArchivedDictionaryDecoder([](const QByteArray& bytes, bool keyed) -> pf::Ref<pf::Dictionary> {
        decoded << QString::fromLatin1(bytes.toHex()) + (keyed ? " keyed" : " sequential");
        return pf::Dictionary::withStringKeys({{"copies", pf::num(2)}});
    });
    struct {
        QByteArray xml;
        const char* decodedAs;
    } cases[] = {
        {"<p><keyed-data>0102</keyed-data><data>0304</data></p>", "0102 keyed"},
        {"<p><keyed-data>0102</keyed-data></p>", "0102 keyed"},
        {"<p><data>0304</data></p>", "0304 sequential"},
    };
    for (const auto& c : cases) {
        decoded.clear();
        auto settings = pf::dynamicCast<VXPrintSettings>(build(VXPrintSettings::xmlBuilder(), c.xml).object);
        ASSERT_TRUE(settings) << c.xml.toStdString();
        // Decoding has happened by the time the read is over, before attributes() is called. The
        // joined list also shows that the decoder ran just once: when both forms are present, the
        // sequential bytes are not decoded.
        EXPECT_EQ(decoded.join(",").toStdString(), c.decodedAs);
        ASSERT_TRUE(settings->attributes());
    }
    // Puts the real decoder back. The tests that follow read actual archives and would otherwise
    // get the stub's dictionary.
    VXPrintSettings::setArchivedDictionaryDecoder(&VXPrintSettings::decodeArchivedDictionary);
}

TEST(XmlBuilders, PrintSettingsReadBothArchiveFormsAndWriteTheKeyedOne)
{
    // The attributes as the print settings of an older document kept them:
    // the keyed archive of the dictionary, or a sequential archive of the
    // print-info object holding it (and values of no use here).
    const ArchiveFixtureValue attributes = ArchiveFixtureValue::dictionary(
        {ArchiveFixtureValue::string("NSCopies"), ArchiveFixtureValue::number(2), ArchiveFixtureValue::string("NSJobDisposition"),
         ArchiveFixtureValue::string("NSPrintSpoolJob"), ArchiveFixtureValue::string("NSScalingFactor"), ArchiveFixtureValue::real32(0.75)});
    // The dictionary is the first value inside the object and a plain integer follows it, so the
    // reader has to pick the attributes out of the object.
    const ArchiveFixtureValue printInfo = ArchiveFixtureValue::object(
        {{"NSPrintInfo", 1}}, {{attributes}, {ArchiveFixtureValue::scalar('i', 5)}});
    const QByteArray keyed = writeKeyedArchiveFixture(attributes);
    const QByteArray sequential = writeTypedStreamFixture(printInfo);
    // Both archive forms have to give this same object, so one expectation serves both rounds of
    // the loop.
    const pf::Ref<pf::Object> expected = expectedArchivedObject(attributes);
    for (const QByteArray& xml : {"<p><keyed-data>" + keyed.toHex() + "</keyed-data></p>", "<p><data>" + sequential.toHex() + "</data></p>"}) {
        auto settings = pf::dynamicCast<VXPrintSettings>(build(VXPrintSettings::xmlBuilder(), xml).object);
        ASSERT_TRUE(settings);
        ASSERT_TRUE(settings->attributes());
        EXPECT_TRUE(expected->isEqual(settings->attributes())) << settings->attributes()->description().toStdString();

        // Written back: the attributes in the keyed form, then the fixed
        // block for older readers, which reads as an empty dictionary.
        const std::string text = written(settings.get());
        // Cuts the hexadecimal text of one element out of the output. The '<' in the search keeps
        // "data" from matching inside "<keyed-data>".
        const auto element = [&text](const std::string& tag) {
            const size_t start = text.find("<" + tag + ">");
            EXPECT_NE(start, std::string::npos) << text;
            // The 2 stands for the angle brackets: "<data>" takes 4 + 2 = 6 characters.
            const size_t from = start + tag.size() + 2;
            return QByteArray::fromHex(QByteArray::fromStdString(text.substr(from, text.find("</" + tag + ">") - from)));
        };
        const QByteArray dataOut = element("data");
        // The same bytes are expected in both rounds, since this block does not depend on the
        // attributes.
        EXPECT_EQ(dataOut, VXPrintSettings::emptyDictionaryArchive());
        EXPECT_EQ(dataOut.size(), 237);
        EXPECT_TRUE(expected->isEqual(VXPrintSettings::decodeArchivedDictionary(element("keyed-data"), true).get()));
        // The text has v as its outer tag where the input had p. That makes no difference, as
        // BuilderRun ignores the element's name.
        auto again = pf::dynamicCast<VXPrintSettings>(build(VXPrintSettings::xmlBuilder(), QByteArray::fromStdString(text)).object);
        ASSERT_TRUE(again);
        // Equality here depends on the keyed form being preferred: the data element next to it
        // holds an empty dictionary and would lose the attributes.
        EXPECT_TRUE(again->isEqual(settings.get()));
    }
}

TEST(XmlBuilders, PrintSettingsThatCannotBeReadKeepTheirBytes)
{
    for (const char* xml : {"<p><keyed-data>0102</keyed-data><data>0304</data></p>", "<p><data>0304</data></p>"}) {
        auto settings = pf::dynamicCast<VXPrintSettings>(build(VXPrintSettings::xmlBuilder(), xml).object);
        ASSERT_TRUE(settings);
        // Bytes that cannot be decoded do not abort the read. The settings object exists, has null
        // for its attributes and still holds the bytes for writing.
        EXPECT_EQ(settings->attributes(), nullptr);
        // Written back byte for byte.
        std::string expected = xml;
        // Only the outer tag changes, from p to v, and both replacements keep the length. The
        // second document shows that no keyed-data element is added when there was none, and that
        // the fixed block does not take the place of the bytes.
        EXPECT_EQ(written(settings.get()), expected.replace(0, 3, "<v>").replace(expected.size() - 4, 4, "</v>"));
    }
}

namespace {

// A string builder that counts how often it was attached itself.
class AttachCountingStringBuilder : public VXXMLNSStringBuilder {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override
    {
        // Counts calls on this one object, since a copy has a counter of its own.
        ++attached;
        VXXMLNSStringBuilder::attachToParserAttributes(parser, attributes);
    }
    // The copy starts again at 0, so a count on the kept builder can come only from attaching that
    // builder itself.
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<AttachCountingStringBuilder>(); }
    int attached = 0;
};

// One that forgot to make copies of its own kind.
class UncopiedStringBuilder : public VXXMLNSStringBuilder {};

} // namespace

TEST(XmlBuilders, AKeptTreeIsReadThroughCopiesAndNeverAttachedItself)
{
    // The same builder is put under two parents below, so copying the tree has to cope with a
    // shared member.
    auto name = pf::make<AttachCountingStringBuilder>();
    const pf::Ref<VXXMLObjectBuilding> kept = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{"names", VXXMLNSArrayBuilder::builderWithElementBuilder(name)},
         {"more", VXXMLNSArrayBuilder::builderWithElementBuilder(name)}});
    const QByteArray xml = "<d><names><element>a</element><element>b</element></names>"
                           "<more><element>k</element></more></d>";
    auto names = pf::Array::withObjects({pf::str("a"), pf::str("b")});
    auto more = pf::Array::withObjects({pf::str("k")});
    // Each read, nested elements and a builder under two parents included,
    // gives the whole document and leaves the kept builders untouched.
    for (int read = 0; read < 2; ++read) {
        // A new reading copy is made for each round. The second round would fail if the first had
        // left anything behind in the kept tree.
        Built b = build(kept->readingCopy(), xml);
        auto* d = pf::as<pf::Dictionary>(b.object);
        ASSERT_TRUE(d);
        EXPECT_TRUE(names->isEqual(d->objectForKey("names")));
        EXPECT_TRUE(more->isEqual(d->objectForKey("more")));
    }
    EXPECT_EQ(name->attached, 0);
    // A higher count would mean that a reading copy still held the kept builder after its read was
    // over.
    EXPECT_EQ(name->retainCount(), 3u);   // the test and the two array builders

    // A class that makes no copies of its own kind would read as its base.
    auto uncopied = VXXMLDictionaryBuilder::builderWithSingleBuilder(pf::make<UncopiedStringBuilder>());
    // UncopiedStringBuilder inherits freshCopy, which makes a plain VXXMLNSStringBuilder. Such a
    // copy would silently lose whatever the subclass overrides, so an exception is wanted in its
    // place.
    EXPECT_THROW(build(uncopied->readingCopy(), "<d><a>1</a></d>"), pf::Exception);
}

namespace {

// The objects of a class element's children, by element name, as the class
// received them.
pf::Ref<pf::Object> childrenByName(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Asks the decoder for a fixed list of names and leaves out those it has no object for. "zz"
    // is asked for although it has no builder, so that a child wrongly kept under that name would
    // spoil the comparison.
    auto children = pf::MutableDictionary::create();
    for (const char* name : {"ab", "ac", "ba", "abc", "b", "c", "d", "e", "zz"})
        if (pf::Object* child = decoder->decodeObjectForKey(QString::fromUtf8(name)))
            children->setObjectForKey(pf::Ref<pf::Object>(child), name);
    return children;
}

// Only the name and the function that makes the object are set; the other entries stay null.
const VXXMLClass kChildrenByNameClass = {"ChildrenByName", &childrenByName, nullptr, nullptr, nullptr, nullptr};

// Reads a string marked with the name of the element it was made for.
class MarkingStringBuilder : public VXXMLNSStringBuilder {
public:
    explicit MarkingStringBuilder(QString mark) : mark_(std::move(mark)) {}
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        // The mark shows which builder made the string: "ab:12" can come only from the one
        // registered for ab, so a mix-up between names is visible in the result.
        return pf::str(mark_ + QLatin1Char(':') + pf::stringValue(VXXMLNSStringBuilder::makeObject(context).get()));
    }
    // The mark has to travel with the copy, because a reading copy is what does the reading and
    // its strings are compared by mark.
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<MarkingStringBuilder>(mark_); }

private:
    QString mark_;
};

} // namespace

// A class element's builder remembers the builders of its last few child
// names; whether or not it is a reading copy (whose names are shared with
// the parser's), names alike in length or in their first characters, more
// names than it remembers, and names it has no builder for each find their
// own builder.
TEST(XmlBuilders, ChildElementsFindTheirOwnBuildersAmongRecentNames)
{
    VXXMLBuilderMap children;
    for (const char* name : {"ab", "ac", "ba", "abc", "b", "c", "d", "e"})
        children.insert(QString::fromUtf8(name), pf::make<MarkingStringBuilder>(QString::fromUtf8(name)));
    // Eight other names come between the first two ab elements, enough to push a short memory past
    // it. Repeated names keep their last value, so ab ends as 12 and ba as 11, the earlier ba
    // being inside the unknown x. zz has no builder and leaves nothing.
    const QByteArray xml = "<o><ab>1</ab><ac>2</ac><x>skipped<ba>3</ba></x><abc>4</abc><b>5</b><c>6</c><d>7</d>"
                           "<e>8</e><ab>9</ab><zz>10</zz><ba>11</ba><ab>12</ab></o>";
    const auto expected = pf::Dictionary::withStringKeys({{"ab", pf::str("ab:12")}, {"ac", pf::str("ac:2")},
                                                          {"ba", pf::str("ba:11")}, {"abc", pf::str("abc:4")},
                                                          {"b", pf::str("b:5")}, {"c", pf::str("c:6")},
                                                          {"d", pf::str("d:7")}, {"e", pf::str("e:8")}});
    const pf::Ref<VXXMLObjectBuilding> kept = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(&kChildrenByNameClass, children);
    for (const pf::Ref<VXXMLObjectBuilding>& builder : {kept->readingCopy(), kept->freshCopy()}) {
        // The same copy reads twice, so the names it remembers from the first round must not lead
        // the second one to a wrong builder.
        for (int read = 0; read < 2; ++read) {
            Built b = build(builder, xml);
            ASSERT_TRUE(b.object) << read;
            EXPECT_TRUE(expected->isEqual(b.object.get())) << read;
        }
    }
}
