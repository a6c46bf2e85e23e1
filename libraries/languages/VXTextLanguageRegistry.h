#pragma once
// What the interface asks of the application's language registry beyond the
// text language manager's own questions: the full list the menus show, and
// the user's own languages added, deleted and made the default. The
// registry is also the shared text language manager (`manager`).

#include <QString>

#include <vector>

// Posted by the manager when a list or a listed language changed.
inline const QString VXTextLanguageManagerLanguageListChangedNotification =
    QStringLiteral("VXTextLanguageManagerLanugageListChanged");
// Posted when the enabled keyboard input sources changed.
inline const QString VXTextLanguageManagerInputMethodListChangedNotification =
    QStringLiteral("VXTextLanguageManagerInputMethodListChanged");

class VXTextLanguage;
class VXTextLanguageManager;

class VXTextLanguageRegistry {
public:
    virtual ~VXTextLanguageRegistry() = default;
    // The application's registry, made and installed as the shared text
    // language manager on first use.
    static VXTextLanguageRegistry* shared();

    virtual VXTextLanguageManager* manager() = 0;
    // A null entry stands where a menu puts a separator.
    virtual const std::vector<VXTextLanguage*>& fullLanguageList() = 0;
    virtual bool isBuiltInLanguage(const VXTextLanguage* language) = 0;
    virtual void addCustomLanguage(VXTextLanguage* language) = 0;
    virtual void deleteCustomLanguage(VXTextLanguage* language) = 0;
    virtual void setDefaultLanguage(VXTextLanguage* language) = 0;
};
