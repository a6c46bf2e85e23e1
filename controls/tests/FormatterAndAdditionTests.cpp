/*
 * Checks how line weights and table positions turn into text and back, how a group of free helper
 * functions answers at its edges, and how two combo boxes behave on top of those formatters. The
 * formatter tests go from value to text first and then parse text into an output reference, where
 * a false result means the text was refused. The combo test repeats the same rules through typed
 * text and item titles, so a change to a formatter's words shows up in both places. Only the combo
 * test needs the application object.
 */
#include "controls/additions/VXControlAdditions.h"
#include "controls/formatters/VXLineThicknessCombo.h"
#include "controls/formatters/VXLineWeightFormatter.h"
#include "controls/formatters/VXRelativeTablePositionFormatter.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "attributes/interface/VXLocalization.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// No test here expects −1, so an object that yields it fails the comparison.
double numberIn(const pf::Ref<pf::Object>& value) { return pf::doubleValue(value, -1); }

} // namespace

TEST(LineWeightFormatter, ShowsPointsAndTheHairlineAndReadsThemBack)
{
    VXLineWeightFormatter f;
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withDouble(0.05).get()), "Hairline");
    // The hairline is matched with a small tolerance: 0.05009 still counts as 0.05, while 0.06 is
    // already written as a number.
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withDouble(0.05009).get()), "Hairline");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withDouble(0.06).get()), "0.06 pt");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withDouble(2).get()), "2 pt");
    // The null object and a null pointer differ: the first stands for several unlike values and
    // has its own word, the second gives empty text.
    EXPECT_EQ(f.stringForObjectValue(pf::Null::null()), "<multiple>");
    EXPECT_EQ(f.stringForObjectValue(nullptr), "");

    pf::Ref<pf::Object> value;
    ASSERT_TRUE(f.getObjectValueForString(&value, "0.75 pt"));
    EXPECT_FLOAT_EQ(numberIn(value), 0.75f);
    ASSERT_TRUE(f.getObjectValueForString(&value, "Hairline"));
    EXPECT_DOUBLE_EQ(numberIn(value), 0.05);
    ASSERT_TRUE(f.getObjectValueForString(&value, "<multiple>"));
    EXPECT_EQ(value.get(), pf::Null::null());
    // Cleared because the line before left the null object in it. The last check of this group can
    // then show that refused text writes nothing to the output.
    value = nullptr;
    EXPECT_FALSE(f.getObjectValueForString(&value, "pt 3"));
    EXPECT_FALSE(f.getObjectValueForString(&value, "hairline"));   // names compare exactly
    EXPECT_FALSE(value);

    const auto& weights = VXLineThicknessComboWeights();
    ASSERT_EQ(weights.size(), 11u);
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withDouble(weights[0]).get()), "Hairline");
}

TEST(RelativeTablePositionFormatter, WordsForTheEndsMirroredRightToLeft)
{
    VXRelativeTablePositionFormatter f;
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(0).get()), "Left");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(100).get()), "Right");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(50).get()), "Center");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(33).get()), "33%");
    pf::Ref<pf::Object> value;
    // Words are matched here without regard to case, unlike the line weight's "Hairline", and the
    // percent sign may be left out.
    ASSERT_TRUE(f.getObjectValueForString(&value, "CENTER"));
    EXPECT_EQ(numberIn(value), 50);
    ASSERT_TRUE(f.getObjectValueForString(&value, "33"));
    EXPECT_EQ(numberIn(value), 33);
    EXPECT_FALSE(f.getObjectValueForString(&value, "middle"));

    // Only the words change sides; the numbers keep their meaning. So 0 now reads "Right", and
    // "lEfT" parses to 100 where left to right it would stand for 0.
    f.setRightToLeft(true);
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(0).get()), "Right");
    EXPECT_EQ(f.stringForObjectValue(pf::Number::withInteger(100).get()), "Left");
    ASSERT_TRUE(f.getObjectValueForString(&value, "lEfT"));
    EXPECT_EQ(numberIn(value), 100);
    EXPECT_EQ(VXRelativeTablePositionComboValues().size(), 5u);
}

TEST(ControlAdditions, HmacMd5GivesTheRfcTestVectors)
{
    // RFC 2104's test vectors (keys without zero bytes).
    EXPECT_EQ(hmacMd5WithDataHmacKey("what do ya want for nothing?", "Jefe").toHex(),
              "750c783e6ab0b503eaa86e310a5db738");
    // The key's characters lie above 127, where its bytes depend on the text encoding. The check
    // rests on the length alone, which is 16 bytes for any MD5 digest.
    EXPECT_EQ(hmacMd5WithDataHmacKey(QByteArray(50, char(0xDD)), QString::fromLatin1(QByteArray(16, char(0xAA)))).size(),
              16);
    EXPECT_EQ(hmacMd5WithDataHmacKey("Hi There", QString::fromLatin1(QByteArray(16, char(0x0B)))).toHex(),
              "9294727a3638bb1c13f48ef8158bfc9d");
    // The key ends at its first zero byte.
    EXPECT_EQ(hmacMd5WithDataHmacKey("what do ya want for nothing?", QString("Jefe") + QChar(0) + "more"),
              hmacMd5WithDataHmacKey("what do ya want for nothing?", "Jefe"));
}

TEST(ControlAdditions, ResizeModesFilesDescriptionsAndDecoding)
{
    // With no key held the flag alone decides: true gives 0 and false gives 1. Option with true
    // gives 2, and Shift together with Option gives 0 even though the flag is false.
    EXPECT_EQ(VXTableResizeModeForModifierFlags(VXShiftKeyMask | VXOptionKeyMask, false), 0);
    EXPECT_EQ(VXTableResizeModeForModifierFlags(VXOptionKeyMask, true), 2);
    EXPECT_EQ(VXTableResizeModeForModifierFlags(0, true), 0);
    EXPECT_EQ(VXTableResizeModeForModifierFlags(0, false), 1);

    pf::ui::MemoryPasteboard board;
    // The extension is compared without regard to case, and one matching file among several is
    // enough.
    board.setStringForType("file:///tmp/Book.TARSIN\nfile:///tmp/notes.txt", pf::ui::PasteboardTypeURL);
    EXPECT_TRUE(containsFilesWithExtensions(board, {"tarsin"}));
    EXPECT_FALSE(containsFilesWithExtensions(board, {"docx"}));

    EXPECT_EQ(describeRect(pf::makeRect(1, 2, 3, 4)),
              "origin: x: 1.000, y:2.000, size:width: 3.000, height:4.000");
    EXPECT_FALSE(labeledSeparatorItemWithTitle("Styles")->enabled);

    // The byte-order mark picks the byte order and does not appear in the text: 41 00 after FF FE
    // and 00 41 after FE FF are both "A". Without a mark, encoding 0 yields empty text. The
    // explicit lengths keep the zero bytes, at which a plain C string would end.
    EXPECT_EQ(stringWithFileDataEncoding(QByteArray("\xFF\xFE\x41\x00", 4), 0), "A");
    EXPECT_EQ(stringWithFileDataEncoding(QByteArray("\xFE\xFF\x00\x41", 4), 0), "A");
    EXPECT_EQ(stringWithFileDataEncoding(QByteArray("ab", 2), 0), "");
    // Both kinds of line end become a single carriage return; the pair \r\n must not turn into
    // two.
    EXPECT_EQ(stringWithFileDataEncoding("one\r\ntwo\nthree", 1), "one\rtwo\rthree");

    // Two letters 50 wide into 40: −10; one letter has no gap to spread.
    EXPECT_EQ(VXKernToFit(50, 40, 2, false), -10);
    EXPECT_EQ(VXKernToFit(50, 40, 1, false), 0);
    // Text narrower than its space is spread only when the last argument is true. Then 30 into 40
    // with three letters shares 10 between two gaps, 5 each.
    EXPECT_EQ(VXKernToFit(30, 40, 2, false), 0);
    EXPECT_EQ(VXKernToFit(30, 40, 3, true), 5);
}

TEST(LineThicknessCombo, ElevenWeightsTypedTextAndSeveralValues)
{
    // Qt needs its application object before a widget is made, so this comes ahead of both combos.
    uitest::application();
    VXLineThicknessCombo combo(pf::makeRect(0, 0, 100, 24));
    ASSERT_EQ(combo.numberOfItems(), 11);
    EXPECT_EQ(combo.itemTitleAtIndex(0), VXLocalizedString("Hairline"));
    combo.setLineThickness(0.75);
    EXPECT_EQ(combo.stringValue(), "0.75 pt");
    combo.setStringValue("2.5 pt");
    EXPECT_DOUBLE_EQ(combo.lineThickness(), 2.5);
    combo.setStringValue("thick");   // refused: the value stays, and its text comes back
    EXPECT_DOUBLE_EQ(combo.lineThickness(), 2.5);
    EXPECT_EQ(combo.stringValue(), "2.5 pt");
    combo.setMultpleValues();
    EXPECT_TRUE(combo.isMultipleValues());
    EXPECT_EQ(combo.stringValue(), VXLocalizedString("<multiple>"));

    VXRelativeTablePositionCombo position(pf::makeRect(0, 0, 100, 24));
    EXPECT_EQ(position.numberOfItems(), 5);
    EXPECT_EQ(position.itemTitleAtIndex(0), VXRelativeTablePositionFormatter::leftString());
    // Changing the direction has to renew the item titles as well as the parsing: the first item
    // now reads as the right end, and typed "LEFT" gives 100.
    position.setRightToLeft(true);
    EXPECT_TRUE(position.rightToLeft());
    EXPECT_EQ(position.itemTitleAtIndex(0), VXRelativeTablePositionFormatter::rightString());
    position.setStringValue("LEFT");
    EXPECT_EQ(static_cast<const pf::Number*>(position.objectValue().get())->doubleValue(), 100);
}
