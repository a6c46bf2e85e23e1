// The badges of autotitle format elements: each type's word and menu
// title, which of them offer a menu, the names of document variables, and
// what the insert pull-down offers at a level.
#include "controls/tags/VXFormatElementRendering.h"

#include "pf/Array.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Element = VXAutotitleFormatElement;

TEST(FormatElementRendering, EachTypeHasItsWordMenuTitleAndPopup)
{
    struct Case {
        int32_t type;
        int64_t specifier;
        const char* word;
        const char* menuTitle;
        bool popup;
    };
    // Specifiers count from zero while the words count from one: parent 1 reads "Parent 2 #" and
    // variable 6 reads "Variable #7". The specifier −1 and an index far past the names, 400, both
    // fall back to a general word, and an unknown type such as 42 reads "?" without a menu. The
    // menu title does not depend on the specifier.
    const Case cases[] = {
        {Element::Tab, -1, "Tab", "Tab", false},
        {Element::CurrentLevel, -1, "Level #", "Level Number", false},
        {Element::PreviousLevel, 1, "Parent 2 #", "Parent Level Number", true},
        {Element::PreviousLevel, 0, "Parent 1 #", "Parent Level Number", true},
        {Element::PreviousLevel, -1, "Parent Level #", "Parent Level Number", true},
        {Element::Title, -1, "Title", "Title", false},
        {Element::PageNumber, -1, "Page #", "Page Number", false},
        {Element::LineBreak, -1, "Line Break", "Line Break", false},
        {Element::DocumentVariable, -1, "Variable", "Variable", true},
        {Element::DocumentVariable, 2, "Variable: Author", "Variable", true},
        {Element::DocumentVariable, 6, "Variable: Variable #7", "Variable", true},
        {Element::DocumentVariable, 400, "Variable: Variable", "Variable", true},
        {42, 0, "?", "?", false},
    };
    // The names live in the user defaults, which outlast a test. A list left there could replace
    // "Author" and "Variable #7" in the table above.
    pf::UserDefaults::standard()->removeObjectForKey(QStringLiteral("CustomVariableNames"));
    for (const Case& test : cases) {
        VXAutotitleFormatElementRendering rendering(test.type, test.specifier);
        EXPECT_EQ(rendering.displayString(), QString::fromUtf8(test.word)) << test.type << " " << test.specifier;
        EXPECT_EQ(rendering.menuItemTitle(), QString::fromUtf8(test.menuTitle)) << test.type;
        EXPECT_EQ(rendering.hasPopup(), test.popup) << test.type;
        // A badge is wider with its arrow than its word alone needs.
        EXPECT_GT(rendering.getGlyphWidth(0), 0) << test.type;
    }
}

TEST(FormatElementRendering, VariableNamesComeFromTheUsersList)
{
    auto names = pf::MutableArray::create();
    names->addObject(pf::str(QStringLiteral("Book")));
    // An empty entry holds its place in the list, so index 1 can be told apart from index 3, which
    // lies past the end of this list of two.
    names->addObject(pf::str(QString()));
    pf::UserDefaults::standard()->setObjectForKey(names, QStringLiteral("CustomVariableNames"));
    EXPECT_EQ(VXAutotitleFormatElementRendering(Element::DocumentVariable, 0).displayString(), "Variable: Book");
    EXPECT_EQ(VXDocumentVariableName(1), "Subject") << "an empty name is the default one";
    EXPECT_EQ(VXDocumentVariableName(3), "Variable #4");
    // Removed again so that tests run later in the same process see the default names.
    pf::UserDefaults::standard()->removeObjectForKey(QStringLiteral("CustomVariableNames"));
}

TEST(FormatElementRendering, ThePullDownOffersTheParentOnlyBelowTheTop)
{
    // Turns the offered elements into their badge words, so one list comparison covers their
    // types, specifiers and order.
    const auto offered = [](int64_t level, bool lineBreak, bool page) {
        QStringList titles;
        for (const auto& element : VXAutotitleFormatInsertableElements(level, lineBreak, page))
            titles << VXAutotitleFormatElementRendering(element->type(), element->specifier()).displayString();
        return titles;
    };
    // Level 0 has no parent to offer. Level 2 offers just its nearest one, "Parent 2 #", which is
    // specifier 1, and the two flags add the line break and the page number at fixed places.
    EXPECT_EQ(offered(0, false, false), (QStringList{"Title", "Level #", "Tab", "Variable: Title"}));
    EXPECT_EQ(offered(2, true, true),
              (QStringList{"Title", "Level #", "Parent 2 #", "Tab", "Line Break", "Page #", "Variable: Title"}));
}

} // namespace
