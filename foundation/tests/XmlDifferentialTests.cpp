// The reader's events on well-formed documents, compared with libxml2's SAX
// events on the same bytes. The differences our reader is built to have are
// masked, and only those: tabs, line feeds and carriage returns in character
// data are dropped (so the generator writes them only literally in text and
// only as references in attribute values, where libxml2 would normalize
// literal ones to spaces), the XML declaration arrives as a processing
// instruction, and the generator uses no DTD internal subset and no entities
// beyond the five predefined ones.

#include "foundation/tests/XmlDocumentGenerator.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <gtest/gtest.h>

using namespace xmltest;

TEST(XmlDifferential, ElementEventsEqualLibxml2sOnGeneratedDocuments)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const std::string document = DocumentGenerator(seed).document();
        bool oracleOK = false;
        const EventList expected = libxml2Events(document, &oracleOK);
        ASSERT_TRUE(oracleOK) << "generator wrote a document libxml2 refuses, seed " << seed << ":\n" << document;

        OurEvents ours;
        auto parser = VXXMLParserImp::initWithData(QByteArray::fromStdString(document));
        parser->setDelegate(&ours);
        ASSERT_TRUE(parser->parse()) << "seed " << seed << ": "
                                     << (parser->error() ? parser->error()->description().toStdString() : "no error")
                                     << " at " << parser->lastOffset() << "\n" << document;
        const auto& a = ours.list.events;
        const auto& b = expected.events;
        size_t first = 0;
        while (first < a.size() && first < b.size() && a[first] == b[first])
            ++first;
        ASSERT_EQ(a, b) << "seed " << seed << ", first difference at event " << first << ":\n  ours:    "
                        << (first < a.size() ? a[first] : "(none)") << "\n  libxml2: "
                        << (first < b.size() ? b[first] : "(none)") << "\n" << document;
        compared += int(expected.events.size());
    }
    EXPECT_GT(compared, 2000);   // the generator has not collapsed to trivial documents
}
