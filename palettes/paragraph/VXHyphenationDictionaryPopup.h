#pragma once
// The pop-up of a paragraph's hyphenation dictionary: one item per installed
// dictionary, in name order, each standing for its dictionary. A paragraph
// may name a dictionary that is not installed (a document from elsewhere);
// that name is shown in parentheses as an extra last item, so that the
// paragraph keeps its name until the user picks another.

#include "pf/ui/PopUpButton.h"

#include <QString>

class VXHyphenationManager;

class VXHyphenationDictionaryPopup : public pf::ui::PopUpButton {
public:
    // The dictionaries are those of the manager (the shared one when none
    // is given) as they are now; the list is not rebuilt later.
    explicit VXHyphenationDictionaryPopup(const pf::Rect& frame, VXHyphenationManager* manager = nullptr);

    // The empty name stands for the manager's default dictionary.
    void setHyphenationDictionaryName(const QString& name);
    // The selected dictionary's name, or the extra item's; empty with no items.
    QString hyphenationDictionaryName() const;
    // Drops the extra item of a name no dictionary has.
    void removeCustomItem();

private:
    VXHyphenationManager* manager_;
};
