// Running find sets: the run context over a document model (actions in
// list order, each pass on the text the one before left, as PCRE2 gives the
// same substitutions one after another; one undo step; skipped, missing and
// overriding actions; stopping), its progress reports, and the window's run
// control with its captions, log and progress display.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "find-ui/sets/VXFindSetProgressDisplay.h"
#include "find-ui/sets/VXFindSetRunContext.h"
#include "find-ui/sets/VXFindSetRunController.h"
#include "find-ui/sets/VXFindSetRunControllerOwner.h"
#include "find-ui/sets/VXFindSetLogView.h"
#include "find-ui/sets/VXFindSetWindow.h"
#include "find-ui/sets/VXFindSetWindowActionList.h"
#include "find-ui/sets/VXFindSetWindowClient.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "controls/buttons/VXToolbarItem.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "platform/testing/TestSupport.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/services/VXWindowInterfaceServices.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/RunLoop.h"
#include "pf/ui/Application.h"
#include "pf/UserDefaults.h"

#include <QTemporaryDir>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Elements = VXRegexGroup::Elements;

pf::Ref<VXRegexGroup> expression(Elements elements) { return VXRegexGroup::groupWithElements(std::move(elements)); }
pf::Ref<VXRegex> literal(const QString& text) { return VXRegexLiteral::literalWithString(text); }
pf::Ref<VXRegex> capture(Elements elements)
{
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        std::move(elements), QString(), false, true, false, 1, 1, true);
}

// The style set of the tests' documents. Actions that name it resolve their
// attributes in the document's set, so the runs never reach the shared
// store of global style sets.
const QString kDocumentStyleSetName = QStringLiteral("Default Set");

pf::Ref<VXFindAction> actionWith(pf::Ref<VXRegexGroup> find, pf::Ref<VXRegexGroup> replace,
                                 VXMatchLocation location = VXMatchLocationAll, VXMatchOptions options = 0)
{
    VXFindAction::Fields fields;
    fields.findStyleSetName = kDocumentStyleSetName;
    fields.replaceStyleSetName = kDocumentStyleSetName;
    fields.findExpression = std::move(find);
    fields.replaceExpression = std::move(replace);
    fields.matchLocation = location;
    fields.matchOptions = options;
    return VXFindAction::initWithFields(std::move(fields));
}

// What PCRE2 makes of the text when it substitutes every match; the number
// of matches beside it.
QString pcreSubstituteAll(const QString& pattern, const QString& text, const QString& replacement, int* count)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                                     PCRE2_UTF | PCRE2_UCP, &error, &errorOffset, nullptr);
    if (!code)
        return QStringLiteral("<pattern refused>");
    std::vector<char16_t> out(size_t(text.size()) * 4 + 64);
    PCRE2_SIZE outLength = out.size();
    *count = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()), 0,
                              PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr,
                              reinterpret_cast<PCRE2_SPTR>(replacement.utf16()), PCRE2_SIZE(replacement.size()),
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
    pcre2_code_free(code);
    return *count < 0 ? QStringLiteral("<substitute failed>") : QString::fromUtf16(out.data(), qsizetype(outLength));
}

// An open document: its model, and whether it is blocked for a run.
class TestDocument : public VXFindSetWindowClient {
public:
    TestDocument(QString name, pf::Ref<VXTarsinDocumentModel> model) : name_(std::move(name)), model_(std::move(model)) {}

    QString findSetClientName() const override { return name_; }
    void willRunFindSet() override
    {
        ++willRuns;
        blocked = true;
    }
    void didRunFindSet() override
    {
        ++didRuns;
        blocked = false;
    }
    void loadFindActionFindActionIDFindSetID(const VXFindAction*, const QString&, const QString&) override {}
    void bringToFront() override {}
    VXTarsinDocumentModel* documentModel() const override { return model_.get(); }

    QString text() const { return model_->mainTextString()->string().remove(QChar(0x0003)); }
    bool canUndo() const { return model_->undoManager()->undoManager()->canUndo(); }

    int willRuns = 0;
    int didRuns = 0;
    bool blocked = false;

private:
    QString name_;
    pf::Ref<VXTarsinDocumentModel> model_;
};

// One run's callbacks as they came, "prefix 0 Name", "suffix 0 Name 3",
// "missing" for a name that is none.
struct RunRecord {
    QStringList calls;
    std::vector<double> progress;
    std::optional<bool> finished;
};

// The find-action library of each test in a data folder of its own, and a
// document model over the test's text.
class FindSetRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
    }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    pf::Ref<VXTarsinDocumentModel> modelWithText(const QString& text)
    {
        auto model = VXTarsinDocumentModel::initWithText(
            structurestest::textModelMainText(text, delegate_.getDefaultStyleSet().get()).get());
        EXPECT_EQ(model->styleSet()->name(), kDocumentStyleSetName);
        return model;
    }
    void store(const QString& identifier, const QString& name, const VXFindAction* action)
    {
        actions_->addFindActionForIDName(action, identifier, name);
    }

    // Runs the context to its completion on the main queue.
    RunRecord run(VXFindSetRunContext& context,
                  const std::function<void(VXFindSetRunContext&, const QString&)>& onCall = nullptr)
    {
        RunRecord record;
        context.setApplicationProgressBlock([&](double fraction) { record.progress.push_back(fraction); });
        const auto shown = [](const std::optional<QString>& name) { return name ? *name : QStringLiteral("missing"); };
        context.runActionsWithIterationPrefixIterationSuffixCompletionBlock(
            [&](uint64_t index, const std::optional<QString>& name, uint64_t) {
                record.calls << QStringLiteral("prefix %1 %2").arg(index).arg(shown(name));
                if (onCall)
                    onCall(context, record.calls.back());
            },
            [&](uint64_t index, const std::optional<QString>& name, uint64_t count) {
                record.calls << QStringLiteral("suffix %1 %2 %3").arg(index).arg(shown(name)).arg(count);
                if (onCall)
                    onCall(context, record.calls.back());
            },
            [&](bool finished) { record.finished = finished; });
        pf::RunLoop::main().runUntil([&] { return record.finished.has_value(); }, 60);
        return record;
    }

    QTemporaryDir data_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    structurestest::TextModelEditDelegate delegate_;
    std::unique_ptr<VXFindActionManager> actions_ = std::make_unique<VXFindActionManager>();
};

using FindSetRunContextTest = FindSetRunTest;

// The second action finds what the first made, so the order shows; PCRE2
// applied in the same order is the reference for the text and the counts.
TEST_F(FindSetRunContextTest, ActionsRunInListOrderEachOnWhatTheOneBeforeLeft)
{
    const QString original = QStringLiteral("The colour of honour  is 12 and  345.\rColour   again, 6 times");
    TestDocument document("Essay", modelWithText(original));
    store("FA-colour", "British", actionWith(expression({literal("our")}), expression({literal("or")})).get());
    store("FA-spaces", "Spaces",
          actionWith(expression({VXRegexCharacterSet::characterSetWithString(" ", false, 2, 0, true)}),
                     expression({literal(" ")}))
              .get());
    store("FA-numbers", "Numbers",
          actionWith(expression({capture({VXRegexDigit::digit(false, 1, 0, true)})}),
                     expression({literal("<"), VXRegexBackreference::backreferenceWithIndex(1), literal(">")}))
              .get());
    store("FA-color", "Hue", actionWith(expression({literal("color")}), expression({literal("hue")}), VXMatchLocationAll,
                                        VXMatchIgnoreCase)
                                 .get());

    const struct {
        const char* pattern;
        const char* replacement;
    } oracle[] = {{"our", "or"}, {" {2,}", " "}, {"(\\d+)", "<$1>"}, {"(?i)color", "hue"}};
    QString expected = original;
    std::vector<int> counts;
    for (const auto& step : oracle) {
        int count = 0;
        expected = pcreSubstituteAll(step.pattern, expected, step.replacement, &count);
        counts.push_back(count);
    }

    auto context = VXFindSetRunContext::create(actions_.get());
    context->setFindActions({"FA-colour", "FA-spaces", "FA-numbers", "FA-color"});
    context->setFrontClient(&document);
    const RunRecord record = run(*context);

    EXPECT_EQ(record.finished, true);
    EXPECT_EQ(record.calls,
              (QStringList{"prefix 0 British", QStringLiteral("suffix 0 British %1").arg(counts[0]), "prefix 1 Spaces",
                           QStringLiteral("suffix 1 Spaces %1").arg(counts[1]), "prefix 2 Numbers",
                           QStringLiteral("suffix 2 Numbers %1").arg(counts[2]), "prefix 3 Hue",
                           QStringLiteral("suffix 3 Hue %1").arg(counts[3])}));
    EXPECT_EQ(document.text(), expected);
    EXPECT_EQ(expected, "The hue of honor is <12> and <345>.\rhue again, <6> times");
    // Every action starts and ends with a report; the last one is the end.
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.front(), 0.0);
    EXPECT_DOUBLE_EQ(record.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(record.progress.begin(), record.progress.end()));

    // The whole run is one undo step.
    document.documentModel()->undoManager()->closeAllOpenGroups();
    ASSERT_TRUE(document.canUndo());
    document.documentModel()->undoManager()->undo();
    EXPECT_EQ(document.text(), original);
    EXPECT_FALSE(document.canUndo());
}

// Actions that cannot run are passed over with a count of 0; a run that
// replaced nothing leaves nothing to undo, and so does an empty list.
TEST_F(FindSetRunContextTest, ActionsThatCannotRunAreSkippedAndARunWithoutReplacementsLeavesNoUndo)
{
    TestDocument document("Notes", modelWithText("cat and cat"));
    store("FA-empty", "Empty", actionWith(expression({}), expression({literal("dog")})).get());
    store("FA-nowhere", "Nowhere", actionWith(expression({literal("cat")}), expression({literal("dog")}), 0).get());
    store("FA-absent", "Absent", actionWith(expression({literal("cow")}), expression({literal("dog")})).get());

    const struct {
        QStringList identifiers;
        QStringList calls;
    } cases[] = {
        {{"FA-empty", "FA-gone", "FA-nowhere", "FA-absent"},
         {"prefix 0 Empty", "suffix 0 Empty 0", "prefix 1 missing", "suffix 1 missing 0", "prefix 2 Nowhere",
          "suffix 2 Nowhere 0", "prefix 3 Absent", "suffix 3 Absent 0"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifiers.join(' ').toStdString());
        auto context = VXFindSetRunContext::create(actions_.get());
        context->setFindActions(c.identifiers);
        context->setFrontClient(&document);
        const RunRecord record = run(*context);
        EXPECT_EQ(record.finished, true);
        EXPECT_EQ(record.calls, c.calls);
        EXPECT_EQ(document.text(), "cat and cat");
        document.documentModel()->undoManager()->closeAllOpenGroups();
        EXPECT_FALSE(document.canUndo());
    }
}

// An expression too complex for the text stops its own action where the
// search gave up, with what it replaced before; the run goes on with the
// next action and ends as finished.
TEST_F(FindSetRunContextTest, AnActionStoppedByTheSearchBudgetKeepsWhatItReplacedAndTheRunGoesOn)
{
    const QString runaway(30, QChar('a'));
    TestDocument document("Notes", modelWithText("ab " + runaway + " x"));
    // (a*)*b
    store("FA-runaway", "Runaway",
          actionWith(expression({VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
                                     {VXRegexCharacterSet::characterSetWithString("a", false, 0, 0, true)}, QString(),
                                     false, true, false, 0, 0, true),
                                 literal("b")}),
                     expression({literal("Q")}))
              .get());
    store("FA-x", "Ex", actionWith(expression({literal("x")}), expression({literal("y")})).get());
    auto context = VXFindSetRunContext::create(actions_.get());
    context->setFindActions({"FA-runaway", "FA-x"});
    context->setFrontClient(&document);
    const RunRecord record = run(*context);
    EXPECT_EQ(record.finished, true);
    EXPECT_EQ(record.calls, (QStringList{"prefix 0 Runaway", "suffix 0 Runaway 1", "prefix 1 Ex", "suffix 1 Ex 1"}));
    EXPECT_EQ(document.text(), "Q " + runaway + " y");
    EXPECT_TRUE(context->actionStopped(0));
    EXPECT_FALSE(context->actionStopped(1));
}

// The worker reads the text as the run started, never the live one: an
// edit made on the main thread during the run (as a timer would) stays,
// and the run's changes go in beside it, or not at all where the two meet.
TEST_F(FindSetRunContextTest, AnEditDuringTheRunStaysAndTheRunGivesWayWhereTheyMeet)
{
    // Long enough that the worker is still reading when the edit comes.
    const QString filler = QString(QStringLiteral("lorem ipsum ")).repeated(4000);
    const QString start = QStringLiteral("one cat and cat ") + filler;
    const struct {
        const char* name;
        uint64_t at;
        uint64_t length;
        const char* inserted;
        QString expected;
        bool applied;
    } cases[] = {
        {"before", 0, 0, "Hi ", QStringLiteral("Hi one dog and dog ") + filler, true},
        {"after", uint64_t(start.size()), 0, "end", QStringLiteral("one dog and dog ") + filler + "end", true},
        {"inside", 8, 3, "or", QStringLiteral("one cat or cat ") + filler, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document("Notes", modelWithText(start));
        VXTarsinDocumentModel* model = document.documentModel();
        store("FA-cat", "Cat", actionWith(expression({literal("cat")}), expression({literal("dog")})).get());
        auto context = VXFindSetRunContext::create(actions_.get());
        context->setFindActions({"FA-cat"});
        context->setFrontClient(&document);
        bool edited = false;
        const RunRecord record = run(*context, [&](VXFindSetRunContext&, const QString& call) {
            if (edited || !call.startsWith("prefix"))
                return;
            edited = true;
            pf::Ref<pf::AttributedString> typed = pf::AttributedString::create(
                c.inserted, pf::Ref<pf::Dictionary>(model->mainTextString()->attributesAtIndex(0, nullptr)));
            model->replaceTextInRangeWithAttributedString(
                VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    VXDocumentPart::mainColumnPart(),
                    VXTextLocationRangeMake(VXTextLocationMakePlain(c.at), c.length))
                    .get(),
                typed.get());
            // The event that made the edit ends its undo group.
            model->undoManager()->closeAllOpenGroups();
        });
        ASSERT_TRUE(edited);
        EXPECT_EQ(record.finished, c.applied);
        EXPECT_EQ(document.text(), c.expected);
        if (c.applied) {
            // The run is its own undo step, after the edit's.
            model->undoManager()->closeAllOpenGroups();
            model->undoManager()->undo();
            EXPECT_EQ(document.text().count(QStringLiteral("cat")), 2);
            EXPECT_TRUE(document.text().contains(QString::fromUtf8(c.inserted)));
        }
    }
}

// The action being edited runs at every index; the names are still the
// stored ones, and a name the store lacks is still none.
TEST_F(FindSetRunContextTest, AnOverridingActionRunsAtEveryIndexUnderTheStoredNames)
{
    TestDocument document("Notes", modelWithText("cat and cat"));
    store("FA-one", "One", actionWith(expression({literal("and")}), expression({literal("&")})).get());
    auto context = VXFindSetRunContext::create(actions_.get());
    context->setFindActions({"FA-one", "FA-gone"});
    context->setFrontClient(&document);
    context->setOverridingFindAction(actionWith(expression({literal("cat")}), expression({literal("dog")})));
    const RunRecord record = run(*context);
    EXPECT_EQ(record.calls,
              (QStringList{"prefix 0 One", "suffix 0 One 2", "prefix 1 missing", "suffix 1 missing 0"}));
    EXPECT_EQ(document.text(), "dog and dog");
}

// Stopped while the third of five actions runs (a long one): no suffix for
// it, nothing for the two after it, the document as it was and nothing to
// undo. Stopped after the last action but before the end is applied: the
// same document, although every action ran.
TEST_F(FindSetRunContextTest, AStoppedRunLeavesTheDocumentAsItWas)
{
    QString longText;
    for (int i = 0; i < 4000; ++i)
        longText += QStringLiteral("a b ");
    TestDocument document("Long", modelWithText(longText));
    store("FA-1", "First", actionWith(expression({literal("b")}), expression({literal("c")})).get());
    store("FA-2", "Second", actionWith(expression({literal("c")}), expression({literal("d")})).get());
    store("FA-3", "Long", actionWith(expression({literal("a")}), expression({literal("e")})).get());
    store("FA-4", "Fourth", actionWith(expression({literal("e")}), expression({literal("f")})).get());
    store("FA-5", "Fifth", actionWith(expression({literal("d")}), expression({literal("g")})).get());
    const QStringList five{"FA-1", "FA-2", "FA-3", "FA-4", "FA-5"};

    const struct {
        const char* stopAt;
        int calls;
    } cases[] = {{"prefix 2 Long", 5}, {"suffix 4 Fifth 4000", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        auto context = VXFindSetRunContext::create(actions_.get());
        context->setFindActions(five);
        context->setFrontClient(&document);
        const RunRecord record = run(*context, [&](VXFindSetRunContext& running, const QString& call) {
            if (call == QLatin1String(c.stopAt))
                running.abort();
        });
        EXPECT_EQ(record.finished, false);
        ASSERT_EQ(record.calls.size(), c.calls) << record.calls.join(", ").toStdString();
        EXPECT_EQ(record.calls.back(), c.stopAt);
        EXPECT_EQ(document.text(), longText);
        document.documentModel()->undoManager()->closeAllOpenGroups();
        EXPECT_FALSE(document.canUndo());
    }
}

// Unforced reports within 0.1 s of the last one are held back; forced
// ones always go, as the share of the whole run.
TEST_F(FindSetRunContextTest, ProgressIsTheRunsShareAndUnforcedReportsAreThrottled)
{
    auto context = VXFindSetRunContext::create(actions_.get());
    std::vector<double> reported;
    context->setApplicationProgressBlock([&](double fraction) { reported.push_back(fraction); });
    context->setProgressPhaseCount(4);
    EXPECT_EQ(context->currentProgressPhaseIndex(), 0u);
    context->progressPhaseStart();   // forced 0
    context->updatePhaseProgressForce(0.5, false);   // within 0.1 s: held back
    context->progressPhaseStart();   // forced: phase 2 of 4 begins
    context->updatePhaseProgressForce(0.5, true);
    pf::RunLoop::main().runUntil([&] { return reported.size() >= 3; }, 5);
    pf::RunLoop::main().runOnePass(0);
    EXPECT_EQ(reported, (std::vector<double>{0.0, 0.25, 0.375}));
    EXPECT_EQ(context->progressPhaseProgress(), 0.5);
}

// ---- the run control ----

// The window's lists as the run control sees them, and the modal session
// as a run of the main loop until the run asks it to stop.
class TestWindow : public VXFindSetRunControllerOwner {
public:
    int numberOfActionRows() override { return rows; }
    QStringList selectedActionIDs() override { return selected; }
    std::optional<QString> currentFindSetID() override { return findSetID; }
    pf::Ref<VXFindAction> pullFindActionFromModel() override { return edited; }
    std::vector<VXFindSetWindowClient*> orderedDocuments() override { return documents; }
    void runModalSession() override
    {
        ++sessions;
        stopped = false;
        if (holdsSessions)
            pf::RunLoop::main().runUntil([&] { return stopped; }, 60);
    }
    void stopModalSession() override { stopped = true; }
    void findSetRunLogChanged() override
    {
        if (onLogChanged)
            onLogChanged();
    }

    int rows = 0;
    QStringList selected;
    std::optional<QString> findSetID;
    pf::Ref<VXFindAction> edited;
    std::vector<VXFindSetWindowClient*> documents;
    int sessions = 0;
    bool stopped = true;
    bool holdsSessions = true;
    std::function<void()> onLogChanged;
};

class FindSetRunControllerTest : public FindSetRunTest {
protected:
    void SetUp() override
    {
        FindSetRunTest::SetUp();
        store("FA-dash", "Dashes", actionWith(expression({literal("--")}), expression({literal("-")})).get());
        store("FA-colour", "British", actionWith(expression({literal("our")}), expression({literal("or")})).get());
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-colour", "FA-gone", "FA-dash"}).get(),
                                   "FS-typo", "Typography");
    }

    // The log as "type name count" lines, and its table's title and count
    // columns.
    static QStringList logOf(const VXFindSetRunController& control)
    {
        QStringList lines;
        for (int row = 0; row < control.numberOfLogRows(); ++row)
            lines << QStringLiteral("%1 %2 | %3 %4")
                         .arg(control.logLines()[size_t(row)].type)
                         .arg(control.logObjectValueForColumnRow("title", row),
                              control.logObjectValueForColumnRow("icon", row),
                              control.logObjectValueForColumnRow("count", row));
        return lines;
    }

    std::unique_ptr<VXFindSetManager> sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    TestWindow window_;
};

TEST_F(FindSetRunControllerTest, TheCaptionSaysWhatTheRunButtonWillDo)
{
    TestDocument essay("Essay", modelWithText("colour--"));
    TestDocument other("Other", modelWithText("x"));
    VXFindSetRunController control(&window_, actions_.get(), sets_.get());
    control.registerClient(&essay);

    const struct {
        const char* what;
        std::vector<VXFindSetWindowClient*> documents;
        int rows;
        QStringList selected;
        std::optional<QString> set;
        const char* header;
        const char* caption;
        bool enabled;
    } cases[] = {
        {"no document", {}, 2, {}, std::nullopt, "2 items", "No Document to run Actions with", false},
        {"front not registered", {&other, &essay}, 2, {}, std::nullopt, "2 items", "No Document to run Actions with",
         false},
        {"library", {&essay, &other}, 2, {}, std::nullopt, "2 items", "Run All Find Actions with \"Essay\"", true},
        {"set", {&essay}, 3, {}, "FS-typo", "3 items in \"Typography\"", "Run \"Typography\" with \"Essay\"", true},
        {"one", {&essay}, 2, {"FA-dash"}, std::nullopt, "1 of 2 selected", "Run \"Dashes\" with \"Essay\"", true},
        {"one gone", {&essay}, 3, {"FA-gone"}, "FS-typo", "1 of 3 selected in \"Typography\"",
         "Find Action not found", false},
        {"several", {&essay}, 2, {"FA-dash", "FA-colour"}, std::nullopt, "2 of 2 selected",
         "Run 2 Find Actions with \"Essay\"", true},
        {"no rows", {&essay}, 0, {}, std::nullopt, "no items", "No Find Actions available", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window_.documents = c.documents;
        window_.rows = c.rows;
        window_.selected = c.selected;
        window_.findSetID = c.set;
        control.adjustControlView();
        EXPECT_EQ(control.actionListHeaderText(), c.header);
        EXPECT_EQ(control.progressDisplay().caption(), QString(c.caption));
        EXPECT_EQ(control.playEnabled(), c.enabled);
        EXPECT_EQ(control.validateToolbarItem(VXFindSetWindowPlayButtonIdentifier), c.enabled);
        EXPECT_TRUE(control.validateToolbarItem(VXFindSetWindowProgressDisplayIdentifier));
        // A disabled button's request is ignored.
        if (!c.enabled)
            control.playCurrentSetOrActions();
        EXPECT_EQ(control.numberOfLogRows(), 0);
    }
    control.unregisterClient(&essay);
    window_.documents = {&essay};
    window_.rows = 2;
    control.adjustControlView();
    EXPECT_EQ(control.progressDisplay().caption(), QString("No Document to run Actions with"));
}

// A set run with a filter that shows one row takes the whole set; the log
// reads the caption, one line per action (the missing one marked) and Done.
TEST_F(FindSetRunControllerTest, ASetRunTakesTheWholeSetAndLogsEachAction)
{
    TestDocument essay("Essay", modelWithText("colour--honour"));
    VXFindSetRunController control(&window_, actions_.get(), sets_.get());
    control.registerClient(&essay);
    window_.documents = {&essay};
    window_.rows = 1;
    window_.findSetID = QStringLiteral("FS-typo");
    control.adjustControlView();
    EXPECT_EQ(control.playButtonImageName(), "find_set_toolbar_play");
    std::optional<QString> imageDuringRun;
    bool blockedDuringRun = false;
    window_.onLogChanged = [&] {
        if (!imageDuringRun)
            imageDuringRun = control.playButtonImageName();
        blockedDuringRun = blockedDuringRun || essay.blocked;
    };
    control.controlPlayButton();

    EXPECT_EQ(logOf(control), (QStringList{"0 Running \"Typography\" with Essay |  ", "3 British | find_set_log_success 2",
                                           "4 Missing Action | find_set_log_failure ", "3 Dashes | find_set_log_success 1",
                                           "1 Done |  "}));
    EXPECT_EQ(essay.text(), "color-honor");
    EXPECT_EQ(imageDuringRun, "find_set_toolbar_stop");
    EXPECT_TRUE(blockedDuringRun);
    EXPECT_EQ(essay.willRuns, 1);
    EXPECT_EQ(essay.didRuns, 1);
    EXPECT_EQ(window_.sessions, 1);
    EXPECT_EQ(control.currentRunContext(), nullptr);
    EXPECT_EQ(control.playButtonImageName(), "find_set_toolbar_play");
    EXPECT_EQ(control.progressDisplay().detail(), QString("Done"));
    EXPECT_FALSE(control.progressDisplay().inProgress());
    EXPECT_EQ(control.progressDisplay().progress(), 100);
    EXPECT_FALSE(control.logObjectValueForColumnRow("date", 0).isEmpty());

    control.logClearButton();
    EXPECT_EQ(control.numberOfLogRows(), 0);
}

// An action whose search the budget stopped is logged as stopped, with the
// failure icon and what it replaced before, not as one that ran through.
TEST_F(FindSetRunControllerTest, AnActionTheBudgetStoppedIsLoggedAsStopped)
{
    // (a*)*b over a run of a's.
    store("FA-runaway", "Runaway",
          actionWith(expression({VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
                                     {VXRegexCharacterSet::characterSetWithString("a", false, 0, 0, true)}, QString(),
                                     false, true, false, 0, 0, true),
                                 literal("b")}),
                     expression({literal("Q")}))
              .get());
    sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-runaway", "FA-dash"}).get(), "FS-runaway",
                               "Runaway");
    TestDocument essay("Essay", modelWithText("ab " + QString(30, QChar('a')) + " --"));
    VXFindSetRunController control(&window_, actions_.get(), sets_.get());
    control.registerClient(&essay);
    window_.documents = {&essay};
    window_.rows = 1;
    window_.findSetID = QStringLiteral("FS-runaway");
    control.adjustControlView();
    control.controlPlayButton();
    EXPECT_EQ(logOf(control), (QStringList{"0 Running \"Runaway\" with Essay |  ",
                                           "5 Runaway (Search Stopped) | find_set_log_failure 1",
                                           "3 Dashes | find_set_log_success 1", "1 Done |  "}));
}

// One selected row runs the editor's version of the action; the stored one
// stays as it was.
TEST_F(FindSetRunControllerTest, OneSelectedActionRunsAsTheEditorHoldsIt)
{
    TestDocument essay("Essay", modelWithText("colour--"));
    VXFindSetRunController control(&window_, actions_.get(), sets_.get());
    control.registerClient(&essay);
    window_.documents = {&essay};
    window_.rows = 2;
    window_.selected = {"FA-dash"};
    window_.edited = actionWith(expression({literal("--")}), expression({literal("+")}));
    control.adjustControlView();
    control.playCurrentSetOrActions();
    EXPECT_EQ(essay.text(), "colour+");
    EXPECT_EQ(logOf(control).first(), "0 Running \"Dashes\" with Essay |  ");
    EXPECT_EQ(logOf(control).at(1), "3 Dashes | find_set_log_success 1");
    EXPECT_EQ(actions_->findActionWithID("FA-dash")->replaceExpression()->plainTextRepresentation(true), "-");
}

// The run button pressed during a run stops it: Stopped in the log and the
// detail, and the document unchanged.
TEST_F(FindSetRunControllerTest, PressingTheRunButtonDuringARunStopsIt)
{
    QString longText;
    for (int i = 0; i < 4000; ++i)
        longText += QStringLiteral("our ");
    TestDocument essay("Essay", modelWithText(longText));
    store("FA-slow", "Slow", actionWith(expression({literal("or")}), expression({literal("ou")})).get());
    VXFindSetRunController control(&window_, actions_.get(), sets_.get());
    control.registerClient(&essay);
    window_.documents = {&essay};
    window_.rows = 3;
    window_.selected = {"FA-colour", "FA-slow", "FA-dash"};
    control.adjustControlView();
    window_.onLogChanged = [&] {
        if (control.logLines().back().type == VXFindSetRunController::LogActionRan)
            control.playCurrentSetOrActions();
    };
    control.playCurrentSetOrActions();
    window_.onLogChanged = nullptr;
    const QStringList log = logOf(control);
    ASSERT_EQ(log.size(), 3) << log.join(", ").toStdString();
    EXPECT_EQ(log[0], "0 Running 3 Find Actions with Essay |  ");
    EXPECT_EQ(log[2], "2 Stopped |  ");
    EXPECT_EQ(control.progressDisplay().detail(), QString("Stopped"));
    EXPECT_EQ(essay.text(), longText);
    EXPECT_EQ(essay.didRuns, 1);
    EXPECT_EQ(control.currentRunContext(), nullptr);
}

// A run control that goes away during a run stops it: nothing is applied
// and the document takes edits again.
TEST_F(FindSetRunControllerTest, ARunWhoseControlGoesAwayAppliesNothing)
{
    TestDocument essay("Essay", modelWithText("colour--honour"));
    window_.documents = {&essay};
    window_.rows = 2;
    window_.holdsSessions = false;
    pf::Ref<VXFindSetRunContext> run;
    {
        VXFindSetRunController control(&window_, actions_.get(), sets_.get());
        control.registerClient(&essay);
        control.adjustControlView();
        control.playCurrentSetOrActions();
        run = control.currentRunContext();
        ASSERT_TRUE(run);
        EXPECT_TRUE(essay.blocked);
    }
    EXPECT_TRUE(run->aborted());
    EXPECT_FALSE(essay.blocked);
    EXPECT_EQ(essay.didRuns, 1);
    pf::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(essay.text(), "colour--honour");
    EXPECT_EQ(essay.didRuns, 1);
}

// ---- the window ----

uint32_t pixelAt(pf::GraphicsContext& image, int x, int yDown)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + yDown * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}


// The set list shows a set with nothing selected.
class ShownSet : public VXFindSetWindowActionList {
public:
    int numberOfActionRows() override { return 3; }
    QStringList selectedActionIDs() override { return {}; }
    std::optional<QString> currentFindSetID() override { return QStringLiteral("FS-typo"); }
    pf::Ref<VXFindAction> pullFindActionFromModel() override { return nullptr; }
};

// The window's toolbar holds the run button and the progress display; a run
// holds the application in the window's modal session until it ends, and
// its log shows a row per line.
TEST_F(FindSetRunControllerTest, TheWindowRunsInAModalSessionAndShowsTheLog)
{
    TestDocument essay("Essay", modelWithText("colour--honour"));
    VXFindSetWindow::setOrderedDocumentsProvider([&] { return std::vector<VXFindSetWindowClient*>{&essay}; });
    {
        VXFindSetWindow window(actions_.get(), sets_.get());
        VXFindSetRunController& control = window.runControl();
        EXPECT_EQ(control.progressDisplay().caption(), QString("No Document to run Actions with"));
        control.registerClient(&essay);
        // The window opens on the library.
        EXPECT_EQ(control.progressDisplay().caption(), QString("Run All Find Actions with \"Essay\""));
        ShownSet set;
        window.setActionList(&set);
        EXPECT_EQ(control.progressDisplay().caption(), QString("Run \"Typography\" with \"Essay\""));

        QStringList shown;
        for (const auto& item : window.toolbar()->items())
            shown << item->identifier();
        EXPECT_EQ(shown, (QStringList{"flexible-space", VXFindSetWindowPlayButtonIdentifier,
                                      VXFindSetWindowProgressDisplayIdentifier}));
        EXPECT_EQ(window.toolbar()->toolbarItemWithIdentifier(VXFindSetWindowProgressDisplayIdentifier)->view(),
                  &control.progressDisplay());
        EXPECT_TRUE(window.playButton()->isEnabled());
        EXPECT_EQ(window.playButton()->imageName(), "find_set_toolbar_play");

        window.window().show();
        control.controlPlayButton();
        EXPECT_FALSE(pf::ui::Application::shared()->isRunningModal());
        EXPECT_TRUE(window.window().isVisible()) << "the window went away with its log";
        EXPECT_EQ(essay.text(), "color-honor");
        EXPECT_EQ(control.numberOfLogRows(), 5);
        EXPECT_EQ(window.logDisplay()->frame().size.height >= 5 * VXFindSetLogView::kRowHeight, true);
        EXPECT_EQ(window.playButton()->imageName(), "find_set_toolbar_play");

        // The log draws its rows: the title column of the first row has ink.
        const auto drawn = window.logDisplay()->drawIntoImage(1);
        control.clearLog();
        const auto cleared = window.logDisplay()->drawIntoImage(1);
        bool differs = false;
        for (int x = 90; x < 200 && !differs; ++x)
            for (int y = 2; y < 16 && !differs; ++y)
                differs = pixelAt(*drawn, x, y) != pixelAt(*cleared, x, y);
        EXPECT_TRUE(differs);
        window.window().orderOut();
    }
    VXFindSetWindow::setOrderedDocumentsProvider(nullptr);
}

// ---- the progress display ----

// The bar fills the share of the width the progress says, and only while
// it is shown.
TEST(FindSetProgressDisplayTest, TheBarFillsItsShareWhileShown)
{
    VXFindSetProgressDisplay display;
    EXPECT_EQ(display.frame().size.width, 496);
    EXPECT_EQ(display.frame().size.height, 26);
    display.setProgress(50);
    const auto unshown = display.drawIntoImage(1);
    display.setInProcess(true);
    const auto shown = display.drawIntoImage(1);
    // Inside the filled half the bar differs from the frame's fill; past it
    // both pictures agree.
    EXPECT_NE(pixelAt(*shown, 100, 13), pixelAt(*unshown, 100, 13));
    EXPECT_EQ(pixelAt(*shown, 400, 13), pixelAt(*unshown, 400, 13));

    // The caption stands in the upper half, the detail in the lower.
    display.setInProcess(false);
    const auto inkMiddle = [&](VXFindSetProgressDisplay& view) {
        const auto drawn = view.drawIntoImage(1);
        int top = 26;
        int bottom = -1;
        for (int x = 9; x < 80; ++x)
            for (int y = 1; y < 25; ++y)
                if (pixelAt(*drawn, x, y) != pixelAt(*unshown, x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom < 0 ? -1.0 : (top + bottom) / 2.0;
    };
    display.setCaption(QStringLiteral("Running"));
    const double caption = inkMiddle(display);
    display.setCaption(std::nullopt);
    display.setDetail(QStringLiteral("Running"));
    const double detail = inkMiddle(display);
    EXPECT_GT(caption, 0);
    EXPECT_LT(caption, 13);
    EXPECT_GT(detail, 13);
}


// In the program the desktop answers the appearance: the caption takes
// the dark appearance's label colour when the desktop is dark.
TEST(FindSetProgressDisplayTest, TheCaptionFollowsTheDesktopsAppearance)
{
    VXWindowInterfaceServices::install();
    // The caption's pixels, in the appearance asked for.
    const auto caption = [](bool dark) {
        pf::ui::Appearance::setDarkOverride(dark);
        VXFindSetProgressDisplay display;
        display.setCaption(QStringLiteral("Running"));
        const auto drawn = display.drawIntoImage(1);
        std::vector<uint32_t> pixels;
        for (int x = 9; x < 80; ++x)
            for (int y = 1; y < 13; ++y)
                pixels.push_back(pixelAt(*drawn, x, y));
        return pixels;
    };
    const auto light = caption(false);
    const auto dark = caption(true);
    pf::ui::Appearance::clearOverride();
    VXInterfaceServices::setShared(nullptr);
    EXPECT_NE(light, dark);
}

} // namespace
