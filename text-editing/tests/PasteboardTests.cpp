// Pasteboards in memory: one value a type, several types written as one
// item, and the general pasteboard reduced to the attributes of one kind or
// to plain text, from copied rich text of the sample.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/format/VXTarsinXMLAttributedStringWrapper.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Exercises the pasteboard wrapper by writing values and reading back both the types and their
// contents. What is added between startAdd and endAdd replaces the earlier contents as one item; a
// type added twice keeps its first position and its last value. The second test puts rich text of
// the sample on the general pasteboard and converts it to plain text or to one kind of attributes,
// each time reading the result from the pasteboard that the conversion returns.
TEST(Pasteboard, AnItemOfSeveralTypesIsWrittenInOneStepEachTypeOnce)
{
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
    // An earlier value is put there first, so the checks below also show that endAdd replaces it.
    pasteboard->setStringForType(QStringLiteral("old"), VXPasteboardTypeString);
    pasteboard->startAdd();
    pasteboard->addStringForType(QStringLiteral("first"), VXPasteboardTypeString);
    pasteboard->addDataForType(QByteArray("\x01\x02", 2), VXTarsinCharacterAttributesPasteboardType);
    pasteboard->addStringForType(QStringLiteral("second"), VXPasteboardTypeString);
    pasteboard->endAdd();
    // Three adds give two types: the string type keeps the place of its first add, although its
    // value is the "second" one.
    EXPECT_EQ(pasteboard->platformPasteboard()->types(),
              (QStringList{VXPasteboardTypeString, VXTarsinCharacterAttributesPasteboardType}));
    EXPECT_EQ(pasteboard->plainString(), QStringLiteral("second"));
    EXPECT_EQ(pasteboard->dataForType(VXTarsinCharacterAttributesPasteboardType), QByteArray("\x01\x02", 2));
    // The first type asked for is not on the pasteboard, so the answer is the next one in the list
    // that is.
    EXPECT_EQ(pasteboard->availableTypeFromArray({VXTarsinPasteboardType, VXTarsinCharacterAttributesPasteboardType}),
              VXTarsinCharacterAttributesPasteboardType);
    // Gathering starts afresh, so the two types of the item above do not come back.
    pasteboard->startAdd();
    pasteboard->endAdd();
    EXPECT_TRUE(pasteboard->platformPasteboard()->types().isEmpty()) << "nothing gathered empties the pasteboard";
    EXPECT_FALSE(pasteboard->plainString());
    // A decomposed string comes back precomposed.
    pasteboard->setStringForType(QStringLiteral("e\u0301"), VXStringPboardType);
    // QString compares code units, so the two-unit form that went in would not equal this single
    // U+00E9, although both look the same.
    EXPECT_EQ(pasteboard->plainString(), QStringLiteral("\u00E9"));
}

TEST(Pasteboard, TheGeneralPasteboardReducesToOneKindOfAttributesOrToPlainText)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t english = uint64_t(main->string().indexOf(sample::kEnglishSentence));
    pf::Ref<pf::AttributedString> copied = main->attributedSubstringFromRange(pf::makeRange(english, 12));
    // The flags leave out page and section attributes and keep those of paragraphs and lists,
    // which the paragraph conversion below needs.
    const QByteArray rich = VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
        copied, false, true);
    ASSERT_FALSE(rich.isEmpty());

    // Both the rich and the plain form are offered, so a conversion to plain text has something to
    // drop.
    pf::Ref<VXPasteboard> general = VXPasteboard::generalPasteboard();
    general->startAdd();
    general->addDataForType(rich, VXTarsinPasteboardType);
    general->addStringForType(copied->string(), VXPasteboardTypeString);
    general->endAdd();

    // The result is a pasteboard of its own under the private name. The general one keeps its rich
    // data, and the loop below converts from it again.
    pf::Ref<VXPasteboard> plain = general->convertedPasteboardWithTypeStyleEnvironment(VXConvertToPlainText,
                                                                                      doc.model->styleEnvironment());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pasteboardName(), VXTarsinPrivatePasteboardName);
    EXPECT_EQ(plain->platformPasteboard()->types(), QStringList{VXPasteboardTypeString});
    EXPECT_EQ(plain->plainString(), copied->string());

    for (int32_t kind : {VXConvertToCharacterAttributes, VXConvertToParagraphAttributes}) {
        pf::Ref<VXPasteboard> attributes =
            general->convertedPasteboardWithTypeStyleEnvironment(kind, doc.model->styleEnvironment());
        ASSERT_TRUE(attributes) << kind;
        // Kind 0 is taken for the character kind and the other value for the paragraph kind, so
        // this line depends on the numeric values of the constants.
        const QString type = kind == 0 ? VXTarsinCharacterAttributesPasteboardType : VXTarsinParagraphAttributesPasteboardType;
        EXPECT_EQ(attributes->platformPasteboard()->types(), QStringList{type});
        // A missing value is turned into an empty one, so both an absent type and an empty one
        // fail here.
        EXPECT_FALSE(attributes->dataForType(type).value_or(QByteArray()).isEmpty());
        // A pasteboard that holds the kind already is answered as it is.
        EXPECT_EQ(attributes->convertedPasteboardWithTypeStyleEnvironment(kind, doc.model->styleEnvironment()).get(),
                  attributes.get());
    }

    // With no contents there is nothing to convert from, and the answer is null, not an empty
    // pasteboard.
    general->clear();
    EXPECT_FALSE(general->convertedPasteboardWithTypeStyleEnvironment(VXConvertToCharacterAttributes,
                                                                     doc.model->styleEnvironment()));
    // Kind 7 is neither of the attribute kinds converted above; it too answers null.
    EXPECT_FALSE(general->convertedPasteboardWithTypeStyleEnvironment(7, doc.model->styleEnvironment()));
}

} // namespace
