// The input language that typing takes: toggled, cycled through the
// favourites and, with keyboard synchronisation, remembered per input source.

#include "attributes/language/VXTextLanguageManager.h"

#include "attributes/language/VXFourCharCode.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A manager over settings of its own, with the given favourites and no
// spelling dictionaries.
struct InputLanguages {
    // Declared first so that it exists when the settings path is formed, and destroyed last, since
    // members go in reverse order: the folder outlasts both the settings and the manager.
    QTemporaryDir dir;
    pf::Ref<pf::UserDefaults> defaults = pf::UserDefaults::withPath(dir.filePath(QStringLiteral("settings.ini")));
    pf::Ref<VXTextLanguageManager> manager;

    explicit InputLanguages(const QStringList& favorites, const QString& defaultLanguage = QString())
    {
        auto codes = pf::MutableArray::create();
        for (const QString& code : favorites)
            codes->addObject(pf::str(code));
        defaults->setObjectForKey(codes, QStringLiteral("favorite-languages"));
        // With no default given the key is left unset, not stored as empty, so tests can also see
        // how the manager behaves without one.
        if (!defaultLanguage.isEmpty())
            defaults->setStringForKey(defaultLanguage, QStringLiteral("default-language"));
        // Made last, once the settings hold the favourites and the default. The he_IL passed here
        // is what the Hebrew language later reports as its spelling language.
        manager = pf::make<VXTextLanguageManager>(defaults.get(), QStringList{QStringLiteral("he_IL")});
    }
    QString current() const
    {
        // Passing true asks for the synchronised read. With synchronisation on, that read consults
        // the input source and may change the current language, so calling current() can have an
        // effect of its own.
        VXTextLanguage* language = manager->currentInputLanguage(true);
        // The bracketed text stands for a null pointer, which differs from the none language with
        // its identifier "none".
        return language ? language->identifier() : QStringLiteral("(none)");
    }
    QStringList favorites() const
    {
        QStringList codes;
        for (VXTextLanguage* language : manager->favoriteLanguages())
            codes << language->identifier();
        return codes;
    }
};

TEST(InputLanguageManager, LanguagesComeFromTheirCodesOnceEach)
{
    // Five codes give three favourites: the second he is dropped, none is left out and the unknown
    // xx stays, in order of first appearance.
    InputLanguages languages({QStringLiteral("he"), QStringLiteral("ar"), QStringLiteral("he"),
                              QStringLiteral("none"), QStringLiteral("xx")});
    EXPECT_EQ(languages.favorites(), (QStringList{QStringLiteral("he"), QStringLiteral("ar"), QStringLiteral("xx")}));
    VXTextLanguage* hebrew = languages.manager->languageWithID(QStringLiteral("he"));
    ASSERT_NE(hebrew, nullptr);
    EXPECT_EQ(hebrew->name(), QStringLiteral("Hebrew"));
    EXPECT_EQ(hebrew->openTypeLanguage(), vxxml_FourCharCodeValue(QStringLiteral("IWR ")));
    EXPECT_EQ(hebrew->spellingLanguage(), QStringLiteral("he_IL"));
    // One object per identifier, shared with what documents name.
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he")), hebrew);
    // A code the manager has no data for still gives a language, with the default tag and no
    // spelling language. An empty identifier gives null instead.
    VXTextLanguage* unknown = languages.manager->languageWithID(QStringLiteral("xx"));
    EXPECT_EQ(unknown->openTypeLanguage(), vxxml_FourCharCodeValue(QStringLiteral("dflt")));
    EXPECT_TRUE(unknown->spellingLanguage().isEmpty());
    EXPECT_EQ(languages.manager->languageWithID(QString()), nullptr);
}

TEST(InputLanguageManager, CyclingStepsThroughTheFavouritesAndWraps)
{
    InputLanguages languages({QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar")});
    // Nothing is current at first, so the first step below lands on the first favourite and not on
    // the second.
    EXPECT_EQ(languages.current(), QStringLiteral("(none)"));
    QStringList seen;
    // Four steps over three favourites: en, he, ar, and then en again by wrapping.
    for (int i = 0; i < 4; ++i) {
        languages.manager->cycleInputLanguage();
        seen << languages.current();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar"), QStringLiteral("en")}));
}

TEST(InputLanguageManager, TheDefaultLanguageLeadsTheFavourites)
{
    // The default is stored second among the favourites; it moves to the front and is not listed
    // twice.
    InputLanguages languages({QStringLiteral("he"), QStringLiteral("en")}, QStringLiteral("en"));
    EXPECT_EQ(languages.favorites(), (QStringList{QStringLiteral("en"), QStringLiteral("he")}));
    EXPECT_EQ(languages.manager->defaultLanguage()->identifier(), QStringLiteral("en"));
    // With no default in the settings the manager answers with the none language, not with null,
    // so the result can be used directly.
    InputLanguages without({QStringLiteral("he")});
    EXPECT_TRUE(without.manager->defaultLanguage()->isNone());
}

TEST(InputLanguageManager, TogglingGoesBackToThePreviousLanguage)
{
    // Before a second language, a toggle goes two favourites on.
    InputLanguages first({QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar")});
    // Counting from no current language, one step on is en and two steps on is he.
    first.manager->toggleInputLanguage();
    EXPECT_EQ(first.current(), QStringLiteral("he"));

    InputLanguages languages({QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar")}, QStringLiteral("en"));
    // With en as the default, the first explicit choice already has a language to go back to:
    // after ar is set, one toggle gives en and the next gives ar.
    languages.manager->setCurrentInputLanguage(languages.manager->languageWithID(QStringLiteral("ar")));
    languages.manager->toggleInputLanguage();
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    languages.manager->toggleInputLanguage();
    EXPECT_EQ(languages.current(), QStringLiteral("ar"));
    // Cycling also records the language it leaves. From ar it wraps to en, so the toggle after it
    // returns to ar.
    languages.manager->cycleInputLanguage();
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    languages.manager->toggleInputLanguage();
    EXPECT_EQ(languages.current(), QStringLiteral("ar"));
}

TEST(InputLanguageManager, ChangesAreAnnouncedOnce)
{
    InputLanguages languages({QStringLiteral("en"), QStringLiteral("he")});
    int posted = 0;
    auto& center = pf::NotificationCenter::defaultCenter();
    // Registered for this manager as the sender, so that the count belongs to it.
    auto token = center.addObserver(VXTextLanguageManagerCurrentInputLanguageChangedNotification, languages.manager.get(),
                                    [&](const pf::Notification&) { ++posted; });
    VXTextLanguage* hebrew = languages.manager->languageWithID(QStringLiteral("he"));
    languages.manager->setCurrentInputLanguage(hebrew);
    // Choosing the language that is already current posts nothing, which keeps the count at 1.
    languages.manager->setCurrentInputLanguage(hebrew);
    // The observer refers to a local counter, so it has to be removed before the test returns.
    center.removeObserver(token);
    EXPECT_EQ(posted, 1);
}

TEST(InputLanguageManager, EachInputSourceKeepsItsLanguageWhenSynchronised)
{
    InputLanguages languages({QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar")});
    QString source = QStringLiteral("us");
    // The query is static and refers to the local string. Assigning to that string acts as a
    // keyboard switch, and the query must be cleared before the string goes out of scope.
    VXTextLanguageManager::setInputSourceQuery([&] { return source; });
    VXTextLanguageManager& manager = *languages.manager;

    // Off: the source is not looked at.
    manager.setCurrentInputLanguage(manager.languageWithID(QStringLiteral("en")));
    source = QStringLiteral("il");
    manager.setCurrentInputLanguage(manager.languageWithID(QStringLiteral("he")));
    source = QStringLiteral("us");
    // Had the source been followed, returning to us would have brought back en. The language set
    // last stands instead.
    EXPECT_EQ(languages.current(), QStringLiteral("he"));

    manager.setLanguageKeyboardSynchronisationEnabled(true);
    // The switch is written to the settings as well as taking effect in the manager.
    EXPECT_TRUE(languages.defaults->boolForKey(QStringLiteral("keyboard-synchronization-enabled")));
    // Chosen while us is active, so from here on us stands for en.
    manager.setCurrentInputLanguage(manager.languageWithID(QStringLiteral("en")));
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    // A source never used keeps the current language, then learns its own.
    source = QStringLiteral("il");
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    // Moves from en to he while il is active, so il learns he. Each later switch then brings back
    // the source's own language.
    manager.cycleInputLanguage();
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    source = QStringLiteral("us");
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    source = QStringLiteral("il");
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    // A platform that cannot tell its sources apart changes nothing.
    source = QString();
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    // The unsynchronised read does not look.
    source = QStringLiteral("us");
    // The source us would give en in a synchronised read; passing false leaves he in place.
    EXPECT_EQ(manager.currentInputLanguage(false)->identifier(), QStringLiteral("he"));
    VXTextLanguageManager::setInputSourceQuery({});
}

// The platform's sources: a keymap of layouts, one of them active, which a
// language chosen may switch.
struct InputSourcePlatform {
    std::vector<VXTextLanguageManager::InputSource> enabled;
    QString active;
    // Every identifier asked for, in order, including requests that match no enabled source. An
    // empty list shows that no selection was attempted.
    QStringList selected;

    InputSourcePlatform()
    {
        // The three callbacks capture this and read the fields on each call, so a test can change
        // the layouts or the active one at any moment. The object must stay where it is while they
        // are installed.
        VXTextLanguageManager::setInputSourceQuery([this] { return active; });
        VXTextLanguageManager::setEnabledInputSourcesQuery([this] { return enabled; });
        VXTextLanguageManager::setInputSourceSelection([this](const QString& identifier) {
            // Logged before the search, so a failed request leaves a trace too.
            selected << identifier;
            for (const auto& source : enabled)
                if (source.identifier == identifier) {
                    active = identifier;
                    return true;
                }
            return false;
        });
    }
    // Clears the static callbacks on each way out of a test, an early return included, so that
    // none keeps pointing at a destroyed object.
    ~InputSourcePlatform()
    {
        VXTextLanguageManager::setInputSourceQuery({});
        VXTextLanguageManager::setEnabledInputSourcesQuery({});
        VXTextLanguageManager::setInputSourceSelection({});
    }
};

TEST(InputLanguageManager, EachSourceIsTheKeyboardOfItsLanguageAndTheLanguageSelectsIt)
{
    InputLanguages languages({QStringLiteral("en"), QStringLiteral("he"), QStringLiteral("ar")});
    InputSourcePlatform platform;
    // Two layouts are English: us comes first and becomes the keyboard of en, while gb gets no
    // language. The last layout names no language, and Arabic has no layout at all.
    platform.enabled = {{QStringLiteral("us"), QStringLiteral("en")},
                        {QStringLiteral("gb"), QStringLiteral("en")},   // English has its keyboard already
                        {QStringLiteral("il"), QStringLiteral("he")},
                        {QStringLiteral("xx"), QString()}};
    platform.active = QStringLiteral("us");
    VXTextLanguageManager& manager = *languages.manager;
    VXTextLanguage* english = manager.languageWithID(QStringLiteral("en"));
    VXTextLanguage* hebrew = manager.languageWithID(QStringLiteral("he"));
    VXTextLanguage* arabic = manager.languageWithID(QStringLiteral("ar"));

    // Off: sources are neither followed nor selected.
    EXPECT_EQ(languages.current(), QStringLiteral("(none)"));
    manager.setCurrentInputLanguage(hebrew);
    EXPECT_TRUE(platform.selected.isEmpty());

    manager.setLanguageKeyboardSynchronisationEnabled(true);
    // The first synchronised read meets a source: its language becomes
    // current.
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    EXPECT_EQ(english->inputMethodID(), QStringLiteral("us"));
    EXPECT_EQ(hebrew->inputMethodID(), QStringLiteral("il"));
    EXPECT_TRUE(arabic->inputMethodID().isEmpty());
    EXPECT_EQ(manager.languagesForInputSource(QStringLiteral("gb")), std::vector<VXTextLanguage*>{});
    // Switching the keyboard switches the language.
    platform.active = QStringLiteral("il");
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    // A language without a keyboard changes the language only, and the
    // source remembers it.
    manager.setCurrentInputLanguage(arabic);
    EXPECT_TRUE(platform.selected.isEmpty());
    EXPECT_EQ(languages.current(), QStringLiteral("ar"));
    platform.active = QStringLiteral("us");
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    platform.active = QStringLiteral("il");
    EXPECT_EQ(languages.current(), QStringLiteral("ar"));
    // A language chosen selects its keyboard, and the read that follows
    // sees no change of source.
    manager.setCurrentInputLanguage(english);
    EXPECT_EQ(platform.selected, QStringList{QStringLiteral("us")});
    EXPECT_EQ(platform.active, QStringLiteral("us"));
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    manager.setCurrentInputLanguage(hebrew);
    EXPECT_EQ(platform.selected, (QStringList{QStringLiteral("us"), QStringLiteral("il")}));
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    // The toggle goes back to English, and so to its keyboard.
    manager.toggleInputLanguage();
    EXPECT_EQ(platform.active, QStringLiteral("us"));
    EXPECT_EQ(languages.current(), QStringLiteral("en"));
    platform.active = QStringLiteral("il");
    // The source il now goes with he, chosen later than the ar it remembered before.
    EXPECT_EQ(languages.current(), QStringLiteral("he"));
    // A source the keymap lost selects nothing; the language still changes.
    platform.enabled.erase(platform.enabled.begin());
    manager.setCurrentInputLanguage(english);
    EXPECT_EQ(platform.active, QStringLiteral("il"));
    // Read with false so that the active source has no say in the answer.
    EXPECT_EQ(manager.currentInputLanguage(false), english);

    // The languages are the registry's, shared with other managers.
    for (VXTextLanguage* language : {english, hebrew, arabic})
        language->setInputMethodIDNotify(QString(), false);
}

} // namespace
