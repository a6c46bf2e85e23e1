#include "extensions/sample/SampleDocument.h"

#include "extensions/sample/SampleDocumentOwner.h"
#include "extensions/sample/SamplePicture.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/records/VXGridRecords.h"
#include "foundation/strings/VXStringAdditions.h"
#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/enums/VXSettingsEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/styles/autotitle/VXAutotitleFormat.h"
#include "model/attributes/styles/autotitle/VXAutotitleStyle.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/styles/list/VXListStyle.h"
#include "model/attributes/styles/note/VXNoteStyle.h"
#include "model/attributes/styles/page/VXPageStyle.h"
#include "model/attributes/styles/paragraph/VXParagraphStyle.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/attributes/styles/set/VXBibliographySetup.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/table/VXTableStyle.h"
#include "model/attributes/values/VXFloat.h"
#include "model/attributes/values/VXImageData.h"
#include "model/structures/autotitles/VXAutotitle.h"
#include "model/structures/autotitles/VXAutotitleConfiguration.h"
#include "model/structures/autotitles/VXAutotitleStream.h"
#include "model/structures/autotitles/VXAutotitleStreamTree.h"
#include "model/structures/editing/VXStringEditing.h"
#include "model/structures/indexes/VXIndex.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "model/structures/notes/VXNote.h"
#include "model/structures/notes/VXNoteStream.h"
#include "model/structures/notes/VXNoteStreamContainer.h"
#include "model/structures/objects/VXAnnotation.h"
#include "model/structures/objects/VXInlineImage.h"
#include "model/structures/soup/VXSoup.h"
#include "model/structures/story/VXStory.h"
#include "model/structures/tables/VXNewTableCell.h"
#include "model/structures/tables/VXNewTableDefinition.h"
#include "model/structures/tables/VXNewTableHorizontalMetrics.h"
#include "model/structures/tables/VXNewTableRowGroup.h"
#include "model/structures/tables/VXTableValues.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "model/structures/textmodel/VXEditableTextModel.h"
#include "model/structures/textmodel/VXTextModel.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "model/text/locations/VXDocumentTextRange.h"
#include "model/text/parts/VXDocumentPart.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <functional>

namespace {

// A note of the sample: its text is only read and written, never edited in
// a note view, so it needs no string wrapper.
class SampleNote : public VXNote {
public:
    SampleNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

pf::Ref<pf::Array> oneStyle(VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); }

// The default style of every kind the sample uses, and the footnote style.
pf::Ref<VXStyleSet> sampleStyleSet()
{
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = oneStyle(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = oneStyle(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = oneStyle(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = oneStyle(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = oneStyle(VXPageStyle::defaultPageStyle());
    lists[size_t(VXStyleKind::Note)] = oneStyle(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                                    QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                                                    VXParagraphStyle::defaultParagraphStyle())
                                                    .get());
    lists[size_t(VXStyleKind::Table)] = oneStyle(VXTableStyle::defaultTableStyle().get());
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Sample Styles"), QStringLiteral("tarsin-sample-styles"), VXStyleSetLockingState::lockingStateWithValue(0),
        lists);
}

// New texts take the sample's style set.
class SampleEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        if (!set_)
            set_ = sampleStyleSet();
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

pf::Ref<pf::Dictionary> headingStream(const QString& name, const pf::Ref<VXAutotitleFormat>& mainFormat,
                                      const pf::Ref<VXAutotitleFormat>& tocFormat)
{
    return pf::Dictionary::withStringKeys({
        {VXAutotitleStreamName, pf::str(name)},
        {VXAutotitleNumberType, pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0))},
        {VXAutotitleNumberStartAt, pf::num(1)},
        {VXAutotitleNumberIncrement, pf::num(1)},
        {VXAutotitleResetNumberingForParentLevel, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleIncludeInTOC, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleListSeparatelyInTOC, pf::Ref<pf::Object>(VXBool::no())},
        {VXAutotitleMainFormat, mainFormat},
        {VXAutotitleTOCFormat, tocFormat},
    });
}

// Two heading streams, chapters numbered "1" and sections "1.1"; the table
// of contents lists both with the page each stands on.
pf::Ref<VXAutotitleConfiguration> sampleHeadings()
{
    using Element = VXAutotitleFormatElement;
    auto tree = pf::Array::withObjects({VXAutotitleTreeEntryMake(QStringLiteral("chapter"), 0, true),
                                        VXAutotitleTreeEntryMake(QStringLiteral("section"), 1, true)});
    auto chapterNumber = {Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" "))};
    auto sectionNumber = {Element::previousLevelNumberWithLevel(0), Element::freeTextElementWithText(QStringLiteral(".")),
                          Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" "))};
    auto withTitle = [](std::initializer_list<pf::Ref<Element>> number, bool pageNumber) {
        auto array = pf::MutableArray::create();
        for (const auto& element : number)
            array->addObject(element);
        array->addObject(Element::titleElement());
        if (pageNumber) {
            array->addObject(Element::tabElement());
            array->addObject(Element::pageNumberElement());
        }
        return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), nullptr);
    };
    auto streams = pf::Dictionary::withStringKeys({
        {QStringLiteral("chapter"),
         headingStream(QStringLiteral("Chapter"), withTitle(chapterNumber, false), withTitle(chapterNumber, true))},
        {QStringLiteral("section"),
         headingStream(QStringLiteral("Section"), withTitle(sectionNumber, false), withTitle(sectionNumber, true))},
    });
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Sample Headings"), QStringLiteral("tarsin-sample-headings"), tree.get(), streams.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

pf::Ref<pf::AttributedString> paragraphsOf(const QString& text, const pf::Dictionary* attributes)
{
    pf::Ref<pf::Dictionary> copied = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
    return pf::AttributedString::create(text + eotString(), copied);
}

pf::Ref<VXAutotitle> heading(const QString& stream, const QString& title, const pf::Dictionary* characters)
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = paragraphsOf(title, characters);
    values.modelStringLength = uint64_t(title.size());
    return VXAutotitle::initWithValues(std::move(values));
}

// One row group a row, two columns: the language and its greeting.
VXTableRowGroupArray greetingsTable(const pf::Dictionary* characters)
{
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("English"), QStringLiteral("Hello")},
        {QStringLiteral("עברית"), QStringLiteral("שלום")},
        {QStringLiteral("العربية"), QStringLiteral("مرحبا")},
    };
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({120, 120}).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (uint64_t row = 0; row < rows.size(); ++row) {
        auto cells = pf::Array::withObjects(
            {VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(0, 0, 1, 1),
                                                               paragraphsOf(rows[row].first, characters).get(), nullptr),
             VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(1, 0, 1, 1),
                                                               paragraphsOf(rows[row].second, characters).get(), nullptr)});
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, rows.size()));
    }
    return table;
}

using ModelString = std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary* attributes)>;

// Puts the run an object makes in the place of the token, with the
// attributes of the text around it.
void replaceToken(pf::MutableAttributedString* text, const QString& token, const ModelString& run)
{
    const qsizetype at = text->string().indexOf(token);
    if (at < 0)
        throw pf::Exception(QStringLiteral("SampleDocument"), QStringLiteral("no token %1").arg(token));
    const uint64_t offset = uint64_t(at);
    pf::Ref<pf::Dictionary> around = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(offset, nullptr), true);
    text->deleteCharactersInRange(pf::makeRange(offset, uint64_t(token.size())));
    text->insertAttributedStringAtIndex(run(around.get()).get(), offset);
}

void setRightToLeft(pf::MutableAttributedString* text, const QString& from, const QString& to)
{
    const QString plain = text->string();
    const qsizetype start = plain.indexOf(from);
    const qsizetype end = plain.indexOf(to, start) + to.size();
    text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()),
                                 pf::makeRange(uint64_t(start), uint64_t(end - start)));
}

struct SampleParts {
    pf::Ref<VXStyleSet> styleSet;
    pf::Ref<VXNoteStream> footnotes;
};

// The main text: a title, then a page of English with a table and a
// picture, a page of Hebrew and a page of Arabic, each under its heading
// and with a footnote. Objects stand in the plain text as tokens first.
pf::Ref<pf::MutableAttributedString> sampleMainText(const SampleParts& parts)
{
    using namespace sample;
    const QString plain = QStringLiteral("Tarsin sample document\r") + QStringLiteral("{chapter-en}\r") + kEnglishSentence
                          + QStringLiteral(" It holds a footnote{note-en}, a comment on ") + kCommentedWords
                          + QStringLiteral(" and a tracked change.\r") + QStringLiteral("{section-table}\r")
                          + QStringLiteral("{table}\r") + QStringLiteral("{section-picture}\r")
                          + QStringLiteral("{picture}\f") + QStringLiteral("{chapter-he}\r") + kHebrewSentence
                          + QStringLiteral("{note-he}\r") + QStringLiteral("{section-he}\r")
                          + QStringLiteral("בטבלה שבעמוד הקודם יש ברכה בכל אחת משלוש השפות.\f")
                          + QStringLiteral("{chapter-ar}\r") + kArabicSentence + QStringLiteral("{note-ar}\r")
                          + QStringLiteral("يُكتب النص العربي من اليمين إلى اليسار، مثل العبرية.");
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plain, parts.styleSet.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true,
                    true)
                    ->mutableCopy();
    setRightToLeft(text.get(), QStringLiteral("{chapter-he}"), QStringLiteral("مثل العبرية."));

    auto headingRun = [&](const QString& stream, const QString& title) {
        return [=](const pf::Dictionary* around) {
            return heading(stream, title, dictionaryByExtractingCharacterAttributes(around).get())->modelString(around);
        };
    };
    auto noteRun = [&](const QString& note) {
        return [=](const pf::Dictionary* around) {
            auto noteText = paragraphsOf(note, around);
            return VXNote::initWithTextStreamRuntimeID(noteText.get(), parts.footnotes.get(), 0)->modelString(around);
        };
    };
    replaceToken(text.get(), QStringLiteral("{chapter-en}"), headingRun(QStringLiteral("chapter"), QStringLiteral("English")));
    replaceToken(text.get(), QStringLiteral("{section-table}"), headingRun(QStringLiteral("section"), QStringLiteral("A table")));
    replaceToken(text.get(), QStringLiteral("{section-picture}"),
                 headingRun(QStringLiteral("section"), QStringLiteral("A picture")));
    replaceToken(text.get(), QStringLiteral("{chapter-he}"), headingRun(QStringLiteral("chapter"), QStringLiteral("עברית")));
    replaceToken(text.get(), QStringLiteral("{section-he}"), headingRun(QStringLiteral("section"), QStringLiteral("טבלה")));
    replaceToken(text.get(), QStringLiteral("{chapter-ar}"), headingRun(QStringLiteral("chapter"), QStringLiteral("العربية")));
    replaceToken(text.get(), QStringLiteral("{note-en}"), noteRun(QStringLiteral("A footnote in English.")));
    replaceToken(text.get(), QStringLiteral("{note-he}"), noteRun(QStringLiteral("הערת שוליים בעברית.")));
    replaceToken(text.get(), QStringLiteral("{note-ar}"), noteRun(QStringLiteral("حاشية باللغة العربية.")));
    replaceToken(text.get(), QStringLiteral("{table}"), [](const pf::Dictionary* around) {
        return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
            greetingsTable(dictionaryByExtractingCharacterAttributes(around).get()), around);
    });
    replaceToken(text.get(), QStringLiteral("{picture}"), [](const pf::Dictionary* around) {
        const SamplePicture picture = samplePicture();
        if (picture.png.isEmpty())
            throw pf::Exception(QStringLiteral("SampleDocument"), QStringLiteral("the picture could not be drawn"));
        auto data = VXImageData::initWithDataExtensionOriginalFileName(picture.png, QStringLiteral("png"),
                                                                       QStringLiteral("sample-picture"));
        return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
                   data.get(), {double(picture.width), double(picture.height)}, 0)
            ->modelString(around);
    });
    return text;
}

// The text model as a saved document holds it: the main text with its note
// stream, headings, styles and empty indexes and story.
pf::Ref<VXTextModel> sampleTextModel()
{
    SampleParts parts;
    parts.styleSet = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
    auto* noteStyle = dynamic_cast<VXNoteStyle*>(parts.styleSet->noteStylesArray()->styleAtIndex(0));
    parts.footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(parts.footnotes)}).get(), VXFloat::initWithNumber(200).get(),
        VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    auto soup = VXSoup::create();
    return VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            sampleMainText(parts).get(), streams, sampleHeadings(), parts.styleSet,
            VXBibliographySetup::setupWithStyleSet(parts.styleSet.get()), soup, pf::Array::create().get(),
            VXStory::storyWithSoup(soup.get()), 0);
}

pf::Ref<VXDocumentTextRange> mainTextLocation(uint64_t offset, uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(offset, length));
}

uint64_t offsetAfter(VXTarsinDocumentModel* model, const QString& words)
{
    return uint64_t(model->mainTextString()->string().indexOf(words) + words.size());
}

// Written by the sample's author with changes tracked, as a user types it.
void insertTrackedSentence(VXTarsinDocumentModel* model)
{
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    const uint64_t offset = offsetAfter(model, QStringLiteral(" and a tracked change."));
    pf::Ref<pf::Dictionary> attributes =
        dictionaryByRemovingInlineAttributes(model->mainTextString()->attributesAtIndex(offset - 1, nullptr), true);
    auto sentence = pf::AttributedString::create(sample::kTrackedInsertion, attributes);
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* wrapper = model->mainTextWrapper();
        wrapper->startModification();
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, sentence.get(), offset, true, 0, model->changeAuthor(), false,
            model->textModel()->autotitleConfiguration());
        wrapper->endModification();
    });
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOff);
}

// The sample's author comments on a few words of the English page.
void addComment(VXTarsinDocumentModel* model)
{
    VXChangeAuthor* author = model->currentChangeAuthor();
    const auto commentAttributes = pf::Dictionary::withStringKeys(
        {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    // A fixed time (2026-01-01, in seconds since 2001) keeps the sample the
    // same from one making to the next.
    auto comment = VXAnnotation::initWithAuthorTimeStampContent(
        pf::Ref<VXChangeAuthor>(author), 788918400.0, paragraphsOf(sample::kCommentText, commentAttributes.get()).get());
    const uint64_t end = offsetAfter(model, sample::kCommentedWords);
    const pf::Range words = pf::makeRange(end - uint64_t(sample::kCommentedWords.size()), uint64_t(sample::kCommentedWords.size()));
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* wrapper = model->mainTextWrapper();
        wrapper->startModification();
        model->mainTextString()->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({comment}), words);
        wrapper->endModification();
    });
}

} // namespace

void sampleDocumentPrepareProgram()
{
    static const bool prepared = [] {
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
        VXTarsinDocumentFormat::registerShared();
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
        VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
            return pf::Ref<VXNote>(pf::make<SampleNote>(text, stream, runtimeID));
        });
        VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
        static SampleEditDelegate delegate;
        VXEditGlobalDelegateManager::setDelegate(&delegate);
        return true;
    }();
    (void)prepared;
}

bool sampleDocumentWriteToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    sampleDocumentPrepareProgram();
    SampleDocumentOwner owner;
    // The model starts empty and loads the sample as it loads a saved
    // document.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet().get(),
            VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get());
    model->setOwner(&owner);
    auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, sampleTextModel()}});
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
        pf::setError(outError, pf::Error::make(QStringLiteral("SampleDocument"), 1, QStringLiteral("the sample text did not load")));
        return false;
    }
    // The table of contents opens the document, on a page of its own after
    // the title.
    if (!model->insertTOCAtLocation(mainTextLocation(offsetAfter(model.get(), QStringLiteral("Tarsin sample document\r"))).get())) {
        pf::setError(outError, pf::Error::make(QStringLiteral("SampleDocument"), 2, QStringLiteral("no table of contents was made")));
        return false;
    }
    insertTrackedSentence(model.get());
    addComment(model.get());
    pf::Ref<pf::MutableDictionary> saved = model->documentDictionaryClearTemplateInfo(nullptr, false);
    return VXWriteDocumentPackageToPath(saved.get(), path, true, outError);
}
