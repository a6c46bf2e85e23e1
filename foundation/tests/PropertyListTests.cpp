/*
 * Pins down reading and writing of XML property lists, both in memory and through files. Values
 * are written and read back for equality, hand-written XML stands in for lists from other tools,
 * and malformed text has to yield no object plus an error of the list's own domain. Reading
 * reports failure through the error argument, whereas writing a value the format cannot hold
 * throws.
 */
#include "foundation/plist/VXPropertyList.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

pf::Ref<pf::Object> read(const char* xml, pf::Ref<pf::Error>* error = nullptr)
{
    return VXPropertyListFromData(QByteArray(xml), error);
}

TEST(PropertyList, RoundTripKeepsEveryKindAndTheTextAsItWas)
{
    // The order matters: the checks at the end pick the boolean at index 0 and the 0.1 at index 3.
    auto inner = pf::MutableArray::create();
    inner->addObject(pf::Number::withBool(true));
    inner->addObject(pf::Number::withBool(false));
    // Too large in magnitude for 32 bits, so a reader that narrowed integers would fail here.
    inner->addObject(pf::Number::withLongLong(-9000000000LL));
    inner->addObject(pf::Number::withDouble(0.1));
    auto root = pf::MutableDictionary::create();
    // An XML parser turns a raw carriage return into a newline, and the markup characters would
    // break the document, so equality depends on how the writer escapes both the value and the
    // key.
    root->setObjectForKey(pf::str(QStringLiteral("a <b> & \"c\"\n\ttab\r, Grüße, שלום")), QStringLiteral("text & <key>"));
    root->setObjectForKey(inner, "list");
    QByteArray bytes;
    // 300 bytes run through all 256 byte values, zero included, and then repeat 0 to 43.
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i));
    root->setObjectForKey(pf::data(bytes), "bytes");
    root->setObjectForKey(pf::MutableDictionary::create(), "empty");

    pf::Ref<pf::Error> error;
    auto back = VXPropertyListFromData(VXPropertyListData(root.get()), &error);
    ASSERT_TRUE(back) << error->localizedDescription().toStdString();
    EXPECT_TRUE(back->isEqual(root.get()));
    auto array = dynamic_cast<pf::Array*>(dynamic_cast<pf::Dictionary*>(back.get())->objectForKey("list"));
    ASSERT_TRUE(array);
    // The kind is checked apart from isEqual, so a true that came back as the integer 1 is caught
    // even if the two compare equal.
    EXPECT_EQ(dynamic_cast<pf::Number*>(array->objectAtIndex(0))->kind(), pf::Number::Kind::Bool);
    // Compared exactly, so the written text must carry enough digits to give back the same double.
    EXPECT_EQ(dynamic_cast<pf::Number*>(array->objectAtIndex(3))->doubleValue(), 0.1);
}

TEST(PropertyList, ReadsAFileWrittenByOtherToolsWithDoctypeAndComments)
{
    // The XML declaration has to be the very first thing in the data, so the raw string opens
    // directly with it.
    auto root = read(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//X//DTD PLIST 1.0//EN" "http://example.com/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
	<key>HLTitle</key>
	<string>English</string>
	<key>HLPatterns</key>
	<data>
	/v8AAQ==
	</data>
	<key>When</key>
	<date>2020-01-01T00:00:00Z</date>
</dict>
</plist>)");
    auto dictionary = dynamic_cast<pf::Dictionary*>(root.get());
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(pf::stringValue(dictionary->objectForKey("HLTitle")), QStringLiteral("English"));
    // The text sits between line breaks and tabs, which the reader must skip. The length 4 is
    // given because the third byte is zero and would end a plain C string.
    EXPECT_EQ(pf::dataValue(dictionary->objectForKey("HLPatterns")), QByteArray("\xfe\xff\x00\x01", 4));
    // A date comes back as its text, not as a date object.
    EXPECT_EQ(pf::stringValue(dictionary->objectForKey("When")), QStringLiteral("2020-01-01T00:00:00Z"));
}

TEST(PropertyList, RefusesWhatIsNotAPropertyList)
{
    // The cases without a remark cover an empty document, a key followed by a key, trailing
    // letters after a number, a real and data that do not parse, content inside true, an unknown
    // element, text between array items, an element inside a string and a second plist after the
    // first.
    const char* cases[] = {
        "",
        "<dict></dict>",                                                   // no plist element
        "<plist version=\"1.0\"></plist>",                                 // no value
        "<plist><dict><key>a</key></dict></plist>",                        // key without value
        "<plist><dict><string>a</string></dict></plist>",                  // value without key
        "<plist><dict><key>a</key><key>b</key></dict></plist>",
        "<plist><string>a</string><string>b</string></plist>",             // two root values
        "<plist><integer>12x</integer></plist>",
        "<plist><real>one</real></plist>",
        "<plist><data>!!!</data></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><frobnicate/></plist>",
        "<plist><array>loose text</array></plist>",
        "<plist><string><string/></string></plist>",
        "<plist><array><string>a</string></array>",                        // cut short
        "<plist><string>a</string></plist><plist><string>b</string></plist>",
    };
    for (const char* xml : cases) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(read(xml, &error)) << xml;
        ASSERT_TRUE(error) << xml;
        EXPECT_EQ(error->domain(), VXPropertyListErrorDomain) << xml;
    }
}

TEST(PropertyList, RefusesDeepNestingWithoutExhaustingTheStack)
{
    // None of the arrays is closed, so the data is invalid anyway. What counts is that the call
    // returns: a reader recursing once per level without a limit could run out of stack first.
    QByteArray xml = "<plist>";
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(VXPropertyListFromData(xml, &error));
    EXPECT_TRUE(error);
}

TEST(PropertyList, WritingRefusesValuesItCannotHold)
{
    auto root = pf::MutableDictionary::create();
    // The number is the key here and "v" the value. The dictionary takes such a key, but a key
    // element holds only text, so the writer has to throw.
    root->setObjectForKey(pf::str("v"), pf::Number::withInt(1));
    EXPECT_THROW(VXPropertyListData(root.get()), std::invalid_argument);
    EXPECT_THROW(VXPropertyListData(pf::Number::withDouble(NAN).get()), std::invalid_argument);
}

TEST(PropertyList, FileRoundTripAndAMissingFile)
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("a.plist"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWritePropertyListToFile(pf::str("x").get(), path, &error));
    auto back = VXPropertyListFromFile(path, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(pf::stringValue(back.get()), QStringLiteral("x"));
    EXPECT_FALSE(VXPropertyListFromFile(folder.filePath(QStringLiteral("missing.plist")), &error));
    EXPECT_EQ(error->code(), VXPropertyListUnreadableFile);
    // The parent folders do not exist and the writer is not expected to create them.
    EXPECT_FALSE(VXWritePropertyListToFile(pf::str("x").get(), folder.filePath(QStringLiteral("no/such/dir/a.plist")), &error));
}

} // namespace
