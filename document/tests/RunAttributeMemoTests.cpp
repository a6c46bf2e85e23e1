#include "document/format/VXTarsinXMLAttributeMemo.h"
#include "document/format/VXTarsinXMLRunAttributeMemo.h"
#include "document/format/VXTarsinXMLStartTag.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLBuffer.h"

#include "pf/Error.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

pf::Ref<pf::MutableDictionary> runSet(std::initializer_list<std::pair<const char*, int>> entries)
{
    auto set = pf::MutableDictionary::create();
    for (const auto& [key, value] : entries)
        set->setObjectForKey(pf::Number::withInt(value), key);
    return set;
}

} // namespace

// A kept set stands in for a new one only when writing either gives the same
// bytes: the same keys in the same order with equal values.
TEST(RunAttributeMemo, SetsAreAlikeOnlyWithTheSameKeysInTheSameOrder)
{
    struct Case {
        const char* what;
        pf::Ref<pf::MutableDictionary> other;
        bool alike;
    };
    const auto base = runSet({{"style", 1}, {"lang", 2}});
    const Case cases[] = {
        {"equal values, separate objects", runSet({{"style", 1}, {"lang", 2}}), true},
        {"the same keys in another order", runSet({{"lang", 2}, {"style", 1}}), false},
        {"a value differs", runSet({{"style", 1}, {"lang", 3}}), false},
        {"a key more", runSet({{"style", 1}, {"lang", 2}, {"dir", 0}}), false},
        {"a key fewer", runSet({{"style", 1}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXTarsinXMLRunAttributeMemo::alike(base.get(), c.other.get()), c.alike) << c.what;
}

TEST(RunAttributeMemo, KeptSetsAreSharedWhileAlikeAndMergedOnce)
{
    VXTarsinXMLRunAttributeMemo memo;
    auto span = runSet({{"style", 1}, {"lang", 2}});
    const pf::Ref<pf::Dictionary> first = memo.frozenSpan(span.get());
    EXPECT_EQ(memo.frozenSpan(runSet({{"style", 1}, {"lang", 2}}).get()), first);
    // The kept copy does not follow later changes of the set it was made from.
    span->setObjectForKey(pf::Number::withInt(9), "lang");
    const pf::Ref<pf::Dictionary> changed = memo.frozenSpan(span.get());
    EXPECT_NE(changed, first);
    EXPECT_TRUE(changed->isEqual(span.get()));
    EXPECT_EQ(pf::integerValue(first->objectForKey("lang")), 2);

    const pf::Ref<pf::Dictionary> enclosing = memo.frozenEnclosing(runSet({{"lang", 5}, {"dir", 1}}).get());
    const pf::Ref<pf::Dictionary> merged = memo.merged(changed, enclosing);
    // The enclosing levels win a key, and their keys follow the span's.
    EXPECT_TRUE(VXTarsinXMLRunAttributeMemo::alike(merged.get(), runSet({{"style", 1}, {"lang", 5}, {"dir", 1}}).get()));
    EXPECT_EQ(memo.merged(changed, enclosing), merged);
    EXPECT_EQ(memo.merged(changed, pf::Dictionary::create()), changed);
}

namespace {

pf::Ref<pf::Dictionary> elementAttributes(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto set = pf::MutableDictionary::create();
    for (const auto& [name, value] : entries)
        set->setObjectForKey(pf::str(QString::fromUtf8(value)), name);
    return set->moveToDictionary();
}

} // namespace

// Each reading circumstance keeps its own answer, so texts read with other
// flags in between (a note inside a paragraph) find theirs again; an answer
// is never given for other circumstances or other attributes, and the one
// answered longest ago gives way when more circumstances come than are kept.
TEST(AttributeMemo, EachCircumstanceKeepsItsOwnAnswer)
{
    VXTarsinXMLAttributeMemo memo;
    const auto span = elementAttributes({{"style", "cs-0"}, {"lang", "tl-0"}});
    std::vector<pf::Ref<pf::Dictionary>> made;
    for (int64_t circumstances = 0; circumstances < int64_t(VXTarsinXMLAttributeMemo::kCircumstances); ++circumstances) {
        made.push_back(runSet({{"made", int(circumstances)}})->moveToDictionary());
        EXPECT_EQ(memo.answer(span.get(), circumstances), nullptr);
        memo.remember(span.get(), circumstances, made.back());
    }
    for (int64_t circumstances : {2, 0, 3, 1, 0}) {
        EXPECT_EQ(memo.answer(span.get(), circumstances), made[size_t(circumstances)].get()) << circumstances;
        EXPECT_EQ(memo.made(), made[size_t(circumstances)]);
    }
    EXPECT_EQ(memo.answer(elementAttributes({{"style", "cs-1"}, {"lang", "tl-0"}}).get(), 0), nullptr);
    EXPECT_EQ(memo.answer(elementAttributes({{"lang", "tl-0"}, {"style", "cs-0"}}).get(), 0), nullptr);
    EXPECT_EQ(memo.answer(elementAttributes({{"style", "cs-0"}}).get(), 0), nullptr);
    EXPECT_EQ(memo.answer(nullptr, 0), nullptr);

    // Circumstances 2 were answered longest ago: a fifth takes their place.
    const auto fifth = runSet({{"made", 9}})->moveToDictionary();
    memo.remember(span.get(), 9, fifth);
    EXPECT_EQ(memo.answer(span.get(), 2), nullptr);
    EXPECT_EQ(memo.answer(span.get(), 9), fifth.get());
    for (int64_t circumstances : {0, 1, 3})
        EXPECT_EQ(memo.answer(span.get(), circumstances), made[size_t(circumstances)].get()) << circumstances;
    // Remembering again for known circumstances replaces their answer only.
    const auto again = runSet({{"made", 10}})->moveToDictionary();
    memo.remember(elementAttributes({{"style", "cs-1"}}).get(), 0, again);
    EXPECT_EQ(memo.answer(span.get(), 0), nullptr);
    EXPECT_EQ(memo.answer(elementAttributes({{"style", "cs-1"}}).get(), 0), again.get());
    EXPECT_EQ(memo.answer(span.get(), 1), made[1].get());
}

// The same immutable set again is answered without comparing; a mutable one
// is compared each time, so that a change made after it was answered counts.
TEST(AttributeMemo, OnlyAnUnchangingSetIsKnownByItsAddress)
{
    VXTarsinXMLAttributeMemo memo;
    const auto made = runSet({{"made", 1}})->moveToDictionary();
    const auto frozen = elementAttributes({{"style", "ps-0"}});
    memo.remember(frozen.get(), 0, made);
    EXPECT_EQ(memo.answer(frozen.get(), 0), made.get());
    EXPECT_EQ(memo.answer(frozen.get(), 0), made.get());

    auto changing = pf::MutableDictionary::create();
    changing->setObjectForKey(pf::str("ps-0"), "style");
    EXPECT_EQ(memo.answer(changing.get(), 0), made.get());
    changing->setObjectForKey(pf::str("ps-1"), "style");
    EXPECT_EQ(memo.answer(changing.get(), 0), nullptr);
    memo.remember(changing.get(), 0, made);
    changing->setObjectForKey(pf::str("ps-2"), "style");
    EXPECT_EQ(memo.answer(changing.get(), 0), nullptr);
}

TEST(AttributeMemo, AttributesWithALongValueAreNotRemembered)
{
    VXTarsinXMLAttributeMemo memo;
    const auto made = runSet({{"made", 1}})->moveToDictionary();
    for (qsizetype length : {VXTarsinXMLAttributeMemo::kLongestKeptValue, VXTarsinXMLAttributeMemo::kLongestKeptValue + 1}) {
        const QString value(length, u'x');
        const auto attributes = elementAttributes({{"style", "ps-0"}, {"x", value.toStdString().c_str()}});
        memo.remember(attributes.get(), 0, made);
        const bool kept = length <= VXTarsinXMLAttributeMemo::kLongestKeptValue;
        EXPECT_EQ(memo.answer(attributes.get(), 0), kept ? made.get() : nullptr) << length;
    }
}

TEST(RunAttributeMemo, SeveralMergesAreKeptAtOnce)
{
    VXTarsinXMLRunAttributeMemo memo;
    const pf::Ref<pf::Dictionary> span = memo.frozenSpan(runSet({{"style", 1}}).get());
    std::vector<pf::Ref<pf::Dictionary>> levels, merges;
    for (int i = 0; i < 3; ++i) {
        levels.push_back(runSet({{"dir", i}})->moveToDictionary());
        merges.push_back(memo.merged(span, levels.back()));
    }
    for (int i : {1, 0, 2, 0})
        EXPECT_EQ(memo.merged(span, levels[size_t(i)]), merges[size_t(i)]) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(VXTarsinXMLRunAttributeMemo::alike(merges[size_t(i)].get(), runSet({{"style", 1}, {"dir", i}}).get()));
}

namespace {

class StartTagScript : public pf::Object, public VXXMLCoding {
public:
    explicit StartTagScript(std::function<void(VXXMLEncoder*)> script) : script_(std::move(script)) {}
    void encodeWithVXXMLCoder(VXXMLEncoder* e) const override { script_(e); }

private:
    std::function<void(VXXMLEncoder*)> script_;
};

std::string startTagRootContent(const std::function<void(VXXMLEncoder*)>& script)
{
    auto archiver = VXXMLArchiver::create();
    archiver->encodeRootObject(pf::make<StartTagScript>(script).get());
    archiver->makeMainBuffer();
    const std::string xml = archiver->detachMainBuffer().toStdString();
    const size_t start = xml.find("<root>") + 6;
    return xml.substr(start, xml.rfind("</root>") - start);
}

} // namespace

// A kept tag is written as it is worked out, then recorded, then given again
// from the bytes of its first recorded writing: all three are the same bytes,
// escaping and numbers included, and a tag of no attributes stays without.
TEST(XMLStartTag, AKeptTagWritesTheSameBytesEachTime)
{
    VXTarsinXMLStartTag kept;
    VXTarsinXMLStartTag bare;
    const auto record = [](VXTarsinXMLStartTag& tag) {
        tag.addString("style", "a'b&<\"");
        tag.addString("name", QString::fromUtf8("caf\u00e9 \u05d0"));
        tag.addInteger("level", -12);
        tag.addFloat("size", 10.5);
    };
    const std::string xml = startTagRootContent([&](VXXMLEncoder* e) {
        for (int i = 0; i < 4; ++i) {
            e->startChildWithTag("p");
            VXTarsinXMLStartTag::write(&kept, e, record);
            e->endChild();
        }
        for (int i = 0; i < 3; ++i) {
            e->startChildWithTag("q");
            VXTarsinXMLStartTag::write(&bare, e, [](VXTarsinXMLStartTag&) {});
            e->endChild();
        }
    });
    const std::string one = "<p style='a&apos;b&amp;&lt;&quot;' name='caf\xc3\xa9 \xd7\x90' level='-12' size='10.5'/>";
    EXPECT_EQ(xml, one + one + one + one + "<q/><q/><q/>");
}

// Given again where no element is open, it fails as writing it afresh does.
TEST(XMLStartTag, AKeptTagOutsideAnElementRaisesAsBefore)
{
    VXTarsinXMLStartTag kept;
    const auto record = [](VXTarsinXMLStartTag& tag) { tag.addString("style", "s"); };
    try {
        startTagRootContent([&](VXXMLEncoder* e) {
            for (int i = 0; i < 3; ++i) {
                e->startChildWithTag("p");
                VXTarsinXMLStartTag::write(&kept, e, record);
                e->endChild();
            }
            e->startChildWithTag("p");
            e->pushString("text");   // the start tag is closed
            VXTarsinXMLStartTag::write(&kept, e, record);
        });
        ADD_FAILURE() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXXMLWriteError);
        EXPECT_EQ(e.reason().toStdString(), "Added string attribute while not inside tag");
    }
}
