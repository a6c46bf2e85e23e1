#pragma once
// The colours documents are shown with that are the user's and no
// document's: the backgrounds behind the pages and of the full-screen
// window, hyperlink text, the insertion point, and the backgrounds of
// citations, autotitles, cross-references and table formulas. One choice
// per colour type in the user defaults: a named colour (a pattern for the
// two backgrounds) by its identifier, or "custom" with the user's own
// colour. The choices of the highlight and text colours are pushed into the
// rendering colours that layout and drawing read.

#include "attributes/colors/VXColor.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline const QString VXTarsinUIColorManagerColorChanged = QStringLiteral("VXTarsinUIColorManagerColorChanged");

// A colour to show: the colour itself, and for a pattern the name of its
// image (the colour is then what shows where the image cannot be loaded).
struct VXTarsinUIColor {
    pf::Ref<VXColor> color;
    QString patternImageName;
};

class VXTarsinUIColorManager {
public:
    struct Choice {
        QString name;
        QString identifier;
        VXTarsinUIColor color;
    };

    static QString colorTypeDocumentBackground() { return QStringLiteral("VXTarsinDocumentBackgroundColorType"); }
    static QString colorTypeFullscreenBackground() { return QStringLiteral("VXTarsinFullscreenBackgroundColorType"); }
    static QString colorTypeHyperlink() { return QStringLiteral("VXTarsinHyperlinkColorType"); }
    static QString colorTypeCaret() { return QStringLiteral("VXTarsinCaretColorType"); }
    static QString colorTypeCitation() { return QStringLiteral("VXTarsinCitationColorType"); }
    static QString colorTypeAutotitle() { return QStringLiteral("color-type-autotitle"); }
    static QString colorTypeReference() { return QStringLiteral("color-type-reference"); }
    static QString colorTypeFormula() { return QStringLiteral("color-type-formula"); }
    static QStringList allColorTypes();
    static QString defaultsKeyForDefaultColorOfType(const QString& type);
    static QString defaultsKeyForCustomColorOfTypeSecondary(const QString& type, bool secondary);
    static pf::Ref<VXColor> hardcodedDefaultColorForTypeSecondary(const QString& type, bool secondary);
    static pf::Ref<VXColor> classicCitationColor(bool secondary);
    // Made on first use; registers "default" as every type's choice.
    static VXTarsinUIColorManager* sharedManager();

    // None for a type that is not one of the eight.
    std::optional<std::vector<Choice>> colorDictionariesForType(const QString& type) const;
    QStringList colorIdentifiersForType(const QString& type) const;
    QString colorNameWithIdentifierForType(const QString& identifier, const QString& type) const;
    VXTarsinUIColor colorWithIdentifierForTypeSecondary(const QString& identifier, const QString& type, bool secondary) const;
    QString defaultColorIdentifierForType(const QString& type) const;
    // What the document view and the full-screen window draw with.
    VXTarsinUIColor defaultColorForType(const QString& type) const;
    void setDefaultColorForType(const QString& identifier, const QString& type);
    // Kept for when "custom" is chosen; the choice itself stays.
    void setCustomColorForTypeSecondary(const VXColor* color, const QString& type, bool secondary);
    void syncColorOfType(const QString& type);
    // Every type pushed, once before the main loop.
    void startup();

private:
    VXTarsinUIColorManager();
    void changed(const QString& type);
};
