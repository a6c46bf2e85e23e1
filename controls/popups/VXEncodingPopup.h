#pragma once
// The pop-up from which the person picks a plain-text encoding: the named
// encodings in groups by script, optionally led by "Auto detect",
// "Unicode" and "UTF-8". Every item stands for the shared VXEncoding of
// its value.

#include "attributes/encodings/VXEncoding.h"

#include "pf/ui/PopUpButton.h"

class VXEncodingPopup : public pf::ui::PopUpButton {
public:
    explicit VXEncodingPopup(const pf::Rect& frame);

    // Rebuilds the menu only when a flag changes, so the selection stays
    // otherwise.
    void setShowUnicodeShowUTF8ShowAutoDetect(bool unicode, bool utf8, bool autoDetect);
    bool showsUnicode() const { return showUnicode_; }
    bool showsUTF8() const { return showUTF8_; }
    bool showsAutoDetect() const { return showAutoDetect_; }

    // The selected item's encoding; none when nothing is selected.
    VXEncoding* encoding() const;
    // Selects the encoding's item; one without an item selects nothing.
    void setEncoding(const VXEncoding* encoding);

private:
    void buildEncodingMenu();

    bool showUnicode_ = false;
    bool showUTF8_ = false;
    bool showAutoDetect_ = false;
};
