/*
 * Turns the anchored headings into nested lists of links. navElements hands each pair's index to a
 * VXTOCMap as its offset; crossSection scans the map, finds the link target again through that
 * index and makes a flat list of entries with levels, which hierarchy folds into nested "li" and
 * "ol" elements. The general list comes first, then a group for each stream listed apart that has
 * entries, all in the same outer list. The context must carry a CSS exporter, since tags, styles
 * and direction come from it.
 */
#include "web/epub/VXEPUBTOCBuilder.h"

#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXTOCMap.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "pf/String.h"

namespace {

// The order of the entries matters as much as the level: a parent is found from the entries before
// it, so a vector of these must stay in the order of the scan.
struct LevelEntry {
    int64_t level;
    pf::Ref<VXXMLWriterElement> link;
};

pf::Ref<VXXMLWriterElement> tocElement(const QString& name, const VXCSSTagAttributes& tag, const pf::Object* content)
{
    return VXXMLWriterElement::elementWithNameAttributesContent(name, VXCSSTagAttributesDictionary(tag).get(), content);
}

pf::Ref<pf::Dictionary> paragraphAttributesForFormat(const VXAutotitleFormat* format, const pf::Dictionary* surrounding,
                                                     VXParagraphDirection* direction)
{
    // A copy, so that the changes below do not reach the format's own attributes.
    pf::Ref<pf::MutableDictionary> attributes =
        format && format->paragraphAttributes() ? format->paragraphAttributes()->mutableCopy() : pf::MutableDictionary::create();
    // The format's own style wins and the surrounding one only fills the gap, whereas the document
    // direction replaces any the format has.
    if (!attributes->objectForKey(xml_paragraph_style) && surrounding && surrounding->objectForKey(xml_paragraph_style))
        attributes->setObjectForKey(pf::Ref<pf::Object>(surrounding->objectForKey(xml_paragraph_style)), xml_paragraph_style);
    if (direction)
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    return attributes;
}

// An entry nests under the nearest entry before it of a lower level.
pf::Ref<VXXMLWriterElement> hierarchy(const pf::Object* content, int64_t level, size_t* index, const std::vector<LevelEntry>& entries,
                                      const VXXHTMLExportContext& context)
{
    auto items = pf::MutableArray::create();
    // The index is shared by the whole recursion, so each entry is consumed once. Levels 0, 1, 1,
    // 0 give two outer items, the first holding a list of the two level 1 entries. A jump from 0
    // to 2 adds one nested list, with no empty one between.
    while (*index < entries.size() && entries[*index].level > level) {
        const LevelEntry& entry = entries[(*index)++];
        items->addObject(hierarchy(entry.link.get(), entry.level, index, entries, context));
    }
    // The link goes in before the nested list, the order EPUB navigation requires in an item.
    auto inner = pf::MutableArray::create();
    if (content)
        inner->addObject(pf::Ref<pf::Object>(const_cast<pf::Object*>(content)));
    if (items->count())
        inner->addObject(tocElement(QStringLiteral("ol"), context.cssExporter->defaultListTagAttributesForTOC(), items.get()));
    return tocElement(QStringLiteral("li"), context.cssExporter->defaultParagraphTagAttributes(), inner->count() ? inner.get() : nullptr);
}

// The list items of the general list (no stream) or of one listed apart.
pf::Ref<pf::MutableArray> crossSection(const QString& streamIdentification, const std::vector<VXEPUBTOCPair>& pairs,
                                       const VXTOCMap* map, VXAutotitleConfiguration* configuration,
                                       const pf::Dictionary* surrounding, const VXXHTMLExportContext& context)
{
    std::vector<LevelEntry> entries;
    VXParagraphDirection* direction = context.cssExporter->options()->documentDirection();
    // The offset passed back is the index in pairs that navElements registered, not a position in
    // the text.
    map->scanTOCCrosssectionWithStreamIdentificationBlock(
        streamIdentification, [&](VXAutotitle*, uint64_t offset, const QString& stream, uint64_t, VXAutotitleRenderingInfo* info) {
            VXAutotitleStream* s = configuration->streamWithIdentification(stream);
            if (!s || offset >= pairs.size())
                return;
            // Streams outside the structure take no level of their own: in a list apart they stand
            // at 0, in the general list -1 marks them until the loop below settles the level. A
            // null identification selects the general list; one that is merely empty would not.
            const int64_t level = s->isStructure() ? s->level() : streamIdentification.isNull() ? -1 : 0;
            pf::Ref<VXAutotitleFormat> format = VXEPUBTOCBuilder::formatByAdjustingForEPUBToc(s->tocFormat());
            VXAutotitleRenderingOptions options;
            options.surroundingAttributes = surrounding;
            options.variationsOnly = true;
            options.useLiveLocators = true;
            options.variableProvider = context.variableProvider;
            pf::Ref<pf::AttributedString> shown = attributedStringWithRenderingInfo(format.get(), info, configuration, options);
            pf::Ref<pf::Dictionary> paragraph = paragraphAttributesForFormat(format.get(), surrounding, direction);
            VXCSSTagAttributes tag = context.cssExporter->tagAttributesForParagraphAttributes(paragraph.get(), 0x000D);
            tag.emplace_back(QStringLiteral("href"), pairs[offset].target);
            pf::Ref<pf::MutableArray> content = pf::MutableArray::create();
            if (shown)
                content = VXXHTMLExporter::elementsForCharacterRange(pf::makeRange(0, shown->length()), shown.get(), paragraph.get(),
                                                                     context.plain(), false);
            entries.push_back({level, tocElement(QStringLiteral("a"), tag, content->count() ? content.get() : nullptr)});
        });
    // A caption in the general list stands beside the heading before it.
    if (streamIdentification.isNull())
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].level < 0)
                entries[i].level = i ? entries[i - 1].level : 0;
    // The root's level is -1 and it takes only higher ones, so a -1 left in place would end the
    // list there and lose the entries after it. The loop above runs forwards, so a run of captions
    // takes over a level already settled: -1, 1, -1, -1, 2 becomes 0, 1, 1, 1, 2.
    size_t index = 0;
    // The outer "li" is only a wrapper. Its items are taken out so that navElements can add
    // further groups to the same list.
    pf::Ref<VXXMLWriterElement> root = hierarchy(nullptr, -1, &index, entries, context);
    auto items = pf::MutableArray::create();
    // The root holds only its list (or nothing); the list's items are the result.
    if (auto* content = pf::as<pf::Array>(root->content()))
        if (content->count() == 1)
            if (auto* list = pf::as<VXXMLWriterElement>(content->objectAtIndex(0)))
                if (auto* listItems = pf::as<pf::Array>(list->content()))
                    for (const auto& item : *listItems)
                        items->addObject(item);
    return items;
}

} // namespace

pf::Ref<VXAutotitleFormat> VXEPUBTOCBuilder::formatByAdjustingForEPUBToc(const VXAutotitleFormat* format)
{
    std::vector<pf::Ref<VXAutotitleFormatElement>> elements;
    if (format && format->formatElements())
        for (const auto& object : *format->formatElements()) {
            auto* e = pf::as<VXAutotitleFormatElement>(object.get());
            if (!e || e->type() == VXAutotitleFormatElement::PageNumber)
                continue;
            // The space keeps the words on both sides of the break apart and takes over the
            // break's character attributes.
            if (e->type() == VXAutotitleFormatElement::LineBreak)
                elements.push_back(pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::FreeText, QStringLiteral(" "), 0,
                                                                      e->characterAttributes()));
            else
                elements.emplace_back(e);
        }
    // Trimmed after the page numbers are gone, since a tab that led to the number only then stands
    // last: title, tab, page number becomes title, tab and then title.
    while (!elements.empty() && elements.front()->type() == VXAutotitleFormatElement::Tab)
        elements.erase(elements.begin());
    while (!elements.empty() && elements.back()->type() == VXAutotitleFormatElement::Tab)
        elements.pop_back();
    // Also the way out for a null format or one that held only a page number; without it the link
    // would have no text.
    if (elements.empty())
        elements.push_back(VXAutotitleFormatElement::titleElement());
    auto array = pf::MutableArray::create();
    for (const auto& e : elements)
        array->addObject(e);
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(),
                                                                              format ? format->paragraphAttributes() : nullptr);
}

pf::Ref<pf::MutableArray> VXEPUBTOCBuilder::navElements(const std::vector<VXEPUBTOCPair>& pairs,
                                                        VXAutotitleConfiguration* configuration,
                                                        const VXXHTMLExportContext& context, const QString& firstFile,
                                                        const QString& title)
{
    VXCSSExporter* css = context.cssExporter;
    pf::Ref<pf::Dictionary> surrounding = css->defaultTarsinTextAttributes();
    auto items = pf::MutableArray::create();
    if (configuration) {
        pf::Ref<VXTOCMap> map = VXTOCMap::initWithAutotitleConfigurationVariableProvider(configuration, context.variableProvider);
        map->setup();
        // The pairs go in after setup and before the first scan, which hands their indexes back.
        for (size_t i = 0; i < pairs.size(); ++i)
            map->addAutotitleOffset(pairs[i].autotitle.get(), i);
        const pf::Ref<pf::MutableArray> main = crossSection(QString(), pairs, map.get(), configuration, surrounding.get(), context);
        for (const auto& item : *main)
            items->addObject(item);
        if (pf::Ref<pf::Array> streams = configuration->streams())
            for (const auto& object : *streams) {
                auto* stream = pf::as<VXAutotitleStream>(object.get());
                if (!stream || stream->isStructure() || !stream->includeInTOC() || !stream->listSeparatelyInTOC())
                    continue;
                pf::Ref<pf::MutableArray> entries =
                    crossSection(stream->identification(), pairs, map.get(), configuration, surrounding.get(), context);
                // A stream without entries gets no heading either, since its "ol" would be empty,
                // which a navigation document may not contain.
                if (!entries->count())
                    continue;
                pf::Ref<VXXMLWriterElement> heading =
                    VXXHTMLExporter::paragraphElementForHeadingText(stream->name(), css->options()->tagFlowHeadingParagraphStyle(), context);
                auto inner = pf::MutableArray::create();
                // In a navigation item EPUB allows a link or a "span" before the nested list, not
                // a paragraph. The heading's content therefore moves into a span, and its
                // attributes go to the "li" so that the styling is kept.
                inner->addObject(VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("span"), nullptr, heading->content()));
                inner->addObject(tocElement(QStringLiteral("ol"), css->defaultListTagAttributesForTOC(), entries.get()));
                items->addObject(VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("li"), heading->attributes(),
                                                                                     inner.get()));
            }
    }
    auto nav = pf::MutableArray::create();
    pf::Ref<VXXMLWriterElement> heading =
        VXXHTMLExporter::paragraphElementForHeadingText(css->options()->tocHeadingText(), css->options()->tocHeadingParagraphStyle(), context);
    // Before its list a "nav" may hold only a heading element, so the paragraph is renamed.
    nav->addObject(heading->elementByChangingNameTo(QStringLiteral("h1")));
    // A navigation list may not be empty: a book without headings lists its
    // first file under the book's title.
    if (!items->count() && !firstFile.isEmpty()) {
        // With no title the file name serves as the link text, since a navigation link may not be
        // without one.
        auto link = tocElement(QStringLiteral("a"), {{QStringLiteral("href"), firstFile}}, pf::String::make(title.isEmpty() ? firstFile : title).get());
        items->addObject(tocElement(QStringLiteral("li"), css->defaultParagraphTagAttributes(), link.get()));
    }
    nav->addObject(tocElement(QStringLiteral("ol"), css->defaultListTagAttributesForTOC(), items->count() ? items.get() : nullptr));
    auto result = pf::MutableArray::create();
    result->addObject(tocElement(QStringLiteral("nav"), {{QStringLiteral("epub:type"), QStringLiteral("toc")}}, nav.get()));
    return result;
}
