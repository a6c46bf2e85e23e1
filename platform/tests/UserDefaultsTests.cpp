/*
 * Stores values through one UserDefaults object and reads them back through another on the same
 * INI file, so that what is compared has gone through the file and not just through memory. The
 * fixture gives each of its tests a folder of its own, where the file does not exist until
 * something writes it. Around that round trip stand the cases that must leave stored data alone:
 * refused values, damaged text and a disk that takes no more. Setters take the value first and the
 * key second, which is easily swapped when both are strings. The standard object is tested without
 * the fixture, as its path comes from the environment.
 */
#include "pf/Data.h"
#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/SettingsText.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/Value.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <QDir>

#include <atomic>
#include <cmath>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pf;

namespace {

} // namespace

struct UserDefaultsTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no test sees another's settings, and the
    // folder goes when the fixture is destroyed.
    QTemporaryDir folder;
    QString iniPath() const { return folder.path() + "/prefs.ini"; }
};

namespace {

// Mixes the kinds that can be lost inside a collection: a bool, a fraction, an inner list and raw
// bytes. The result is an immutable copy, so the cases that share this helper compare like with
// like.
Ref<Dictionary> nestedDictionary()
{
    auto inner = MutableDictionary::create();
    inner->setObjectForKey(Number::withBool(false), "off");
    inner->setObjectForKey(Array::withObjects({str("x"), Number::withDouble(0.1)}), "list");
    auto outer = MutableDictionary::create();
    outer->setObjectForKey(str("zeta"), "z");      // insertion order, not sorted
    outer->setObjectForKey(inner, "a");
    // The length is given because the first byte is zero; without it the data would end there and
    // be empty.
    outer->setObjectForKey(Data::make(QByteArray("\0\xff", 2)), "bytes");
    return dynamicCast<Dictionary>(outer->copy());
}

} // namespace

TEST_F(UserDefaultsTest, ValuesKeepTheirKindAcrossAFreshReader)
{
    // Gathers characters that mean something to the INI format or to the collection syntax, with
    // control characters and text outside ASCII, so that missing escaping of one of them shows as
    // a changed string.
    const QString awkward = QStringLiteral("@quote \" back\\slash, comma\nnew line\ttab \x01 שלום 😀 = ; ( {");
    struct Case {
        const char* key;
        Ref<Object> value;
        // Compared only when the value read is a Number; the other cases leave it at its default.
        Number::Kind kind;   // for numbers
    } cases[] = {
        {"flag", Number::withBool(true), Number::Kind::Bool},
        {"off", Number::withBool(false), Number::Kind::Bool},
        {"count", Number::withLongLong(-42), Number::Kind::LongLong},
        {"big", Number::withUnsignedLongLong(18446744073709551615ULL), Number::Kind::UnsignedLongLong},
        {"whole-double", Number::withDouble(3.0), Number::Kind::Double},
        {"third", Number::withDouble(1.0 / 3.0), Number::Kind::Double},
        {"huge", Number::withDouble(-1e300), Number::Kind::Double},
        {"number-text", str("5"), {}},
        {"bool-text", str("true"), {}},
        {"empty-text", str(""), {}},
        {"awkward", str(awkward), {}},
        {"data", Data::make(QByteArray("\0\x01\xfe", 3)), {}},
        {"empty-array", Array::create(), {}},
        {"array", Array::withObjects({Number::withInt(1), str("a,b"), nestedDictionary(), Array::create()}), {}},
        {"dictionary", nestedDictionary(), {}},
        {"group/key", str("in a group"), {}},
    };
    {
        // The writer is gone before the reader opens the file, so nothing can be answered from its
        // memory.
        Ref<UserDefaults> writer = UserDefaults::withPath(iniPath());
        for (const Case& c : cases)
            writer->setObjectForKey(c.value, c.key);
    }
    Ref<UserDefaults> reader = UserDefaults::withPath(iniPath());
    for (const Case& c : cases) {
        Ref<Object> read = reader->objectForKey(c.key);
        ASSERT_TRUE(read) << c.key;
        // Class, equality and number kind are checked apart, so that text "5" cannot come back as
        // a number, nor 3.0 as an integer, unnoticed.
        EXPECT_STREQ(read->className(), c.value->className()) << c.key;
        EXPECT_TRUE(read->isEqual(c.value.get())) << c.key << ": " << read->description().toStdString();
        if (auto n = as<Number>(read)) {
            EXPECT_EQ(n->kind(), c.kind) << c.key;
        }
    }
    // Dictionaries come back in the order they were written.
    auto keys = reader->dictionaryForKey("dictionary")->allKeys();
    // The order written is z, a, bytes. A sorted dictionary would have "a" first and "z" last, so
    // these two positions tell the orders apart.
    EXPECT_EQ(stringValue(keys->objectAtIndex(0)), "z");
    EXPECT_EQ(stringValue(keys->objectAtIndex(2)), "bytes");

    // The file is an ordinary INI file that QSettings itself reads.
    QSettings raw(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("flag").toString(), "true");
    EXPECT_EQ(raw.value("count").toString(), "-42");
    // The quotes are part of the stored value: they mark text that would otherwise read as the
    // number 5. In the same way the ".0" below keeps a whole double from reading as an integer.
    EXPECT_EQ(raw.value("number-text").toString(), "\"5\"");
    EXPECT_EQ(raw.value("whole-double").toString(), "3.0");
}

TEST_F(UserDefaultsTest, SpecialDoublesSurvive)
{
    Ref<UserDefaults> writer = UserDefaults::withPath(iniPath());
    writer->setDoubleForKey(INFINITY, "inf");
    writer->setDoubleForKey(-INFINITY, "minf");
    writer->setDoubleForKey(NAN, "nan");
    // The smallest positive double; formatting with too few digits or range would turn it into
    // zero.
    writer->setDoubleForKey(5e-324, "tiny");
    Ref<UserDefaults> reader = UserDefaults::withPath(iniPath());
    EXPECT_EQ(reader->doubleForKey("inf"), INFINITY);
    EXPECT_EQ(reader->doubleForKey("minf"), -INFINITY);
    // NaN is unequal even to itself, so it needs isnan where the others use a plain comparison.
    EXPECT_TRUE(std::isnan(reader->doubleForKey("nan")));
    EXPECT_EQ(reader->doubleForKey("tiny"), 5e-324);
}

TEST_F(UserDefaultsTest, DoublesAreStoredWithAPeriodUnderACommaLocale)
{
    // Has to live through both the write and the read, since number formatting and parsing in the
    // C library follow the locale.
    pftest::CommaDecimalLocale comma;
    if (!comma.available())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    UserDefaults::withPath(iniPath())->setDoubleForKey(2.5, "half");
    EXPECT_EQ(UserDefaults::withPath(iniPath())->doubleForKey("half"), 2.5);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAreFallbacksOnly)
{
    Ref<UserDefaults> defaults = UserDefaults::withPath(iniPath());
    // Registered values answer only while the key has none of its own: units goes from 2 to 5 when
    // set and back to 2 when removed.
    defaults->registerDefaults(Dictionary::withStringKeys({{"units", Number::withInt(2)}, {"name", str("Untitled")}}).get());
    EXPECT_EQ(defaults->integerForKey("units"), 2);
    EXPECT_EQ(defaults->stringForKey("name"), "Untitled");

    defaults->setIntegerForKey(5, "units");
    EXPECT_EQ(defaults->integerForKey("units"), 5);
    defaults->removeObjectForKey("units");
    EXPECT_EQ(defaults->integerForKey("units"), 2);
    defaults->setIntegerForKey(7, "units");
    defaults->setObjectForKey(nullptr, "units");   // none removes
    EXPECT_EQ(defaults->integerForKey("units"), 2);

    // A second object on the same path knows nothing of the registered values, which shows that
    // they were never written to the file.
    Ref<UserDefaults> fresh = UserDefaults::withPath(iniPath());
    EXPECT_FALSE(fresh->objectForKey("units"));
    EXPECT_FALSE(fresh->objectForKey("name"));
    EXPECT_FALSE(fresh->boolForKey("absent"));
    EXPECT_EQ(fresh->integerForKey("absent"), 0);
    // An absent string is null and not merely empty, so a caller can tell it from a stored "".
    EXPECT_TRUE(fresh->stringForKey("absent").isNull());
    EXPECT_FALSE(fresh->arrayForKey("absent"));
}

TEST_F(UserDefaultsTest, TypedGettersConvertBetweenTextAndNumbers)
{
    Ref<UserDefaults> d = UserDefaults::withPath(iniPath());
    d->setStringForKey("YES", "yes-text");
    d->setStringForKey("42", "int-text");
    d->setStringForKey("2.5", "double-text");
    d->setDoubleForKey(2.5, "double");
    d->setObjectForKey(Array::create(), "array");
    EXPECT_TRUE(d->boolForKey("yes-text"));
    EXPECT_TRUE(d->boolForKey("int-text"));
    EXPECT_EQ(d->integerForKey("int-text"), 42);
    EXPECT_EQ(d->doubleForKey("double-text"), 2.5);
    EXPECT_EQ(d->stringForKey("double"), "2.5");
    // The fraction is dropped: 2.5 gives 2. A collection, by contrast, is not turned into text,
    // and an array does not pass for a dictionary.
    EXPECT_EQ(d->integerForKey("double"), 2);
    EXPECT_TRUE(d->stringForKey("array").isNull());
    EXPECT_FALSE(d->dictionaryForKey("array"));
}

TEST_F(UserDefaultsTest, UnstorableValuesAreRefusedWithoutChangingAnything)
{
    Ref<UserDefaults> d = UserDefaults::withPath(iniPath());
    // Gives the key a value first, so that a refused set which erased or replaced it would be seen
    // by the fresh reader at the end.
    d->setStringForKey("kept", "k");
    EXPECT_THROW(d->setObjectForKey(Value::withPoint({1, 2}), "k"), std::invalid_argument);
    // The value that cannot be stored sits inside an array here, so the check has to go through
    // the contents. The next line has a storable value under a key that is a number instead of a
    // string.
    EXPECT_THROW(d->setObjectForKey(Array::withObjects({Value::withPoint({1, 2})}), "k"), std::invalid_argument);
    EXPECT_THROW(d->setObjectForKey(Dictionary::withEntries({{Number::withInt(1), str("x")}}), "k"), std::invalid_argument);
    EXPECT_EQ(UserDefaults::withPath(iniPath())->stringForKey("k"), "kept");
}

TEST_F(UserDefaultsTest, NestingTooDeepToReadBackIsRefusedWhenSet)
{
    // `levels` collections, one inside the other, around a number.
    auto nested = [](int levels, bool dictionaries) {
        // Wraps from the inside out: nested(2, false) is an array holding an array holding 1, and
        // the number itself is not counted as a level.
        Ref<Object> value = Number::withInt(1);
        for (int i = 0; i < levels; ++i)
            value = dictionaries ? Ref<Object>(Dictionary::withStringKeys({{"k", value}}))
                                 : Ref<Object>(Array::withObjects({value}));
        return value;
    };
    Ref<UserDefaults> d = UserDefaults::withPath(iniPath());
    for (bool dictionaries : {false, true}) {
        SCOPED_TRACE(dictionaries ? "dictionaries" : "arrays");
        // 64 levels are the most that can be stored, and 65 are refused. Both sides of the limit
        // are tried, as setting and reading must agree on it; otherwise a value could be accepted
        // and then not come back.
        d->setObjectForKey(nested(64, dictionaries), "deepest");
        Ref<Object> back = UserDefaults::withPath(iniPath())->objectForKey("deepest");
        EXPECT_TRUE(back && back->isEqual(nested(64, dictionaries).get()));

        d->setStringForKey("kept", "too deep");
        EXPECT_THROW(d->setObjectForKey(nested(65, dictionaries), "too deep"), std::invalid_argument);
        EXPECT_EQ(UserDefaults::withPath(iniPath())->stringForKey("too deep"), "kept");
    }
    // A collection that holds itself is endlessly deep.
    auto loop = MutableArray::create();
    loop->addObject(loop);
    EXPECT_THROW(d->setObjectForKey(loop, "loop"), std::invalid_argument);
    // The array holds a reference to itself; emptying it breaks the cycle, which would otherwise
    // keep it alive.
    loop->removeAllObjects();
}

TEST_F(UserDefaultsTest, AValueReadStaysValidWhileAnotherThreadSetsTheKey)
{
    Ref<UserDefaults> d = UserDefaults::withPath(iniPath());
    // The text and the number in one list agree, such as "item 7" beside 7, so a read that mixed
    // two versions would show as a mismatch.
    auto list = [](int i) { return Array::withObjects({str(QStringLiteral("item %1").arg(i)), Number::withInt(i)}); };
    // Set before the thread starts, so that the key has a list from the first read on.
    d->setObjectForKey(list(0), "list");
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= 100; ++i)
            d->setObjectForKey(list(i), "list");
        done = true;
    });
    while (!done) {
        auto read = d->arrayForKey("list");
        ASSERT_TRUE(read);
        // Long enough for the writer to replace the key meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(read->count(), 2u);
        EXPECT_EQ(stringValue(read->objectAtIndex(0)), QStringLiteral("item %1").arg(integerValue(read->objectAtIndex(1))));
    }
    writer.join();
}

TEST_F(UserDefaultsTest, HandEditedAndDamagedValuesReadSafely)
{
    {
        // Written by hand, without UserDefaults, and closed at the end of the block so that the
        // bytes are in the file before it is opened for reading.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray deep = QByteArray(5000, '(') + QByteArray(5000, ')');
        file.write("[General]\nplain=hello\nlist=a, b\nbroken=\"(1, 2\"\ndeep=\"" + deep + "\"\nnumber=17\n");
    }
    Ref<UserDefaults> d = UserDefaults::withPath(iniPath());
    EXPECT_EQ(d->stringForKey("plain"), "hello");
    // QSettings splits an unquoted value at its commas, so this line reaches the reader as two
    // parts that have to be joined again into the text typed.
    EXPECT_EQ(d->stringForKey("list"), "a, b");
    // The quotes in the file belong to the INI format. What remains is an array without its
    // closing bracket, which is given back as text instead of being dropped.
    EXPECT_EQ(d->stringForKey("broken"), "(1, 2");
    EXPECT_TRUE(isString(d->objectForKey("deep").get()));   // too deep to be an array: kept as text
    EXPECT_EQ(d->integerForKey("number"), 17);
}

TEST(SettingsText, RefusesIncompleteLiterals)
{
    // Some of these begin with a complete value, such as "1 2" and "truex", so the whole text has
    // to be used up. Others stop too early, and "<abc>" has an odd number of hex digits, which do
    // not make whole bytes.
    const char* bad[] = {"", "(", "(1,", "(1 2)", "{\"a\" = 1}", "{a = 1;}", "<0g>", "<abc>", "\"open", "1 2",
                         "truex", "\"\\u12\"", "--1", "1.2.3"};
    for (const char* text : bad)
        EXPECT_FALSE(objectFromSettingsText(QString::fromUtf8(text))) << text;
}

TEST(UserDefaultsStandard, LivesUnderTheConfigurationHomeByBundleIdentifier)
{
    QTemporaryDir home;
    // Set before standard() is called, because later calls return the same object, path included.
    pftest::ScopedEnvironment config("XDG_CONFIG_HOME", home.path());
    UserDefaults* standard = UserDefaults::standard();
    EXPECT_EQ(standard, UserDefaults::standard());
    EXPECT_EQ(standard->path(), home.path() + "/com.vindar.tarsin/com.vindar.tarsin.ini");
    standard->setBoolForKey(true, "diagnostic-logging");
    EXPECT_TRUE(QFileInfo::exists(standard->path()));
    EXPECT_TRUE(UserDefaults::withPath(standard->path())->boolForKey("diagnostic-logging"));
}

// A change the disk cannot take (files may not grow past a few hundred
// bytes: EFBIG, as on a full disk) leaves the file byte for byte and nothing
// beside it; the change stays for the session and goes out with the next
// one the disk takes. Keys and values QSettings itself would escape come back
// as they were, read by QSettings.
TEST_F(UserDefaultsTest, AChangeTheDiskCannotTakeLeavesTheFileAndStaysForTheSession)
{
    {
        Ref<UserDefaults> first = UserDefaults::withPath(iniPath());
        first->setStringForKey(QStringLiteral("kept, with a comma; and = signs"), QStringLiteral("Group/kept key"));
        first->setStringForKey(QStringLiteral("שלום"), QStringLiteral("ünïcode"));
    }
    QFile before(iniPath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privileges, so it is set in a child and the parent stays able to write.
    const pid_t child = pftest::forkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past the limit. Ignoring it makes the
        // write fail with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Leaves room for the old contents and 64 bytes more, far less than the 4000 characters
        // set below.
        const rlimit limit{rlim_t(old.size() + 64), rlim_t(old.size() + 64)};
        setrlimit(RLIMIT_FSIZE, &limit);
        Ref<UserDefaults> defaults = UserDefaults::withPath(iniPath());
        const QString big(4000, QLatin1Char('b'));
        defaults->setStringForKey(big, QStringLiteral("big"));
        // Exit code 0 needs both halves: the value is still readable in this process, and
        // synchronize() reports that it is not on disk. _exit ends the child without running the
        // parent's exit handlers or the destructor that would remove the shared folder.
        _exit(defaults->stringForKey(QStringLiteral("big")) == big && !defaults->synchronize() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QFile after(iniPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The old bytes were read before the fork, so this compares the whole file and not just its
    // keys.
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("prefs.ini")});

    // A new object in the parent, which never saw the child's value. Its write must carry over the
    // keys already in the file as well as add its own.
    Ref<UserDefaults> again = UserDefaults::withPath(iniPath());
    again->setStringForKey(QStringLiteral("later"), QStringLiteral("next"));
    const QSettings read(iniPath(), QSettings::IniFormat);
    EXPECT_TRUE(read.contains(QStringLiteral("Group/kept key")));
    EXPECT_EQ(again->stringForKey(QStringLiteral("Group/kept key")), QStringLiteral("kept, with a comma; and = signs"));
    EXPECT_EQ(again->stringForKey(QStringLiteral("ünïcode")), QStringLiteral("שלום"));
    EXPECT_EQ(again->stringForKey(QStringLiteral("next")), QStringLiteral("later"));
}
