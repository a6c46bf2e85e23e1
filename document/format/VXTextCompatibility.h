#pragma once
// Bringing texts read from older files up to the current attributed-text
// model. Each reader of a class that holds a text hands the text it has just
// read to compatibilityProcessTextForTypeVersionAutotitleConfiguration with
// the kind of text (VXCompatibilityTextType) and the version of the record
// it came from; the steps that kind of text needs from that version run in
// a fixed order. Each step is callable by itself and works in place; the
// steps that dig also convert the texts nested in the text (table cells,
// notes, citations, autotitles, references, headers and footers).
//
// Malformed input (a placeholder without its object) is logged and passed
// over; no step fails as a whole.

#include "attributes/xml/VXDocumentFormat.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

class VXAutotitleConfiguration;
class VXTextLanguage;

// The text converted for the type and version: the text itself, changed in
// place, for the main texts of text models (types 0 and 1) when it is
// mutable; otherwise a converted copy, or the text itself when the type and
// version need nothing.
pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfiguration(
    pf::AttributedString* text, int32_t type, int64_t version, const VXAutotitleConfiguration* configuration);
// The same with the text language that runs of no known language take
// (none: such runs get no text language). The form above passes the
// registry's default language.
pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfigurationDefaultLanguage(
    pf::AttributedString* text, int32_t type, int64_t version, const VXAutotitleConfiguration* configuration,
    VXTextLanguage* defaultLanguage);
inline pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersion(pf::AttributedString* text, int32_t type,
                                                                            int64_t version)
{
    return compatibilityProcessTextForTypeVersionAutotitleConfiguration(text, type, version, nullptr);
}

// The old paragraph keys ("paragraphStyle", "paragraphDirection", …) take
// their current names; values and other keys stay.
void convertOldInternalKeysToXMLKeysByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPages(
    pf::MutableAttributedString* s, bool tables, bool citations, bool autotitles, bool references, bool notes, bool pages);

// The per-character language of older texts (or the one their character
// style gave) becomes a text language; the old attribute is removed.
void convertCharacterLanguageToTextLanguageByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPagesDefaultLanguage(
    pf::MutableAttributedString* s, bool tables, bool citations, bool autotitles, bool references, bool notes, bool pages,
    VXTextLanguage* defaultLanguage);

// The oldest texts named a font and size per run: each distinct pair
// becomes one character style.
void convertFromTarsin11Format(pf::MutableAttributedString* s);
// Texts from before sections: one imported section style over everything.
void convertFromPre20(pf::MutableAttributedString* s);
// U+06FC marked an inline date before U+F6FC did.
void convertOldStyleDateCharacter(pf::MutableAttributedString* s);
// Citations stored one character each become one citation per group.
void convertOldCitations(pf::MutableAttributedString* s);
// Directly neighbouring citations become one group; true when the text changed.
bool groupConsecutiveCitationsDigInTables(pf::MutableAttributedString* s, bool digInNotes, bool digInTables);
// Autotitles take the styles of their stream's main format; true when the
// text changed.
bool convertAutotitlesToStyledDigInPagesDigInTables(pf::MutableAttributedString* s,
                                                    const VXAutotitleConfiguration* configuration, bool digInPages,
                                                    bool digInTables);
