/*
 * Turns RTF parser events, that is groups, control words, characters and binary data, into
 * attributed text. currState_ holds the formatting, output and table state of the open group;
 * pushGroup saves it, and popGroup restores it and passes a finished destination to closedGroup.
 * Control words change that state, while characters go through pushUnicode, where outputType
 * decides whether they feed a table, a string or styled text. A header word has to set isParsing_
 * before text arrives. finishedParsing follows the last event, and buildStyles then works on the
 * finished text.
 */
#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"

#include "attributes/styles/VXArrayBasedStyleEnvironment.h"
#include "rtf/rtfimport/VXRTFKeyword.h"
#include "document/package/VXShowingBounds.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXNoncharacters.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXImportedHeadings.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXOverrideCleanup.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/ranges/VXParagraphRanges.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

[[noreturn]] void raiseRTFInvalid(const QString& reason) { throw pf::Exception(VXRTFInvalid, reason); }

pf::Ref<pf::Object> lineType(int32_t value) { return pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(value)); }
pf::Ref<pf::Object> strokeType(int32_t value) { return pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(value)); }

} // namespace

// The order of the steps matters: makeDefaultStyles needs the style context, and defaultAttributes
// needs both the default styles and defaultTextLanguage_, so the first state can take its
// attributes only after all three are in place.
VXRTFIDocumentBuilder::VXRTFIDocumentBuilder(VXStyleContext* styleContext, VXTextLanguage* languageOverride)
    : styleContext_(styleContext), languageOverride_(languageOverride)
{
    if (!styleContext_) {
        // styleContext_ is a plain pointer, so the environment made here is held in
        // ownEnvironment_ for as long as the builder uses it.
        ownEnvironment_ = VXArrayBasedStyleEnvironment::initWithStyleArray(nullptr);
        styleContext_ = ownEnvironment_.get();
    }
    styleContext_->setStyleMatchingMethod(2);
    if (VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegate())
        defaultTextLanguage_ = delegate->defaultLanguage();
    if (!defaultTextLanguage_)
        defaultTextLanguage_ = pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage());
    makeDefaultStyles();
    mainOutput_ = std::make_shared<VXRTFIOutput>(VXRTFIOutput::Kind::Text);
    currState_.output = mainOutput_;
    // Output type 1 is the main text. Other types stand for destinations, and type 0 means that
    // everything in the group is dropped.
    currState_.outputType = 1;
    currState_.setAttributes(defaultAttributes().get());
    defaultFont_ = VXCharacterFont::characterFontWithFamilyFace(VXDefaultFontFamily, QStringLiteral("Regular"));
    tableOfFonts_.setFontNumber(0);
    tableOfFonts_.setFontEncoding(3);
}

VXRTFIDocumentBuilder::~VXRTFIDocumentBuilder() = default;

void VXRTFIDocumentBuilder::setNoteStreamContextForceMatchNoteStreams(VXNoteStreamContext* context, bool forceMatch)
{
    noteStreamContext_ = context;
    forceMatchNoteStreams_ = forceMatch;
}

void VXRTFIDocumentBuilder::setDefaultAuthorNameColor(const QString& name, VXAuthorColor* color)
{
    defaultAuthorName_ = name;
    defaultAuthorColor_ = pf::Ref<VXAuthorColor>(color);
}

bool VXRTFIDocumentBuilder::checkPostscriptNames() const
{
    if (tarsinRTFFlag_ && checkPostscriptNamesIfTarsinRTF_)
        return true;
    return cocoaRTFFlag_;
}

// ---- default styles ----

void VXRTFIDocumentBuilder::makeDefaultStyles()
{
    // The document's own default styles, registered in the context so the
    // imported text and the document share them.
    auto registered = [this](VXStyle* style) -> pf::Ref<VXStyle> {
        // Where the context already has a matching style, that object is used in place of the one
        // passed in; a null match falls back to the style itself.
        pf::Ref<VXStyle> match = styleContext_->matchStyleAndRegisterInContext(style);
        return match ? match : pf::Ref<VXStyle>(style);
    };
    defaultCharacterStyle_ = pf::dynamicCast<VXCharacterStyle>(registered(VXCharacterStyle::defaultCharacterStyle()));
    defaultParagraphStyle_ = pf::dynamicCast<VXParagraphStyle>(registered(VXParagraphStyle::defaultParagraphStyle()));
    defaultSectionStyle_ = pf::dynamicCast<VXSectionStyle>(registered(VXSectionStyle::defaultSectionStyle()));
    defaultPageStyle_ = pf::dynamicCast<VXPageStyle>(registered(VXPageStyle::defaultPageStyle()));
}

pf::Ref<pf::Dictionary> VXRTFIDocumentBuilder::defaultCharacterAttributes() const
{
    return pf::Dictionary::withStringKeys({{kCharacterStyleKey, defaultCharacterStyle_}});
}

pf::Ref<pf::Dictionary> VXRTFIDocumentBuilder::defaultParagraphAttributes() const
{
    return pf::Dictionary::withStringKeys({
        {xml_paragraph_style, defaultParagraphStyle_},
        {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
        {xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(0))},
        {xml_margins, VXParagraphMargins::margins()},
        {xml_space_above, VXFloat::initWithNumber(0)},
        {xml_space_below, VXFloat::initWithNumber(0)},
        {xml_line_spacing, VXLineSpacing::initWithMethodNumber(0, 1)},
    });
}

pf::Ref<pf::Dictionary> VXRTFIDocumentBuilder::defaultAttributes() const
{
    // Built anew on each call, so a default language read from the header after construction takes
    // effect at the next reset. An override language given to the constructor wins over it.
    auto attributes = defaultCharacterAttributes()->mutableCopy();
    attributes->addEntriesFromDictionary(defaultParagraphAttributes().get());
    attributes->setObjectForKey(languageOverride_ ? languageOverride_ : defaultTextLanguage_, kTextLanguageKey);
    return attributes;
}

// ---- groups ----

void VXRTFIDocumentBuilder::pushState()
{
    stateStack_.push_back(currState_);
    // The copy shares the dictionary until it changes it.
    currState_.attributesShared_ = true;
    remainingCharactersToSkip_ = 0;
    if (ignoreNextGroup_)
        currState_.setOutputType(nullptr, 0);
    ignoreNextGroup_ = false;
    waitingForDestination_ = false;
}

void VXRTFIDocumentBuilder::pushGroup() { pushState(); }

void VXRTFIDocumentBuilder::popGroup() { popState(); }

void VXRTFIDocumentBuilder::popState()
{
    // A closing brace without an opening one ends the import with an exception, before back()
    // would be called on an empty stack.
    if (stateStack_.empty())
        raiseRTFInvalid(QStringLiteral("nestingLevel underflow"));
    // The closing state is moved out before the saved one takes its place, because both the table
    // fields below and closedGroup need it.
    VXRTFIBuilderState closed = std::move(currState_);
    currState_ = std::move(stateStack_.back());
    stateStack_.pop_back();
    // The restored formatting differs from what the last character used, so the attributes are
    // marked as changed and the resolved dictionary is dropped.
    currState_.attributesChangedFlag = true;
    currState_.resolved_ = nullptr;
    remainingCharactersToSkip_ = 0;
    waitingForDestination_ = false;
    // A group inside the same kind of output is only a formatting scope: its fonts and styles end
    // with it, but rows, cells and borders begun in it go on. For example, a row defined inside
    // braces in the body is still open after the brace. When the types differ, the outer table
    // state stays as it was saved, and the closed group is handled as a finished destination.
    if (closed.outputType == currState_.outputType) {
        currState_.tableState = closed.tableState;
        currState_.table = closed.table;
        currState_.tableCell = closed.tableCell;
        currState_.tableIsRTL = closed.tableIsRTL;
        currState_.tableRowLeftEdge = closed.tableRowLeftEdge;
        currState_.borders = closed.borders;
        return;
    }
    closedGroup(closed);
}

// Ends the state's text with U+0003 and returns a copy, or null when the output is not a text.
// With removeTerminatingParagraphBreak, "a\\r" becomes "a" and U+0003; without it the mark is
// added after the "\\r". The state's own text is changed too, so a second call would add a second
// mark.
pf::Ref<pf::AttributedString> VXRTFIDocumentBuilder::terminatedText(VXRTFIBuilderState& state,
                                                                    bool removeTerminatingParagraphBreak)
{
    if (!state.output || state.output->kind() != VXRTFIOutput::Kind::Text)
        return nullptr;
    pf::MutableAttributedString* text = state.output->text();
    const uint64_t length = text->length();
    if (length == 0) {
        // An empty text has no neighbour to take attributes from, so its end mark is given the
        // resolved ones.
        text->appendStringWithAttributes(QString(QChar(0x0003)),
                                         state.resolvedAttributesDefaultEncodingFrameWidth(defaultFont_.get(),
                                                                                           defaultFontEncoding_, columnWidth_));
    } else if (removeTerminatingParagraphBreak && text->characterAtIndex(length - 1) == QChar(0x000D)) {
        text->replaceCharactersInRangeWithString(pf::makeRange(length - 1, 1), QString(QChar(0x0003)));
    } else {
        text->replaceCharactersInRangeWithString(pf::makeRange(length, 0), QString(QChar(0x0003)));
    }
    return pf::dynamicCast<pf::AttributedString>(text->copy());
}

// ---- characters ----

pf::Ref<pf::Dictionary> VXRTFIDocumentBuilder::resolvedAttributes()
{
    return currState_.resolvedAttributesDefaultEncodingFrameWidth(defaultFont_.get(), defaultFontEncoding_, columnWidth_);
}

// Character 0 runs the work in pushUnicode that waits for the next character, such as opening a
// cell, ending a table or writing a list label, without appending a character itself. Callers use
// it before they switch to another output.
void VXRTFIDocumentBuilder::flushPendingStuff() { pushUnicode(0, nullptr, nullptr, false); }

// Counts UTF-16 units, so a surrogate pair counts as two. A paragraph mark sets the paragraph
// count back to 0, while the total runs on across the body, notes and the other styled texts.
void VXRTFIDocumentBuilder::countAgainstShowingBounds(char16_t character)
{
    paragraphCharacters_ = character == u'\r' ? 0 : paragraphCharacters_ + 1;
    if (paragraphCharacters_ > VXShowingMaximumParagraphLength)
        raiseRTFInvalid(VXTooLargeToOpenReason(VXParagraphLengthBeyondShowingBounds()));
    if (++textCharacters_ > VXShowingMaximumTextLength)
        raiseRTFInvalid(VXTooLargeToOpenReason(VXTextLengthBeyondShowingBounds()));
}

// The log entry is written once per builder, however many characters are replaced. highSurrogate_
// has to be 0 on entry, or pushUnicode would come back here for the same surrogate.
void VXRTFIDocumentBuilder::pushReplacementCharacter()
{
    if (!loggedReplacement_)
        VXLog_imp(1, "RTF import: a noncharacter or an unpaired surrogate was replaced with U+FFFD");
    loggedReplacement_ = true;
    pushUnicode(QChar::ReplacementCharacter, nullptr, nullptr, false);
}

void VXRTFIDocumentBuilder::pushUnicodeWordUnit(char16_t unit)
{
    if (highSurrogate_) {
        // Cleared before anything is pushed, because pushUnicode takes a surrogate that is still
        // set for an unpaired one.
        const char16_t high = std::exchange(highSurrogate_, char16_t(0));
        if (QChar::isLowSurrogate(unit)) {
            if (VXIsNoncharacter(QChar::surrogateToUcs4(high, unit)))
                return pushReplacementCharacter();
            pushUnicode(high, nullptr, nullptr, false);
            pushUnicode(unit, nullptr, nullptr, false);
            return;
        }
        // The held half had no partner. Only that half is replaced, and the present unit is then
        // judged on its own, since it may itself start a new pair.
        pushReplacementCharacter();
    }
    if (QChar::isHighSurrogate(unit)) {
        highSurrogate_ = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit) || VXIsNoncharacter(unit))
        return pushReplacementCharacter();
    pushUnicode(unit, nullptr, nullptr, true);
}

// The one way into all outputs. Table-like destinations consume the character in the switch and
// return; styled text goes on to the table, list and page break work, which has to be done before
// the character is appended. raw is a ready piece of text that is appended as it stands, and
// character 0 does the waiting work only.
void VXRTFIDocumentBuilder::pushUnicode(char16_t character, const QString* inlineKey, const pf::Ref<pf::Object>& inlineValue,
                                        bool symbolConversion, const pf::AttributedString* raw)
{
    // A high surrogate of a "\\u" word followed by anything but its low half.
    if (highSurrogate_ && (character || raw)) {
        highSurrogate_ = 0;
        pushReplacementCharacter();
    }
    if (waitingForDestination_)
        VXLog_imp(1, "character pushed while waiting for destination");
    const int32_t type = currState_.outputType;
    // Dropped groups leave before the header check below, so text in them raises no error even
    // when no header word has been read.
    if (type == 0)
        return;
    // isParsing_ is set by the header word in keywordDispatchParameterParameterUsed. Text or a
    // flush that comes earlier means that the input does not start as RTF.
    if (!isParsing_)
        raiseRTFInvalid(QStringLiteral("File is not a valid RTF file"));
    VXRTFIOutput* output = currState_.output.get();
    switch (type) {
    // These destinations collect plain characters without attributes.
    case 27: case 28: case 29: case 31: case 32:
        if (output && !raw && character)
            output->appendCharacter(character, nullptr);
        return;
    case 4:
        if (raw || !character)
            return;
        // The semicolon ends a font entry. The name has to be set before buildFont, and number,
        // encoding and type then go back to their starting values so that the next entry inherits
        // nothing.
        if (character == u';') {
            tableOfFonts_.setFontName(fontName_);
            tableOfFonts_.buildFont();
            fontName_.clear();
            tableOfFonts_.setFontNumber(0);
            tableOfFonts_.setFontEncoding(encoding_);
            // Characters past 256 are dropped, which keeps a font table without semicolons from
            // growing the name without end.
            tableOfFonts_.setFontType(0);
        } else if (fontName_.size() < 256) {
            fontName_.append(QChar(character));
        }
        return;
    case 5:
        if (output && character && !raw)
            output->hex().appendHexDigitToBinaryBuffer(char(character));
        return;
    // Stray characters between the words of the list tables carry nothing.
    case 40: case 41: return;
    case 42:
        if (!raw && character && levelText_.size() < 256)
            levelText_.append(QChar(character));
        return;
    case 43:
        if (!raw && character)
            styleSheet_.addNameCharacter(QChar(character));
        return;
    case 7:
        // Each semicolon closes one colour, and its position is the index that colorAt takes. A
        // table that starts with a bare ";" therefore gets black at index 0, since the components
        // start at 0. From 65536 entries on, colours are no longer stored.
        if (character == u';') {
            if (colorTable_.size() < 65536)
                colorTable_.push_back(VXColor::colorWithRedGreenBlueAlpha(red_, green_, blue_, 1));
            red_ = green_ = blue_ = 0;
        }
        return;
    case 8:
        if (!output || raw || !character)
            return;
        // An author name ends at the semicolon; the string is then emptied for the next name, and
        // longer names are cut at 1024 characters.
        if (character == u';') {
            addAuthorWithName(output->string());
            output->string().clear();
        } else if (output->string().size() < 1024) {
            output->appendCharacter(character, nullptr);
        }
        return;
    default:
        break;
    }

    // Symbol fonts put their 8-bit codes at U+F000 and above. U+F0B7, for example, gives byte
    // 0xB7, which is converted with encoding 22. If that does not give exactly one unit, the
    // character stays as it is.
    if (symbolConversion && character >= 0xF000 && character <= 0xF0FF) {
        const uint8_t byte = uint8_t(character & 0xFF);
        char16_t converted[4];
        if (VXConvertFrom8BitToUnicode(22, &byte, 1, converted, 4) == 1)
            character = converted[0];
    }
    // Table bookkeeping: the first character after a row definition or a
    // cell mark starts a cell; one after a row mark ends the table.
    if (currState_.tableState == 1 || currState_.tableState == 2) {
        paragraphCharacters_ = 0;   // a cell is a text of its own
        currState_.tableCell = pf::MutableAttributedString::create();
        currState_.tableState = 3;
    } else if (currState_.tableState == 4) {
        // The finished table goes out first, then a paragraph mark to separate it from the text
        // that follows. That mark must not carry the row group key, and length() - 1 is a valid
        // index because the mark was just appended.
        flushTable();
        if (output && output->kind() == VXRTFIOutput::Kind::Text) {
            output->appendCharacter(u'\r', resolvedAttributes());
            pf::MutableAttributedString* text = output->text();
            text->removeAttributeRange(kInlineTableRowGroupKey, pf::makeRange(text->length() - 1, 1));
        }
        currState_.tableState = 0;
        // Makes the character that ended the table resolve its attributes anew.
        currState_.attributesChangedFlag = true;
    }
    // Inside an open cell the text goes to the cell and not to the output, except for type 26,
    // which keeps writing to its own output.
    pf::MutableAttributedString* cellTarget =
        currState_.tableState == 3 && type != 26 ? currState_.tableCell.get() : nullptr;
    if (!cellTarget && !output)
        return;
    pf::Ref<pf::Dictionary> attributes = resolvedAttributes();
    auto append = [&](const pf::AttributedString* piece) {
        if (cellTarget)
            cellTarget->appendAttributedString(piece);
        else
            output->appendAttributedString(piece);
    };
    if (type == 1 && character != 0) {
        // A paragraph of a list without a label of its own gets the list's.
        if (atParagraphStart_ && paragraphListOverride_ > 0 && character != 0x0003) {
            // The label is fetched before the test for one given by the document, so nextLabel is
            // called once for each list paragraph in either case. A label of the document's own
            // wins.
            const QString label = listTable_.nextLabel(paragraphListOverride_, paragraphListLevel_);
            if (!label.isEmpty() && !(pendingListText_ && pendingListText_->length() > 0))
                pendingListText_ = pf::MutableAttributedString::create(label, attributes);
        }
        // A paragraph mark or an end mark makes the next character the first of a paragraph.
        atParagraphStart_ = character == u'\r' || character == 0x0003;
    }
    // This comes before the list label, so that the break stands ahead of the label and not
    // between label and text. In a cell the request waits for the first character outside it.
    if (pageBreakBeforeParagraph_ && character != 0 && type == 1 && !cellTarget) {
        pageBreakBeforeParagraph_ = false;
        if (output->length() > 0)
            output->appendCharacter(u'\f', attributes);
    }
    if (pendingListText_ && pendingListText_->length() > 0) {
        // Taken off the member before it is appended, so that the label is written once.
        pf::Ref<pf::MutableAttributedString> list = pendingListText_;
        pendingListText_ = nullptr;
        // The label gets the paragraph attributes of the text it precedes, so that the whole
        // paragraph agrees on them; its character attributes stay its own.
        pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphRangingAttributes(attributes.get());
        const pf::Range whole = pf::makeRange(0, list->length());
        if (paragraph)
            list->addAttributesRange(paragraph.get(), whole);
        append(list.get());
        currState_.attributesChangedFlag = true;
    }
    // Ready pieces skip the bounds count and the inline key below.
    if (raw) {
        append(raw);
        return;
    }
    // The waiting work is done and there is nothing to append. The attributes are marked as
    // changed for the character that comes next.
    if (character == 0) {
        currState_.attributesChangedFlag = true;
        return;
    }
    countAgainstShowingBounds(character);
    // The extra attribute goes into a copy, so it covers this one character. The changed flag
    // keeps the next character from continuing with it.
    if (inlineKey) {
        auto withInline = attributes->mutableCopy();
        withInline->setObjectForKey(inlineValue, *inlineKey);
        append(pf::AttributedString::create(QString(QChar(character)), withInline).get());
        currState_.attributesChangedFlag = true;
        return;
    }
    if (cellTarget) {
        cellTarget->appendStringWithAttributes(QString(QChar(character)), attributes);
    } else {
        output->appendCharacter(character, attributes);
    }
    // Reached only by a plain character: the state's attributes are now those of the text just
    // written.
    currState_.attributesChangedFlag = false;
}

// 0xFFFF in forcedEncoding_ means that no encoding is forced, and the one of the current group is
// used. The loop tests the buffer size as well as the count, so it stays within the buffer
// whatever count the conversion reports.
void VXRTFIDocumentBuilder::decodeBytes(const char* bytes, size_t length)
{
    const uint32_t encoding = forcedEncoding_ != 0xFFFF ? uint32_t(forcedEncoding_) : currState_.currEncoding;
    std::vector<char16_t> units(length * 2 + 4);
    const size_t count = VXConvertFrom8BitToUnicode(encoding, reinterpret_cast<const uint8_t*>(bytes), length, units.data(),
                                                    units.size());
    for (size_t i = 0; i < count && i < units.size(); ++i)
        pushUnicode(units[i], nullptr, nullptr, true);
}

void VXRTFIDocumentBuilder::pushRTFCharactersLength(const char* bytes, size_t length)
{
    const int32_t type = currState_.outputType;
    if (type == 0)
        return;
    if (type == 5) {
        if (currState_.output)
            for (size_t i = 0; i < length; ++i)
                currState_.output->hex().appendHexDigitToBinaryBuffer(bytes[i]);
        return;
    }
    while (remainingCharactersToSkip_ > 0 && length > 0) {
        --remainingCharactersToSkip_;
        ++bytes;
        --length;
    }
    // A level's text holds its number places as bytes below 9, byte 0
    // among them: taken as they are.
    if (type == 42) {
        for (size_t i = 0; i < length && levelText_.size() < 256; ++i)
            levelText_.append(QChar(char16_t(uint8_t(bytes[i]))));
        return;
    }
    if (type == 43) {
        for (size_t i = 0; i < length; ++i)
            styleSheet_.addNameCharacter(QChar(char16_t(uint8_t(bytes[i]))));
        return;
    }
    if (type == 40 || type == 41)
        return;
    if (length > 0)
        decodeBytes(bytes, length);
}

void VXRTFIDocumentBuilder::setBinaryBufferLength(const char* bytes, size_t length)
{
    // Binary data counts only as the content of a picture; elsewhere it is ignored.
    if (currState_.outputType == 5 && currState_.output)
        currState_.output->hex().setBinaryBufferLength(bytes, length);
}

void VXRTFIDocumentBuilder::finishedParsing()
{
    // A table is normally written when the next character after its last row arrives. A text that
    // ends with the row has no such character, so the table and its separating paragraph mark are
    // written here.
    if (currState_.tableState != 0 && currState_.table && !currState_.table->rows.empty()) {
        flushTable();
        currState_.tableState = 0;
        mainOutput_->appendCharacter(u'\r', resolvedAttributes());
        pf::MutableAttributedString* text = mainOutput_->text();
        text->removeAttributeRange(kInlineTableRowGroupKey, pf::makeRange(text->length() - 1, 1));
    }
    // A destination word outside every group leaves the outermost state
    // writing elsewhere, and a row left open would take the end into a cell;
    // the main text still gets its end.
    if (currState_.outputType != 1 && stateStack_.empty())
        currState_.setOutputType(mainOutput_, 1);
    currState_.tableState = 0;
    terminateSection(true);
    flushPageRange(true);
    // Tested after the main text has got its end. Any group still open then fails the import.
    if (!stateStack_.empty())
        raiseRTFInvalid(QStringLiteral("unmatched brace"));
}

// Turns formatting into character styles, first in the body and then in the headers and footers,
// and removes overrides that repeat their style last, once the styles are settled.
void VXRTFIDocumentBuilder::buildStyles(VXOperationProgressNotifier* notifier)
{
    consolidateToStylesWithContextProgressNotifier(text(), styleContext_, notifier);
    // Headers and footers take character styles as the body does: each text
    // once, however many page ranges show it.
    pf::MutableAttributedString* body = text();
    for (const char* part : {"odd", "even", "firstPage"})
        for (const char* which : {"Header", "Footer"}) {
            // Gives six keys, from "oddHeaderTextOverride" to "firstPageFooterTextOverride".
            const QString key = QString::fromLatin1(part) + QString::fromLatin1(which) + QStringLiteral("TextOverride");
            // Keyed by object and not by content: ranges that share one header object go on
            // sharing one converted copy. The body still holds the originals while the map is in
            // use, so a key cannot come to stand for another object.
            std::map<const pf::Object*, pf::Ref<pf::Object>> consolidated;
            // The changes are collected first and made after the enumeration, which must not have
            // its attributes altered while it runs.
            std::vector<std::pair<pf::Range, pf::Ref<pf::Object>>> replaced;
            body->enumerateAttributeInRangeOptionsUsingBlock(
                key, pf::makeRange(0, body->length()), 0, [&](pf::Object* value, pf::Range range, bool*) {
                    auto* hooter = pf::as<pf::AttributedString>(value);
                    if (!hooter)
                        return;
                    pf::Ref<pf::Object>& made = consolidated[hooter];
                    if (!made) {
                        pf::Ref<pf::MutableAttributedString> copy = hooter->mutableCopy();
                        consolidateToStylesWithContextProgressNotifier(copy.get(), styleContext_, nullptr);
                        made = copy;
                    }
                    replaced.emplace_back(range, made);
                });
            for (const auto& [range, hooter] : replaced)
                body->addAttributeValueRange(key, hooter, range);
        }
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(text(), true, true, true,
                                                                                              notifier);
}

// Footnotes come first. When both kinds use the same stream it is listed once, and streams that
// were never made are left out.
std::vector<pf::Ref<VXNoteStream>> VXRTFIDocumentBuilder::noteStreams() const
{
    std::vector<pf::Ref<VXNoteStream>> streams;
    if (footnoteStream_)
        streams.push_back(footnoteStream_);
    if (endnoteStream_ && endnoteStream_ != footnoteStream_)
        streams.push_back(endnoteStream_);
    return streams;
}

// ---- control words ----

// The words of the list tables, and the list words of a paragraph; true
// when the word is taken.
bool VXRTFIDocumentBuilder::listTableWord(const char* word, int32_t n)
{
    const auto is = [word](const char* other) { return std::strcmp(word, other) == 0; };
    // A reference into currState_, so it also shows the type that setOutputType has just set.
    int32_t& type = currState_.outputType;
    // Taken here, before the general handling of "\\*", which drops the group of a destination
    // that the keyword table does not know. List definitions are then read as type 40 and
    // overrides as type 41.
    if (waitingForDestination_ && (is("listtable") || is("listoverridetable"))) {
        waitingForDestination_ = false;
        currState_.setOutputType(nullptr, is("listtable") ? 40 : 41);
        return true;
    }
    if (type == 40) {
        if (is("list")) listTable_.beginList();
        else if (is("listlevel")) listTable_.beginLevel();
        else if (is("levelnfc") || is("levelnfcn")) listTable_.setLevelNumberFormat(n);
        else if (is("levelstartat")) listTable_.setLevelStart(n);
        else if (is("levelfollow")) listTable_.setLevelFollow(n);
        else if (is("listid")) listTable_.setListID(n);
        else if (is("leveltext")) {
            // Type 42 sends the characters that follow to levelText_. It ends with the group, when
            // popState brings back type 40.
            levelText_.clear();
            currState_.setOutputType(nullptr, 42);
        } else if (is("levelnumbers") || is("listname")) {
            // The content of these groups is not used, so it is dropped up to their closing brace.
            currState_.setOutputType(nullptr, 0);
        } else {
            // Words not known here go on to the style sheet and the keyword table.
            return false;
        }
        return true;
    }
    if (type == 41) {
        if (is("listoverride")) listTable_.beginOverride();
        else if (is("listid")) listTable_.setOverrideListID(n);
        else if (is("ls")) listTable_.setOverrideNumber(n);
        else return false;
        return true;
    }
    if (type == 1) {
        // The list settings are cleared, but the word is not taken: styleSheetWord and
        // paragraphFormatWord have their own values to reset on "\\pard".
        if (is("pard")) {
            paragraphListOverride_ = 0;
            paragraphListLevel_ = 0;
        } else if (is("ls")) {
            paragraphListOverride_ = n;
            return true;
        } else if (is("ilvl")) {
            paragraphListLevel_ = n;
            return true;
        }
    }
    return false;
}

// The style sheet's words, and the style and outline level of a
// paragraph; true when the word is taken.
bool VXRTFIDocumentBuilder::styleSheetWord(const char* word, int32_t n)
{
    const auto is = [word](const char* other) { return std::strcmp(word, other) == 0; };
    // Type 43 sends names to styleSheet_ and lasts until the group closes. No "\\*" is needed
    // before this word.
    if (is("stylesheet")) {
        currState_.setOutputType(nullptr, 43);
        return true;
    }
    if (currState_.outputType == 43) {
        waitingForDestination_ = false;   // "\\*\\cs" entries too
        // An entry such as "{\\s1\\outlinelevel0 heading 1;}" begins style 1 and gives it level 0;
        // its name arrives as characters through addNameCharacter.
        if (is("s"))
            styleSheet_.beginParagraphStyle(n);
        else if (is("cs") || is("ds") || is("ts"))
            styleSheet_.beginOtherStyle();
        else if (is("outlinelevel"))
            styleSheet_.setOutlineLevel(n);
        return true;   // nothing else of a style is kept
    }
    if (is("s")) {
        // Outside the style sheet the word picks the style of the current paragraph, which matters
        // here only for the outline level recorded for it.
        paragraphStyleNumber_ = n;
        applyParagraphOutlineLevel();
        return true;
    }
    if (is("outlinelevel")) {
        paragraphOutlineLevel_ = n;
        applyParagraphOutlineLevel();
        return true;
    }
    // The level goes to -1 and not 0, because 0 is the highest heading level. The word is left for
    // paragraphFormatWord, which resets the formatting.
    if (is("pard")) {
        paragraphStyleNumber_ = 0;
        paragraphOutlineLevel_ = -1;
    }
    return false;
}

void VXRTFIDocumentBuilder::applyParagraphOutlineLevel()
{
    // A heading is a paragraph of the heading style of its level, as other
    // programs' documents hold headings; its own words still format it.
    int32_t level = paragraphOutlineLevel_ >= 0 && paragraphOutlineLevel_ <= 8 ? paragraphOutlineLevel_
                                                                               : styleSheet_.outlineLevelOfStyle(paragraphStyleNumber_);
    // Neither the paragraph nor its style is a heading, so the paragraph style stays what it was.
    // Past this point the level lies between 0 and 8 and can index headingStyles_.
    if (level < 0 || level > 8)
        return;
    // Each level's style is made at its first use and then shared. Level 0 gives "Heading 1" and
    // level 8 gives "Heading 9".
    pf::Ref<VXParagraphStyle>& style = headingStyles_[size_t(level)];
    if (!style) {
        auto made = pf::dynamicCast<VXParagraphStyle>(defaultParagraphStyle_->copyStyle(true));
        made->setStyleName(QStringLiteral("Heading %1").arg(level + 1));
        pf::Ref<VXStyle> match = styleContext_->matchStyleAndRegisterInContext(made.get());
        // The style that the context returns has to be the one kept, because
        // makeHeadingsAutotitles later finds headings by comparing style pointers.
        style = match ? pf::dynamicCast<VXParagraphStyle>(match) : made;
    }
    currState_.setAttributeForKey(style, xml_paragraph_style);
}

// Works in two passes: it first collects the paragraphs whose style is one of headingStyles_, then
// changes them. Without a configuration or a main text nothing is done.
void VXRTFIDocumentBuilder::makeHeadingsAutotitles(VXAutotitleConfiguration* configuration)
{
    pf::MutableAttributedString* text = mainOutput_->text();
    if (!configuration || !text)
        return;
    struct Heading {
        pf::Range paragraph;
        int32_t level;
    };
    std::vector<Heading> headings;
    for (uint64_t offset = 0; offset < text->length();) {
        const pf::Range paragraph = rangeOfParagraphAtOffset(text, offset);
        // The style at the paragraph's first character stands for the whole paragraph.
        auto* style = text->attributeAtIndex(xml_paragraph_style, offset, nullptr);
        for (size_t level = 0; level < headingStyles_.size(); ++level)
            if (headingStyles_[level] && style == headingStyles_[level].get())
                headings.push_back({paragraph, int32_t(level)});
        // Moves on by at least one character, so that an empty range cannot keep the loop in
        // place.
        offset = std::max(maxRange(paragraph), offset + 1);
    }
    // From the end, so that the ranges before stay where they were found.
    VXImportedHeadingStreams streams(configuration);
    for (auto heading = headings.rbegin(); heading != headings.rend(); ++heading)
        static_cast<void>(VXMakeHeadingOfParagraph(text, heading->paragraph, streams.streamForLevel(heading->level)));
}

// Tries the word in a fixed order: list words, style words, the destination awaited after "\\*",
// words handled by name, and last the groups of the keyword table. The used flag tells whether the
// word had a number, which is how "\\b" differs from "\\b0". Words that no step knows are ignored.
void VXRTFIDocumentBuilder::keywordDispatchParameterParameterUsed(const char* word, int32_t n, bool used)
{
    // Nothing in a dropped group is read, not even "\\*", until popState restores a state with an
    // output.
    if (currState_.outputType == 0)
        return;
    if (listTableWord(word, n) || styleSheetWord(word, n))
        return;
    const VXRTFKeyword* row = nullptr;
    if (waitingForDestination_) {
        waitingForDestination_ = false;
        row = VXRTFKeywordLookup(word);
        if (std::strcmp(word, "ud") != 0 && (!row || row->group != VXRTFGroupDestination)) {
            currState_.setOutputType(nullptr, 0);
            return;
        }
    }
    if (word[0] == '*' && word[1] == 0) {
        waitingForDestination_ = true;
        return;
    }
    if (std::strcmp(word, "uc") == 0) {
        // Part of the group's state, so a count set inside braces ends with them. A negative count
        // is taken as 0.
        currState_.skipAfterUnicode = std::max(0, n);
        return;
    }
    if (std::strcmp(word, "u") == 0) {
        // RTF writes values above 32767 as negative numbers: -10179 masked with 0xFFFF is 55357,
        // the high surrogate 0xD83D.
        pushUnicodeWordUnit(char16_t(uint32_t(n) & 0xFFFF));
        remainingCharactersToSkip_ = currState_.skipAfterUnicode;
        return;
    }
    if (std::strcmp(word, "upr") == 0) {
        ignoreNextGroup_ = true;
        return;
    }
    // A paragraph that starts a page: the break goes before its first
    // character, unless it is the text's first paragraph.
    if (std::strcmp(word, "pagebb") == 0) {
        // "\\pagebb" without a number asks for the break and "\\pagebb0" withdraws it. Outside the
        // main text the request is always off.
        pageBreakBeforeParagraph_ = currState_.outputType == 1 && (n != 0 || !used);
        return;
    }
    // A table nested in a cell is read as its cells' paragraphs in the
    // outer cell; the text that stands in for the nested table for readers
    // without nesting repeats what those paragraphs already hold.
    if (std::strcmp(word, "nestcell") == 0) {
        pushCharacter(u'\r');
        return;
    }
    if (std::strcmp(word, "nonesttables") == 0) {
        currState_.setOutputType(nullptr, 0);
        return;
    }
        // Merged cells: the words that start a merge need nothing; the cells
    // that continue one are marked for the edge that follows.
    if (std::strcmp(word, "clmrg") == 0 || std::strcmp(word, "clvmrg") == 0) {
        (word[2] == 'v' ? pendingCellMerge_.above : pendingCellMerge_.left) = true;
        return;
    }
        if (std::strcmp(word, "headery") == 0 || std::strcmp(word, "footery") == 0) {
        if (used)
            (word[0] == 'h' ? headerDistance_ : footerDistance_) = std::clamp(n, 0, 31680);
        return;
    }
        // The size a picture is meant to have, in twips, which its scale
    // applies to; without it the picture's own size in points serves.
    if (currState_.outputType == 5 && (std::strcmp(word, "picwgoal") == 0 || std::strcmp(word, "pichgoal") == 0)) {
        (word[3] == 'w' ? pictureGoalWidth_ : pictureGoalHeight_) = std::clamp(n, 0, 288000);
        return;
    }
    if (!row)
        row = VXRTFKeywordLookup(word);
    if (!row)
        return;
    switch (row->group) {
    case VXRTFGroupHeader:
        switch (row->value) {
        case 0: isParsing_ = true; break;
        // Both are set: encoding_ is what fonts and later resets start from, and currEncoding
        // decodes the bytes that follow in this group.
        case 1: encoding_ = VXConvertANSICodepageToEncodingValue(uint32_t(n)); currState_.currEncoding = encoding_; break;
        case 2: encoding_ = 1; currState_.currEncoding = encoding_; break;
        case 3: cocoaRTFFlag_ = true; break;
        case 4: tarsinRTFFlag_ = true; break;
        case 6:
            // An unknown code keeps the earlier default. Attributes already in the state are not
            // changed; the new language is taken up at the next reset.
            if (pf::Ref<VXTextLanguage> language = languageForRTFCode(n))
                defaultTextLanguage_ = language;
            break;
        default: break;
        }
        break;
    case VXRTFGroupDestination: destinationWord(row->value); break;
    case VXRTFGroupSpecialCharacter: pushCharacter(char16_t(uint16_t(row->value))); break;
    case VXRTFGroupTable:
    case VXRTFGroupCellBorder: tableWord(*row, n); break;
    case VXRTFGroupCharacterFormat: characterFormatWord(*row, n, used); break;
    case VXRTFGroupRevision: revisionWord(row->value, n); break;
    case VXRTFGroupShapePosition: {
        static const char* const kNames[] = {"shape left",   "shape right",
                                             "shape top",    "shape bottom",
                                             "shape wrap around type", "shape wrap around side type",
                                             "shape left from page", "shape top from page",
                                             "shape top from margin"};
        // Values 6 to 8 are flags and store "1" whatever the number. Values 0 to 3 are twips
        // turned into points, so 1440 is stored as "72", and 4 and 5 keep their number as it is.
        if (row->value >= 6 && row->value <= 8)
            shapeProperties_[QString::fromLatin1(kNames[row->value])] = QStringLiteral("1");
        else if (row->value >= 0 && row->value <= 5)
            shapeProperties_[QString::fromLatin1(kNames[row->value])] = row->value <= 3 ? QString::number(n / 20.0) : QString::number(n);
        break;
    }
    case VXRTFGroupColorComponent: {
        // Numbers outside 0 to 255 are brought to the nearest end, so 300 gives 1.0. The component
        // is kept until the next semicolon in the colour table uses it.
        const double component = std::clamp(n, 0, 255) / 255.0;
        (row->value == 0 ? red_ : row->value == 1 ? green_ : blue_) = component;
        break;
    }
    case VXRTFGroupParagraphFormat: paragraphFormatWord(*row, n, used); break;
    case VXRTFGroupPage: pageWord(row->value, n); break;
    case VXRTFGroupSection: sectionWord(*row, n, used); break;
    case VXRTFGroupFacingPages: documentHasFacingPages_ = true; break;
    case VXRTFGroupPicture: pictureWord(*row, n); break;
    case VXRTFGroupNotes: noteWord(*row, n); break;
    default: break;
    }
}

// Gives a text of its own, such as a note, a fresh start, so that it takes no formatting from the
// place where it is anchored. Clearing tableState keeps its characters out of the surrounding
// cell.
void VXRTFIDocumentBuilder::resetFormatting()
{
    currState_.tableState = 0;
    currState_.setAttributes(defaultAttributes().get());
    currState_.setUnresolvedFontEncoding(nullptr, encoding_);
    currState_.setBold(false);
    currState_.setItalic(false);
    currState_.resetTabs();
}

// Starts a destination by giving the current group a new output and type. popState later sees that
// the types differ and hands the group to closedGroup, while the outer table state comes back from
// the stack.
void VXRTFIDocumentBuilder::destinationWord(int16_t value)
{
    using Kind = VXRTFIOutput::Kind;
    auto fresh = [](Kind kind) { return std::make_shared<VXRTFIOutput>(kind); };
    switch (value) {
    case 0: currState_.setOutputType(nullptr, 0); break;
    case 2:
        // Has to come before the switch: a waiting list label or table belongs to the outer text
        // and would otherwise end up in the new one.
        flushPendingStuff();
        currState_.setOutputType(fresh(Kind::Text), 2);
        resetFormatting();
        break;
    case 3:
        // The endnote word only renames a footnote that is already open, so the text collected so
        // far stays in its output.
        if (currState_.outputType == 2)
            currState_.outputType = 3;
        else
            VXLog_imp(1, "endnote not preceeded by footnote keyword");
        break;
    case 4:
        currState_.setOutputType(fresh(Kind::String), 4);
        tableOfFonts_.setFontNumber(0);
        tableOfFonts_.setFontEncoding(encoding_);
        tableOfFonts_.setFontType(0);
        fontName_.clear();
        break;
    case 5:
        // As for notes, the outer text gets its waiting work first. The scale, crop and goal
        // values below are reset because a picture that does not state them must not inherit those
        // of the one before.
        flushPendingStuff();
        currState_.setOutputType(fresh(Kind::Hex), 5);
        currState_.tableState = 0;
        pictureType_ = 0;
        pictureXScale_ = pictureYScale_ = 100;
        pictureTopCrop_ = pictureBottomCrop_ = pictureLeftCrop_ = pictureRightCrop_ = 0;
        pictureGoalWidth_ = pictureGoalHeight_ = 0;
        pendingPict_ = nullptr;
        break;
    case 6:
        flushPendingStuff();
        currState_.setOutputType(nullptr, 6);
        break;
    case 7:
        currState_.setOutputType(nullptr, 7);
        red_ = green_ = blue_ = 0;
        break;
    case 8:
        currState_.setOutputType(fresh(Kind::String), 8);
        tableOfAuthors_.clear();
        break;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
        currState_.setOutputType(fresh(Kind::Text), value);
        resetFormatting();
        break;
    case 17:
        flushPendingStuff();
        // The outer output is passed on, so text placed directly in this group lands there. Types
        // 18 and 19 inside it collect into outputs of their own.
        currState_.setOutputType(currState_.output, 17);
        currState_.tableState = 0;
        fieldInstruction_ = 0;
        break;
    case 18:
        currState_.setOutputType(fresh(Kind::Text), 18);
        currState_.tableState = 0;
        fieldInstruction_ = 0;
        break;
    case 19:
        currState_.setOutputType(fresh(Kind::Text), 19);
        currState_.tableState = 0;
        break;
    case 20:
        flushPendingStuff();
        currState_.setOutputType(nullptr, 20);
        currState_.tableState = 0;
        pendingPict_ = nullptr;
        shapeProperties_.clear();
        break;
    // These destinations are valid only in a fixed nesting: 21 inside 20, 23 inside 21, and 24 or
    // 25 inside 23. One that turns up anywhere else is dropped with its content.
    case 21: currState_.setOutputType(nullptr, currState_.outputType == 20 ? 21 : 0); break;
    case 22: currState_.setOutputType(fresh(Kind::Text), 22); break;
    case 23: currState_.setOutputType(nullptr, currState_.outputType == 21 ? 23 : 0); break;
    case 24:
    case 25:
        (value == 24 ? hasShapeName_ : hasShapeValue_) = false;
        if (currState_.outputType == 23)
            currState_.setOutputType(fresh(Kind::Text), value);
        else
            currState_.setOutputType(nullptr, 0);
        break;
    case 26:
        currState_.setOutputType(fresh(Kind::Text), 26);
        currState_.tableState = 0;
        break;
    case 27: case 28: case 29: case 31: case 32: currState_.setOutputType(fresh(Kind::String), value); break;
    case 30: currState_.setOutputType(fresh(Kind::Text), 30); break;
    case 33:
        currState_.setOutputType(fresh(Kind::Text), 33);
        currState_.tableState = 0;
        break;
    default: VXLog_imp(1, "unknown destination"); break;
    }
}

// Returns null for an index outside the table, and characterFormatWord then leaves the attribute
// as it was.
pf::Ref<VXColor> VXRTFIDocumentBuilder::colorAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= colorTable_.size())
        return nullptr;
    return colorTable_[size_t(index)];
}

pf::Ref<VXTextLanguage> VXRTFIDocumentBuilder::languageForRTFCode(int32_t code) const
{
    // A delegate that knows no code answers none: the text keeps its language.
    VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegate();
    return delegate ? delegate->languageForRTFLanguageCode(code) : nullptr;
}

void VXRTFIDocumentBuilder::characterFormatWord(const VXRTFKeyword& row, int32_t n, bool used)
{
    // Tested first, because the number of the default font is recorded wherever the word stands.
    if (row.value == 13) {
        defaultFontNumber_ = n;
        return;
    }
    // In the font table these words describe the entry being read. Returning here keeps them from
    // formatting text.
    if (currState_.outputType == 4) {
        if (row.value == 0)
            tableOfFonts_.setFontNumber(n);
        else if (row.value == 2)
            tableOfFonts_.setFontType(row.parameter);
        else if (row.value == 3)
            tableOfFonts_.setFontEncoding(VXConvertCharsetToEncodingValue(n, encoding_));
        return;
    }
    // The RTF rule for switches: "\\b" and "\\b1" turn on, "\\b0" turns off.
    const bool on = n != 0 || !used;
    VXRTFIBuilderState& s = currState_;
    switch (row.value) {
    case 0: {
        uint32_t encoding = s.currEncoding;
        // The lookup starts from the current encoding and can change it for the font. An unknown
        // font number leaves both font and encoding alone.
        pf::Ref<VXCharacterFont> font = tableOfFonts_.getFontWithNumberEncoding(n, &encoding);
        if (font)
            s.setUnresolvedFontEncoding(font, encoding);
        break;
    }
    case 1: {
        // The order matters: the overrides are removed first, then the defaults and the language
        // are put in, as a removal afterwards could take them out again. Font, bold, italic and
        // tracking are also kept in the state outside the dictionary and need their own reset.
        pf::MutableDictionary* attributes = s.mutableAttributes();
        removeCharacterOverrides(attributes);
        attributes->addEntriesFromDictionary(defaultCharacterAttributes().get());
        attributes->setObjectForKey(languageOverride_ ? languageOverride_ : defaultTextLanguage_, kTextLanguageKey);
        s.setUnresolvedFontEncoding(nullptr, encoding_);
        s.fontResolved_ = false;
        s.trackingResolved_ = false;
        s.setBold(false);
        s.setItalic(false);
        s.setTracking(0);
        break;
    }
    case 4: s.setBold(on); break;
    case 5: s.setItalic(on); break;
    case 6:
        if (!on) {
            // The stroke keys go as well, so that a line turned on later does not take over the
            // old colour or weight.
            s.setAttributeForKey(lineType(0), kCharacterLineTypeKey);
            s.removeAttributeForKey(kCharacterLineStrokeTypeKey);
            s.removeAttributeForKey(kCharacterLineStrokeColorKey);
            s.removeAttributeForKey(kCharacterLineStrokeWeightKey);
            break;
        }
        switch (row.parameter) {
        case 1:
            s.setAttributeForKey(lineType(1), kCharacterLineTypeKey);
            s.setAttributeForKey(strokeType(0), kCharacterLineStrokeTypeKey);
            break;
        case 6:
            s.setAttributeForKey(lineType(17), kCharacterLineTypeKey);
            s.setAttributeForKey(strokeType(0), kCharacterLineStrokeTypeKey);
            break;
        default: {
            // Maps the word's parameter to a stroke type. Parameters 7 to 12 are the heavy forms:
            // 2 and 8 both give stroke type 4, with weight 100 for 2 and 250 for 8. The weight is
            // relative and not absolute.
            static const std::map<int32_t, int32_t> dashes = {{2, 4}, {3, 6}, {4, 7}, {5, 8}, {13, 9},
                                                              {7, 1}, {8, 4}, {9, 6}, {10, 7}, {11, 8}, {12, 9}};
            const auto found = dashes.find(row.parameter);
            // A parameter that is not in the map leaves the line as it was.
            if (found == dashes.end())
                break;
            s.setAttributeForKey(lineType(1), kCharacterLineTypeKey);
            s.setAttributeForKey(strokeType(found->second), kCharacterLineStrokeTypeKey);
            s.setAttributeForKey(VXAbsorelativeFloat::initWithValueIsAbsolute(row.parameter >= 7 && row.parameter <= 12 ? 250 : 100,
                                                                             false),
                                 kCharacterLineStrokeWeightKey);
            break;
        }
        }
        break;
    case 7:
        s.setAttributeForKey(lineType(0), kCharacterLineTypeKey);
        s.removeAttributeForKey(kCharacterLineStrokeTypeKey);
        s.removeAttributeForKey(kCharacterLineStrokeColorKey);
        s.removeAttributeForKey(kCharacterLineStrokeWeightKey);
        break;
    case 8:
        if (on) {
            // Uses the same line type key as cases 6 and 7, so of two such words the later one
            // decides.
            s.setAttributeForKey(strokeType(0), kCharacterLineStrokeTypeKey);
            s.setAttributeForKey(lineType(row.parameter == 1 ? 18 : 2), kCharacterLineTypeKey);
        } else {
            s.setAttributeForKey(lineType(0), kCharacterLineTypeKey);
        }
        break;
    case 9:
        if (pf::Ref<VXColor> color = colorAt(n)) {
            s.setAttributeForKey(color, kCharacterLineStrokeColorKey);
            auto* stroke = dynamic_cast<VXStrokeType*>(s.attribute(kCharacterLineStrokeTypeKey));
            // Without a stroke, or with type 0, a coloured line is given type 1; any other stroke
            // is kept. The test compares pointers, so it depends on strokeTypeWithValue giving one
            // shared object for each value.
            if (!stroke || stroke == VXStrokeType::strokeTypeWithValue(0))
                s.setAttributeForKey(strokeType(1), kCharacterLineStrokeTypeKey);
        }
        break;
    case 10:
    case 11:
        s.setAttributeForKey(pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(on ? (row.value == 10 ? 2 : 1) : 0)),
                             kCharacterSupersubKey);
        break;
    case 12: s.setAttributeForKey(pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(0)), kCharacterSupersubKey); break;
    // The number is in half points: 24 gives 12, and 1 gives 0.5, which is raised to 1. Tracking
    // is marked unresolved so that it is worked out again for the new size.
    case 14: s.setAttributeForKey(pf::Number::withFloat(float(std::clamp(n / 2.0, 1.0, 1638.0))), kCharacterMainSizeKey); s.trackingResolved_ = false; break;
    case 15:
        if (pf::Ref<VXColor> color = colorAt(n))
            s.setAttributeForKey(color, kCharacterColorKey);
        break;
    case 16:
        // Index 0 turns the background off here and does not look up the first colour. An index
        // outside the table changes nothing.
        if (n == 0) {
            s.setAttributeForKey(pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(0)), kCharacterBackgroundTypeKey);
        } else if (pf::Ref<VXColor> color = colorAt(n)) {
            s.setAttributeForKey(pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1)), kCharacterBackgroundTypeKey);
            s.setAttributeForKey(color, kCharacterBackgroundColorKey);
        }
        break;
    case 17:
        // Half points again, with the parameter giving the direction: 6 becomes 3 points, or -3
        // when the parameter is 1.
        s.setAttributeForKey(VXFloat::initWithNumber(n * 0.5 * (row.parameter == 1 ? -1 : 1)), kCharacterBaselineShiftKey);
        break;
    case 18: s.setTracking(n); break;
    case 20:
        // A language given to the constructor holds for the whole text, so the document's own
        // language words are then ignored.
        if (!languageOverride_)
            if (pf::Ref<VXTextLanguage> language = languageForRTFCode(n))
                s.setAttributeForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
        break;
    case 19: s.setAttributeForKey(pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(n == 0 && used ? 0 : 2)), kCharacterCaseTypeKey); break;
    default: break;
    }
}

// Lengths arrive in twips and are divided by 20 to give points, so 720 becomes 36.
void VXRTFIDocumentBuilder::paragraphFormatWord(const VXRTFKeyword& row, int32_t n, bool used)
{
    VXRTFIBuilderState& s = currState_;
    switch (row.value) {
    case 0: {
        // Overrides are removed before the defaults are added. The setters after that reset the
        // values that the state keeps beside the dictionary, which would otherwise carry over from
        // the paragraph before.
        pf::MutableDictionary* attributes = s.mutableAttributes();
        removeParagraphOverrides(attributes);
        attributes->addEntriesFromDictionary(defaultParagraphAttributes().get());
        s.setDirection(0);
        s.setAlignment(4);
        s.setLineSpacingNumber(0);
        s.resetTabs();
        break;
    }
    case 1: s.setDirection(row.parameter); break;
    case 2: s.setAlignment(row.parameter); break;
    case 3: s.setIndent(n / 20.0); break;
    case 4: case 7:
        // Zero and negative margins are ignored, here and in the next case, so the margin already
        // set stays.
        if (n >= 1)
            s.setStartMargin(n / 20.0);
        break;
    case 5: case 6:
        if (n >= 1)
            s.setEndMargin(n / 20.0);
        break;
    case 8:
        // RTF gives a tab's type and leader before its position, so the position word completes
        // the tab. Both go back to their starting values, or the next tab would inherit them.
        s.addTabWithTypeLeaderTypePosition(tabType_, tabLeaderType_, n / 20.0);
        tabType_ = 2;
        tabLeaderType_ = 0;
        break;
    case 9: tabType_ = row.parameter; break;
    case 10: tabLeaderType_ = row.parameter; break;
    case 11: s.setAttributeForKey(VXFloat::initWithNumber(n / 20.0), xml_space_above); break;
    case 12: s.setAttributeForKey(VXFloat::initWithNumber(n / 20.0), xml_space_below); break;
    // A negative number is used without its sign, so -240 gives 240. The widening to 64 bits is
    // for INT32_MIN, whose negation does not fit in 32 bits; it becomes INT32_MAX.
    case 13: s.setLineSpacingNumber(n == 0 || !used ? 0 : (n < 0 ? -int64_t(n) > INT32_MAX ? INT32_MAX : -n : n)); break;
    // A missing number counts as 0 here too, whatever n holds.
    case 14: s.setLineSpacingMult(used && n != 0 ? n : 0); break;
    case 15:
        // A spacing of 0 or less would make the default tabs run without
        // end: it is taken as the default spacing, like a missing one.
        s.setDefaultTabSpacing(n <= 0 || !used ? 36 : n / 20.0);
        break;
    default: break;
    }
}
