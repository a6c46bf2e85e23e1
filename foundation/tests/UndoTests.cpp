/*
 * Tests undo at two levels, along with the idle beat and the trigger manager. The platform undo
 * manager keeps closures in nested groups and plays them back, while VXUndoManager decides when
 * such a group opens and closes. The Editor model registers the inverse of each edit before making
 * it, and an idle beat then closes the step unless leaveOpen() has asked for it to stay open. The
 * beat comes from one shared manager, so clients that a test registers have to be removed before
 * they go out of scope. The trigger manager tests stand apart: work is held by key while the
 * manager is blocked and runs by priority at the last unblock.
 */
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "foundation/undo/VXTriggerManager.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/NotificationCenter.h"
#include "pf/RunLoop.h"
#include "pf/String.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

using pf::Ref;

namespace {

// A small text model: every edit registers its inverse, and the caret is the
// editing state the undo manager asks it to snapshot.
struct Editor : VXUndoManagerOwner {
    explicit Editor(bool ignoreFirstLeaveOpen = false)
        : undo(VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(this, ignoreFirstLeaveOpen))
    {
    }
    QString text;
    qsizetype caret = 0;
    // Declared after text and caret, so both exist when the manager is handed this, and this
    // reference is released before they are destroyed.
    Ref<VXUndoManager> undo;

    void snapshotEditingState(VXPlatformUndoManager* um) override
    {
        // Copied by value, because caret will have moved on by the time the closure runs. Closures
        // run in reverse order, so a snapshot registered ahead of a step's edits has the last word
        // on the caret.
        qsizetype saved = caret;
        um->registerUndo([this, saved] { caret = saved; });
    }
    void insert(qsizetype at, const QString& s)
    {
        // Registered before the text changes, so a snapshot taken by willChange() still sees the
        // old caret. The length is copied because s may be gone when the closure runs. Undoing
        // calls remove(), which registers an insert() in turn, and that is what redo plays back.
        undo->willChange()->registerUndo([this, at, n = s.size()] { remove(at, n); });
        text.insert(at, s);
        caret = at + s.size();
    }
    void remove(qsizetype at, qsizetype n)
    {
        // mid() has to copy the doomed characters before the next line removes them.
        undo->willChange()->registerUndo([this, at, old = text.mid(at, n)] { insert(at, old); });
        text.remove(at, n);
        caret = at;
    }
    // A keystroke as a typing editor makes it: keep the run open before (when
    // the caret is where the last keystroke left it) and after.
    void type(const QString& s, bool continuing)
    {
        // Called before the edit, this lets the new keystroke join the step of the previous one;
        // without it the edit starts a step of its own.
        if (continuing)
            undo->leaveOpen();
        insert(caret, s);
        // Called after the edit, this carries the step past the next beat, so a further keystroke
        // can still join.
        undo->leaveOpen();
    }
};

// Stands in for the end of an event. It goes through the shared manager, so it reaches every
// client registered at that moment, not just one editor.
void beat() { VXIdleBeatManager::sharedManager()->idleBeat(); }

// Lists the names of the undo and redo notifications from one sender in the order they arrive. The
// observers capture this, so a Recorder must stay where it was built.
struct Recorder {
    QStringList seen;
    std::vector<pf::NotificationCenter::Token> tokens;
    explicit Recorder(const pf::Object* sender)
    {
        for (const QString& name : {VXUndoManagerWillUndoChangeNotification, VXUndoManagerDidUndoChangeNotification,
                                    VXUndoManagerWillRedoChangeNotification, VXUndoManagerDidRedoChangeNotification})
            tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, sender, [this](const pf::Notification& n) { seen << n.name; }));
    }
    // The notification center outlives the recorder, so an observer left behind would write to a
    // destroyed list.
    ~Recorder()
    {
        for (auto t : tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
};

} // namespace

TEST(PlatformUndoManager, NestedGroupsAreOneStepAndRedoRestoresThem)
{
    auto um = pf::make<VXPlatformUndoManager>();
    QStringList log;
    // An action that logs and registers its own inverse, so redo can work.
    std::function<void(QString)> act = [&](QString what) {
        log << what;
        // what is copied because the parameter dies with the call; act and um are captured by
        // reference and must still exist when the closure runs. Each round adds a prefix: "a" is
        // undone as "undo a" and redone as "undo undo a".
        um->registerUndo([&, what] { act(QStringLiteral("undo ") + what); });
    };
    um->beginUndoGrouping();
    act("a");
    um->beginUndoGrouping();
    act("b");
    act("c");
    // The level counts the groups that are open now, here the outer and the inner one.
    EXPECT_EQ(um->groupingLevel(), 2);
    um->endUndoGrouping();
    act("d");
    um->endUndoGrouping();
    um->beginUndoGrouping();
    um->endUndoGrouping();   // an empty group is no step

    Recorder recorder(um.get());
    log.clear();
    um->undo();
    // The whole outer group runs backwards, and the nested group takes its place in that order: d,
    // then c and b, then a.
    EXPECT_EQ(log, (QStringList{"undo d", "undo c", "undo b", "undo a"}));
    // Nothing is left after one undo, so the empty group closed last was not kept as a step;
    // otherwise undo would have met it first.
    EXPECT_FALSE(um->canUndo());
    EXPECT_TRUE(um->canRedo());
    log.clear();
    um->redo();
    // The inverses were registered in reverse, so playing them in reverse again restores the
    // original order.
    EXPECT_EQ(log, (QStringList{"undo undo a", "undo undo b", "undo undo c", "undo undo d"}));
    EXPECT_TRUE(um->canUndo());
    EXPECT_EQ(recorder.seen, (QStringList{VXUndoManagerWillUndoChangeNotification, VXUndoManagerDidUndoChangeNotification,
                                          VXUndoManagerWillRedoChangeNotification, VXUndoManagerDidRedoChangeNotification}));

    // A new change after an undo drops what could be redone.
    um->undo();
    um->beginUndoGrouping();
    act("e");
    um->endUndoGrouping();
    EXPECT_FALSE(um->canRedo());
}

TEST(PlatformUndoManager, ANewChangeEndsRedoAtOnce)
{
    Editor e;
    e.insert(0, QStringLiteral("a"));
    // Closes the step for "a", so that the later edit cannot join it.
    beat();
    e.undo->undo();
    VXPlatformUndoManager* um = e.undo->undoManager();
    EXPECT_TRUE(um->canRedo());
    // The new change's group is still open (no beat yet), but there is
    // nothing left to redo on top of it.
    e.insert(0, QStringLiteral("b"));
    EXPECT_EQ(um->groupingLevel(), 1);
    EXPECT_FALSE(um->canRedo());
    // With nothing to redo this must leave the text alone; bringing back "a" would mix it into the
    // newer "b".
    e.undo->redo();
    EXPECT_EQ(e.text, QStringLiteral("b"));
    // Closes the group that is still open and undoes it. "a" was undone earlier, so the text ends
    // up empty.
    e.undo->undo();
    EXPECT_EQ(e.text, QString());
}

TEST(PlatformUndoManager, LevelsOfUndoKeepTheNewestSteps)
{
    // levels applies while the steps are made and laterLevels is set afterwards, so one table
    // covers dropping on the way and dropping at once.
    struct Case { uint64_t levels; int steps; uint64_t laterLevels; int undoable; };
    const Case cases[] = {
        {0, 5, 0, 5},   // 0 keeps everything
        {2, 5, 2, 2},
        {0, 5, 3, 3},   // lowering the levels drops the oldest at once
        {3, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        auto um = pf::make<VXPlatformUndoManager>();
        um->setLevelsOfUndo(c.levels);
        QStringList undone;
        for (int i = 0; i < c.steps; ++i) {
            um->beginUndoGrouping();
            // i is copied so that each step records its own number.
            um->registerUndo([&undone, i] { undone << QString::number(i); });
            um->endUndoGrouping();
        }
        um->setLevelsOfUndo(c.laterLevels);
        EXPECT_EQ(um->levelsOfUndo(), c.laterLevels);
        while (um->canUndo())
            um->undo();
        QStringList newest;
        // Lists the steps that should survive, newest first: 5 steps with 3 undoable give 4, 3, 2.
        for (int i = c.steps - 1; i >= c.steps - c.undoable; --i)
            newest << QString::number(i);
        EXPECT_EQ(undone, newest);
    }

    // Redo steps are kept to the same number.
    auto um = pf::make<VXPlatformUndoManager>();
    // Registers itself again whenever it runs, so each undone step leaves one to redo. It captures
    // itself by reference, which works because the variable outlives the calls below.
    std::function<void()> reversible = [&] { um->registerUndo(reversible); };
    for (int i = 0; i < 4; ++i) {
        um->beginUndoGrouping();
        reversible();
        um->endUndoGrouping();
    }
    for (int i = 0; i < 4; ++i)
        um->undo();
    // All four steps are waiting for redo at this point, so the lower limit has to cut that side
    // down as well.
    um->setLevelsOfUndo(2);
    int redone = 0;
    while (um->canRedo()) {
        um->redo();
        ++redone;
    }
    EXPECT_EQ(redone, 2);
}

TEST(PlatformUndoManager, MisuseIsRefused)
{
    auto um = pf::make<VXPlatformUndoManager>();
    // Another exception type is not caught here, so it fails the test instead of passing for the
    // expected one.
    auto expectInconsistency = [](const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "no exception";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        }
    };
    // An action needs an open group to go into.
    expectInconsistency([&] { um->registerUndo([] {}); });
    expectInconsistency([&] { um->endUndoGrouping(); });
    um->beginUndoGrouping();
    um->beginUndoGrouping();
    um->registerUndo([] {});
    // undo() may close one open group by itself, but not two: with an inner group still open the
    // step is unfinished.
    expectInconsistency([&] { um->undo(); });

    // One open group is closed by undo and undone at once.
    auto single = pf::make<VXPlatformUndoManager>();
    int undone = 0;
    single->beginUndoGrouping();
    single->registerUndo([&] { ++undone; });
    single->undo();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(single->groupingLevel(), 0);

    auto targets = pf::make<VXPlatformUndoManager>();
    auto a = pf::str("a"), b = pf::str("b");
    QStringList ran;
    targets->beginUndoGrouping();
    // The target is a label for later removal; the closure is still what runs.
    targets->registerUndoWithTarget(a.get(), [&] { ran << "a"; });
    targets->registerUndoWithTarget(b.get(), [&] { ran << "b"; });
    targets->endUndoGrouping();
    // Takes one action out of a closed step; the step stays because b still has an action in it.
    targets->removeAllActionsWithTarget(a.get());
    targets->undo();
    EXPECT_EQ(ran, QStringList{"b"});
}

// Removing a target's actions keeps every other action in its step and
// order, nested groups included, and a step left empty is no step at all;
// actions whose captures are too large to be kept inside the action, and an
// empty std::function, behave like any other.
TEST(PlatformUndoManager, RemovingATargetKeepsTheOtherActionsInTheirSteps)
{
    auto um = pf::make<VXPlatformUndoManager>();
    auto a = pf::str("a"), b = pf::str("b");
    QStringList ran;
    struct Large {
        char padding[200] = {};
    };
    // Makes one step. With nested set, each action sits in an inner group of its own, so removing
    // that action leaves an empty group inside the step.
    auto step = [&](std::initializer_list<std::pair<pf::String*, QString>> actions, bool nested) {
        um->beginUndoGrouping();
        for (const auto& [target, name] : actions) {
            if (nested)
                um->beginUndoGrouping();
            // The copy of Large makes the closure over 200 bytes, to exercise storage outside the
            // action.
            um->registerUndoWithTarget(target, [&ran, name, large = Large()] {
                ran << name;
                (void)large;
            });
            if (nested)
                um->endUndoGrouping();
        }
        um->endUndoGrouping();
    };
    // Once a's actions are gone, the first step holds b1 and b2, the second is empty and
    // disappears, and the third holds b3 and b4. The undos below therefore give b4, b3 and then
    // b2, b1, with no blank undo between them.
    step({{b.get(), "b1"}, {a.get(), "a1"}, {b.get(), "b2"}}, false);
    step({{a.get(), "a2"}}, false);
    step({{a.get(), "a3"}, {b.get(), "b3"}, {b.get(), "b4"}}, true);
    // This group is still open during the removal, so open groups must be searched as well as
    // closed steps.
    um->beginUndoGrouping();
    um->registerUndoWithTarget(a.get(), std::function<void()>());
    um->registerUndoWithTarget(b.get(), [&] { ran << "open"; });
    um->registerUndoWithTarget(a.get(), [&] { ran << "a4"; });
    um->removeAllActionsWithTarget(a.get());
    um->undo();
    EXPECT_EQ(ran, QStringList{"open"});
    ran.clear();
    um->undo();
    EXPECT_EQ(ran, (QStringList{"b4", "b3"}));
    ran.clear();
    um->undo();
    EXPECT_EQ(ran, (QStringList{"b2", "b1"}));
    EXPECT_FALSE(um->canUndo());

    auto empty = pf::make<VXPlatformUndoManager>();
    empty->beginUndoGrouping();
    // Calling an empty std::function throws std::bad_function_call, so the manager must not call
    // it.
    empty->registerUndo(std::function<void()>());
    empty->endUndoGrouping();
    EXPECT_NO_THROW(empty->undo());
}

TEST(UndoManager, ChangesOfOneEventAreOneStepWithTheSelectionBeforeThem)
{
    Editor e;
    // Set directly, without willChange(), so this starting text is not an undoable change.
    e.text = QStringLiteral("hello world");
    e.caret = 5;
    e.insert(5, QStringLiteral(","));
    e.remove(0, 1);
    // Two edits without a beat between them share one step, and the count covers both.
    EXPECT_EQ(e.undo->changeCount(), 2u);
    beat();
    EXPECT_EQ(e.undo->undoManager()->groupingLevel(), 0);
    e.undo->undo();
    EXPECT_EQ(e.text, QStringLiteral("hello world"));
    // The caret as it was before the first of the two edits.
    EXPECT_EQ(e.caret, 5);
    EXPECT_FALSE(e.undo->undoManager()->canUndo());
    e.undo->redo();
    // Redo repeats both edits: "hello world" gains its comma and loses its "h".
    EXPECT_EQ(e.text, QStringLiteral("ello, world"));
}

// An editor whose text is a copy that reaches the stored text only when it
// is written back, as a header edited on its page does: the write-back asked
// for as each step closes belongs to that step, however the step ends.
struct CopyEditor : Editor {
    QString stored;
    // Runs while the step is still open, so what store() registers belongs to that step. The
    // comparison keeps a step that is already in line from gaining a needless action.
    void undoManagerWillCloseStep() override
    {
        if (stored != text)
            store(text);
    }
    void store(const QString& s)
    {
        // old takes the value before the next line overwrites it. Undoing calls store() again,
        // which registers the way forward for redo.
        undo->willChange()->registerUndo([this, old = stored] { store(old); });
        stored = s;
    }
};

TEST(UndoManager, AStepTakesTheOwnersWriteBackAsItClosesSoEachUndoAndRedoIsOneStep)
{
    // The length of afterEachUndo matters as much as its texts: a write-back that made a step of
    // its own would add an undo, and so an entry.
    struct Case { const char* what; std::function<void(CopyEditor&)> script; QStringList afterEachUndo; };
    const Case cases[] = {
        {"closed by the beat", [](CopyEditor& e) { e.insert(0, "a"); beat(); e.insert(1, "b"); beat(); }, {"a", ""}},
        {"a typing run cut by a later change",
         [](CopyEditor& e) {
             // The two keystrokes share a step. The insert that follows makes no leaveOpen() call,
             // so it closes the run and forms a second step; hence "ab" and then the empty text.
             e.type("a", false); beat();
             e.type("b", true); beat();
             e.insert(0, "X"); beat();
         },
         {"ab", ""}},
        {"closed by a save", [](CopyEditor& e) { e.insert(0, "a"); e.undo->closeAllOpenGroups(); }, {""}},
        {"still open at the undo", [](CopyEditor& e) { e.type("a", false); }, {""}},
    };
    for (const Case& c : cases) {
        CopyEditor e;
        c.script(e);
        const QString last = e.text;
        QStringList texts;
        while (e.undo->undoManager()->canUndo()) {
            e.undo->undo();
            EXPECT_EQ(e.stored, e.text) << c.what << ": the stored text follows each undo";
            texts << e.text;
        }
        EXPECT_EQ(texts, c.afterEachUndo) << c.what;
        // Redoes everything, to show that the steps work in both directions and end where the
        // script did.
        while (e.undo->undoManager()->canRedo())
            e.undo->redo();
        EXPECT_EQ(e.text, last) << c.what;
        EXPECT_EQ(e.stored, last) << c.what;
    }
}

TEST(UndoManager, TypingRunsAndWhatCutsThem)
{
    struct Case { const char* what; std::function<void(Editor&)> script; QStringList afterEachUndo; };
    // Each script ends with a known number of steps, and afterEachUndo lists the text once per
    // step until nothing can be undone.
    const Case cases[] = {
        {"three keystrokes kept open are one step",
         [](Editor& e) {
             // The first keystroke passes false because there is no run to continue. Its own
             // leaveOpen() after the edit carries the step over the beat to "b".
             e.type("a", false); beat();
             e.type("b", true); beat();
             e.type("c", true); beat();
         },
         {""}},
        {"a keystroke, a beat, then a change without leaveOpen",
         [](Editor& e) {
             // The typing step was left open over the beat, yet an edit that does not ask to
             // continue it closes it and begins anew.
             e.type("a", false); beat();
             e.insert(0, QStringLiteral("X")); beat();
         },
         {"a", ""}},
        {"the caret moved between keystrokes",
         [](Editor& e) {
             e.type("a", false); beat();
             // Moving the caret tells the manager nothing; the run is cut because the next
             // keystroke passes false.
             e.caret = 0;
             e.type("b", false); beat();
         },
         {"a", ""}},
        {"undo while the typing group is still open",
         [](Editor& e) {
             // The text is "Xab" with the typing step open. Undo closes that step and takes back
             // both letters, leaving "X".
             e.insert(0, QStringLiteral("X")); beat();
             e.type("a", false); beat();
             e.type("b", true);
         },
         {"X", ""}},
    };
    for (const Case& c : cases) {
        Editor e;
        c.script(e);
        QStringList texts;
        while (e.undo->undoManager()->canUndo()) {
            e.undo->undo();
            texts << e.text;
        }
        EXPECT_EQ(texts, c.afterEachUndo) << c.what;
    }
}

TEST(UndoManager, ACutAfterAResetOrASaveStartsANewStepWithTheRunsFirstKeystroke)
{
    // Reset (a document just opened): the first run is one step, its first
    // keystroke included.
    Editor e(true);
    e.insert(0, QStringLiteral("base"));
    beat();
    // Forgets the history but keeps the text, so undo can go back no further than "base".
    e.undo->reset();
    EXPECT_FALSE(e.undo->undoManager()->canUndo());
    e.type("a", false); beat();
    e.type("b", true); beat();
    e.type("c", true); beat();
    QStringList texts;
    while (e.undo->undoManager()->canUndo()) {
        e.undo->undo();
        texts << e.text;
    }
    EXPECT_EQ(texts, (QStringList{"base"}));

    // A save cuts the run in progress: what is typed on after it is a step
    // of its own, from its first keystroke, kept open by the keystrokes.
    Editor saved;
    saved.type("a", false); beat();
    // The next leaveOpen() is the one type("b", true) makes before its edit. Ignoring that one
    // cuts "b" off from "a", while the call after the edit counts again and lets "c" join "b". The
    // undos therefore go from "abc" to "a" to the empty text.
    saved.undo->setIgnoreNextLeaveOpen(true);
    saved.type("b", true); beat();
    saved.type("c", true); beat();
    saved.undo->undo();
    EXPECT_EQ(saved.text, QStringLiteral("a"));
    saved.undo->undo();
    EXPECT_EQ(saved.text, QString());

    // The keystroke of a new run after a save keeps its own step open too.
    Editor fresh;
    fresh.type("a", false); beat();
    fresh.undo->setIgnoreNextLeaveOpen(true);
    fresh.caret = 0;
    // This keystroke makes no leaveOpen() call before its edit, so the first one after the save
    // comes behind it and must not be swallowed. If it were, the beat would close the step for "b"
    // alone and one undo would turn "bca" into "ba" instead of "a".
    fresh.type("b", false); beat();
    fresh.type("c", true); beat();
    fresh.undo->undo();
    EXPECT_EQ(fresh.text, QStringLiteral("a"));
}

TEST(UndoManager, ChangesWithinAnEarlierStepJoinItOnlyWhileItIsTheNewest)
{
    struct Case {
        const char* what;
        std::function<uint64_t(Editor&)> script;   // returns the step asked for
        bool joins;
        QStringList afterEachUndo;
    };
    // A step is named by the serial read while it was the newest. A later step, or an undo and
    // redo, makes that serial stale, and 0 names no step.
    const Case cases[] = {
        {"a closed step reopens and closes again",
         [](Editor& e) { e.insert(0, "a"); beat(); return e.undo->currentStepSerial(); }, true, {""}},
        {"an open typing step takes them and stays open",
         [](Editor& e) { e.type("a", false); beat(); return e.undo->currentStepSerial(); }, true, {""}},
        {"a later step keeps them out",
         [](Editor& e) {
             // The serial is read before the second insert, so by the time it is used it names the
             // step below the newest.
             e.insert(0, "a"); beat();
             const uint64_t asked = e.undo->currentStepSerial();
             e.insert(1, "b"); beat();
             return asked;
         },
         false, {"a", ""}},
        {"an undone step keeps them out",
         [](Editor& e) {
             e.insert(0, "a"); beat();
             const uint64_t asked = e.undo->currentStepSerial();
             e.undo->undo();
             e.undo->redo();   // the redo is a step of its own making
             return asked;
         },
         false, {""}},
        {"no step", [](Editor&) { return uint64_t(0); }, false, {}},
    };
    for (const Case& c : cases) {
        Editor e;
        const uint64_t asked = c.script(e);
        const QString before = e.text;
        bool ran = false;
        uint64_t countBefore = 0;
        // Returns whether the block ran. When the step can no longer be joined, the block is not
        // called and the text stays as it is.
        EXPECT_EQ(e.undo->changeWithinStep(asked,
                                           [&] {
                                               ran = true;
                                               // Read before the edit: a reopened step must already
                                               // show its earlier changes, or an owner that takes 0
                                               // for the start of a step would begin a new one.
                                               countBefore = e.undo->changeCount();
                                               e.insert(0, "X");
                                           }),
                  c.joins)
            << c.what;
        if (ran)
            EXPECT_GT(countBefore, 0u) << c.what << ": the owner counts no new step";
        EXPECT_EQ(ran, c.joins) << c.what;
        // What follows concerns the joined change, which exists only if the block ran.
        if (!c.joins)
            continue;
        EXPECT_EQ(e.text, "X" + before) << c.what;
        const QString joined = e.text;
        beat();
        QStringList texts;
        while (e.undo->undoManager()->canUndo()) {
            e.undo->undo();
            texts << e.text;
        }
        // One entry means that a single undo removes both the earlier change and the "X".
        EXPECT_EQ(texts, c.afterEachUndo) << c.what;
        // One redo must bring both back and leave nothing more to redo.
        e.undo->redo();
        EXPECT_EQ(e.text, joined) << c.what << ": the redo brings both back";
        EXPECT_FALSE(e.undo->undoManager()->canRedo()) << c.what;
    }
}

TEST(UndoManager, ChangesWithoutOwnerStateStillOpenAndCountAGroup)
{
    // Registers no state, so the group cannot owe its existence to a snapshot action.
    struct Silent : VXUndoManagerOwner {
        void snapshotEditingState(VXPlatformUndoManager*) override {}
    } owner;
    auto um = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(&owner, false);
    // willChange() opens the group by itself, before any action is registered.
    EXPECT_EQ(um->willChange()->groupingLevel(), 1);
    EXPECT_EQ(um->changeCount(), 1u);
    um->closeAllOpenGroups();
    // The count belongs to the open step and goes back to 0 when the step closes.
    EXPECT_EQ(um->changeCount(), 0u);
    EXPECT_FALSE(um->undoManager()->canUndo());   // nothing was registered
}

TEST(UndoManager, TheMenuUndoGoesThroughTheOwner)
{
    Editor e;
    e.insert(0, QStringLiteral("a"));   // still open: no beat yet
    Recorder recorder(e.undo->undoManager());
    // Calls the platform manager directly, past VXUndoManager. The open step must still be closed
    // and undone, with one pair of will and did notifications.
    e.undo->undoManager()->undo();       // as the Edit menu would
    EXPECT_EQ(e.text, QString());
    EXPECT_EQ(e.undo->undoManager()->groupingLevel(), 0);
    EXPECT_TRUE(e.undo->undoManager()->canRedo());
    EXPECT_EQ(recorder.seen.size(), 2);
}

namespace {
// Writes its name to a log that several clients share, so the log shows the order of the calls.
// onBeat lets a test act from inside the beat.
struct CountingClient : VXIdleBeatManagerClient {
    explicit CountingClient(QStringList* log, QString name) : log(log), name(std::move(name)) {}
    void idleBeat() override
    {
        *log << name;
        if (onBeat)
            onBeat();
    }
    QStringList* log;
    QString name;
    std::function<void()> onBeat;
};
}

TEST(IdleBeat, ClientsInOrderWithChangesDuringTheBeat)
{
    auto* manager = VXIdleBeatManager::sharedManager();
    QStringList log;
    CountingClient a(&log, "a"), b(&log, "b"), c(&log, "c"), late(&log, "late");
    manager->registerForIdleBeat(&a);
    manager->registerForIdleBeat(&b);
    manager->registerForIdleBeat(&c);
    // Changes the list of clients while the manager is going through it, which must neither skip c
    // nor call b.
    a.onBeat = [&] {
        manager->unregisterForIdleBeat(&b);   // not called by this beat any more
        manager->registerForIdleBeat(&late);  // first called by the next beat
        a.onBeat = nullptr;
    };
    manager->idleBeat();
    EXPECT_EQ(log, (QStringList{"a", "c"}));
    log.clear();
    manager->idleBeat();
    EXPECT_EQ(log, (QStringList{"a", "c", "late"}));

    try {
        // b was removed during the first beat, so a second removal finds nothing and throws
        // instead of passing silently.
        manager->unregisterForIdleBeat(&b);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "VXMutableNonRetainingArray: removeObjectAtIndex: no object");
    }
    EXPECT_THROW(manager->registerForIdleBeat(nullptr), std::invalid_argument);
    // The manager lives on after this test and the clients are locals, so a client left registered
    // would be called after its destruction by the next beat.
    for (CountingClient* client : {&a, &c, &late})
        manager->unregisterForIdleBeat(client);
}

TEST(IdleBeat, RunsOncePerPassOfTheMainLoop)
{
    auto* manager = VXIdleBeatManager::sharedManager();
    QStringList log;
    CountingClient client(&log, "beat");
    manager->registerForIdleBeat(&client);
    // Schedules the beat and does not run it, so the log stays empty until the loop makes a pass.
    manager->applicationDidFinishLaunching();
    EXPECT_TRUE(log.isEmpty());
    pf::RunLoop::main().runOnePass();
    EXPECT_EQ(log.size(), 1);
    manager->idleBeat();                     // by hand, in between
    pf::RunLoop::main().runOnePass();
    pf::RunLoop::main().runOnePass();
    // One beat from the first pass, one by hand and two from the later passes.
    EXPECT_EQ(log.size(), 4);                // the hand-made beat scheduled no second one
    manager->unregisterForIdleBeat(&client);
}

namespace {
struct TriggerLog : VXTriggerManagerDelegate {
    QStringList events;
    // Writes to the same list as the work itself, so a test can see that the delegate is told
    // before any work runs.
    void triggerManagerWillExecuteTriggerBlocksForTriggers(VXTriggerManager*, const pf::Array* keys) override
    {
        QStringList names;
        for (const auto& k : *keys)
            names << pf::stringValue(k);
        events << QStringLiteral("told [%1]").arg(names.join(QLatin1Char(',')));
    }
};
}

TEST(TriggerManager, DefersCoalescesAndRunsByPriority)
{
    // Declared before the manager, so the delegate is destroyed after it.
    TriggerLog log;
    auto tm = VXTriggerManager::create();
    tm->setDelegate(&log);
    auto trigger = [&](const char* key, const char* what, uint64_t priority) {
        // Copies the pointer what, which stays good in deferred work because the callers pass
        // string literals.
        tm->doTriggerForKeyPriority([&log, what] { log.events << QString::fromLatin1(what); }, pf::str(key), priority);
    };

    // Without a block the work runs during the call, and the delegate is still told first.
    trigger("k", "unblocked", 0);
    EXPECT_EQ(log.events, (QStringList{"told [k]", "unblocked"}));

    log.events.clear();
    tm->block();
    trigger("k", "k1", 0);
    trigger("low", "low", 0);
    trigger("k", "k2", 0);
    trigger("high", "high", 5);
    trigger("k", "k3", 2);
    // Blocks nest: after the second block() the first unblock() runs nothing, and only the one
    // that matches the outer block does.
    tm->block();
    tm->unblock();
    EXPECT_TRUE(log.events.isEmpty());
    tm->unblock();
    // A repeated key keeps one entry with its newest work, here k3 at priority 2. Work runs from
    // the highest priority down, 5, 2, 0, while the delegate hears the keys in the order they were
    // first triggered.
    EXPECT_EQ(log.events, (QStringList{"told [k,low,high]", "high", "k3", "low"}));

    log.events.clear();
    tm->block();
    trigger("k", "dropped", 1);
    // Drops the waiting work but not the block, so unblock() is still needed and still tells the
    // delegate, with no keys.
    tm->purge();
    tm->unblock();
    EXPECT_EQ(log.events, QStringList{"told []"});

    log.events.clear();
    // Blocks for the length of the closure: nothing has run inside it, and the work follows when
    // it returns.
    tm->wrap([&] { trigger("w", "wrapped", 1); EXPECT_TRUE(log.events.isEmpty()); });
    EXPECT_EQ(log.events, (QStringList{"told [w]", "wrapped"}));

    // Work must not trigger on the manager that runs it; the manager stays usable.
    tm->block();
    // The work itself triggers on the manager that is running it. The exception leaves through
    // unblock(), which started the run.
    tm->doTriggerForKeyPriority([&] { trigger("again", "never", 0); }, pf::str("x"), 0);
    try {
        tm->unblock();
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("do trigger called while flushing"));
    }
    // The flushing state must be cleared even when work throws, or each later trigger would be
    // refused as well.
    EXPECT_FALSE(tm->isFlushing());
    log.events.clear();
    trigger("k", "after", 0);
    // Only the new key appears, so neither "x" nor "again" was left waiting by the failed run.
    EXPECT_EQ(log.events, (QStringList{"told [k]", "after"}));
}
