// The body writer's character formatting and characters: what a run's
// style and overrides resolve to, written only where it differs from what
// was last written, then the characters one by one with the font chosen
// per character (a second script's font for, say, Hebrew inside Latin
// text) and the fields and breaks that placeholders stand for.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "document/flow/VXTextVariableProvider.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "typesetting/fonts/VXFont.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "unicode/database/VXUDB.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/String.h"

#include <QDateTime>

#include <cmath>

namespace {

// LANG_NEUTRAL with SUBLANG_DEFAULT.
constexpr int32_t VXRTFNeutralLanguageCode = 0x0400;

// For these characters writeFontChange keeps the font, size and spacing already in force. A space
// between two Hebrew words therefore stays in the second script's font instead of switching to the
// main font and back, which would add control words at each word gap.
bool isNeutral(char16_t c)
{
    switch (c) {
    case 0x0003: case 0x000D: case 0x0020: case 0x00A0: case 0x2002: case 0x2003: case 0x2009: case 0x200A:
    case 0x200B: case 0x200C: case 0x200D: case 0x202F: case 0xF41A: case 0xF41B: case 0xF502: case 0xFEFF:
        return true;
    default:
        return false;
    }
}

// Returns a bare pointer whose reference lives in the caller's keep, so the face may be used only
// as long as keep exists. A null font leaves keep untouched and gives null, and so does an
// effective font that is not a VXFont.
VXFont* effectiveFace(VXCharacterFont* font, pf::Ref<pf::Object>* keep)
{
    if (!font)
        return nullptr;
    *keep = font->effectiveFont();
    return pf::as<VXFont>(keep->get());
}

// Glyph number 0xFFFF counts as no glyph. A missing font or face also answers false, so
// writeFontChange treats a run without a main font as unable to show the character and may turn to
// the secondary font.
bool hasGlyph(VXCharacterFont* font, char16_t c)
{
    pf::Ref<pf::Object> keep;
    VXFont* face = effectiveFace(font, &keep);
    return face && face->getGlyphID(c) != 0xFFFF;
}

const char* underlineWord(int32_t stroke, bool thick)
{
    switch (stroke) {
    case 2: case 3: case 4: case 5: return thick ? "ulthd" : "uld";
    case 6: return thick ? "ulthdash" : "uldash";
    case 7: return thick ? "ulthdashd" : "uldashd";
    case 8: return thick ? "ulthdashdd" : "uldashdd";
    case 9: return thick ? "ulthldash" : "ulldash";
    default: return thick ? "ulth" : "ul";
    }
}

void endLine(VXRTFBuffer* buffer, int32_t type)
{
    switch (type) {
    case 1: case 4: case 5: case 17: buffer->writeTag("ulnone"); break;
    case 2: buffer->writeTagParameter("strike", 0); break;
    case 18: buffer->writeTagParameter("striked", 0); break;
    default: break;
    }
}

// Stroke and thickness matter only to types 1, 4 and 5. The double underline (17) and both
// strike-throughs have a single form. Each type opened here needs its counterpart in endLine, or
// the line would run on into later text.
void startLine(VXRTFBuffer* buffer, int32_t type, int32_t stroke, bool thick)
{
    switch (type) {
    case 1: case 4: case 5: buffer->writeTag(underlineWord(stroke, thick)); break;
    case 2: buffer->writeTag("strike"); break;
    case 17: buffer->writeTag("uldb"); break;
    case 18: buffer->writeTagParameter("striked", 1); break;
    default: break;
    }
}

// Builds {\field{\*\fldinst{...}}{\fldrslt{ ? }}}. The exporter does not know page numbers, so the
// result part holds a question mark that shows until the reader works out the field from its
// instruction.
void writeField(VXRTFBuffer* buffer, const QString& instruction)
{
    buffer->openGroup();
    buffer->writeTag("field");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("fldinst");
    buffer->openGroup();
    buffer->writeUnicodeString(instruction);
    buffer->closeGroup();
    buffer->closeGroup();
    buffer->openGroup();
    buffer->writeTag("fldrslt");
    buffer->openGroup();
    buffer->writeUnicodeString(QStringLiteral(" ? "));
    buffer->closeGroup();
    buffer->closeGroup();
    buffer->closeGroup();
}

} // namespace

// The character properties of one run, each from the run's override, else
// from its character style in the run's variation.
struct VXRTFExporter::RunContext {
    const pf::Dictionary* attributes = nullptr;
    VXCharacterFont* mainFont = nullptr;
    double mainSize = 12;
    int32_t secondaryScript = 0;
    VXCharacterFont* secondaryFont = nullptr;
    double secondarySize = 12;
    int32_t lineType = 0;
    int32_t lineStroke = 0;
    const pf::Object* lineWeight = nullptr;
    VXColor* lineColor = nullptr;
    VXColor* color = nullptr;
    double baselineShift = 0;
    int32_t supersub = 0;
    int32_t caseType = 0;
    pf::Ref<VXColor> highlight;
    int64_t tracking = 0;
    const VXTextLanguage* language = nullptr;

    // Resolves everything once per run, so the per-character code only compares. The pointers are
    // borrowed from the attributes and styles and must not outlive them; highlight alone holds a
    // reference, as a marker's colour is returned as one.
    explicit RunContext(const pf::Dictionary* d, bool exportMarkers) : attributes(d)
    {
        language = resolveTextLanguage(d);
        mainFont = pf::as<VXCharacterFont>(resolveCharacterAttribute(d, kCharacterMainFontKey));
        mainSize = VXAttributeFloatValue(resolveCharacterAttribute(d, kCharacterMainSizeKey), 12);
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // sizes. The size must be positive and finite because thickLine divides by it and the
        // secondary size and the tracking are multiples of it.
        if (!(mainSize > 0) || !std::isfinite(mainSize))
            mainSize = 12;
        secondaryScript = VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterSecondaryFontScriptKey));
        double scale = 100;
        // Script 0 means no second script: secondaryFont stays null, and writeFontChange then uses
        // the main font for all characters.
        if (secondaryScript != 0) {
            secondaryFont = pf::as<VXCharacterFont>(resolveCharacterAttribute(d, kCharacterSecondaryFontKey));
            scale = VXAttributeFloatValue(resolveCharacterAttribute(d, kCharacterSecondaryFontScaleKey), 100);
        }
        // The scale is a percentage of the main size: 120 with a 10 pt main font gives 12 pt.
        secondarySize = scale / 100.0 * mainSize;
        lineType = VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterLineTypeKey));
        lineStroke = VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterLineStrokeTypeKey));
        lineWeight = resolveCharacterAttribute(d, kCharacterLineStrokeWeightKey);
        if (lineType != 0 && lineStroke != 0)
            lineColor = pf::as<VXColor>(resolveCharacterAttribute(d, kCharacterLineStrokeColorKey));
        color = pf::as<VXColor>(resolveCharacterAttribute(d, kCharacterColorKey));
        baselineShift = VXAttributeFloatValue(resolveCharacterAttribute(d, kCharacterBaselineShiftKey));
        supersub = VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterSupersubKey));
        caseType = VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterCaseTypeKey));
        tracking = VXAttributeIntegerValue(resolveCharacterAttribute(d, kCharacterTrackingKey));
        // A marker wins over the character background. If markers are not exported, or the marker
        // has value 0 or is of another class, highlight is still null here and the background
        // colour gets its turn.
        if (exportMarkers && d)
            if (pf::Object* marker = d->objectForKey(kMarkerKey))
                highlight = markerColor(marker);
        if (!highlight && VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterBackgroundTypeKey)) == 1)
            highlight = pf::Ref<VXColor>(pf::as<VXColor>(resolveCharacterAttribute(d, kCharacterBackgroundColorKey)));
    }

    // An absolute weight is thick above a twentieth of the font size: at 12 pt, 0.7 is thick and
    // 0.6 or less is not. A relative weight is thick from 200 up. With no weight the line is thin.
    bool thickLine() const
    {
        auto* weight = pf::as<VXAbsorelativeFloat>(lineWeight);
        if (!weight)
            return false;
        if (weight->isAbsolute())
            return weight->value() / mainSize > 0.05;
        return weight->value() >= 200;
    }

    static pf::Ref<VXColor> markerColor(pf::Object* marker);
};

pf::Ref<VXColor> VXRTFExporter::RunContext::markerColor(pf::Object* marker)
{
    // A marking names its colour through its enumerated value's colour.
    auto* value = pf::as<VXMarkerType>(marker);
    return value && value->value() != 0 ? value->vxColor() : nullptr;
}

// Writes one run and returns how many characters it took, which can be fewer than the run holds:
// it stops after a section break, or after a paragraph break when the state asks for that. The
// caller has to go on from the returned count, not from the run's end.
uint64_t VXRTFExporter::writeCharacters(const pf::AttributedString* text, pf::Range run, const pf::Dictionary* attributes,
                                        const VXRTFBodyCall& call, VXRTFExporterState* state)
{
    const RunContext context(attributes, exportMarkers_);
    writeRunFormatting(context, call, state);

    // The font, size and spacing written inside a highlight group end with
    // it: afterwards the state holds what stood before the group.
    const bool highlighted = context.highlight != nullptr;
    pf::Ref<pf::Object> fontBefore = state->font;
    const uint32_t traitsBefore = state->fontTraits;
    const int32_t indexBefore = state->fontIndex;
    const double sizeBefore = state->fontSize;
    const int64_t trackingBefore = state->tracking;
    // writeRunFormatting has already run, outside this group, so colour, underline and the rest
    // stay in force when the group closes and need no restoring. Only what writeFontChange writes
    // falls inside it.
    if (highlighted) {
        call.buffer->openGroup();
        call.buffer->writeTagParameter("highlight", getColorNumber(context.highlight.get()));
    }

    uint64_t consumed = 0;
    for (uint64_t i = run.location; i < maxRange(run); ++i) {
        const char16_t c = text->characterAtIndex(i).unicode();
        // The font must come before the character, since a control word affects only the text
        // after it.
        writeFontChange(context, c, call, state);
        writeCharacter(c, attributes, call, state);
        ++consumed;
        const bool paragraphBreak = VXUDBCharacterIsParagraphBreak(c);
        state->lastCharWasParagraphBreak = paragraphBreak;
        state->lastCharWasSectionBreak = VXUDB_IsSectionBreak(c);
        // The break itself is counted before the loop ends, so the next call starts with the first
        // character of the new section. The page style flag changes only here: 0xF502 clears it
        // and other section breaks set it.
        if (VXUDB_IsSectionBreak(c)) {
            state->lastCharWasPageStyleBreak = c != 0xF502;
            break;
        }
        // A break on the run's last character needs no early exit, because the loop ends there
        // anyway.
        if (paragraphBreak && state->breakEveryParagraph && i + 1 < maxRange(run))
            break;
    }

    // Closing the group makes the reader drop the font, size and spacing set inside it. If the
    // state kept the inner values, the next run with the same font would write no \f and appear in
    // the font from before the group.
    if (highlighted) {
        call.buffer->closeGroup();
        state->font = fontBefore;
        state->fontTraits = traitsBefore;
        state->fontIndex = indexBefore;
        state->fontSize = sizeBefore;
        state->tracking = trackingBefore;
    }
    return consumed;
}

// Compares the run with the state property by property, writes the differences and records the new
// values. The state must match what the reader holds at this point in the buffer, otherwise a
// needed control word is left out. Font, size and tracking are left to writeFontChange, as they
// can change within a run.
void VXRTFExporter::writeRunFormatting(const RunContext& run, const VXRTFBodyCall& call, VXRTFExporterState* state)
{
    VXRTFBuffer* buffer = call.buffer;
    writeLanguage(run, buffer, state);
    // Underline and strike-through.
    const bool thick = run.thickLine();
    if (run.lineType != state->lineType || run.lineStroke != state->lineStrokeType || thick != state->lineStrokeIsThick) {
        endLine(buffer, state->lineType);
        startLine(buffer, run.lineType, run.lineStroke, thick);
    }
    if (run.lineColor && !VXObjectsOrNilsEqual(run.lineColor, state->lineStrokeColor.get()))
        buffer->writeTagParameter("ulc", getColorNumber(run.lineColor));
    state->lineType = run.lineType;
    state->lineStrokeType = run.lineStroke;
    state->lineStrokeIsThick = thick;
    state->lineStrokeColor = pf::Ref<VXColor>(run.lineColor);

    // A run without a colour counts as black, so it still writes \cf after a red run. The
    // colorWritten flag makes the first run write its colour even if it equals the state's
    // starting value.
    VXColor* color = run.color ? run.color : VXColor::blackColor();
    if (!state->colorWritten || !VXObjectsOrNilsEqual(color, state->color.get())) {
        buffer->writeTagParameter("cf", getColorNumber(color));
        state->color = pf::Ref<VXColor>(color);
        state->colorWritten = true;
    }
    if (!state->baselineShiftWritten || run.baselineShift != state->baselineShift) {
        buffer->writeTagParameter("up", VXRTFTruncated(std::round(run.baselineShift * 2)));
        state->baselineShift = run.baselineShift;
        state->baselineShiftWritten = true;
    }
    // The old position is cancelled before the new one is set, so going from superscript to
    // subscript writes \nosupersub and then \sub.
    if (run.supersub != state->supersub) {
        if (state->supersub == 1 || state->supersub == 2)
            buffer->writeTag("nosupersub");
        if (run.supersub == 1)
            buffer->writeTag("super");
        else if (run.supersub == 2)
            buffer->writeTag("sub");
        state->supersub = run.supersub;
    }
    if (run.caseType != state->caseType) {
        if (state->caseType == 1)
            buffer->writeTagParameter("caps", 0);
        else if (state->caseType == 2)
            buffer->writeTagParameter("scaps", 0);
        if (run.caseType == 1)
            buffer->writeTag("caps");
        else if (run.caseType == 2)
            buffer->writeTag("scaps");
        // Other case types write nothing and are stored as 0, so the next change does not try to
        // switch off capitals that were never switched on.
        state->caseType = run.caseType == 1 || run.caseType == 2 ? run.caseType : 0;
    }
}

void VXRTFExporter::writeLanguage(const RunContext& run, VXRTFBuffer* buffer, VXRTFExporterState* state) const
{
    // languageSeen tells a first run without a language from one that follows another such run.
    // Languages are compared by pointer; two objects for the same language only cost another
    // lookup, since the codes are compared as well before anything is written.
    if (state->languageSeen && run.language == state->language)
        return;
    if (exportLanguages_) {
        VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegateIfSet();
        int32_t code = delegate && run.language ? delegate->rtfLanguageCodeForLanguage(run.language) & 0xFFFF : 0;
        // Text without a code after text with one must not keep the code
        // before: it gets the neutral identifier, the reader's default.
        if (code == 0 && state->languageCode != 0)
            code = VXRTFNeutralLanguageCode;
        // Readers hold the identifier in 16 bits; the same one serves the
        // run's text whatever its script.
        if (code != 0 && code != state->languageCode)
            for (const char* word : {"lang", "langfe", "langnp"})
                buffer->writeTagParameter(word, code);
        state->languageCode = code;
    }
    state->language = run.language;
    state->languageSeen = true;
}

// Called before each character. It picks the font and size, then writes the font, traits, size and
// tracking that differ from the state, in that order because tracking depends on the size just
// settled.
void VXRTFExporter::writeFontChange(const RunContext& run, char16_t c, const VXRTFBodyCall& call,
                                    VXRTFExporterState* state)
{
    // With no font written yet, even a neutral character goes on, so that text starting with a
    // space still gets a font.
    if (isNeutral(c) && state->fontIndex >= 0)
        return;
    VXCharacterFont* font = run.mainFont;
    double size = run.mainSize;
    if (run.secondaryFont) {
        const bool inSecondaryScript = VXUDBGetCharacterScript(c) == run.secondaryScript;
        // A character of the second script takes the secondary font only if that font has a glyph
        // for it. Any other character takes it only if the main font has none. When neither font
        // can show the character, one of the second script stays in the main font and any other
        // goes to the secondary one.
        if (inSecondaryScript ? hasGlyph(run.secondaryFont, c) : !hasGlyph(run.mainFont, c)) {
            font = run.secondaryFont;
            size = run.secondarySize;
        }
    }
    VXRTFBuffer* buffer = call.buffer;
    if (font) {
        // Cocoa output tells fonts apart by the font object, other output by family name alone.
        // Regular and bold faces of one family then share a key and a \f number, and the
        // difference is written as \b or \i below.
        pf::Ref<pf::Object> key = produceCocoaRTF_ ? pf::Ref<pf::Object>(font)
                                                   : pf::Ref<pf::Object>(pf::String::make(font->familyName()));
        if (!VXObjectsOrNilsEqual(key.get(), state->font.get()) || state->fontIndex < 0) {
            const int32_t number = getFontNumber(font);
            if (state->fontIndex != number) {
                buffer->writeTagParameter("f", number);
                state->fontIndex = number;
            }
        }
        const uint32_t traits = font->fontTraits();
        // Bit 2 is bold and bit 1 is italic. Cocoa output leaves both words out, since its key
        // already stands for the exact face.
        if (!produceCocoaRTF_) {
            if ((traits & 2) != (state->fontTraits & 2)) {
                if (traits & 2)
                    buffer->writeTag("b");
                else
                    buffer->writeTagParameter("b", 0);
            }
            if ((traits & 1) != (state->fontTraits & 1)) {
                if (traits & 1)
                    buffer->writeTag("i");
                else
                    buffer->writeTagParameter("i", 0);
            }
        }
        state->fontTraits = traits;
        state->font = key;
    }
    if (size != state->fontSize) {
        // Half-points: 10.5 pt is \fs21.
        buffer->writeTagParameter("fs", VXRTFTruncated(size * 2));
        state->fontSize = size;
    }
    // Tracking is in thousandths of the font size, and a twip is a twentieth of a point: 50 at 12
    // pt gives 50 / 1000 * 12 * 20 = 12 twips. The same tracking therefore has to be written again
    // when the size changes.
    const int64_t twips = run.tracking == 0 ? 0 : VXRTFTruncated(std::round(double(run.tracking) / 1000.0 * state->fontSize * 20));
    if (twips != state->tracking) {
        // \expnd counts quarter-points, which are 5 twips each, so 12 twips give \expnd2 beside
        // the finer \expndtw12.
        buffer->writeTagParameter("expnd", twips / 5);
        buffer->writeTagParameter("expndtw", twips);
        state->tracking = twips;
    }
}

// Turns one character into text, a field or a break. Placeholders whose data is missing write
// nothing, yet writeCharacters still counts them as consumed.
void VXRTFExporter::writeCharacter(char16_t c, const pf::Dictionary* attributes, const VXRTFBodyCall& call,
                                   VXRTFExporterState* state)
{
    VXRTFBuffer* buffer = call.buffer;
    // The codes count downward: 0xF7FF is variable 0 and 0xF7EC is variable 19. The variable's
    // present text is written, not a field, so it does not change later in the reader.
    if (c >= 0xF7EC && c <= 0xF7FF) {
        if (call.variableProvider)
            buffer->writeUnicodeString(call.variableProvider->getVariableStringWithIndex(0xF7FF - c));
        return;
    }
    switch (c) {
    case 0xF800: writeField(buffer, QStringLiteral(" PAGE ")); return;
    case 0xF6FF: writeField(buffer, QStringLiteral(" NUMPAGES ")); return;
    case 0xF700:
        if (auto* shown = pf::as<pf::String>(attributes ? attributes->objectForKey(kInlineStringGlyphKey) : nullptr))
            buffer->writeUnicodeString(shown->value());
        return;
    case 0xF500:
        buffer->openGroup();
        buffer->writeTag(state->paragraphDirection && state->paragraphDirection->isRTL() ? "rtlmark" : "ltrmark");
        buffer->appendString(" ");
        buffer->closeGroup();
        return;
    case 0xF6FC: {
        auto* date = pf::as<VXInlineDate>(attributes ? attributes->objectForKey(kInlineDateKey) : nullptr);
        if (!date)
            return;
        // Type 0 shows the moment of export, type 1 the creation date and type 2 the opening date.
        // Without a provider, all types show the moment of export; with one, an unknown type
        // writes nothing.
        QDateTime when = QDateTime::currentDateTime();
        if (call.variableProvider) {
            if (date->dateType() == 1)
                when = call.variableProvider->creationDate();
            else if (date->dateType() == 2)
                when = call.variableProvider->openingDate();
            else if (date->dateType() != 0)
                return;
        }
        buffer->writeUnicodeString(date->getStringForDate(when));
        return;
    }
    default: break;
    }
    // Section, page and column breaks also end their paragraph, so \par comes first and the break
    // word follows. A form feed gives \par\page. Characters for which VXUDB_IsEOT holds get no
    // \par and are written like ordinary ones.
    if (VXUDBCharacterIsParagraphBreak(c) && !VXUDB_IsEOT(c)) {
        buffer->writeTag("par");
        if (c == 0xF501 || c == 0xF502)
            buffer->writeTag("sect");
        else if (c == 0x000C)
            buffer->writeTag("page");
        else if (c == 0xF503)
            buffer->writeTag("column");
        return;
    }
    buffer->writeUnicodeCharacter(c);
}
