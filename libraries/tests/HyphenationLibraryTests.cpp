// Hyphenation dictionaries as a library of the user's: the program's
// dictionaries installed once (a newer one over an older, never an older
// over a newer), served to paragraphs from the library with the same breaks
// as libhyphen gives on the pattern files they were made from, and the
// user's exceptions taking effect at once, after a restart and when another
// program changes the file.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/hyphenation/VXHyphenationDictionaryLibrary.h"

#include "foundation/plist/VXPropertyList.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "unicode/database/VXUDB.h"
#include "unicode/database/VXLineBreakTable.h"

#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QDir>

#include <gtest/gtest.h>
#include <hyphen.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

using namespace librarytest;

namespace {

// The name a dictionary is asked for by and, with ".mhyphen" added, the name of its file in the
// library.
const QString kEnglish = QStringLiteral("English (US)");
// The pattern file that libhyphen reads itself; its breaks are the reference for those of the
// library's dictionary.
const char* const kEnglishPatterns = "/usr/share/hyphen/hyph_en_US.dic";

// libhyphen keeps allocations of its own for the life of a dictionary.
class LibhyphenAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    // Turns leak tracking off for as long as the object lives, so it is put in a narrow block
    // around a libhyphen call. Disabling and enabling have to be paired, which the destructor sees
    // to. Without the address sanitizer the class is empty.
    LibhyphenAllocations() { __lsan_disable(); }
    ~LibhyphenAllocations() { __lsan_enable(); }
#endif
};

struct HyphenDictDeleter {
    void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
};

QString marked(const QString& word, const std::vector<int>& points)
{
    QString out = word;
    // Goes from the last point to the first, since an insertion shifts what follows it. For
    // "hyphenation" with points 2 and 6, the hyphen at 6 gives "hyphen-ation" and the one at 2
    // then "hy-phen-ation". The points have to be in ascending order.
    for (auto k = points.rbegin(); k != points.rend(); ++k)
        out.insert(*k, QLatin1Char('-'));
    return out;
}

// "hy-phen-ation" with the dictionary's own minimums.
QString ourBreaks(VXHyphenationDictionary* dictionary, const QString& word)
{
    std::vector<int> points;
    const uint8_t* values = dictionary->hyphenationPointsForWordString({0, uint64_t(word.size())}, word);
    const int length = int(word.size());
    // k is the number of letters before a break and runs from 1 to length - 1, so no break falls
    // at either end. When the dictionary returns no values the loop doesn't run and the word comes
    // back unmarked.
    for (int k = 1; values && k < length; ++k) {
        // An odd value permits a break, an even one forbids it. The minimums are applied here:
        // with 2 before and 3 after, a word of 11 letters can break at 2 to 8.
        if ((values[k] & 1) && k >= dictionary->minimumBeforeHyphen() && length - k >= dictionary->minimumAfterHyphen())
            points.push_back(k);
    }
    return marked(word, points);
}

QString libhyphenBreaks(HyphenDict* dictionary, const QString& word, int before, int after)
{
    // In libhyphen the first level may hold the patterns for the seams of compound words and the
    // next level the ordinary ones. The next level is taken when there is one.
    HyphenDict* level = dictionary->nextlevel ? dictionary->nextlevel : dictionary;
    const QByteArray bytes = word.toLatin1();
    // libhyphen asks for a buffer five bytes longer than the word.
    std::vector<char> hyphens(size_t(bytes.size()) + 5, 0);
    // libhyphen allocates these three when a break changes the spelling and leaves them null
    // otherwise. They belong to the caller, who frees them below; freeing null does nothing.
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    {
        LibhyphenAllocations unchecked;
        hnj_hyphen_hyphenate3(level, bytes.constData(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos, &cut,
                              before, after, 0, 0);
    }
    if (rep) {
        // The array has one slot per byte of the word, and a slot may be null. The strings have to
        // go before the array that holds them.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    std::vector<int> points;
    for (int k = 1; k < int(word.size()); ++k) {
        // libhyphen marks the letter before a break, while our points count the letters before it,
        // hence k - 1: the break after "hy" is odd at index 1 and becomes point 2. The minimums
        // were already applied in the call.
        if (hyphens[size_t(k - 1)] & 1)
            points.push_back(k);
    }
    return marked(word, points);
}

// Lower-case ASCII words of the large American list, every seventh one.
QStringList englishWords()
{
    QStringList words;
    const QStringList all = QString::fromUtf8(readFile("/usr/share/dict/american-english-large")).split('\n');
    // Steps of seven spread the sample over the alphabet, and the limit of 4000 words bounds the
    // running time.
    for (qsizetype i = 0; i < all.size() && words.size() < 4000; i += 7) {
        const QString& word = all[i];
        // Plain ASCII letters take one byte each in Latin-1, so byte positions from libhyphen
        // equal character positions in the word.
        if (word.size() >= 5 && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= 'a' && c <= 'z'; }))
            words << word;
    }
    return words;
}

class HyphenationLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXUDB_Initialize();
        InitLineBreakTable();
        VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
        // Without this, a mark left from an earlier test would make the installation do nothing
        // and leave the new folder empty.
        pf::UserDefaults::standard()->removeObjectForKey(VXHyphenationDictionaryLibrary::factoryCheckMarkKey());
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        // Worked out here and not in an initializer, when the members that set up the folders for
        // the test exist.
        folder_ = pf::userDataDirectory() + "/tarsin/Library/Hyphenation Dictionaries";
    }
    void TearDown() override
    {
        // The shared manager outlives the test, so it has to let go of this test's library.
        VXHyphenationManager::sharedManager()->setStore(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(VXHyphenationDictionaryLibrary::factoryCheckMarkKey());
    }

    // The shared manager on a new library over the folder, as at a start.
    pf::Ref<VXHyphenationDictionaryLibrary> start()
    {
        auto library = pf::make<VXHyphenationDictionaryLibrary>(VXHyphenationManager::sharedManager());
        // The library becomes the store before the installation, so the shared manager already
        // works on it when the dictionaries arrive.
        VXHyphenationManager::sharedManager()->setStore(library.get());
        library->installFactoryAssetsIfNeeded();
        return library;
    }

    pftest::SandboxedHome home_;
    LogCapture log_;   // its own data folder: the library lies in it
    QString folder_;
};

void setVersion(const QString& path, const QString& version)
{
    // Reads the whole property list, changes the version in a copy and writes it back to the same
    // path, so the patterns and the other keys stay as they were.
    auto file = VXPropertyListFromFile(path, nullptr);
    auto keys = dynamic_cast<pf::Dictionary*>(file.get())->mutableCopy();
    keys->setObjectForKey(pf::str(version), VXHyphenationVersionKey);
    ASSERT_TRUE(VXWritePropertyListToFile(keys.get(), path, nullptr));
}

TEST_F(HyphenationLibraryTest, FactoryDictionariesInstallOnceAndOnlyNewerOnesReplaceInstalledOnes)
{
    // A manager of the test's own, so the installation is tried without the shared manager.
    VXHyphenationManager manager;
    auto library = pf::make<VXHyphenationDictionaryLibrary>(&manager);
    const QString factory = library->factoryFolderPath();
    const QStringList shipped = QDir(factory).entryList({"*.mhyphen"}, QDir::Files, QDir::Name);
    ASSERT_GE(shipped.size(), 2);
    library->installFactoryAssetsIfNeeded();
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files, QDir::Name), shipped);
    for (const QString& name : shipped)
        EXPECT_EQ(readFile(folder_ + "/" + name), readFile(factory + "/" + name)) << name.toStdString();
    // A completed installation leaves this number in the defaults. A later call compares with it
    // and does nothing while it is current.
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXHyphenationDictionaryLibrary::factoryCheckMarkKey()), 68101);

    const QString shippedVersion = VXHyphenationDictionary::initWithPath(factory + "/" + shipped[0])->version();
    ASSERT_EQ(VXHyphenationManager::normalizedIntegerValueForHyphenationVersion(shippedVersion) > 1, true);
    setVersion(folder_ + "/" + shipped[0], "0.1");   // older than the program's
    setVersion(folder_ + "/" + shipped[1], "9.9");   // the user's newer one
    QFile::remove(folder_ + "/" + shipped.last());
    // Kept after the version was changed, to show that the second installation leaves this file
    // alone to the byte.
    const QByteArray newer = readFile(folder_ + "/" + shipped[1]);
    library->installFactoryAssetsIfNeeded();   // the check mark is set: nothing
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/" + shipped.last()));

    // One less than the number above makes the mark out of date, so the next call goes through the
    // dictionaries again: the one set to 0.1 is replaced, the one set to 9.9 stays and the deleted
    // one is copied anew.
    pf::UserDefaults::standard()->setIntegerForKey(68100, VXHyphenationDictionaryLibrary::factoryCheckMarkKey());
    library->installFactoryAssetsIfNeeded();
    EXPECT_EQ(readFile(folder_ + "/" + shipped[0]), readFile(factory + "/" + shipped[0]));
    EXPECT_EQ(readFile(folder_ + "/" + shipped[1]), newer);
    EXPECT_EQ(readFile(folder_ + "/" + shipped.last()), readFile(factory + "/" + shipped.last()));
    // No exception was added, so there is no user dictionary to count from, and the summary gives
    // 0.
    EXPECT_EQ(library->cloudSyncClientLocalSummary(),
              QString("%1 language dictionaries, 0 exceptions in user dictionary").arg(shipped.size()));
}

TEST(HyphenationVersions, CompareByTheirFirstThreeDigits)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // The results fit three digits filled up with zeros: "1.2" counts as 120 and "1.10" as 110, so
    // 1.2 is the newer one, unlike in the usual reading of versions. "10" and "1.0" are both 100,
    // the letter in "2a" doesn't count, and an empty version is older than "0.1".
    for (const Case& c : {Case{"1.2", "1.10", 1}, Case{"1.0", "1", 0}, Case{"2a", "2", 0}, Case{"1.2.3", "1.2", 1},
                          Case{"10", "1.0", 0}, Case{"", "0.1", -1}, Case{"1.2", "1.2", 0}})
        EXPECT_EQ(VXHyphenationManager::compareHyphenationDictionaryVersionWithVersion(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST_F(HyphenationLibraryTest, ServedDictionariesEqualLibhyphenAndAUserExceptionHoldsAtOnceAndAfterARestart)
{
    auto library = start();
    // A damaged file in the library is logged and left out.
    ASSERT_TRUE(writeFile(folder_ + "/Broken.mhyphen", readFile(folder_ + "/" + kEnglish + ".mhyphen").left(4000)));
    // The first request after the damaged file was added; the library's files are read with it
    // present, and the good dictionary must still be found.
    auto dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(kEnglish);
    ASSERT_TRUE(dictionary);
    EXPECT_TRUE(dictionary->path().startsWith(folder_)) << dictionary->path().toStdString();
    // Exactly one line: the damaged file is reported, and none of the good dictionaries is.
    EXPECT_EQ(log_.lines().filter("unable to read hyphenation dictionary from item").size(), 1) << log_.lines().join("\n").toStdString();

    std::unique_ptr<HyphenDict, HyphenDictDeleter> oracle;
    {
        LibhyphenAllocations unchecked;
        oracle.reset(hnj_hyphen_load(kEnglishPatterns));
    }
    ASSERT_TRUE(oracle);
    const QStringList words = englishWords();
    // Keeps the comparison from passing on a word list that is missing or nearly empty.
    ASSERT_GT(words.size(), 1000);
    // The dictionary's own minimums go to libhyphen too; with different ones the two would
    // disagree near the ends of words even with equal patterns.
    const int before = int(dictionary->minimumBeforeHyphen());
    const int after = int(dictionary->minimumAfterHyphen());
    // Collects each word on which the two disagree as "ours / theirs", so that a failure prints
    // the words themselves. One word can be left out, which is needed once it has an exception
    // that libhyphen knows nothing of.
    auto differences = [&](VXHyphenationDictionary* served, const QString& skip) {
        QStringList found;
        for (const QString& word : words) {
            if (word != skip && ourBreaks(served, word) != libhyphenBreaks(oracle.get(), word, before, after))
                found << ourBreaks(served, word) + " / " + libhyphenBreaks(oracle.get(), word, before, after);
        }
        return found;
    };
    EXPECT_EQ(differences(dictionary.get(), QString()), QStringList());

    const QString word = QStringLiteral("consternation");
    const QString byPatterns = ourBreaks(dictionary.get(), word);
    ASSERT_EQ(byPatterns, libhyphenBreaks(oracle.get(), word, before, after));
    const QString exception = QStringLiteral("cons-ternation");
    // If the patterns already gave this result, the checks after adding the exception would prove
    // nothing.
    ASSERT_NE(byPatterns, exception);
    VXHyphenationManager::sharedManager()->userDictionary()->addEntry(exception);
    ASSERT_TRUE(VXHyphenationManager::sharedManager()->saveUserDictionary());
    // Asked of the dictionary object obtained before the exception was added: objects already in
    // use follow the user dictionary without being fetched again.
    EXPECT_EQ(ourBreaks(dictionary.get(), word), exception);
    // The exception changes its own word and no other of the sample.
    EXPECT_EQ(differences(dictionary.get(), word), QStringList());
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/User Dictionary.plist"));

    // A restart: a new library, every dictionary and the exceptions read again.
    library = start();
    auto again = VXHyphenationDictionary::hyphenationDictionaryWithName(kEnglish);
    ASSERT_TRUE(again);
    // The first object is still held here, so its address can't have been reused; a different
    // pointer means that the dictionary was read again.
    EXPECT_NE(again.get(), dictionary.get());
    EXPECT_EQ(ourBreaks(again.get(), word), exception);
    EXPECT_EQ(library->cloudSyncClientLocalSummary().endsWith("1 exceptions in user dictionary"), true);
}

TEST_F(HyphenationLibraryTest, ExceptionsWrittenByAnotherProgramTakeEffectWithoutARestart)
{
    auto library = start();
    // Shortens the time the library waits before it reports a change in its folder, so the test
    // needn't sit out the usual delay.
    library->assetAccessor()->currentAssetRepo()->setChangeNotificationDelay(0.05);
    auto dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(kEnglish);
    ASSERT_TRUE(dictionary);
    const QString word = QStringLiteral("consternation");
    // The breaks without an exception, which have to return once the file is deleted at the end.
    const QString byPatterns = ourBreaks(dictionary.get(), word);

    int told = 0;
    // The callback counts into a local variable, so the observer has to be removed before the test
    // returns.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXHyphenationManager::hyphenationDictionariesChangedNotificationName(), nullptr, [&](const pf::Notification&) { ++told; });
    // Another program: a manager of its own writing into the same folder.
    VXHyphenationManager other;
    other.userDictionary()->addEntry(QStringLiteral("conster-nation"));
    ASSERT_TRUE(other.saveUserDictionary());
    // The change is delivered through the main loop, so the test has to run it while waiting. It
    // goes on as soon as the exception shows and fails after 10 seconds.
    EXPECT_TRUE(runMainLoopUntil([&] { return ourBreaks(dictionary.get(), word) == "conster-nation"; }, 10));
    // At least one, not exactly one, since one save may be reported as several changes to the
    // folder.
    EXPECT_GE(told, 1);

    QFile::remove(folder_ + "/User Dictionary.plist");
    // Removing the file takes the exceptions back as well: the dictionary must not keep those it
    // has already read.
    EXPECT_TRUE(runMainLoopUntil([&] { return ourBreaks(dictionary.get(), word) == byPatterns; }, 10));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
