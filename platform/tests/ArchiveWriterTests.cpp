// The writers of binary property lists and keyed archives, checked against
// Python's plistlib and read back by our readers; file wrappers in both
// archive forms; objects a class passes over.

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/MutableAttributedString.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using ArchiveFixture = ArchiveFixtureValue;

namespace {

// Used on the right of failing assertions, where the call under test may have returned nothing
// without setting an error, so a null reference gives a fixed text rather than being dereferenced.
QString archiveWriterErrorText(const pf::Ref<pf::Error>& error)
{
    return error ? error->localizedDescription() : QStringLiteral("(no error)");
}

// Values of every kind the keyed writer writes, one object shared by two holders.
pf::Ref<pf::Object> keyedWriterSampleGraph(pf::Ref<pf::Object>* sharedOut = nullptr)
{
    // Goes in as element 0 of both "array" and "mutable array". The round-trip test reads it back
    // from the two places and expects a single object, so both holders must keep it first.
    pf::Ref<pf::Object> shared = pf::str(QStringLiteral("shared \u05E9\u05DC\u05D5\u05DD"));
    auto mutableArray = pf::MutableArray::create();
    mutableArray->addObject(shared);
    mutableArray->addObject(pf::Null::null());
    auto set = pf::MutableSet::create();
    set->addObject(pf::num(3));
    auto nested = pf::MutableDictionary::create();
    // UINT64_MAX does not fit a signed 64-bit integer, so this entry shows whether the writer and
    // reader keep unsigned values apart from negative ones.
    nested->setObjectForKey(pf::numUnsigned(UINT64_MAX), pf::str("huge"));
    if (sharedOut)
        *sharedOut = shared;
    // The values sit at places where a narrower form would lose something: 1 << 40 needs more than
    // 32 bits, 0.1 has no exact binary form and must keep its full double precision, and the data
    // holds a zero byte, which is why its length of 2 is given explicitly.
    return pf::Dictionary::withStringKeys({
        {"bool", pf::numBool(true)},
        {"int", pf::num(-7)},
        {"long", pf::numLongLong(int64_t(1) << 40)},
        {"float", pf::Number::withFloat(0.25f)},
        {"double", pf::numDouble(0.1)},
        {"data", pf::data(QByteArray("\x00\xFF", 2))},
        {"point", pf::Value::withPoint({1.5, -2})},
        {"size", pf::Value::withSize({210, 297.5})},
        {"rect", pf::Value::withRect({{0.1, 2}, {30, 40}})},
        {"range", pf::Value::withRange({4, 9})},
        {"array", pf::Array::withObjects({shared, pf::str("other")})},
        {"mutable array", mutableArray},
        {"set", set},
        {"nested", nested},
    });
}

pf::Ref<pf::FileWrapper> archiveWriterSamplePackage()
{
    // The length is passed because these bytes are file contents, not text; 0x89 is outside ASCII.
    auto images = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("IMG-0.png"), pf::FileWrapper::regularFileWithContents(QByteArray("\x89PNG", 4))}});
    // One level holds a file with text, a folder with a child of its own, and an empty file under
    // a Hebrew name. Together they exercise nesting, names outside ASCII and contents of zero
    // bytes.
    return pf::FileWrapper::directoryWithFileWrappers({
        {QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents("<archive/>")},
        {QStringLiteral("Images"), images},
        {QStringLiteral("\u05E7\u05D5\u05D1\u05E5.txt"), pf::FileWrapper::regularFileWithContents(QByteArray())},
    });
}

// Whether two wrapper trees hold the same names, kinds and bytes.
bool sameFileWrapperTree(const pf::FileWrapper* a, const pf::FileWrapper* b)
{
    // Two null wrappers also count as different, so a failed read can never pass as a match. The
    // kinds have to agree before the code below asks for either contents or children.
    if (!a || !b || a->isDirectory() != b->isDirectory())
        return false;
    if (!a->isDirectory())
        return a->regularFileContents() == b->regularFileContents();
    // Equal counts let the loop below look in one direction only: if both folders have three names
    // and each name of a is found in b, b has no room for an extra one.
    if (a->fileWrappers().size() != b->fileWrappers().size())
        return false;
    // Children are matched by name and compared recursively. Preferred filenames are not compared
    // here, so a test that cares about them has to check them itself.
    for (const auto& [name, child] : a->fileWrappers()) {
        auto other = b->fileWrappers().find(name);
        if (other == b->fileWrappers().end() || !sameFileWrapperTree(child.get(), other->second.get()))
            return false;
    }
    return true;
}

} // namespace

TEST(ArchiveWriters, BinaryPropertyListsAreTheBytesPlistlibWrites)
{
    // plistlib reads our file and writes it again with its own writer: the
    // same bytes, so object order, sharing, widths and markers agree.
    std::vector<pf::Ref<pf::Object>> members;
    // The signs alternate, giving 0, 1, -2, 3, -4 and so on. All 300 values differ, so a writer
    // that stores equal values once still cannot bring the count below 256.
    for (int i = 0; i < 300; ++i)   // more than 255 objects: two-byte references
        members.push_back(pf::num(i % 2 ? i : -i));
    // Each entry aims at a choice in the format. "Body" appears twice and can be shared, while
    // true, 1 and 1.0 must stay three objects. The 40 data bytes exceed the 14 that a marker byte
    // can count by itself, 1 << 33 needs an eight-byte integer, UID 300 needs two bytes, and 70000
    // characters need a length wider than 16 bits.
    const std::pair<const char*, pf::Ref<pf::Object>> trees[] = {
        {"values", pf::Dictionary::withStringKeys({{"name", pf::str("Body")},
                                                   {"hebrew", pf::str(QStringLiteral("\u05D0\u05D1\u05D2"))},
                                                   {"same", pf::str("Body")},
                                                   {"flags", pf::Array::withObjects({pf::numBool(true), pf::num(1), pf::numDouble(1)})},
                                                   {"bytes", pf::data(QByteArray(40, 'x'))},
                                                   {"big", pf::numLongLong(int64_t(1) << 33)},
                                                   {"negative", pf::numLongLong(-3)},
                                                   {"uid", pf::make<pf::PropertyListUID>(300)}})},
        {"many objects", pf::Array::withVector(members)},
        {"long text", pf::str(QString(70000, QLatin1Char('a')))},
    };
    for (const auto& [name, tree] : trees) {
        SCOPED_TRACE(name);
        pf::Ref<pf::Error> error;
        // Failure is told by a null byte array, not by an empty one, hence isNull.
        const QByteArray bytes = pf::writeBinaryPropertyList(tree.get(), &error);
        ASSERT_FALSE(bytes.isNull()) << archiveWriterErrorText(error).toStdString();
        // Spaces in the tree's name become hyphens, so "many objects" is stored as
        // writer-many-objects.bplist and the three trees do not overwrite each other's files.
        const QString path = writeArchiveFixtureFile(QStringLiteral("writer-%1.bplist").arg(QString::fromLatin1(name).replace(' ', '-')), bytes);
        const QJsonValue rewritten = runArchiveOracle(QStringLiteral("python3"), {archiveOracleScript("plist_oracle.py"), QStringLiteral("--rewrite"), path});
        // The script answers with the rewritten file as hex text. Comparing hex on both sides lets
        // a failure print readable bytes.
        EXPECT_EQ(rewritten.toString().toStdString(), bytes.toHex().toStdString());
        // Matching plistlib says nothing about our reader, so the same bytes are also read back
        // and compared by value with the tree they came from.
        pf::Ref<pf::Object> read = pf::readBinaryPropertyList(bytes, &error);
        ASSERT_TRUE(read) << archiveWriterErrorText(error).toStdString();
        EXPECT_TRUE(tree->isEqual(read.get()));
    }
}

TEST(ArchiveWriters, PropertyListsRefuseWhatTheyCannotHold)
{
    auto cyclic = pf::MutableArray::create();
    // The array now holds a reference to itself, which reference counting alone cannot free. The
    // emptying at the end of the test breaks this.
    cyclic->addObject(cyclic);
    auto deep = pf::MutableArray::create();
    pf::Ref<pf::MutableArray> inner = deep;
    // The loop runs ArchiveMaximumDepth + 1 times and adds a level each time. With a limit of 3
    // there would be four turns and, counting the outermost array, five nested arrays, so the tree
    // is past the limit whichever way levels are counted.
    for (int i = 0; i <= pf::ArchiveMaximumDepth; ++i) {
        auto next = pf::MutableArray::create();
        inner->addObject(next);
        inner = next;
    }
    // The last two trees are neither cyclic nor deep. They fail for what they contain: a
    // dictionary key that is not a string, and a null object, which a property list has no type
    // for.
    const std::pair<pf::Ref<pf::Object>, pf::ArchiveErrorCode> cases[] = {
        {cyclic, pf::ArchiveErrorCode::Cyclic},
        {deep, pf::ArchiveErrorCode::TooDeep},
        {pf::Dictionary::withEntries({{pf::num(1), pf::str("a number as key")}}), pf::ArchiveErrorCode::Unsupported},
        {pf::Array::withObjects({pf::Null::null()}), pf::ArchiveErrorCode::Unsupported},
    };
    for (const auto& [tree, code] : cases) {
        // Declared anew for each tree, so an error left by one case cannot satisfy the next.
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(pf::writeBinaryPropertyList(tree.get(), &error).isNull());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), pf::ArchiveErrorDomain);
        EXPECT_EQ(error->code(), int64_t(code)) << error->localizedDescription().toStdString();
    }
    cyclic->removeAllObjects();   // let the cycle go
}

TEST(ArchiveWriters, KeyedArchivesReadBackIntoTheSameValues)
{
    // Filled by the sample builder, which hands out the string that two of its arrays hold.
    pf::Ref<pf::Object> shared;
    const pf::Ref<pf::Object> graph = keyedWriterSampleGraph(&shared);
    pf::Ref<pf::Error> error;
    const QByteArray bytes = pf::keyedArchiveWithRootObject(graph.get(), &error);
    ASSERT_FALSE(bytes.isNull()) << archiveWriterErrorText(error).toStdString();

    // plistlib sees the keyed archiver's layout.
    const QJsonObject top = plistOracleRead(writeArchiveFixtureFile(QStringLiteral("writer-graph.bplist"), bytes)).toObject();
    EXPECT_EQ(top.value("$archiver").toString(), QStringLiteral("NSKeyedArchiver"));
    EXPECT_EQ(top.value("$version").toInt(), 100000);
    // By the format's convention the first object is the "$null" string, so a reference to index 0
    // means nil and real objects start at index 1.
    EXPECT_EQ(top.value("$objects").toArray().first().toString(), QStringLiteral("$null"));
    // The root is stored as a reference into "$objects", which the oracle shows as an object with
    // a "$uid" key, not as the dictionary itself.
    EXPECT_TRUE(top.value("$top").toObject().value("root").toObject().contains("$uid"));

    auto read = pf::dynamicCast<pf::Dictionary>(pf::unarchiveKeyedArchive(bytes, pf::ArchiveClassList::values(), &error));
    ASSERT_TRUE(read) << archiveWriterErrorText(error).toStdString();
    EXPECT_TRUE(graph->isEqual(read.get())) << read->description().toStdString();
    // Kinds, mutability and sharing survive.
    EXPECT_EQ(pf::as<pf::Number>(read->objectForKey("float"))->kind(), pf::Number::Kind::Float);
    // Checks that true comes back as a boolean and not as the integer 1.
    EXPECT_EQ(pf::as<pf::Number>(read->objectForKey("bool"))->kind(), pf::Number::Kind::Bool);
    EXPECT_TRUE(dynamic_cast<pf::MutableArray*>(read->objectForKey("mutable array")));
    // The counterpart of the line above: a reader that made every array mutable would pass that
    // one and fail here.
    EXPECT_FALSE(dynamic_cast<pf::MutableArray*>(read->objectForKey("array")));
    // Element 0 of both arrays is the shared string. Two separate strings with the same text would
    // mean the reader had decoded it once per holder.
    EXPECT_EQ(pf::as<pf::Array>(read->objectForKey("array"))->objectAtIndex(0),
              pf::as<pf::Array>(read->objectForKey("mutable array"))->objectAtIndex(0));
}

TEST(ArchiveWriters, KeyedArchivesRefuseObjectsTheyDoNotWrite)
{
    // Here the cycle runs through a dictionary value, where the property list test uses an array
    // element.
    auto cyclic = pf::MutableDictionary::create();
    cyclic->setObjectForKey(cyclic, pf::str("self"));
    // The attributed string sits inside an array, so the refusal has to come from walking the
    // contents and not just from looking at the root.
    const std::pair<pf::Ref<pf::Object>, pf::ArchiveErrorCode> cases[] = {
        {pf::Array::withObjects({pf::MutableAttributedString::create(QStringLiteral("styled"))}), pf::ArchiveErrorCode::Unsupported},
        {cyclic, pf::ArchiveErrorCode::Cyclic},
    };
    for (const auto& [root, code] : cases) {
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(pf::keyedArchiveWithRootObject(root.get(), &error).isNull());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), int64_t(code)) << error->localizedDescription().toStdString();
    }
    // Takes away the dictionary's reference to itself, without which it would outlive the test.
    cyclic->removeAllObjects();
}

TEST(ArchiveWriters, TheKeyedArchiveOfAnEmptyDictionaryHasTwoHundredThirtySevenBytes)
{
    const QByteArray bytes = pf::keyedArchiveWithRootObject(pf::Dictionary::create().get(), nullptr);
    // Pins the exact size, so a change in the layout, such as an extra object or a wider offset,
    // shows even when the archive still reads back correctly.
    EXPECT_EQ(bytes.size(), 237);
    const QJsonObject top = plistOracleRead(writeArchiveFixtureFile(QStringLiteral("writer-empty-dictionary.bplist"), bytes)).toObject();
    const QJsonArray objects = top.value("$objects").toArray();
    // The three objects are "$null", the dictionary itself and the record describing its class, in
    // that order; the two checks below index into it.
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects[1].toObject().value("NS.keys").toArray().size(), 0);
    EXPECT_EQ(objects[2].toObject().value("$classname").toString(), QStringLiteral("NSDictionary"));
    auto read = pf::dynamicCast<pf::Dictionary>(pf::unarchiveKeyedArchive(bytes, pf::ArchiveClassList::values(), nullptr));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEmpty());
}

TEST(ArchiveWriters, FileWrappersTravelInBothForms)
{
    const pf::Ref<pf::FileWrapper> package = archiveWriterSamplePackage();
    pf::Ref<pf::Error> error;
    const QByteArray keyed = pf::keyedArchiveWithRootObject(package.get(), &error);
    ASSERT_FALSE(keyed.isNull()) << archiveWriterErrorText(error).toStdString();
    auto fromKeyed = pf::dynamicCast<pf::FileWrapper>(pf::unarchiveKeyedArchive(keyed, pf::ArchiveClassList::fileWrappers(), &error));
    ASSERT_TRUE(fromKeyed) << archiveWriterErrorText(error).toStdString();
    EXPECT_TRUE(sameFileWrapperTree(package.get(), fromKeyed.get()));
    // The tree comparison ignores preferred filenames, so this checks separately that a child's
    // name agrees with the key its folder holds it under.
    EXPECT_EQ(fromKeyed->fileWrappers().at(QStringLiteral("Images"))->preferredFilename(), QStringLiteral("Images"));

    // The sequential form, as older data stored a package.
    const auto file = [](const char* name, const QByteArray& bytes) {
        // A wrapper is written as three groups: a name, a char that is 0 for a file and 1 for a
        // folder, and then the contents, which are bytes for a file and a dictionary from name to
        // wrapper for a folder.
        return ArchiveFixture::object({{"NSFileWrapper", 0}},
                                      {{ArchiveFixture::string(name)}, {ArchiveFixture::scalar('c', 0)}, {ArchiveFixture::bytes(bytes)}});
    };
    // The outer folder has nil for its name, so the reader must accept a wrapper without one.
    const ArchiveFixture folder = ArchiveFixture::object(
        {{"NSFileWrapper", 0}},
        {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 1)},
         {ArchiveFixture::dictionary({ArchiveFixture::string("main.xml"), file("main.xml", "<archive/>")})}});
    // A typed stream may be written in either byte order, and the reader has to find out which
    // from the stream itself, as nothing here tells it.
    for (bool bigEndian : {false, true}) {
        auto wrapper = pf::dynamicCast<pf::FileWrapper>(
            pf::unarchiveSequentialArchive(writeTypedStreamFixture(folder, bigEndian), pf::ArchiveClassList::fileWrappers(), &error));
        ASSERT_TRUE(wrapper) << archiveWriterErrorText(error).toStdString();
        ASSERT_TRUE(wrapper->isDirectory());
        EXPECT_EQ(wrapper->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents(), QByteArray("<archive/>"));
    }
}

TEST(ArchiveWriters, ArchivedFoldersMayNotNameChildrenOutsideThemselves)
{
    // Builds a folder with a single child, leaving the name and the child as the two things a case
    // can spoil.
    const auto folderWithChild = [](const ArchiveFixture& name, const ArchiveFixture& child) {
        return ArchiveFixture::object({{"NSFileWrapper", 0}},
                                      {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 1)}, {ArchiveFixture::dictionary({name, child})}});
    };
    // This file is well formed, so in the cases that use it the child's name is the only ground
    // for refusal.
    const ArchiveFixture plainFile = ArchiveFixture::object(
        {{"NSFileWrapper", 0}}, {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 0)}, {ArchiveFixture::bytes("x")}});
    // The first three names would lead to the parent folder, into a subfolder, or nowhere. The
    // fourth has a good name but a string where a wrapper belongs, and the fifth is a regular file
    // whose contents are nil.
    const ArchiveFixture cases[] = {
        folderWithChild(ArchiveFixture::string(".."), plainFile),
        folderWithChild(ArchiveFixture::string("a/b"), plainFile),
        folderWithChild(ArchiveFixture::string(""), plainFile),
        folderWithChild(ArchiveFixture::string("main.xml"), ArchiveFixture::string("not a file")),
        ArchiveFixture::object({{"NSFileWrapper", 0}}, {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 0)}, {ArchiveFixture::nil()}}),
    };
    std::vector<QByteArray> archives;
    for (const ArchiveFixture& fixture : cases)
        archives.push_back(writeTypedStreamFixture(fixture));
    // The keyed form, written by our writer from folders that hold such names.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
        // Building and writing such a folder is not where the names are turned down; the refusal
        // expected below comes from reading.
        auto folder = pf::FileWrapper::directoryWithFileWrappers({{name, pf::FileWrapper::regularFileWithContents("x")}});
        archives.push_back(pf::keyedArchiveWithRootObject(folder.get(), nullptr));
    }
    for (const QByteArray& bytes : archives) {
        pf::Ref<pf::Error> error;
        // The list mixes both forms, so each archive's own bytes decide which reader gets it.
        auto read = pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, pf::ArchiveClassList::fileWrappers(), &error)
                                              : pf::unarchiveSequentialArchive(bytes, pf::ArchiveClassList::fileWrappers(), &error);
        EXPECT_FALSE(read);
        ASSERT_TRUE(error);
        // The code must be Malformed: the wrapper class itself is on the list, and it is the
        // contents that are wrong.
        EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::Malformed)) << error->localizedDescription().toStdString();
    }
}

namespace {

// Passes over its first object and reads its second.
pf::Ref<pf::Object> decodeArchiveWriterSkippingHolder(pf::ArchiveDecoder& d)
{
    // Objects are taken in the order they were written, so the first must be skipped before the
    // second can be reached.
    d.skipObject();
    return d.decodeObject();
}

pf::Ref<pf::Object> decodeArchiveWriterTwoObjects(pf::ArchiveDecoder& d)
{
    d.skipObject();
    pf::Ref<pf::Object> first = d.decodeObject();
    // A null first object is replaced by a string, so this function returns an array even then. If
    // the read fails, it is therefore the decoder that failed it and not a null result from here.
    return pf::Array::withObjects({first ? first : pf::Ref<pf::Object>(pf::str("nil")), d.decodeObject()});
}

} // namespace

TEST(ArchiveReaders, AClassMayPassOverAnObjectOfAClassNobodyListed)
{
    const pf::ArchiveClassList classes =
        pf::ArchiveClassList::values().add(QStringLiteral("Holder"), decodeArchiveWriterSkippingHolder);
    // The object to be skipped has an integer and a string inside. Skipping has to step over both,
    // or the next read would return "inside" instead of "kept".
    const ArchiveFixture unknown = ArchiveFixture::object({{"Unlisted", 4}}, {{ArchiveFixture::scalar('i', 9), ArchiveFixture::string("inside")}});
    const ArchiveFixture holder = ArchiveFixture::object({{"Holder", 0}}, {{unknown}, {ArchiveFixture::string("kept")}});
    for (const QByteArray& bytes : {writeTypedStreamFixture(holder), writeKeyedArchiveFixture(holder)}) {
        pf::Ref<pf::Error> error;
        auto read = pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                              : pf::unarchiveSequentialArchive(bytes, classes, &error);
        ASSERT_TRUE(read) << archiveWriterErrorText(error).toStdString();
        EXPECT_TRUE(read->isEqual(pf::str("kept").get()));
    }

    // A later reference to an object passed over fails: it was never made.
    const pf::ArchiveClassList twice =
        pf::ArchiveClassList::values().add(QStringLiteral("Holder"), decodeArchiveWriterTwoObjects);
    const ArchiveFixture sharedUnknown = ArchiveFixture::object({{"Unlisted", 4}}, {}, 7);
    // The holder names the same object twice. The decoder function skips the first occurrence and
    // decodes the second, which can only refer back to something that was not built.
    const ArchiveFixture referring = ArchiveFixture::object({{"Holder", 0}}, {{sharedUnknown}, {sharedUnknown}, {ArchiveFixture::string("x")}});
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(pf::unarchiveSequentialArchive(writeTypedStreamFixture(referring), twice, &error));
    ASSERT_TRUE(error);
    // The failure names the cause, a class that is not on the list, rather than calling the
    // archive malformed.
    EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::ClassNotAllowed)) << error->localizedDescription().toStdString();
}

TEST(ArchiveOracles, ObjectFixturesOfOurOwnClassesReadIdenticallyByBothOutsideReaders)
{
    // A missing package fails the test instead of skipping it, so the comparison cannot silently
    // stop being made.
    ASSERT_TRUE(QFile::exists(archiveOracleNpmFolder() + QStringLiteral("/node_modules/node-typedstream/package.json")))
        << "node-typedstream is missing; scripts/setup.sh installs it";
    // 36.5 is exact in single precision, so it prints the same after passing through a float.
    const ArchiveFixture tab = ArchiveFixture::object({{"VXTab", 1}}, {{ArchiveFixture::scalar('i', 2)}, {ArchiveFixture::scalar('f', 36.5)},
                                                                      {ArchiveFixture::scalar('S', 46)}, {ArchiveFixture::nil()}});
    // The class has a superclass with its own version, and the second group packs two values of
    // different types together, so class chains and multi-value groups are both covered.
    const ArchiveFixture holder = ArchiveFixture::object(
        {{"VXTabGroup", 0}, {"VXBase", 2}},
        {{ArchiveFixture::array({tab, ArchiveFixture::string("text")})}, {ArchiveFixture::scalar('c', 1), ArchiveFixture::scalar('i', 300)}});
    const QString typed = writeArchiveFixtureFile(QStringLiteral("writer-objects.typedstream"), writeTypedStreamFixture(holder));
    // The expected view is turned into JSON text and parsed again, so that its numbers take the
    // same form as those from the outside reader before the two are compared.
    EXPECT_EQ(jsonText(typedStreamOracleRead(typed)), jsonText(throughJsonText(typedStreamOracleView(holder))));
    const QString keyed = writeArchiveFixtureFile(QStringLiteral("writer-objects.bplist"), writeKeyedArchiveFixture(holder));
    EXPECT_EQ(plistOracleRead(keyed), throughJsonText(keyedArchiveOracleView(holder)));
}
