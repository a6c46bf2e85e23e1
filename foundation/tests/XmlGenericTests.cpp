/*
 * Checks the writer's elements and the generic tree, in which a document is nested dictionaries
 * holding a name, attributes and a list of subelements and strings. The element tests compare
 * written bytes and object identity for nesting, merging, wrapping and unwrapping. The tree tests
 * extract a document, look into it or write it back, and check the error codes of refused input.
 * The round trip takes its input from DocumentGenerator and is judged twice, by our own reader and
 * by libxml2.
 */
#include "foundation/xml/VXXMLGenericXMLExtractor.h"
#include "foundation/xml/VXXMLGenericXMLWriter.h"
#include "foundation/xml/VXXMLWriterElement.h"
#include "foundation/tests/XmlDocumentGenerator.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Callers often pass get() of the returned temporary, which lives only to the end of that
// statement, so an element used later has to hold the map itself.
pf::Ref<pf::Dictionary> attributes(std::initializer_list<std::pair<QString, QString>> pairs)
{
    auto d = pf::MutableDictionary::create();
    for (const auto& [k, v] : pairs)
        d->setObjectForKey(pf::str(v), k);
    return d;
}

// Passing false leaves out the XML declaration. A null element gives "(none)", so a refused merge
// can be compared or printed too.
std::string xmlOf(const VXXMLWriterElement* element)
{
    return element ? element->xmlBuffer(false)->description().toStdString() : "(none)";
}

pf::Ref<pf::Dictionary> extract(const QByteArray& xml, pf::Ref<pf::Error>* error = nullptr)
{
    return VXXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(xml, error);
}

// Drops what the generic tree does not keep and joins the text that comes
// together. Attribute whitespace is compared as libxml2 normalizes what we
// write literally (a line break, CR LF included, and a tab are one space
// each), since referenced and literal whitespace read differently there.
std::vector<std::string> keptEvents(const std::vector<std::string>& events)
{
    std::vector<std::string> kept;
    for (std::string e : events) {
        if (e.rfind("comment ", 0) == 0 || e.rfind("pi ", 0) == 0 || e.rfind("cdata ", 0) == 0)
            continue;
        if (e.rfind("start ", 0) == 0) {
            // Removing the CR first makes CR LF count as one space, as libxml2 reads it: "a\r\nb"
            // becomes "a\nb" and then "a b", not a with two spaces before b.
            for (size_t at; (at = e.find("\r\n")) != std::string::npos;)
                e.erase(at, 1);
            std::replace_if(e.begin(), e.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        }
        // Dropping a comment, instruction or CDATA section can leave two text events side by side.
        // The tree joins such text, so "x", a comment and "y" must become "text xy" here; 5 is the
        // length of the prefix.
        if (e.rfind("text ", 0) == 0 && !kept.empty() && kept.back().rfind("text ", 0) == 0)
            kept.back() += e.substr(5);
        else
            kept.push_back(e);
    }
    return kept;
}

} // namespace

TEST(XmlWriterElement, WritesNestedContentOfEveryKind)
{
    auto ready = VXXMLBuffer::create();
    ready->openElement("ready");
    ready->closeElement("ready");
    auto inner = VXXMLWriterElement::elementWithNameAttributes("b", attributes({{"x", "1"}, {"y", "<'>"}}).get());
    // One item of each kind: text is escaped, an element is written out, a buffer goes in as it
    // is, and the number adds nothing to the output.
    auto content = pf::Array::withObjects({pf::str("t & u"), inner, ready, pf::num(5)});
    auto element = VXXMLWriterElement::elementWithNameContent("a", content.get());
    EXPECT_EQ(xmlOf(element.get()), "<a>t &amp; u<b x='1' y='&lt;&apos;&gt;'/><ready/></a>");
    EXPECT_EQ(element->xmlBuffer(true)->description().toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a>t &amp; u<b x='1' y='&lt;&apos;&gt;'/><ready/></a>");
    // An element is its own copy, so changing a name has to give a new element that keeps the
    // content.
    EXPECT_EQ(element->copy().get(), element.get());
    EXPECT_EQ(xmlOf(element->elementByChangingNameTo("c").get()), "<c>t &amp; u<b x='1' y='&lt;&apos;&gt;'/><ready/></c>");
}

TEST(XmlWriterElement, MergesOnlySameNameAndEqualAttributes)
{
    auto x1 = attributes({{"x", "1"}});
    auto p = VXXMLWriterElement::elementWithNameAttributesContent("a", x1.get(), pf::str("p").get());
    auto q = VXXMLWriterElement::elementWithNameAttributesContent(
        "a", attributes({{"x", "1"}}).get(), pf::Array::withObjects({pf::str("q"), VXXMLWriterElement::elementWithName("b")}).get());
    EXPECT_EQ(xmlOf(p->elementByTryingToMergeWithElement(q.get()).get()), "<a x='1'>pq<b/></a>");
    auto merged = p->elementByTryingToMergeWithElement(q.get());
    // The string "p" and the two-item list are put together as p, q and b. The two strings stay
    // separate items, though they are written as "pq".
    EXPECT_EQ(pf::as<pf::Array>(merged->content())->count(), 3u);

    // In order: another name, attributes on one side only, no attributes on either side, and
    // another attribute value. The third pair is refused although nothing in it differs.
    struct {
        pf::Ref<VXXMLWriterElement> a, b;
    } refused[] = {
        {p, VXXMLWriterElement::elementWithNameAttributesContent("c", x1.get(), nullptr)},
        {p, VXXMLWriterElement::elementWithNameContent("a", pf::str("q").get())},
        {VXXMLWriterElement::elementWithName("a"), VXXMLWriterElement::elementWithName("a")},
        {p, VXXMLWriterElement::elementWithNameAttributes("a", attributes({{"x", "2"}}).get())},
    };
    for (const auto& r : refused)
        EXPECT_EQ(r.a->elementByTryingToMergeWithElement(r.b.get()), nullptr) << xmlOf(r.a.get()) << " + " << xmlOf(r.b.get());

    auto empty = VXXMLWriterElement::elementWithNameAttributes("a", x1.get());
    auto both = empty->elementByTryingToMergeWithElement(empty.get());
    ASSERT_TRUE(both);
    // Merging two elements without content leaves the content null and does not make an empty
    // list.
    EXPECT_EQ(both->content(), nullptr);
}

TEST(XmlWriterElement, WrapAndUnwrap)
{
    auto element = VXXMLWriterElement::elementWithNameContent("a", pf::str("x").get());
    auto wrapped = element->wrapInElementWithName("w");
    EXPECT_EQ(xmlOf(wrapped.get()), "<w><a>x</a></w>");
    // Unwrapping gives the content as a list: a single item becomes a list of one, holding the
    // same object and not a copy, a list keeps its items, and no content gives null.
    auto items = wrapped->unwrapElement();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 1u);
    EXPECT_EQ(items->objectAtIndex(0), element.get());
    EXPECT_EQ(VXXMLWriterElement::elementWithName("e")->unwrapElement(), nullptr);
    auto list = pf::Array::withObjects({pf::str("1"), pf::str("2")});
    EXPECT_EQ(VXXMLWriterElement::elementWithNameContent("e", list.get())->unwrapElement()->count(), 2u);
}

TEST(XmlGenericTree, ExtractsElementsAttributesAndJoinedText)
{
    auto document = extract("<?xml version='1.0'?><!-- c --><r k='v'><a>x<b/>y</a><c>p&amp;q&#x41;</c><d><![CDATA[gone]]></d></r>");
    ASSERT_TRUE(document);
    EXPECT_EQ(pf::stringValue(document->objectForKey(VXGXEName)), "root-element");
    pf::Dictionary* r = subelementNamed(document.get(), "r");
    ASSERT_TRUE(r);
    EXPECT_EQ(pf::stringValue(pf::as<pf::Dictionary>(r->objectForKey(VXGXEAttributes))->objectForKey("k")), "v");
    pf::Array* aItems = subelements(subelementNamed(r, "a"));
    ASSERT_TRUE(aItems);
    ASSERT_EQ(aItems->count(), 3u);
    EXPECT_EQ(pf::stringValue(aItems->objectAtIndex(0)), "x");
    EXPECT_EQ(pf::stringValue(pf::as<pf::Dictionary>(aItems->objectAtIndex(1))->objectForKey(VXGXEName)), "b");
    EXPECT_EQ(pf::stringValue(aItems->objectAtIndex(2)), "y");
    EXPECT_EQ(subelements(subelementNamed(r, "c"))->count(), 1u);   // three pieces, one string
    EXPECT_EQ(textSubelementNamed(r, "c"), "p&qA");
    // CDATA is not kept, so d has no content, and then the key is absent instead of holding an
    // empty list.
    EXPECT_EQ(subelementNamed(r, "d")->objectForKey(VXGXESubElements), nullptr);
    // Only direct children are searched; b is inside a, not inside r.
    EXPECT_EQ(subelementNamed(r, "b"), nullptr);
    EXPECT_EQ(subelementNamed(aItems->objectAtIndex(1) ? pf::as<pf::Dictionary>(aItems->objectAtIndex(1)) : nullptr, "x"), nullptr);

    auto numbers = extract("<n><count>3</count><e><x/></e></n>");
    pf::Dictionary* n = subelementNamed(numbers.get(), "n");
    EXPECT_EQ(textSubelementNamed(n, "count"), "3");
    // A missing element and one without text both give a null string, so a caller cannot tell them
    // apart by this.
    EXPECT_TRUE(textSubelementNamed(n, "missing").isNull());
    EXPECT_TRUE(textSubelementNamed(n, "e").isNull());
}

TEST(XmlGenericTree, AnExtractorReadingAnElementsContentKeepsItsLastText)
{
    // A reader hands an element's content to an extractor; the element's end
    // goes back to the reader, so the extractor never sees it.
    struct Reader : VXEXMParserDelegate {
        pf::Ref<VXXMLGenericXMLExtractor> extractor = VXXMLGenericXMLExtractor::create();
        bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary*) override
        {
            // The extractor takes over from the content of wrap on; the start of wrap itself has
            // already gone to this reader.
            if (name == "wrap")
                parser->setDelegate(extractor.get());
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    } reader;
    auto parser = VXXMLParserImp::initWithData("<r><wrap>a&amp;<b/>c&amp;d</wrap></r>");
    parser->setDelegate(&reader);
    ASSERT_TRUE(parser->parse());
    // No event follows "d" for the extractor, so the joined "c&d" must be in the tree by the time
    // it is asked for. The three items are "a&", the element b and "c&d".
    pf::Array* items = subelements(reader.extractor->documentDictionary());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 3u);
    EXPECT_EQ(pf::stringValue(items->objectAtIndex(0)), "a&");
    EXPECT_EQ(pf::stringValue(items->objectAtIndex(2)), "c&d");
}

TEST(XmlGenericTree, RefusesBrokenAndCutDocuments)
{
    // The parser can succeed on a document that ends inside open elements, so extraction cannot
    // rely on its answer alone. The last case exceeds the nesting limit, which shows as an aborted
    // delegate.
    struct {
        QByteArray xml;
        int64_t code;
    } cases[] = {
        {"<r><a></r>", VXXMLParserMismatchOpenClose},
        {"<r><a>text", VXXMLParserUnexpectedEndOfFile},
        {"<r", VXXMLParserUnexpectedEndOfFile},
        {"<r>&bogus;</r>", VXXMLParserBadEntity},
        {QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000), VXXMLParserDelegateAborted},
    };
    for (const auto& c : cases) {
        pf::Ref<pf::Error> error;
        // Only the first 40 bytes are printed, since the nested case is 700,000 bytes long.
        EXPECT_FALSE(extract(c.xml, &error)) << c.xml.left(40).toStdString();
        ASSERT_TRUE(error) << c.xml.left(40).toStdString();
        EXPECT_EQ(error->code(), c.code) << c.xml.left(40).toStdString();
    }
    // As deep as allowed still reads, and writes back.
    const QByteArray deep = QByteArray("<a>").repeated(4096) + QByteArray("</a>").repeated(4096);
    auto tree = extract(deep);
    ASSERT_TRUE(tree);
    // The declaration and its line feed take 40 bytes. Each of the 4096 elements has a 3-byte
    // start, the outer 4095 a 4-byte end tag, and the innermost is written as an empty element
    // with one extra slash: 28,709 bytes in all.
    EXPECT_EQ(VXXMLGenericXMLWriter::xmlDataWithDocumentDictionary(tree.get()).size(), 40 + 4096 * 3 + 4095 * 4 + 1);
}

TEST(XmlGenericTree, WritingBackKeepsElementsAttributesAndText)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // The differential test covers these seeds too, so a failure here alone points to
        // extraction or writing and not to the reader's events.
        const std::string original = xmltest::DocumentGenerator(seed).document();
        pf::Ref<pf::Error> error;
        auto tree = extract(QByteArray::fromStdString(original), &error);
        ASSERT_TRUE(tree) << seed;
        const QByteArray written = VXXMLGenericXMLWriter::xmlDataWithDocumentDictionary(tree.get());

        // The same tree when read again by our reader…
        auto again = extract(written);
        ASSERT_TRUE(again) << seed;
        EXPECT_TRUE(again->isEqual(tree.get())) << "seed " << seed << "\n" << written.toStdString();

        // …and the same elements, attributes and text for libxml2.
        bool ok = false;
        // Both sides need the same treatment: a line feed given by reference reaches libxml2 as a
        // line feed in the original but, written back literally, as a space. keptEvents() makes
        // both a space.
        const auto before = keptEvents(xmltest::libxml2Events(original, &ok).events);
        const auto after = keptEvents(xmltest::libxml2Events(written.toStdString(), &ok).events);
        ASSERT_TRUE(ok) << "libxml2 refuses what we wrote, seed " << seed << "\n" << written.toStdString();
        EXPECT_EQ(after, before) << "seed " << seed;
    }
}

TEST(XmlGenericTree, WriterSkipsItemsThatAreNeitherElementsNorText)
{
    auto document = pf::Dictionary::withStringKeys(
        {{VXGXEName, pf::str("root-element")},
         {VXGXESubElements, pf::Array::withObjects({pf::Dictionary::withStringKeys(
                                {{VXGXEName, pf::str("a")},
                                 {VXGXEAttributes, attributes({{"k", "v"}})},
                                 {VXGXESubElements, pf::Array::withObjects({pf::str("x"), pf::num(7)})}})})}});
    // The outermost dictionary stands for the document and is not written itself, only its
    // subelements. The number 7 is passed over without failing the write.
    EXPECT_EQ(VXXMLGenericXMLWriter::xmlDataWithDocumentDictionary(document.get()).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a k='v'>x</a>");
}
