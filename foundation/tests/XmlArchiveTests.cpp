/*
 * Checks the XML archiver, mostly by comparing its output with exact text. An archiver is first
 * told its pooled and binary types; encodeRootObject() then has the root object write itself
 * through the encoder, makeMainBuffer() assembles the document and detachMainBuffer() hands it
 * over. The static helpers run the whole path in one call and return a file wrapper, either a
 * package folder with main.xml and side files or a single XML file. Small scripts passed as
 * lambdas stand in for root objects where a test needs exact control over the encoder calls.
 */
#include "foundation/testing/XmlArchiveFixtures.h"

#include "foundation/codec/VXCRCAndGzip.h"

#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/Null.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace xmlfixtures;

namespace {

// Takes both shapes of result: a single file is the XML itself, while a package holds it under
// main.xml. at() throws if that entry is absent.
std::string mainXML(const pf::FileWrapper* package)
{
    if (package->isRegularFile())
        return package->regularFileContents().toStdString();
    return package->fileWrappers().at("main.xml")->regularFileContents().toStdString();
}

// A root object that writes whatever the test asks of the encoder.
class Scripted : public pf::Object, public VXXMLCoding {
public:
    explicit Scripted(std::function<void(VXXMLEncoder*)> script) : script_(std::move(script)) {}
    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { script_(e); }

private:
    std::function<void(VXXMLEncoder*)> script_;
};

// Runs a script as the root object and returns only what it wrote between the root tags, so that
// tests need not repeat the frame. An exception raised in the script passes through to the caller.
std::string rootContent(const std::function<void(VXXMLEncoder*)>& script)
{
    auto archiver = VXXMLArchiver::create();
    archiver->addPooledTypeLevelPrefix(ColorTag, 1, "col");
    archiver->addBinaryTypePrefix(ImagesFolder, "IMG");
    // The temporary reference keeps the root object alive until the end of this statement, which
    // covers the whole encoding call.
    archiver->encodeRootObject(pf::make<Scripted>(script).get());
    archiver->makeMainBuffer();
    const std::string xml = archiver->detachMainBuffer().toStdString();
    // 6 is the length of "<root>", so start is the first character after the tag.
    const size_t start = xml.find("<root>") + 6;
    return xml.substr(start, xml.rfind("</root>") - start);
}

} // namespace

TEST(XmlArchive, EmptyArchiveHasTheFixedFrame)
{
    auto archiver = VXXMLArchiver::create();
    archiver->encodeRootObject(pf::make<Scripted>([](VXXMLEncoder*) {}).get());
    archiver->makeMainBuffer();
    // Without registered pooled types the section is a self-closing tag, both versions are 0 and
    // the creator attribute is left out.
    EXPECT_EQ(archiver->detachMainBuffer().toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<archive writer-version='0' compatibility-version='0'><pooled-objects/><root></root></archive>");
}

TEST(XmlArchive, ArchiveAttributesInOrderAndARegisteredSectionAlwaysOpensAndCloses)
{
    // What a format's archiver adds: a creator, versions, attributes of its
    // own after the versions, and pooled types that this archive never uses.
    struct FormatArchiver : VXXMLArchiver {
        // The helper below gets this class only as a template argument and builds the object
        // itself, so the settings have to be made in a default constructor.
        FormatArchiver()
        {
            // The ampersand and apostrophes test escaping; attribute values stand in single
            // quotes, so a bare apostrophe would end the value early.
            setCreatorString("Tarsin & 'co'");
            setWriterVersion(24);
            setCompatibilityVersion(18);
            addPooledTypeLevelPrefix(ColorTag, 1, "col");
        }
        pf::Ref<pf::Dictionary> customArchiveAttributes() override
        {
            return pf::Dictionary::withStringKeys({{"style-set-id", pf::str("VXSS-1")}});
        }
    };
    const std::string xml = mainXML(
        VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<FormatArchiver>(pf::make<Scripted>([](VXXMLEncoder*) {}).get()).get());
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                   "<archive creator='Tarsin &amp; &apos;co&apos;' writer-version='24' compatibility-version='18' style-set-id='VXSS-1'>"
                   "<pooled-objects></pooled-objects><root></root></archive>");
}

TEST(XmlArchive, PooledObjectsAreWrittenOnceLowestLevelFirstAndReferencedByPosition)
{
    const std::string xml = mainXML(VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(sampleDocument().get()).get());
    // Both character styles name col-0, yet the color is written once. Each entry comes after the
    // entries it refers to: color, character styles, then the paragraph style. Non-ASCII text is
    // expected as plain UTF-8 bytes, not as numeric entities, including a four-byte character that
    // a QString holds as a surrogate pair.
    EXPECT_EQ(xml.substr(0, xml.find("<root>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<archive creator='Tarsin tests' writer-version='24' compatibility-version='18'><pooled-objects>"
              "<color ref='col-0' rgb='#FF0000'/>"
              "<character-style ref='cs-0'><name>Body &amp; &lt;text&gt;</name><size value='11.5'/><color>col-0</color></character-style>"
              "<character-style ref='cs-1'><name>Hervorhebung \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80</name>"
              "<size value='0.25'/><color>col-0</color></character-style>"
              "<paragraph-style ref='ps-0' name='Normal'><character-style>cs-0</character-style>"
              "<tabs><tab value='36'/><tab value='72'/></tabs></paragraph-style>"
              "</pooled-objects>");
    EXPECT_NE(xml.find("<run style='cs-0'>Run 0 with &lt;markup&gt; &amp; entities </run><run style='cs-1'>"), std::string::npos);
    // Binary data is shared too: three images lead to two names, with IMG-0 used twice.
    EXPECT_NE(xml.find("<default-style>ps-0</default-style><images><image>IMG-0</image><image>IMG-0</image><image>IMG-1</image></images>"),
              std::string::npos);
    // Hash bytes become two uppercase digits each, so the leading 00 is kept.
    EXPECT_NE(xml.find("<settings><zoom-level value='125'/><name>layout</name><ruler value='yes'/></settings>"
                       "<flag value='yes'/><count value='42'/><hash>000AFF7F80</hash>"),
              std::string::npos);
}

TEST(XmlArchive, LevelsAppearAscendingAndEqualObjectsShareAnEntry)
{
    auto archiver = VXXMLArchiver::create();
    // Registered as 40, 1, 10 but expected in the output as 1, 10, 40, which shows that the level
    // decides and not the order of registration.
    archiver->addPooledTypeLevelPrefix("top", 40, "t");
    archiver->addPooledTypeLevelPrefix(ColorTag, 1, "col");
    archiver->addPooledTypeLevelPrefix("mid", 10, "m");
    struct Pooled : pf::Object, VXXMLPooledObjectCoding {
        Pooled(QString tag, QString refersTo) : tag(tag), refersTo(refersTo) {}
        QString tag, refersTo;
        // Called where the object is used; it writes just the reference. The content is written by
        // the method below, inside the pooled section.
        void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { e->encodePooledObjectReferenceForType(this, tag); }
        void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* e) const override
        {
            // An empty refersTo ends the chain: "top" refers to a new "mid" object, which refers
            // to nothing.
            if (!refersTo.isEmpty())
                e->encodePooledObjectReferenceForTypeWithTag(pf::make<Pooled>(refersTo, QString()).get(), refersTo, "r");
        }
        bool isEqual(const pf::Object* o) const override
        {
            auto* p = dynamic_cast<const Pooled*>(o);
            return p && p->tag == tag && p->refersTo == refersTo;
        }
        // Equal objects have equal tags and therefore equal hashes. Leaving out refersTo can cause
        // collisions, which isEqual() resolves, but cannot separate equal objects.
        size_t hash() const override { return qHash(tag); }
    };
    // The same color three times from the root and once from a pooled object;
    // the level-40 object is written first and brings in the level-10 one.
    archiver->encodeRootObject(pf::make<Scripted>([](VXXMLEncoder* e) {
        auto color = pf::make<Color>("#00FF00");
        for (int i = 0; i < 3; ++i)
            e->encodeObjectWithTag(color.get(), "c");
        e->encodeObjectWithTag(pf::make<Pooled>("top", "mid").get(), "t");
        // A separate object with equal contents finds the existing entry, so sharing goes by
        // isEqual() and not by address.
        EXPECT_EQ(e->getPooledObjectReferenceForType(pf::make<Color>("#00FF00").get(), ColorTag), "col-0");
        // Asking for a reference is enough to add an entry: col-1 appears in the pooled section
        // below although nothing in the root refers to it.
        EXPECT_EQ(e->getPooledObjectReferenceForType(pf::make<Color>("#0000FF").get(), ColorTag), "col-1");
    }).get());
    archiver->makeMainBuffer();
    const std::string xml = archiver->detachMainBuffer().toStdString();
    EXPECT_NE(xml.find("<pooled-objects><color ref='col-0' rgb='#00FF00'/><color ref='col-1' rgb='#0000FF'/>"
                       "<mid ref='m-0'/><top ref='t-0'><r>m-0</r></top></pooled-objects>"
                       "<root><c>col-0</c><c>col-0</c><c>col-0</c><t>t-0</t></root>"),
              std::string::npos)
        << xml;
}

TEST(XmlArchive, ScalarsHexAndFourCharCodes)
{
    EXPECT_EQ(rootContent([](VXXMLEncoder* e) {
                  // Seventeen significant digits let 0.1 be read back as the same double, while
                  // 12.0 is shortened to 12.
                  e->encodeFloatWithTag(0.1, "a");
                  e->encodeFloatWithTag(12.0, "b");
                  e->encodeIntegerWithTag(-7, "c");
                  e->encodeBoolWithTag(false, "d");
                  const uint8_t bytes[] = {0x0A, 0xFF};
                  e->encodeHexBytesLengthWithTag(bytes, 2, "e");
                  // Zero bytes, an empty string, a null pointer and an empty array all give a bare
                  // self-closing tag (f, g, h and l), so the XML does not show which of them it
                  // was.
                  e->encodeHexBytesLengthWithTag(bytes, 0, "f");
                  e->encodeStringWithTag("", "g");
                  e->encodeObjectWithTag(nullptr, "h");
                  // Attributes belong directly after the start of a child, while its tag can still
                  // take them.
                  e->startChildWithTag("i");
                  // The code is read from the highest byte down: 61, 62, 63, 64 give "abcd".
                  e->addAttributeFourCharCodeValue("code", 0x61626364);
                  // A zero byte ends the text, so only "ab" is written and the 64 after it is
                  // dropped.
                  e->addAttributeFourCharCodeValue("short", 0x61620064);
                  e->addAttributeBoolValue("yes", true);
                  e->addAttributeDoubleValue("double", 1e20);
                  e->addAttributeIntValue("int", 5);
                  e->endChild();
                  e->standAloneTag("j");
                  e->standAloneTagAttributeStringValue("k", "v", "x");
                  e->encodeArrayWithTagElementTags(pf::Array::create().get(), "l", "m");
              }),
              "<a value='0.10000000000000001'/><b value='12'/><c value='-7'/><d value='no'/><e>0AFF</e><f/><g/><h/>"
              "<i code='abcd' short='ab' yes='yes' double='1e+20' int='5'/><j/><k v='x'/><l/>");
}

TEST(XmlArchive, ProgrammingErrorsRaiseNamedExceptions)
{
    struct {
        std::function<void(VXXMLEncoder*)> script;
        const char* name;
        const char* reason;
    } cases[] = {
        {[](VXXMLEncoder* e) { e->endChild(); }, "VXXMLArchiverError", "endChild without matching startChild"},
        {[](VXXMLEncoder* e) { e->getPooledObjectReferenceForType(pf::str("x").get(), "nothing"); }, "VXXMLArchiverError", "unknown pooled type"},
        {[](VXXMLEncoder* e) { e->getBinaryObjectReferenceForTypeExtension("x", "Nothing", "png"); }, "VXXMLArchiverError", "unknown binary type"},
        {[](VXXMLEncoder* e) { e->addAttributeStringValue("a", "b"); }, "VXXMLWriteError", "Added string attribute while not inside tag"},
    };
    for (const auto& c : cases) {
        try {
            rootContent(c.script);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no exception: " << c.reason;
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name().toStdString(), c.name);
            EXPECT_EQ(e.reason().toStdString(), c.reason);
        }
    }
    // Null::null() is an actual object, unlike nullptr, which gives an empty tag; encoding it
    // throws a standard exception instead of one of the named ones above.
    EXPECT_THROW(rootContent([](VXXMLEncoder* e) { e->encodeObjectWithTag(pf::Null::null(), "x"); }), std::invalid_argument);
}

TEST(XmlArchive, PackagesHoldSideFilesAndSingleFilesDoNot)
{
    auto document = sampleDocument();
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(document.get());
    ASSERT_TRUE(package->isDirectory());
    QStringList names;
    // Builds one flat list of names, with the contents of inner files in hex so that binary data
    // can be compared as text. main.xml has no children and adds just its name.
    for (const auto& [name, child] : package->fileWrappers()) {
        names << name;
        for (const auto& [inner, file] : child->fileWrappers())
            names << name + "/" + inner + "=" + QString::fromLatin1(file->regularFileContents().toHex());
    }
    EXPECT_EQ(names.join(" ").toStdString(),
              "Bibliography Bibliography/refs.bib=" + QByteArray("@book{key, title={T}}").toHex().toStdString()
                  + " Images Images/IMG-0.png=89504e47206f6e65 Images/IMG-1.jpg=4a4649462074776f main.xml");

    // A named file written twice keeps the second contents; types and
    // folders without files make no folder.
    auto archiver = pf::make<Archiver>();
    archiver->addNamedBinaryType("Unused");
    archiver->encodeRootObject(pf::make<Scripted>([](VXXMLEncoder* e) {
        e->encodeNamedBinaryNameFolder("first", "notes.txt", "Notes");
        e->encodeNamedBinaryNameFolder("second", "notes.txt", "Notes");
    }).get());
    auto named = archiver->makeFileWrapper(false);
    QStringList namedNames;
    for (const auto& [name, child] : named->fileWrappers())
        namedNames << name;
    EXPECT_EQ(namedNames.join(" ").toStdString(), "Notes main.xml");
    // The count shows that the second write replaced the first instead of adding a file beside it.
    ASSERT_EQ(named->fileWrappers().at("Notes")->fileWrappers().size(), 1u);
    EXPECT_EQ(named->fileWrappers().at("Notes")->fileWrappers().at("notes.txt")->regularFileContents(), "second");

    auto single = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<Archiver>(document.get());
    ASSERT_TRUE(single->isRegularFile());
    // The XML is the same in both forms, so the single file still holds references such as IMG-0
    // although the image data is not in it.
    EXPECT_EQ(single->regularFileContents().toStdString(), mainXML(package.get()));
    // This text is part of the bytes of the first image, so finding it would mean that image data
    // had got into the XML.
    EXPECT_FALSE(single->regularFileContents().contains("PNG one"));
}

TEST(XmlArchive, WellFormedForAnOutsideParser)
{
    QTemporaryDir dir;
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(sampleDocument().get());
    ASSERT_TRUE(package->writeToPath(dir.filePath("doc.tarsin"), nullptr));
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", dir.filePath("doc.tarsin/main.xml")});
    // Also false if the program cannot be started, so the test needs xmllint on the search path.
    // The limit is in milliseconds, here 30 seconds.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    // With --noout the parsed document is not printed; an exit code of 0 means that it parsed, and
    // the parser's own messages are shown otherwise.
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}
