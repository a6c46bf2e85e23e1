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
#include "window/sheets/VXCitationVerifier.h"
#include "window/sheets/VXReferenceFields.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One record is in Latin script and one in Arabic. Between them they use a bare and a braced year,
// inner braces in a title, and both note and annote, so the reader has to take each of these
// forms.
const char* const kLibrary = R"(
@article{smith2001, author = {Smith, John and Doe, Jane}, title = {Lines of the {Levant}}, year = 2001,
  url = {https://example.org/levant}, note = {Read for the chapter on ports.}}
@book{haddad2010, author = {حداد, سمير}, title = {تاريخ الطباعة العربية}, year = {2010},
  annote = {Compare the Beirut presses with Cairo.}}
)";

// Reads the text anew on each call. If that fails, the reason is printed and null is returned;
// EXPECT is used because ASSERT does not compile in a function that returns a value.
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
    // Neither the surrounding spaces and newline nor the capital and inner braces of "{Levant}" in
    // the title may stop the match.
    VXBibliographyPalette palette(references, QString(), QStringLiteral("  levant\n"), {});
    ASSERT_EQ(palette.matches().size(), 1u);
    EXPECT_EQ(palette.chosenReference()->key, "smith2001");
    // The words have to be found in one record, though not in one field: "DOE 2001" meets an
    // author and a year. "2001 Cairo" finds none, as the year is in one record and Cairo only in
    // the annote of the other. An empty search lists both.
    const struct {
        const char* search;
        size_t found;
    } cases[] = {{"", 2}, {"DOE 2001", 1}, {"حداد", 1}, {"haddad2010", 1}, {"2001 Cairo", 0}, {"lines levant smith", 1}};
    for (const auto& c : cases) {
        palette.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(palette.matches().size(), c.found) << c.search;
        // A reference is chosen just when something matches, so a search that finds nothing has to
        // clear the choice made by the one before.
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
    // The inserted space moves the rest by one: 17 characters now stand before the run of w, and
    // the range (0, 16) ends right after "ports".
    text->replaceCharactersInRangeWithString(pf::makeRange(0, 0), QStringLiteral(" "));   // edited: no shared characters
    // In the second case the cut comes before the cleaning. Of the characters within the limit 17
    // stand before the first w, which leaves room for the limit less 17 of them; cleaning then
    // shrinks those 17 to the 13 of "Levant ports ", so the result ends up 4 below the limit.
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
    // A range may run past the text: (length - 5, 100) is cut to the last five characters, of
    // which "end" remains, and one that starts at the end gives an empty string.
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
    // Members are split at ";". The first gives its key after "#" and its pages after "@"; the
    // second has only name and year and must be found by those.
    auto group = citation(QStringLiteral("Smith, 2001 #smith2001@p. 4; حداد, 2010"));
    auto unknown = citation(QStringLiteral("Nobody, 1900"));
    auto byKey = citation(QStringLiteral("_haddad2010"));
    for (const QString& shown : {QStringLiteral("حداد, 2010"), QStringLiteral("haddad2010")}) {
        VXCitationInspector inspector(references, QString(), {group.get(), unknown.get(), byKey.get()}, shown);
        ASSERT_TRUE(inspector.shownReference()) << shown.toStdString();
        EXPECT_EQ(inspector.shownReference()->key, "haddad2010");
        EXPECT_EQ(inspector.notes(), QStringList({"Compare the Beirut presses with Cairo."}));
    }
    // The page differs from the group's "@p. 4", so the member is matched without its pages.
    // Nobody sorts first, so showing Smith's record cannot be a fallback to the first entry.
    VXCitationInspector inspector(references, QString(), {group.get(), unknown.get()}, QStringLiteral("Smith, 2001 #smith2001@p. 9"));
    ASSERT_TRUE(inspector.shownReference());
    EXPECT_EQ(inspector.notes(), QStringList({"Read for the chapter on ports."}));
    inspector.showCitation(0);   // alphabetically: Nobody, Smith, حداد
    // A member the library lacks has to clear the reference and notes shown before it, or Smith's
    // would stay beside the wrong name.
    EXPECT_EQ(inspector.shownReference(), nullptr);
    EXPECT_TRUE(inspector.notes().isEmpty());
    // Without a library nothing is shown, and nothing breaks.
    VXCitationInspector none(nullptr, QStringLiteral("no library"), {group.get()}, QString());
    EXPECT_EQ(none.shownReference(), nullptr);
}

TEST(CitationEditPanel, TheEditedCitationKeepsItsIdentityAndTakesTheOptions)
{
    // This record numbers no reference, so it does not fit the text; it is kept because the text
    // is unchanged, not because it was checked.
    auto verified = citation(QStringLiteral("Smith, 2001 #smith2001"), QStringLiteral("<xml/>"));
    VXCitationEditPanel unchanged(verified.get());
    pf::Ref<VXExternalCitation> same = unchanged.editedCitation();
    ASSERT_TRUE(same);
    EXPECT_EQ(same->identification(), verified->identification());
    EXPECT_EQ(same->xmlRecord(), "<xml/>");
    EXPECT_FALSE(same->selfRemove());

    VXCitationEditPanel edited(verified.get());
    // The leading "!" and "*" become options and leave the text; "_" is absent, so its option
    // stays off. The added page makes the text differ, which drops the record although the same
    // reference is cited.
    edited.tempCitationField()->setStringValue(QStringLiteral("!*Smith, 2001 #smith2001@p. 45"));
    pf::Ref<VXExternalCitation> changed = edited.editedCitation();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->tempCitation()->string(), "Smith, 2001 #smith2001@p. 45");
    EXPECT_TRUE(changed->selfRemove());
    EXPECT_TRUE(changed->dontEnclose());
    EXPECT_FALSE(changed->suppressSuperscript());
    EXPECT_TRUE(changed->xmlRecord().isEmpty());
    EXPECT_EQ(changed->identification(), verified->identification());

    // The field is read at each call, so the same panel can go from a valid text to a blank one. A
    // blank gives null, which callers have to test for.
    edited.tempCitationField()->setStringValue(QStringLiteral("  "));
    EXPECT_FALSE(edited.editedCitation());
}

TEST(CitationEditPanel, VerifiedWhenTheRecordNumbersAsManyReferencesAsTheTextCites)
{
    const QString two = QStringLiteral("<xml><records><record><rec-number>smith2001</rec-number></record>"
                                       "<record><rec-number>haddad2010</rec-number></record></records></xml>");
    const QString one = QStringLiteral("<xml><records><record><rec-number>smith2001</rec-number></record></records></xml>");
    // The reference member lets rows share the two long records. The temporaries in the last rows
    // live as long as the array, because binding them in a braced aggregate initialization extends
    // their life.
    const struct {
        const QString& record;
        const char* text;
        bool verified;
    } cases[] = {
        {two, "Smith, 2001 #smith2001; حداد, 2010 #haddad2010", true},
        {one, "Smith, 2001 #smith2001; حداد, 2010 #haddad2010", false},
        {two, "Smith, 2001 #smith2001", false},
        {one, "!*Smith, 2001 #smith2001@p. 4", true},   // marks and pages are no members
        {one, "Smith, 2001 #smith2001;", true},          // nor is an empty one after ";"
        {one, "", false},
        {QString(), "Smith, 2001 #smith2001", false},
        {QStringLiteral("<xml><records"), "Smith, 2001 #smith2001", false},   // unreadable
    };
    // The counts have to be equal: two records for one cited reference fail just as one record for
    // two does.
    for (const auto& c : cases)
        EXPECT_EQ(VXCitationEditPanel::recordFitsText(c.record, QString::fromUtf8(c.text)), c.verified) << c.text;
}

// Marks and checkboxes add up: a typed mark turns an option on, but a missing mark does not turn
// one off. So {true, false, true} without marks stays as it is, and {false, true, false} with "!"
// becomes true, true, false.
TEST(CitationEditPanel, TheOptionMarksTypedSetTheOptionsTheCheckboxesLeaveOff)
{
    const struct {
        bool selfRemove, dontEnclose, suppressSuperscript;   // the citation's, shown by the checkboxes
        const char* typed;
        const char* text;
        bool wantSelfRemove, wantDontEnclose, wantSuppressSuperscript;
    } cases[] = {
        {false, false, false, "Smith, 2001", "Smith, 2001", false, false, false},
        {false, false, false, "!Smith, 2001", "Smith, 2001", true, false, false},
        {false, false, false, " *_Smith, 2001", "Smith, 2001", false, true, true},
        {false, false, false, "!*_Smith, 2001", "Smith, 2001", true, true, true},
        {true, false, true, "Smith, 2001", "Smith, 2001", true, false, true},
        {false, true, false, "!Smith, 2001", "Smith, 2001", true, true, false},
    };
    for (const auto& c : cases) {
        VXExternalCitation::Values values;
        values.tempCitation = pf::AttributedString::create(QStringLiteral("Smith, 2001"));
        values.selfRemove = c.selfRemove;
        values.dontEnclose = c.dontEnclose;
        values.suppressSuperscript = c.suppressSuperscript;
        pf::Ref<VXExternalCitation> edited = VXExternalCitation::initWithValues(std::move(values));
        // The panel fills its checkboxes from the citation, so the row's options are put into the
        // citation before the panel is made.
        VXCitationEditPanel panel(edited.get());
        panel.tempCitationField()->setStringValue(QString::fromUtf8(c.typed));
        pf::Ref<VXExternalCitation> result = panel.editedCitation();
        ASSERT_TRUE(result) << c.typed;
        EXPECT_EQ(result->tempCitation()->string(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(result->selfRemove(), c.wantSelfRemove) << c.typed;
        EXPECT_EQ(result->dontEnclose(), c.wantDontEnclose) << c.typed;
        EXPECT_EQ(result->suppressSuperscript(), c.wantSuppressSuperscript) << c.typed;
    }
}

namespace {

// The panel's verification run to its end.
void waitForVerification(VXCitationEditPanel& panel)
{
    // The limit turns a verification that does not end into a failed check after a minute instead
    // of a hang.
    QElapsedTimer waited;
    waited.start();
    // The event loop has to turn during the wait, because the end of the verification arrives
    // through it; a plain sleep would use up the whole minute.
    while (panel.isVerifying() && waited.elapsed() < 60000)
        uitest::settle(0.02);
    uitest::settle(0.02);   // the verifier is let go on the next turn
    ASSERT_FALSE(panel.isVerifying());
}

} // namespace

// One panel goes through four stages: verified, edited, unknown member, cancelled. Each starts
// from the text and state the one before left, so their order matters.
TEST(CitationEditPanel, VerifyPutsTheVerifiedTextInTheFieldWithItsRecordUntilTheTextChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("refs.bib"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kLibrary);
    // Closing writes out the buffered bytes; the panel is given only the path and needs the whole
    // library on disk.
    file.close();

    // Without a library the button is hidden.
    auto typed = citation(QStringLiteral("!smith2001@p. 4; haddad2010"));
    EXPECT_EQ(VXCitationEditPanel(typed.get()).verifyState(), VXCitationEditPanel::VerifyState::Hidden);
    // One that cannot be read: shown, but nothing to verify against.
    VXCitationEditPanel missing(typed.get(), folder.filePath(QStringLiteral("gone.bib")));
    EXPECT_EQ(missing.verifyState(), VXCitationEditPanel::VerifyState::NotVerified);
    EXPECT_FALSE(missing.verifyEnabled());

    VXCitationEditPanel panel(typed.get(), path);
    EXPECT_EQ(panel.verifyState(), VXCitationEditPanel::VerifyState::NotVerified);
    EXPECT_EQ(panel.verifyTitle(), "Verify Citation");
    EXPECT_TRUE(panel.verifyEnabled());
    // Returns while the verification is still running. The same button then cancels it, which is
    // why it changes its title and stays enabled.
    panel.verifyButton();
    EXPECT_EQ(panel.verifyTitle(), "Cancel Verification");
    EXPECT_TRUE(panel.verifyEnabled());
    // Return in the field cannot end the panel while it runs.
    EXPECT_FALSE(panel.tempCitationField()->isEditable());
    waitForVerification(panel);
    // The mark stays in front, the pages after the member they follow.
    EXPECT_EQ(panel.tempCitationField()->stringValue(), "!Smith, 2001 #smith2001@p. 4; حداد, 2010 #haddad2010");
    EXPECT_TRUE(panel.tempCitationField()->isEditable());
    EXPECT_EQ(panel.verifyState(), VXCitationEditPanel::VerifyState::Verified);
    EXPECT_EQ(panel.verifyTitle(), "Citation Verified");
    EXPECT_FALSE(panel.verifyEnabled());
    pf::Ref<VXExternalCitation> verified = panel.editedCitation();
    ASSERT_TRUE(verified);
    // The IDs stand in the order of the members in the text, joined by ";" without a space.
    EXPECT_EQ(verified->recordIDs(), "smith2001;haddad2010");
    EXPECT_TRUE(verified->selfRemove());
    EXPECT_EQ(verified->identification(), typed->identification());

    // An edit drops the record: the button verifies again.
    panel.tempCitationField()->selectText();
    panel.tempCitationField()->replaceSelection(QStringLiteral("Smith, 2001 #smith2001@p. 5"));
    EXPECT_EQ(panel.verifyState(), VXCitationEditPanel::VerifyState::NotVerified);
    ASSERT_TRUE(panel.editedCitation());
    // Smith is still cited, yet the record goes: it was made for the earlier text, which also
    // cited a second reference.
    EXPECT_TRUE(panel.editedCitation()->xmlRecord().isEmpty());

    // A member the library lacks: no record, and the panel says which.
    panel.tempCitationField()->selectText();
    panel.tempCitationField()->replaceSelection(QStringLiteral("nobody1900"));
    panel.verifyButton();
    waitForVerification(panel);
    EXPECT_EQ(panel.tempCitationField()->stringValue(), "nobody1900");
    EXPECT_EQ(panel.verifyState(), VXCitationEditPanel::VerifyState::NotVerified);
    EXPECT_TRUE(panel.editedCitation()->xmlRecord().isEmpty());

    // Cancelled at once: the text stays as typed.
    panel.tempCitationField()->selectText();
    panel.tempCitationField()->replaceSelection(QStringLiteral("smith2001"));
    // The first press starts a run and the second cancels it. The event loop does not turn between
    // them, so no answer can have been taken in yet.
    panel.verifyButton();
    panel.verifyButton();
    waitForVerification(panel);
    uitest::settle(0.3);   // an answer of the cancelled run, were it kept, would come now
    EXPECT_EQ(panel.tempCitationField()->stringValue(), "smith2001");
    EXPECT_EQ(panel.verifyState(), VXCitationEditPanel::VerifyState::NotVerified);
}

TEST(CitationVerifier, AnAnswerWithoutTheLibraryLeavesTheCitation)
{
    auto typed = citation(QStringLiteral("smith2001"));
    VXCitationVerifier verifier{QString()};
    verifier.setCitation(typed);
    // Made by hand, so that applyResult can be checked without a run: it returns false, keeps the
    // message and leaves the citation as it was given.
    VXReferenceScanResult none;
    none.statusCode = VXReferenceScanNoLibrary;
    none.message = QStringLiteral("no library");
    EXPECT_FALSE(verifier.applyResult(none));
    EXPECT_EQ(verifier.citation(), typed);
    EXPECT_EQ(verifier.message(), "no library");
    // A second verify while one runs starts none: one completion comes.
    int completions = 0;
    verifier.setCompletion([&](bool) { ++completions; });
    verifier.verify();
    verifier.verify();
    QElapsedTimer waited;
    waited.start();
    while (verifier.isRunning() && waited.elapsed() < 60000)
        uitest::settle(0.02);
    // Turns the event loop a little longer after the run has stopped, so that a second completion,
    // had one been queued, would be counted.
    uitest::settle(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(verifier.citation(), typed);
}

TEST(BibliographyStyleDialog, TheDocumentsStyleIsChosenAndTypingNarrowsTheStyles)
{
    // The document's style is the last in the list, so finding it chosen shows that the dialog
    // does not simply take the first.
    VXBibliographyStyleDialog dialog({"apa", "chicago-author-date", "ieee", "ieee-with-url", "vancouver"}, "vancouver");
    EXPECT_EQ(dialog.chosenStyle(), "vancouver");
    // The filter matches anywhere in a name and ignores case: "IEEE" finds two styles, "url" only
    // ieee-with-url.
    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {{"IEEE", {"ieee", "ieee-with-url"}}, {"url", {"ieee-with-url"}}, {"zz", {}}, {"", {"apa", "chicago-author-date", "ieee", "ieee-with-url", "vancouver"}}};
    for (const auto& c : cases) {
        dialog.setFilter(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.shown(), c.shown) << c.typed;
        // After a filter the first style shown is the chosen one, so clearing it chooses apa and
        // not the document's vancouver. For the empty list value(0) gives an empty string, where
        // indexing would be out of range.
        EXPECT_EQ(dialog.chosenStyle(), c.shown.value(0)) << c.typed;
    }
}
