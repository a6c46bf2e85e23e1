/*
 * Walks attributed text and builds the XHTML element tree for it. elementsForSectionRange cuts the
 * text into lists and paragraphs, elementsForParagraphRange wraps one paragraph together with its
 * pictures and notes, and elementsForCharacterRange turns runs and inline objects into elements.
 * Texts within the text, such as links, titles and text boxes, go back through the same methods.
 * The context carries the shared helpers; where an optional one is null, the objects that need it
 * are left out or shown in a plainer form such as "#". The picture, note and reference helpers
 * keep state between calls, so paragraphs have to be written in text order.
 */
#include "web/xhtml/VXXHTMLExporter.h"

#include "web/xhtml/VXPXGraphicObjectExporter.h"

#include "document/flow/VXTextVariableProvider.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/objects/VXExportedLink.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXTextBox.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/tables/VXTableFormula.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "web/xhtml/VXPXXrefResolver.h"
#include "web/epub/VXEPUBNoteExporter.h"
#include "structures/notes/VXNote.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"

#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "structures/story/VXStoryPoint.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// The narrowest column the pages make.
constexpr double kXHTMLNarrowestColumn = 5;

int64_t listLevelOf(const pf::Dictionary* attributes) { return VXXHTMLExporter::listLevelOfParagraph(attributes); }

// The HTML type of an ordered list of the notation: roman and Latin letters,
// in both cases; none for decimal numbers and the rest.
const char* orderedListType(int32_t notation)
{
    switch (notation) {
    case 1: return "I";
    case 2: return "i";
    case 4: return "A";
    case 5: return "a";
    default: return nullptr;
    }
}

// A missing dictionary or a missing direction counts as left to right. The answer decides the list
// attributes and which direction mark elementsForPlainString writes.
bool isRightToLeft(const pf::Dictionary* attributes)
{
    auto* direction = attributes ? pf::as<VXParagraphDirection>(attributes->objectForKey(xml_direction)) : nullptr;
    return direction && direction->isRTL();
}

// Null stands for "no content" in the element makers, so an empty array is turned into null here,
// once for all callers.
pf::Ref<pf::Object> arrayContent(pf::MutableArray* elements)
{
    if (elements->count() == 0)
        return nullptr;
    return pf::Ref<pf::Object>(elements);
}

// Whether XML 1.0 may hold the unit: no controls but tab, line feed and
// return, no unpaired surrogate, not U+FFFE or U+FFFF.
bool isXMLCharacter(const QString& s, qsizetype i)
{
    // elementsForPlainString writes tabs before it asks, so the whole range below 0x20 is refused
    // here, line feed and return included.
    const char16_t u = s[i].unicode();
    if (u < 0x20 || u == 0x7F || u == 0xFFFE || u == 0xFFFF)
        return false;
    // Half of a pair is judged by its neighbour in the string, so the string passed has to hold
    // the units on both sides of the range being written. elementsForPlainRun copies one more unit
    // on each side for this.
    if (QChar::isHighSurrogate(u))
        return i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode());
    if (QChar::isLowSurrogate(u))
        return i > 0 && QChar::isHighSurrogate(s[i - 1].unicode());
    return true;
}

// Stands in for an object the context cannot render. It keeps the run's look, so the reader sees
// that something belongs here.
pf::Ref<VXXMLWriterElement> hashSpan(VXCSSExporter* css, const pf::Dictionary* run, const pf::Dictionary* paragraph)
{
    return css->spanElement(dictionaryByExtractingCharacterAttributes(run).get(), paragraph, pf::String::make(QStringLiteral("#")).get());
}

// A link: its address only where a reader may follow it; otherwise its
// text alone, as a run.
pf::Ref<pf::Object> hyperlinkElement(VXHyperlink* link, const pf::Dictionary* run, const pf::Dictionary* paragraph,
                                     const VXXHTMLExportContext& context)
{
    pf::Ref<pf::MutableArray> shown = pf::MutableArray::create();
    // The link's text is an attributed string of its own with offsets from 0. It is walked with
    // the full context, so objects inside the link are still registered and written.
    if (pf::AttributedString* display = link->displayText())
        shown = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, display->length()), display, paragraph, context, false);
    const VXExportedLink target = VXExportedLinkForAddress(link->urlString());
    // A place in a book is a file and an anchor there; one the book does
    // not hold is no link.
    QString href = target.kind == VXExportedLink::Web ? target.address : QLatin1Char('#') + target.address;
    // Without a resolver the address "map" stays "#map", a place in the same page. With one it
    // becomes something like "c2.xhtml#map", or empty while the target is unknown; the empty one
    // is shown as a plain span below, and the lookup has noted the wish for another pass.
    if (target.kind == VXExportedLink::Fragment && context.xrefResolver)
        href = context.xrefResolver->hrefForFragment(target.address);
    if (target.kind == VXExportedLink::None || href.isEmpty())
        return context.cssExporter->spanElement(dictionaryByExtractingCharacterAttributes(run).get(), paragraph,
                                                arrayContent(shown.get()).get());
    VXCSSTagAttributes tag{{QStringLiteral("href"), href}};
    // A link that should not look like one still gets its address. Inheriting colour and
    // decoration undoes the reader's default link style without fixing a colour here.
    if (!link->displayAsLink()) {
        VXCSSDeclarations plain;
        plain.set(QStringLiteral("color"), QStringLiteral("inherit"));
        plain.set(QStringLiteral("text-decoration"), QStringLiteral("inherit"));
        tag.emplace_back(QStringLiteral("style"), plain.styleString(false));
    }
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("a"), VXCSSTagAttributesDictionary(tag).get(),
                                                                arrayContent(shown.get()).get());
}

// Types 1 and 2 take their moment from the provider. Other types, and every type when there is no
// provider, get the time of the export, so the output then differs from run to run.
QDateTime dateOf(const VXInlineDate* date, VXTextVariableProvider* provider)
{
    if (provider && date->dateType() == 1)
        return provider->creationDate();
    if (provider && date->dateType() == 2)
        return provider->openingDate();
    return QDateTime::currentDateTime();
}


// The width of one column of the section the paragraph stands in. Columns
// that leave too little room, or a gutter that is no length, get what the
// pages give them.
double columnWidth(const pf::Dictionary* attributes, double width)
{
    const int64_t columns = VXAttributeIntegerValue(resolveSectionAttribute(attributes, kColumnCountOverride), 1);
    // The test is written as a negation so that a width that is not a number is returned unchanged
    // too, along with zero and negative ones.
    if (columns < 2 || !(width > 0))
        return width;
    const double count = double(columns);
    const double gutter = VXAttributeFloatValue(resolveSectionAttribute(attributes, kColumnGutterWidthOverride), 0);
    // Gutters stand between columns, one fewer than the columns. A width of 500 with 2 columns and
    // a gutter of 20 gives (500 - 20) / 2 = 240. With 3 columns and a gutter of 245 the share is
    // about 3.3, below the narrowest column of 5, and the section attributes decide instead.
    const double share = (width - (count - 1) * gutter) / count;
    if (gutter >= 0 && std::isfinite(gutter) && share >= kXHTMLNarrowestColumn)
        return share;
    return double(VXEffectiveSectionAttributes::initWithTextAttributes(attributes)->adjustAndLimitForFrameWidth(width));
}

// Registers the floating objects anchored in the paragraph; answers how
// many. They are anchored at its start; one whose anchor is no paragraph's
// start goes with the paragraph that holds it, and one past the end of the
// text with the last paragraph, so that no picture is lost.
size_t registerFloatingElements(pf::Range paragraph, uint64_t textLength, const VXXHTMLExportContext& context)
{
    if (!context.floatingElementsMap || !context.graphicObjectExporter)
        return 0;
    // For a text of 100 units whose last paragraph is 80 to 100, the range searched runs from 80
    // to the largest offset, so an object anchored at 130 is still found. Earlier paragraphs
    // search just their own range, so no object is registered twice.
    const uint64_t end = pf::maxRange(paragraph) >= textLength ? UINT64_MAX : pf::maxRange(paragraph);
    size_t count = 0;
    for (const pf::Ref<pf::Object>& entry :
         context.floatingElementsMap->objectsInOffsetRange(pf::makeRange(paragraph.location, end - paragraph.location))) {
        auto* anchored = pf::as<pf::Array>(entry.get());
        if (!anchored)
            continue;
        for (const auto& object : *anchored)
            if (auto* element = pf::as<VXFloatingElement>(object.get()))
                if (VXGraphicObject* graphic = element->graphicObject()) {
                    context.graphicObjectExporter->graphicObjectInfoForGraphicObject(graphic);
                    // Counts what was registered, not the entries of the map. The caller relies on
                    // it: the first that many pending objects are the floating ones, whatever
                    // their wrapping says.
                    ++count;
                }
    }
    return count;
}

// Whether a table or a "div" stands anywhere in the content.
bool xhtmlHoldsBlock(const pf::Object* content)
{
    // Looks through nested elements as well as arrays, since a table may sit inside a link or a
    // span. The caller uses the answer to choose the name of the enclosing element.
    if (auto* element = pf::as<VXXMLWriterElement>(content))
        return element->name() == QLatin1String("table") || element->name() == QLatin1String("div") ||
               xhtmlHoldsBlock(element->content());
    if (auto* items = pf::as<pf::Array>(content))
        for (const auto& item : *items)
            if (xhtmlHoldsBlock(item.get()))
                return true;
    return false;
}

pf::Ref<VXXMLWriterElement> anchorElement(const QString& identifier)
{
    // A picture without a reference name has an empty identifier. No element is made for it, and
    // the callers skip the null.
    if (identifier.isEmpty())
        return nullptr;
    VXCSSTagAttributes tag{{QStringLiteral("id"), identifier}};
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("a"), VXCSSTagAttributesDictionary(tag).get(), nullptr);
}

// An element of that name holding the text's runs.
pf::Ref<VXXMLWriterElement> renderedElement(const QString& name, const pf::AttributedString* shown,
                                            const pf::Dictionary* paragraph, const VXXHTMLExportContext& context, bool trimEnd)
{
    pf::Ref<pf::MutableArray> content = pf::MutableArray::create();
    if (shown)
        content = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, shown->length()), shown, paragraph, context, trimEnd);
    return VXXMLWriterElement::elementWithNameContent(name, arrayContent(content.get()).get());
}

// A numbered heading: an anchor the contents and references lead to,
// holding the heading's text as the page shows it.
pf::Ref<pf::Object> autotitleElement(VXAutotitle* autotitle, uint64_t offset, const pf::Dictionary* run,
                                     const pf::Dictionary* paragraph, const VXXHTMLExportContext& context)
{
    if (!context.autotitleMap)
        return hashSpan(context.cssExporter, run, paragraph);
    pf::Ref<VXAutotitleRenderingInfo> renderingInfo;
    // The title has to be made before the heading is registered: this call also fills
    // renderingInfo, which the resolver stores so that references can show the heading's number or
    // title.
    pf::Ref<pf::AttributedString> title =
        context.autotitleMap->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            autotitle, run, offset, context.variableProvider, nullptr, &renderingInfo, 0x0003);
    QString anchor = VXPXXrefResolver::anchorForName(autotitle->uniqueIdentification());
    if (context.xrefResolver)
        anchor = context.xrefResolver->registerAutotitle(autotitle, renderingInfo.get());
    // The list gets the anchor as the resolver returned it, suffix included, so an entry leads to
    // this heading even when an earlier one has the same name.
    if (context.autotitleLookupItems)
        context.autotitleLookupItems->emplace_back(anchor, pf::Ref<VXAutotitle>(autotitle));
    pf::Ref<pf::MutableArray> content = pf::MutableArray::create();
    // The title is walked without the helpers of the surrounding text, and trimEnd leaves out its
    // last unit, which closes the title and is not part of it.
    if (title)
        content = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, title->length()), title.get(), paragraph,
                                                             context.plain(), true);
    VXCSSTagAttributes tag{{QStringLiteral("id"), anchor}, {QStringLiteral("class"), QStringLiteral("autotitle")}};
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("a"), VXCSSTagAttributesDictionary(tag).get(),
                                                                arrayContent(content.get()).get());
}

pf::Ref<pf::Object> referenceElement(const VXReference* reference, const VXLiveLocator* locator, const pf::Dictionary* run,
                                     const pf::Dictionary* paragraph, const VXXHTMLExportContext& context)
{
    if (!context.xrefResolver)
        return hashSpan(context.cssExporter, run, paragraph);
    // The text shown is plain text in the run's look, not the object again.
    pf::Ref<pf::Dictionary> extracted = dictionaryByExtractingCharacterAttributes(run);
    pf::Ref<pf::MutableDictionary> characters = extracted ? extracted->mutableCopy() : pf::MutableDictionary::create();
    // The text shown carries these attributes. Were the keys left in, the walk over that text
    // would meet the reference again, and as elementForHREF hands the resolver on, it would not
    // end.
    characters->removeObjectForKey(kInlineReferenceKey);
    characters->removeObjectForKey(xml_live_locator);
    const VXPXReferenceInfo info =
        reference ? context.xrefResolver->referenceInfoForReference(reference, characters.get())
                  : context.xrefResolver->referenceInfoForLiveLocator(
                        locator, context.cssExporter->options()->placeholderTextForPageNumberReferences(), characters.get());
    if (info.href.isEmpty()) {
        // Its text alone, in the run's look.
        auto shown = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, info.displayString->length()),
                                                                info.displayString.get(), paragraph, context.plain(), true);
        // The inner runs already carry the character attributes. The outer span gets none, so that
        // they are not applied twice.
        return context.cssExporter->spanElement(nullptr, paragraph, arrayContent(shown.get()).get());
    }
    return VXXHTMLExporter::elementForHREF(info.href, info.displayString.get(), paragraph, context);
}

// The note's reference, linked to its body; the body waits in the note
// writer for the end of its paragraph or file.
pf::Ref<pf::Object> noteReferenceElement(VXNote* note, const pf::Dictionary* run, const pf::Dictionary* paragraph,
                                         const VXXHTMLExportContext& context)
{
    pf::Ref<pf::AttributedString> reference =
        context.noteExporter ? context.noteExporter->noteReferenceTextForNote(note, run, context.referenceFrameWidth) : nullptr;
    if (!reference)
        return hashSpan(context.cssExporter, run, paragraph);
    auto content = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, reference->length()), reference.get(), paragraph,
                                                              context.plain(), false);
    // The caller adds one element for each object, so several runs are wrapped in a span, while a
    // single one is returned as it is and avoids a needless level.
    if (content->count() == 1)
        return content->objectAtIndex(0);
    return VXXMLWriterElement::elementWithNameContent(QStringLiteral("span"), arrayContent(content.get()).get());
}

// A paragraph that opens with a structure stream's autotitle is a heading
// of its level ("h1" to "h6", deeper levels "h6"); any other a "p".
QString paragraphElementName(const pf::AttributedString* text, uint64_t offset, const VXXHTMLExportContext& context)
{
    VXAutotitleConfiguration* configuration = context.autotitleMap ? context.autotitleMap->autotitleConfiguration() : nullptr;
    auto* autotitle = configuration && offset < text->length()
                          ? pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr))
                          : nullptr;
    VXAutotitleStream* stream = autotitle ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
    // The stream found has to bear the very identification that was asked for; a different stream
    // returned in its place does not make the paragraph a heading.
    if (!stream || !stream->isStructure() || stream->identification() != autotitle->streamIdentification())
        return QStringLiteral("p");
    // Levels count from 0: level 0 gives "h1", level 2 gives "h3", and level 5 and anything deeper
    // give "h6".
    return QStringLiteral("h%1").arg(std::clamp<int64_t>(stream->level() + 1, 1, 6));
}

} // namespace

int64_t VXXHTMLExporter::listLevelOfParagraph(const pf::Dictionary* attributes)
{
    // The level may be held as a list level object or as a plain number. Anything else, or no
    // value, gives 0, which the callers read as "not in a list".
    pf::Object* value = attributes ? attributes->objectForKey(kListLevel) : nullptr;
    if (auto* level = pf::as<VXListLevel>(value))
        return int64_t(level->value());
    auto* number = pf::as<pf::Number>(value);
    return number ? number->longLongValue() : 0;
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForSectionRange(pf::Range range, const pf::AttributedString* text,
                                                                   const VXXHTMLExportContext& context,
                                                                   VXOperationProgressNotifier* progress)
{
    auto elements = pf::MutableArray::create();
    uint64_t position = range.location;
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range), text->length());
    while (position < end) {
        // The percentage is of the section's own range: 50 units into a range of 200 reports 25.
        // The length cannot be zero here, because the loop would not have started.
        if (progress)
            progress->updatePhaseProgress(float(position - range.location) / float(range.length) * 100.0f);
        // A heading stays a heading, in a list or not: the list goes round it.
        const QString elementName = paragraphElementName(text, position, context);
        const int64_t level = elementName == QLatin1String("p") ? listLevelOf(text->attributesAtIndex(position, nullptr)) : 0;
        uint64_t taken = 0;
        pf::Ref<pf::MutableArray> block;
        // A list takes as many paragraphs as belong to it and reports them through taken. Other
        // paragraphs are handled one at a time.
        if (level != 0) {
            block = elementsForListAtOffset(position, text, level, &taken, context);
        } else {
            const pf::Range paragraph = rangeOfParagraphAtOffset(text, position);
            taken = pf::maxRange(paragraph) - position;
            block = elementsForParagraphRange(pf::makeRange(position, taken), text, elementName, context);
        }
        for (const auto& element : *block)
            elements->addObject(element);
        // Every block takes at least one character, so the walk ends.
        position += std::max<uint64_t>(taken, 1);
    }
    return elements;
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForListAtOffset(uint64_t offset, const pf::AttributedString* text,
                                                                   int64_t level, uint64_t* consumed,
                                                                   const VXXHTMLExportContext& context)
{
    // One list is a run of paragraphs of the same list (its style, overrides
    // and start numbers, as the package groups them); a deeper level goes
    // into the item before it, as HTML nests lists, and a paragraph of
    // another list ends this one.
    const pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    // The first paragraph stands for the whole list: later ones of the same level are compared
    // with its list attributes, and the list's own element is built from them.
    const pf::Ref<pf::Dictionary> ownList = dictionaryByExtractingListAttributes(attributes, false);
    auto items = pf::MutableArray::create();
    uint64_t position = offset;
    while (position < text->length()) {
        const pf::Dictionary* here = text->attributesAtIndex(position, nullptr);
        const int64_t hereLevel = listLevelOf(here);
        // A shallower level ends this list and returns to the one around it. A heading ends it as
        // well, even with a list level, since elementsForSectionRange writes headings outside
        // lists.
        if (hereLevel < level || hereLevel == 0 || paragraphElementName(text, position, context) != QLatin1String("p"))
            break;
        // Only paragraphs of this very level are compared. A deeper one may have other list
        // attributes and still nests here. The first paragraph is exempt, so a call takes at least
        // one and the caller moves on.
        if (hereLevel == level && position != offset
            && !dictionaryByExtractingListAttributes(here, false)->isEqual(ownList.get()))
            break;
        uint64_t taken = 0;
        if (hereLevel == level) {
            const pf::Range paragraph = rangeOfParagraphAtOffset(text, position);
            taken = pf::maxRange(paragraph) - position;
            addItemElements(items.get(),
                            elementsForParagraphRange(pf::makeRange(position, taken), text, QStringLiteral("li"), context).get());
        } else {
            // Levels 1, 2, 2, 1 trace as follows: the first paragraph becomes an item; the inner
            // call takes both paragraphs of level 2 and its list goes into that item; the fourth
            // paragraph becomes the second item.
            addIntoLastItem(items.get(), elementsForListAtOffset(position, text, hereLevel, &taken, context).get());
        }
        position += std::max<uint64_t>(taken, 1);
    }
    *consumed = position - offset;
    const pf::Ref<pf::Dictionary> list = dictionaryByExtractingListAttributes(attributes, true);
    const VXCSSTagAttributes tag = context.cssExporter->tagAttributesForListAttributes(list.get(), isRightToLeft(attributes));
    const int32_t notation = VXCSSExporter::listNotation(list.get());
    const bool symbols = VXCSSExporter::isSymbolNotation(notation);
    pf::Ref<pf::Dictionary> tagAttributes = VXCSSTagAttributesDictionary(tag);
    // Readers that take no style sheet still tell roman and letter numbers
    // by the list's type.
    if (const char* type = orderedListType(notation)) {
        // The type is set on a copy beside the CSS attributes, which stay as the CSS exporter made
        // them.
        auto typed = tagAttributes->mutableCopy();
        typed->setObjectForKey(pf::str(QString::fromLatin1(type)), QStringLiteral("type"));
        tagAttributes = typed;
    }
    auto elements = pf::MutableArray::create();
    elements->addObject(VXXMLWriterElement::elementWithNameAttributesContent(
        symbols ? QStringLiteral("ul") : QStringLiteral("ol"), tagAttributes.get(), arrayContent(items.get()).get()));
    return elements;
}

void VXXHTMLExporter::addItemElements(pf::MutableArray* items, const pf::MutableArray* elements)
{
    // A list holds items alone: what a paragraph puts beside its item (the
    // notes that follow it) goes into the item.
    for (const auto& element : *elements) {
        auto* written = pf::as<VXXMLWriterElement>(element.get());
        // elementsForParagraphRange can return more than the item, with notes after it. If
        // something comes before there is any item, it is wrapped in an "li" of its own, so the
        // list still holds only items.
        if (written && written->name() == QLatin1String("li"))
            items->addObject(element);
        else if (items->count() > 0)
            addIntoLastItem(items, pf::Array::withObjects({element}).get());
        else
            items->addObject(VXXMLWriterElement::elementWithNameContent(QStringLiteral("li"), element.get()));
    }
}

void VXXHTMLExporter::addIntoLastItem(pf::MutableArray* items, const pf::Array* elements)
{
    auto* last = items->count() > 0 ? pf::as<VXXMLWriterElement>(items->objectAtIndex(items->count() - 1)) : nullptr;
    if (!last) {
        // A list that opens deeper than its first level has no item to go
        // into: it gets one of its own.
        auto content = pf::MutableArray::create();
        for (const auto& element : *elements)
            content->addObject(element);
        items->addObject(VXXMLWriterElement::elementWithNameContent(QStringLiteral("li"), content.get()));
        return;
    }
    // The last item is replaced by a new element that has the same name and attributes and the old
    // content followed by the new. The order matters: a nested list or a note belongs after the
    // item's text.
    auto content = pf::MutableArray::create();
    if (pf::Ref<pf::Array> held = last->unwrapElement())
        for (const auto& item : *held)
            content->addObject(item);
    for (const auto& element : *elements)
        content->addObject(element);
    items->replaceObjectAtIndexWithObject(items->count() - 1,
                                          VXXMLWriterElement::elementWithNameAttributesContent(last->name(), last->attributes(), content.get()));
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForParagraphRange(pf::Range range, const pf::AttributedString* text,
                                                                     const QString& elementName,
                                                                     const VXXHTMLExportContext& context)
{
    auto elements = pf::MutableArray::create();
    // An empty range has no last character, and reading the terminator below would reach before
    // its start.
    if (range.length == 0)
        return elements;
    const pf::Dictionary* here = text->attributesAtIndex(range.location, nullptr);
    VXXHTMLExportContext inColumn = context;
    // Notes, tables and other objects in the paragraph measure against the column, not the page.
    // The caller's context is left alone, so the next paragraph starts again from the full width.
    inColumn.referenceFrameWidth = columnWidth(here, context.referenceFrameWidth);
    // The map's offsets are those of the main text: the texts of cells and
    // notes within the paragraph have offsets of their own.
    inColumn.floatingElementsMap = nullptr;
    pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(here);
    // Opens the unit that elementsForStructureUnitEnd closes below with the same level 0. Notes
    // met in between are collected for this paragraph, so both calls have to stay around the
    // content.
    if (context.noteExporter)
        context.noteExporter->startStructureUnitLevel(0);
    // Moves the marker past the objects of earlier paragraphs. Without this they would be pending
    // again and be written a second time before this paragraph.
    if (context.graphicObjectExporter)
        context.graphicObjectExporter->clearPendingObjects();
    // The objects anchored here are registered first, so they are the first
    // pending ones.
    const size_t floating = registerFloatingElements(range, text->length(), context);
    // The unit that ends the paragraph is read from the text, because the character walk below
    // leaves it out and the CSS exporter needs it for the paragraph's style.
    const char16_t terminator = text->characterAtIndex(pf::maxRange(range) - 1).unicode();
    const VXCSSTagAttributes tag = context.cssExporter->tagAttributesForParagraphAttributes(paragraph.get(), terminator);
    // This has to run before the pending objects are read, since the walk registers the pictures
    // in the text. Those that sit in the line are written there and skipped below.
    pf::Ref<pf::MutableArray> content = elementsForCharacterRange(range, text, paragraph.get(), inColumn, true);
    // Objects beside the text come before their paragraph; a floating one
    // does so even when the text runs over it, which a page of a book
    // cannot show. A list may hold nothing but its items: there they open
    // the item.
    if (context.graphicObjectExporter) {
        const bool inItem = elementName == QLatin1String("li");
        size_t opening = 0;
        const std::vector<VXPXGraphicObjectExporterImageInfo*> pending = context.graphicObjectExporter->pendingObjects();
        // The first objects are the floating ones, which the text walk does not write, so they are
        // taken without asking for their wrapping. The later ones came from the text and are taken
        // only if the walk left them out.
        for (size_t i = 0; i < pending.size(); ++i)
            if (i < floating || !pending[i]->emitInline()) {
                const pf::Ref<pf::MutableArray> before = elementsForGraphicObjectInfo(pending[i], inColumn);
                // In a list item the insert position moves on with each element, which keeps their
                // order: a picture's anchor goes to 0, the picture to 1, and the next object to 2.
                // Inserting at 0 each time would reverse them.
                for (const auto& element : *before)
                    if (inItem)
                        content->insertObjectAtIndex(element, opening++);
                    else
                        elements->addObject(element);
            }
    }
    // A paragraph may not hold a table or a text box in its line, even
    // within a link: one that does is a block of its own.
    const bool heading = elementName.size() == 2 && elementName.front() == QLatin1Char('h') && elementName.back().isDigit();
    // Only the name changes; the style attributes stay those of the paragraph. An "li" keeps its
    // name, because an item may hold blocks and its list needs it.
    const QString name =
        (elementName == QLatin1String("p") || heading) && xhtmlHoldsBlock(content.get()) ? QStringLiteral("div") : elementName;
    elements->addObject(VXXMLWriterElement::elementWithNameAttributesContent(name, VXCSSTagAttributesDictionary(tag).get(),
                                                                             arrayContent(content.get()).get()));
    if (context.noteExporter) {
        // Called after the content is complete, so that the notes it refers to are known to the
        // note writer. Their bodies follow the paragraph as siblings, and addItemElements moves
        // them into the item in a list.
        const pf::Ref<pf::MutableArray> notes = context.noteExporter->elementsForStructureUnitEnd(0, inColumn);
        for (const auto& element : *notes)
            elements->addObject(element);
    }
    return elements;
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForCharacterRange(pf::Range range, const pf::AttributedString* text,
                                                                     const pf::Dictionary* paragraphAttributes,
                                                                     const VXXHTMLExportContext& context, bool trimEnd)
{
    auto elements = pf::MutableArray::create();
    VXCSSExporter* css = context.cssExporter;
    const bool rtl = isRightToLeft(paragraphAttributes);
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range), text->length());
    // With trimEnd the last unit is kept from plain text only: for "abc" and a paragraph end, end
    // is 4 and plainEnd is 3. An object that stands on the last unit is still written, because the
    // object branches do not look at plainEnd.
    const uint64_t plainEnd = trimEnd && end > range.location ? end - 1 : end;
    uint64_t position = range.location;
    const auto add = [&](const pf::Ref<pf::Object>& element) {
        // Helpers return null when there is nothing to write, such as an anchor without a name.
        if (element)
            elements->addObject(element);
    };
    const auto addAll = [&](const pf::Ref<pf::MutableArray>& more) {
        for (const auto& element : *more)
            add(element);
    };
    while (position < end) {
        pf::Range run;
        // The run starts at the current position and is cut at the end of the range, so a walk
        // that resumes in the middle of a run does not see text already written.
        pf::Dictionary* attributes =
            text->attributesAtIndexLongestEffectiveRangeInRange(position, &run, pf::makeRange(position, end - position));
        // By default an object takes one unit. Branches whose object covers a longer stretch move
        // next past the whole of it, or it would be written again for each run or unit inside it.
        // The branches are tried in order, so with several keys on one run the first match
        // decides.
        uint64_t next = position + 1;
        if (auto* ready = pf::as<VXXMLWriterElement>(attributes->objectForKey(VXXHTMLInlineElementKey))) {
            add(css->spanElement(dictionaryByExtractingCharacterAttributes(attributes).get(), paragraphAttributes, ready));
        } else if (auto* glyphs = pf::as<pf::String>(attributes->objectForKey(kInlineStringGlyphKey))) {
            const QString shown = glyphs->value();
            add(css->spanElement(dictionaryByExtractingCharacterAttributes(attributes).get(), paragraphAttributes,
                                 arrayContent(elementsForPlainString(shown, pf::makeRange(0, uint64_t(shown.size())), rtl,
                                                                     context.variableProvider)
                                                  .get())
                                     .get()));
        } else if (auto* object = pf::as<VXGraphicObject>(attributes->objectForKey(kInlineElementObjectKey))) {
            // The object is registered even when it does not sit in the line;
            // elementsForParagraphRange finds it among the pending ones and writes it before the
            // paragraph. Without an exporter, as inside a text box, it is left out.
            if (context.graphicObjectExporter) {
                VXPXGraphicObjectExporterImageInfo* info = context.graphicObjectExporter->graphicObjectInfoForGraphicObject(object);
                if (info->emitInline())
                    addAll(elementsForGraphicObjectInfo(info, context));
            }
        } else if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey))) {
            add(autotitleElement(autotitle, position, attributes, paragraphAttributes, context));
            // A heading's title may consist of several runs. The whole range is skipped, since the
            // title was already rendered from the autotitle itself.
            next = pf::maxRange(getAutotitleRangeAtOffset(text, position));
        } else if (attributes->objectForKey(kInlineNoteKey)) {
            add(noteReferenceElement(pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)), attributes, paragraphAttributes,
                                     context));
        } else if (auto* link = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey))) {
            add(hyperlinkElement(link, attributes, paragraphAttributes, context));
            next = pf::maxRange(getHyperlinkRangeAtOffset(text, position));
        } else if (attributes->objectForKey(kInlineTableRowGroupKey)) {
            const std::vector<pf::Ref<pf::Object>> groups = tableRowsAtOffset(text, position);
            if (groups.empty()) {
                add(hashSpan(css, attributes, paragraphAttributes));
            } else {
                add(elementForTableRows(groups, context));
                // Each row group stands on one unit of the text, so a table of three groups takes
                // three units. If no groups are found, a "#" takes one unit and the walk goes on.
                next = position + groups.size();
            }
        } else if (auto* citation = dynamic_cast<VXRenderedInlineInterface*>(attributes->objectForKey(kInlineExternalCitationKey))) {
            add(renderedElement(QStringLiteral("citation-"), citation->renderedString().get(), paragraphAttributes, context, true));
            next = pf::maxRange(getCitationRangeAtOffset(text, position));
        } else if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey))) {
            if (context.xrefResolver)
                add(anchorElement(context.xrefResolver->registerBookmark(bookmark)));
        } else if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey))) {
            add(referenceElement(reference, nullptr, attributes, paragraphAttributes, context));
            next = pf::maxRange(getReferenceRangeAtOffset(text, position));
        } else if (auto* locator = pf::as<VXLiveLocator>(attributes->objectForKey(xml_live_locator))) {
            add(referenceElement(nullptr, locator, attributes, paragraphAttributes, context));
            next = pf::maxRange(getLiveLocatorRangeAtOffset(text, position));
        } else if (auto* mark = pf::as<VXIndexMark>(attributes->objectForKey(kInlineIndexMarkKey))) {
            if (context.xrefResolver)
                add(anchorElement(context.xrefResolver->registerIndexMark(mark)));
        } else if (auto* date = pf::as<VXInlineDate>(attributes->objectForKey(kInlineDateKey))) {
            // The date is formatted into a new string that carries only the run's character
            // attributes, so the walk over it finds plain text in the same look.
            const QString shown = date->getStringForDate(dateOf(date, context.variableProvider));
            auto inner = pf::AttributedString::create(shown, dictionaryByExtractingCharacterAttributes(attributes));
            add(renderedElement(QStringLiteral("date"), inner.get(), paragraphAttributes, context.plain(), false));
        } else if (auto* point = pf::as<VXStoryPoint>(attributes->objectForKey(kInlineStoryPointKey))) {
            // A story point is a box in the text only when asked for.
            if (css->options()->expandStoryPointsInline())
                add(css->elementForStoryPoint(point));
            // The range is skipped whether or not the box is shown; otherwise the text under the
            // story point would appear in the page as ordinary text.
            next = pf::maxRange(getStoryPointRangeAtOffset(text, position));
        } else if (auto* formula = pf::as<VXTableFormula>(attributes->objectForKey(xml_table_formula))) {
            auto inner = pf::AttributedString::create(formula->renderedValue(), dictionaryByExtractingCharacterAttributes(attributes));
            add(renderedElement(QStringLiteral("formula"), inner.get(), paragraphAttributes, context.plain(), false));
            next = pf::maxRange(rangeOfTableFormulaAtOffset(text, position));
        } else {
            if (position < plainEnd) {
                // Stops before the trimmed unit. When the run consists of that unit alone, the
                // test above fails and no empty span is made.
                const uint64_t cut = std::min(pf::maxRange(run), plainEnd);
                auto plain = elementsForPlainRun(text, pf::makeRange(position, cut - position), rtl, context.variableProvider);
                add(css->spanElement(dictionaryByExtractingCharacterAttributes(attributes).get(), paragraphAttributes,
                                     arrayContent(plain.get()).get()));
            }
            next = pf::maxRange(run);
        }
        // Guards against a range that does not reach beyond the current position: the walk moves
        // on by at least one unit and ends.
        position = std::max(next, position + 1);
    }
    // Text split by attribute changes that make no difference in the output gives neighbouring
    // elements that can merge. They are joined here, before the caller counts or wraps them.
    coalesceElements(elements.get());
    return elements;
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForPlainRun(const pf::AttributedString* text, pf::Range range,
                                                               bool rightToLeft, VXTextVariableProvider* variableProvider)
{
    // Only the run is copied, with one code unit either side so that a
    // surrogate pair cut by an attribute change is judged as in the whole
    // text: copying the whole text for every run made a long text's export
    // quadratic.
    const uint64_t from = range.location > 0 ? range.location - 1 : 0;
    const uint64_t to = std::min<uint64_t>(pf::maxRange(range) + 1, text->length());
    const QString piece = text->substringWithRange(pf::makeRange(from, to - from));
    // The range is shifted to the copied piece. For a range at 10 of length 5, from is 9 and the
    // piece has up to 7 units, so the range becomes 1 of length 5. At the start of the text from
    // is 0 and nothing shifts.
    return elementsForPlainString(piece, pf::makeRange(range.location - from, range.length), rightToLeft, variableProvider);
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForPlainString(const QString& string, pf::Range range, bool rightToLeft,
                                                                  VXTextVariableProvider* variableProvider)
{
    auto elements = pf::MutableArray::create();
    QString pending;
    // Text is gathered until an element has to stand between two pieces. An empty piece is not
    // added, so two line breaks in a row give two elements and nothing between them.
    const auto flush = [&] {
        if (!pending.isEmpty())
            elements->addObject(pf::String::make(pending));
        pending.clear();
    };
    const qsizetype end = qsizetype(std::min<uint64_t>(pf::maxRange(range), uint64_t(string.size())));
    for (qsizetype i = qsizetype(range.location); i < end; ++i) {
        const char16_t c = string[i].unicode();
        if (c == 0x0009) {
            pending += QLatin1Char('\t');
        } else if (c == 0x2028) {
            // The text so far has to go out first, or the break would stand before it.
            flush();
            elements->addObject(VXXMLWriterElement::elementWithName(QStringLiteral("br")));
        } else if (c == 0xF500) {
            // The mark for the paragraph's direction, U+200F or U+200E, goes before the space.
            pending += QChar(rightToLeft ? 0x200F : 0x200E);
            pending += QLatin1Char(' ');
        } else if (c == 0xF504) {
            pending += QLatin1Char(' ');
        } else if (c == 0xF6FF || c == 0xF800) {
            pending += QLatin1Char('#');
        } else if (c >= 0xF7EC && c <= 0xF7FF) {
            // The codes count down: 0xF7FF asks for variable 0 and 0xF7EC for variable 19. A value
            // that is empty but not null counts as filled and writes nothing.
            const QString value = variableProvider ? variableProvider->getVariableStringWithIndex(0xF7FF - c) : QString();
            // A variable nothing fills stays as it is.
            pending += value.isNull() ? QString(QChar(c)) : value;
        } else if (isXMLCharacter(string, i)) {
            // Units that XML cannot hold are dropped without a mark. The two halves of a surrogate
            // pair are judged and added one after the other, so the pair arrives whole.
            pending += QChar(c);
        }
    }
    flush();
    return elements;
}

pf::Ref<pf::MutableArray> VXXHTMLExporter::elementsForGraphicObjectInfo(const VXPXGraphicObjectExporterImageInfo* info,
                                                                        const VXXHTMLExportContext& context)
{
    auto elements = pf::MutableArray::create();
    if (info->isImage()) {
        // A picture with a cross-reference name is a target: its anchor
        // stands just before it.
        if (VXInlineImage* image = context.xrefResolver ? info->inlineImage() : nullptr)
            if (auto anchor = anchorElement(context.xrefResolver->registerImage(image)))
                elements->addObject(anchor);
        // Only the element is made here. The object was registered before, so its number and file
        // name are already fixed and calling this does not add another picture.
        elements->addObject(info->elementWithContents(nullptr));
        return elements;
    }
    pf::Ref<pf::MutableArray> content;
    if (VXTextBox* box = info->textBox())
        if (const pf::AttributedString* text = box->text()) {
            // A text box's text holds no pictures of its own here, and
            // stands in the box's width.
            VXXHTMLExportContext inner = context;
            // With no exporter the paragraphs of the box also leave the shared pending marker
            // alone, which the paragraph around the box still needs.
            inner.graphicObjectExporter = nullptr;
            inner.referenceFrameWidth = box->frameSize().width;
            content = elementsForSectionRange(pf::makeRange(0, text->length()), text, inner);
        }
    // A box without text still gets its "div", so its frame keeps its place in the page.
    elements->addObject(info->elementWithContents(content && content->count() ? content.get() : nullptr));
    return elements;
}

void VXXHTMLExporter::coalesceElements(pf::MutableArray* elements)
{
    if (elements->count() < 2)
        return;
    // Each stretch of elements that merge is joined in one step; joining them
    // a pair at a time copied the growing content again for every element.
    auto joined = pf::MutableArray::create();
    for (size_t i = 0; i < elements->count();) {
        auto* first = pf::as<VXXMLWriterElement>(elements->objectAtIndex(i));
        size_t last = i + 1;
        // Each candidate is compared with the first element of the stretch. For A, A, B the
        // stretch ends at 2: the two A are joined, and B starts the next one. Anything that is not
        // an element ends a stretch and is kept as it is.
        while (first && last < elements->count() && first->canMergeWithElement(pf::as<VXXMLWriterElement>(elements->objectAtIndex(last))))
            ++last;
        if (last == i + 1) {
            joined->addObject(elements->objectAtIndex(i));
        } else {
            std::vector<const VXXMLWriterElement*> stretch;
            for (size_t k = i; k < last; ++k)
                stretch.push_back(pf::as<VXXMLWriterElement>(elements->objectAtIndex(k)));
            joined->addObject(VXXMLWriterElement::elementByMergingElements(stretch));
        }
        i = last;
    }
    // The caller's own array is refilled, so the result is seen through the pointer it passed and
    // nothing is returned.
    elements->removeAllObjects();
    for (const auto& element : *joined)
        elements->addObject(element);
}

pf::Ref<VXXMLWriterElement> VXXHTMLExporter::elementForHREF(const QString& href, const pf::AttributedString* display,
                                                            const pf::Dictionary* paragraphAttributes,
                                                            const VXXHTMLExportContext& context)
{
    VXCSSTagAttributes tag{{QStringLiteral("href"), href}};
    // The choice is made for the whole export, unlike in hyperlinkElement, where the link itself
    // says whether it looks like one.
    if (context.cssExporter->options()->suppressLinkDecorationsForReferences()) {
        VXCSSDeclarations plain;
        plain.set(QStringLiteral("color"), QStringLiteral("inherit"));
        plain.set(QStringLiteral("text-decoration"), QStringLiteral("inherit"));
        tag.emplace_back(QStringLiteral("style"), plain.styleString(false));
    }
    pf::Ref<pf::MutableArray> content = pf::MutableArray::create();
    if (display) {
        VXXHTMLExportContext inner = context.plain();
        // The plain context gets the resolver back, so references inside the shown text can still
        // be resolved. referenceElement has to remove its own key from that text first.
        inner.xrefResolver = context.xrefResolver;
        // trimEnd drops the last unit of the display text, such as the closing string a live
        // locator's text is given. A text passed without one would lose its last character.
        content = elementsForCharacterRange(pf::makeRange(0, display->length()), display, paragraphAttributes, inner, true);
    }
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("a"), VXCSSTagAttributesDictionary(tag).get(),
                                                                arrayContent(content.get()).get());
}

pf::Ref<VXXMLWriterElement> VXXHTMLExporter::paragraphElementForHeadingText(const QString& text, const QString& paragraphStyleName,
                                                                            const VXXHTMLExportContext& context)
{
    pf::Ref<pf::Dictionary> attributes = context.cssExporter->tarsinTextAttributesWithParagraphStyleName(paragraphStyleName);
    auto heading = pf::AttributedString::create(text, attributes);
    // The heading is a bare string with no paragraph end of its own, so a carriage return is
    // passed as the terminator for the style.
    const VXCSSTagAttributes tag = context.cssExporter->tagAttributesForParagraphAttributes(attributes.get(), 0x000D);
    // Nothing is trimmed, for the same reason: the last unit is part of the heading. The text has
    // no autotitle either, so the element below is a "p" whose look comes from the named style
    // alone.
    auto content = elementsForCharacterRange(pf::makeRange(0, heading->length()), heading.get(), attributes.get(),
                                             context.plain(), false);
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("p"), VXCSSTagAttributesDictionary(tag).get(),
                                                                arrayContent(content.get()).get());
}
