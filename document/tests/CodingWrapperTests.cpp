// The small coding classes around the text coder: texts held as values,
// texts with their own flags, the rich text of copy and paste, objects of
// "custom-inline" elements, and dictionaries stored as key-value arrays.

#include "document/tests/DocumentTestSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "document/format/VXEncodableKeyValueArray.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "document/format/VXTarsinXMLCustomInlineBuilder.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// A size of zero or less leaves the size key out instead of storing 0. Spans made with and without
// a size therefore differ by the presence of the key, which the deep comparisons below can see.
pf::Ref<pf::Dictionary> wrapperSpanAttributes(double size = 0)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                kCharacterStyleVariationKey);
    if (size > 0)
        attributes->setObjectForKey(pf::numDouble(size), kCharacterMainSizeKey);
    return attributes;
}

// Two paragraphs, right to left, the second with a larger span.
pf::Ref<pf::AttributedString> wrapperParagraphs()
{
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u05E9\u05DC\u05D5\u05DD\r"), wrapperSpanAttributes().get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Big"), wrapperSpanAttributes(20).get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" end\r"), wrapperSpanAttributes().get()).get());
    // The paragraph attributes are added last, over everything: 5 + 3 + 5 = 13 characters, so the
    // range covers both paragraphs and their closing returns. They are added to the span
    // attributes and do not replace them, so "Big" keeps its size of 20.
    text->addAttributesRange(
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
                                        {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}})
            .get(),
        pf::makeRange(0, text->length()));
    return text;
}

using CodingWrapperTest = DocumentTest;

TEST_F(CodingWrapperTest, PastedTextWithParagraphsComesBackAsItWent)
{
    auto text = wrapperParagraphs();
    // The flags are pages and sections off, paragraphs and lists on. The same pair is looked for
    // in the XML and on the decoded wrapper further down.
    const QByteArray data =
        VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(text, false, true);
    ASSERT_FALSE(data.isEmpty());
    auto back = VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(data, nullptr, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), text->string()) << "no end-of-text character is left behind";
    // Equal strings say nothing about attributes. The deep comparison also covers styles,
    // direction and the size on "Big".
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(back.get(), text.get(), false));

    // The archive is a package zipped into one file; its text element says
    // what it holds.
    auto package = fileWrapperByUnzipping(pf::FileWrapper::regularFileWithContents(data).get());
    // The attribute names are matched letter by letter as the writer puts them out, so this string
    // has to change together with the writer. The closing "<p " shows that a paragraph element
    // follows the text element directly.
    const QString xml = documentMainXML(package.get());
    EXPECT_NE(xml.indexOf(QStringLiteral("<text do-pages-and-sections='no' do-paragrahs-and-lists='yes'><p ")), -1)
        << xml.toStdString();
    // The convenience reader above hands back only the text. Here the wrapper object itself is
    // unarchived from the unzipped package, since that is where the two flags can be asked for.
    int64_t delta = 0;
    auto wrapper = pf::dynamicCast<VXTarsinXMLAttributedStringWrapper>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            VXTarsinXMLUnarchiver>(package.get(), VXTarsinXMLAttributedStringWrapper::xmlBuilder(), nullptr, &delta, false,
                                   nullptr));
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->doPagesAndSections());
    EXPECT_TRUE(wrapper->doParagraphsAndLists());
}

// With both flags off the text goes out as bare spans. It has no paragraph end of its own, so a
// terminator left over from writing would show up as a fourth character after "abc".
TEST_F(CodingWrapperTest, PastedSpansLoseTheEndOfTextTheyWereWrittenWith)
{
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("ab"), wrapperSpanAttributes().get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("c"), wrapperSpanAttributes(7).get()).get());
    const QByteArray data =
        VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(text, false, false);
    auto back = VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(data, nullptr, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), QStringLiteral("abc"));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(back.get(), text.get(), false));
    // Index 2 is the "c", the first character of the second span, as "ab" takes 0 and 1. Reading 7
    // there shows that the border between the spans stayed in place.
    EXPECT_EQ(pf::integerValue(back->attributeAtIndex(kCharacterMainSizeKey, 2, nullptr)), 7);
}

TEST_F(CodingWrapperTest, DataThatIsNoArchiveReadsAsNothing)
{
    // This input is a real zip archive holding a main.xml that is not XML, so unzipping works and
    // the reading has to fail later. The other inputs are no usable archives: nothing at all, a
    // zip signature followed by rubbish, and 300 equal bytes.
    auto empty = pf::FileWrapper::directoryWithFileWrappers({});
    empty->addRegularFileWithContents(QByteArrayLiteral("not xml"), QStringLiteral("main.xml"));
    const QByteArray notAnArchive = fileWrapperByZipping(empty.get())->regularFileContents();
    for (const QByteArray& data : {QByteArray(), QByteArrayLiteral("PK\x03\x04 broken"), QByteArray(300, 'x'), notAnArchive})
        EXPECT_FALSE(VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(data, nullptr, false))
            << data.left(20).toStdString();
}

TEST_F(CodingWrapperTest, TextsHeldAsValuesWriteThemselves)
{
    // An attributed text in any dictionary written by the archiver takes the
    // text form with paragraphs; the value reader gives it back ending in
    // the end-of-text character.
    auto text = wrapperParagraphs();
    // Only "v" gets a reader in the map below. The read must succeed all the same, so an entry
    // without a builder, here "w", does not make the whole dictionary fail.
    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", text}, {"w", pf::str("plain")}}).get());
    EXPECT_NE(documentMainXML(package.get()).indexOf(QStringLiteral("<v><p style='ps-0' dir='rtl'><c style='cs-0'>")), -1)
        << documentMainXML(package.get()).toStdString();
    auto read = documentRead(package.get(), {{"v", VXAttributedStringXMLBuilder()}});
    ASSERT_TRUE(read);
    auto* back = pf::as<pf::AttributedString>(read->objectForKey("v"));
    ASSERT_TRUE(back);
    // The last return is what the end-of-text character replaces, so the length stays 13 and the
    // return between the two paragraphs is untouched.
    EXPECT_EQ(back->string(), text->string().chopped(1) + QChar(0x0003));

    // A wrapper writes with its own flags; its reader reads plain texts.
    auto spans = pf::AttributedString::create(QStringLiteral("xy"), wrapperSpanAttributes().get());
    // With flags of 0 the span element stands directly inside "v", with no paragraph element
    // around it, unlike the plain attributed text above.
    auto wrapped = documentPackage(
        pf::Dictionary::withStringKeys({{"v", VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(spans, 0)}}).get());
    EXPECT_NE(documentMainXML(wrapped.get()).indexOf(QStringLiteral("<v><c style='cs-0'>xy</c></v>")), -1);
    // The terminator comes from the decoder's flag and not from the file: the XML holds "xy"
    // alone, and the reader adds U+0003 as a third character.
    auto flagged = documentRead(wrapped.get(), {{"v", VXTarsinXMLStringDecoder::decoderWithFlags(VXStringCodingTerminateWithEOT)}});
    ASSERT_TRUE(flagged);
    EXPECT_EQ(pf::as<pf::AttributedString>(flagged->objectForKey("v"))->string(), QStringLiteral("xy") + QChar(0x0003));
}

// A class that may stand in "custom-inline" elements, for the test.
class TestCustomInline : public pf::Object, public VXXMLCoding {
public:
    explicit TestCustomInline(QString label) : label_(std::move(label)) {}
    const QString& label() const { return label_; }
    // Only the label is written. A "part" child has been joined to the label while reading and no
    // longer exists on its own.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override { encoder->addAttributeStringValue("label", label_); }
    const char* className() const override { return "TestCustomInline"; }

    // The element's own attributes arrive in the dictionary, its children through the decoder.
    // Either may be missing: without attributes the label lookup gets null, and without a part an
    // empty string is added. For label='a' with a part "b" the result is "ab".
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
    {
        auto* part = pf::as<pf::String>(decoder->decodeObjectForKey("part"));
        return pf::make<TestCustomInline>(pf::stringValue(attributes ? attributes->objectForKey("label") : nullptr)
                                          + (part ? part->value() : QString()));
    }
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder()
    {
        // "part" is the one child with a builder. The nested TestCustomInline in the first case
        // below has none, so it leaves no trace in the label.
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{"part", VXXMLNSStringBuilder::builder()}});
    }
    static const VXXMLClass* xmlClass()
    {
        // A function-local static gives the same address on each call and lives to the end of the
        // program. The registry and the builders are handed this pointer, so it must not refer to
        // a temporary.
        static const VXXMLClass c{"TestCustomInline", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
        return &c;
    }

private:
    QString label_;
};

// Holds what a custom-inline reader made of its element, or nothing: the
// object builder, unlike a dictionary's, takes a child that gives nothing.
pf::Ref<pf::Object> customInlineHolderMake(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The holder is made even when the child gave nothing. An empty holder therefore means that
    // the custom-inline reader made no object, while a missing holder means that the reading
    // itself broke down.
    auto holder = pf::MutableDictionary::create();
    if (pf::Object* object = decoder->decodeObjectForKey("custom-inline"))
        holder->setObjectForKey(pf::Ref<pf::Object>(object), "v");
    return holder;
}

pf::Ref<VXXMLObjectBuilding> customInlineHolderBuilder()
{
    // Static because the builder is given the address of this description and is used after the
    // function has returned.
    static const VXXMLClass holder{"CustomInlineHolder", &customInlineHolderMake, nullptr, nullptr, nullptr, nullptr};
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(&holder,
                                                                     {{"custom-inline", VXTarsinXMLCustomInlineBuilder::create()}});
}

TEST_F(CodingWrapperTest, CustomInlineElementsMakeOnlyRegisteredClasses)
{
    VXTarsinXMLCustomInlineBuilder::registerCustomInlineClass(TestCustomInline::xmlClass());
    struct Case {
        const char* content;
        const char* label;   // none: no object
    };
    // Where two elements stand side by side, the first one counts, so the label is "x" and not
    // "later". An unknown class gives nothing even when a registered one is nested in it: the
    // reader does not look further down for a substitute.
    const Case cases[] = {
        {"<TestCustomInline label='a'><part>b</part><TestCustomInline label='inner'/></TestCustomInline>", "ab"},
        {"<TestCustomInline label='x'/><TestCustomInline label='later'/>", "x"},
        // Known to the archive's class registry, but not as a custom inline.
        {"<VXTarsinXMLAttributedStringWrapper/>", nullptr},
        {"<NoSuchClass label='x'><TestCustomInline label='y'/></NoSuchClass>", nullptr},
        {"", nullptr},
    };
    // This puts the wrapper class into the general registry but not among the custom inlines.
    // Without this line the third case would only repeat the unknown class of the fourth.
    VXXMLClass::registerClass(VXTarsinXMLAttributedStringWrapper::xmlClass());
    for (const Case& c : cases) {
        pf::Ref<pf::Error> error;
        auto read = documentReadXML(
            documentArchiveXML(QStringLiteral("<h><custom-inline>%1</custom-inline></h>").arg(QString::fromLatin1(c.content))),
            {{"h", customInlineHolderBuilder()}}, &error);
        // Content that makes no object is not an error: the document around it must still be read.
        ASSERT_TRUE(read) << c.content;
        auto* holder = pf::as<pf::Dictionary>(read->objectForKey("h"));
        ASSERT_TRUE(holder) << c.content;
        auto* object = pf::as<TestCustomInline>(holder->objectForKey("v"));
        if (c.label) {
            ASSERT_TRUE(object) << c.content;
            EXPECT_EQ(object->label(), QString::fromLatin1(c.label));
        } else {
            // The holder is asked directly, because the cast above would also give null for an
            // object of some other class.
            EXPECT_EQ(holder->objectForKey("v"), nullptr) << c.content;
        }
    }
}

TEST(EncodableKeyValueArray, KeysThatAreNoElementNamesRoundTrip)
{
    // An empty dictionary, a null one and an empty array all give null and not an empty container,
    // so callers have to test the result before using it.
    EXPECT_FALSE(encodableKeyValueArray(pf::Dictionary::create().get()));
    EXPECT_FALSE(encodableKeyValueArray(nullptr));
    EXPECT_FALSE(dictionaryWithEncodableKeyValueArray(pf::Array::create().get()));

    // A space, markup characters and an empty string cannot form XML element names, so these keys
    // could not be written as elements of a plain dictionary. As text inside an item they can.
    auto dictionary = pf::Dictionary::withStringKeys({{"two words", pf::str("r-1")},
                                                      {"<&>\"'", pf::str("r-2")},
                                                      {QStringLiteral("\u05E9\u05DD"), pf::str("r-3")},
                                                      {"", pf::str("r-4")}});
    auto array = encodableKeyValueArray(dictionary.get());
    ASSERT_TRUE(array);
    EXPECT_EQ(array->count(), 4u);
    // The conversion is first undone in memory. If this holds and the comparison after the package
    // fails, the cause lies in the XML coding and not in the conversion.
    EXPECT_TRUE(dictionaryWithEncodableKeyValueArray(array.get())->isEqual(dictionary.get()));

    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", array}}).get());
    auto read = documentRead(package.get(),
                             {{"v", xmlBuilderForEncodableKeyValueArrayWithValueBuilder(VXXMLNSStringBuilder::builder())}});
    ASSERT_TRUE(read);
    auto back = dictionaryWithEncodableKeyValueArray(pf::as<pf::Array>(read->objectForKey("v")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(dictionary.get())) << pf::describe(back.get()).toStdString();

    // Items without a key or a value, or that are no dictionaries, are passed over.
    auto odd = pf::Array::withObjects({pf::str("x"), pf::Dictionary::withStringKeys({{"key", pf::str("k")}}),
                                       pf::Dictionary::withStringKeys({{"key", pf::str("k")}, {"value", pf::num(1)}})});
    // Of the three items just the last is complete, so one entry is left, "k" with 1. No builder
    // is involved here, which is why the value may be a number although the round trip above used
    // strings.
    EXPECT_TRUE(dictionaryWithEncodableKeyValueArray(odd.get())->isEqual(pf::Dictionary::withStringKeys({{"k", pf::num(1)}}).get()));
}

} // namespace
