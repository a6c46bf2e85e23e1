// Imports: the text of an RTF, DOCX, OPML, plain-text or HTML file goes into
// a copy of the default template, which then loads as a new, untitled
// document.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXTarsinDocumentTypes.h"
#include "window/sheets/VXProgressPanel.h"

#include "text-editing/pasteboard/VXHTMLPasteReader.h"
#include "docx/import/VXDXIImporter.h"
#include "plain-formats/opml/VXOPMLDocumentBuilder.h"
#include "plain-formats/opml/VXOPMLParser.h"
#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"
#include "rtf/rtfimport/VXRTFParser.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "foundation/strings/VXNoncharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTrackChangesModeNames.h"
#include "document/package/VXDocumentPackage.h"
#include "document/package/VXShowingBounds.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/encodings/VXEncoding.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "pf/Array.h"
#include "pf/Number.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::atomic<uint32_t> forcedRTFEncoding{VXTarsinDocument::kNoForcedEncoding};
std::atomic<uint32_t> forcedPlainTextEncoding{VXTarsinDocument::kNoForcedEncoding};

std::function<QString()>& templatePathProvider()
{
    static std::function<QString()> provider;
    return provider;
}

// Encodings whose text runs right to left.
bool encodingIsRightToLeft(uint32_t encoding)
{
    switch (encoding) {
    case 4: case 5: case 6: case 16: case 17: case 18: case 19:
        return true;
    default:
        return false;
    }
}

// The byte order of UTF-16 text, told by its byte-order mark or, without
// one, by where its zero bytes stand: text in a byte encoding has none,
// while the spaces, line ends and Latin letters of UTF-16 text put one in
// every other byte, all on the same side of their pairs.
std::optional<QStringConverter::Encoding> utf16ByteOrder(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (data.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroHigh = 0, zeroLow = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        zeroHigh += data[i + 1] == '\0' && data[i] != '\0';
        zeroLow += data[i] == '\0' && data[i + 1] != '\0';
    }
    const qsizetype pairs = data.size() / 2;
    // A tenth of the characters from U+0001 to U+00FF is well below what
    // any real text in a Latin or non-Latin script holds (spaces alone).
    if (zeroHigh * 10 >= pairs && zeroLow * 20 <= zeroHigh)
        return QStringConverter::Utf16LE;
    if (zeroLow * 10 >= pairs && zeroHigh * 20 <= zeroLow)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

QString decodePlainText(const QByteArray& data, uint32_t encoding)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t length = size_t(data.size());
    // A file in UTF-16 reads as UTF-16 whatever encoding was chosen: read
    // in a byte encoding it would be every other character a zero.
    if (std::optional<QStringConverter::Encoding> order = utf16ByteOrder(data)) {
        QStringDecoder decoder(*order);
        return decoder.decode(data);
    }
    if (data.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringConverter::Utf8);
        return decoder.decode(data);
    }
    if (encoding == 0) {
        QStringDecoder decoder(QStringConverter::Utf16);
        return decoder.decode(data);
    }
    if (encoding == 20 || encoding == VXTarsinDocument::kNoForcedEncoding) {
        // Detection: text that reads as UTF-8 is UTF-8; any other is the
        // Western single-byte encoding.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(data);
        if (!decoder.hasError() || encoding == 20)
            return text;
        encoding = 3;
    }
    // Decoded straight into the string, which then gives back the room it
    // did not need: a block beside it, copied after, held the text twice.
    const size_t room = length * 2 + 16;
    QString text(qsizetype(room), Qt::Uninitialized);
    auto* units = reinterpret_cast<char16_t*>(text.data());
    const size_t count = encoding >= 33 && encoding <= 46 ? VXConvertFromMultibyteToUnicode(encoding, bytes, length, units, room)
                                                          : VXConvertFrom8BitToUnicode(encoding, bytes, length, units, room);
    text.truncate(qsizetype(std::min(count, room)));
    text.squeeze();
    return text;
}

// Every line end (CR LF, LF, CR, U+2029) becomes the model's paragraph
// separator, in place: one pass over the one copy of the text, which may be
// tens of megabytes (a replace per kind of line end made a copy each). Room
// is kept for the end-of-text character appended after.
void endParagraphsAsTheModelDoes(QString& text)
{
    text.reserve(text.size() + 1);
    QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    QChar* out = begin;
    for (const QChar* in = begin; in != end; ++in) {
        const char16_t unit = in->unicode();
        if (unit == u'\r' && in + 1 != end && in[1] == u'\n')
            ++in;
        *out++ = unit == u'\n' || unit == 0x2029 ? QChar(u'\r') : QChar(unit);
    }
    text.truncate(out - begin);
}

pf::Ref<VXTextModel> textModelWithText(const VXTextModel* model, const pf::AttributedString* text)
{
    return VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, pf::Ref<VXNoteStreamContainer>(model->noteStreamContainer()),
            pf::Ref<VXAutotitleConfiguration>(model->autotitleConfiguration()), pf::Ref<VXStyleSet>(model->styleSet()),
            pf::Ref<VXBibliographySetup>(model->bibliographySetup()), pf::Ref<VXSoup>(model->soup()),
            model->documentIndexes(), pf::Ref<VXStory>(model->story()), 0);
}

VXTextModel* templateTextModel(const pf::Dictionary* dictionary)
{
    return dynamic_cast<VXTextModel*>(dictionary->objectForKey(kDocumentTextModelKey));
}

VXTarsinDocumentSetup* templateSetup(pf::MutableDictionary* dictionary)
{
    auto* setup = dynamic_cast<VXTarsinDocumentSetup*>(dictionary->objectForKey(kDocumentSetupKey));
    if (!setup) {
        pf::Ref<VXTarsinDocumentSetup> made = VXTarsinDocumentSetup::defaultDocumentSetup();
        dictionary->setObjectForKey(made, kDocumentSetupKey);
        setup = made.get();
    }
    return setup;
}

// An imported text opens only within what a document may show; beyond,
// the one message of a file too large to open.
bool withinShowingBounds(const QString& text, pf::Ref<pf::Error>* outError)
{
    const QString beyond = VXTextBeyondShowingBounds(text);
    if (beyond.isEmpty())
        return true;
    pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentConversionFailed, VXTooLargeToOpenReason(beyond)));
    return false;
}

void setViewOption(pf::MutableDictionary* dictionary, const QString& key, const pf::Ref<pf::Object>& value)
{
    auto* stored = dynamic_cast<pf::Dictionary*>(dictionary->objectForKey(kDocumentViewOptionsKey));
    pf::Ref<pf::MutableDictionary> options = stored ? stored->mutableCopy() : pf::MutableDictionary::create();
    options->setObjectForKey(value, key);
    dictionary->setObjectForKey(options, kDocumentViewOptionsKey);
}

} // namespace

void VXTarsinDocument::setTempRTFEncoding(uint32_t encoding) { forcedRTFEncoding = encoding; }
void VXTarsinDocument::setTempPlainTextEncoding(uint32_t encoding) { forcedPlainTextEncoding = encoding; }
void VXTarsinDocument::setDefaultTemplatePathProvider(std::function<QString()> provider)
{
    templatePathProvider() = std::move(provider);
}

pf::Ref<pf::MutableDictionary> VXTarsinDocument::importTemplateDictionary(pf::Ref<VXDocumentStyleEnvironment>* environment,
                                                                          pf::Ref<VXChangeAuthorList>* authors,
                                                                          pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::FileWrapper> package;
    const QString templatePath = templatePathProvider() ? templatePathProvider()() : QString();
    if (!templatePath.isEmpty()) {
        pf::Ref<pf::Error> error;
        package = VXDocumentPackageFileWrapperAtPath(templatePath, &error);
        if (!package) {
            pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(
                                       kVXTarsinDocumentBadZipFile, error ? error->localizedDescription() : QString()));
            return nullptr;
        }
    } else {
        // No template chosen: a blank document of the default styles, read
        // back as a template would be.
        pf::Ref<VXTarsinDocument> blank = pf::make<VXTarsinDocument>();
        blank->close();
        try {
            package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(
                blank->documentModel()->documentDictionaryClearTemplateInfo(nullptr, true).get());
        } catch (const std::exception&) {
            pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentNoDefaultTemplate));
            return nullptr;
        }
    }
    pf::Ref<pf::MutableDictionary> dictionary;
    if (!readPackageWrapperWithDefaults(package.get(), openedFromTemplate_, nullptr, &dictionary, environment, authors,
                                        outError))
        return nullptr;
    if (!templateTextModel(dictionary.get())) {
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentNoDefaultTemplate));
        return nullptr;
    }
    // The template's stored selections mean nothing in the imported text.
    dictionary->removeObjectForKey(kDocumentAspectSelectionsKey);
    dictionary->removeObjectForKey(kDocumentNewSelectionKey);
    return dictionary;
}

pf::Ref<pf::Dictionary> VXTarsinDocument::templateTextAttributes(const pf::Dictionary* templateDictionary) const
{
    VXTextModel* model = templateTextModel(templateDictionary);
    const pf::AttributedString* text = model ? model->text() : nullptr;
    pf::Ref<pf::MutableDictionary> attributes =
        text && text->length() > 0 ? text->attributesAtIndex(0, nullptr)->mutableCopy() : pf::MutableDictionary::create();
    pf::Ref<VXTextLanguage> language = VXEditGlobalDelegateManager::delegate()->defaultLanguage();
    attributes->setObjectForKey(language, kTextLanguageKey);
    return attributes;
}

bool VXTarsinDocument::loadImportedTextIntoTemplate(pf::MutableDictionary* dictionary, const pf::AttributedString* text,
                                                    VXDocumentStyleEnvironment* environment, VXChangeAuthorList* authors,
                                                    pf::Ref<pf::Error>* outError)
{
    if (!withinShowingBounds(text ? text->string() : QString(), outError))
        return false;
    return loadCheckedTextIntoTemplate(dictionary, text, environment, authors, outError);
}

bool VXTarsinDocument::loadCheckedTextIntoTemplate(pf::MutableDictionary* dictionary, const pf::AttributedString* text,
                                                   VXDocumentStyleEnvironment* environment, VXChangeAuthorList* authors,
                                                   pf::Ref<pf::Error>* outError)
{
    // The document's text ends in an end-of-text character of its own. A
    // reader that gives none (plain text, HTML) would otherwise have its last
    // character, a line break or a letter, taken for that end and replaced
    // by the first edit.
    pf::Ref<pf::AttributedString> whole(const_cast<pf::AttributedString*>(text));
    if (!hasEOT(VXTextView(*text))) {
        pf::Ref<pf::MutableAttributedString> ended = text->mutableCopy();
        pf::Ref<pf::Dictionary> attributes =
            text->length() > 0 ? dictionaryByRemovingInlineAttributes(text->attributesAtIndex(text->length() - 1, nullptr), false)
                               : templateTextAttributes(dictionary);
        ended->appendAttributedString(pf::AttributedString::create(eotString(), attributes).get());
        whole = ended;
    }
    dictionary->setObjectForKey(textModelWithText(templateTextModel(dictionary), whole.get()), kDocumentTextModelKey);
    return loadDocumentDictionaryStyleEnvironmentChangeAuthorsListError(dictionary, environment, authors, outError);
}

bool VXTarsinDocument::loadRTFDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> dictionary = importTemplateDictionary(&environment, &authors, outError);
    if (!dictionary)
        return false;
    VXTextModel* model = templateTextModel(dictionary.get());
    if (!environment)
        environment = VXDocumentStyleEnvironment::initWithStyleSet(model->styleSet());
    try {
        VXRTFIDocumentBuilder builder(environment.get(),
                                      ignoreLanguageSettingsForImportedDocuments() ? VXTextLanguage::noneLanguage() : nullptr);
        builder.setDefaultAuthorNameColor(defaultAuthorName(), defaultAuthorColor());
        if (forcedRTFEncoding != kNoForcedEncoding)
            builder.setForcedEncoding(int32_t(forcedRTFEncoding.load()));
        builder.setNoteStreamContextForceMatchNoteStreams(model->noteStreamContainer(), false);
        // No font-matching panel waits for an answer while a file opens.
        builder.setBlockFontMatchingPanel(true);
        // Long files show their progress in the shared panel.
        VXOperationProgressNotifier* progress = VXProgressPanel::sharedPanel();
        progress->operationDidStart(QStringLiteral("RTF Import"));
        struct Finish {
            VXOperationProgressNotifier* progress;
            ~Finish() { progress->operationDidFinish(); }
        } finish{progress};
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(data, &builder, progress)->parseRTF();
        builder.buildStyles(progress);
        builder.makeHeadingsAutotitles(model->autotitleConfiguration());

        // Streams the file brought beside the template's.
        auto streams = pf::MutableArray::create();
        streams->addObjectsFromArray(model->noteStreamContainer()->streams());
        for (const pf::Ref<VXNoteStream>& stream : builder.noteStreams())
            if (!streams->containsObject(stream.get()))
                streams->addObject(stream);
        model->noteStreamContainer()->setStreams(streams.get());

        templateSetup(dictionary.get())->setPaperSize(pf::Size{builder.pageWidth(), builder.pageHeight()});
        const bool tracking = builder.trackChangesOn();
        if (tracking) {
            auto track = pf::MutableDictionary::create();
            track->setObjectForKey(pf::String::make(stringWithTrackChangesMode(1)), kTrackChangesModeKey);
            track->setObjectForKey(pf::Ref<pf::Object>(VXTrackChangesDisplayMode::withValue(1)), kTrackChangesDisplayModeKey);
            dictionary->setObjectForKey(track, kDocumentTrackChangesKey);
            dictionary->setObjectForKey(pf::Number::withBool(true), kDocumentAnnotationsPaneVisibleKey);
        }
        std::vector<pf::Ref<VXChangeAuthor>> found = builder.changeAuthors();
        // With several authors the first is the file's placeholder author.
        if (found.size() >= 2)
            found.erase(found.begin());
        auto list = pf::MutableArray::create();
        for (const auto& author : found)
            list->addObject(author);
        dictionary->setObjectForKey(list, kDocumentAuthorsListKey);
        setViewOption(dictionary.get(), kViewTrackChangesStripVisibleKey,
                      pf::Ref<pf::Object>(VXBool::boolWithValue(tracking ? 1 : 0)));
        return loadImportedTextIntoTemplate(dictionary.get(), builder.text(), environment.get(), authors.get(), outError);
    } catch (const pf::Exception& failure) {
        if (failure.name() == QLatin1String("VXRTFUserCaneled")) {
            pf::setError(outError, VXUserCancelledError());
            return false;
        }
        const QString reason = failure.reason().isEmpty() ? QStringLiteral("Unknown") : failure.reason();
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentRTFParseError, reason));
        return false;
    }
}

bool VXTarsinDocument::loadOPMLDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> dictionary = importTemplateDictionary(&environment, &authors, outError);
    if (!dictionary)
        return false;
    VXTextModel* model = templateTextModel(dictionary.get());
    pf::Ref<VXOPMLDocumentBuilder> builder = VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(
        model->styleSet(), model->autotitleConfiguration(), templateTextAttributes(dictionary.get()).get());
    pf::Ref<VXOPMLParser> parser = VXOPMLParser::initWithOPMLDataDocumentBuilder(data, builder.get());
    if (!parser->parseOPML()) {
        pf::setError(outError, parser->error() ? pf::Ref<pf::Error>(parser->error())
                                               : VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentUndefinedError));
        return false;
    }
    return loadImportedTextIntoTemplate(dictionary.get(), builder->documentText(), environment.get(), authors.get(),
                                        outError);
}

pf::Ref<pf::MutableDictionary> VXTarsinDocument::documentDictionaryFromDOCXError(const QString& path,
                                                                                 pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> dictionary = importTemplateDictionary(&environment, &authors, outError);
    if (!dictionary)
        return nullptr;
    VXTextModel* model = templateTextModel(dictionary.get());
    VXTarsinDocumentSetup* setup = templateSetup(dictionary.get());
    pf::Ref<VXDXIImporter> importer = VXDXIImporter::initWithPackagePathStyleSetNoteStreamsDefaultParagraphDirection(
        path, model->styleSet(), model->noteStreamContainer()->streams(), setup->bindingDirection());
    importer->setAutotitleConfiguration(model->autotitleConfiguration());
    if (!importer->runImport()) {
        pf::setError(outError, importer->error() ? pf::Ref<pf::Error>(importer->error())
                                                 : VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentUndefinedError));
        return nullptr;
    }
    if (!withinShowingBounds(importer->documentString() ? importer->documentString()->string() : QString(), outError))
        return nullptr;
    model->noteStreamContainer()->setStreams(importer->noteStreams());
    dictionary->setObjectForKey(textModelWithText(model, importer->documentString()), kDocumentTextModelKey);
    setup->setPaperSize(importer->pageSize());
    if (importer->hasAnnotations())
        dictionary->setObjectForKey(pf::Number::withBool(true), kDocumentAnnotationsPaneVisibleKey);
    // The reviewers of the comments and tracked changes, as an RTF file's.
    if (pf::Ref<pf::Array> reviewers = importer->changeAuthors(); reviewers->count() > 0)
        dictionary->setObjectForKey(reviewers, kDocumentAuthorsListKey);
    docxShowsChanges_ = importer->showsChanges();
    return dictionary;
}

bool VXTarsinDocument::readFromDOCXError(const QString& path, pf::Ref<pf::Error>* outError)
{
    originalFileType_ = VXDOCXDocumentType;
    pf::Ref<pf::MutableDictionary> dictionary = documentDictionaryFromDOCXError(path, outError);
    if (!dictionary)
        return false;
    // Through the package form once, so that the imported document is what
    // saving and opening it again will give.
    pf::Ref<pf::FileWrapper> package;
    try {
        package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(dictionary.get());
    } catch (const std::exception& failure) {
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError,
                                                                   QString::fromUtf8(failure.what())));
        return false;
    }
    // The imported document is not held beside the one read back, nor the
    // package's bytes beside the model made of them: each is as large as
    // the text.
    dictionary = nullptr;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> reread =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .outError = outError,
                                       .matchingMethod = 0,
                                       .applyDefaults = false});
    package = nullptr;
    if (!reread)
        return false;
    if (!loadDocumentDictionaryStyleEnvironmentChangeAuthorsListError(reread.get(), environment.get(), authors.get(),
                                                                      outError))
        return false;
    // Changes the file shows unmarked show as accepted, with no step to undo.
    if (!docxShowsChanges_ && documentModel_)
        documentModel_->setTrackChangesDisplayModeMakeUndoable(
            VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2), false);
    return true;
}

bool VXTarsinDocument::loadPlainTextStringEncodingError(QString text, uint32_t encoding, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> dictionary = importTemplateDictionary(&environment, &authors, outError);
    if (!dictionary)
        return false;
    pf::Ref<pf::MutableDictionary> attributes =
        dictionaryByRemovingInlineAttributes(templateTextAttributes(dictionary.get()).get(), false)->mutableCopy();
    attributes->setObjectForKey(
        pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(encodingIsRightToLeft(encoding))),
        xml_direction);
    // The decoded text is the only copy: taken, not shared, so that mending
    // its line ends in place copies nothing.
    QString body = VXTextWithoutNoncharacters(std::move(text), "Plain text");
    endParagraphsAsTheModelDoes(body);
    // The bounds are those of the file's own characters, as for every
    // import; the end of the text then goes into the same copy.
    if (!withinShowingBounds(body, outError))
        return false;
    if (!body.isEmpty() && !hasEOT(VXTextView(body)))
        body.append(eotString());
    return loadCheckedTextIntoTemplate(dictionary.get(), pf::AttributedString::create(body, attributes).get(),
                                       environment.get(), authors.get(), outError);
}

bool VXTarsinDocument::loadPlainTextFileDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    // No encoding takes more than four bytes a UTF-16 unit: more bytes are
    // more units than a document may show, refused before decoding.
    if (uint64_t(data.size()) > 4 * VXShowingMaximumTextLength) {
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentConversionFailed,
                                                                   VXTooLargeToOpenReason(VXTextLengthBeyondShowingBounds())));
        return false;
    }
    uint32_t encoding = forcedPlainTextEncoding;
    if (encoding == kNoForcedEncoding)
        if (VXEncoding* preferred = VXEncoding::defaultForPlainTextOpen())
            encoding = uint32_t(preferred->value());
    return loadPlainTextStringEncodingError(decodePlainText(data, encoding), encoding, outError);
}

bool VXTarsinDocument::loadForConversionDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    // No filter service turns other formats into text here: the file is
    // read as plain text, its encoding detected.
    QString text = decodePlainText(data, kNoForcedEncoding);
    if (text.isEmpty()) {
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentConvertedFileEmpty));
        return false;
    }
    return loadPlainTextStringEncodingError(std::move(text), kNoForcedEncoding, outError);
}

bool VXTarsinDocument::readUsingCocoaStringFromURLError(const QString& path, pf::Ref<pf::Error>* outError)
{
    originalFileType_ = QFileInfo(path).suffix().toLower() == QLatin1String("rtfd") ? QStringLiteral("com.apple.rtfd")
                                                                                    : QStringLiteral("public.html");
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly) || file.size() > (qint64(1) << 28)) {
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentConversionFailed));
        return false;
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(file.peek(4096));
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    const QString html = decoder.decode(file.readAll());
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    pf::Ref<pf::MutableDictionary> dictionary = importTemplateDictionary(&environment, &authors, outError);
    if (!dictionary)
        return false;
    pf::Ref<pf::Dictionary> typing =
        dictionaryByRemovingInlineAttributes(templateTextAttributes(dictionary.get()).get(), false);
    // The reader refuses every resource but inline images: a document opened
    // from the web fetches nothing.
    pf::Ref<pf::MutableAttributedString> text = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(html, typing.get());
    if (!text) {
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentConversionFailed));
        return false;
    }
    return loadImportedTextIntoTemplate(dictionary.get(), text.get(), environment.get(), authors.get(), outError);
}
