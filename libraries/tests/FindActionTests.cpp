// Find actions in the find-action library: their files read back equal,
// the manager adds, renames, deletes and orders them across restarts, keeps
// the recently used ones, and packed sets carry actions from one data folder
// to another while hostile packed sets are refused without a file written.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSetArchives.h"
#include "libraries/findsets/VXPackedFindSet.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "platform/testing/TestSupport.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;

namespace {

// Fills both sides of the action, its options and its comment, but leaves the overrides unset. Two
// calls with the same arguments give separate but equal actions, and the tests rely on this when
// they build the expected action anew for a comparison.
pf::Ref<VXFindAction> sampleAction(const QString& find, const QString& replace, const QString& comment = QString())
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(find);
    fields.findCharacterStyleName = QStringLiteral("Emphasis");
    fields.findStyleSetName = QStringLiteral("Report");
    fields.replaceExpression = VXRegexGroup::groupWithLiteralString(replace);
    fields.replaceCharacterStyleName = QStringLiteral("Strong");
    fields.replaceCharacterStyleID = QStringLiteral("VXCS-1");
    fields.replaceStyleSetName = QStringLiteral("Report");
    fields.matchLocation = VXMatchLocationMainText | VXMatchLocationNotes | VXMatchLocationSelection;
    fields.matchOptions = VXMatchIgnoreCase | VXMatchWholeWords;
    fields.comment = comment;
    return VXFindAction::initWithFields(std::move(fields));
}

// Each test works on a sandboxed library and counts the change notifications in told_. No manager
// is made here: tests call start(), and calling it again stands for a restart, because the new
// manager has only the folder to read from.
class FindActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        // No manager exists yet, so the observer is registered without one. The callback holds
        // this, so TearDown has to remove it before the fixture is destroyed.
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXFindActionManagerActionsChanged, nullptr,
                                                                    [this](const pf::Notification&) { ++told_; });
    }
    void TearDown() override { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

    QString libraryFolder() const { return pf::userDataDirectory() + "/tarsin/Library/New Find Actions/version.2"; }
    // A start of the program: a new manager over the same folder.
    std::unique_ptr<VXFindActionManager> start() { return std::make_unique<VXFindActionManager>(); }

    pftest::SandboxedHome home_;
    LogCapture log_;
    int told_ = 0;
    pf::NotificationCenter::Token token_ = 0;
};

TEST_F(FindActionTest, AStoredActionReadsBackEqualWithItsNameAndEveryField)
{
    auto manager = start();
    auto action = sampleAction("colour", "color", "US spelling");
    manager->addFindActionForIDName(action.get(), "FA-1", "Spelling");
    // The file is named by the identifier, not by the display name "Spelling".
    ASSERT_TRUE(QFileInfo(libraryFolder() + "/FA-1.nfa").isFile());

    // Nothing is handed over from the first manager, so whatever the second one returns has been
    // through the file.
    auto later = start();
    auto read = later->findActionWithID("FA-1");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqualToFindAction(action.get()));
    EXPECT_EQ(read->comment(), "US spelling");
    EXPECT_EQ(read->replaceCharacterStyleID(), "VXCS-1");
    EXPECT_EQ(read->matchLocation(), VXMatchLocationMainText | VXMatchLocationNotes | VXMatchLocationSelection);
    EXPECT_EQ(read->matchOptions(), VXMatchIgnoreCase | VXMatchWholeWords);
    // The name is asked of the manager by identifier, as it is stored beside the action and is not
    // one of its fields.
    EXPECT_EQ(later->findActionNameWithID("FA-1"), "Spelling");
    // The comment counts in the comparison: actions that differ in nothing else are unequal.
    EXPECT_FALSE(read->isEqualToFindAction(sampleAction("colour", "color", "other").get()));
}

TEST_F(FindActionTest, TheFileWritesEveryLocationKeyAndNoEmptyComment)
{
    auto manager = start();
    // matchLocation is left at its default on purpose, so the test shows what an untouched action
    // writes.
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString("a");
    auto overrides = pf::MutableDictionary::create();
    overrides->setObjectForKey(pf::Ref<pf::Object>(VXSupersubType::superscript()), kCharacterSupersubKey);
    fields.replaceOverrides = overrides;
    auto action = VXFindAction::initWithFields(std::move(fields));
    manager->addFindActionForIDName(action.get(), "FA-2", "Plain");
    const QString text = QString::fromUtf8(readFile(libraryFolder() + "/FA-2.nfa"));
    // Searched without the closing bracket, so a comment element with attributes would be found as
    // well.
    EXPECT_FALSE(text.contains("<comment"));
    for (const char* key : {"document-text", "notes", "auto-titles", "headers-and-footers", "citations", "hyperlinks",
                            "annotation", "text-boxes"})
        EXPECT_TRUE(text.contains(QStringLiteral("<%1 value='yes'").arg(key))) << key;
    // The selection is written apart from the eight locations above, and is off by default.
    EXPECT_TRUE(text.contains("<selection value='no'")) << qPrintable(text);

    auto read = start()->findActionWithID("FA-2");
    ASSERT_TRUE(read);
    // 255 has the eight lowest bits set, one for each of the eight location keys written with yes.
    EXPECT_EQ(read->matchLocation(), 255);
    // Equality here also covers the superscript override, which sampleAction does not set.
    EXPECT_TRUE(read->isEqualToFindAction(action.get())) << qPrintable(text);
}

TEST_F(FindActionTest, AddRenameDeleteAndOrderSurviveARestart)
{
    auto manager = start();
    // Added as beta, Alpha, gamma, but listed as Alpha, beta, gamma: the order follows the names
    // without regard to case, not the order of adding.
    manager->addFindActionForIDName(sampleAction("b", "B").get(), "FA-b", "beta");
    manager->addFindActionForIDName(sampleAction("a", "A").get(), "FA-a", "Alpha");
    manager->addFindActionForIDName(sampleAction("c", "C").get(), "FA-c", "gamma");
    // One notification for each added action.
    EXPECT_EQ(told_, 3);
    EXPECT_EQ(manager->allActions(), (QStringList{"FA-a", "FA-b", "FA-c"}));

    // "delta" falls between "beta" and "gamma", so FA-a moves to second place although its
    // identifier stays the same.
    manager->setNameForFindActionWithID("delta", "FA-a");
    EXPECT_EQ(told_, 4);
    EXPECT_EQ(manager->allActions(), (QStringList{"FA-b", "FA-a", "FA-c"}));

    // The same name again: no file written, nothing told.
    const QByteArray file = readFile(libraryFolder() + "/FA-b.nfa");
    manager->setNameForFindActionWithID("beta", "FA-b");
    EXPECT_EQ(told_, 4);
    EXPECT_EQ(readFile(libraryFolder() + "/FA-b.nfa"), file);

    // Replacing the action leaves its name alone, so FA-b is still "beta" and still comes first
    // after the restart.
    manager->setFindActionForID(sampleAction("b2", "B2").get(), "FA-b");
    manager->deleteFindActionWithID("FA-c");
    // The replacement and the deletion each add one to the 4 counted before.
    EXPECT_EQ(told_, 6);

    auto later = start();
    EXPECT_EQ(later->allActions(), (QStringList{"FA-b", "FA-a"}));
    EXPECT_EQ(later->findActionNameWithID("FA-a"), "delta");
    EXPECT_TRUE(later->findActionWithID("FA-b")->isEqualToFindAction(sampleAction("b2", "B2").get()));
    EXPECT_FALSE(later->hasFindActionWithID("FA-c"));
    // Looking up a deleted identifier gives null.
    EXPECT_FALSE(later->findActionWithID("FA-c"));
    EXPECT_EQ(later->summaryForAssetRepo(later->assetAccessor()->localAssetRepo().get()), "2 find actions");
}

TEST_F(FindActionTest, AnUnsafeIdentifierWritesNothingOutsideTheLibrary)
{
    auto manager = start();
    // A valid action is stored first, so the library's folders already exist when the snapshot is
    // taken.
    manager->addFindActionForIDName(sampleAction("a", "A").get(), "FA-a", "Alpha");
    const QStringList before = listTree(home_.path());
    // The fourth identifier is put together from pieces so that the QString really holds x, NUL,
    // y. Code that read it as a C string would see only "x".
    for (const QString& identifier : {QStringLiteral("../evil"), QStringLiteral("/tmp/evil"), QStringLiteral("a/b"),
                                      QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("..")})
        manager->addFindActionForIDName(sampleAction("x", "X").get(), identifier, "bad");
    // addFindActionForIDName is not asked for a result here, so the refusal shows only in the
    // unchanged tree and list.
    EXPECT_EQ(listTree(home_.path()), before);
    EXPECT_EQ(manager->allActions(), (QStringList{"FA-a"}));
}

TEST_F(FindActionTest, RecentActionsSkipEmptyAndRepeatedOnesNewestFirst)
{
    auto manager = start();
    // An action with no expressions is not worth recalling and is not recorded.
    manager->addRecentFindAction(VXFindAction::findAction().get());
    EXPECT_TRUE(manager->recentFindActions().isEmpty());

    manager->addRecentFindAction(sampleAction("one", "1").get());
    // This is a different object with equal content, so the repetition is recognised by value and
    // not by pointer.
    manager->addRecentFindAction(sampleAction("one", "1").get());
    EXPECT_EQ(manager->recentFindActions().size(), 1);
    // Nobody names a recent action, so its name is made from its find and replace texts.
    EXPECT_EQ(manager->recentFindActionNameWithID(manager->recentFindActions().front()), "one <=> 1");

    // The comment is enough to make this a different action, so it gets an entry of its own.
    manager->addRecentFindAction(sampleAction("one", "1", "differs in its comment").get());
    EXPECT_EQ(manager->recentFindActions().size(), 2);
    // A new manager is asked, so the recent actions have to survive a restart. The last one is the
    // one added most recently.
    auto last = start()->lastRecentFindAction();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->comment(), "differs in its comment");
    // Recent actions are not stored ones.
    EXPECT_TRUE(manager->allActions().isEmpty());
    // Recent actions do not count in the summary either.
    EXPECT_EQ(manager->summaryForAssetRepo(manager->assetAccessor()->localAssetRepo().get()), "");
}

TEST_F(FindActionTest, NamesAreMadeFromTheExpressions)
{
    EXPECT_EQ(VXFindActionManager::generateNameForFindAction(sampleAction("cat", "dog").get()), "cat <=> dog");
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString("cat");
    // Without a replace expression the name is the find text alone, with no " <=> " after it.
    EXPECT_EQ(VXFindActionManager::generateNameForFindAction(VXFindAction::initWithFields(fields).get()), "cat");
    EXPECT_EQ(VXFindActionManager::generateNameForFindAction(VXFindAction::findAction().get()), "empty Find Action");
    EXPECT_TRUE(VXFindActionManager::generateUniqueID().startsWith("FA-"));
    // Version 2 lives in a subfolder of the version 1 folder. libraryFolder() spells out the
    // version 2 path.
    EXPECT_EQ(VXFindActionManager::findActionsFolderNameForVersion(1), "New Find Actions");
    EXPECT_EQ(VXFindActionManager::findActionsFolderNameForVersion(2), "New Find Actions/version.2");
}

TEST_F(FindActionTest, ResolvedAttributesHoldEveryKeyAndTheOverrides)
{
    auto overrides = pf::MutableDictionary::create();
    // An override goes in as it is and must come out under the same key.
    overrides->setObjectForKey(pf::Ref<pf::Object>(VXSupersubType::superscript()), kCharacterSupersubKey);
    auto resolved = VXFindAction::resolvedAttributesWithUnresolvedAttributes(overrides.get(), "Strong", "VXCS-9", nullptr,
                                                                             nullptr, true);
    EXPECT_TRUE(pf::as<VXSupersubType>(resolved->objectForKey(kCharacterSupersubKey)));
    auto* style = pf::as<VXStyle>(resolved->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(style);
    // The style in the result carries the identifier that was passed in, not just the name
    // "Strong".
    EXPECT_EQ(style->styleID(), "VXCS-9");
    auto plain = VXFindAction::resolvedAttributesWithUnresolvedAttributes(nullptr, "Strong", "", nullptr, nullptr, false);
    // pf::as gives null for an object of another type, so this says only that no style is set
    // under the key.
    EXPECT_FALSE(pf::as<VXStyle>(plain->objectForKey(kCharacterStyleKey)));
    // Even without overrides the result is filled with entries for many keys, not left empty.
    EXPECT_GT(plain->count(), 10u);
}

// ---- packed find sets ----

class PackedFindSetTest : public FindActionTest {
protected:
    // Lies in the fixture's own sandbox, so an exported file stays within reach after a test has
    // opened a second one.
    QString scratch() const { return home_.path() + "/exchange"; }
    // A packed set of two actions made in this data folder, written out.
    QString exportSet(VXFindActionManager* manager)
    {
        manager->addFindActionForIDName(sampleAction("colour", "color").get(), "FA-one", "Spelling");
        // Expressions made only of spaces would be lost if the archive trimmed its text.
        manager->addFindActionForIDName(sampleAction("  ", " ", "spaces").get(), "FA-two", "Spaces");
        // FA-gone was never added. Packing skips it, which leaves 2 actions, and keeps the order
        // of the set, so FA-two comes first.
        auto set = VXFindSet::initWithFindActions({"FA-two", "FA-gone", "FA-one"});
        auto packed = VXPackedFindSet::initWithFindSetManager(set.get(), manager);
        EXPECT_EQ(packed->findActions()->count(), 2u);
        QDir().mkpath(scratch());
        const QString path = scratch() + "/set.pfs";
        // EXPECT is used because the fatal ASSERT macros can only stand in functions that return
        // void.
        EXPECT_TRUE(packed->writeToFile(path));
        return path;
    }
};

TEST_F(PackedFindSetTest, AnExportedSetImportsIntoAnotherDataFolderWithTheSameActions)
{
    const QString path = exportSet(start().get());
    // Has to come after the export and before start(), so that the set is written from the first
    // data folder and the new manager opens the second.
    pftest::SandboxedHome other;   // another XDG_DATA_HOME
    auto manager = start();
    // Shows that the second library really is a separate one. Otherwise the actions found below
    // could be the exported ones themselves.
    ASSERT_TRUE(manager->allActions().isEmpty());
    auto packed = VXPackedFindSet::initWithContentsOfFile(path);
    auto set = packed->findSetByAddingPackedActionsToManager(manager.get(), false);
    ASSERT_TRUE(set);
    // The order of the packed set is kept, without the identifier that was not found.
    EXPECT_EQ(set->findActions(), (QStringList{"FA-two", "FA-one"}));
    EXPECT_TRUE(manager->findActionWithID("FA-one")->isEqualToFindAction(sampleAction("colour", "color").get()));
    EXPECT_TRUE(manager->findActionWithID("FA-two")->isEqualToFindAction(sampleAction("  ", " ", "spaces").get()));
    EXPECT_EQ(manager->findActionNameWithID("FA-two"), "Spaces");
    EXPECT_TRUE(QFileInfo(other.dataHome() + "/tarsin/Library/New Find Actions/version.2/FA-one.nfa").isFile());
}

TEST_F(PackedFindSetTest, ImportKeepsAnExistingActionOrAddsCopiesUnderNewIdentifiers)
{
    auto manager = start();
    const QString path = exportSet(manager.get());
    // Changed after the export, so the library and the packed file now hold different actions
    // under FA-one.
    manager->setFindActionForID(sampleAction("kept", "as is").get(), "FA-one");
    auto packed = VXPackedFindSet::initWithContentsOfFile(path);

    // With false the identifiers are kept and an existing action wins. The returned set still
    // lists FA-one, which now means the action already in the library.
    auto same = packed->findSetByAddingPackedActionsToManager(manager.get(), false);
    EXPECT_EQ(same->findActions(), (QStringList{"FA-two", "FA-one"}));
    EXPECT_TRUE(manager->findActionWithID("FA-one")->isEqualToFindAction(sampleAction("kept", "as is").get()));

    // With true every packed action is added again under a new identifier, even FA-two, which is
    // unchanged: 2 stored and 2 copies make 4.
    auto fresh = packed->findSetByAddingPackedActionsToManager(manager.get(), true);
    ASSERT_EQ(fresh->findActions().size(), 2);
    // Index 1 is the copy of FA-one, as the order of the set is the same as before.
    EXPECT_NE(fresh->findActions()[1], "FA-one");
    EXPECT_TRUE(manager->findActionWithID(fresh->findActions()[1])->isEqualToFindAction(sampleAction("colour", "color").get()));
    EXPECT_EQ(manager->allActions().size(), 4);
}

TEST_F(PackedFindSetTest, HostileSetsAreRefusedWithAMessageAndNothingChanges)
{
    const QString path = exportSet(start().get());
    const QByteArray good = readFile(path);
    // The cases below replace this text. If it did not occur, they would leave a valid file and
    // test nothing.
    ASSERT_TRUE(good.contains("FA-one"));
    QByteArray deep = "<archive><root><VXPackedFindSet>";
    // 400 levels opened and closed in balance, so it is the depth that has to be refused and not a
    // broken tag.
    for (int i = 0; i < 400; ++i)
        deep += "<x>";
    for (int i = 0; i < 400; ++i)
        deep += "</x>";
    deep += "</VXPackedFindSet></root></archive>";
    QByteArray huge = good;
    // 9 << 20 is 9437184 bytes, put into the middle of the document in front of a name. The XML
    // around it stays as it was.
    huge.insert(huge.indexOf("Spelling"), QByteArray(9 << 20, 'a'));
    struct Case {
        const char* what;
        QByteArray contents;
        // An empty message matches any text, so those cases ask only that some error is given.
        const char* message;
    };
    // Each case changes one thing in an otherwise good file or builds a bad one from nothing. The
    // NUL is written as a character reference, which XML 1.0 does not allow for that character.
    const Case cases[] = {
        {"parent folder", QByteArray(good).replace("FA-one", "../../../escaped"), "not a safe file name"},
        {"absolute path", QByteArray(good).replace("FA-one", "/tmp/escaped"), "not a safe file name"},
        {"slash", QByteArray(good).replace("FA-one", "sub/escaped"), "not a safe file name"},
        {"NUL", QByteArray(good).replace("FA-one", "FA&#0;one"), ""},
        {"dot dot", QByteArray(good).replace("FA-one", ".."), "not a safe file name"},
        {"huge", huge, "larger than"},
        {"deep", deep, "nested more than"},
        {"not XML", QByteArray("\x01\x02<<<"), ""},
    };
    pftest::SandboxedHome other;
    auto manager = start();
    // An action of the manager's own, so the final check can tell an untouched library from an
    // emptied one.
    manager->addFindActionForIDName(sampleAction("x", "y").get(), "FA-mine", "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString hostile = scratch() + "/hostile.pfs";
        ASSERT_TRUE(writeFile(hostile, c.contents));
        // Taken after the input file is written, so that file itself is not counted as a change.
        const QStringList before = listTree(home_.path());
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(VXPackedFindSet::packedFindSetWithContentsOfFileError(hostile, &error));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->localizedDescription().contains(c.message)) << qPrintable(error->localizedDescription());
        // The other way in gives an object even for a refused file. It holds no actions, and
        // adding it to a manager returns null instead of an empty set.
        auto packed = VXPackedFindSet::initWithContentsOfFile(hostile);
        EXPECT_EQ(packed->findActions()->count(), 0u);
        EXPECT_FALSE(packed->findSetByAddingPackedActionsToManager(manager.get(), false));
        EXPECT_EQ(listTree(home_.path()), before);
    }
    EXPECT_EQ(manager->allActions(), (QStringList{"FA-mine"}));
}

TEST_F(PackedFindSetTest, ASetMadeInMemoryWithUnsafeIdentifiersAddsOnlyTheSafeOnes)
{
    auto manager = start();
    manager->addFindActionForIDName(sampleAction("a", "A").get(), "FA-a", "Alpha");
    const QStringList before = listTree(home_.path());
    // The members are put together by hand, so they never pass the checks made when a file is
    // read. The step that adds them to the manager has to test the identifiers itself.
    auto members = pf::MutableArray::create();
    for (const QString& identifier : {QStringLiteral("../out"), QStringLiteral("ok") + QChar(0), QStringLiteral("FA-safe")}) {
        auto entry = pf::MutableDictionary::create();
        entry->setObjectForKey(pf::str("name"), VXPackedFindSet::kNameKey);
        entry->setObjectForKey(sampleAction("a", "b"), VXPackedFindSet::kObjectKey);
        entry->setObjectForKey(pf::str(identifier), VXPackedFindSet::kIDKey);
        members->addObject(entry);
    }
    auto set = VXPackedFindSet::initWithFindActions(members.get())->findSetByAddingPackedActionsToManager(manager.get(), false);
    ASSERT_TRUE(set);
    // Unlike a file, which is refused as a whole, a set in memory loses just the members whose
    // identifiers are not acceptable.
    EXPECT_EQ(set->findActions(), (QStringList{"FA-safe"}));
    EXPECT_EQ(manager->allActions(), (QStringList{"FA-a", "FA-safe"}));
    // The one new file is the safe action's.
    QStringList after = listTree(home_.path());
    // The space after the file name marks the end of the path within the entry, so a longer name
    // that merely begins the same way would stay in the list and fail the comparison.
    after.removeIf([](const QString& entry) { return entry.contains("/FA-safe.nfa "); });
    EXPECT_EQ(after, before);
}

} // namespace
