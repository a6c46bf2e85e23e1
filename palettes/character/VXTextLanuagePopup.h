#pragma once
// The pop-up of text languages: the shared registry's languages (favourites
// first), "<any language>" first when a mixed value may be shown, and a
// language that is not listed (a document's own) after a separator at the
// end. Items stand for the languages.

#include "libraries/languages/VXLanguagePopupModels.h"

#include "pf/ui/PopUpButton.h"

class VXTextLanguageRegistry;

class VXTextLanuagePopup : public pf::ui::PopUpButton {
public:
    // Over the application's registry unless another is given.
    explicit VXTextLanuagePopup(const pf::Rect& frame, VXTextLanguageRegistry* registry = nullptr);

    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    // None means the none language; the null object "<any language>".
    void setTextLanguage(pf::Object* language);
    // The chosen language, or the null object for "<any language>".
    pf::Object* textLanguage() const { return model_.textLanguage(); }

private:
    void mirrorModel();

    VXTextLanguagePopupModel model_;
    bool allowNilValue_ = false;
};
