#pragma once
// What the language menu and the language palette ask of the text they act
// on (its front client), and how a client registers with them. The language
// manager of the user's library answers these; the text editor's character
// facet is the client. Both stand above, so the interface stands here.

#include "structures/shared/VXContextualActionItem.h"

#include "pf/Object.h"

class VXTextLanguageUIClient {
public:
    virtual ~VXTextLanguageUIClient() = default;
    virtual bool canEditTextLanguage() = 0;
    // The null object when the text names none (partial mode).
    virtual pf::Ref<pf::Object> currentTextLanguage() = 0;
    virtual void setCurrentTextLanguage(pf::Object* language) = 0;
};

class VXTextLanguageUI {
public:
    virtual ~VXTextLanguageUI() = default;
    virtual void registerFrontLanguageUIClient(VXTextLanguageUIClient* client) = 0;
    virtual void resignFrontLanguageUIClient(VXTextLanguageUIClient* client) = 0;
    virtual void adjustForLanguageUIClient(VXTextLanguageUIClient* client) = 0;
    // The submenu this interface adds to the text's context menu; none by
    // default.
    virtual pf::Ref<VXContextualActionItem> contextualActionItem() { return nullptr; }
};
