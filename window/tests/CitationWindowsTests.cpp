// The citation windows without their modal runs: the bibliography window's
// search (the selection's words, capped), the inspector's reference and
// notes for a member written in any of the forms a text holds, and the edit
// panel's citation (options from the boxes or the text's marks, the record
// kept only for the same text, an empty text refused), and the style
// dialog's choice.
#include "window/sheets/VXBibliographyPalette.h"
#include "window/sheets/VXBibliographyStyleDialog.h"
#include "window/sheets/VXCitationEditPanel.h"
#include "window/sheets/VXCitationInspector.h"
#include "window/sheets/VXReferenceFields.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

const char* const kLibrary = R"(
@article{smith2001, author = {Smith, John and Doe, Jane}, title = {Lines of the {Levant}}, year = 2001,
  url = {https://example.org/levant}, note = {Read for the chapter on ports.}}
@book{haddad2010, author = {حداد, سمير}, title = {تاريخ الطباعة العربية}, year = {2010},
  annote = {Compare the Beirut presses with Cairo.}}
)";

pf::Ref<VXReferenceLibrary> library()
{
    QString reason;
    pf::Ref<VXReferenceLibrary> made = VXReferenceLibrary::libraryWithData(kLibrary, VXReferenceLibraryFormat::BibTeX, &reason);
    EXPECT_TRUE(made) << reason.toStdString();
    return made;
}

pf::Ref<VXExternalCitation> citation(const QString& temp, const QString& record = QString())
{
    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(temp);
    values.xmlRecord = record;
    return VXExternalCitation::initWithValues(std::move(values));
}

} // namespace

UITEST_APPLICATION_ENVIRONMENT()

TEST(BibliographyPalette, TheSearchFindsByAnyWordOfNameKeyTitleOrYear)
{
    pf::Ref<VXReferenceLibrary> references = library();
    VXBibliographyPalette palette(references, QString(), QStringLiteral("  levant\n"), {});
    ASSERT_EQ(palette.matches().size(), 1u);
    EXPECT_EQ(palette.chosenReference()->key, "smith2001");
    const struct {
        const char* search;
        size_t found;
    } cases[] = {{"", 2}, {"DOE 2001", 1}, {"حداد", 1}, {"haddad2010", 1}, {"2001 Cairo", 0}, {"lines levant smith", 1}};
    for (const auto& c : cases) {
        palette.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(palette.matches().size(), c.found) << c.search;
        EXPECT_EQ(palette.chosenReference() != nullptr, c.found > 0) << c.search;
    }
    // Only the first few thousand characters of a selection are searched.
    VXBibliographyPalette huge(references, QString(), QString(VXBibliographySearchMaximumLength, QLatin1Char('x')) + " levant", {});
    EXPECT_TRUE(huge.matches().empty());
}

// The search a selection starts the window with: the selection's first
// characters only, however long it is (a whole book selected), without the
// characters that stand for objects; a selection past the text gives none.
TEST(BibliographyPalette, TheSelectionsSearchIsItsFirstWordsOnly)
{
    const QString book = QStringLiteral("  Levant") + QChar(0xF8F0) + QStringLiteral("\tports ") +
                         QString(200000, QLatin1Char('w')) + QStringLiteral(" end") + QChar(0x0003);
    pf::Ref<pf::MutableAttributedString> text = pf::AttributedString::create(book)->mutableCopy();
    text->replaceCharactersInRangeWithString(pf::makeRange(0, 0), QStringLiteral(" "));   // edited: no shared characters
    const struct {
        pf::Range selection;
        QString search;
    } cases[] = {
        {pf::makeRange(0, 16), QStringLiteral("Levant ports")},
        {pf::makeRange(0, text->length()), QStringLiteral("Levant ports ") +
                                               QString(VXBibliographySearchMaximumLength - 17, QLatin1Char('w'))},
        {pf::makeRange(text->length() - 5, 100), QStringLiteral("end")},
        {pf::makeRange(text->length(), 3), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.location);
        const QString search = VXBibliographySearchFromSelection(text.get(), c.selection);
        EXPECT_LE(search.size(), VXBibliographySearchMaximumLength);
        EXPECT_EQ(search, c.search);
    }
}

TEST(CitationInspector, ShowsTheReferenceAndNotesOfTheMemberInAnyForm)
{
    pf::Ref<VXReferenceLibrary> references = library();
    auto group = citation(QStringLiteral("Smith, 2001 #smith2001@p. 4; حداد, 2010"));
    auto unknown = citation(QStringLiteral("Nobody, 1900"));
    auto byKey = citation(QStringLiteral("_haddad2010"));
    for (const QString& shown : {QStringLiteral("حداد, 2010"), QStringLiteral("haddad2010")}) {
        VXCitationInspector inspector(references, QString(), {group.get(), unknown.get(), byKey.get()}, shown);
        ASSERT_TRUE(inspector.shownReference()) << shown.toStdString();
        EXPECT_EQ(inspector.shownReference()->key, "haddad2010");
        EXPECT_EQ(inspector.notes(), QStringList({"Compare the Beirut presses with Cairo."}));
    }
    VXCitationInspector inspector(references, QString(), {group.get(), unknown.get()}, QStringLiteral("Smith, 2001 #smith2001@p. 9"));
    ASSERT_TRUE(inspector.shownReference());
    EXPECT_EQ(inspector.notes(), QStringList({"Read for the chapter on ports."}));
    inspector.showCitation(0);   // alphabetically: Nobody, Smith, حداد
    EXPECT_EQ(inspector.shownReference(), nullptr);
    EXPECT_TRUE(inspector.notes().isEmpty());
    // Without a library nothing is shown, and nothing breaks.
    VXCitationInspector none(nullptr, QStringLiteral("no library"), {group.get()}, QString());
    EXPECT_EQ(none.shownReference(), nullptr);
}

TEST(CitationEditPanel, TheEditedCitationKeepsItsIdentityAndTakesTheOptions)
{
    auto verified = citation(QStringLiteral("Smith, 2001 #smith2001"), QStringLiteral("<xml/>"));
    VXCitationEditPanel unchanged(verified.get());
    pf::Ref<VXExternalCitation> same = unchanged.editedCitation();
    ASSERT_TRUE(same);
    EXPECT_EQ(same->identification(), verified->identification());
    EXPECT_EQ(same->xmlRecord(), "<xml/>");
    EXPECT_FALSE(same->selfRemove());

    VXCitationEditPanel edited(verified.get());
    edited.tempCitationField()->setStringValue(QStringLiteral("!*Smith, 2001 #smith2001@p. 45"));
    pf::Ref<VXExternalCitation> changed = edited.editedCitation();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->tempCitation()->string(), "Smith, 2001 #smith2001@p. 45");
    EXPECT_TRUE(changed->selfRemove());
    EXPECT_TRUE(changed->dontEnclose());
    EXPECT_FALSE(changed->suppressSuperscript());
    EXPECT_TRUE(changed->xmlRecord().isEmpty());
    EXPECT_EQ(changed->identification(), verified->identification());

    edited.tempCitationField()->setStringValue(QStringLiteral("  "));
    EXPECT_FALSE(edited.editedCitation());
}

TEST(BibliographyStyleDialog, TheDocumentsStyleIsChosenAndTypingNarrowsTheStyles)
{
    VXBibliographyStyleDialog dialog({"apa", "chicago-author-date", "ieee", "ieee-with-url", "vancouver"}, "vancouver");
    EXPECT_EQ(dialog.chosenStyle(), "vancouver");
    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {{"IEEE", {"ieee", "ieee-with-url"}}, {"url", {"ieee-with-url"}}, {"zz", {}}, {"", {"apa", "chicago-author-date", "ieee", "ieee-with-url", "vancouver"}}};
    for (const auto& c : cases) {
        dialog.setFilter(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.shown(), c.shown) << c.typed;
        EXPECT_EQ(dialog.chosenStyle(), c.shown.value(0)) << c.typed;
    }
}
