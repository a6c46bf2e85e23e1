// The registry of text languages over a small table of its own: the lists
// and their order, RTF codes, tags without a language, the language library
// (settings, custom languages, defaults, the first version's files), files
// from elsewhere refused, and the input language following the keyboard.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/languages/VXLanguageData.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/language/VXFourCharCode.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "platform/testing/TestSupport.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "pf/Array.h"
#include "pf/Null.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// Identifiers no real language has, so that the process-wide registry
// shares nothing with other tests. "qc" takes the code 2002 from "qb".
const QString kTable = QStringLiteral("\"none\", \"!!!!\", \"\"\n"
                                      "\"qb\", \"QBB \", \"qb_QB\", 2001, 2002\n"
                                      "\"qa\",\t\"QAA \" ,\"xx_YY\", 2003\n"
                                      "\"qc\", \"QCC \", \"\", 2002");

// Tags are four characters long and padded with a space, so callers write "QBB " with its last
// space, just as the table does.
uint32_t tag(const char* text) { return vxxml_FourCharCodeValue(QString::fromLatin1(text)); }

// The full list marks its sections with null entries; they become "|" here, so a comparison shows
// the separators as well as the order.
QStringList identifiers(const std::vector<VXTextLanguage*>& languages)
{
    QStringList out;
    for (VXTextLanguage* language : languages)
        out << (language ? language->identifier() : QStringLiteral("|"));
    return out;
}

// Every test gets a new manager and a new home, but the language objects live in a registry that
// outlasts both. Replacing manager_ by make() therefore stands for a restart in which changed
// languages keep their values until files are read.
class TextLanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests read and write archives through the shared document format, so it is
        // registered before anything else.
        VXTarsinDocumentFormat::registerShared();
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXTextLanguageManagerImp::migratedVersionKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
        folder_ = home_.dataHome() + "/tarsin/Library/Languages/version.2";
        // The manager has to exist before the reset, which finds its languages through it.
        manager_ = make();
        resetTableLanguages();
    }
    // The registry outlives each test: its languages get the table's values
    // back, whatever an earlier test changed.
    void resetTableLanguages()
    {
        struct Row {
            const char* identifier;
            const char* tag;
            const char* spelling;
        };
        // The values follow from kTable and make(): qa gets no spelling language, because its
        // "xx_YY" is not among the installed dictionaries. Passing false keeps the setters from
        // storing, so the reset leaves no settings files in the library.
        for (const Row& row : {Row{"qa", "QAA ", ""}, Row{"qb", "QBB ", "qb_QB"}, Row{"qc", "QCC ", ""}}) {
            VXTextLanguage* language = manager_->languageWithID(QString::fromLatin1(row.identifier));
            language->setOpenTypeLanguageNotify(tag(row.tag), false);
            language->setSpellingLanguageNotify(QString::fromLatin1(row.spelling), false);
            language->setInputMethodIDNotify(QString(), false);
        }
    }
    void TearDown() override
    {
        // These three callbacks are static and outlive the fixture. One test gives them lambdas
        // that refer to its local variables, so they must be emptied before another test can call
        // them.
        VXTextLanguageManager::setEnabledInputSourcesQuery({});
        VXTextLanguageManager::setInputSourceQuery({});
        VXTextLanguageManager::setInputSourceSelection({});
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXTextLanguageManagerImp::migratedVersionKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    // The second argument lists the installed dictionaries: "qb_QB" is there, while the "xx_YY" of
    // the table is not.
    pf::Ref<VXTextLanguageManagerImp> make() { return pf::make<VXTextLanguageManagerImp>(kTable, QStringList{"qb_QB"}); }
    VXTextLanguage* qa() { return manager_->languageWithID("qa"); }
    VXTextLanguage* qb() { return manager_->languageWithID("qb"); }
    VXTextLanguage* qc() { return manager_->languageWithID("qc"); }
    // Builds a language that the manager does not know yet; it gets listed and stored once a test
    // passes it to addCustomLanguage().
    pf::Ref<VXTextLanguage> custom(const QString& name, const QString& identifier = VXTextLanguage::generateUniqueIdentifier())
    {
        return VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(name, identifier,
                                                                                                   tag("QZZ "), "", QString());
    }
    // Decodes a stored language file into its dictionary. The result is null if the root object is
    // no dictionary, so callers assert it before they look up keys.
    pf::Ref<pf::Dictionary> readArchive(const QString& path)
    {
        auto wrapper = pf::FileWrapper::regularFileWithContents(readFile(path));
        return pf::dynamicCast<pf::Dictionary>(
            VXDocumentFormatUnarchivedRootObject(wrapper.get(), VXTextLanguage::dictionaryRepresentationXmlBuilder(), nullptr));
    }

    // Declared before manager_, so it is destroyed after it and the folder still exists while the
    // manager goes away.
    pftest::SandboxedHome home_;
    QString folder_;
    pf::Ref<VXTextLanguageManagerImp> manager_;
    int posted_ = 0;
};

TEST_F(TextLanguageManagerTest, TheTableGivesSortedLanguagesTheirTagsDictionariesAndCodes)
{
    // The table has qb before qa; the list must not keep that order.
    EXPECT_EQ(identifiers(manager_->builtInLanguages()), QStringList({"none", "qa", "qb", "qc"}));
    // Compares addresses: the "none" line of the table must lead to the one shared object, because
    // code elsewhere in these tests compares against noneLanguage() directly.
    EXPECT_EQ(manager_->builtInLanguages().front(), VXTextLanguage::noneLanguage());
    EXPECT_EQ(qb()->openTypeLanguage(), tag("QBB "));
    EXPECT_EQ(qb()->spellingLanguage(), "qb_QB");
    // A dictionary that is not installed is no spelling language.
    EXPECT_EQ(qa()->spellingLanguage(), "");
    // In the table this tag is surrounded by a tab and a space outside the quotes. Those are
    // dropped, while the space inside the quotes belongs to the tag.
    EXPECT_EQ(qa()->openTypeLanguage(), tag("QAA "));

    struct Code {
        int32_t code;
        const char* language;
    };
    // The first code of a line is written; every code reads; a later line
    // takes a shared code; an unknown code reads as none.
    for (const Code& c : {Code{2001, "qb"}, Code{2002, "qc"}, Code{2003, "qa"}, Code{9999, "none"}})
        EXPECT_EQ(manager_->languageForRTFLanguageCode(c.code)->identifier(), c.language) << c.code;
    // qb lists 2001 and 2002, and the first is written. 2002 is written for qc, to which it also
    // reads back.
    EXPECT_EQ(manager_->rtfLanguageCodeForLanguage(qb()), 2001);
    EXPECT_EQ(manager_->rtfLanguageCodeForLanguage(qc()), 2002);
    // Reading and writing are not mirror images for none: 9999 reads as none, but none is written
    // as 0.
    EXPECT_EQ(manager_->rtfLanguageCodeForLanguage(VXTextLanguage::noneLanguage()), 0);
    EXPECT_EQ(VXTextLanguageManagerImp::nameForRTFLanguageCode(4), "Custom (4)");
}

TEST_F(TextLanguageManagerTest, BadTableLinesAreSkippedWithALogLine)
{
    LogCapture log;
    // The second line lacks its third field, and the tag of the third is too long; both are
    // dropped whole. A bad code costs less: "qd" stays.
    const auto lines = VXParseLanguageData("\"qa\", \"QAA \", \"\", 12\n"
                                           "\"qb\", \"QBB \"\n"
                                           "\"qc\", \"TOOLONG\", \"\"\n"
                                           "\n"
                                           "\"qd\", \"QDD \", \"\", 5, x7, 8");
    // Asserted, because the checks below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].identifier, "qa");
    EXPECT_EQ(lines[0].rtfCodes, std::vector<int32_t>{12});
    EXPECT_EQ(lines[1].identifier, "qd");
    // Codes are taken up to the first bad one: 5 is kept, x7 ends the list, and the valid 8 after
    // it is lost.
    EXPECT_EQ(lines[1].rtfCodes, std::vector<int32_t>{5});
    EXPECT_EQ(log.lines().filter("VXParseLanguageData").size(), 4) << log.lines().join("\n").toStdString();
}

TEST_F(TextLanguageManagerTest, FullListPutsTheDefaultAndKeyboardLanguagesFirstAndCustomLanguagesLast)
{
    // Without a keyboard or a default language there are no favourites, so a single separator
    // follows none.
    EXPECT_EQ(identifiers(manager_->fullLanguageList()), QStringList({"none", "|", "qa", "qb", "qc"}));

    // Each enabled keyboard becomes its language's; those languages are
    // favourites, the default language first of them.
    VXTextLanguageManager::setEnabledInputSourcesQuery([] {
        // The keyboards come in the order qc, qa, but the favourites are expected sorted. "xx" is
        // no language of the table, so kb-x adds nothing.
        return std::vector<VXTextLanguageManager::InputSource>{{"kb-c", "qc"}, {"kb-a", "qa"}, {"kb-x", "xx"}};
    });
    // The query was set after the manager was made, so the keyboards have to be read again.
    manager_->refreshInputMethodList();
    auto mine = custom("Mine");
    manager_->addCustomLanguage(mine.get());
    const QString id = mine->identifier();
    // The sections are none, favourites, the remaining built-in languages and the custom ones. qb
    // has no keyboard and so stands alone in the third.
    EXPECT_EQ(identifiers(manager_->fullLanguageList()), QStringList({"none", "|", "qa", "qc", "|", "qb", "|", id}));

    manager_->setDefaultLanguage(qc());
    EXPECT_EQ(identifiers(manager_->favoriteLanguages()), QStringList({"qc", "qa"}));
    manager_->setDefaultLanguage(qb());
    // As the default, qb joins the favourites without a keyboard. All three table languages are
    // then favourites, the section of the rest is empty, and its two separators stand side by
    // side.
    EXPECT_EQ(identifiers(manager_->fullLanguageList()), QStringList({"none", "|", "qb", "qa", "qc", "|", "|", id}));
}

TEST_F(TextLanguageManagerTest, ATagNoLanguageHasMakesAFreshLanguageEachTime)
{
    // The value for "no tag" gives null; it must not make a fresh language as an unknown tag does.
    EXPECT_EQ(manager_->languageForOpenTypeLanguage(VXNoOpenTypeLanguageTag), nullptr);
    EXPECT_EQ(manager_->languageForOpenTypeLanguage(tag("QBB ")), qb());
    VXTextLanguage* first = manager_->languageForOpenTypeLanguage(tag("QYY "));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Custom OT 'QYY '");
    EXPECT_TRUE(first->isCustomLanguage());
    EXPECT_EQ(first->openTypeLanguage(), tag("QYY "));
    VXTextLanguage* second = manager_->languageForOpenTypeLanguage(tag("QYY "));
    EXPECT_NE(first, second);
    // A language made for an unknown tag is not registered, so a caller cannot find it again by
    // its identifier.
    EXPECT_EQ(manager_->languageWithID(first->identifier()), nullptr);
    // Such a language is in no list, so it is never stored.
    first->setOpenTypeLanguage(tag("QXX "));
    // Holds both when the folder was never made and when it exists without files.
    EXPECT_FALSE(QDir(folder_).exists() && !QDir(folder_).entryList(QDir::Files).isEmpty());
}

TEST_F(TextLanguageManagerTest, ChangesAreStoredInTheLibraryAndReadBackByTheNextManager)
{
    // Bound to this manager as the sender, so posts of another one are not counted.
    pf::NotificationCenter::Token token = pf::NotificationCenter::defaultCenter().addObserver(
        VXTextLanguageManagerLanguageListChangedNotification, manager_.get(), [this](const pf::Notification&) { ++posted_; });
    // Unlike the Notify form with false, this setter posts and stores. Both are done when it
    // returns, as the next lines check the count and the file without a wait.
    qa()->setOpenTypeLanguage(tag("QAB "));
    EXPECT_EQ(posted_, 1);
    auto builtIn = readArchive(folder_ + "/qa.bild");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(pf::stringValue(builtIn->objectForKey("open-type-language-tag")), "QAB ");
    // A built-in language has its name from elsewhere, so its settings file carries none.
    EXPECT_FALSE(builtIn->objectForKey("name"));
    // An unset input method is stored as an empty string and not left out.
    EXPECT_EQ(pf::stringValue(builtIn->objectForKey("input-method-id")), "");

    auto mine = custom("Mine");
    manager_->addCustomLanguage(mine.get());
    // Renaming a language already added must rewrite its file; the stored name below is the new
    // one.
    mine->setName("Ours");
    auto stored = readArchive(folder_ + "/" + mine->identifier() + ".cld");
    ASSERT_TRUE(stored);
    EXPECT_EQ(pf::stringValue(stored->objectForKey("name")), "Ours");
    // Removed before manager_ is replaced, since the observer was registered for the old manager.
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    // A settings file of no built-in language is ignored; a custom-language
    // file is read whatever its identifier.
    writeFile(folder_ + "/zz.bild", readFile(folder_ + "/qa.bild"));
    // The copy has the same content as the original but counts as a language of its own: the file
    // name gives the identifier, here "other".
    writeFile(folder_ + "/other.cld", readFile(folder_ + "/" + mine->identifier() + ".cld"));
    // The summary counts files, so zz.bild is included although no language takes its settings.
    EXPECT_EQ(manager_->summaryForAssetRepo(manager_->assetAccessor()->localAssetRepo().get()),
              "2 language settings, 2 custom languages");

    // The next manager applies the stored settings to the registered language.
    qa()->setOpenTypeLanguageNotify(tag("QAA "), false);
    manager_ = make();
    EXPECT_EQ(qa()->openTypeLanguage(), tag("QAB "));
    EXPECT_EQ(identifiers(manager_->customLanguages()).size(), 2);
    EXPECT_EQ(manager_->languageWithID(mine->identifier())->name(), "Ours");
    // Only a "VXTL-" language takes its name from the file.
    ASSERT_TRUE(manager_->languageWithID("other"));
    // The copied file holds the name "Ours", but "other" lacks the prefix, so the name stays
    // empty.
    EXPECT_EQ(manager_->languageWithID("other")->name(), "");
    EXPECT_EQ(manager_->languageWithID("zz"), nullptr);

    manager_->deleteCustomLanguage(manager_->languageWithID("other"));
    // Deleting the language takes its file along; otherwise the next reading would bring it back.
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/other.cld"));
    EXPECT_EQ(manager_->summaryForAssetRepo(manager_->assetAccessor()->localAssetRepo().get()),
              "2 language settings, 1 custom languages");
}

TEST_F(TextLanguageManagerTest, DefaultsFileHoldsTheDefaultLanguageAndTheKeyboardSwitch)
{
    EXPECT_EQ(manager_->summaryForAssetRepo(manager_->assetAccessor()->localAssetRepo().get()), "");
    EXPECT_FALSE(manager_->languageKeyboardSynchronisationEnabled());
    EXPECT_EQ(manager_->defaultLanguage(), VXTextLanguage::noneLanguage());
    // The file is there although no setter has run, and it already names "none" as the default.
    ASSERT_TRUE(QFileInfo::exists(folder_ + "/defaults.defaults"));
    EXPECT_EQ(pf::stringValue(manager_->loadDefaultsDictionary()->objectForKey("default-language")), "none");

    manager_->setLanguageKeyboardSynchronisationEnabled(true);
    auto mine = custom("Mine");
    manager_->addCustomLanguage(mine.get());
    manager_->setDefaultLanguage(mine.get());
    // A new manager has to read both values from the file, the keyboard switch and the default
    // language.
    manager_ = make();
    EXPECT_TRUE(manager_->languageKeyboardSynchronisationEnabled());
    EXPECT_EQ(manager_->defaultLanguage()->identifier(), mine->identifier());
    // A default that is gone reads as none, and stays so.
    manager_->deleteCustomLanguage(mine.get());
    EXPECT_EQ(manager_->defaultLanguage(), VXTextLanguage::noneLanguage());
    // The file itself is changed to "none", so the lost identifier does not come back with a later
    // reading.
    EXPECT_EQ(pf::stringValue(manager_->loadDefaultsDictionary()->objectForKey("default-language")), "none");
    // Rewriting the default language must leave the other value in the same file alone.
    EXPECT_TRUE(manager_->languageKeyboardSynchronisationEnabled());
    // The defaults file is no language: it is not counted.
    EXPECT_EQ(manager_->summaryForAssetRepo(manager_->assetAccessor()->localAssetRepo().get()), "");
}

TEST_F(TextLanguageManagerTest, LanguageFilesFromElsewhereNeverWriteOutsideTheFolderAndBadOnesAreRefused)
{
    // Both calls come before the listing, so a file or folder the manager makes in normal use is
    // not taken for one written by a refused identifier.
    manager_->fullLanguageList();
    QDir().mkpath(folder_);
    const QStringList before = listTree(home_.path());
    LogCapture log;
    // The identifier becomes a file name, and each of these would make a bad one: a climb behind a
    // valid prefix, an absolute path, an embedded null character, a leading dot, and 250 letters.
    // QStringLiteral keeps the text after the null character.
    for (const QString& hostile : {QStringLiteral("VXTL-../../escaped"), QStringLiteral("/tmp/abs"),
                                   QStringLiteral("VXTL-\u0000x"), QStringLiteral(".hidden"), QString(250, u'q')})
        EXPECT_FALSE(manager_->storeLanguageDictionaryRepresentation(custom("x")->extractDictionaryRepresentation().get(), hostile))
            << hostile.toStdString();
    EXPECT_EQ(listTree(home_.path()), before);
    EXPECT_GE(log.lines().filter("refused language id").size(), 5);

    // Truncated, oversized and foreign files: left out, each with a log line.
    auto mine = custom("Mine");
    manager_->addCustomLanguage(mine.get());
    const QByteArray good = readFile(folder_ + "/" + mine->identifier() + ".cld");
    // Half the file, so the XML ends in the middle.
    writeFile(folder_ + "/VXTL-cut.cld", good.left(good.size() / 2));
    // The padding goes in 20 bytes before the end, so start and end stay as they were while the
    // file grows by 204800 bytes.
    writeFile(folder_ + "/VXTL-big.cld", good.left(good.size() - 20) + QByteArray(200 * 1024, ' ') + good.right(20));
    writeFile(folder_ + "/VXTL-noise.cld", QByteArray(100, '\xff'));
    // A second capture, so the counts below leave out the identifiers refused above.
    LogCapture reads;
    // Called directly, so the test need not wait for the folder watch.
    manager_->reloadLanguages();
    EXPECT_EQ(identifiers(manager_->customLanguages()), QStringList{mine->identifier()});
    EXPECT_EQ(reads.lines().filter("failed to read custom language").size(), 3) << reads.lines().join("\n").toStdString();
    // One of the three failures also gives a size as its reason; the other two fail for their
    // content.
    EXPECT_EQ(reads.lines().filter("bytes is no language file").size(), 1);
    EXPECT_EQ(reads.lines().filter("refused item").size(), 3);
}

TEST_F(TextLanguageManagerTest, AFileAnotherProgramCopiesInIsSeenWithoutARestart)
{
    auto mine = custom("Copied");
    manager_->addCustomLanguage(mine.get());
    // The bytes are kept and the language deleted, so the copy written below is the one file that
    // can bring a language back.
    const QByteArray file = readFile(folder_ + "/" + mine->identifier() + ".cld");
    manager_->deleteCustomLanguage(mine.get());
    // Shortens the watch's delay, so that the ten seconds allowed below are ample.
    manager_->assetAccessor()->currentAssetRepo()->setChangeNotificationDelay(0.2);
    EXPECT_TRUE(manager_->customLanguages().empty());
    writeFile(folder_ + "/VXTL-copied.cld", file);
    // The watch reports through the main loop, so the loop has to run; if nothing arrives in time
    // the result is false.
    EXPECT_TRUE(runMainLoopUntil([&] { return manager_->languageWithID("VXTL-copied") != nullptr; }, 10));
}

// The folder watch sees the library's own writes too: the lists are read
// again, but typing keeps its language and Control+L its language before.
TEST_F(TextLanguageManagerTest, ASettingWrittenKeepsTheInputLanguageWhenTheWatchReloads)
{
    manager_->assetAccessor()->currentAssetRepo()->setChangeNotificationDelay(0.2);
    int reloads = 0;
    pf::NotificationCenter::Token token = pf::NotificationCenter::defaultCenter().addObserver(
        VXTextLanguageManagerLanguageListChangedNotification, manager_.get(), [&](const pf::Notification&) { ++reloads; });
    // Two calls are needed: the second makes qb current and leaves qa as the language before,
    // which the toggle must find after the reload.
    manager_->setCurrentInputLanguage(qa());
    manager_->setCurrentInputLanguage(qb());
    // Writes the defaults file, and that write is what the watch notices.
    manager_->setDefaultLanguage(qc());
    // Drops any notification posted directly by the calls above, so the wait ends on one that
    // arrives while the loop runs.
    reloads = 0;
    EXPECT_TRUE(runMainLoopUntil([&] { return reloads > 0; }, 10));
    EXPECT_EQ(manager_->currentInputLanguage(false), qb());
    // Goes back to qa only if the reload kept the language before as well as the current one.
    manager_->toggleInputLanguage();
    EXPECT_EQ(manager_->currentInputLanguage(false), qa());
    EXPECT_EQ(manager_->defaultLanguage(), qc());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TextLanguageManagerTest, FirstVersionFilesAreBroughtOverOnceAndNotWithTheSharedFolderOn)
{
    // The first version's folder: built-in settings keyed by identifier, and
    // custom languages as pooled objects.
    auto settings = pf::MutableDictionary::create();
    auto qbSettings = pf::MutableDictionary::create();
    qbSettings->setObjectForKey(pf::str("qb_QB"), "spelling-language");
    qbSettings->setObjectForKey(pf::str("QBX "), "open-type-language-tag");
    qbSettings->setObjectForKey(pf::str("kb-b"), "input-method-id");
    settings->setObjectForKey(qbSettings, "qb");
    const QString old = home_.dataHome() + "/tarsin/Library/Languages/";
    QDir().mkpath(old);
    auto written = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(settings.get(), true);
    // The spelling "lanugage" is part of the file name that upgradeAssetsIfNeeded() looks for; if
    // it were corrected here, the built-in settings would not be found.
    ASSERT_TRUE(written->writeToPath(old + "built in lanugage settings.v1.settings", nullptr));
    auto customs = pf::MutableArray::create();
    customs->addObject(custom("Old one", "VXTL-old-one"));
    ASSERT_TRUE(VXDocumentFormat::shared().archivedFileWrapperWithRootObject(customs.get(), true)->writeToPath(
        old + "Custom Languages.v1.languages", nullptr));
    // The first version kept its default language in the user defaults and not in a file, so the
    // migration has this third source.
    pf::UserDefaults::standard()->setObjectForKey(pf::str("qc"), "VXDefaultTextLanguage.v1");

    manager_->upgradeAssetsIfNeeded();
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXTextLanguageManagerImp::migratedVersionKey()), 2);
    // The migrated values reach the live languages at once, without a new manager.
    EXPECT_EQ(qb()->openTypeLanguage(), tag("QBX "));
    EXPECT_EQ(qb()->inputMethodID(), "kb-b");
    ASSERT_TRUE(manager_->languageWithID("VXTL-old-one"));
    EXPECT_EQ(manager_->languageWithID("VXTL-old-one")->name(), "Old one");
    EXPECT_EQ(manager_->defaultLanguage(), qc());

    // Never again, even when the new files are gone.
    QDir(folder_).removeRecursively();
    // Restores the live values without storing them. A notifying setter would write qb.bild itself
    // and spoil the check below.
    qb()->setOpenTypeLanguageNotify(tag("QBB "), false);
    qb()->setInputMethodIDNotify(QString(), false);
    manager_->upgradeAssetsIfNeeded();
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/qb.bild"));

    // With the shared folder on, a first launch migrates nothing.
    pf::UserDefaults::standard()->removeObjectForKey(VXTextLanguageManagerImp::migratedVersionKey());
    pf::UserDefaults::standard()->setBoolForKey(true, VXCloudSyncOnKey);
    manager_->upgradeAssetsIfNeeded();
    // The version is recorded even though nothing was brought over, so the migration counts as
    // done.
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXTextLanguageManagerImp::migratedVersionKey()), 2);
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/qb.bild"));
    // TearDown does not clear this key, and the next test would find it in the shared user
    // defaults.
    pf::UserDefaults::standard()->removeObjectForKey("VXDefaultTextLanguage.v1");
}

// The editor in front tells its language; the context menu offers every
// language with the input language checked.
TEST_F(TextLanguageManagerTest, TheFrontEditorsLanguageBecomesTheInputLanguageAndTheMenuChecksIt)
{
    // An editor reduced to two values: shown is what it reports as the language at its caret, and
    // set records what the menu last gave it.
    struct Client : VXTextLanguageUIClient {
        pf::Ref<pf::Object> shown;
        bool canEditTextLanguage() override { return true; }
        pf::Ref<pf::Object> currentTextLanguage() override { return shown; }
        void setCurrentTextLanguage(pf::Object* language) override { set = language; }
        pf::Object* set = nullptr;
    };
    Client front, behind;
    front.shown = pf::Ref<pf::Object>(qb());
    behind.shown = pf::Ref<pf::Object>(qc());
    manager_->adjustForLanguageUIClient(&front);
    // No editor is registered as the front one yet, so its report changes nothing and there is
    // still no input language.
    EXPECT_EQ(manager_->currentInputLanguage(false), nullptr);
    manager_->registerFrontLanguageUIClient(&front);
    manager_->adjustForLanguageUIClient(&behind);
    manager_->adjustForLanguageUIClient(&front);
    EXPECT_EQ(manager_->currentInputLanguage(false), qb());

    auto menu = manager_->contextualActionItem();
    // The submenu of the language command, titled by it.
    EXPECT_EQ(menu->command(), VXCommand::SetTextLanguage);
    // The four languages of the table, without the separators that fullLanguageList() puts between
    // its sections.
    ASSERT_EQ(menu->subitems()->count(), 4u);
    QStringList checked;
    for (size_t i = 0; i < menu->subitems()->count(); ++i) {
        auto* item = pf::as<VXContextualActionItem>(menu->subitems()->objectAtIndex(i));
        EXPECT_EQ(item->command(), VXCommand::SetTextLanguage);
        // State 1 is the check mark. Collecting every checked item shows that qb has it and that
        // no second one does.
        if (item->state() == 1)
            checked << pf::as<VXTextLanguage>(item->representedObject())->identifier();
    }
    EXPECT_EQ(checked, QStringList{"qb"});
    // Chosen, an item gives its language to the editor in front alone.
    auto* third = pf::as<VXContextualActionItem>(menu->subitems()->objectAtIndex(2));
    // Validation decides whether the item is enabled, so it runs before the check and the action.
    third->validate();
    ASSERT_TRUE(third->isEnabled());
    third->performAction();
    EXPECT_EQ(front.set, third->representedObject());
    EXPECT_EQ(behind.set, nullptr);

    // A mixed selection, or text of no language, tells nothing of what is
    // typed next: the input language stays.
    for (pf::Object* shown : {static_cast<pf::Object*>(pf::Null::null()),
                              static_cast<pf::Object*>(VXTextLanguage::noneLanguage())}) {
        front.shown = pf::Ref<pf::Object>(shown);
        manager_->adjustForLanguageUIClient(&front);
        EXPECT_EQ(manager_->currentInputLanguage(false), qb());
    }
    // Another language follows the caret into it; a resigned editor no more.
    front.shown = pf::Ref<pf::Object>(qc());
    manager_->adjustForLanguageUIClient(&front);
    EXPECT_EQ(manager_->currentInputLanguage(false), qc());
    manager_->resignFrontLanguageUIClient(&front);
    front.shown = pf::Ref<pf::Object>(qa());
    manager_->adjustForLanguageUIClient(&front);
    // After resigning, the editor reports qa but is no longer listened to, so the language stays
    // at qc.
    EXPECT_EQ(manager_->currentInputLanguage(false), qc());
}

TEST_F(TextLanguageManagerTest, TheInputLanguageFollowsTheKeyboardAndControlLTogglesThroughTheRegistry)
{
    // The pretended keyboard: active is the current one and selected records the switches asked
    // for by the manager.
    QString active = "kb-a";
    QStringList selected;
    VXTextLanguageManager::setEnabledInputSourcesQuery([] {
        return std::vector<VXTextLanguageManager::InputSource>{{"kb-a", "qa"}, {"kb-c", "qc"}, {"kb-n", ""}};
    });
    VXTextLanguageManager::setInputSourceQuery([&] { return active; });
    VXTextLanguageManager::setInputSourceSelection([&](const QString& identifier) {
        selected << identifier;
        // Switches the pretended keyboard as a real selection would, so the next query agrees with
        // what the manager chose.
        active = identifier;
        return true;
    });
    manager_->refreshInputMethodList();
    // The switch is off by default, so the test turns it on before it expects languages to follow
    // the keyboard.
    manager_->setLanguageKeyboardSynchronisationEnabled(true);
    // Registers the fixture's manager, so the calls below go through sharedManager() as they would
    // in the program.
    VXTextLanguageManager::setSharedManager(manager_);
    VXTextLanguageManager* shared = VXTextLanguageManager::sharedManager();

    EXPECT_EQ(shared->currentInputLanguage(true), qa());
    active = "kb-c";
    EXPECT_EQ(shared->currentInputLanguage(true), qc());
    // A keyboard bound to no language keeps the language.
    active = "kb-n";
    EXPECT_EQ(shared->currentInputLanguage(true), qc());
    // Control+L: back to the language before, its keyboard with it.
    shared->toggleInputLanguage();
    EXPECT_EQ(shared->currentInputLanguage(true), qa());
    // One entry in all: the changes that came from the keyboard asked for no switch, and the
    // toggle asked for kb-a.
    EXPECT_EQ(selected, QStringList{"kb-a"});
    shared->toggleInputLanguage();
    // The first toggle made qc the language before, so a second one returns to it.
    EXPECT_EQ(shared->currentInputLanguage(true), qc());
    // Control+Shift+L steps through the favourites, wrapping.
    shared->cycleInputLanguage();
    // The favourites are qa and qc; qc is the last, so the step wraps round to qa.
    EXPECT_EQ(shared->currentInputLanguage(false), qa());
    EXPECT_EQ(manager_->nextFavoriteLanguageForLanguage(qc()), qa());
    // The shared manager is static, so it is cleared before the fixture and its home are gone.
    VXTextLanguageManager::setSharedManager(nullptr);
}

} // namespace
