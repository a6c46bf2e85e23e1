// The text XML of the document format: a main text holding every kind of
// content written into a package and read back, hand-written texts read as
// the format says, and what the writer does with content it cannot write.

#include "DocumentTestSupport.h"
#include "../../model/structures/tests/TableTestSupport.h"

#include "VXAnnotation.h"
#include "VXAttributedStringDeepComparator.h"
#include "VXAttributesChangeClasses.h"
#include "VXAutotitle.h"
#include "VXBookmark.h"
#include "VXChangeAuthor.h"
#include "VXCharacterEnums.h"
#include "VXCharacterInsertionDeletion.h"
#include "VXCharacterStyle.h"
#include "VXExternalCitation.h"
#include "VXFloat.h"
#include "VXFloatingElement.h"
#include "VXFloatingElementsContainer.h"
#include "VXHiddenChangePacking.h"
#include "VXHyperlink.h"
#include "VXImageData.h"
#include "VXIndexMark.h"
#include "VXInlineDate.h"
#include "VXInlineImage.h"
#include "VXListStyle.h"
#include "VXNote.h"
#include "VXNoteStream.h"
#include "VXNoteStyle.h"
#include "VXPageStyle.h"
#include "VXParagraphEnums.h"
#include "VXParagraphStyle.h"
#include "VXReference.h"
#include "VXReferenceFormat.h"
#include "VXSectionEnums.h"
#include "VXSectionStyle.h"
#include "VXStoryPoint.h"
#include "VXTarsinXMLStringCoding.h"
#include "VXTextAttributeKeys.h"
#include "VXTextBox.h"
#include "VXTextKeyLists.h"
#include "VXTextLanguage.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Notes are made through the class a program registers; this one adds nothing.
class TextXMLTestNote : public VXNote {
public:
    TextXMLTestNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<TextXMLTestNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

const bool textXMLNoteClassRegistered = (VXNote::setConcreteSubclass(&TextXMLTestNote::make), true);

using Entries = std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>>;

pf::Ref<pf::Dictionary> textXMLCharacters(Entries extra = {})
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                kCharacterStyleVariationKey);
    for (const auto& [key, value] : extra)
        attributes->setObjectForKey(value, key);
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

pf::Ref<pf::Dictionary> textXMLParagraph(Entries extra = {})
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    for (const auto& [key, value] : extra)
        attributes->setObjectForKey(value, key);
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

// A text of paragraphs in the default styles, ending in U+0003.
pf::Ref<pf::AttributedString> textXMLParagraphs(const QString& text)
{
    auto attributes = textXMLCharacters()->mutableCopy();
    attributes->addEntriesFromDictionary(textXMLParagraph().get());
    return pf::AttributedString::create(text + QChar(0x0003), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// Builds a text paragraph by paragraph; each piece carries the default
// character attributes plus its own.
class TextXMLBuilder {
public:
    TextXMLBuilder& add(const QString& characters, Entries extra = {})
    {
        text_->appendAttributedString(pf::AttributedString::create(characters, textXMLCharacters(extra)).get());
        return *this;
    }
    TextXMLBuilder& add(const pf::Ref<pf::AttributedString>& piece)
    {
        text_->appendAttributedString(piece.get());
        return *this;
    }
    // Ends the paragraph with the break and gives it the paragraph attributes.
    TextXMLBuilder& endParagraph(char16_t terminator, Entries extra = {})
    {
        add(QString(QChar(terminator)));
        text_->addAttributesRange(textXMLParagraph(extra).get(), pf::makeRange(paragraphStart_, text_->length() - paragraphStart_));
        paragraphStart_ = text_->length();
        return *this;
    }
    // Gives everything since the last call the attributes.
    TextXMLBuilder& endRange(uint64_t* start, Entries attributes)
    {
        auto dictionary = pf::MutableDictionary::create();
        for (const auto& [key, value] : attributes)
            dictionary->setObjectForKey(value, key);
        text_->addAttributesRange(dictionary.get(), pf::makeRange(*start, text_->length() - *start));
        *start = text_->length();
        return *this;
    }
    uint64_t length() const { return text_->length(); }
    pf::MutableAttributedString* text() const { return text_.get(); }

private:
    pf::Ref<pf::MutableAttributedString> text_ = pf::MutableAttributedString::create();
    uint64_t paragraphStart_ = 0;
};

pf::Ref<VXChangeAuthor> textXMLAuthor()
{
    static const pf::Ref<VXChangeAuthor> dana = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        QStringLiteral("Dana"), VXAuthorColor::authorColorWithValue(2), 7, true);
    return dana;
}

// A document reads its authors into its own list, so that the records of
// one author share the author object; the tests' list holds one author.
class TextXMLAuthorContext : public VXChangeAuthorContext {
public:
    TextXMLAuthorContext() { VXChangeAuthor::setContextOverride(this); }
    ~TextXMLAuthorContext() override { VXChangeAuthor::setContextOverride(nullptr); }
    VXChangeAuthor* matchChangeAuthorAndRegisterInContext(VXChangeAuthor* author) override
    {
        return author->isEqual(textXMLAuthor().get()) ? textXMLAuthor().get() : author;
    }
};

// The main text of a document with content of every kind the text holds.
pf::Ref<pf::AttributedString> textXMLEveryKindOfContent()
{
    auto dana = textXMLAuthor();
    pf::Ref<pf::Object> language(VXTextLanguage::noneLanguage());
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle.get());
    auto note = VXNote::initWithTextStreamRuntimeID(textXMLParagraphs(QStringLiteral("A note\rof two paragraphs")).get(),
                                                    stream.get(), 0);
    VXAutotitle::Values titleValues;
    titleValues.streamIdentification = QStringLiteral("figures");
    titleValues.attributedTitle = pf::AttributedString::create(QStringLiteral("Harbour") + QChar(0x0003), textXMLCharacters());
    titleValues.modelStringLength = 5;
    auto autotitle = VXAutotitle::initWithValues(std::move(titleValues));
    VXExternalCitation::Values citationValues;
    citationValues.tempCitation = pf::AttributedString::create(QStringLiteral("{Atlas, 2001 #12}"), textXMLCharacters());
    auto citation = VXExternalCitation::initWithValues(std::move(citationValues));
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, QStringLiteral("See"));
    auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("fig-1"), format, VXReference::generateReferenceUniqueID(), 3);
    auto bookmark = VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(
        QStringLiteral("harbour"), VXMetadataComment::metadataCommentWithContent(QStringLiteral("Revisit")), nullptr, 0);
    auto date = VXInlineDate::initWithDateTypeFormatString(2, QStringLiteral("%A"));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("site"), textXMLCharacters()).get(), QStringLiteral("https://example.org"),
        true, 0);
    VXStoryPoint::Values pointValues;
    pointValues.name = QStringLiteral("Arrival");
    pointValues.importance = 2;
    auto storyPoint = VXStoryPoint::initWithValuesRuntimeIdentification(pointValues, 0);
    auto indexMark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("rec-1"), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
        VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QStringLiteral("see "), QString());
    auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier(QStringLiteral("12"), QStringLiteral("ir-7"));
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("not really a png"), "png", "pic"), {30, 20}, 0);
    auto box = VXTextBox::initWithTextFrameSize(textXMLParagraphs(QStringLiteral("Boxed")).get(), {80, 20});
    // Comments are written without styles.
    const auto commentAttributes = pf::Dictionary::withStringKeys(
        {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    auto comment = VXAnnotation::initWithAuthorTimeStampContent(
        dana.get(), 1.5, pf::AttributedString::create(QStringLiteral("Why?\u0003"), commentAttributes).get());
    auto lastComment = VXAnnotation::initWithAuthorTimeStampContent(
        dana.get(), 2.5, pf::AttributedString::create(QStringLiteral("End\u0003"), commentAttributes).get());
    auto insertion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, dana.get(), 10, false, nullptr, nullptr);
    auto hiddenDeletion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeDeletion, false, dana.get(), 11, true, nullptr, nullptr);
    auto characterChange = VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(
        dana.get(), 12, pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::numDouble(9)}}).get());
    // Records compare their originals as values: styles in them would be
    // other objects once read without a document's style set.
    auto paragraphChange = VXParagraphAttributesChange::initWithAuthorTimeStampOriginalAttributes(
        dana.get(), 13,
        pf::Dictionary::withStringKeys({{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}}).get());
    auto floating = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            VXTextBox::initWithTextFrameSize(textXMLParagraphs(QStringLiteral("Floating")).get(), {80, 30}),
            VXFloatingElement::generateUniqueElementID(), 0, {72, 144.5})});
    auto table = tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                          {{QStringLiteral("a1"), QStringLiteral("b1")}, {QStringLiteral("a2"), QString()}});
    const auto around = textXMLCharacters();

    TextXMLBuilder b;
    uint64_t pageStart = 0, sectionStart = 0, listStart = 0;
    // Page range 1, section 1: spans, plain inlines and selection markers.
    b.add(QStringLiteral("Plain "))
        .add(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), {{kTextLanguageKey, language},
                                                           {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))}})
        .add(QStringLiteral(" big"), {{kCharacterMainSizeKey, pf::numDouble(20)}})
        .add(QStringLiteral(" marked"), {{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3))}})
        .add(QString::fromUtf16(u"\t\u00AD\u2028\uF500\uF6FF\uF800\uF7FF\uF7EC\uF300\uF303\uF310\uF31F\uF320\uF32F 𝄞"))
        .endParagraph(0x000D, {{kParagraphAttributesChangeKey, paragraphChange}});
    b.add(QStringLiteral("Continued"))
        .endParagraph(0x000C, {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
                               {xml_continuation_stream, pf::str("figures")},
                               {xml_continuation_indent, VXFloat::floatWithNumber(12.5)},
                               {xml_continuation_margin, VXFloat::floatWithNumber(3)}});
    b.add(QStringLiteral("column")).endParagraph(0xF503);
    b.add(QStringLiteral("end of section")).endParagraph(0xF502);
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::rightToLeft())},
                               {kSectionStartOnKey, pf::Ref<pf::Object>(VXSectionStartOn::sectionStartOnWithValue(2))},
                               {kSectionTagKey, pf::str("chapter")}});
    // Section 2: lists whose start numbers differ, then inline objects.
    const Entries listed = {{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())},
                            {kListStartAt(1), pf::num(1)}};
    listStart = b.length();
    b.add(QStringLiteral("first item")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(1))}});
    b.add(QStringLiteral("second item")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(2))}});
    b.endRange(&listStart, listed);
    b.add(QStringLiteral("restarted list")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(1))}});
    b.endRange(&listStart, {{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())},
                            {kListStartAt(1), pf::num(5)},
                            {kListStartAt(9), pf::num(2)}});
    b.add(QStringLiteral("Objects: "))
        .add(note->modelString(around.get()))
        .add(autotitle->modelString(around.get()))
        .add(citation->modelString(around.get()))
        .add(reference->modelString(around.get()))
        .add(bookmark->modelString(around.get()))
        .add(date->modelString(around.get()))
        .add(link->modelString(around.get()))
        .add(storyPoint->modelString(around.get()))
        .add(locator->modelString(around.get()))
        .add(indexMark->modelString(around.get()))
        .add(image->modelString(around.get()))
        .add(box->modelString(around.get()))
        .add(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(table, around.get()))
        .add(QStringLiteral(" after"))
        .endParagraph(0x000D);
    listStart = b.length();
    // Tracked changes, comments, and a hidden deletion packed as it is in memory.
    b.add(QStringLiteral("inserted"), {{kCharacterInsertionKey, insertion}})
        .add(QStringLiteral(" hidden"), {{kCharacterDeletionKey, hiddenDeletion}})
        .add(QStringLiteral(" restyled"), {{kCharacterAttributesChangeKey, characterChange}})
        .add(QStringLiteral(" commented"), {{kAnnotationsKey, pf::Set::withObjects({comment})}})
        .add(QStringLiteral(" both"), {{kAnnotationsKey, pf::Set::withObjects({comment, lastComment})}})
        .add(QStringLiteral(" to the end"), {{kAnnotationsKey, pf::Set::withObjects({lastComment})}})
        .endParagraph(0xF501);
    const uint64_t toTheEnd = b.length() - QStringLiteral(" to the end.").length();
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}});
    b.endRange(&pageStart, {{kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())},
                            {kPageSectionStartOn, pf::Ref<pf::Object>(VXPageRangeStartOn::pageRangeStartOnWidthValue(1))},
                            {kPageNumberingRestartOn, pf::Ref<pf::Object>(VXBool::boolWithValue(1))},
                            {kPageNumberingRestartOrigin, pf::num(7)},
                            {kFloatingElementsKey, floating}});
    // Page range 2: one paragraph ending the text.
    b.add(QStringLiteral("Last page")).endParagraph(0x0003);
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}});
    b.endRange(&pageStart, {{kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())}});

    b.text()->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({lastComment}),
                                     pf::makeRange(toTheEnd, b.length() - toTheEnd));
    const QString text = b.text()->string();
    const uint64_t hidden = uint64_t(text.indexOf(QStringLiteral(" hidden")));
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(b.text(), pf::makeRange(hidden, 7), kCharacterDeletionKey, 7);
    return pf::dynamicCast<pf::AttributedString>(b.text()->copy());
}

// Writes the text under "t" with the flags into a package.
pf::Ref<pf::FileWrapper> textXMLPackage(const pf::AttributedString* text, int32_t flags)
{
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(
        pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text)), flags);
    return documentPackage(pf::Dictionary::withStringKeys({{"t", wrapper}}).get());
}

QString textXMLWritten(const pf::AttributedString* text, int32_t flags)
{
    return documentMainXML(textXMLPackage(text, flags).get());
}

// Reads the text under "t" of a package or of main.xml; none when the read fails.
pf::Ref<pf::AttributedString> textXMLReadPackage(const pf::FileWrapper* package, int32_t flags,
                                                 pf::Ref<pf::Error>* error = nullptr)
{
    auto root = documentRead(package, {{"t", VXTarsinXMLStringDecoder::decoderWithFlags(flags)}}, error);
    return root ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(root->objectForKey("t"))) : nullptr;
}

pf::Ref<pf::AttributedString> textXMLRead(const QString& xml, int32_t flags, pf::Ref<pf::Error>* error = nullptr)
{
    return textXMLReadPackage(pf::FileWrapper::regularFileWithContents(xml.toUtf8()).get(), flags, error);
}

// Reads a hand-written text (the content of "t") without style references.
pf::Ref<pf::AttributedString> textXMLReadHandWritten(const QString& content, int32_t flags, const QString& pooled = QString())
{
    return textXMLRead(documentArchiveXML(QStringLiteral("<t>%1</t>").arg(content), pooled), flags);
}

pf::Ref<pf::AttributedString> textXMLWithoutComments(const pf::AttributedString* text)
{
    auto copy = text->mutableCopy();
    copy->removeAttributeRange(kAnnotationsKey, pf::makeRange(0, copy->length()));
    return copy;
}

// Each run of comments: where it starts, and what its comments say.
std::vector<std::string> textXMLCommentRuns(const pf::AttributedString* text)
{
    std::vector<std::string> runs;
    for (uint64_t offset = 0; offset < text->length();) {
        pf::Range run;
        auto* comments = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, offset, &run));
        QStringList said;
        if (comments)
            for (const pf::Ref<pf::Object>& member : comments->members())
                said << pf::as<VXAnnotation>(member)->content()->string() + QLatin1Char('/')
                            + pf::as<VXAnnotation>(member)->author()->name();
        said.sort();
        runs.push_back(QStringLiteral("%1: %2").arg(offset).arg(said.join(QLatin1Char(','))).toStdString());
        offset = run.location + run.length;
    }
    return runs;
}

// The text's own elements in main.xml: the root's content without the
// floating elements and inline objects, whose content holds texts of their own.
QString textXMLMainText(const QString& xml)
{
    QString root = xml.mid(xml.indexOf(QStringLiteral("<root>")));
    const qsizetype floating = root.indexOf(QStringLiteral("<floating-elements>"));
    if (floating >= 0) {
        const QString end = QStringLiteral("</floating-elements>");
        root.remove(floating, root.indexOf(end) + end.size() - floating);
    }
    const qsizetype note = root.indexOf(QStringLiteral("<note "));
    const qsizetype after = root.indexOf(QStringLiteral(" after</c>"), note);
    return root.left(note) + root.mid(after);
}

QString textXMLWithoutTableNumbers(QString xml)
{
    return xml.replace(QRegularExpression(QStringLiteral("<identification value='[0-9]+'/>")),
                       QStringLiteral("<identification/>"));
}

QString textXMLVisible(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() >= 0xF300 ? QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                           : QString(c);
    return out;
}

using TextXMLTest = DocumentTest;

TEST_F(TextXMLTest, EveryKindOfContentComesBackDeeplyEqualAndIsWrittenAgainByteForByte)
{
    TextXMLAuthorContext authors;
    auto text = textXMLEveryKindOfContent();
    auto package = textXMLPackage(text.get(), 3);
    const QString xml = documentMainXML(package.get());
    pf::Ref<pf::Error> error;
    auto read = textXMLReadPackage(package.get(), 11, &error);
    ASSERT_TRUE(read) << (error ? error->description().toStdString() : std::string()) << xml.toStdString();
    EXPECT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(text->string()).toStdString());
    // Comments are equal only to themselves (by the identifier they have while
    // the document is open): they are compared by what they say.
    EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        textXMLWithoutComments(read.get()).get(), textXMLWithoutComments(text.get()).get(), true, false))
        << xml.toStdString();
    EXPECT_EQ(textXMLCommentRuns(read.get()), textXMLCommentRuns(text.get()));
    // Only the number of each table written differs: it is new for every
    // table a process writes, and readers ignore it.
    EXPECT_EQ(textXMLWithoutTableNumbers(textXMLWritten(read.get(), 3)).toStdString(),
              textXMLWithoutTableNumbers(xml).toStdString());
    EXPECT_EQ(xml.count(QStringLiteral("<table><identification value=")), 1);

    // Two lists whose start numbers differ stay two lists.
    EXPECT_EQ(xml.count(QStringLiteral("<list ")), 2);
    EXPECT_NE(xml.indexOf(QStringLiteral("start-at='7'><floating-elements><element ")), -1);
    EXPECT_NE(xml.indexOf(QStringLiteral("level-1-start='5' level-9-start='2'")), -1);
    // The comment that runs to the end has no end marker and still covers
    // the last character.
    EXPECT_EQ(xml.count(QStringLiteral("<annotation-end-marker")), 1);
    auto* last = pf::as<pf::Set>(read->attributeAtIndex(kAnnotationsKey, read->length() - 1, nullptr));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->count(), 1u);

    // What is written is well-formed XML.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("main.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(TextXMLTest, TheElementsOfEachLevelNestAsTheFlagsSay)
{
    auto text = textXMLEveryKindOfContent();
    struct Case {
        int32_t flags;
        int pageRanges, sections, paragraphs;
        int64_t lengthChange;
    };
    // Without paragraphs a break only ends a span: texts written so hold none.
    for (const Case c : {Case{3, 2, 3, 10, 0}, Case{2, 0, 0, 10, 0}, Case{0, 0, 0, 0, 1 - 10}}) {
        auto package = textXMLPackage(text.get(), c.flags);
        const QString xml = textXMLMainText(documentMainXML(package.get()));
        EXPECT_EQ(xml.count(QStringLiteral("<page-range ")), c.pageRanges) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<section ")), c.sections) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<p ")), c.paragraphs) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<page-break/>")), 1) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<column-break/>")), 1) << c.flags;
        auto read = textXMLReadPackage(package.get(), c.flags | 8);
        ASSERT_TRUE(read) << c.flags;
        EXPECT_EQ(int64_t(read->length()), int64_t(text->length()) + c.lengthChange) << c.flags;
    }
    // Without styles no "style" attribute is written, and the text reads
    // back without any.
    auto bare = textXMLPackage(text.get(), 3 | 4);
    EXPECT_EQ(textXMLMainText(documentMainXML(bare.get())).indexOf(QStringLiteral("<c style=")), -1);
    auto read = textXMLReadPackage(bare.get(), 15);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
    EXPECT_FALSE(read->attributeAtIndex(xml_paragraph_style, 0, nullptr));
}

TEST_F(TextXMLTest, HandWrittenTextsReadAsTheFormatSays)
{
    struct Case {
        const char* label;
        int32_t flags;
        const char16_t* content;
        const char16_t* expected;   // none: the read fails
    };
    const Case cases[] = {
        {"empty main text", 15, u"<page-range><section><p><c/></p></section></page-range>", u"\u0003"},
        {"page break", 14, u"<p><c>a<page-break/></c></p><p><c>b</c></p>", u"a\u000Cb\u0003"},
        {"column break", 14, u"<p><c>a<column-break/></c></p><p><c>b</c></p>", u"a\uF503b\u0003"},
        {"ends of section and page range", 15,
         u"<page-range><section><p><c>a</c></p><p><c>b</c></p></section><section><p><c>c</c></p></section></page-range>"
         u"<page-range><section><p><c>d</c></p></section></page-range>",
         u"a\rb\uF502c\uF501d\u0003"},
        {"paragraphs without the end of text", 6, u"<p><c>a</c></p><list><p><c>b</c></p></list>", u"a\rb\r"},
        {"spans alone", 12, u"<c>a<tab/>b</c><c>c</c>", u"a\tbc\u0003"},
        {"plain inlines", 12,
         u"<c><soft-hyphen/><line-break/><dir-break-space/><total-number-of-pages/><page-number/><selection-anchor/>"
         u"<selection-end/><selection-insertion-point/></c>",
         u"\u00AD\u2028\uF500\uF6FF\uF800\uF300\uF310\uF320\u0003"},
        {"secondary selections", 12,
         u"<c><secondary-selection-end aspect-index='0'/><secondary-selection-end aspect-index='2'/>"
         u"<secondary-selection-point aspect-index='15'/><secondary-selection-anchor aspect-index='16'/>"
         u"<secondary-selection-anchor aspect-index='257'/><secondary-selection-anchor/></c>",
         u"\uF312\uF32F\u0003"},
        {"document variables", 12,
         u"<c><document-variable index='21'/><document-variable index='1'/><document-variable index='20'/>"
         u"<document-variable index='0'/><document-variable/></c>",
         u"\uF7FF\uF7EC\u0003"},
        {"unknown elements are skipped, their text joins the span", 14,
         u"<unknown>x</unknown><p><odd/><c>a<odd>b<deeper>c</deeper></odd>d</c>e</p>", u"abcd\u0003"},
        {"a note element read without inline objects is span text", 64 | 12,
         u"<c>a<note stream='nsm-0'>inner</note>b</c>", u"ainnerb\u0003"},
        {"placeholders as text are marked", 12, u"<c>a\uF600b\uFFFC</c>",
         u"a[### error - illegal character ###]b[### error - illegal character ###]\u0003"},
        {"a table without rows leaves nothing", 12, u"<c>a<table><identification value='3'/><rows/></table>b</c>", u"ab\u0003"},
        {"an unknown pooled reference stops the read", 12, u"<c over='co-4'>a</c>", nullptr},
        {"a comment marker naming nothing stops the read", 12, u"<c>a<annotation-start-marker annotation='an-0'/></c>",
         nullptr},
        {"a style reference is required with styles", 10, u"<p><c>a</c></p>", nullptr},
        {"a comment marker without its comment stops the read", 12, u"<c>a<annotation-end-marker/></c>", nullptr},
    };
    for (const Case& c : cases) {
        auto read = textXMLReadHandWritten(QString::fromUtf16(c.content), c.flags);
        if (!c.expected) {
            EXPECT_FALSE(read) << c.label;
            continue;
        }
        ASSERT_TRUE(read) << c.label;
        EXPECT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(QString::fromUtf16(c.expected)).toStdString()) << c.label;
    }
}

TEST_F(TextXMLTest, MissingAttributesTakeTheirDefaults)
{
    auto read = textXMLReadHandWritten(
        QString::fromUtf16(u"<page-range><section><p list-level='2'><c>a</c></p><list><p list-level='2'><c>b</c></p></list>"
                           u"</section></page-range>"),
        15);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attributeAtIndex(kColumnOrderKey, 0, nullptr), VXColumnOrder::leftToRight());
    EXPECT_EQ(read->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    EXPECT_FALSE(read->attributeAtIndex(kListLevel, 0, nullptr)) << "a list level outside a list is ignored";
    EXPECT_TRUE(read->attributeAtIndex(kListLevel, 2, nullptr));
    EXPECT_EQ(read->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr),
              VXCharacterStyleVariation::characterStyleVariationWithValue(0));
    auto explicitVariations = textXMLReadHandWritten(QStringLiteral("<c>a</c>"), 4 | 16);
    ASSERT_TRUE(explicitVariations);
    EXPECT_FALSE(explicitVariations->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr));
}

TEST_F(TextXMLTest, NotesAreDroppedWhenTheReaderAsksAndHiddenChangesArePackedAgain)
{
    auto text = textXMLEveryKindOfContent();
    auto package = textXMLPackage(text.get(), 3);
    // Hidden text is written as characters, with its record.
    EXPECT_NE(documentMainXML(package.get()).indexOf(QStringLiteral("<c style='cs-0' deletion='cid-1'> hidden</c>")), -1);
    auto packed = textXMLReadPackage(package.get(), 11);
    ASSERT_TRUE(packed);
    EXPECT_NE(packed->string().indexOf(QChar(0xF40E)), -1);
    EXPECT_EQ(packed->string().indexOf(QStringLiteral(" hidden")), -1);

    auto withoutNotes = textXMLReadPackage(package.get(), 11 | 32);
    ASSERT_TRUE(withoutNotes);
    EXPECT_EQ(withoutNotes->string().indexOf(QChar(0xF600)), -1);
    EXPECT_EQ(withoutNotes->length(), packed->length() - 1);
    const pf::Range last = pf::makeRange(withoutNotes->length() - 1, 1);
    EXPECT_EQ(withoutNotes->characterAtIndex(last.location), QChar(0x0003));
}

TEST_F(TextXMLTest, ObjectsThatAreMissingAreWrittenAsVisibleMarks)
{
    const std::pair<char16_t, const char*> cases[] = {
        {0xF401, "[### error - invalid table ###]"},   {0xF600, "[### error - invalid note ###]"},
        {0xF6FD, "[### error - invalid autotitle ###]"}, {0xF702, "[### error - invalid hyperink ###]"},
        {0xF703, "[### error - invalid index mark ###]"}, {0xF706, "[### error - invalid table formula ###]"},
        {0xFFFC, "[### error - invalid inline graphic ###]"}, {0xF701, "[### error - invalid custom inline ###]"},
    };
    for (const auto& [character, mark] : cases) {
        auto text = pf::AttributedString::create(QStringLiteral("a") + QChar(character) + QStringLiteral("b"), textXMLCharacters());
        const QString xml = textXMLWritten(text.get(), 0);
        EXPECT_NE(xml.indexOf(QStringLiteral("a%1b").arg(QString::fromLatin1(mark))), -1) << xml.toStdString();
        auto read = textXMLRead(xml, 0);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->string(), QStringLiteral("a%1b").arg(QString::fromLatin1(mark))) << "the mark is read back as text";
    }
}

TEST_F(TextXMLTest, PageOverridesOfOlderArchivesAreBroughtUpToDateByThePageStyle)
{
    TextXMLBuilder b;
    uint64_t start = 0;
    b.add(QStringLiteral("x")).endParagraph(0x0003);
    b.endRange(&start, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                        {kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())}});
    QString xml = textXMLWritten(b.text(), 3);
    // Archives before format 16 stored the page kind as an override.
    xml.replace(QStringLiteral("<page-range style='pgs-0'"), QStringLiteral("<page-range style='pgs-0' over='pgo-0'"));
    xml.replace(QStringLiteral("</pooled-objects>"),
                QStringLiteral("<page-overrides ref='pgo-0'><page-style-type value='even-odd'/></page-overrides></pooled-objects>"));
    for (const auto& [version, converted] : {std::pair{15, true}, std::pair{16, false}}) {
        QString old = xml;
        old.replace(QStringLiteral("writer-version='24'"), QStringLiteral("writer-version='%1'").arg(version));
        auto read = textXMLRead(old, 11);
        ASSERT_TRUE(read) << version;
        EXPECT_EQ(read->attributeAtIndex(kPageStyleTypeOverride_deprecated, 0, nullptr) == nullptr, converted) << version;
        EXPECT_EQ(read->attributeAtIndex(kDifferentOddAndEvenPagesOverride, 0, nullptr) != nullptr, converted) << version;
    }
}

} // namespace
