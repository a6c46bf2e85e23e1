#include "docx/import/VXDXIParagraphReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIDrawingReaders.h"
#include "docx/import/VXDXIFieldFinishing.h"
#include "docx/import/VXDXIParagraphAttributesReader.h"
#include "docx/import/VXDXIRevisions.h"
#include "docx/import/VXDXIRunAttributesReader.h"

#include "document/package/VXShowingBounds.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/strings/VXNoncharacters.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "pf/Number.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"
#include "docx/import/VXDXISectionAttributesReader.h"
#include "attributes/values/VXImageData.h"
#include "docx/import/VXDXIStringReader.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <algorithm>
#include <utility>

namespace {

void swallow(pf::Ref<VXDXIDummyReader>& dummy, VXXMLParser* parser) { VXDXIMade(dummy)->attachToParser(parser); }

// The text of a link or field is one object's: a change inside it cannot
// be marked, so it is taken as accepted (an insertion's runs read, a
// deletion's left out) and the log says so. Whether the element is such a
// change.
bool readAsAccepted(const QString& name)
{
    if (!VXDXIIsRevisionElement(name))
        return false;
    VXLog_imp(1, "tracked change %@ inside a link or field taken as accepted", name);
    return true;
}

} // namespace

// ---- text ----

void VXDXITextElementReader::attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output, VXDXIRunReader* run)
{
    output_ = output;
    run_ = run;
    parser->setDelegate(this);
}

void VXDXITextElementReader::append(const QString& text)
{
    if (run_)
        run_->appendText(text);
    else
        output_->appendStringWithAttributes(text, nullptr);
}

void VXDXITextElementReader::refuseBeyondShowingBounds(uint64_t adding)
{
    // The paragraph so far: only what was added since the last look is
    // scanned for its break, so a run of millions costs one pass.
    const uint64_t length = output_->length();
    if (scannedOutput_.get() != output_ || scannedTo_ > length) {
        scannedOutput_ = pf::Ref<pf::MutableAttributedString>(output_);
        scannedTo_ = 0;
        paragraphStart_ = 0;
    }
    for (uint64_t at = length; at > scannedTo_; --at)
        if (output_->characterAtIndex(at - 1) == QLatin1Char('\r')) {
            paragraphStart_ = at;
            break;
        }
    scannedTo_ = length;
    if (length - paragraphStart_ + adding > VXShowingMaximumParagraphLength)
        throw VXBeyondShowingBounds(VXParagraphLengthBeyondShowingBounds());
    if (length + adding > VXShowingMaximumTextLength)
        throw VXBeyondShowingBounds(VXTextLengthBeyondShowingBounds());
}

bool VXDXITextElementReader::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    if (!output_)
        return true;
    refuseBeyondShowingBounds(uint64_t(characters.size()));
    // Most text holds no line feed and nothing from the surrogates up: it
    // goes in as it came.
    const char16_t* units = reinterpret_cast<const char16_t*>(characters.constData());
    bool plain = true;
    for (qsizetype i = 0; i < characters.size(); ++i)
        if (units[i] == u'\n' || units[i] >= 0xD800) {
            plain = false;
            break;
        }
    if (plain) {
        append(characters);
        return true;
    }
    QString text = characters;
    // A line feed inside a text element is white space, as a space is.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (VXReplaceNoncharacters(text) > 0 && !loggedReplacement_) {
        loggedReplacement_ = true;
        VXLog_imp(1, "DOCX import: a noncharacter or an unpaired surrogate was replaced with U+FFFD");
    }
    append(text);
    return true;
}

// ---- runs ----

void VXDXIRunReader::attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output)
{
    output_ = output;
    runStartOffset_ = output->length();
    readProperties_ = false;
    guess_ = nullptr;
    guessedEnd_ = runStartOffset_;
    if (runAttributesReader_)
        runAttributesReader_->clear();
    parser->setDelegate(this);
}

void VXDXIRunReader::guessAttributes(const pf::Ref<pf::Dictionary>& guess)
{
    if (output_ && output_->length() == runStartOffset_)
        guess_ = guess;
}

void VXDXIRunReader::appendText(const QString& text)
{
    if (guess_ && output_->length() == guessedEnd_) {
        output_->appendStringWithAttributes(text, guess_);
        guessedEnd_ = output_->length();
        return;
    }
    dropGuess();
    output_->appendStringWithAttributes(text, nullptr);
}

void VXDXIRunReader::dropGuess()
{
    if (!guess_)
        return;
    guess_ = nullptr;
    const uint64_t end = std::min(guessedEnd_, output_->length());
    if (end > runStartOffset_)
        output_->setAttributesRange(nullptr, pf::makeRange(runStartOffset_, end - runStartOffset_));
}

pf::Ref<pf::Dictionary> VXDXIRunReader::settleGuess()
{
    if (guess_ && guessedEnd_ > runStartOffset_ && guessedEnd_ == output_->length())
        return std::exchange(guess_, nullptr);
    dropGuess();
    return nullptr;
}

void VXDXIRunReader::pushUnicode(char16_t character) { output_->appendStringWithAttributes(QString(QChar(character)), nullptr); }

void VXDXIRunReader::appendObject(const pf::Ref<pf::Object>& placeholder)
{
    if (auto* text = pf::as<pf::AttributedString>(placeholder))
        output_->appendAttributedString(text);
}

bool VXDXIRunReader::readNoteReference(VXXMLParser* parser, pf::Dictionary* attributes, bool footnote)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (!context)
        return false;
    swallow(dummyReader_, parser);
    // A note that refers to a note would read the notes again: its
    // reference is left out.
    if (context->isReadingNotes()) {
        VXLog_imp(1, "note reference inside a note left out");
        return true;
    }
    const QString identification = VXDXIAttribute(attributes, QStringLiteral("w:id"));
    pf::Ref<pf::AttributedString> text =
        footnote ? context->footnoteTextForID(identification) : context->endnoteTextForID(identification);
    if (!text) {
        // A note whose text cannot be found is left out with its reference
        // (a notes part that does not parse has stopped the import).
        VXLog_imp(1, "%s %@ has no text: its reference is left out", footnote ? "footnote" : "endnote", identification);
        return true;
    }
    if (text->length() > 1 && VXUDBIsWhitespace(text->characterAtIndex(0).unicode()))
        text = text->attributedSubstringFromRange(pf::makeRange(1, text->length() - 1));
    auto note = VXNote::initWithTextStreamRuntimeID(text.get(), footnote ? context->footnoteStream() : context->endnoteStream(), 0);
    output_->appendAttributedString(note->modelString(pf::Dictionary::create().get()).get());
    return true;
}

bool VXDXIRunReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    const bool text = VXDXIIsName(name, "w:t") || VXDXIIsName(name, "w:instrText") || VXDXIIsName(name, "w:delText")
                      || VXDXIIsName(name, "w:delInstrText");
    // What else a run holds goes in as before, beside text of no attributes.
    if (!text && !VXDXIIsName(name, "w:rPr"))
        dropGuess();
    if (VXDXIIsName(name, "w:rPr")) {
        VXDXIMade(runAttributesReader_)->attachToParserAttributes(parser, attributes);
        readProperties_ = true;
    } else if (text) {
        // Deleted text stays in the text, marked by the deletion around it.
        VXDXIMade(textReader_)->attachToParserOutput(parser, output_, this);
    } else if (VXDXIIsName(name, "w:footnoteReference") || VXDXIIsName(name, "w:endnoteReference")) {
        return readNoteReference(parser, attributes, VXDXIIsName(name, "w:footnoteReference"));
    } else if (VXDXIIsName(name, "w:drawing")) {
        VXDXIMade(drawingReader_)->attachToParserAttributes(parser, attributes);
    } else if (VXDXIIsName(name, "w:pict")) {
        VXDXIMade(pictReader_)->attachToParserAttributes(parser, attributes);
    } else if (VXDXIIsName(name, "mc:AlternateContent")) {
        VXDXIMade(alternateContentReader_)->attachToParserAttributes(parser, attributes);
    } else {
        swallow(dummyReader_, parser);
        const QString type = VXDXIAttribute(attributes, QStringLiteral("w:type"));
        if (VXDXIIsName(name, "w:tab")) {
            pushUnicode(VXTabCharacter);
        } else if (VXDXIIsName(name, "w:br")) {
            pushUnicode(type == QLatin1String("column") ? VXColumnBreakCharacter
                        : type == QLatin1String("page") ? VXPageBreakCharacter
                                                        : VXLineBreakCharacter);
        } else if (VXDXIIsName(name, "w:noBreakHyphen")) {
            pushUnicode(0x2011);
        } else if (VXDXIIsName(name, "w:softHyphen")) {
            pushUnicode(VXSoftHyphenCharacter);
        } else if (VXDXIIsName(name, "w:fldChar")) {
            const QString kind = VXDXIAttribute(attributes, QStringLiteral("w:fldCharType"));
            const bool locked = attributes && attributes->containsKey(QStringLiteral("w:fldLock"))
                                && VXDXOnOffValue(VXDXIAttribute(attributes, QStringLiteral("w:fldLock")));
            if (kind == QLatin1String("begin") && locked)
                output_->appendStringWithAttributes(QString(QChar(kDXIFieldBeginMarker)),
                                                    pf::Dictionary::withStringKeys({{kDXIFieldLockedKey, pf::numBool(true)}}).get());
            else if (kind == QLatin1String("begin"))
                pushUnicode(kDXIFieldBeginMarker);
            else if (kind == QLatin1String("separate"))
                pushUnicode(kDXIFieldSeparatorMarker);
            else if (kind == QLatin1String("end"))
                pushUnicode(kDXIFieldEndMarker);
        } else if (VXDXIIsName(name, "w:commentReference")) {
            appendCommentMarkerCommentId(output_, kDXICommentReferenceMarker, VXDXIAttribute(attributes, QStringLiteral("w:id")));
        }
    }
    return true;
}

bool VXDXIRunReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (VXDXIIsName(name, "w:drawing") && drawingReader_)
        appendObject(drawingReader_->makeObject(context));
    else if (VXDXIIsName(name, "w:pict") && pictReader_)
        appendObject(pictReader_->makeObject(context));
    else if (VXDXIIsName(name, "mc:AlternateContent") && alternateContentReader_)
        appendObject(alternateContentReader_->makeObject(context));
    return true;
}

void VXDXIRunReader::finishCharacterStyle(VXDXIBuilderContext* context, VXCharacterStyle* characterStyle)
{
    pf::Range range{0, 0};
    pf::Ref<pf::Dictionary> attributes = characterAttributes(context, characterStyle, &range);
    if (range.length > 0)
        sharing_.addAttributesRange(output_, attributes.get(), range);
}

pf::Ref<pf::Dictionary> VXDXIRunReader::characterAttributes(VXDXIBuilderContext* context, VXCharacterStyle* characterStyle,
                                                            pf::Range* range)
{
    *range = pf::makeRange(runStartOffset_, 0);
    if (output_->length() <= runStartOffset_)
        return nullptr;
    pf::Ref<pf::Dictionary> base = context ? context->defaultCharacterAttributes() : pf::Dictionary::create();
    if (characterStyle) {
        // The paragraph's character style over the default set: the same
        // pair again gives the set made before.
        if (styledBase_.base != base || styledBase_.style.get() != characterStyle) {
            pf::Ref<pf::MutableDictionary> styled = base->mutableCopy();
            styled->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
            styledBase_ = {base, pf::Ref<VXCharacterStyle>(characterStyle), sharing_.shared(styled->moveToDictionary())};
        }
        base = styledBase_.styled;
    }
    pf::Ref<pf::Object> read = readProperties_ && runAttributesReader_ ? runAttributesReader_->makeObject(context) : nullptr;
    auto* raw = pf::as<pf::Dictionary>(read);
    range->length = output_->length() - runStartOffset_;
    // A run with no properties of its own takes the base set itself, which
    // resolving would only copy.
    return raw ? sharing_.shared(VXDXIAttributesWithChangesOfRead(
                     context, VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(raw, base.get()).get(), raw, base.get()))
               : base;
}

// ---- paragraphs ----

VXDXIParagraphAttributesReader* VXDXIParagraphReader::paragraphAttributesReader()
{
    if (!paragraphAttributesReader_)
        paragraphAttributesReader_ = VXDXIParagraphAttributesReader::reader();
    return paragraphAttributesReader_.get();
}

pf::Ref<pf::Dictionary> VXDXIParagraphReader::lastListAttributes() const
{
    if (!output_ || output_->length() == 0)
        return nullptr;
    pf::Dictionary* last = output_->attributesAtIndex(output_->length() - 1, nullptr);
    if (!last || last == levelless_.get())
        return nullptr;
    if (!last->containsKey(kListLevel)) {
        levelless_ = pf::Ref<pf::Dictionary>(last);
        return nullptr;
    }
    return dictionaryByExtractingListAttributes(last, false);
}

void VXDXIParagraphReader::attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output)
{
    output_ = output;
    VXDXIBuilderContext* context = VXDXIContext(parser);
    pf::Ref<pf::Dictionary> base = context ? context->defaultParagraphAttributes() : nullptr;
    pf::Ref<pf::Dictionary> lastList = lastListAttributes();
    paragraphAttributesReader()->clearWithBaseParagraphAttributesLastListAttributes(base.get(), lastList.get());
    if (output != countedOutput_) {
        countedOutput_ = output;
        lastNumberingID_ = QString();
    }
    startOffset_ = output->length();
    childStart_ = startOffset_;
    revisions_.clear();
    pendingRunAttributes_ = nullptr;
    pendingRunGuess_ = nullptr;
    pendingRunRange_ = pf::makeRange(startOffset_, 0);
    parser->setDelegate(this);
}

void VXDXIParagraphReader::layPendingRun()
{
    if (pendingRunRange_.length == 0)
        return;
    const pf::Range range = pendingRunRange_;
    pendingRunRange_.length = 0;
    if (pendingRunGuess_) {
        // Text that took the guess takes what the run's attributes give
        // text of none.
        const pf::Dictionary* added = pendingRunAttributes_.get();
        output_->setAttributesRange(added && !added->isEmpty() ? runReader_->sharing().merged(noAttributes_.get(), added) : nullptr,
                                    range);
        pendingRunGuess_ = nullptr;
    } else {
        runReader_->sharing().addAttributesRange(output_, pendingRunAttributes_.get(), range);
    }
    pendingRunAttributes_ = nullptr;
}

bool VXDXIParagraphReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                           pf::Dictionary* attributes)
{
    layPendingRun();
    childStart_ = output_->length();
    if (VXDXIIsRevisionElement(name)) {
        // Inserted and deleted runs are the paragraph's own, marked.
        revisions_.push_back(VXDXIRevisionAttributes(VXDXIContext(parser), VXDXIIsDeletionElement(name), attributes));
    } else if (VXDXIIsName(name, "w:pPr")) {
        parser->setDelegate(paragraphAttributesReader());   // keeps the base and the list before
    } else if (VXDXIIsName(name, "w:r")) {
        VXDXIMade(runReader_)->attachToParserOutput(parser, output_);
        if (revisions_.empty() && lastRunSet_)
            runReader_->guessAttributes(lastRunSet_);
    } else if (VXDXIIsName(name, "w:fldSimple")) {
        VXDXIMade(simpleFieldReader_)->setCharacterStyle(paragraphAttributesReader()->characterStyle());
        simpleFieldReader_->attachToParserAttributes(parser, attributes);
    } else if (VXDXIIsName(name, "w:hyperlink")) {
        VXDXIMade(hyperlinkReader_)->setCharacterStyle(paragraphAttributesReader()->characterStyle());
        hyperlinkReader_->attachToParserAttributes(parser, attributes);
    } else if (VXDXIIsName(name, "w:sdt") || VXDXIIsName(name, "w:sdtContent")) {
        // A content control's runs are the paragraph's own (its text is the
        // text shown, a placeholder's included); its properties are not.
    } else {
        // A bookmark is a named place links and references lead to (every
        // contents entry of a word processor's file links to its heading's);
        // the word processor's own "_GoBack" is no place of the document.
        if (VXDXIIsName(name, "w:bookmarkStart")) {
            const QString bookmark = VXDXIAttribute(attributes, QStringLiteral("w:name"));
            if (!bookmark.isEmpty() && bookmark != QLatin1String("_GoBack")) {
                VXDXIBuilderContext* context = VXDXIContext(parser);
                pf::Ref<pf::Dictionary> around =
                    output_->length() > startOffset_ ? pf::Ref<pf::Dictionary>(output_->attributesAtIndex(output_->length() - 1, nullptr))
                    : context                        ? context->defaultCharacterAttributes()
                                                     : nullptr;
                output_->appendAttributedString(VXBookmark::bookmarkWithTargetID(bookmark)->modelString(around.get()).get());
            }
        }
        if (VXDXIIsName(name, "w:commentRangeStart") || VXDXIIsName(name, "w:commentRangeEnd"))
            appendCommentMarkerCommentId(output_,
                                         VXDXIIsName(name, "w:commentRangeStart") ? kDXICommentRangeStartMarker
                                                                                      : kDXICommentRangeEndMarker,
                                         VXDXIAttribute(attributes, QStringLiteral("w:id")));
        swallow(dummyReader_, parser);
    }
    return true;
}

bool VXDXIParagraphReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    layPendingRun();
    if (VXDXIIsRevisionElement(name)) {
        if (!revisions_.empty())
            revisions_.pop_back();
        return true;
    }
    if (VXDXIIsName(name, "w:r") && runReader_) {
        // Inside an insertion or deletion the run's records go over its
        // character attributes at once; otherwise those wait for what comes next.
        pf::Range range{0, 0};
        pf::Ref<pf::Dictionary> attributes =
            runReader_->characterAttributes(context, paragraphAttributesReader()->characterStyle(), &range);
        pf::Ref<pf::Dictionary> guess = runReader_->settleGuess();
        if (range.length > 0) {
            pendingRunAttributes_ = std::move(attributes);
            pendingRunGuess_ = std::move(guess);
            pendingRunRange_ = range;
            if (!revisions_.empty() || !pendingRunAttributes_ || pendingRunAttributes_->isEmpty())
                layPendingRun();
        }
    } else if (VXDXIIsName(name, "w:fldSimple") && simpleFieldReader_) {
        if (auto text = pf::dynamicCast<pf::AttributedString>(simpleFieldReader_->makeObject(context)))
            output_->appendAttributedString(text.get());
    } else if (VXDXIIsName(name, "w:hyperlink") && hyperlinkReader_) {
        if (auto text = pf::dynamicCast<pf::AttributedString>(hyperlinkReader_->makeObject(context)))
            output_->appendAttributedString(text.get());
    }
    // What a run, link or field inside insertions or deletions appended
    // carries their records.
    for (const pf::Ref<pf::Dictionary>& revision : revisions_)
        VXDXIAddRevisionAttributes(output_, childStart_, revision.get());
    return true;
}

void VXDXIParagraphReader::finish(VXDXIBuilderContext* context)
{
    breakPageBefore();
    QChar terminator(u'\r');
    if (output_->length() > startOffset_) {
        const QChar last = output_->characterAtIndex(output_->length() - 1);
        if (VXUDBCharacterIsParagraphBreak(last.unicode())) {
            layPendingRun();
            output_->deleteCharactersInRange(pf::makeRange(output_->length() - 1, 1));
            terminator = last;
        }
    }
    VXDXIParagraphAttributesReader* properties = paragraphAttributesReader();
    if (properties->sectionAttributesReader())
        terminator = QChar(VXPageStyleBreakCharacter);
    pf::Ref<pf::Dictionary> terminatorAttributes = properties->terminatorAttributes(context);
    pf::Ref<pf::Dictionary> attributes = numberedAsTheFileCounts(context, properties->paragraphAttributes());
    // The mark takes its own and the paragraph's attributes in one append,
    // as adding the paragraph's over the mark would give them; only the
    // runs before it (none for a file of a million empty paragraphs) have
    // the paragraph's added. They have them first: paragraphs alike then
    // join the run before them as they go, and their mark lengthens it,
    // where a mark appended first would stand as a run of its own until
    // the text before it joined it.
    const uint64_t textEnd = output_->length();
    // The last run's character attributes and the paragraph's are laid
    // over it in one pass, as laying one and then the other would give.
    const bool together = pendingRunRange_.length > 0 && pendingRunRange_.location >= startOffset_
                          && pendingRunRange_.location + pendingRunRange_.length == textEnd && attributes
                          && !attributes->isEmpty();
    if (!together)
        layPendingRun();
    const uint64_t pendingStart = together ? pendingRunRange_.location : textEnd;
    if (pendingStart > startOffset_)
        sharing_.addAttributesRange(output_, attributes.get(), pf::makeRange(startOffset_, pendingStart - startOffset_));
    if (together) {
        if (pendingRunGuess_) {
            // Its text took the guess: the set it ends with replaces that
            // when the guess was wrong.
            pf::Ref<pf::Dictionary> once = runReader_->sharing().merged(noAttributes_.get(), pendingRunAttributes_.get());
            lastRunSet_ = sharing_.merged(once.get(), attributes.get());
            if (lastRunSet_ != pendingRunGuess_)
                output_->setAttributesRange(lastRunSet_, pendingRunRange_);
        } else {
            sharing_.addTwoSetsRange(output_, runReader_->sharing(), pendingRunAttributes_.get(), attributes.get(), pendingRunRange_);
            lastRunSet_ = pf::Ref<pf::Dictionary>(output_->attributesAtIndex(textEnd - 1, nullptr));
        }
        pendingRunRange_.length = 0;
        pendingRunAttributes_ = nullptr;
        pendingRunGuess_ = nullptr;
    }
    // The usual mark is one shared string, not one made for each paragraph.
    output_->appendStringWithAttributes(terminator == QLatin1Char('\r') ? returnString() : QString(terminator),
                                        sharing_.merged(terminatorAttributes.get(), attributes.get()));
    lastParagraphEnd_ = output_->length();
}

void VXDXIParagraphReader::breakPageBefore()
{
    // The page break ends the paragraph just before, as a page break at
    // the end of its runs would; after a table, a section's end or a page
    // break already there, or as the text's first paragraph, there is no
    // such mark to give it.
    if (!breaksPagesBefore_ || !paragraphAttributesReader()->pageBreakBefore() || startOffset_ == 0 ||
        startOffset_ != lastParagraphEnd_ || output_->characterAtIndex(startOffset_ - 1) != QLatin1Char('\r'))
        return;
    output_->replaceCharactersInRangeWithString(pf::makeRange(startOffset_ - 1, 1), QString(QChar(VXPageBreakCharacter)));
}

pf::Ref<pf::Dictionary> VXDXIParagraphReader::numberedAsTheFileCounts(VXDXIBuilderContext* context,
                                                                     const pf::Ref<pf::Dictionary>& attributes)
{
    // The layout numbers the items of a list by counting the list
    // paragraphs that follow one another, each level from 0, whatever list
    // they belong to; the file counts each numbering instance on through
    // the document from its own start. The difference is the item's start,
    // so that it shows the file's number. Anything else between paragraphs
    // (a new text, a table) starts the layout's count again, as a paragraph
    // outside any list does.
    if (startOffset_ == 0 || startOffset_ != lastParagraphEnd_)
        layoutCounters_.fill(0);
    if (attributes == unnumbered_) {
        layoutCounters_.fill(0);
        return attributes;
    }
    auto* level = pf::as<VXEnum>(attributes->objectForKey(kListLevel));
    auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    VXDXIParagraphAttributesReader* properties = paragraphAttributesReader();
    if (!level || level->value() < 1 || level->value() > 9 || !style) {
        layoutCounters_.fill(0);
        unnumbered_ = attributes;
        return attributes;
    }
    const int32_t n = level->value();
    // A start the list attributes took over from the paragraph before is
    // not this item's: each item gets its own below, or none.
    pf::Ref<pf::MutableDictionary> numbered = attributes->mutableCopy();
    for (const QString& key : allListStartAtKeys())
        numbered->removeObjectForKey(key);
    const QString named = properties->numberingID();
    if (!named.isEmpty())
        lastNumberingID_ = named;
    const int64_t index = layoutCounters_[size_t(n)];
    layoutCounters_[size_t(n)] += 1;
    for (size_t deeper = size_t(n) + 1; deeper < layoutCounters_.size(); ++deeper)
        layoutCounters_[deeper] = 0;
    if (lastNumberingID_.isEmpty() || !context)
        return pf::dynamicCast<pf::Dictionary>(numbered->copy());
    const int64_t number = context->listNumberForNumberingIDLevel(lastNumberingID_, n);
    // Bullets and blank labels show no number: their items need no start.
    VXListLevelAttributes* shown = style->listLevelAttributesForLevel(n);
    const bool showsNumber = shown && (shown->symbolType() < 9 || shown->symbolType() > 23);
    if (showsNumber && number - index != 1)
        numbered->setObjectForKey(pf::numLongLong(number - index), allListStartAtKeys()[size_t(n - 1)]);
    // A label that repeats the numbers of the levels above shows the file's
    // for them too: their starts are set the same way, from the layout's
    // count of the last item of each.
    if (shown && shown->shownEnclosingLevels() > 0)
        for (int32_t above = std::max(1, n - shown->shownEnclosingLevels()); above < n; ++above) {
            const int64_t last = context->lastListNumberForNumberingIDLevel(lastNumberingID_, above);
            const int64_t start = last - std::max<int64_t>(layoutCounters_[size_t(above)] - 1, 0);
            if (start != 1)
                numbered->setObjectForKey(pf::numLongLong(start), allListStartAtKeys()[size_t(above - 1)]);
        }
    return pf::dynamicCast<pf::Dictionary>(numbered->copy());
}

// ---- hyperlinks and simple fields ----

void VXDXIHyperlinkReader::setCharacterStyle(VXCharacterStyle* style) { characterStyle_ = pf::Ref<VXCharacterStyle>(style); }

void VXDXIHyperlinkReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    output_ = pf::MutableAttributedString::create();
    linkID_ = VXDXIAttribute(attributes, QStringLiteral("r:id"));
    anchor_ = VXDXIAttribute(attributes, QStringLiteral("w:anchor"));
    parser->setDelegate(this);
}

bool VXDXIHyperlinkReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary*)
{
    if (name == QLatin1String("w:r"))
        VXDXIMade(runReader_)->attachToParserOutput(parser, output_.get());
    else if (!readAsAccepted(name))
        swallow(dummyReader_, parser);
    else if (VXDXIIsDeletionElement(name))
        swallow(dummyReader_, parser);
    return true;
}

bool VXDXIHyperlinkReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name == QLatin1String("w:r") && runReader_)
        runReader_->finishCharacterStyle(VXDXIContext(parser), characterStyle_.get());
    return true;
}

pf::Ref<pf::Object> VXDXIHyperlinkReader::makeObject(VXDXIBuilderContext* context)
{
    if (!output_ || output_->length() == 0)
        return nullptr;
    pf::Ref<pf::MutableAttributedString> display = output_->mutableCopy();
    finalizeFields(display.get(), true);
    if (display->length() == 0)
        return nullptr;
    // A link inside the document ("w:anchor") names a bookmark, not a part.
    const QString address = linkID_.isEmpty() && !anchor_.isEmpty() ? QStringLiteral("#") + anchor_
                            : context                               ? context->hyperlinkURLWithID(linkID_)
                                                                    : QString();
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(display.get(), address, false, 0);
    pf::Object* style = output_->attributeAtIndex(kCharacterStyleKey, 0, nullptr);
    pf::Ref<pf::Dictionary> attributes =
        style ? pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}}) : pf::Dictionary::create();
    return link->modelString(attributes.get());
}

void VXDXISimpleFieldReader::setCharacterStyle(VXCharacterStyle* style) { characterStyle_ = pf::Ref<VXCharacterStyle>(style); }

void VXDXISimpleFieldReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    output_ = pf::MutableAttributedString::create();
    fieldCode_ = VXDXIAttribute(attributes, QStringLiteral("w:instr"));
    parser->setDelegate(this);
}

bool VXDXISimpleFieldReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary*)
{
    if (name == QLatin1String("w:r"))
        VXDXIMade(runReader_)->attachToParserOutput(parser, output_.get());
    else if (!readAsAccepted(name))
        swallow(dummyReader_, parser);
    else if (VXDXIIsDeletionElement(name))
        swallow(dummyReader_, parser);
    return true;
}

bool VXDXISimpleFieldReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name == QLatin1String("w:r") && runReader_)
        runReader_->finishCharacterStyle(VXDXIContext(parser), characterStyle_.get());
    return true;
}

pf::Ref<pf::Object> VXDXISimpleFieldReader::makeObject(VXDXIBuilderContext*)
{
    pf::Dictionary* attributes = output_->length() ? output_->attributesAtIndex(0, nullptr) : nullptr;
    pf::Ref<pf::AttributedString> replacement =
        VXDXIFieldReplacementForInstruction(fieldCode_, attributes, nullptr, 0, std::nullopt, 0);
    if (replacement)
        return replacement;
    if (output_->length() == 0)
        return nullptr;
    return output_->copy();
}
