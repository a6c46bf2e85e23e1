#pragma once
// What the text editing engine offers the model about new text: the style set
// new documents use and the default text language. The application installs
// its delegate at start-up.

#include "pf/Object.h"

class VXStyleSet;
class VXTextLanguage;

class VXEditGlobalDelegate {
public:
    virtual ~VXEditGlobalDelegate() = default;
    virtual pf::Ref<VXStyleSet> getDefaultStyleSet() = 0;
    virtual pf::Ref<VXTextLanguage> defaultLanguage() = 0;
};

class VXEditGlobalDelegateManager {
public:
    // Raises the internal-inconsistency exception "VXEditGlobalDelegate not
    // set" when none is installed: nothing can make a new text without it.
    static VXEditGlobalDelegate* delegate();
    // Not owned; it lives as long as the program (none uninstalls it).
    static void setDelegate(VXEditGlobalDelegate* delegate);
};
