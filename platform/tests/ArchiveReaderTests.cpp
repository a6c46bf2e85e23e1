// The readers of the older sequential (typed stream) and keyed (binary
// property list) archives: fixtures from our test writer, checked first
// against outside readers, then read by ours; hand-assembled corners; and
// damaged input.

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"
#include "platform/testing/TestSupport.h"

#include "pf/ArchiveDecoder.h"
#include "pf/ArchivedObjects.h"
#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using ArchiveFixture = ArchiveFixtureValue;

namespace {

// The member list is flat, key then value, so an entry takes two places in it. The font name is
// plain text here, not a font object, and serves just to make attribute dictionaries that differ
// from one another.
ArchiveFixture archiveTestAttributes(const char* font, int size)
{
    return ArchiveFixture::dictionary({ArchiveFixture::string("font"), ArchiveFixture::string(font), ArchiveFixture::string("size"), ArchiveFixture::number(size)});
}

// The name does double duty: it labels failures, and the two oracle tests turn it into a file
// name. Two cases with the same name would write to the same fixture file.
struct ArchiveFixtureCase {
    const char* name;
    ArchiveFixture value;
};

// One list feeds the outside readers and our own, so a case added here is checked by both. Other
// tests pick cases by position, 4 for "attributed runs" and 8 for "shared members"; put new cases
// at the end or change those indexes too.
std::vector<ArchiveFixtureCase> archiveFixtureCases()
{
    // The data case passes its length, 11, because its first byte is zero and a length taken from
    // the C string would be 0. In "attributed runs" the pairs are run length and attribute index:
    // 6 + 6 + 5 covers the 17 characters of "Hello brave world", and the last run goes back to
    // dictionary 0. The two "same" strings in "shared members" carry the identity 1, which marks
    // them as one object.
    return {
        {"string", ArchiveFixture::string(QStringLiteral("Hebrew \u05E9\u05DC\u05D5\u05DD, Arabic \u0633\u0644\u0627\u0645"))},
        {"numbers", ArchiveFixture::array({ArchiveFixture::number(7), ArchiveFixture::number(-3), ArchiveFixture::number(300), ArchiveFixture::number(-20000),
                                    ArchiveFixture::number(130), ArchiveFixture::boolean(true), ArchiveFixture::real32(0.5)})},
        {"data", ArchiveFixture::bytes(QByteArray("\x00\x01\xFF\x84\x86 bytes", 11))},
        {"dictionary", ArchiveFixture::dictionary({ArchiveFixture::string("name"), ArchiveFixture::string("Body"), ArchiveFixture::string("level"), ArchiveFixture::number(2)})},
        {"attributed runs", ArchiveFixture::attributed("Hello brave world", {archiveTestAttributes("Times", 12), archiveTestAttributes("Gill", 14)},
                                                {{6, 0}, {6, 1}, {5, 0}})},
        {"attributed one run", ArchiveFixture::attributed("Plain", {archiveTestAttributes("Times", 12)}, {{5, 0}})},
        {"colours", ArchiveFixture::array({ArchiveFixture::color(1, {1, 0.5, 0.25, 1}), ArchiveFixture::color(4, {0.5, 0.75}),
                                    ArchiveFixture::color(5, {0, 0.5, 1, 0.25, 1})})},
        {"font", ArchiveFixture::font("Helvetica-Bold", 12.5)},
        {"shared members", ArchiveFixture::array({ArchiveFixture::string("same", 1), ArchiveFixture::dictionary({ArchiveFixture::string("key"), ArchiveFixture::string("same", 1)}),
                                           ArchiveFixture::string("same", 1), ArchiveFixture::real32(-1.25)})},
        {"null", ArchiveFixture{}},
    };
}

// Image and print settings classes are left out of this list; the value class test adds them
// itself. The damaged archive cases rely on what is in it, because a class that is not listed
// fails with ClassNotAllowed before its contents matter.
pf::ArchiveClassList archiveTestClasses()
{
    return pf::ArchiveClassList::text().add(pf::ArchiveClassList::colors()).add(pf::ArchiveClassList::fonts());
}

// Failure messages call this on the result of a read, which may be null when the read failed, so
// null gets a text of its own instead of being dereferenced.
QString describeArchived(const pf::Object* o) { return o ? o->description() : QStringLiteral("(none)"); }

pf::Ref<pf::Object> readTyped(const QByteArray& bytes, const pf::ArchiveClassList& classes, pf::Ref<pf::Error>* error = nullptr)
{
    return pf::unarchiveSequentialArchive(bytes, classes, error);
}

pf::Ref<pf::Object> readKeyed(const QByteArray& bytes, const pf::ArchiveClassList& classes, pf::Ref<pf::Error>* error = nullptr)
{
    return pf::unarchiveKeyedArchive(bytes, classes, error);
}

// Spaces become hyphens and the suffix keeps the variants of a case apart: "attributed runs" with
// ".be.typedstream" gives "attributed-runs.be.typedstream". Names are taken as Latin-1, so keep
// them plain ASCII.
QString fixtureFileName(const char* name, const char* suffix)
{
    return QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1String(suffix);
}

} // namespace

// This checks the fixture writer, not our reader. If the writer and our reader shared a
// misunderstanding of the format, the reading tests below would still pass; an independent reader
// breaks that circle.
TEST(ArchiveOracles, TypedStreamFixturesReadIdenticallyByNodeTypedstream)
{
    // The environment variable takes precedence over a cache directory under the user's home. A
    // missing module fails the test through the assertion below rather than skipping it, so the
    // cross-check cannot drop out unnoticed.
    const QString npmDir = qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm"));
    ASSERT_TRUE(QFile::exists(npmDir + QStringLiteral("/node_modules/node-typedstream/package.json")))
        << "node-typedstream is missing from " << npmDir.toStdString() << "; scripts/setup.sh installs it";
    // This variable has no default. When it is unset the path begins at "/platform" and the script
    // will not be found, so the test environment has to set it.
    const QString script = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/platform/tests/typedstream_oracle.js");
    for (const auto& c : archiveFixtureCases()) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " big-endian" : " little-endian"));
            const QString path = writeArchiveFixtureFile(fixtureFileName(c.name, bigEndian ? ".be.typedstream" : ".typedstream"),
                                                         writeTypedStreamFixture(c.value, bigEndian));
            const QJsonValue read = runArchiveOracle(QStringLiteral("node"), {script, path},
                                                     {QStringLiteral("NODE_PATH=") + npmDir + QStringLiteral("/node_modules")});
            // The expected view goes through JSON text before the comparison, as what the script
            // prints has done, so both sides have the same number and string forms. This test
            // compares the texts; the property list test below compares the JSON values and prints
            // text only on a mismatch.
            EXPECT_EQ(jsonText(read), jsonText(throughJsonText(typedStreamOracleView(c.value))));
        }
    }
}

// The keyed counterpart of the test above, with Python's plistlib as the outside reader. It sees
// the archive as a plain property list, so the expected view describes the archive's structure and
// not the objects it stands for.
TEST(ArchiveOracles, KeyedFixturesReadIdenticallyByPlistlib)
{
    const QString script = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/platform/tests/plist_oracle.py");
    for (const auto& c : archiveFixtureCases()) {
        // The wide form writes the same archive with 64-bit counts. Both forms are compared with
        // the same expected view, so the width must not show in what is read.
        for (bool wide : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (wide ? " with 64-bit counts" : ""));
            const QString path = writeArchiveFixtureFile(fixtureFileName(c.name, wide ? ".wide.bplist" : ".bplist"),
                                                         writeKeyedArchiveFixture(c.value, wide));
            const QJsonValue read = runArchiveOracle(QStringLiteral("python3"), {script, path});
            EXPECT_EQ(read, throughJsonText(keyedArchiveOracleView(c.value))) << jsonText(read).toStdString();
        }
    }
}

TEST(ArchiveReaders, FixturesReadIntoTheirValuesInEveryForm)
{
    const pf::ArchiveClassList classes = archiveTestClasses();
    for (const auto& c : archiveFixtureCases()) {
        // The expected object is built straight from the fixture value, once for the case, and the
        // four encodings are held to it. A difference in byte order or count width therefore shows
        // as a failure of one form while the others pass.
        const pf::Ref<pf::Object> expected = expectedArchivedObject(c.value);
        const std::pair<const char*, QByteArray> forms[] = {
            {"typed stream, little-endian", writeTypedStreamFixture(c.value, false)},
            {"typed stream, big-endian", writeTypedStreamFixture(c.value, true)},
            {"keyed", writeKeyedArchiveFixture(c.value, false)},
            {"keyed, 64-bit counts", writeKeyedArchiveFixture(c.value, true)},
        };
        for (const auto& [form, bytes] : forms) {
            SCOPED_TRACE(std::string(c.name) + ", " + form);
            pf::Ref<pf::Error> error;
            // The reader is chosen from the bytes and not from the form's label, so detection is
            // tested as well: a keyed archive taken for a typed stream would go to the wrong
            // reader and fail the next assertion.
            const bool keyed = pf::isKeyedArchive(bytes);
            pf::Ref<pf::Object> read = keyed ? readKeyed(bytes, classes, &error) : readTyped(bytes, classes, &error);
            // This holds for the "null" case too: a null root has to come back as an object, since
            // an empty reference means failure. The error is tested before use because a failed
            // read might not have set one.
            ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : "");
            EXPECT_TRUE(expected->isEqual(read.get())) << describeArchived(read.get()).toStdString() << "\nexpected "
                                                       << describeArchived(expected.get()).toStdString();
        }
    }
}

TEST(ArchiveReaders, SharedObjectsAreReadOnceAndSharedInBothForms)
{
    // Position 8 is "shared members", whose array holds the string, a dictionary with the string
    // under "key", the string again, and a number.
    const ArchiveFixture shared = archiveFixtureCases()[8].value;
    for (const QByteArray& bytes : {writeTypedStreamFixture(shared), writeKeyedArchiveFixture(shared)}) {
        auto array = pf::dynamicCast<pf::Array>(pf::isKeyedArchive(bytes) ? readKeyed(bytes, archiveTestClasses())
                                                                           : readTyped(bytes, archiveTestClasses()));
        ASSERT_TRUE(array);
        // This is a bare pointer into the array, which owns the dictionary, so it is good only
        // while the array is alive.
        auto* inner = dynamic_cast<pf::Dictionary*>(array->objectAtIndex(1));
        ASSERT_TRUE(inner);
        // These compare pointers, not contents. Two separate strings reading "same" would satisfy
        // isEqual but fail here, which is the point: a reader that decoded the string afresh at
        // each reference would be caught.
        EXPECT_EQ(array->objectAtIndex(0), array->objectAtIndex(2));
        EXPECT_EQ(array->objectAtIndex(0), inner->objectForKey(QStringLiteral("key")));
    }
}

namespace {

// A class of the tests' own: an "i", an object and a "q" in the sequential
// form; it remembers the versions it was asked for.
QList<int64_t> gArchiveTestVersions;

// A sequential archive has no keys, so the decode calls must follow the order in which
// handAssembledTestStyle writes its groups: "i", "@", "q", "Q". Swapping two of them asks for a
// type the stream does not hold at that point.
pf::Ref<pf::Object> decodeArchiveTestStyle(pf::ArchiveDecoder& d)
{
    // The versions are asked for before the nested object is decoded, so these entries come ahead
    // of the one that decodeArchiveTestBase appends. TestUnknown is not in the archive's class
    // chain and stands for the case where no version is found.
    gArchiveTestVersions << d.versionForClassName(QStringLiteral("TestStyle")) << d.versionForClassName(QStringLiteral("TestBase"))
                         << d.versionForClassName(QStringLiteral("TestUnknown"));
    auto out = pf::MutableArray::create();
    out->addObject(pf::num(d.decodeInt()));
    pf::Ref<pf::Object> inner = d.decodeObject();
    // A nil object is recorded as the text "nil", which keeps the later values at their positions
    // and makes a lost inner object visible in the comparison.
    out->addObject(inner ? inner : pf::Ref<pf::Object>(pf::str("nil")));
    out->addObject(pf::numLongLong(d.decodeLongLong()));
    out->addObject(pf::numUnsigned(d.decodeUnsignedLongLong()));
    return out;
}

// One function serves both forms. The sequential archive gives just an integer; the keyed one
// gives an object and then an integer, read without keys, along with the class name under which
// the decoder was called.
pf::Ref<pf::Object> decodeArchiveTestBase(pf::ArchiveDecoder& d)
{
    gArchiveTestVersions << d.versionForClassName(QStringLiteral("TestBase"));
    // The elements of a braced list are evaluated from left to right, so the object is decoded
    // before the integer. That order matters, as values without keys are handed out in turn. The
    // same calls as ordinary function arguments would have no fixed order.
    if (d.allowsKeyedCoding())
        return pf::Array::withObjects({d.decodeObject(), pf::num(d.decodeInt()), pf::str(d.currentClassName())});
    return pf::num(d.decodeInt());
}

pf::ArchiveClassList archiveTestStyleClasses()
{
    return pf::ArchiveClassList::values()
        .add(QStringLiteral("TestStyle"), decodeArchiveTestStyle)
        .add(QStringLiteral("TestBase"), decodeArchiveTestBase);
}

// TestStyle (version 3, superclass TestBase version 2) holding an "i", a
// TestBase object whose class is a reference to the chain written before,
// and 64-bit values in the eight-byte form.
QByteArray handAssembledTestStyle()
{
    TypedStreamFixtureWriter w;
    w.group("@");
    // The chain runs from the class itself up to its root, and each class carries its own version.
    // The different numbers 3 and 2 let the test tell whether a version was looked up for the
    // right class.
    w.beginObject({{"TestStyle", 3}, {"TestBase", 2}, {"NSObject", 0}});
    w.group("i");
    w.integer(-70000);      // a four-byte integer
    w.group("@");
    // This object is opened while the outer one is still open, and it has to be closed before the
    // "q" group. Otherwise that group would belong to the inner object, which reads no more than
    // one integer.
    w.beginObject({{"TestBase", 2}});
    w.group("i");
    w.integer(9);
    w.endObject();
    w.group("q");
    // The value has no bits set in its low 32, so a reader that cut it down to 32 bits would
    // return 0 and not something close to the right answer.
    w.wideInteger(int64_t(1) << 40);
    w.group("Q");
    // Eight bytes of all ones, written as -1 but read as an unsigned value, must give UINT64_MAX.
    // A reader that went through a signed or narrower type on the way could lose this.
    w.wideInteger(-1);
    w.endObject();
    return w.bytes();
}

} // namespace

TEST(ArchiveReaders, ClassChainsKeepEachVersionAndLaterObjectsReferToThem)
{
    // The list is a global that the decoders only append to, and the keyed test below also runs
    // decodeArchiveTestBase. Without clearing it, the result would depend on the order of the
    // tests or on repeated runs.
    gArchiveTestVersions.clear();
    pf::Ref<pf::Error> error;
    auto read = pf::dynamicCast<pf::Array>(readTyped(handAssembledTestStyle(), archiveTestStyleClasses(), &error));
    ASSERT_TRUE(read) << error->localizedDescription().toStdString();
    // The entries 3, 2 and NotFound come from the outer object, and the last 2 from the inner
    // TestBase. That last one shows that an object whose class is given as a reference still finds
    // the version stored with the chain.
    EXPECT_EQ(gArchiveTestVersions, (QList<int64_t>{3, 2, int64_t(pf::NotFound), 2}));
    EXPECT_TRUE(read->isEqual(pf::Array::withObjects({pf::num(-70000), pf::num(9), pf::numLongLong(int64_t(1) << 40),
                                                      pf::numUnsigned(UINT64_MAX)}).get()))
        << read->description().toStdString();
}

TEST(ArchiveReaders, KeyedObjectsReadTheirUnkeyedValuesAndFallBackToAListedSuperclass)
{
    // An object of a class this system does not know, whose superclass it
    // does, with two values written without keys.
    auto str = [](const QString& s) { PlistFixtureNode n; n.text = s; return n; };
    auto integer = [](int64_t v) { PlistFixtureNode n; n.kind = PlistFixtureNode::Kind::Int; n.integer = v; return n; };
    auto uid = [](int64_t v) { PlistFixtureNode n; n.kind = PlistFixtureNode::Kind::UID; n.integer = v; return n; };
    auto array = [](std::vector<PlistFixtureNode> items) { PlistFixtureNode n; n.kind = PlistFixtureNode::Kind::Array; n.items = std::move(items); return n; };
    // Dictionaries take a flat list in which keys and values alternate, so an odd number of items
    // would shift the pairs.
    auto dict = [&](std::vector<PlistFixtureNode> kv) { PlistFixtureNode n; n.kind = PlistFixtureNode::Kind::Dict; n.items = std::move(kv); return n; };
    // UIDs are positions in "$objects", where "$null" is 0. The root is 1; its "$0" is UID 3, the
    // string "first", its "$1" is the number 41 in place, and its class is UID 2. There "$classes"
    // names VXNewerStyle first, which is not listed, then TestBase, which is, so TestBase's
    // decoder gets the object.
    const PlistFixtureNode archive = dict({
        str("$archiver"), str("NSKeyedArchiver"), str("$version"), integer(100000),
        str("$top"), dict({str("root"), uid(1)}),
        str("$objects"), array({str("$null"),
                                dict({str("$0"), uid(3), str("$1"), integer(41), str("$class"), uid(2)}),
                                dict({str("$classname"), str("VXNewerStyle"), str("$classes"),
                                      array({str("VXNewerStyle"), str("TestBase"), str("NSObject")})}),
                                str("first")}),
    });
    pf::Ref<pf::Error> error;
    auto read = readKeyed(writeBinaryPlistFixture(archive), archiveTestStyleClasses(), &error);
    ASSERT_TRUE(read) << error->localizedDescription().toStdString();
    // The last element is the name the decoder was told. It is the superclass that was found in
    // the list, not the class that wrote the object.
    EXPECT_TRUE(read->isEqual(pf::Array::withObjects({pf::str("first"), pf::num(41), pf::str("TestBase")}).get())) << read->description().toStdString();
}

TEST(ArchiveReaders, LengthsAndCountsBeyondThirtyTwoBitsRead)
{
    // A data object of 70000 bytes (its length and array type in four-byte
    // integers) in a typed stream.
    QByteArray big(70000, 'x');
    // One byte that differs at the very end makes the comparison notice data that is shifted or
    // filled in short of its last byte.
    big[69999] = 'y';
    auto data = pf::dynamicCast<pf::Data>(readTyped(writeTypedStreamFixture(ArchiveFixture::bytes(big)), pf::ArchiveClassList::values()));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bytes(), big);

    // A property list whose counts, offsets, references and integers are all
    // eight bytes wide, with a 16-byte integer for an unsigned value.
    PlistFixtureNode list;
    list.kind = PlistFixtureNode::Kind::Array;
    // Twenty items are more than the low half of the array's marker byte can count, so the count
    // has to be written as a separate integer. The values start at 2 to the power 40, beyond 32
    // bits.
    for (int i = 0; i < 20; ++i) {
        PlistFixtureNode n;
        n.kind = PlistFixtureNode::Kind::Int;
        n.integer = (int64_t(1) << 40) + i;
        list.items.push_back(n);
    }
    QByteArray bytes = writeBinaryPlistFixture(list, true);
    pf::Ref<pf::Error> error;
    auto array = pf::dynamicCast<pf::Array>(pf::readBinaryPropertyList(bytes, &error));
    ASSERT_TRUE(array) << error->localizedDescription().toStdString();
    ASSERT_EQ(array->count(), 20u);
    EXPECT_EQ(pf::dynamicCast<pf::Number>(pf::Ref<pf::Object>(array->objectAtIndex(19)))->longLongValue(), (int64_t(1) << 40) + 19);

    // Built by hand. The header takes bytes 0 to 7 and the marker 0x14 at 8 announces a 16-byte
    // integer: eight zero bytes, then eight of 0xFF, up to byte 24. The offset table at 25 (0x19)
    // is the single byte 8. The 32-byte trailer follows: six zeros, offset and reference sizes of
    // 1, one object, object 0 on top, and the table's position.
    const QByteArray sixteen = QByteArray("bplist00\x14", 9) + QByteArray(8, '\0') + QByteArray(8, '\xFF') + QByteArray("\x08", 1)
                             + QByteArray(6, '\0') + QByteArray("\x01\x01", 2) + QByteArray(7, '\0') + QByteArray("\x01", 1)
                             + QByteArray(8, '\0') + QByteArray(7, '\0') + QByteArray("\x19", 1);
    auto number = pf::dynamicCast<pf::Number>(pf::readBinaryPropertyList(sixteen, &error));
    ASSERT_TRUE(number) << error->localizedDescription().toStdString();
    EXPECT_EQ(number->unsignedLongLongValue(), UINT64_MAX);
}

namespace {

// The start of the name is more than a label: "keyed" and "property list" choose the reader in the
// test, and anything else goes to the typed stream reader.
struct DamagedArchiveCase {
    const char* name;
    QByteArray bytes;
    pf::ArchiveErrorCode code;
    // A part of the error's description, not the whole of it. It holds the offending number or
    // class name where there is one, so the right code given for the wrong reason still fails.
    const char* text;
};

// The writer does not insist on finished objects: a body may leave out endObject, and the bytes
// simply stop there. Several damaged cases depend on this.
QByteArray typedStreamWith(const std::function<void(TypedStreamFixtureWriter&)>& body)
{
    TypedStreamFixtureWriter w;
    body(w);
    return w.bytes();
}

// Every level is an array of one element, and none of them is closed. The reader is expected to
// give up at its depth limit long before the input runs out, so the missing ends must not come
// into play.
QByteArray nestedTypedArrays(int depth)
{
    return typedStreamWith([&](TypedStreamFixtureWriter& w) {
        w.group("@");
        for (int i = 0; i < depth; ++i) {
            w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
            w.group("i");
            w.integer(1);
            w.group("@");
        }
        w.nil();
    });
}

// A property list from raw object bytes: two-byte offsets and one-byte
// references, object 0 on top.
QByteArray plistOfObjects(const std::vector<QByteArray>& objects, uint64_t countOverride = 0)
{
    // Appends the lowest width bytes of the value with the most significant first, as the format
    // wants them: 10 in two bytes gives 00 0A.
    const auto bigEndian = [](QByteArray& out, uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray out = "bplist00";
    QByteArray offsets;
    for (const QByteArray& o : objects) {
        // The offset is taken before the object is appended, so it points at the marker byte. For
        // the single object A1 00 the offset is 8, right after the header, and the table starts at
        // 10.
        bigEndian(offsets, uint64_t(out.size()), 2);
        out.append(o);
    }
    const uint64_t tableOffset = uint64_t(out.size());
    out.append(offsets);
    // The trailer must be exactly 32 bytes, since it is found by counting back from the end: six
    // zeros, the two sizes, and three eight-byte numbers for the object count, the top object and
    // the table's position.
    out.append(QByteArray(6, '\0'));
    out.append("\x02\x01", 2);
    // Zero means the true count, so a list that claims to have no objects cannot be made this way.
    // Another value is written as it is, while the table keeps its real entries.
    bigEndian(out, countOverride ? countOverride : objects.size(), 8);
    bigEndian(out, 0, 8);
    bigEndian(out, tableOffset, 8);
    return out;
}

PlistFixtureNode keyedArrayChain(int depth)
{
    // Object n is an NSArray holding object n + 1; the last holds nothing.
    auto node = [](PlistFixtureNode::Kind k) { PlistFixtureNode n; n.kind = k; return n; };
    PlistFixtureNode objects = node(PlistFixtureNode::Kind::Array);
    PlistFixtureNode null;
    null.text = "$null";
    objects.items.push_back(null);
    // The class dictionary has a "$classname" but no "$classes", so the class has to be found by
    // that name alone, with no superclass to fall back on.
    PlistFixtureNode classDict = node(PlistFixtureNode::Kind::Dict);
    PlistFixtureNode key;
    key.text = "$classname";
    PlistFixtureNode name;
    name.text = "NSArray";
    classDict.items = {key, name};
    objects.items.push_back(classDict);   // UID 1
    // Array i has UID i + 2, as "$null" and the class dictionary take 0 and 1, and its member is
    // UID i + 3. With a depth of 3 the arrays are 2, 3 and 4: 2 holds 3, 3 holds 4, and 4 is
    // empty.
    for (int i = 0; i < depth; ++i) {
        PlistFixtureNode members = node(PlistFixtureNode::Kind::Array);
        if (i + 1 < depth) {
            PlistFixtureNode uid = node(PlistFixtureNode::Kind::UID);
            uid.integer = depth > 1 ? i + 3 : 2;
            members.items.push_back(uid);
        }
        PlistFixtureNode object = node(PlistFixtureNode::Kind::Dict);
        PlistFixtureNode k1, k2;
        k1.text = "NS.objects";
        k2.text = "$class";
        PlistFixtureNode classUID = node(PlistFixtureNode::Kind::UID);
        classUID.integer = 1;
        object.items = {k1, members, k2, classUID};
        objects.items.push_back(object);
    }
    PlistFixtureNode top = node(PlistFixtureNode::Kind::Dict);
    PlistFixtureNode a, an, t, root, o;
    a.text = "$archiver";
    an.text = "NSKeyedArchiver";
    t.text = "$top";
    root.text = "root";
    o.text = "$objects";
    PlistFixtureNode rootDict = node(PlistFixtureNode::Kind::Dict);
    PlistFixtureNode rootUID = node(PlistFixtureNode::Kind::UID);
    rootUID.integer = 2;
    rootDict.items = {root, rootUID};
    // The order is relied on elsewhere: damagedArchiveCases reaches "$objects" as item 5 of this
    // dictionary.
    top.items = {a, an, t, rootDict, o, objects};
    return top;
}

std::vector<DamagedArchiveCase> damagedArchiveCases()
{
    using Code = pf::ArchiveErrorCode;
    // A chain of one array is a sound archive with an empty root at UID 2. It becomes cyclic
    // through the single reference added below.
    PlistFixtureNode selfReferring = keyedArrayChain(1);
    // The one array refers to itself.
    PlistFixtureNode uid;
    uid.kind = PlistFixtureNode::Kind::UID;
    uid.integer = 2;
    // The path goes from item 5, the "$objects" array, to its item 2, the one NSArray, and then to
    // item 1, the value of "NS.objects". Adding UID 2 there makes the array its own member.
    selfReferring.items[5].items[2].items[1].items.push_back(uid);
    // The first two typed streams spoil one thing in the header each: the signature ends in "s"
    // where "d" belongs, or the leading version byte is 3. They must fail differently, as
    // Malformed and as Unsupported.
    return {
        {"typed stream: not a typed stream", "\x04\x0bstreamtypes\x81\xe8\x03", Code::Malformed, "not a typed stream"},
        {"typed stream: an old streamer version", "\x03\x0bstreamtyped", Code::Unsupported, "version 3"},
        {"typed stream: an array that contains itself", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             // The label is handed out when the object is opened, so it can be referred to before
             // the object is complete. The reader then meets a reference to an array that it is
             // still filling.
             const int self = w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
             w.group("i");
             w.integer(1);
             w.group("@");
             w.reference(self);
             w.endObject();
         }), Code::Cyclic, "refers to an object that contains it"},
        {"typed stream: nested too deeply", nestedTypedArrays(400), Code::TooDeep, "more than 200 levels"},
        {"typed stream: a data length beyond the input", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSData", 0}, {"NSObject", 0}});
             w.group("i");
             // The length and the array type agree with each other, so the mismatch lies purely
             // between the claim and the one byte that follows. The error must come from comparing
             // the claim with the input that is left.
             w.integer(2000000000);
             w.group("[2000000000c]");
             w.rawByte(1);
         }), Code::Truncated, "2000000000 bytes where"},
        {"typed stream: an array count beyond the input", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
             w.group("*");
             // The type text and the group's type are the same, as they are for a sound boxed
             // value. The count does not fit in 32 bits, so a reader that narrowed it would report
             // another number than the one expected.
             w.cString("[999999999999{ii}]");
             w.group("[999999999999{ii}]");
             w.integer(1);
         }), Code::Truncated, "999999999999 elements"},
        {"typed stream: a class that is not listed", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSEvilThing", 0}, {"NSObject", 0}});
             w.endObject();
         }), Code::ClassNotAllowed, "class \"NSEvilThing\", which is not read here"},
        {"typed stream: a value of another type", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
             // An array reads its count as an "i" first, so a group of type "f" in that place has
             // to be refused by its type, whatever value follows.
             w.group("f");
             w.integer(1);
         }), Code::TypeMismatch, "type \"i\" were asked for where the archive holds \"f\""},
        {"typed stream: more values than the class reads", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSString", 1}, {"NSObject", 0}});
             w.group("+");
             w.unsharedString("a");
             // The string is complete at this point. The extra integer before the object's end
             // would put later values out of step if it were passed over in silence, so it counts
             // as an error.
             w.group("i");
             w.integer(1);
             w.endObject();
         }), Code::TypeMismatch, "more values than its class read"},
        {"typed stream: a reference to nothing read yet", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.reference(40);
         }), Code::Malformed, "entry 40 of 0"},
        {"property list: not a property list", QByteArray(64, 'x'), Code::Malformed, "not a binary property list"},
        {"property list: an array that contains itself", plistOfObjects({QByteArray("\xA1\x00", 2)}), Code::Cyclic, "contains itself"},
        {"property list: nested too deeply", [] {
             std::vector<QByteArray> objects;
             // Array i refers to object i + 1, and the last one, 249, is empty. The number 250 is
             // above the limit of 200 levels and still below 256, so the references fit in one
             // byte.
             for (int i = 0; i < 250; ++i)
                 objects.push_back(i + 1 < 250 ? QByteArray("\xA1", 1) + char(i + 1) : QByteArray("\xA0", 1));
             return plistOfObjects(objects);
         }(), Code::TooDeep, "more than 200 levels"},
        {"property list: a 64-bit data length", plistOfObjects({QByteArray("\x4F\x13\x40\x00\x00\x00\x00\x00\x00\x00xx", 12)}),
         Code::Truncated, "data of 4611686018427387904 bytes"},
        {"property list: a 64-bit dictionary count", plistOfObjects({QByteArray("\xDF\x13\x10\x00\x00\x00\x00\x00\x00\x00", 10)}),
         Code::Truncated, "a dictionary of 1152921504606846976 items"},
        {"property list: an object count beyond the offset table", plistOfObjects({QByteArray("\x08", 1)}, uint64_t(1) << 61),
         Code::Truncated, "offset table of 2305843009213693952 entries"},
        {"property list: a reference past the objects", plistOfObjects({QByteArray("\xA1\x07", 2)}), Code::Malformed, "object 7 of 1"},
        {"keyed archive: an object that contains itself", writeBinaryPlistFixture(selfReferring), Code::Cyclic, "refers to itself"},
        {"keyed archive: nested too deeply", writeBinaryPlistFixture(keyedArrayChain(300)), Code::TooDeep, "more than 200 levels"},
        {"keyed archive: a class that is not listed", [] {
             QByteArray ok = writeKeyedArchiveFixture(ArchiveFixture::array({}));
             // The two names have the same length, seven letters, so the offsets in the property
             // list stay right and the only damage is the unknown class name.
             return ok.replace("NSArray", "NSEvilX");
         }(), Code::ClassNotAllowed, "class \"NSEvilX\", which is not read here"},
    };
}

} // namespace

TEST(ArchiveReaders, DamagedArchivesFailWithAClearError)
{
    const pf::ArchiveClassList classes = archiveTestClasses();
    for (const auto& c : damagedArchiveCases()) {
        SCOPED_TRACE(c.name);
        pf::Ref<pf::Error> error;
        // Property lists are read directly, without the layer that turns them into objects, so
        // their cases check the errors of the lower reader and need no class list.
        const bool keyed = QByteArray(c.name).startsWith("keyed");
        const bool plist = QByteArray(c.name).startsWith("property list");
        pf::Ref<pf::Object> read = keyed ? readKeyed(c.bytes, classes, &error)
                                 : plist ? pf::readBinaryPropertyList(c.bytes, &error)
                                         : readTyped(c.bytes, classes, &error);
        EXPECT_FALSE(read) << describeArchived(read.get()).toStdString();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), pf::ArchiveErrorDomain);
        // The error's code is a plain integer, so the enumerator is converted before comparing.
        // Codes have a meaning only within their domain, which is why that is checked first.
        EXPECT_EQ(error->code(), int64_t(c.code)) << error->localizedDescription().toStdString();
        EXPECT_TRUE(error->localizedDescription().contains(QLatin1String(c.text))) << error->localizedDescription().toStdString();
    }
}

TEST(ArchiveReaders, EveryCutOfAnArchiveFails)
{
    const pf::ArchiveClassList classes = archiveTestClasses();
    const ArchiveFixture value = archiveFixtureCases()[4].value;   // attributed runs
    const QByteArray typed = writeTypedStreamFixture(value);
    // The loop stops before the full size, as the complete archive must succeed. It starts at
    // zero, so empty input is covered, and that too has to be reported as Truncated rather than as
    // something that is not a typed stream.
    for (qsizetype n = 0; n < typed.size(); ++n) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(readTyped(typed.left(n), classes, &error)) << n;
        ASSERT_TRUE(error) << n;
        EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::Truncated)) << n << ": " << error->localizedDescription().toStdString();
    }
    const QByteArray keyed = writeKeyedArchiveFixture(value);
    // The exact code is not checked here. A property list is read from the trailer at its end, so
    // a cut makes 32 other bytes pass for the trailer, and the error depends on what those bytes
    // happen to say.
    for (qsizetype n = 0; n < keyed.size(); ++n) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(readKeyed(keyed.left(n), classes, &error)) << n;
        ASSERT_TRUE(error) << n;
        EXPECT_EQ(error->domain(), pf::ArchiveErrorDomain);
    }
}

namespace {

// A keyed archive whose root is object 1 of the given "$objects" (after "$null").
QByteArray keyedArchiveOfObjects(std::vector<PlistFixtureNode> objects)
{
    // With "$null" put in front, callers count from one: the first object they pass is UID 1, the
    // root, the second is UID 2, and so on. The UIDs in the cases below are written on that basis.
    objects.insert(objects.begin(), plistFixtureString("$null"));
    return writeBinaryPlistFixture(plistFixtureDict({{"$archiver", plistFixtureString("NSKeyedArchiver")},
                                                     {"$version", plistFixtureInt(100000)},
                                                     {"$top", plistFixtureDict({{"root", plistFixtureUID(1)}})},
                                                     {"$objects", plistFixtureArray(std::move(objects))}}));
}

PlistFixtureNode keyedClassOf(const char* name)
{
    return plistFixtureDict({{"$classname", plistFixtureString(name)},
                             {"$classes", plistFixtureArray({plistFixtureString(name), plistFixtureString("NSObject")})}});
}

// The caller gives the position of the class in "$objects", and it may come later in the list than
// the object. The "$class" entry is added last.
PlistFixtureNode keyedObjectOf(int64_t classUID, std::vector<std::pair<QString, PlistFixtureNode>> entries)
{
    entries.emplace_back("$class", plistFixtureUID(classUID));
    return plistFixtureDict(std::move(entries));
}

// The length of 15 is the 8-byte PNG signature and the 7 characters of "-image-"; the "[15c]"
// group below has to match it. There is no real picture behind the signature, so the tests need
// the bytes to be kept, not decoded.
const QByteArray kArchiveTestPNG("\x89PNG\r\n\x1a\n-image-", 15);

struct ValueClassCase {
    const char* name;
    QByteArray bytes;
    pf::Ref<pf::Object> expected;
};

// The expected values do not depend on the archive form, so the same classes can be checked in
// either. In the keyed rect case the text holds "4e1", which must be read as 40: geometry in text
// form may use exponents.
std::vector<ValueClassCase> valueClassCases()
{
    using pf::Value;
    return {
        {"typed stream: a boxed point", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
             w.group("*");
             // A boxed value stores its type twice, once as text for the reader to learn and once
             // as the type of the group that holds the numbers. The two have to agree, or the
             // values would be asked for under the wrong type.
             w.cString("{_NSPoint=ff}");
             w.group("{_NSPoint=ff}");
             w.real(1.5, false);
             w.real(-2, false);
             w.endObject();
         }), Value::withPoint({1.5, -2})},
        {"typed stream: a boxed rect", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
             w.group("*");
             w.cString("{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
             w.group("{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
             // The nested structs are flattened into four floats in the order x, y, width, height.
             for (double v : {1.0, 2.0, 30.5, 40.0})
                 w.real(v, false);
             w.endObject();
         }), Value::withRect({{1, 2}, {30.5, 40}})},
        {"keyed: a boxed rect and a range (geometry as text)", keyedArchiveOfObjects({
             keyedObjectOf(2, {{"NS.objects", plistFixtureArray({plistFixtureUID(3), plistFixtureUID(5)})}}),
             keyedClassOf("NSArray"),
             keyedObjectOf(4, {{"NS.special", plistFixtureInt(3)}, {"NS.rectval", plistFixtureString("{{1, 2}, {30.5, 4e1}}")}}),
             keyedClassOf("NSValue"),
             keyedObjectOf(4, {{"NS.special", plistFixtureInt(4)}, {"NS.rangeval.location", plistFixtureInt(7)},
                               {"NS.rangeval.length", plistFixtureInt(3)}}),
         }), pf::Array::withObjects({Value::withRect({{1, 2}, {30.5, 40}}), Value::withRange({7, 3})})},
        {"typed stream: an image keeps its first file representation", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSImage", 0}, {"NSObject", 0}});
             w.group("i");
             w.integer(0);
             w.group("@");
             w.beginObject({{"NSBitmapImageRep", 0}, {"NSImageRep", 0}, {"NSObject", 0}});
             w.group("i");
             w.integer(4);
             w.group("[4c]");
             // A block that is no image comes before the PNG one. The expected image holds only
             // the PNG bytes, so the reader has to pass over this block and not take the first
             // data it finds.
             for (char c : QByteArray("junk"))
                 w.rawByte(uint8_t(c));
             w.group("[15c]");
             for (char c : kArchiveTestPNG)
                 w.rawByte(uint8_t(c));
             w.endObject();
             w.endObject();
         }), pf::make<pf::ArchivedImage>(kArchiveTestPNG, QStringLiteral("png"))},
        {"keyed: an image keeps its first file representation", keyedArchiveOfObjects({
             keyedObjectOf(2, {{"NSReps", plistFixtureUID(3)}, {"NSSize", plistFixtureString("{10, 10}")}}),
             keyedClassOf("NSImage"),
             keyedObjectOf(4, {{"NSTIFFRepresentation", plistFixtureData(kArchiveTestPNG)}}),
             keyedClassOf("NSBitmapImageRep"),
         }), pf::make<pf::ArchivedImage>(kArchiveTestPNG, QStringLiteral("png"))},
        {"typed stream: print settings are their attributes, the printer none", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSPrintInfo", 1}, {"NSObject", 0}});
             w.group("@");
             w.beginObject({{"NSMutableDictionary", 0}, {"NSDictionary", 0}, {"NSObject", 0}});
             w.group("i");
             w.integer(2);
             for (const char* key : {"NSPrinter", "NSCopies"}) {
                 w.group("@");
                 w.beginObject({{"NSString", 1}});
                 w.group("+");
                 w.unsharedString(key);
                 w.endObject();
                 w.group("@");
                 // The printer's two nil members are read, but the object has no value of its own
                 // here. It turns up as a Null under its key, so the dictionary keeps both
                 // entries.
                 if (QByteArray(key) == "NSPrinter") {
                     w.beginObject({{"NSPrinter", 0}, {"NSObject", 0}});
                     w.group("@@");
                     w.nil();
                     w.nil();
                 } else {
                     w.beginObject({{"NSNumber", 0}, {"NSValue", 0}});
                     w.group("*");
                     w.cString("i");
                     w.group("i");
                     w.integer(2);
                 }
                 w.endObject();
             }
             w.endObject();
             // This value follows the attributes and does not show in the result. It still has to
             // be read, because values left over at an object's end are an error.
             w.group("c");
             w.rawByte(1);
             w.endObject();
         }), pf::Dictionary::withStringKeys({{"NSPrinter", pf::Null::null()}, {"NSCopies", pf::num(2)}})},
        {"keyed: print settings are their attributes", keyedArchiveOfObjects({
             keyedObjectOf(2, {{"NSAttributes", plistFixtureUID(3)}}),
             keyedClassOf("NSPrintInfo"),
             keyedObjectOf(6, {{"NS.keys", plistFixtureArray({plistFixtureUID(4)})}, {"NS.objects", plistFixtureArray({plistFixtureUID(5)})}}),
             plistFixtureString("NSCopies"),
             plistFixtureInt(3),
             keyedClassOf("NSMutableDictionary"),
         }), pf::Dictionary::withStringKeys({{"NSCopies", pf::num(3)}})},
        {"typed stream: a named colour", typedStreamWith([](TypedStreamFixtureWriter& w) {
             w.group("@");
             w.beginObject({{"NSColor", 0}, {"NSObject", 0}});
             w.group("c");
             w.rawByte(6);
             // One type group covers three objects in a row: the two name strings and the fallback
             // colour opened below. No further "@" groups are written between them.
             w.group("@@@");
             for (const char* s : {"System", "textColor"}) {
                 w.beginObject({{"NSString", 1}, {"NSObject", 0}});
                 w.group("+");
                 w.unsharedString(s);
                 w.endObject();
             }
             // The fallback colour sits inside the named one and uses the same class. Its kind
             // byte and its two floats give the CalibratedWhite colour that the expected value
             // carries as its last argument.
             w.beginObject({{"NSColor", 0}});
             w.group("c");
             w.rawByte(3);
             w.group("ff");
             w.real(0, false);
             w.real(1, false);
             w.endObject();
             w.endObject();
         }), pf::make<pf::ArchivedColor>(pf::ArchivedColor::Model::Named, std::vector<double>{}, "System", "textColor",
                                         pf::make<pf::ArchivedColor>(pf::ArchivedColor::Model::CalibratedWhite, std::vector<double>{0, 1}))},
        {"keyed: a mutable string and mutable data", keyedArchiveOfObjects({
             keyedObjectOf(2, {{"NS.objects", plistFixtureArray({plistFixtureUID(3), plistFixtureUID(5)})}}),
             keyedClassOf("NSArray"),
             keyedObjectOf(4, {{"NS.string", plistFixtureString("text")}}),
             keyedClassOf("NSMutableString"),
             keyedObjectOf(6, {{"NS.data", plistFixtureData("ab")}}),
             keyedClassOf("NSMutableData"),
         }), pf::Array::withObjects({pf::str("text"), pf::data("ab")})},
    };
}

} // namespace

TEST(ArchiveReaders, ValueClassesReadInBothForms)
{
    const std::vector<ValueClassCase> cases = valueClassCases();
    // Image and print settings classes are added for this test alone, since the shared list does
    // not hold them and their cases would otherwise fail as not allowed.
    const pf::ArchiveClassList classes = archiveTestClasses().add(pf::ArchiveClassList::images()).add(pf::ArchiveClassList::printInfo());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<pf::Error> error;
        pf::Ref<pf::Object> read = pf::isKeyedArchive(c.bytes) ? readKeyed(c.bytes, classes, &error) : readTyped(c.bytes, classes, &error);
        ASSERT_TRUE(read) << error->localizedDescription().toStdString();
        EXPECT_TRUE(c.expected->isEqual(read.get())) << describeArchived(read.get()).toStdString();
    }
}
