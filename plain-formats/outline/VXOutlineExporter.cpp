/*
 * Builds a new document whose text is the headings of a source document and packs it as one zipped
 * file wrapper. exportedFileWrapper asks exportedDocumentDictionary for the document, which in
 * turn asks exportedText for its text, so a caller who wants the package needs just the first. The
 * caller fills in the source fields beforehand. Missing text or numbering gives a document without
 * headings, and missing styles or setup are replaced by defaults or left out. Standard exceptions
 * from any of these steps end in exportedFileWrapper, which turns them into an error object.
 */
#include "plain-formats/outline/VXOutlineExporter.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXTOCMap.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/logging/VXLog.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXMetadataComment.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXTextModel.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <exception>

pf::Ref<VXCharacterStyle> VXOutlineExporter::makeCharacterStyle()
{
    // Variation 0 is the plain face and variation 1 the bold one. exportedText picks the bold one
    // by attaching a variation of value 1 to heading lines, so the two numbers must stay in step.
    pf::Ref<VXCharacterStyle> style = VXCharacterStyle::create();
    style->setMainFontInVariation(VXCharacterFont::systemFont().get(), 0);
    style->setMainFontSizeInVariation(12, 0);
    style->setFillColorInVariation(VXColor::blackColor(), 0);
    style->setMainFontInVariation(VXCharacterFont::boldSystemFont().get(), 1);
    return style;
}

pf::Ref<VXParagraphStyle> VXOutlineExporter::makeParagraphStyle()
{
    pf::Ref<VXParagraphStyle> style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Outline Paragraph Style"));
    // Asks for 40 tabs spaced 18 apart with the first at 18. exportedText indents with one tab per
    // level, so a heading of level 2 starts at 36.
    style->setAttributeForKey(VXTabGroup::tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(3, 40, 18, 18).get(),
                              xml_tab_stops);
    return style;
}

pf::Ref<pf::AttributedString> VXOutlineExporter::exportedText()
{
    pf::Ref<VXCharacterStyle> characterStyle = makeCharacterStyle();
    pf::Ref<pf::Dictionary> plain = pf::Dictionary::withStringKeys({{kCharacterStyleKey, characterStyle}});
    pf::Ref<pf::Dictionary> bold = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, characterStyle},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(1))}});
    auto text = pf::MutableAttributedString::create();

    // Both are needed: the text tells which headings are in use and the configuration holds their
    // streams. If either is missing, the result is the closing character alone.
    if (sourceText && sourceAutotitleConfiguration) {
        pf::Ref<VXTOCMap> toc =
            VXTOCMap::initWithAutotitleConfigurationVariableProvider(sourceAutotitleConfiguration.get(), sourceVariableProvider);
        toc->addAutotitles(collectUsedAutotitles(sourceText.get()).get());
        toc->scanTOCCrosssectionWithStreamIdentificationBlock(
            QString(), [&](VXAutotitle* autotitle, uint64_t, const QString& streamID, uint64_t, VXAutotitleRenderingInfo* info) {
                VXAutotitleStream* stream = sourceAutotitleConfiguration->streamWithIdentification(streamID);
                // A heading whose stream is not found or is not structural is left out together
                // with its remark.
                if (!autotitle || !stream || !stream->isStructure())
                    return;
                const int64_t level = stream->level();
                // A negative level counts as 0 and gives no tabs. The same string indents the
                // remark further down, which keeps it under its heading.
                const QString tabs(int(std::max<int64_t>(level, 0)), QChar(u'\t'));
                if (!tabs.isEmpty())
                    text->appendStringWithAttributes(tabs, plain);
                VXAutotitleRenderingOptions options;
                options.useLiveLocators = true;
                options.variableProvider = sourceVariableProvider;
                options.expandVariablesInTitle = true;
                options.terminateWith = u'\r';
                pf::Ref<pf::AttributedString> heading =
                    attributedStringWithRenderingInfo(stream->effectiveOutlineFormat(), info,
                                                      sourceAutotitleConfiguration.get(), options);
                // Just the characters of the rendered heading are taken; its own attributes give
                // way to the bold ones. A heading that renders to nothing still leaves an empty
                // line, because the return is added whenever it is missing.
                QString line = heading ? heading->string() : QString();
                if (!line.endsWith(QChar(u'\r')))
                    line += QChar(u'\r');
                text->appendStringWithAttributes(line, bold);
                VXMetadataComment* remark = autotitle->comment();
                if (includeRemarks && remark && !remark->content().isEmpty())
                    text->appendStringWithAttributes(tabs + remark->content() + QChar(u'\r'), plain);
            });
    }
    // Appended even when there are no headings, so the text is at least one unit long and the
    // attributes below have a range to sit on.
    text->appendStringWithAttributes(QString(QChar(0x0003)), plain);

    VXParagraphDirection* direction =
        sourceDocumentSetup ? sourceDocumentSetup->bindingDirection() : VXParagraphDirection::leftToRight();
    // Measured after the last append, since the attributes that follow must cover the whole text
    // with its closing character.
    const pf::Range all = pf::makeRange(0, text->length());
    text->addAttributeValueRange(xml_paragraph_style, makeParagraphStyle(), all);
    text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(direction), all);
    // The source's default page and section styles are preferred; without a style set, a style
    // array or a default in it, the built-in default style is used.
    VXStyle* page = sourceStyleSet && sourceStyleSet->styleArrayForKind(VXStyleKind::Page)
                        ? sourceStyleSet->styleArrayForKind(VXStyleKind::Page)->defaultStyle()
                        : nullptr;
    VXStyle* section = sourceStyleSet && sourceStyleSet->sectionStylesArray() ? sourceStyleSet->sectionStylesArray()->defaultStyle()
                                                                              : nullptr;
    text->addAttributeValueRange(kPageStyleKey, pf::Ref<pf::Object>(page ? page : VXPageStyle::defaultPageStyle()), all);
    text->addAttributeValueRange(kSectionStyleKey, pf::Ref<pf::Object>(section ? section : VXSectionStyle::defaultSectionStyle()),
                                 all);
    // The column order follows the binding direction: 1 for right-to-left, 0 otherwise, with a
    // null direction counted as left-to-right.
    text->addAttributeValueRange(kColumnOrderKey,
                                 pf::Ref<pf::Object>(VXColumnOrder::columnOrderWithValue(direction && direction->isRTL() ? 1 : 0)),
                                 all);
    return text;
}

pf::Ref<pf::Dictionary> VXOutlineExporter::exportedDocumentDictionary()
{
    auto streams = pf::MutableArray::create();
    pf::Ref<VXNoteStyle> noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    // The model is built with one note stream, although exportedText attaches no note to its text.
    streams->addObject(VXNoteStream::initWithNoteStyle(noteStyle.get()));
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::initWithNumber(100).get(), VXBool::boolWithValue(0), VXBool::boolWithValue(0), nullptr, nullptr);
    auto soup = VXSoup::create();
    // The numbering and the style set are the source's own, as the headings were rendered with
    // them. One soup serves both the model and its story, so it has to exist before this call.
    auto model = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            exportedText()->mutableCopy().get(), container, sourceAutotitleConfiguration, sourceStyleSet, nullptr, soup,
            pf::Array::create().get(), VXStory::storyWithSoup(soup.get()), -1);
    auto document = pf::MutableDictionary::create();
    document->setObjectForKey(model, kDocumentTextModelKey);
    // Without a setup the key is absent from the dictionary rather than present with a null value.
    if (sourceDocumentSetup)
        document->setObjectForKey(sourceDocumentSetup, kDocumentSetupKey);
    return document;
}

pf::Ref<pf::FileWrapper> VXOutlineExporter::exportedFileWrapper(pf::Ref<pf::Error>* outError)
{
    try {
        pf::Ref<pf::FileWrapper> package =
            VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(exportedDocumentDictionary().get());
        pf::Ref<pf::FileWrapper> zipped = package ? fileWrapperByZipping(package.get()) : nullptr;
        // A null package skips the zipping, and a null from either step is thrown here so that it
        // leaves the same way as an exception from the archiver: logged, stored in outError with
        // code 1, and null returned.
        if (!zipped)
            throw std::runtime_error("the package was not made");
        return zipped;
    } catch (const std::exception& failure) {
        // A pf exception brings its own reason; another standard exception gives its what() text,
        // read as UTF-8. Whatever does not derive from std::exception passes through to the
        // caller.
        const auto* named = dynamic_cast<const pf::Exception*>(&failure);
        const QString reason = named ? named->reason() : QString::fromUtf8(failure.what());
        VXLog_imp(1, "%s, zipping failed: %@", "exportedFileWrapper", reason);
        pf::setError(outError, pf::Error::make(VXOutlineExporterErrorDomain, 1, reason));
        return nullptr;
    }
}
