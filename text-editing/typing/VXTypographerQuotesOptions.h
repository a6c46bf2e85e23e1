#pragma once
// The typographic quotes a typed quote becomes: opening and closing strings
// for the single and the double quote. A string may be longer than one
// character; its last unit is its quote character.
//
// Views that take key events turn a typed apostrophe into U+F41E and a typed
// double quote into U+F41F while typographer quotes are on; the options then
// replace such a marker by the right string for the character before it.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <optional>

inline constexpr char16_t VXSingleQuoteMarker = 0xF41E;
inline constexpr char16_t VXDoubleQuoteMarker = 0xF41F;

class VXTypographerQuotesOptions : public pf::Object {
public:
    // The plain ASCII quotes, opening and closing alike.
    static pf::Ref<VXTypographerQuotesOptions> create();
    static pf::Ref<VXTypographerQuotesOptions> initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
        const QString& singleOpening, const QString& singleClosing, const QString& doubleOpening,
        const QString& doubleClosing);
    // The stored form: the four strings under their keys. None unless all
    // four are strings.
    static pf::Ref<VXTypographerQuotesOptions> initWithDictionary(const pf::Dictionary* dictionary);
    pf::Ref<pf::Dictionary> dictionaryRepresentation() const;

    const QString& singleOpeningQuotes() const { return singleOpening_; }
    const QString& singleClosingQuotes() const { return singleClosing_; }
    const QString& doubleOpeningQuotes() const { return doubleOpening_; }
    const QString& doubleClosingQuotes() const { return doubleClosing_; }
    char16_t singleOpeningQuotesCharacter() const;
    char16_t doubleOpeningQuotesCharacter() const;

    // The string that replaces a quote marker typed after the preceding
    // character (0 at the start of the text), the marker itself becoming
    // its ASCII quote; none, the character unchanged, for anything else.
    std::optional<QString> convertCharacterToBeinsertedAfterCharacter(char16_t* character, char16_t preceding) const;

    bool isEqualToTypographerQuotesOptions(const VXTypographerQuotesOptions* other) const;
    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXTypographerQuotesOptions"; }

    VXTypographerQuotesOptions(QString singleOpening, QString singleClosing, QString doubleOpening,
                               QString doubleClosing);

private:
    QString singleOpening_, singleClosing_, doubleOpening_, doubleClosing_;
};
