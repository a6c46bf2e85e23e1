#pragma once
// The program's typographer quote styles, one per language convention: the
// strings typing puts in place of a straight single or double quote that
// opens or closes a quotation. The chosen style's identifier is the user
// default "typographer quotes options id"; the menu lists the styles in
// table order, then a separator and a disabled "Custom" that is selected
// (and enabled) when the editor's quotes are no style's.

#include "libraries/languages/VXPopupMenuModel.h"

#include "text-editing/typing/VXTypographerQuotesOptions.h"

#include <QString>

#include <vector>

struct VXTypographerQuoteStyle {
    QString identifier;
    QString localizedName;
    pf::Ref<VXTypographerQuotesOptions> options;
};

class VXTypographerQuotesTypePopupModel {
public:
    static const std::vector<VXTypographerQuoteStyle>& factoryTypographerQuoteOptions();
    // None for an identifier no style has.
    static const VXTypographerQuoteStyle* optionsDictionaryForOptionsID(const QString& identifier);
    static pf::Ref<VXTypographerQuotesOptions> optionsForOptionsID(const QString& identifier);
    static QString defaultOptionsID() { return QStringLiteral("englishUS_id"); }
    static QString optionsIDDefaultsKey() { return QStringLiteral("typographer quotes options id"); }
    // The stored style identifier, "englishUS_id" when none is stored.
    static QString storedOptionsID();
    // What choosing a style in the menu does: the identifier is kept and
    // typing takes the style's quotes. False, nothing changed, for an
    // identifier no style has.
    static bool chooseOptionsID(const QString& identifier);

    VXTypographerQuotesTypePopupModel() { buildMenu(); }
    void buildMenu();
    // Selects the style of the identifier when its quotes are the given
    // ones, else "Custom", enabled.
    void setOptionsOptionsID(const VXTypographerQuotesOptions* options, const QString& identifier);
    // Empty while "Custom" is selected.
    QString selectedOptionsID() const;
    const VXPopupMenuModel& menu() const { return menu_; }

private:
    VXPopupMenuModel menu_;
};
