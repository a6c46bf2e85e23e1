/*
 * Checks the enumerated classes, first with one template that holds every class in the list to the
 * same table rules, then with tests for what single classes add. Instances are shared, so lookups
 * are compared by pointer. The later tests install a localisation table, interface services and a
 * cursor maker, which are global to the process; each test sets them before the calls that depend
 * on them and resets them at its end.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/tests/EnumClassList.h"
#include "attributes/enums/VXEnums.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/interface/VXInterfaceCursors.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Array.h"
#include "pf/Null.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Holds one class to its own kRows: order, values and names must match, and looking up a value or
// a name must lead back to the same instance. The trace adds the class name to each failure, since
// all classes run through this one body.
template <class C> void checkTableOfClass()
{
    SCOPED_TRACE(C::kClassName);
    auto all = C::allInstances();
    // Stops here on a mismatch, because the loop below uses the same index for kRows and would run
    // past its end if the list were longer.
    ASSERT_EQ(all->count(), std::size(C::kRows));
    // The first row is the default, so reordering a table changes what unknown names turn into.
    EXPECT_EQ(C::defaultInstance(), all->objectAtIndex(0));
    std::set<int32_t> values;
    std::set<QString> names;
    for (size_t i = 0; i < all->count(); ++i) {
        auto* instance = static_cast<C*>(all->objectAtIndex(i));
        EXPECT_EQ(instance->value(), C::kRows[i].value);
        EXPECT_STREQ(instance->className(), C::kClassName);
        EXPECT_EQ(C::withValue(instance->value()), instance);
        EXPECT_EQ(instance->vxxmlValue(), QString::fromUtf8(C::kRows[i].xmlName));
        EXPECT_EQ(C::instanceWithXMLValue(instance->vxxmlValue()), instance);
        values.insert(instance->value());
        names.insert(instance->vxxmlValue());
    }
    // A set drops duplicates: if two of five rows shared a value, it would hold four entries
    // against a count of five.
    EXPECT_EQ(values.size(), all->count()) << "values are distinct";
    EXPECT_EQ(names.size(), all->count()) << "XML names are distinct";
    EXPECT_EQ(C::instanceWithXMLValue(QStringLiteral("no such name")), C::defaultInstance());
    // A null name is treated like an unknown one.
    EXPECT_EQ(C::instanceWithXMLValue(QString()), C::defaultInstance());
}

// The argument carries no data; it only lets the compiler deduce the class list. The fold then
// runs the check for each class from left to right.
template <class... Classes> void checkTables(ClassList<Classes...>)
{
    (checkTableOfClass<Classes>(), ...);
}

TEST(Enum, EveryTableIsConsistentAndRoundTripsByName)
{
    checkTables(AllEnumClasses{});
}

TEST(Enum, InstancesAreSharedAndOutliveEveryOwner)
{
    {
        // Takes and releases references to a shared instance within this block. Copying gives back
        // the same object, so pointer comparison stays valid for copies too.
        pf::Ref<pf::Object> held(VXLineType::lineTypeWithValue(17));
        pf::Ref<pf::Object> copy = held->copy();
        EXPECT_EQ(copy.get(), held.get());
    }
    // The shared instance is still alive and still the one the table hands out.
    EXPECT_EQ(VXLineType::lineTypeWithValue(17)->value(), 17);
    EXPECT_EQ(VXLineType::lineTypeWithValue(17), VXLineType::instanceWithXMLValue("under double"));
    // Classes with equal values are still different values.
    EXPECT_FALSE(pf::isEqual(VXColumnOrder::leftToRight(), VXParagraphDirection::leftToRight()));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(VXBool::yes(), VXBool::boolWithValue(1), false));
    EXPECT_FALSE(VXObjectsOrNilsDeeplyEqual(VXBool::yes(), VXBool::no(), true));
}

TEST(Enum, UnknownNamesAndValues)
{
    // An unknown name falls back to the class's default, which need not have the value 0: 65535
    // for markers, 1 for list levels.
    EXPECT_EQ(VXParagraphAlignment::instanceWithXMLValue("Justify")->vxxmlValue(), "start");
    EXPECT_EQ(VXMarkerType::instanceWithXMLValue("x")->value(), 65535);
    EXPECT_EQ(VXListLevel::instanceWithXMLValue("x")->value(), 1);
    EXPECT_EQ(VXLineType::instanceWithXMLValue("x")->value(), 0);
    EXPECT_EQ(VXNoteIndexingType::instanceWithXMLValue("x")->vxxmlValue(), "serial");
    EXPECT_EQ(VXCellBorderType::instanceWithXMLValue("x")->value(), 0);

    // Installed after the lookups by name, so the one expected line comes from the lookup by
    // value, which gives null instead of a default.
    ConsoleCapture console;
    EXPECT_EQ(VXLineType::lineTypeWithValue(3), nullptr);
    EXPECT_EQ(console.lines(), QStringList{"VXEnum:lookupInstance:Can't find instance"});
}

TEST(Enum, MenuOrders)
{
    auto menu = VXLineType::allInstancesInMenuOrder();
    QStringList shown;
    // Null entries in a menu order are separators, shown here as "|". They have to be tested
    // before the cast, as they are no VXEnum.
    for (const auto& entry : *menu)
        shown << (pf::isNull(entry.get()) ? QStringLiteral("|") : static_cast<VXEnum*>(entry.get())->vxxmlValue());
    EXPECT_EQ(shown.join(','), "none,|,under,across,above,|,under double,across double,above below");

    auto notes = VXNotePosition::allInstancesInMenuOrder();
    QList<int32_t> values;
    for (const auto& entry : *notes)
        values << static_cast<VXEnum*>(entry.get())->value();
    // This order has no separators, which is why the loop above casts without a test. Value 2
    // comes last although its number is lower.
    EXPECT_EQ(values, (QList<int32_t>{0, 1, 3, 4, 2}));
    // For this class the menu order is simply the table order.
    EXPECT_TRUE(VXFillType::allInstancesInMenuOrder()->isEqual(VXFillType::allInstances().get()));
}

TEST(Enum, BehaviourOfParticularClasses)
{
    // The ends behave differently: going up from 9 stays at 9, while going down from the lowest
    // level gives null, so callers of decrementListLevel must be ready for it.
    EXPECT_EQ(VXListLevel::listLevelWithValue(9)->incrementListLevel(), VXListLevel::listLevelWithValue(9));
    EXPECT_EQ(VXListLevel::listLevelWithValue(3)->incrementListLevel()->value(), 4);
    EXPECT_EQ(VXListLevel::lowestLevel()->decrementListLevel(), nullptr);
    EXPECT_EQ(VXListLevel::listLevelWithValue(4)->listLevel(), "4");

    EXPECT_EQ(VXNotePosition::notePositionWithValue(4)->notePositionByLimitingForOldValues()->vxxmlValue(), "end-of-document");
    EXPECT_EQ(VXNotePosition::notePositionWithValue(1)->notePositionByLimitingForOldValues()->vxxmlValue(), "below-text");

    auto scripts = VXScript::allInstances();
    for (const auto& entry : *scripts)
        EXPECT_NE(static_cast<VXScript*>(entry.get())->caption(), "Unknown");

    EXPECT_EQ(VXLanguage::languageWithValue(0)->openTypeLanguage(), 0x21212121u);
    // OpenType tags pack four ASCII characters, the first in the highest byte, with spaces as
    // padding: 0x41, 0x52, 0x41, 0x20 reads "ARA ".
    EXPECT_EQ(VXLanguage::instanceWithXMLValue("Arabic")->openTypeLanguage(), 0x41524120u);
    EXPECT_EQ(VXLanguage::instanceWithXMLValue("Chinese-Traditional")->openTypeLanguage(), 0x5A485420u);

    EXPECT_TRUE(VXBool::yes()->boolValue());
    EXPECT_FALSE(VXBool::no()->boolValue());
    EXPECT_EQ(VXBool::yes()->description(), "yes");
    // Only the two ends of the description are checked, because the number after "0x" is not
    // predictable.
    EXPECT_TRUE(VXLineType::lineTypeWithValue(17)->description().endsWith(" value: 17"));
    EXPECT_TRUE(VXLineType::lineTypeWithValue(17)->description().startsWith("<VXLineType: 0x"));

    EXPECT_FALSE(VXTabType::indentTab()->isSingularTab());
    EXPECT_TRUE(VXTabType::regularTab()->isSingularTab());
    EXPECT_EQ(VXTabType::decimalTab()->value(), 6);
    EXPECT_EQ(VXNoteIndexingType::restartAtEveryPageRange()->value(), 3);
    EXPECT_TRUE(VXParagraphDirection::paragraphDirectionWithIsRTL(true)->isRTL());

    struct Delimiters {
        int32_t value;
        const char* opening;
        const char* closing;
    };
    for (auto d : {Delimiters{0, "{", "}"}, Delimiters{3, "|", "|"}, Delimiters{6, "(+", "+)"}}) {
        auto* type = VXCitationDelimiterType::citationDelimiterTypeWithValue(d.value);
        EXPECT_EQ(type->openingDelimiter(), d.opening);
        EXPECT_EQ(type->closingDelimiter(), d.closing);
    }
    // The opening and closing delimiters joined by a space.
    EXPECT_EQ(VXCitationDelimiterType::defaultInstance()->stringDescription(), "{ }");
    EXPECT_EQ(VXIgnoreEnclosureType::ignoreEnclosureTypeWithValue(3)->closing(), ">");
}

TEST(Enum, DisplayNames)
{
    struct Case {
        const VXEnum* value;
        const char* expected;
    };
    // Raw pointers are enough here, as the shared instances outlive the array. Names need not be
    // unique, margin and indent tab both give "Combo Tab", and numbers shown can differ from
    // values: channel value 9 reads "Channel 10".
    const Case cases[] = {
        {VXLineType::lineTypeWithValue(17), "Double Underline"},
        {VXLineType::lineTypeWithValue(5), "Underline and Overline"},
        {VXTabType::marginTab(), "Combo Tab"},
        {VXTabType::indentTab(), "Combo Tab"},
        {VXStrokeType::strokeTypeWithValue(7), "Dash 6 (4, 1, 1, 1)"},
        {VXLineNumberingChannel::lineNumberingChannelWithValue(9), "Channel 10"},
        {VXNoteSymbolSuffix::noteSymbolSuffixWithValue(0), ""},
        {VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2), " + Space"},
        {VXStorySortingType::storySortingTypeWithValue(1), "Sort by first apperance"},
        {VXTabLeaderType::tabLeaderTypeWithValue(1), ""},
        {VXScript::scriptWithValue(6), "CJK"},
        {VXBool::yes(), "On"},
    };
    // The description is added to the failure message because the expected name alone may fit
    // several instances.
    for (const auto& c : cases)
        EXPECT_EQ(c.value->stringDescription(), c.expected) << c.value->description().toStdString();
}

class FrenchTable : public VXLocalizationTable {
public:
    std::optional<QString> lookup(const QString& key) const override
    {
        if (key == "Underline")
            return QStringLiteral("Souligné");
        if (key == "Solid")
            return QStringLiteral("Plein");
        // No value, as opposed to an empty string, means the table has no translation, and the
        // English name is shown instead.
        return std::nullopt;
    }
};

TEST(Enum, DisplayNamesGoThroughTheLocalisationTableUnlessVerbatim)
{
    VXSetLocalizationTable(std::make_shared<FrenchTable>());
    EXPECT_EQ(VXLineType::lineTypeWithValue(1)->stringDescription(), "Souligné");
    EXPECT_EQ(VXLineType::lineTypeWithValue(2)->stringDescription(), "Strikethrough");
    // Fill and stroke both have the English name "Solid", but only the fill's goes through the
    // table; the stroke's is shown verbatim.
    EXPECT_EQ(VXFillType::fillTypeWithValue(1)->stringDescription(), "Plein");
    EXPECT_EQ(VXStrokeType::strokeTypeWithValue(1)->stringDescription(), "Solid");
    // The table is global, so without this reset later tests would see French names.
    VXSetLocalizationTable(nullptr);
    EXPECT_EQ(VXLineType::lineTypeWithValue(1)->stringDescription(), "Underline");
}

class RecordingCursorMaker : public VXCursorMaker {
public:
    // Mutable because the overridden method is const but still has to count its calls.
    mutable int cursorsMade = 0;
    pf::Ref<pf::Object> cursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot) const override
    {
        ++cursorsMade;
        // Puts the image size and hot spot into a string, so the test can read back exactly what
        // the maker was given.
        return pf::str(QStringLiteral("%1x%2@%3,%4").arg(image->size().width).arg(image->size().height)
                           .arg(hotSpot.x).arg(hotSpot.y));
    }
};

TEST(Enum, PicturesAndCursorsComeFromTheInterface)
{
    // A local object that the process shares by raw pointer, so it must be unregistered before
    // this scope ends.
    VXHeadlessInterfaceServices services;
    services.addImage("tab_icon_combo", pf::Size{16, 16});
    services.addImage("pbip_center_left", pf::Size{24, 24});
    services.addImage("pbip_center_left~dark", pf::Size{25, 25});
    services.addImage("tab_cursor_opposite", pf::Size{20, 30});
    VXInterfaceServices::setShared(&services);

    ASSERT_TRUE(VXTabType::indentTab()->imageDescription());
    EXPECT_EQ(VXTabType::marginTab()->imageDescription()->size(), (pf::Size{16, 16}));
    EXPECT_EQ(VXTabType::regularTab()->imageDescription(), nullptr);
    // A picture with a dark variant follows the appearance.
    EXPECT_EQ(VXBackgroundImagePositioning::backgroundImagePositioningWithValue(3)->imageDescription()->size(),
              (pf::Size{25, 25}));
    EXPECT_EQ(VXFillType::fillTypeWithValue(1)->imageDescription(), nullptr);

    // The x agrees with half the image's width, 20 / 2 = 10. The centre tab has no cursor image
    // registered here and gets 0, with the same y of 14.
    EXPECT_EQ(VXTabType::oppositeTab()->cursorImageHotSpot(), (pf::Point{10, 14}));
    EXPECT_EQ(VXTabType::centerTab()->cursorImageHotSpot(), (pf::Point{0, 14}));
    EXPECT_EQ(VXTabType::centerTab()->cursor(), nullptr);   // no cursor maker

    auto maker = std::make_shared<RecordingCursorMaker>();
    VXSetCursorMaker(maker);
    // Made once, then kept by the shared instance.
    auto cursor = VXTabType::oppositeTab()->cursor();
    EXPECT_EQ(pf::stringValue(cursor), "20x30@10,14");
    EXPECT_EQ(VXTabType::oppositeTab()->cursor().get(), cursor.get());
    // At most one rather than exactly one: the instance keeps its cursor for the life of the
    // process, so when the test is repeated in the same process the new maker is not called at
    // all.
    EXPECT_LE(maker->cursorsMade, 1);

    VXSetCursorMaker(nullptr);
    VXInterfaceServices::setShared(nullptr);
}

} // namespace
