/*
 * Checks the table of text encodings, the reading direction that belongs to each value, and the
 * stored default for opening plain text. Values are not table positions, so lookups by index,
 * value and name are tested apart. The default passes through the user defaults, where it is kept
 * as the encoding's value.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/encodings/VXEncoding.h"
#include "attributes/enums/VXParagraphEnums.h"

#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, TableOrderAndLookups)
{
    auto all = VXEncoding::allInstances();
    ASSERT_EQ(all->count(), 48u);
    EXPECT_EQ(static_cast<VXEncoding*>(all->objectAtIndex(21))->vxxmlValue(), "Auto-Detect");
    EXPECT_EQ(static_cast<VXEncoding*>(all->objectAtIndex(21))->value(), 65535);
    // "UTF8" in capitals is a different entry, with value 20.
    EXPECT_EQ(VXEncoding::instanceWithXMLValue("utf8")->vxxmlValue(), "Unicode");
    ConsoleCapture console;
    EXPECT_EQ(VXEncoding::encodingWithValue(47), nullptr);
}

TEST(Encoding, ParagraphDirectionOfAnEncoding)
{
    for (int32_t rtl : {4, 5, 6, 16, 17, 18, 19})
        EXPECT_TRUE(VXParagraphDirection::paragraphDirectionWithEncodingValue(rtl)->isRTL()) << rtl;
    // Values such as -1 still give a direction, not null.
    for (int32_t ltr : {0, 1, 3, 7, 20, 21, 46, 65535, -1})
        EXPECT_FALSE(VXParagraphDirection::paragraphDirectionWithEncodingValue(ltr)->isRTL()) << ltr;
}

TEST(Encoding, DefaultForOpeningPlainText)
{
    pftest::SandboxedHome home;
    auto* defaults = pf::UserDefaults::standard();
    defaults->removeObjectForKey(VXDefaultEncodingForPlainTextOpeningKey);
    EXPECT_EQ(VXEncoding::defaultForPlainTextOpen()->vxxmlValue(), "Roman-Mac");

    VXEncoding::instanceWithXMLValue("UTF8")->makeDefaultForPlainTextOpen();
    EXPECT_EQ(VXEncoding::defaultForPlainTextOpen()->vxxmlValue(), "UTF8");
    EXPECT_EQ(defaults->integerForKey(VXDefaultEncodingForPlainTextOpeningKey), 20);

    // A stored value without an encoding gives null, not the "Roman-Mac" used when nothing is
    // stored.
    defaults->setIntegerForKey(4711, VXDefaultEncodingForPlainTextOpeningKey);
    ConsoleCapture console;
    EXPECT_EQ(VXEncoding::defaultForPlainTextOpen(), nullptr);
    defaults->removeObjectForKey(VXDefaultEncodingForPlainTextOpeningKey);
}

} // namespace
