/*
 * Compares the interface colour lookup with tables of expected values: listed roles in light and
 * dark, some of them with state flags, and role numbers outside the table. Expected colours are
 * short strings that parse turns into VXFColor, and expectColor does the comparison and names the
 * role and flags when it fails. Every test first holds XDG_CURRENT_DESKTOP without a value, so the
 * expected colours do not depend on the desktop the tests run under.
 */
#include "controls/colors/VXInterfaceColors.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected colours written as the table gives them: "g XXXX" gray opaque,
// "g XXXX/AAAA" gray at alpha, "c RRRR GGGG BBBB" sRGB opaque,
// "c RRRR GGGG BBBB/AAAA" at alpha.
VXFColor parse(const std::string& text)
{
    // Alpha starts opaque because sscanf leaves it untouched when the text has no slash part. "g
    // F2F2" converts one number and keeps FFFF; "g 0/3333" converts two and gives black at alpha
    // 3333.
    unsigned a = 0xFFFF, r = 0, g = 0, b = 0, level = 0;
    // Text that does not match its pattern records a failure but still yields a colour, with
    // unread channels at 0, so the remaining rows are checked as well.
    if (text[0] == 'g') {
        if (sscanf(text.c_str(), "g %x/%x", &level, &a) < 1)
            ADD_FAILURE() << text;
        return VXFColorMakeGrayHex(static_cast<uint16_t>(level), static_cast<uint16_t>(a));
    }
    // Three channels are required and the fourth number is optional. Each is a whole 16-bit hex
    // value, not a pair of digits repeated: "0" is 0 and "0CCC" is 3276.
    if (sscanf(text.c_str(), "c %x %x %x/%x", &r, &g, &b, &a) < 3)
        ADD_FAILURE() << text;
    // The empty braces zero every field that is not assigned below, so the comparison never sees
    // leftover memory.
    VXFColor color{};
    color.colorSpace = 1;
    color.components[0] = static_cast<uint16_t>(r);
    color.components[1] = static_cast<uint16_t>(g);
    color.components[2] = static_cast<uint16_t>(b);
    color.components[3] = static_cast<uint16_t>(a);
    return color;
}

// The light text is expected with flags 0, the dark text with the dark flag alone.
struct Row {
    int role;
    const char* light;
    const char* dark;
};

// Every role in both appearances, without state flags.
const Row Table[] = {
    {0, "g FFFF", "g FFFF"},           {1, "g 0", "g FFFF"},
    {2, "g 0/3333", "g FFFF/3333"},    {3, "g 0/0CCC", "g FFFF/0CCC"},
    {4, "g 8888", "g 0"},              {5, "g 0/3333", "g FFFF/3333"},
    {6, "c 0101 5E5E FFFF", "c 0101 5E5E FFFF"},
    {7, "g F2F2", "g 2D2D"},           {8, "g 4A3D", "g 1414"},
    {9, "g A0A0", "g E4E4"},           {10, "g 2830", "g E0C9"},
    {11, "g E9FA", "g 2D2D"},          {12, "g AABF", "g 07AE"},
    {13, "g F0E4", "g 2A3D"},          {14, "g CED8", "g 147A"},
    {15, "g F0E4", "g 2A3D"},          {16, "g D6C7", "g 147A"},
    {17, "c 4C4C 9595 E9E9", "c 7171 B3B3 FFFF"},
    {18, "c 2D2D 7272 C4C4", "c 3535 8686 E7E7"},
    {19, "g C2D0", "g 6D4F"},
    {20, "c CBCB D8D8 E8E8", "c DFDF EEEE FFFF"},
    {21, "c CBCB D8D8 E8E8", "c 6666 6D6D 7575"},
    {22, "c F2F2 2E2E 4646", "c FFFF 4F4F 6464"},
    {23, "g ACAC", "g 1515"},          {24, "g ACAC/7FFF", "g ACAC/7FFF"},
    {25, "g 0/07AD", "g FFFF/07AD"},   {26, "g EFEF", "g EFEF"},
    {27, "g C5C1", "g 6C8A"},          {28, "g FFFF", "g 374B"},
    {29, "g C9C9", "g 6E6E"},          {30, "c 0 0 0/1111", "c 0 0 0/1111"},
    {31, "c 0 0 0/3636", "c 0 0 0/3636"},
    {32, "c 5454 B7B7 1111", "c 5454 B7B7 1111"},
    {33, "c 3030 A1A1 1010", "c 3030 A1A1 1010"},
    {34, "g 4A4A", "g E4E4"},          {35, "g 0", "g FFFF"},
    {36, "g A188", "g 6872"},          {37, "c BEB7 BEB7 BEB7", "c BEB7 BEB7 BEB7"},
    {38, "c F8F8 FEFE EDED", "c 6363 6565 5E5E"},
    {39, "g 0/07AE", "g FFFF/07AE"},   {40, "g 0/0937", "g FFFF/0937"},
    {41, "c D6D6 2929 3E3E", "c F2F2 2E2E 4646"},
    {42, "c 6262 9595 7373", "c 6262 9595 7373"},
    {43, "c 6565 6161 9494", "c 6565 6161 9494"},
    {44, "g 0", "g FFFF"},             {45, "g 0", "g FFFF"},
    {46, "g 0", "g FFFF"},
    {47, "c 6565 6161 9494", "c 9393 8E8E D5D5"},
    {48, "g DDDD", "g 5050"},          {49, "g 0", "g FFFF"},
    {50, "c B31A B17A CEDC", "c C4C4 C2C2 E8E8"},
    {51, "g FFFF", "g 1E35"},          {52, "g 8888", "g 0"},
    {53, "g 7FFF", "g 5F5F"},          {54, "g FDF2", "g 1E35"},
};

// Flags add up as bits: 1 dimmed, 2 dark, 4 selected, 8 highlighted. For role 7, 10 is dark and
// highlighted and gives gray 3878, while 9 is highlighted and dimmed and gives gray B635 at alpha
// 7FFF.
struct FlagRow {
    int role;
    uint32_t flags;
    const char* expected;
};

// The state flags the table names.
const FlagRow FlagTable[] = {
    {1, 1, "g 0/7FFF"},       {1, 3, "g FFFF/7FFF"},
    {4, 1, "g 8888/7FFF"},    {6, 1, "c 0101 5E5E FFFF/7FFF"},
    {7, 8, "g B635"},         {7, 10, "g 3878"},        {7, 9, "g B635/7FFF"},
    {8, 1, "g 4A3D/7FFF"},
    {9, 4, "g FFFF"},         {9, 6, "g FFFF"},         {9, 8, "g 4D8D"},  {9, 10, "g FFFF"},
    {10, 8, "g 0"},           {10, 10, "g EB01"},       {10, 1, "g 2830/7FFF"},
    {11, 1, "g E9FA/7FFF"},
    {14, 8, "g 9B22"},        {14, 10, "g 1A9E"},
    {18, 1, "g C2D0"},        {18, 3, "g 6D4F"},
    {24, 15, "g ACAC/7FFF"},  {30, 15, "c 0 0 0/1111"}, {31, 15, "c 0 0 0/3636"},
    {32, 2, "c 5454 B7B7 1111"}, {32, 8, "c 3F3F 8989 0D0D"}, {32, 10, "c 7F7F C9C9 4D4D"},
    {33, 2, "c 3030 A1A1 1010"}, {33, 8, "c 2727 7979 0C0C"}, {33, 10, "c 6464 D9D9 4C4C"},
    {34, 8, "g 1717"},        {34, 10, "g FFFF"},       {34, 1, "g 4A4A/7FFF"},
    {35, 4, "g FFFF"},        {35, 6, "g FFFF"},        {35, 1, "g 0/7FFF"},
    {45, 4, "g FFFF"},        {45, 6, "g 0"},
    {47, 1, "c 6565 6161 9494/7FFF"},
    {49, 4, "g FFFF"},        {49, 2, "g FFFF"},        {49, 6, "g FFFF"},
};

// Role and flags serve only the failure message; the colour has already been looked up by the
// caller. That is why a colour without a role can pass -1.
void expectColor(VXFColor actual, const char* expected, int role, uint32_t flags)
{
    EXPECT_TRUE(VXFColorsEqual(actual, parse(expected)))
        << "role " << role << " flags " << flags << ": " << VXFColorDescription(actual).toStdString() << " for "
        << expected;
}

} // namespace

TEST(InterfaceColors, EveryRoleInBothAppearances)
{
    pftest::ScopedEnvironment noDesktop("XDG_CURRENT_DESKTOP", std::nullopt);
    for (const Row& row : Table) {
        expectColor(VXFColor_InterfaceColor(row.role, 0), row.light, row.role, 0);
        // The closing 2 only labels the message, while the lookup uses the named flag.
        expectColor(VXFColor_InterfaceColor(row.role, VXInterfaceColorDark), row.dark, row.role, 2);
    }
}

TEST(InterfaceColors, StateFlagsChangeWhatTheTableSays)
{
    pftest::ScopedEnvironment noDesktop("XDG_CURRENT_DESKTOP", std::nullopt);
    // A row can also state that flags change nothing: role 24 with all four bits set, 15, keeps
    // its plain gray ACAC at alpha 7FFF.
    for (const FlagRow& row : FlagTable)
        expectColor(VXFColor_InterfaceColor(row.role, row.flags), row.expected, row.role, row.flags);
}

TEST(InterfaceColors, RolesOutsideTheTableAreTransparentAndTwinRolesAgree)
{
    pftest::ScopedEnvironment noDesktop("XDG_CURRENT_DESKTOP", std::nullopt);
    // Counting from 0 to 15 visits every combination of the four flag bits.
    for (uint32_t flags = 0; flags < 16; ++flags) {
        // 55 is the first number after the table's last role, 54; the other two lie far above and
        // below the range. "g 0/0" is gray with zero alpha.
        for (int role : {55, 1000, -1})
            expectColor(VXFColor_InterfaceColor(role, flags), "g 0/0", role, flags);
        // Role 52 is role 4; roles 4 and 7 to 10 are the control colours.
        const bool dimmed = flags & 1, dark = flags & 2, selected = flags & 4, highlighted = flags & 8;
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(52, flags), VXFColor_InterfaceColor(4, flags)));
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(4, flags), VXFColor_ControlSecondaryText(dark, dimmed)));
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(7, flags), VXFColor_ControlFill(dark, highlighted, dimmed)));
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(8, flags), VXFColor_ControlBorder(dark, dimmed)));
        // The control functions take their states in different orders, here selected, highlighted,
        // dark, dimmed. All are bool, so a swapped pair would still compile.
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(9, flags),
                                   VXFColor_ControlSymbol(selected, highlighted, dark, dimmed)));
        // The first argument stays true for all sixteen combinations, so the selected bit must
        // make no difference to role 10.
        EXPECT_TRUE(VXFColorsEqual(VXFColor_InterfaceColor(10, flags),
                                   VXFColor_ControlLabel(true, highlighted, dark, dimmed)));
        // Role 24 keeps its half alpha whatever the flags.
        expectColor(VXFColor_InterfaceColor(24, flags), "g ACAC/7FFF", 24, flags);
    }
    // Given as fractions, it lands within a word of role 17's light colour.
    expectColor(storyPointDetailsColor(), "c 4C4C 9594 E9E9", -1, 0);
}
