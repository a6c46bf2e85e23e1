/*
 * Fills three pop-up menus and translates between their selection and a text language, a
 * dictionary name or an input source identifier. Each model owns a VXPopupMenuModel, rebuilds it
 * from scratch and selects through selectValueOrShowExtraItem, so a value no longer offered still
 * shows. Rebuilding drops the selection, so the notification observers read it first and set it
 * again afterwards. The text language and input source models follow notifications; the dictionary
 * model keeps the list it was made with.
 */
#include "libraries/languages/VXLanguagePopupModels.h"

#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "pf/Null.h"
#include "pf/SpellChecker.h"
#include "pf/String.h"

#include <QLocale>

namespace {

QString stringOf(const pf::Object* value) { return value ? pf::stringValue(value) : QString(); }

} // namespace

// Text languages

VXTextLanguagePopupModel::VXTextLanguagePopupModel(VXTextLanguageRegistry* manager) : manager_(manager)
{
    auto& center = pf::NotificationCenter::defaultCenter();
    auto rebuild = [this](const pf::Notification&) {
        // A counted reference, because configureMenu empties the menu and with it the menu's own
        // hold on the object. With nothing selected this is null and is not set again, since
        // setTextLanguage would turn null into the none language.
        pf::Ref<pf::Object> kept(textLanguage());
        configureMenu();
        if (kept)
            setTextLanguage(kept.get());
    };
    observers_[0] = center.addObserver(VXTextLanguageManagerLanguageListChangedNotification, nullptr, rebuild);
    observers_[1] = center.addObserver(VXTextLanguageManagerInputMethodListChangedNotification, nullptr, rebuild);
    configureMenu();
}

VXTextLanguagePopupModel::~VXTextLanguagePopupModel()
{
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// Nothing is selected afterwards. setAllowNilValue and setAllowNone call this without restoring
// the selection, so set the language after them.
void VXTextLanguagePopupModel::configureMenu()
{
    menu_.removeAllItems();
    if (allowNilValue_) {
        menu_.addItem(QStringLiteral("<any language>"), pf::Ref<pf::Object>(pf::Null::null()));
        menu_.addSeparator();
    }
    const std::vector<VXTextLanguage*>& list = manager_->fullLanguageList();
    // fullLanguageList starts with the none language and a separator, so starting at 2 leaves out
    // both. Its null entries are the separators.
    for (size_t i = blockNoneItem_ ? 2 : 0; i < list.size(); ++i) {
        if (!list[i])
            menu_.addSeparator();
        else
            menu_.addItem(list[i]->name(), pf::Ref<pf::Object>(list[i]), pf::Ref<VXInterfaceImage>(list[i]->icon()));
    }
}

void VXTextLanguagePopupModel::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    configureMenu();
}

void VXTextLanguagePopupModel::setAllowNone(bool allow)
{
    blockNoneItem_ = !allow;
    configureMenu();
}

void VXTextLanguagePopupModel::setTextLanguage(pf::Object* language)
{
    pf::Ref<pf::Object> value(language ? language : VXTextLanguage::noneLanguage());
    // A value that is not a language, such as the null marker, has no name; the empty title
    // matters only if no item has that value.
    auto* asLanguage = pf::as<VXTextLanguage>(value.get());
    menu_.selectValueOrShowExtraItem(value, asLanguage ? asLanguage->name() : QString(),
                                     asLanguage ? pf::Ref<VXInterfaceImage>(asLanguage->icon()) : nullptr);
}

// Spelling dictionaries

VXSpellingDictionaryPopupModel::VXSpellingDictionaryPopupModel(std::optional<QStringList> dictionaries)
    : dictionaries_(dictionaries ? *dictionaries : pf::SpellChecker::shared().availableDictionaries())
{
    buildMenu();
}

void VXSpellingDictionaryPopupModel::buildMenu()
{
    menu_.removeAllItems();
    // "None" carries a string object, because indexOfValue passes over items without a value and
    // could not find it otherwise.
    menu_.addItem(QStringLiteral("None"), pf::str(QString(QLatin1String(""))));
    menu_.addSeparator();
    for (const QString& dictionary : dictionaries_)
        menu_.addItem(localizedNameForSpellingDictionary(dictionary), pf::str(dictionary));
}

QString VXSpellingDictionaryPopupModel::localizedNameForSpellingDictionary(const QString& identifier)
{
    const QLocale locale(identifier);
    // QLocale falls back to the C locale for a name it does not know, so the plain name is shown
    // instead.
    if (locale.language() == QLocale::C)
        return identifier;
    // QLocale fills in a territory of its own when the name has none, hence the test below:
    // "da_DK" gives "Danish (Denmark)", "da" just "Danish".
    const QString language = QLocale::languageToString(locale.language());
    // A region only when the name gives one.
    if (identifier.contains(QLatin1Char('_')) || identifier.contains(QLatin1Char('-')))
        return QStringLiteral("%1 (%2)").arg(language, QLocale::territoryToString(locale.territory()));
    return language;
}

void VXSpellingDictionaryPopupModel::setSpellingDictionaryIdentifier(const QString& identifier)
{
    // Null is turned into the value the "None" item carries, so it selects that item rather than
    // bringing up the extra one.
    const QString value = identifier.isNull() ? QString(QLatin1String("")) : identifier;
    menu_.selectValueOrShowExtraItem(pf::str(value), value);
}

QString VXSpellingDictionaryPopupModel::spellingDictionaryIdentifier() const
{
    QString value = stringOf(menu_.selectedValue());
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// Keyboard input sources

VXInputMethodPopupModel::VXInputMethodPopupModel()
{
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTextLanguageManagerInputMethodListChangedNotification, nullptr, [this](const pf::Notification&) {
            // Read before buildMenu clears the selection. A source that is no longer enabled comes
            // back as the extra item.
            const QString kept = inputMethod();
            buildMenu();
            if (!kept.isNull())
                setInputMethod(kept);
        });
    buildMenu();
}

VXInputMethodPopupModel::~VXInputMethodPopupModel() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

void VXInputMethodPopupModel::buildMenu()
{
    menu_.removeAllItems();
    menu_.addItem(QStringLiteral("None"), pf::str(QString(QLatin1String(""))));
    menu_.addSeparator();
    // A keyboard layout is named as the desktop's keyboard settings name it.
    for (const VXTextLanguageManager::InputSource& source : VXTextLanguageManagerImp::enabledKeyboardInputSources())
        if (!source.identifier.isEmpty())
            menu_.addItem(source.identifier, pf::str(source.identifier));
}

void VXInputMethodPopupModel::setInputMethod(const QString& identifier)
{
    const QString value = identifier.isNull() ? QString(QLatin1String("")) : identifier;
    menu_.selectValueOrShowExtraItem(pf::str(value), value);
}

QString VXInputMethodPopupModel::inputMethod() const
{
    const QString value = stringOf(menu_.selectedValue());
    return value.isEmpty() ? QString() : value;
}
