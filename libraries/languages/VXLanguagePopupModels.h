#pragma once
// The menus of the three language pop-ups: a text language (character
// inspector, style palette, the Language pane), a spelling dictionary and a
// keyboard input source (the Language pane). Each has a fixed head, a
// separator and the choices; a value set that is not among them is shown
// by the extra item (VXPopupMenuModel), never refused.

#include "libraries/languages/VXPopupMenuModel.h"
#include "libraries/languages/VXTextLanguageRegistry.h"

#include "pf/NotificationCenter.h"

#include <QString>
#include <QStringList>

#include <optional>

class VXTextLanguagePopupModel {
public:
    // Rebuilds, keeping its language, when the manager's lists change.
    explicit VXTextLanguagePopupModel(VXTextLanguageRegistry* manager);
    ~VXTextLanguagePopupModel();
    VXTextLanguagePopupModel(const VXTextLanguagePopupModel&) = delete;
    VXTextLanguagePopupModel& operator=(const VXTextLanguagePopupModel&) = delete;

    void configureMenu();
    // "<any language>" first, for a mixed selection; its value is the null
    // marker.
    void setAllowNilValue(bool allow);
    bool allowNone() const { return !blockNoneItem_; }
    void setAllowNone(bool allow);
    // None means the none language.
    void setTextLanguage(pf::Object* language);
    // The selected language, or the null marker for "<any language>".
    pf::Object* textLanguage() const { return menu_.selectedValue(); }
    const VXPopupMenuModel& menu() const { return menu_; }

private:
    VXTextLanguageRegistry* manager_;
    bool blockNoneItem_ = false;
    bool allowNilValue_ = false;
    VXPopupMenuModel menu_;
    pf::NotificationCenter::Token observers_[2] = {};
};

class VXSpellingDictionaryPopupModel {
public:
    // Over the installed dictionaries unless others are given.
    explicit VXSpellingDictionaryPopupModel(std::optional<QStringList> dictionaries = std::nullopt);
    void buildMenu();
    // The language of a dictionary name ("he_IL" is "Hebrew (Israel)"), else the name.
    static QString localizedNameForSpellingDictionary(const QString& identifier);
    void setSpellingDictionaryIdentifier(const QString& identifier);
    // The empty string for "None".
    QString spellingDictionaryIdentifier() const;
    const VXPopupMenuModel& menu() const { return menu_; }

private:
    QStringList dictionaries_;
    VXPopupMenuModel menu_;
};

class VXInputMethodPopupModel {
public:
    // The enabled keyboard input sources; rebuilt, keeping its source, when
    // they change.
    VXInputMethodPopupModel();
    ~VXInputMethodPopupModel();
    VXInputMethodPopupModel(const VXInputMethodPopupModel&) = delete;
    VXInputMethodPopupModel& operator=(const VXInputMethodPopupModel&) = delete;

    void buildMenu();
    void setInputMethod(const QString& identifier);
    // A null string while "None" is selected.
    QString inputMethod() const;
    const VXPopupMenuModel& menu() const { return menu_; }

private:
    VXPopupMenuModel menu_;
    pf::NotificationCenter::Token observer_ = 0;
};
