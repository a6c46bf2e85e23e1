#pragma once
// The find-set pop-up: "None", then every stored find set by name. Its value
// is the find set's identifier. The find sets themselves belong to the find
// window; it fills the catalogue at start-up.

#include "pf/ui/PopUpButton.h"

#include <QString>
#include <QStringList>

#include <optional>

class VXFindSetCatalogue {
public:
    virtual ~VXFindSetCatalogue() = default;
    // The identifiers of every stored find set, in the manager's order.
    virtual QStringList allFindSets() const = 0;
    // The find set's name; none for an identifier without a find set.
    virtual std::optional<QString> findSetNameForIdentifier(const QString& identifier) const = 0;

    // The program's catalogue, none before its start-up set one.
    static VXFindSetCatalogue* sharedCatalogue();
    static void setSharedCatalogue(VXFindSetCatalogue* catalogue);
};

class VXFindSetPopup : public pf::ui::PopUpButton {
public:
    explicit VXFindSetPopup(const pf::Rect& frame);

    // Builds the menu from the shared manager (only "None" without one).
    void setupMenu();
    bool autoenablesItems() const { return false; }
    // None for "None" (the empty identifier) or no selection.
    std::optional<QString> findSetID() const;
    // "None" for none or an empty identifier; nothing selected for an
    // identifier without an item.
    void setFindSetID(const std::optional<QString>& identifier);
};
