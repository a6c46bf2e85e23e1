#pragma once
// Every OpenType language-system tag with the English name of its language,
// and the menu the user picks a text language's shaping tag from: "None"
// (the tag "!!!!"), a separator, then the languages sorted by name, so that
// any tag can be chosen whether or not a text language uses it.

#include "libraries/languages/VXPopupMenuModel.h"

#include <QString>

#include <cstdint>
#include <vector>

struct VXOpenTypeLanguageRow {
    uint32_t tag;   // four characters, big-endian, padded with spaces
    QString name;
};

// The rows in table order, "None" among them.
const std::vector<VXOpenTypeLanguageRow>& VXOpenTypeLanguageRows();

class VXOpenTypeLanguagePopupModel {
public:
    VXOpenTypeLanguagePopupModel() { buildMenu(); }
    void buildMenu();
    // Selects the item of the tag; nothing is selected when no row has it.
    void setOpenTypeLanguage(uint32_t tag);
    // The selected item's tag; the none tag while nothing is selected.
    uint32_t openTypeLanguage() const;
    const VXPopupMenuModel& menu() const { return menu_; }

private:
    VXPopupMenuModel menu_;
};
