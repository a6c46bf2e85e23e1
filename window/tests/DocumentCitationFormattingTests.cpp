// The background formatting of citations against what the person does while
// a run is going: a stand-in formatter keeps each run's answer until the
// test gives it, so Control+Z, Control+Shift+Z, typing, a second citation
// or closing the window can come first. After every step the citations
// (temporary or formatted), the bibliography, the typed words and whether
// a redo is left are checked: an answer never lands on text the person took
// back nor makes a step of its own, a redo leaves its citations formatted,
// and nothing stays temporary once nothing can be redone.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/document/VXDocumentCitationFormatting.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "libraries/references/VXCitationFormatter.h"
#include "libraries/references/VXReferenceManager.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "structures/citations/VXExternalCitation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

const QString kTypedWords = QStringLiteral(" typed words");
const QString kBibliographyHeading = QStringLiteral("Works cited:");

// Keeps the request of every run and answers it when told, as the library
// would: each citation formatted as "[its typed text]", and a bibliography.
class HeldFormatter {
public:
    HeldFormatter()
    {
        previous_ = VXDocumentCitationFormatting::replaceFormatter(
            [this](const QString&, const VXReferenceScanRequest& request, VXDocumentCitationFormatting::Answer answer) {
                runs_.push_back({request.tempCitations, request.locale, std::move(answer)});
            });
    }
    ~HeldFormatter() { VXDocumentCitationFormatting::replaceFormatter(std::move(previous_)); }

    size_t runCount() const { return runs_.size(); }
    QString localeOf(size_t run) const { return run < runs_.size() ? runs_[run].locale : QString(); }

    // The answer of a run, delivered as a worker thread delivers it, and
    // the main loop's pass in which it lands.
    void answer(size_t run)
    {
        ASSERT_LT(run, runs_.size());
        ASSERT_TRUE(runs_[run].answer) << "run " << run << " was answered before";
        VXReferenceScanResult result;
        result.tempCitations = runs_[run].temps;
        QStringList entries;
        for (const QString& temp : runs_[run].temps) {
            result.finalCitations.append(VXRTFOfPlainText(QLatin1Char('[') + temp + QLatin1Char(']')));
            result.citationsXML.append(QString());
            entries.append(temp);
        }
        result.bibliographyRTFData = VXRTFOfPlainText(kBibliographyHeading + QLatin1Char(' ') + entries.join("; ")).toUtf8();
        std::exchange(runs_[run].answer, nullptr)(std::move(result));
        uitest::settle(0);
    }

private:
    struct Run {
        QStringList temps;
        QString locale;
        VXDocumentCitationFormatting::Answer answer;
    };
    std::vector<Run> runs_;
    VXDocumentCitationFormatting::Formatter previous_;
};

// Close: the window closes; Forget: the last holder lets the closed
// document go.
// Scan, Unscan: the Bibliography menu's Scan Document and Unscan Document.
enum class Act { Cite, SecondCite, Type, Undo, Redo, Answer, Scan, Unscan, Close, Forget };

// What the person sees after a step.
struct Seen {
    const char* citations;   // each citation in reading order: T temporary, F formatted
    bool bibliography;
    bool words;
    bool redo;               // whether Redo is still on
    size_t runs;             // how many runs were asked for so far
};

struct Step {
    Act act;
    size_t run;   // for Answer: which run's answer comes
    Seen seen;
};

struct Race {
    const char* name;
    std::vector<Step> steps;
};

class CitationFormattingRace : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        pf::UserDefaults* defaults = pf::UserDefaults::standard();
        previousLibrary_ = defaults->stringForKey(VXReferenceLibraryPathDefault);
        // A library that reads: Scan Document asks for nothing without one.
        defaults->setStringForKey(doctest::sourcePath(QStringLiteral("libraries/tests/fixtures/references/library.bib")),
                                  VXReferenceLibraryPathDefault);
    }
    void TearDown() override
    {
        pf::UserDefaults::standard()->setStringForKey(previousLibrary_, VXReferenceLibraryPathDefault);
    }

    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        return document ? std::make_unique<PaneWindowFixture>(document) : nullptr;
    }

    // The beats of the passes after a person's event: the step ends, and
    // the formatting looks at the citations.
    static void afterEvent()
    {
        for (int i = 0; i < 3; ++i) {
            VXIdleBeatManager::sharedManager()->idleBeat();
            uitest::settle(0);
        }
    }

    // A temporary citation put at the start of the text as the
    // bibliography window inserts one: an undo step of its own.
    static void cite(PaneWindowFixture& fixture, const QString& temp)
    {
        VXTextEditor* editor = fixture.pane(0).currentTextEditor();
        ASSERT_TRUE(editor);
        editor->setSelectedRange(pf::makeRange(0, 0));
        VXUndoManager* undo = fixture.model()->undoManager();
        undo->closeAllOpenGroups();
        editor->insertExternalCitationAtSelectionAllowMergeWithGroup(
            VXExternalCitation::initWithTempCitation(pf::AttributedString::create(temp).get()).get(), false);
        undo->closeAllOpenGroups();
    }

    static std::string citationsOf(VXTarsinDocumentModel* model)
    {
        std::string forms;
        forEachCitationInScanOrder(model->mainTextString(), true, true, [&](const VXExternalCitation* citation) {
            forms += citation->renderAsFinal() && citation->finalCitation() ? 'F' : 'T';
        });
        return forms;
    }

    static void expectSeen(VXTarsinDocumentModel* model, const Seen& seen, const HeldFormatter& formatter)
    {
        const QString text = model->mainTextString()->string();
        EXPECT_EQ(citationsOf(model), seen.citations);
        EXPECT_EQ(text.contains(kBibliographyHeading), seen.bibliography) << "the bibliography";
        EXPECT_EQ(text.contains(kTypedWords), seen.words) << "the typed words";
        EXPECT_EQ(model->undoManager()->undoManager()->canRedo(), seen.redo) << "redo";
        EXPECT_EQ(formatter.runCount(), seen.runs) << "runs asked for";
    }

    QString previousLibrary_;
};

const Race kRaces[] = {
    {"Control+Z before the answer, then Control+Shift+Z",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Undo, 0, {"", false, false, true, 1}},
      // Made for the text the person took back: it does not land, and no
      // empty step ends the redo.
      {Act::Answer, 0, {"", false, false, true, 1}},
      // The citation is back, and with nothing left to redo it is formatted
      // anew, within the redone step.
      {Act::Redo, 0, {"T", false, false, false, 2}},
      {Act::Answer, 1, {"F", true, false, false, 2}},
      {Act::Undo, 0, {"", false, false, true, 2}},
      {Act::Redo, 0, {"F", true, false, false, 2}}}},
    {"the old answer comes after the redo",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Undo, 0, {"", false, false, true, 1}},
      {Act::Redo, 0, {"T", false, false, false, 2}},
      {Act::Answer, 0, {"T", false, false, false, 2}},
      {Act::Answer, 1, {"F", true, false, false, 2}},
      {Act::Undo, 0, {"", false, false, true, 2}}}},
    // The run was for the citation; the undo takes back later typing.
    {"Control+Z of the typing after the citation before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Type, 0, {"T", false, true, false, 1}},
      {Act::Undo, 0, {"T", false, false, true, 1}},
      {Act::Answer, 0, {"T", false, false, true, 1}},
      {Act::Redo, 0, {"T", false, true, false, 2}},
      {Act::Answer, 1, {"F", true, true, false, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"F", true, true, false, 2}}}},
    {"typing before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Type, 0, {"T", false, true, false, 1}},
      // It lands in the typing's step: no step of its own to undo.
      {Act::Answer, 0, {"F", true, true, false, 1}},
      {Act::Undo, 0, {"T", false, false, true, 1}},
      {Act::Undo, 0, {"", false, false, true, 1}},
      {Act::Redo, 0, {"T", false, false, true, 1}},
      {Act::Redo, 0, {"F", true, true, false, 1}}}},
    {"typing after an undo formats what the undo left",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Type, 0, {"T", false, true, false, 1}},
      {Act::Answer, 0, {"F", true, true, false, 1}},
      {Act::Undo, 0, {"T", false, false, true, 1}},
      // A new edit ends the redo: the citation it left is formatted.
      {Act::Type, 0, {"T", false, true, false, 2}},
      {Act::Answer, 1, {"F", true, true, false, 2}}}},
    {"a second citation before the first answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::SecondCite, 0, {"TT", false, false, false, 2}},
      {Act::Answer, 0, {"TT", false, false, false, 2}},
      {Act::Answer, 1, {"FF", true, false, false, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Undo, 0, {"", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"FF", true, false, false, 2}}}},
    {"the window closed before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Close, 0, {"T", false, false, false, 1}},
      {Act::Answer, 0, {"T", false, false, false, 1}}}},
    // The scan is the newest thing the person did: Control+Z takes it back,
    // not the citation before it, and Control+Shift+Z asks for it again.
    {"Scan Document, then Control+Z before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Answer, 0, {"F", true, false, false, 1}},
      {Act::Unscan, 0, {"T", false, false, false, 1}},
      {Act::Scan, 0, {"T", false, false, false, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Answer, 1, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, false, false, 3}},
      {Act::Answer, 2, {"F", true, false, false, 3}},
      // One step, asked and answered: undone and redone, nothing is asked.
      {Act::Undo, 0, {"T", false, false, true, 3}},
      {Act::Redo, 0, {"F", true, false, false, 3}},
      // The unscan before it is the step before.
      {Act::Undo, 0, {"T", false, false, true, 3}},
      {Act::Undo, 0, {"F", true, false, true, 3}}}},
    // Typed after the scan was asked: its answer cannot go back into the
    // scan's step, and lands in one of its own.
    {"typing after Scan Document before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Answer, 0, {"F", true, false, false, 1}},
      {Act::Unscan, 0, {"T", false, false, false, 1}},
      {Act::Scan, 0, {"T", false, false, false, 2}},
      {Act::Type, 0, {"T", false, true, false, 2}},
      {Act::Answer, 1, {"F", true, true, false, 2}},
      {Act::Undo, 0, {"T", false, true, true, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      // The scan's step holds no scan any more: undoing it asks nothing.
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, true, true, 2}},
      {Act::Redo, 0, {"F", true, true, false, 2}}}},
    // An unscan asked after the scan ends it: the scan's redo asks nothing.
    {"Unscan Document before the scan's answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Answer, 0, {"F", true, false, false, 1}},
      {Act::Unscan, 0, {"T", false, false, false, 1}},
      {Act::Scan, 0, {"T", false, false, false, 2}},
      {Act::Unscan, 0, {"T", false, false, false, 2}},
      {Act::Answer, 1, {"T", false, false, false, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Undo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, false, true, 2}},
      {Act::Redo, 0, {"T", false, false, false, 2}}}},
    // Nothing is left to see: the answer must find nothing to land on.
    {"the document gone before the answer",
     {{Act::Cite, 0, {"T", false, false, false, 1}},
      {Act::Close, 0, {"T", false, false, false, 1}},
      {Act::Forget, 0, {}},
      {Act::Answer, 0, {}}}},
};

TEST_F(CitationFormattingRace, AnAnswerLandsOnlyOnTheTextItWasMadeForAndNothingStaysTemporary)
{
    for (const Race& race : kRaces) {
        SCOPED_TRACE(race.name);
        HeldFormatter formatter;
        std::unique_ptr<PaneWindowFixture> fixture = openSample();
        ASSERT_TRUE(fixture);
        // The document stays after its window closed, as long as anyone
        // holds it; what it holds is checked after the close.
        pf::Ref<VXTarsinDocument> document(fixture->document());
        afterEvent();
        int number = 0;
        for (const Step& step : race.steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++number);
            switch (step.act) {
            case Act::Cite:
                cite(*fixture, QStringLiteral("Smith, 2001 #smith2001"));
                break;
            case Act::SecondCite:
                cite(*fixture, QStringLiteral("Haddad, 2010 #haddad2010"));
                break;
            case Act::Type: {
                VXTextEditor* editor = fixture->pane(0).currentTextEditor();
                editor->setSelectedRange(pf::makeRange(document->documentModel()->mainTextString()->length() - 1, 0));
                editor->insertStringAtSelection(kTypedWords);
                break;
            }
            case Act::Undo:
                document->undo();
                break;
            case Act::Redo:
                document->redo();
                break;
            case Act::Answer:
                formatter.answer(step.run);
                break;
            case Act::Scan:
                document->scanDocumentCitations();
                break;
            case Act::Unscan:
                document->unscanDocumentCitations();
                break;
            case Act::Close:
                fixture.reset();
                break;
            case Act::Forget:
                document = nullptr;
                break;
            }
            afterEvent();
            if (document)
                expectSeen(document->documentModel(), step.seen, formatter);
        }
    }
}

// The citations are written in the language the text begins in: a run is
// asked in it, and another language there asks for a run in that one, with
// no edit of the citations.
TEST_F(CitationFormattingRace, RunsAreAskedInTheLanguageTheTextBeginsIn)
{
    HeldFormatter formatter;
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentModel* model = fixture->model();
    const auto setLanguage = [model](const char* identifier) {
        VXTextLanguage* language = VXTextLanguage::registeredTextLanguageWithID(QString::fromLatin1(identifier));
        ASSERT_TRUE(language) << identifier;
        pf::MutableAttributedString* text = model->mainTextString();
        text->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(language), pf::makeRange(0, text->length()));
    };
    setLanguage("de");
    afterEvent();
    cite(*fixture, QStringLiteral("Smith, 2001 #smith2001"));
    afterEvent();
    ASSERT_EQ(formatter.runCount(), 1u);
    EXPECT_EQ(formatter.localeOf(0), QStringLiteral("de-DE"));
    formatter.answer(0);
    afterEvent();
    EXPECT_EQ(citationsOf(model), "F");

    setLanguage("he");
    // The language is looked at with the library, every two seconds.
    for (int beats = 0; beats < 200 && formatter.runCount() < 2; ++beats) {
        afterEvent();
        uitest::settle(0.05);
    }
    ASSERT_EQ(formatter.runCount(), 2u);
    EXPECT_EQ(formatter.localeOf(1), QStringLiteral("he-IL"));
}

// A bibliography for each page range, as the Bibliography menu's three
// switches ask, formatted by the person's library: each range's lists what
// it cites, the whole document's stands at the end while asked for, and
// each switch is one undo step with its bibliographies.
TEST_F(CitationFormattingRace, EachPageRangeGetsTheBibliographyOfWhatItCites)
{
    if (VXPandocProgram().isEmpty() || VXCSLStylePath("apa").isEmpty())
        GTEST_SKIP() << "pandoc or the CSL styles are not installed";
    pf::UserDefaults::standard()->setStringForKey(
        doctest::sourcePath(QStringLiteral("libraries/tests/fixtures/references/library.bib")), VXReferenceLibraryPathDefault);
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    pf::Ref<VXTarsinDocument> document(fixture->document());
    VXTarsinDocumentModel* model = fixture->model();
    using Setting = VXTarsinDocument::BibliographySetting;
    // The sample keeps all three on, as documents without them read.
    ASSERT_TRUE(document->bibliographySetting(Setting::EachPageRange));
    ASSERT_TRUE(document->bibliographySetting(Setting::WholeDocumentToo));

    // Cohen cited in a second page range, Smith in the first.
    cite(*fixture, QStringLiteral("Cohen, 1999 #cohen1999"));
    VXTextEditor* editor = fixture->pane(0).currentTextEditor();
    editor->setSelectedRange(pf::makeRange(0, 0));
    editor->insertBreak(VXPageStyleBreakCharacter);
    model->undoManager()->closeAllOpenGroups();
    cite(*fixture, QStringLiteral("Smith, 2001 #smith2001"));

    // Smith's entry names "Lines of the Levant", Cohen's "הדפוס": in which
    // range, how often.
    struct Seen {
        int smithFirst, smithSecond, cohenFirst, cohenSecond;
    };
    const auto seen = [model] {
        const QString text = model->mainTextString()->string();
        const qsizetype cut = text.indexOf(QChar(VXPageStyleBreakCharacter));
        const QString first = text.left(cut), second = text.mid(cut);
        const QString smith = QStringLiteral("Lines of the Levant"), cohen = QStringLiteral("הדפוס");
        return Seen{int(first.count(smith)), int(second.count(smith)), int(first.count(cohen)), int(second.count(cohen))};
    };
    const auto formatted = [&](const Seen& expected) {
        // Pandoc runs on a worker; the answer lands on the main loop.
        for (int pass = 0; pass < 600; ++pass) {
            const Seen now = seen();
            if (citationsOf(model) == "FF" && now.smithFirst == expected.smithFirst &&
                now.smithSecond == expected.smithSecond && now.cohenFirst == expected.cohenFirst &&
                now.cohenSecond == expected.cohenSecond)
                return true;
            afterEvent();
            uitest::settle(0.05);
        }
        const Seen now = seen();
        ADD_FAILURE() << citationsOf(model) << " Levant " << now.smithFirst << "/" << now.smithSecond << ", הדפוס "
                      << now.cohenFirst << "/" << now.cohenSecond << "\n"
                      << model->mainTextString()->string().left(600).toStdString();
        return false;
    };
    ASSERT_EQ(pageRangeEndsOfText(model->mainTextString()).size(), 2u);
    // Each range's own, and the whole document's at the end.
    ASSERT_TRUE(formatted({1, 1, 0, 2}));
    document->switchBibliographySetting(Setting::WholeDocumentToo);
    EXPECT_TRUE(formatted({1, 0, 0, 1}));
    document->switchBibliographySetting(Setting::EachPageRange);
    EXPECT_FALSE(document->canSwitchBibliographySetting(Setting::NumberedOnward));
    // One bibliography, at the end.
    EXPECT_TRUE(formatted({0, 1, 0, 1}));
    document->undo();
    afterEvent();
    EXPECT_TRUE(document->bibliographySetting(Setting::EachPageRange));
    EXPECT_TRUE(formatted({1, 0, 0, 1}));
    document->undo();
    afterEvent();
    EXPECT_TRUE(formatted({1, 1, 0, 2}));
}

} // namespace
