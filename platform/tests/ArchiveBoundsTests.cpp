// Hostile archives whose few bytes stand for an enormous amount of work: in a
// typed stream, arrays of empty arrays (values that take no bytes); in a
// keyed archive, one list held twice by another, again and again. Each must
// fail or finish after work in proportion to its length; the tests count the
// values made or visited rather than time them.

#include "platform/testing/ArchiveFixtureWriter.h"

#include "pf/ArchiveDecoder.h"
#include "pf/ArchivedObjects.h"
#include "pf/BinaryPropertyList.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What follows an archive's root is not read, but it lets an array claim as
// many elements as bytes remain.
const QByteArray kBytesAfterTheRoot(1000, '\0');

// A font whose trailing values, which the font's reader passes over, are
// one group of the given type holding no bytes of its own.
QByteArray fontPassingOverGroup(const QByteArray& type)
{
    TypedStreamFixtureWriter w;
    w.group("@");
    w.beginObject({{"NSFont", 21}, {"NSObject", 0}});
    w.group("@");
    w.beginObject({{"NSString", 1}, {"NSObject", 0}});
    w.group("+");
    w.unsharedString("Times");
    w.endObject();
    w.group("f");
    w.real(12, false);
    w.group(type);
    w.endObject();
    return w.bytes() + kBytesAfterTheRoot;
}

// A boxed value of the given type, which its reader makes (not passes over).
QByteArray boxedValueOfType(const QByteArray& type)
{
    TypedStreamFixtureWriter w;
    w.group("@");
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.group("*");
    w.cString(type);
    w.group(type);
    w.endObject();
    return w.bytes() + kBytesAfterTheRoot;
}

struct BytelessArrayCase {
    const char* name;
    QByteArray archive;
    const char* failure;   // none: the archive reads
};

} // namespace

TEST(ArchiveBounds, ValuesThatTakeNoBytesAreBoundedByTheArchiveLength)
{
    const BytelessArrayCase cases[] = {
        {"a few empty arrays passed over", fontPassingOverGroup("[3[0c]]"), nullptr},
        {"structures of empty arrays passed over", fontPassingOverGroup("[2{[0i][0c]}]"), nullptr},
        // 300 × 300 values from no bytes; nested deeper, such arrays reached
        // billions of values from a few kilobytes.
        {"arrays of arrays of empty arrays passed over", fontPassingOverGroup("[300[300[0c]]]"),
         "arrays of 90300 values that take no bytes"},
        {"arrays of empty arrays made", boxedValueOfType("[300[300[0i]]]"), "arrays of 90300 values that take no bytes"},
        {"an array of empty structures made", boxedValueOfType("[900{[0c][0c]}]"), "arrays of 2700 values that take no bytes"},
    };
    const pf::ArchiveClassList classes = pf::ArchiveClassList::fonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<pf::Error> error;
        pf::Ref<pf::Object> read = pf::unarchiveSequentialArchive(c.archive, classes, &error);
        if (!c.failure) {
            EXPECT_TRUE(dynamic_cast<pf::ArchivedFont*>(read.get()));
            EXPECT_FALSE(error);
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::Malformed));
        EXPECT_TRUE(error->localizedDescription().contains(QLatin1String(c.failure))) << error->localizedDescription().toStdString();
    }
}

namespace {

// A binary property list assembled object by object, so that one object can
// be referred to from many places (one-byte references, two-byte offsets).
class SharedPlistBuilder {
public:
    int add(const QByteArray& object)
    {
        objects_.push_back(object);
        return int(objects_.size()) - 1;
    }
    // ASCII strings and data of fewer than 15 bytes keep their length in the marker.
    int string(const QByteArray& s)
    {
        if (s.size() < 15)
            return add(char(0x50 | s.size()) + s);
        return add(QByteArray("\x5F\x10", 2) + char(s.size()) + s);
    }
    int data(const QByteArray& d) { return add(char(0x40 | d.size()) + d); }
    int uid(int n) { return add(QByteArray(1, char(0x80)) + char(n)); }
    int array(const std::vector<int>& members)
    {
        QByteArray o(1, char(0xA0 | members.size()));
        for (int m : members)
            o.append(char(m));
        return add(o);
    }
    int dictionary(const std::vector<std::pair<int, int>>& entries)
    {
        QByteArray o(1, char(0xD0 | entries.size()));
        for (const auto& entry : entries)
            o.append(char(entry.first));
        for (const auto& entry : entries)
            o.append(char(entry.second));
        return add(o);
    }
    QByteArray bytes(int top) const
    {
        QByteArray out = "bplist00";
        QByteArray offsets;
        for (const QByteArray& o : objects_) {
            appendBigEndian(offsets, uint64_t(out.size()), 2);
            out.append(o);
        }
        const auto tableOffset = uint64_t(out.size());
        out.append(offsets);
        out.append(QByteArray(6, '\0'));
        out.append("\x02\x01", 2);
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, uint64_t(top), 8);
        appendBigEndian(out, tableOffset, 8);
        return out;
    }

private:
    static void appendBigEndian(QByteArray& out, uint64_t v, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }
    std::vector<QByteArray> objects_;
};

// A list holding the same list twice, `depth` times over, down to one data
// object: 2^depth paths lead to that data.
int doublingLists(SharedPlistBuilder& p, int depth)
{
    int list = p.array({p.data("image")});
    for (int i = 0; i < depth; ++i)
        list = p.array({list, list});
    return list;
}

// A keyed archive of one "BoundsWalker" whose "lists" are doubling lists.
QByteArray keyedArchiveOfDoublingLists(int depth)
{
    SharedPlistBuilder p;
    const int list = doublingLists(p, depth);
    const int classDescription = p.dictionary({{p.string("$classname"), p.string("BoundsWalker")}});
    const int walker = p.dictionary({{p.string("$class"), p.uid(2)}, {p.string("lists"), list}});
    const int objects = p.array({p.string("$null"), walker, classDescription});
    const int top = p.dictionary({{p.string("$archiver"), p.string("NSKeyedArchiver")},
                                  {p.string("$top"), p.dictionary({{p.string("root"), p.uid(1)}})},
                                  {p.string("$objects"), objects}});
    return p.bytes(top);
}

// Answers how many byte buffers a walk of the object's values met.
pf::Ref<pf::Object> decodeBoundsWalker(pf::ArchiveDecoder& d)
{
    return pf::numLongLong(int64_t(d.collectRemainingBytes().size()));
}

} // namespace

TEST(ArchiveBounds, KeyedWalksEnterASharedListOnce)
{
    const pf::ArchiveClassList classes = pf::ArchiveClassList().add(QStringLiteral("BoundsWalker"), decodeBoundsWalker);
    for (int depth : {0, 1, 12}) {
        SCOPED_TRACE(depth);
        pf::Ref<pf::Error> error;
        pf::Ref<pf::Object> read = pf::unarchiveKeyedArchive(keyedArchiveOfDoublingLists(depth), classes, &error);
        ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : "");
        // The one data object, met once however many paths lead to it.
        EXPECT_EQ(dynamic_cast<pf::Number*>(read.get())->longLongValue(), 1);
    }
}

TEST(ArchiveBounds, SetMembersAndDictionaryKeysAreNoContainers)
{
    // Hashing doubling lists 40 levels deep would never end; 12 are enough
    // to show that they are refused.
    struct Case {
        const char* name;
        std::function<int(SharedPlistBuilder&, int lists)> top;
        const char* failure;
    };
    const Case cases[] = {
        {"a set", [](SharedPlistBuilder& p, int lists) { return p.add(QByteArray(1, char(0xC1)) + char(lists)); },
         "a set member that is a container"},
        {"a dictionary", [](SharedPlistBuilder& p, int lists) { return p.dictionary({{lists, p.string("value")}}); },
         "a dictionary key that is a container"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedPlistBuilder p;
        const int top = c.top(p, doublingLists(p, 12));
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(pf::readBinaryPropertyList(p.bytes(top), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::Malformed));
        EXPECT_TRUE(error->localizedDescription().contains(QLatin1String(c.failure))) << error->localizedDescription().toStdString();
    }
}
