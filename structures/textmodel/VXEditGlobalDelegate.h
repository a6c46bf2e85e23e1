#pragma once
// The application-wide answers that code running without an editor needs
// (the text model, older text models, the RTF reader and writer): the file
// of learned words, the default text language and style set, RTF language
// codes and the resolution of an RTF font table. The application installs
// its delegate at start-up; a delegate that has no answer for the RTF
// questions keeps the ones below: the language codes of the shared text
// language manager, and font tables left as read.

#include "attributes/language/VXTextLanguage.h"
#include "attributes/language/VXTextLanguageManager.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXRTIFFontTable;
class VXStyleSet;

class VXEditGlobalDelegate {
public:
    virtual ~VXEditGlobalDelegate() = default;
    // The file of the words learned in the spelling language (a dictionary's
    // name), one a line; empty when none are kept.
    virtual QString learnedWordListFilePath(const QString& language)
    {
        (void)language;
        return QString();
    }
    virtual pf::Ref<VXTextLanguage> defaultLanguage() = 0;
    virtual pf::Ref<VXStyleSet> getDefaultStyleSet() = 0;
    // None for a code the application does not know.
    virtual pf::Ref<VXTextLanguage> languageForRTFLanguageCode(int32_t code)
    {
        return pf::Ref<VXTextLanguage>(VXTextLanguageManager::sharedManager()->languageForRTFLanguageCode(code));
    }
    // 0 (no language written) for a language without a code.
    virtual int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language)
    {
        return VXTextLanguageManager::sharedManager()->rtfLanguageCodeForLanguage(language);
    }
    // True when the table's fonts were matched to installed ones; false
    // leaves the table as read.
    virtual bool resolveRTFFontTable(VXRTIFFontTable* table, bool checkPostscriptNames, bool blockPanel)
    {
        (void)table;
        (void)checkPostscriptNames;
        (void)blockPanel;
        return false;
    }
};

class VXEditGlobalDelegateManager {
public:
    // Raises the internal-inconsistency exception "VXEditGlobalDelegate not
    // set" when none is installed: nothing can make a new text without it.
    static VXEditGlobalDelegate* delegate();
    // None when none is installed (programs that only read documents).
    static VXEditGlobalDelegate* delegateIfSet();
    // Not owned; it lives as long as the program (none uninstalls it).
    static void setDelegate(VXEditGlobalDelegate* delegate);
};
