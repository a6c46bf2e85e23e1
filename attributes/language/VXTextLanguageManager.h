#pragma once
// The language that typing gives new text, and the user's ways of changing
// it: Control+L toggles between the last two input languages, Control+Shift+L
// steps through the favourite languages. When keyboard synchronisation is on,
// each keyboard input source remembers the language last used with it.
//
// This is the least registry: the favourites come from the setting
// "favorite-languages" (language codes), else from the system's locale and
// the installed spelling dictionaries; the languages are made from their
// codes. A fuller registry (built-in and custom language lists) derives from
// this class and is installed with setSharedManager at start-up.

#include "attributes/language/VXTextLanguage.h"

#include "pf/Object.h"
#include "pf/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Posted by the manager when the current input language changes.
inline const QString VXTextLanguageManagerCurrentInputLanguageChangedNotification =
    QStringLiteral("VXTextLanguageManagerCurrentInputLanguageChanged");

class VXTextLanguageManager : public pf::Object {
public:
    // The identifier of the active keyboard input source, or a null string
    // when the platform does not tell its sources apart.
    using InputSourceQuery = std::function<QString()>;
    // An enabled keyboard input source and the code of the first language
    // it is made for (empty when the platform names none).
    struct InputSource {
        QString identifier;
        QString languageCode;
    };
    using EnabledInputSourcesQuery = std::function<std::vector<InputSource>()>;
    // Makes the source with the identifier the active one; false when no
    // enabled source has it.
    using InputSourceSelection = std::function<bool(const QString&)>;

    // Over the given settings (the standard ones when none); the spelling
    // dictionaries are those the default favourites draw on.
    explicit VXTextLanguageManager(pf::UserDefaults* defaults = nullptr,
                                   std::optional<QStringList> spellingDictionaries = std::nullopt);

    // The installed manager, else one over the standard settings made on
    // first use.
    static VXTextLanguageManager* sharedManager();
    // Installs the application's manager (none brings back the least one).
    static void setSharedManager(pf::Ref<VXTextLanguageManager> manager);
    // Where synchronised reads learn the active input source.
    static void setInputSourceQuery(InputSourceQuery query);
    // The platform's enabled sources: each gives its language (when that
    // language has no source yet) the source as its keyboard.
    static void setEnabledInputSourcesQuery(EnabledInputSourcesQuery query);
    // How a language chosen with synchronisation on selects its keyboard.
    static void setInputSourceSelection(InputSourceSelection selection);

    // The language of a language code ("he", "en-GB"), made once and kept.
    // None for an empty code; the none language for "none".
    virtual VXTextLanguage* languageWithID(const QString& identifier);
    // The setting "default-language", else the none language.
    virtual VXTextLanguage* defaultLanguage();
    // The default language unless it is none, then the chosen favourites,
    // each once.
    virtual std::vector<VXTextLanguage*> favoriteLanguages();
    // The favourite after the given one, wrapping; the first favourite for a
    // language that is none; none without favourites.
    VXTextLanguage* nextFavoriteLanguageForLanguage(VXTextLanguage* language);

    // With synchronise and synchronisation on, first follows a change of the
    // keyboard input source to the language last used with it, else to the
    // language the source is the keyboard of (the default language when it
    // is one of them). None until a language is chosen: typing then keeps
    // the surrounding language.
    VXTextLanguage* currentInputLanguage(bool synchronise);
    // With synchronisation on, a language with a keyboard of its own selects
    // that keyboard too.
    void setCurrentInputLanguage(VXTextLanguage* language);
    // The known languages whose keyboard is the source, in the order they
    // were made.
    std::vector<VXTextLanguage*> languagesForInputSource(const QString& identifier);
    void cycleInputLanguage();
    // Back to the language before the current one; before there is one, two
    // favourites on.
    void toggleInputLanguage();

    // The setting "keyboard-synchronization-enabled" (off when missing).
    virtual bool languageKeyboardSynchronisationEnabled() const;
    virtual void setLanguageKeyboardSynchronisationEnabled(bool enabled);

    // The Windows language identifier RTF writes for the language; 0 when
    // it has none (nothing is written). The least registry knows none.
    virtual int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language);
    // The language of an RTF language identifier; none when unknown here.
    virtual VXTextLanguage* languageForRTFLanguageCode(int32_t code);

    const char* className() const override { return "VXTextLanguageManager"; }

protected:
    pf::UserDefaults* defaults() const;
    // The languages whose keyboards synchronised reads look through: those
    // made so far here; a fuller registry answers all of its own.
    virtual std::vector<VXTextLanguage*> knownLanguages();
    // Forgets the input language, the toggle store, the languages last used
    // with each input source and the last known source, so that the next
    // synchronised read chooses again.
    void clearInputLanguageState();
    // The platform's enabled keyboard input sources, in its order; none
    // when no query is installed.
    static std::vector<InputSource> enabledInputSources();
    // Gives each enabled source to its first language (see the query).
    void assignDefaultInputSources();
    // The codes of the favourites the user did not spell out.
    QStringList defaultFavoriteCodes() const;

private:
    void setCurrentInputLanguageValue(VXTextLanguage* language);
    QString currentInputSource() const;

    pf::Ref<pf::UserDefaults> ownDefaults_;
    pf::UserDefaults* defaults_ = nullptr;
    std::optional<QStringList> spellingDictionaries_;
    std::vector<pf::Ref<VXTextLanguage>> languages_;
    pf::Ref<VXTextLanguage> current_;
    // (previous, current); the previous is none until a second language.
    pf::Ref<VXTextLanguage> togglePrevious_;
    pf::Ref<VXTextLanguage> toggleCurrent_;
    bool toggleStoreMade_ = false;
    bool needToStoreInputSourceAssociation_ = false;
    QString lastKnownInputSource_;
    std::map<QString, pf::Ref<VXTextLanguage>> lastLanguageForInputSource_;
    // The enabled sources last given out to languages.
    QStringList assignedInputSources_;
};
