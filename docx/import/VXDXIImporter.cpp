/*
 * Imports a DOCX package as one attributed string. runImport parses the main document part, and
 * the readers it drives call back into this object as their context for styles, lists, notes,
 * comments, pictures and links. Those requests come in the middle of the main parse, so the other
 * parts are read when first needed and kept, with guards against a part being read inside itself
 * and a stack of paths that tells which part is being read. Failures are kept in error_; those
 * that must end the import also abort the main parser. When the text is complete, its header and
 * footer heights are settled.
 */
#include "docx/import/VXDXIImporter.h"

#include "document/package/VXShowingBounds.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXINumberingReader.h"
#include "docx/import/VXDXIParagraphAttributesReader.h"
#include "docx/import/VXDXIStringReader.h"
#include "docx/import/VXDXIStylesReader.h"
#include "docx/package/VXDXIDoctypeStripping.h"
#include "docx/readers/VXDXIGenericReaders.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLParserImp.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXImageData.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXAnnotation.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "docx/import/VXDXISectionAttributesReader.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// No error gives an empty reason. The failure reason in the error's user info goes before its
// general description.
QString failureReason(const pf::Error* error)
{
    if (!error)
        return {};
    QString reason = pf::stringValue(error->userInfo()->objectForKey(VXLocalizedFailureReasonErrorKey));
    return reason.isEmpty() ? error->localizedDescription() : reason;
}

// What a message says of a part: its path and what is wrong with it.
QString partFault(const QString& part, const QString& fault)
{
    return fault.isEmpty() ? part : QStringLiteral("%1: %2").arg(part, fault);
}

// A parser for the bytes of a part. A document type declaration is dropped
// first: the parser stops at an internal subset, and nothing a part declares
// there (entities above all) is ever used.
pf::Ref<VXXMLParserImp> parserForPartData(const QByteArray& data)
{
    auto parser = VXXMLParserImp::initWithData(VXDXIDataWithoutDoctype(data));
    parser->setKeepsLineWhitespace(true);
    return parser;
}

// A parser that stopped without a code of its own stopped at the end of
// what it could read.
QString parseFailureReason(VXXMLParserImp* parser)
{
    QString reason = failureReason(parser->error());
    return reason.isEmpty() ? failureReason(VXXMLParserImp::errorWithCode(VXXMLParserUnexpectedEndOfFile).get()) : reason;
}

// The settings part's reader tree.
pf::Ref<VXDXIReader> settingsReader()
{
    // Called once for each kind of note, so footnotes and endnotes get readers of their own.
    auto position = [] {
        return VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("w:pos"), VXDXIStringValueReader::reader()},
                                                            {QStringLiteral("w:numFmt"), VXDXIStringValueReader::reader()},
                                                            {QStringLiteral("w:numStart"), VXDXIStringValueReader::reader()},
                                                            {QStringLiteral("w:numRestart"), VXDXIStringValueReader::reader()}});
    };
    // The keys are those under which settingsDict is asked later, for note positions, tracked
    // changes and odd and even headers. A further setting needs its element added here before it
    // can be looked up.
    return VXDXIDictionaryReader::readerWithSubreaders({
        {QStringLiteral("w:evenAndOddHeaders"), VXDXIBoolValueReader::reader()},
        {QStringLiteral("w:revisionView"), VXDXIAttributesRetainerReader::reader()},
        {QStringLiteral("w:footnotePr"), position()},
        {QStringLiteral("w:endnotePr"), position()},
    });
}

// The theme part's reader tree: the typefaces of its major (headings) and
// minor (body) fonts, for Latin, East Asian and complex scripts.
pf::Ref<VXDXIReader> themeReader()
{
    auto scriptFonts = [] {
        return VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("a:latin"), VXDXIAttributesRetainerReader::reader()},
                                                            {QStringLiteral("a:ea"), VXDXIAttributesRetainerReader::reader()},
                                                            {QStringLiteral("a:cs"), VXDXIAttributesRetainerReader::reader()}});
    };
    auto fontScheme = VXDXIDictionaryReader::readerWithSubreaders(
        {{QStringLiteral("a:majorFont"), scriptFonts()}, {QStringLiteral("a:minorFont"), scriptFonts()}});
    auto elements = VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("a:fontScheme"), fontScheme}});
    // themeFontFamily walks down the same nesting: theme elements, font scheme, major or minor
    // font, then script.
    return VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("a:themeElements"), elements}});
}

// The theme font names of "w:rFonts", each with the font and script of the
// theme's font scheme it stands for.
struct ThemeFontName {
    // As written in the theme attributes of "w:rFonts"; themeFontFamily is asked with it.
    const char* name;
    // Key of the font within the scheme.
    const char* font;
    // Key of the script within that font.
    const char* script;
};
// Eight names for six typefaces: the Ascii and HAnsi names of a font both take its Latin one.
constexpr ThemeFontName kThemeFontNames[] = {
    {"majorAscii", "a:majorFont", "a:latin"}, {"majorHAnsi", "a:majorFont", "a:latin"},
    {"majorEastAsia", "a:majorFont", "a:ea"}, {"majorBidi", "a:majorFont", "a:cs"},
    {"minorAscii", "a:minorFont", "a:latin"}, {"minorHAnsi", "a:minorFont", "a:latin"},
    {"minorEastAsia", "a:minorFont", "a:ea"}, {"minorBidi", "a:minorFont", "a:cs"},
};

} // namespace

// A null direction means left to right. The list of note streams is copied because noteStream may
// add to it, which must not lengthen the caller's array.
VXDXIImporter::VXDXIImporter(const QString& packagePath, VXStyleSet* styleSet, const pf::Array* noteStreams,
                             VXParagraphDirection* defaultParagraphDirection)
    : packageAccessor_(VXDXIPackageAccessor::initWithPackagePath(packagePath)), styleSet_(styleSet),
      defaultParagraphDirection_(defaultParagraphDirection ? defaultParagraphDirection : VXParagraphDirection::leftToRight()),
      noteStreams_(noteStreams ? noteStreams->mutableCopy() : pf::MutableArray::create()),
      authorsTable_(pf::MutableDictionary::create())
{
}

QString VXDXIImporter::errorStringFromErrorCode(int32_t code)
{
    // The error code is the index here, so the order must follow that of the codes. TooLargeToOpen
    // has the last entry and is the bound tested below; a code added after it needs both changed.
    static const char* const messages[] = {
        "No Error",
        "Can't find officeDocument part in package",
        "Can't read header or footer part",
        "Can't parse header or footer part",
        "Can't read footnotes or endnotes part",
        "Can't parse footnotes or endnotes part",
        "Can't read numbering part",
        "Can't parse numbering part",
        "Can't parse settings part",
        "Can't read settings part",
        "Can't load image file",
        "Can't find path for image",
        "Can't parse styles part",
        "Can't read styles part",
        "Document Styles Guard Hit",
        "Can't find hyperlink data",
        "Can't read comments part",
        "Can't parse comments part",
        "Too large to open",
    };
    // A code outside the table gives an empty string.
    if (code < 0 || code > TooLargeToOpen)
        return {};
    return QString::fromLatin1(messages[code]);
}

// The message with its details reads, for instance, "Can't read header or footer part
// (word/header1.xml: no such part)". The same text is stored under the failure reason key, where
// failureReason looks first.
void VXDXIImporter::setErrorCodeAdditionalDetails(int32_t code, const QString& details)
{
    QString reason = errorStringFromErrorCode(code);
    if (!details.isEmpty())
        reason = QStringLiteral("%1 (%2)").arg(reason, details);
    setError(pf::Error::make(VXDXIImporterErrorDomain, code, reason,
                             pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(reason)}})));
}

void VXDXIImporter::setError(const pf::Ref<pf::Error>& error)
{
    // Aborting the main parser makes it fail with an error that says no more than that. The cause
    // was recorded before the abort and must not be lost to it; in other cases the latest error
    // replaces the one before.
    if (error && error_ && error->domain() == VXXMLParserErrorDomain && error->code() == VXXMLParserDelegateAborted)
        return;
    error_ = error;
}

void VXDXIImporter::abortMainParser()
{
    // The pointer is set while runImport parses; at other times there is nothing to stop.
    if (mainParser_)
        mainParser_->abort();
}

QString VXDXIImporter::mainDocumentPath()
{
    // A null path means that it has not been looked up yet.
    if (mainDocumentPath_.isNull()) {
        pf::Ref<pf::Error> error;
        mainDocumentPath_ =
            packageAccessor_->partPathForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error).value_or(QString(""));
    }
    return mainDocumentPath_;
}

// On false, error_ holds the reason. On true it may be set as well, since a part that was left
// out, such as a missing header, records its reason there without ending the import.
bool VXDXIImporter::runImport()
{
    error_ = nullptr;
    pf::Ref<pf::Error> readError;
    std::optional<QByteArray> data =
        packageAccessor_->partDataForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &readError);
    if (!data) {
        if (readError)
            setError(readError);
        else
            setErrorCodeAdditionalDetails(CantFindOfficeDocument);
        return false;
    }
    auto parser = parserForPartData(*data);
    auto reader = pf::make<VXDXIDocumentReader>();
    parser->setDelegate(reader.get());
    // The readers reach the importer through this context, so it must be set before parsing
    // begins.
    parser->setContext(this);
    // Set ahead of the parse, so that a request made by a reader in the middle of it can abort it.
    mainParser_ = parser.get();
    // Relationship identifiers have a meaning only within the part that uses them; the stack says
    // which part that is.
    currentPathStack_ << mainDocumentPath();
    bool result = false;
    bool thrown = false;   // the error is set and stands
    try {
        result = parser->parse();
    } catch (const VXBeyondShowingBounds& failure) {
        // Handled apart from the general case below, so that it is reported as TooLargeToOpen and
        // not as a document that cannot be found.
        thrown = true;
        // The one message every import gives for a file it stops at a bound.
        const QString reason = QString::fromStdString(failure.what());
        setError(pf::Error::make(VXDXIImporterErrorDomain, TooLargeToOpen, reason,
                                 pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(reason)}})));
        result = false;
    } catch (const std::exception& failure) {
        // A model operation refusing a damaged value ends the import with
        // the reason, never the program.
        setErrorCodeAdditionalDetails(CantFindOfficeDocument, QString::fromUtf8(failure.what()));
        thrown = true;
        result = false;
    }
    if (result && reader->documentString()) {
        // The text must be in place before adjustHooterHeights runs, which reads it from here and
        // puts an adjusted copy back.
        documentString_ = pf::Ref<pf::AttributedString>(reader->documentString());
        pageSize_ = reader->pageSize();
        adjustHooterHeights();
    } else if (result) {
        // A main document without a body has no text to give.
        setErrorCodeAdditionalDetails(CantFindOfficeDocument, QStringLiteral("no body"));
        result = false;
    } else if (!thrown) {
        // If a reader aborted the parse, setError keeps the cause already recorded. A parser that
        // gives no error of its own is taken to have met an early end of file.
        setError(parser->error() ? pf::Ref<pf::Error>(parser->error())
                                 : VXXMLParserImp::errorWithCode(VXXMLParserUnexpectedEndOfFile));
    }
    currentPathStack_.removeLast();
    // The parser is local to this call, so the pointer must not outlive it.
    mainParser_ = nullptr;
    // The main part's bytes, the largest of the file, are not held while
    // the document is made from what was read.
    if (const std::optional<QString> path =
            packageAccessor_->partPathForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), nullptr))
        packageAccessor_->forgetPartData(*path);
    return result;
}

// Reads the part that the main document refers to by the relationship type, and gives what the
// reader made of its root element. Null means that the part is missing or did not parse; a part
// with another root gives an empty dictionary. A negative readCode lets a missing part pass in
// silence, and a negative parseCode turns a parse failure into a note in the import cuts.
// recordMissing makes an absent part an error even when the package reported none.
pf::Ref<pf::Object> VXDXIImporter::readPartOfType(const QString& type, const QString& rootName,
                                                  const pf::Ref<VXDXIReader>& reader, int32_t readCode,
                                                  int32_t parseCode, bool pushPath, bool recordMissing)
{
    pf::Ref<pf::Error> readError;
    const QString main = mainDocumentPath();
    std::optional<QByteArray> data = packageAccessor_->partDataForRelationshipOf(main, type, QString(), &readError);
    // For messages and the path stack. Without such a relationship, a type ending in "/footnotes"
    // gives "no footnotes relationship".
    const auto partPath = [&] {
        return packageAccessor_->partPathForRelationshipOf(main, type, QString(), nullptr)
            .value_or(QStringLiteral("no %1 relationship").arg(type.section(QLatin1Char('/'), -1)));
    };
    if (!data) {
        if (readCode >= 0 && (readError || recordMissing))
            setErrorCodeAdditionalDetails(readCode, partFault(partPath(), failureReason(readError.get())));
        return nullptr;
    }
    auto parser = parserForPartData(*data);
    // The reader is wrapped in a dictionary keyed by the root's name, from which its object is
    // taken at the end.
    auto tree = VXDXIDictionaryReader::readerWithSubreaders({{rootName, reader}});
    parser->setDelegate(tree.get());
    parser->setContext(this);
    // Asked for by the notes and the comments: pictures and links in them are then looked up in
    // the relationships of their own part, not in those of the main document.
    if (pushPath)
        currentPathStack_ << partPath();
    const bool parsed = parser->parse();
    // Taken off before any return, so that a part that fails to parse does not stay on the stack.
    if (pushPath)
        currentPathStack_.removeLast();
    // Each part is read once and kept parsed: its bytes need not stay.
    if (const std::optional<QString> path = packageAccessor_->partPathForRelationshipOf(main, type, QString(), nullptr))
        packageAccessor_->forgetPartData(*path);
    if (!parsed) {
        // A part the document can do without is left out with a note.
        if (parseCode >= 0)
            setErrorCodeAdditionalDetails(parseCode, partFault(partPath(), parseFailureReason(parser.get())));
        else
            recordImportCut(partFault(partPath(), QStringLiteral("not read: ") + parseFailureReason(parser.get())));
        return nullptr;
    }
    auto result = pf::dynamicCast<pf::Dictionary>(tree->makeObject(this));
    pf::Object* value = result ? result->objectForKey(rootName) : nullptr;
    // A part whose root is another element holds nothing of that kind.
    return value ? pf::Ref<pf::Object>(value) : pf::Ref<pf::Object>(pf::Dictionary::create());
}

// Never null, even after a failure, so callers ask it without a test. A missing settings part is
// no error and gives an empty dictionary.
pf::Dictionary* VXDXIImporter::settingsDict()
{
    if (!settingsDict_) {
        pf::Ref<pf::Object> read = readPartOfType(dxrel::kSettings, QStringLiteral("w:settings"), settingsReader(),
                                                  CantReadSettings, CantParseSettings, false, false);
        // error_ may still hold the reason of another part that was left out earlier. The import
        // stops only when the error is one of the settings part's own.
        if (!read && error_ && error_->domain() == VXDXIImporterErrorDomain
            && (error_->code() == CantReadSettings || error_->code() == CantParseSettings))
            abortMainParser();
        auto dictionary = pf::dynamicCast<pf::Dictionary>(read);
        settingsDict_ = dictionary ? dictionary : pf::Dictionary::create();
    }
    return settingsDict_.get();
}

QString VXDXIImporter::themeFontFamily(const QString& themeFont)
{
    if (!themeFonts_) {
        // Put in place before the part is read, so a theme that is missing or damaged is not tried
        // again for the next font.
        themeFonts_.emplace();
        // A missing or damaged theme leaves the fonts it would name to the
        // styles' own; it never stops the import.
        pf::Ref<pf::Object> read =
            readPartOfType(dxrel::kTheme, QStringLiteral("a:theme"), themeReader(), -1, -1, false, false);
        auto* theme = pf::as<pf::Dictionary>(read.get());
        auto* elements = theme ? pf::as<pf::Dictionary>(theme->objectForKey(QStringLiteral("a:themeElements"))) : nullptr;
        auto* scheme = elements ? pf::as<pf::Dictionary>(elements->objectForKey(QStringLiteral("a:fontScheme"))) : nullptr;
        // Each level that is absent makes the next ones null, so the name gets no entry and the
        // lookup below gives an empty string, as it does for a name that is not in the table.
        for (const ThemeFontName& entry : kThemeFontNames) {
            auto* font = scheme ? pf::as<pf::Dictionary>(scheme->objectForKey(QLatin1String(entry.font))) : nullptr;
            auto* script = font ? pf::as<pf::Dictionary>(font->objectForKey(QLatin1String(entry.script))) : nullptr;
            const QString typeface =
                script ? pf::stringValue(script->objectForKey(QStringLiteral("typeface"))).trimmed() : QString();
            if (!typeface.isEmpty())
                themeFonts_->insert(QLatin1String(entry.name), typeface);
        }
    }
    return themeFonts_->value(themeFont);
}

// Made once: what the styles part holds, completed with the defaults below. Null comes back when
// it is asked for while it is still being made, and that request also stops the import.
pf::Dictionary* VXDXIImporter::documentStylesDict()
{
    if (documentStylesDict_)
        return documentStylesDict_.get();
    // The guard is up while the styles part is read. Without it, a reader asking for a style at
    // that time would start the same read again, without end.
    if (documentStylesDictGuard_ != 0) {
        setErrorCodeAdditionalDetails(StylesGuardHit);
        abortMainParser();
        return nullptr;
    }
    ++documentStylesDictGuard_;
    // The negative read code lets a document without a styles part pass; it then has the default
    // styles alone.
    pf::Ref<pf::Object> read =
        readPartOfType(dxrel::kStyles, QStringLiteral("w:styles"), VXDXIStylesReader::reader(), -1, CantParseStyles, false, false);
    pf::Ref<pf::MutableDictionary> styles;
    if (auto dictionary = pf::dynamicCast<pf::Dictionary>(read))
        styles = dictionary->mutableCopy();
    else {
        if (error_ && error_->domain() == VXDXIImporterErrorDomain && error_->code() == CantParseStyles)
            abortMainParser();
        styles = pf::MutableDictionary::create();
    }
    // Leaves an entry that the styles part supplied as it is, and adds nothing for a null value.
    auto fill = [&](const QString& key, pf::Object* value) {
        if (!styles->containsKey(key) && value)
            styles->setObjectForKey(pf::Ref<pf::Object>(value), key);
    };
    // The order counts: the document defaults are settled first, since the two default style
    // entries after them fall back on these.
    fill(kDXIDocumentDefaultCharacterStyleID, VXCharacterStyle::defaultCharacterStyle());
    fill(kDXIDocumentDefaultParagraphStyleID, VXParagraphStyle::defaultParagraphStyle());
    fill(kDXIDefaultCharacterStyleID, styles->objectForKey(kDXIDocumentDefaultCharacterStyleID));
    fill(kDXIDefaultParagraphStyleID, styles->objectForKey(kDXIDocumentDefaultParagraphStyleID));
    documentStylesDict_ = pf::dynamicCast<pf::Dictionary>(styles->copy());
    --documentStylesDictGuard_;
    return documentStylesDict_.get();
}

// The dictionary also holds numbering, outline levels, page breaks and table styles under prefixed
// keys. The cast gives null for an entry that is not a style.
VXStyle* VXDXIImporter::styleForID(const QString& identification)
{
    pf::Dictionary* styles = documentStylesDict();
    return styles ? pf::as<VXStyle>(styles->objectForKey(identification)) : nullptr;
}

// The list that a paragraph style puts its paragraphs in: the attributes of its numbering
// instance, with the instance's identifier and the style's level added. Null when the style has no
// numbering or the instance is unknown.
pf::Ref<pf::Dictionary> VXDXIImporter::styleListAttributesForID(const QString& identification)
{
    pf::Dictionary* styles = documentStylesDict();
    auto* numbering = styles ? pf::as<pf::Dictionary>(styles->objectForKey(kDXIStyleNumberingPrefix + identification)) : nullptr;
    if (!numbering)
        return nullptr;
    const QString numID = pf::stringValue(numbering->objectForKey(kDXIStyleNumberingIDKey));
    // An identifier of 0, which in WordprocessingML means no list, ends here, as does one without
    // a number.
    if (VXDXIntegerValue(numID) == 0)
        return nullptr;
    pf::Ref<pf::Dictionary> list = listAttributesForNumberingID(numID);
    if (!list)
        return nullptr;
    // The dictionary belongs to the numbering kept for the whole import, so the two entries are
    // added to a copy.
    pf::Ref<pf::MutableDictionary> result = list->mutableCopy();
    result->setObjectForKey(pf::str(numID), kDXIStyleNumberingIDKey);
    pf::Object* level = numbering->objectForKey(kListLevel);
    // A style that names no level stands at level 1.
    result->setObjectForKey(level ? pf::Ref<pf::Object>(level) : pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(1)), kListLevel);
    return pf::dynamicCast<pf::Dictionary>(result->copy());
}

void VXDXIImporter::setAutotitleConfiguration(VXAutotitleConfiguration* configuration)
{
    // Until this has been called, headingStreamForLevel gives null. Calling it again replaces the
    // streams.
    headingStreams_.emplace(configuration);
}

VXAutotitleStream* VXDXIImporter::headingStreamForLevel(int32_t level)
{
    return headingStreams_ ? headingStreams_->streamForLevel(level) : nullptr;
}

int32_t VXDXIImporter::styleOutlineLevelForID(const QString& identification)
{
    pf::Dictionary* styles = documentStylesDict();
    auto* level = styles ? pf::as<pf::Number>(styles->objectForKey(kDXIStyleOutlinePrefix + identification)) : nullptr;
    // -1 stands for a style without an outline level, so level 0 stays a value of its own.
    return level ? int32_t(level->longLongValue()) : -1;
}

bool VXDXIImporter::stylePageBreakBeforeForID(const QString& identification)
{
    pf::Dictionary* styles = documentStylesDict();
    auto* breaks = styles ? pf::as<pf::Number>(styles->objectForKey(kDXIStylePageBreakPrefix + identification)) : nullptr;
    // A style without the entry breaks no page.
    return breaks && breaks->boolValue();
}

pf::Ref<pf::Dictionary> VXDXIImporter::tableStyleForID(const QString& identification)
{
    pf::Dictionary* styles = documentStylesDict();
    auto* style = styles ? pf::as<pf::Dictionary>(styles->objectForKey(kDXITableStylePrefix + identification)) : nullptr;
    return pf::Ref<pf::Dictionary>(style);
}

// documentStylesDict puts in an entry even when the document has no default style. Callers still
// allow for null, since the styles cannot be had while they are being read.
VXParagraphStyle* VXDXIImporter::defaultParagraphStyle()
{
    return dynamic_cast<VXParagraphStyle*>(styleForID(kDXIDefaultParagraphStyleID));
}

VXCharacterStyle* VXDXIImporter::defaultCharacterStyle()
{
    return dynamic_cast<VXCharacterStyle*>(styleForID(kDXIDefaultCharacterStyleID));
}

// Both are asked for by every paragraph: the set is made again only when
// the default style is another (none while the styles part is read).
pf::Ref<pf::Dictionary> VXDXIImporter::defaultParagraphAttributes()
{
    // The quick way, without a style lookup: the set was made from the very dictionary that is in
    // place now.
    if (defaultParagraphAttributes_.set && documentStylesDict_ && defaultParagraphAttributes_.styles == documentStylesDict_)
        return defaultParagraphAttributes_.set;
    VXParagraphStyle* style = defaultParagraphStyle();
    // The dictionary may be another one while the default style is the same; the set made before
    // is then used on.
    if (!(defaultParagraphAttributes_.set && defaultParagraphAttributes_.style.get() == style)) {
        auto attributes = pf::MutableDictionary::create();
        if (style)
            attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
        attributes->setObjectForKey(defaultParagraphDirection_, xml_direction);
        defaultParagraphAttributes_ = {pf::Ref<VXStyle>(style), pf::dynamicCast<pf::Dictionary>(attributes->copy()), nullptr};
    }
    // Noted after the lookup and not before, because asking for the default style may itself have
    // read the styles part and put the dictionary in place.
    defaultParagraphAttributes_.styles = documentStylesDict_;
    return defaultParagraphAttributes_.set;
}

// Kept in the same way as the paragraph attributes. Without a default style the set is an empty
// dictionary, not null.
pf::Ref<pf::Dictionary> VXDXIImporter::defaultCharacterAttributes()
{
    if (defaultCharacterAttributes_.set && documentStylesDict_ && defaultCharacterAttributes_.styles == documentStylesDict_)
        return defaultCharacterAttributes_.set;
    VXCharacterStyle* style = defaultCharacterStyle();
    if (!(defaultCharacterAttributes_.set && defaultCharacterAttributes_.style.get() == style))
        defaultCharacterAttributes_ = {pf::Ref<VXStyle>(style),
                                       style ? pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}})
                                             : pf::Dictionary::create(),
                                       nullptr};
    defaultCharacterAttributes_.styles = documentStylesDict_;
    return defaultCharacterAttributes_.set;
}

pf::Ref<pf::Dictionary> VXDXIImporter::defaultSectionAttributes()
{
    VXStyle* section = nullptr;
    // The first section style of the given set is taken; without a set, or with an empty one, the
    // built-in default serves.
    if (styleSet_ && styleSet_->sectionStylesArray() && styleSet_->sectionStylesArray()->count() > 0)
        section = styleSet_->sectionStylesArray()->styleAtIndex(0);
    if (!section)
        section = VXSectionStyle::defaultSectionStyle();
    return pf::Dictionary::withStringKeys({{kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::columnOrderWithValue(0))},
                                           {kSectionStyleKey, pf::Ref<pf::Object>(section)}});
}

// Made at the first request and then shared, so a change to the style shows in all the attributes
// that refer to it.
VXPageStyle* VXDXIImporter::defaultPageStyle()
{
    if (!defaultPageStyle_) {
        VXParagraphStyle* paragraph = defaultParagraphStyle();
        VXCharacterStyle* character = defaultCharacterStyle();
        defaultPageStyle_ = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
            QStringLiteral("Default"), paragraph ? paragraph : VXParagraphStyle::defaultParagraphStyle(),
            character ? character : VXCharacterStyle::defaultCharacterStyle());
        // Odd and even headers are a setting of the whole document, which is why they are set here
        // on the default page style.
        if (pf::boolValue(settingsDict()->objectForKey(QStringLiteral("w:evenAndOddHeaders"))))
            defaultPageStyle_->setDifferentOddAndEven(VXBool::yes());
    }
    return defaultPageStyle_.get();
}

pf::Ref<pf::Dictionary> VXDXIImporter::defaultPageAttributes()
{
    return pf::Dictionary::withStringKeys({{kPageStyleKey, pf::Ref<pf::Object>(defaultPageStyle())}});
}

// There are three outcomes. A string is the header or footer; the Null object means there is none
// to show and the import can go on; nullptr reports one that refers to itself or does not parse.
pf::Ref<pf::Object> VXDXIImporter::hooterStringWithID(const QString& identification)
{
    bool external = false;
    pf::Ref<pf::Error> error;
    const QString main = mainDocumentPath();
    // Looked up in the relationships of the main document, whichever part is being read at the
    // moment.
    std::optional<QString> path = packageAccessor_->partPathForRelationshipOf(main, QString(), identification, &error, &external);
    // A relationship leading to "null" stands for no header or footer, and no error is recorded.
    if (path && *path == QLatin1String("null"))
        return pf::Ref<pf::Object>(pf::Null::null());
    // A header part that refers to itself through other parts is read once.
    if (path && !external && currentPathStack_.contains(*path)) {
        setErrorCodeAdditionalDetails(CantReadHooter, partFault(*path, QStringLiteral("refers to itself")));
        return nullptr;
    }
    std::optional<QByteArray> data;
    if (path && !external)
        data = packageAccessor_->partDataAtPath(*path, &error);
    if (!data) {
        // A header or footer whose part is missing, or lies outside the
        // package, is left out; the rest of the document comes in.
        const QString part = path ? *path : identification;
        const QString fault = external ? QStringLiteral("outside the package")
                                       : error ? failureReason(error.get()) : QStringLiteral("no such part");
        setErrorCodeAdditionalDetails(CantReadHooter, partFault(part, fault));
        VXLog_imp(1, "header or footer %@ left out: %@", part, fault);
        return pf::Ref<pf::Object>(pf::Null::null());
    }
    auto parser = parserForPartData(*data);
    auto reader = pf::make<VXDXIHooterReader>();
    parser->setDelegate(reader.get());
    parser->setContext(this);
    // While it is on the stack, pictures and links of the header resolve against its own
    // relationships, and the test above can tell when the part is asked for again from within
    // itself.
    currentPathStack_ << *path;
    const bool parsed = parser->parse();
    currentPathStack_.removeLast();
    if (!parsed) {
        setErrorCodeAdditionalDetails(CantParseHooter, partFault(*path, parseFailureReason(parser.get())));
        return nullptr;
    }
    // The part parsed but gave no text, which counts as having none and is no error.
    if (!reader->hooterString())
        return pf::Ref<pf::Object>(pf::Null::null());
    return pf::Ref<pf::Object>(reader->hooterString());
}

pf::Dictionary* VXDXIImporter::notes(NotesKind kind)
{
    pf::Ref<pf::Dictionary>& slot = kind == NotesKind::Footnotes ? footnotes_ : endnotes_;
    // One counter serves both kinds. While either notes part is being read, a request for notes
    // starts no further read and gets what is already there, which may be null.
    if (!slot && readingNotes_ == 0) {
        const bool foot = kind == NotesKind::Footnotes;
        ++readingNotes_;
        // The result maps each note's "w:id" to its text, which is how the two lookups below find
        // it. The part's path is pushed, so pictures and links in notes resolve there.
        pf::Ref<pf::Object> read = readPartOfType(
            foot ? dxrel::kFootnotes : dxrel::kEndnotes, foot ? QStringLiteral("w:footnotes") : QStringLiteral("w:endnotes"),
            VXDXIDictionaryReader::readerWithSubreaderForElementNameKeyAttribute(
                VXDXIStringReader::stringReader(), foot ? QStringLiteral("w:footnote") : QStringLiteral("w:endnote"),
                QStringLiteral("w:id")),
            CantReadNotes, CantParseNotes, true, true);
        --readingNotes_;
        slot = pf::dynamicCast<pf::Dictionary>(read);
        // Notes that do not parse stop the import; a notes part that is
        // missing leaves its references out.
        if (!slot && error_ && error_->domain() == VXDXIImporterErrorDomain && error_->code() == CantParseNotes)
            abortMainParser();
    }
    return slot.get();
}

pf::Ref<pf::AttributedString> VXDXIImporter::footnoteTextForID(const QString& identification)
{
    pf::Dictionary* texts = notes(NotesKind::Footnotes);
    // Null for an identifier that the part does not have, as when there is no notes part.
    return texts ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(texts->objectForKey(identification))) : nullptr;
}

pf::Ref<pf::AttributedString> VXDXIImporter::endnoteTextForID(const QString& identification)
{
    pf::Dictionary* texts = notes(NotesKind::Endnotes);
    return texts ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(texts->objectForKey(identification))) : nullptr;
}

// Gives 1 for "beneathText", otherwise 0. Endnotes use 2 and 3, so the search in noteStream cannot
// give the same stream to both kinds.
int32_t VXDXIImporter::positionForFootnotes()
{
    auto* properties = pf::as<pf::Dictionary>(settingsDict()->objectForKey(QStringLiteral("w:footnotePr")));
    return properties && pf::stringValue(properties->objectForKey(QStringLiteral("w:pos"))) == QLatin1String("beneathText") ? 1 : 0;
}

int32_t VXDXIImporter::positionForEndnotes()
{
    auto* properties = pf::as<pf::Dictionary>(settingsDict()->objectForKey(QStringLiteral("w:endnotePr")));
    return properties && pf::stringValue(properties->objectForKey(QStringLiteral("w:pos"))) == QLatin1String("sectEnd") ? 3 : 2;
}

// The stream is set up at the first request for its kind and returned as it is afterwards. It is
// the first of the given streams with the position that the settings ask for, or a new one added
// to the list. Its note style is then built from the document's defaults, the settings and the
// document's own note styles, in that order.
VXNoteStream* VXDXIImporter::noteStream(NotesKind kind)
{
    pf::Ref<VXNoteStream>& slot = kind == NotesKind::Footnotes ? footnoteStream_ : endnoteStream_;
    if (slot)
        return slot.get();
    const bool foot = kind == NotesKind::Footnotes;
    const int32_t position = foot ? positionForFootnotes() : positionForEndnotes();
    for (uint64_t i = 0; i < noteStreams_->count(); ++i)
        if (auto* stream = pf::as<VXNoteStream>(noteStreams_->objectAtIndex(i)))
            if (stream->notePosition() == position) {
                slot = pf::Ref<VXNoteStream>(stream);
                break;
            }
    if (!slot) {
        slot = VXNoteStream::initWithNameStyleSet(foot ? QStringLiteral("Footnotes") : QStringLiteral("Endnotes"), styleSet_.get());
        noteStreams_->addObject(slot);
    }
    VXParagraphStyle* paragraph = defaultParagraphStyle();
    VXCharacterStyle* character = defaultCharacterStyle();
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        foot ? QStringLiteral("Default Footnote") : QStringLiteral("Default Endnote"),
        character ? character : VXCharacterStyle::defaultCharacterStyle(),
        paragraph ? paragraph : VXParagraphStyle::defaultParagraphStyle());
    auto* properties = pf::as<pf::Dictionary>(settingsDict()->objectForKey(foot ? QStringLiteral("w:footnotePr")
                                                                               : QStringLiteral("w:endnotePr")));
    // Where the numbers restart; numbers running through the document
    // begin at "w:numStart" (Word's default 1).
    const QString restart = properties ? pf::stringValue(properties->objectForKey(QStringLiteral("w:numRestart"))) : QString();
    // Numbers restart on each page (1) or in each section (2); any other text, or none, lets them
    // run on (0).
    const int32_t indexing = restart == QLatin1String("eachPage") ? 1 : restart == QLatin1String("eachSect") ? 2 : 0;
    noteStyle->setIndexingType(VXNoteIndexingType::noteIndexingTypeWithValue(indexing));
    bool startRead = false;
    const int64_t start = properties ? pf::stringValue(properties->objectForKey(QStringLiteral("w:numStart"))).toLongLong(&startRead) : 0;
    // The start counts only for numbers that run through the document, and is held between 0 and
    // 32767. With no restart, "5" gives 5 and "40000" gives 32767; with a restart on each page, or
    // without a readable number, it is 1.
    slot->setStartingIndex(indexing == 0 && startRead ? std::clamp<int64_t>(start, 0, 32767) : 1);
    noteStyle->setNotePosition(VXNotePosition::notePositionWithValue(position));
    noteStyle->setNoteSymbolSuffix(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    // The document's own note styles, where it has them.
    auto withCharacterStyle = [](VXNoteSymbolAttributes* symbol, VXCharacterStyle* style) {
        // The symbol's other character attributes are kept; the character style alone is replaced.
        pf::Ref<pf::MutableDictionary> attributes =
            symbol && symbol->characterAttributes() ? symbol->characterAttributes()->mutableCopy() : pf::MutableDictionary::create();
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
        return symbol->noteSymbolAttributesWithCharacterAttributes(attributes.get());
    };
    // Looked up by Word's identifiers for these styles. A document without them keeps the symbols
    // in the default character style.
    if (auto* reference = dynamic_cast<VXCharacterStyle*>(styleForID(foot ? QStringLiteral("FootnoteReference")
                                                                         : QStringLiteral("EndnoteReference")))) {
        if (noteStyle->noteSymbolAttributes())
            noteStyle->setNoteSymbolAttributes(withCharacterStyle(noteStyle->noteSymbolAttributes(), reference).get());
        if (noteStyle->referenceSymbolAttributes())
            noteStyle->setReferenceSymbolAttributes(withCharacterStyle(noteStyle->referenceSymbolAttributes(), reference).get());
    }
    pf::Ref<pf::MutableDictionary> textAttributes =
        noteStyle->noteTextAttributes() ? noteStyle->noteTextAttributes()->mutableCopy() : pf::MutableDictionary::create();
    if (auto* textCharacter = dynamic_cast<VXCharacterStyle*>(styleForID(foot ? QStringLiteral("FootnoteTextChar")
                                                                             : QStringLiteral("EndnoteTextChar")))) {
        // The overrides must go before the style is set; left in place, they would hide what the
        // document's own style says.
        removeCharacterOverrides(textAttributes.get());
        textAttributes->setObjectForKey(pf::Ref<pf::Object>(textCharacter), kCharacterStyleKey);
    }
    if (auto* textParagraph = dynamic_cast<VXParagraphStyle*>(styleForID(foot ? QStringLiteral("FootnoteText")
                                                                             : QStringLiteral("EndnoteText")))) {
        // The same for paragraph attributes; the character style set just before is meant to stay.
        removeParagraphOverrides(textAttributes.get());
        textAttributes->setObjectForKey(pf::Ref<pf::Object>(textParagraph), xml_paragraph_style);
    }
    noteStyle->setNoteTextAttributes(textAttributes.get());
    // The marks' numbers: the settings' "w:numFmt", else Word's defaults,
    // lower roman for endnotes and decimal for footnotes.
    const QString format = properties ? pf::stringValue(properties->objectForKey(QStringLiteral("w:numFmt"))) : QString();
    const int32_t symbolType = VXDXNoteSymbolTypeOfNumberingFormat(format.isEmpty() ? (foot ? QStringLiteral("decimal")
                                                                                             : QStringLiteral("lowerRoman"))
                                                                                      : format);
    // A type that is not known leaves the symbols as they are. This step changes the symbol
    // attributes in their present state, so the character style given to them above is kept.
    if (auto* type = VXNoteSymbolType::noteSymbolTypeWithValue(symbolType)) {
        if (noteStyle->noteSymbolAttributes())
            noteStyle->setNoteSymbolAttributes(noteStyle->noteSymbolAttributes()->noteSymbolAttributesWithSymbolType(type).get());
        if (noteStyle->referenceSymbolAttributes())
            noteStyle->setReferenceSymbolAttributes(
                noteStyle->referenceSymbolAttributes()->noteSymbolAttributesWithSymbolType(type).get());
    }
    // The stream may carry other attributes, so the note style is added to a copy of them.
    pf::Ref<pf::MutableDictionary> attributes = slot->attributes() ? slot->attributes()->mutableCopy() : pf::MutableDictionary::create();
    attributes->setObjectForKey(noteStyle, kNoteStyleKey);
    slot->setAttributes(attributes.get());
    return slot.get();
}

VXNoteStream* VXDXIImporter::footnoteStream() { return noteStream(NotesKind::Footnotes); }
VXNoteStream* VXDXIImporter::endnoteStream() { return noteStream(NotesKind::Endnotes); }

pf::Ref<pf::Dictionary> VXDXIImporter::listAttributesForNumberingID(const QString& identification)
{
    if (!numberingRead_) {
        // Set before the part is read, so that a request coming from within the read gets null and
        // does not begin a second one.
        numberingRead_ = true;
        listAttributes_ = pf::dynamicCast<pf::Dictionary>(
            readPartOfType(dxrel::kNumbering, QStringLiteral("w:numbering"), VXDXINumberingReader::reader(), CantReadNumbering,
                           CantParseNumbering, false, true));
        if (!listAttributes_) {
            numberingRead_ = false;   // asked for again at the next request
            // A numbering part that does not parse stops the import; a
            // missing one leaves its paragraphs outside any list.
            if (error_ && error_->domain() == VXDXIImporterErrorDomain && error_->code() == CantParseNumbering)
                abortMainParser();
        }
    }
    return listAttributes_ ? pf::Ref<pf::Dictionary>(pf::as<pf::Dictionary>(listAttributes_->objectForKey(identification)))
                           : nullptr;
}

// Instances over the same abstract numbering share one count, as their items continue each other.
// The two prefixes keep instance 3 apart from abstract numbering 3.
QString VXDXIImporter::listCounterKey(const QString& identification, const pf::Dictionary* starts)
{
    const QString abstract = starts ? pf::stringValue(starts->objectForKey(kDXIListAbstractKey)) : QString();
    return abstract.isEmpty() ? QStringLiteral("num ") + identification : QStringLiteral("abstract ") + abstract;
}

// Counts an item and gives its number, so it must be called once for each item and in document
// order; lastListNumberForNumberingIDLevel looks without counting. With starts of 1, items at the
// levels 1, 2, 2, 1, 2 get 1, 1, 2, 2, 1.
int64_t VXDXIImporter::listNumberForNumberingIDLevel(const QString& identification, int32_t level)
{
    if (level < 1 || level > 9)
        return 1;
    pf::Ref<pf::Dictionary> list = listAttributesForNumberingID(identification);
    auto* starts = list ? pf::as<pf::Dictionary>(list->objectForKey(kDXIListStartsKey)) : nullptr;
    // Ten places let the levels 1 to 9 serve as indexes; place 0 is not used. An empty place means
    // that the level has had no item since it was last restarted.
    std::array<std::optional<int64_t>, 10>& counters = listCounters_[listCounterKey(identification, starts)];
    // An instance that restarts a level does so at its first item there;
    // its later items, and those of the other instances over the same
    // abstract numbering, count on.
    auto* restarts = starts ? pf::as<pf::Dictionary>(starts->objectForKey(kDXIListRestartsKey)) : nullptr;
    pf::Object* restart = restarts ? restarts->objectForKey(QString::number(level)) : nullptr;
    // The insertion succeeds the first time for this instance and level, which limits the restart
    // to one item. If another instance has counted to 3 and this one restarts at 1, its items get
    // 1, then 2.
    if (restart && restartedLevels_.insert({identification, level}).second) {
        counters[size_t(level)] = pf::integerValue(restart);
    } else if (counters[size_t(level)]) {
        ++*counters[size_t(level)];
    } else {
        pf::Object* start = starts ? starts->objectForKey(QString::number(level)) : nullptr;
        // The first item takes the start value itself, not one more; 1 stands in where the
        // numbering gives none.
        counters[size_t(level)] = start ? pf::integerValue(start) : 1;
    }
    // An item restarts the levels below it.
    for (size_t deeper = size_t(level) + 1; deeper < counters.size(); ++deeper)
        counters[deeper].reset();
    return *counters[size_t(level)];
}

// The number of the latest item at the level, or the level's start value if none has been counted
// or a higher level has restarted it.
int64_t VXDXIImporter::lastListNumberForNumberingIDLevel(const QString& identification, int32_t level)
{
    if (level < 1 || level > 9)
        return 1;
    pf::Ref<pf::Dictionary> list = listAttributesForNumberingID(identification);
    auto* starts = list ? pf::as<pf::Dictionary>(list->objectForKey(kDXIListStartsKey)) : nullptr;
    // A search and not the subscript, so that asking leaves no empty counters behind.
    const auto counted = listCounters_.find(listCounterKey(identification, starts));
    if (counted != listCounters_.end() && counted->second[size_t(level)])
        return *counted->second[size_t(level)];
    pf::Object* start = starts ? starts->objectForKey(QString::number(level)) : nullptr;
    return start ? pf::integerValue(start) : 1;
}

VXListStyle* VXDXIImporter::defaultListStyle()
{
    // Made once and shared by all who ask for it.
    if (!defaultListStyle_) {
        VXCharacterStyle* character = defaultCharacterStyle();
        defaultListStyle_ = VXListStyle::initWithListStyleNameCharacterStyle(
            QStringLiteral("Default"), character ? character : VXCharacterStyle::defaultCharacterStyle());
    }
    return defaultListStyle_.get();
}

// Null means no picture could be had. The reason is recorded, but the import is not stopped from
// here.
pf::Ref<VXImageData> VXDXIImporter::imageDataWithID(const QString& identification)
{
    bool external = false;
    pf::Ref<pf::Error> error;
    // The same identifier can mean different pictures in the body and in a header, so it is
    // resolved against the part being read.
    std::optional<QString> path =
        packageAccessor_->partPathForRelationshipOf(currentPartPath(), QString(), identification, &error, &external);
    if (!path || external) {
        // A picture outside the package is never read.
        setErrorCodeAdditionalDetails(CantFindImagePath, external ? *path : failureReason(error.get()));
        return nullptr;
    }
    std::optional<QByteArray> data = packageAccessor_->partDataAtPath(*path, &error);
    if (!data) {
        // When the package gives no reason, the path at least tells which picture it was.
        setErrorCodeAdditionalDetails(CantLoadImage, error ? failureReason(error.get()) : *path);
        return nullptr;
    }
    const QFileInfo name(*path);
    pf::Ref<VXImageData> image = VXImageData::initWithDataExtensionOriginalFileName(*data, name.suffix(), name.fileName());
    // Kept as it came (a later reader may draw it), but said once here.
    if (pf::Ref<VXImage> decoded = image ? image->image() : nullptr; !decoded || decoded->isMissingImage())
        noteImportCut(QStringLiteral("the picture %1 cannot be drawn (%2)")
                          .arg(*path, image ? image->imageDecodingError() : QStringLiteral("no image data")));
    return image;
}

QString VXDXIImporter::hyperlinkURLWithID(const QString& identification)
{
    pf::Ref<pf::Error> error;
    // An empty identifier is not looked up and counts as not found. The text of the link still
    // gets an address, the fallback one.
    std::optional<QString> target = identification.isEmpty()
                                        ? std::nullopt
                                        : packageAccessor_->partPathForRelationshipOf(currentPartPath(), QString(),
                                                                                     identification, &error);
    if (!target) {
        setErrorCodeAdditionalDetails(CantFindHyperlink);
        return fallbackHyperlinkAddress();
    }
    // Unlike a picture, a link may lead outside the package: its address is handed on here and
    // nothing is read from it.
    return *target;
}

VXAnnotation* VXDXIImporter::annotationForCommentID(const QString& identification)
{
    if (!commentsRead_ && readingComments_ == 0) {
        // Set before the read, so that a comments part that is missing or does not parse is not
        // tried again, and a request from within a comment finds no annotations instead of
        // starting over.
        commentsRead_ = true;
        ++readingComments_;
        // The result maps each comment's "w:id" to its annotation, the identifier that
        // finalizeComments takes from the markers.
        annotations_ = pf::dynamicCast<pf::Dictionary>(readPartOfType(
            dxrel::kComments, QStringLiteral("w:comments"),
            VXDXIDictionaryReader::readerWithSubreaderForElementNameKeyAttribute(VXDXICommentReader::commentReader(),
                                                                               QStringLiteral("w:comment"), QStringLiteral("w:id")),
            CantReadComments, CantParseComments, true, true));
        --readingComments_;
        hasAnnotations_ = annotations_ && !annotations_->isEmpty();
    }
    return annotations_ ? pf::as<VXAnnotation>(annotations_->objectForKey(identification)) : nullptr;
}

bool VXDXIImporter::showsChanges()
{
    auto* view = pf::as<pf::Dictionary>(settingsDict()->objectForKey(QStringLiteral("w:revisionView")));
    auto* marked = view ? pf::as<pf::String>(view->objectForKey(QStringLiteral("w:insDel"))) : nullptr;
    // Changes show unless the settings switch them off: without "w:revisionView", or without its
    // "w:insDel", the answer is true.
    return !marked || VXDXOnOffValue(marked->value());
}

pf::Ref<pf::Array> VXDXIImporter::changeAuthors() const
{
    std::vector<VXChangeAuthor*> met;
    const pf::Ref<pf::Array> values = authorsTable_->allValues();
    for (const pf::Ref<pf::Object>& value : values->objects())
        if (auto* author = pf::as<VXChangeAuthor>(value.get()))
            met.push_back(author);
    // The dictionary promises no order. Identifiers are given out in the order in which authors
    // are met, so sorting by them brings that order back.
    std::sort(met.begin(), met.end(), [](VXChangeAuthor* a, VXChangeAuthor* b) { return a->authorID() < b->authorID(); });
    auto list = pf::MutableArray::create();
    for (VXChangeAuthor* author : met)
        list->addObject(pf::Ref<pf::Object>(author));
    return list;
}

// The same name gives the same author. The pointer stays valid after the return because the table
// holds a reference.
VXChangeAuthor* VXDXIImporter::changeAuthorWithID(const QString& name)
{
    if (auto* known = pf::as<VXChangeAuthor>(authorsTable_->objectForKey(name)))
        return known;
    // Read before the author is added: the first one gets the identifier 1 and colour 0. Colours
    // are used again in turn, so with 8 of them the ninth author has colour 0 once more.
    const uint64_t count = authorsTable_->count();
    const int32_t colours = int32_t(VXAuthorColor::allInstances()->count());
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        name, VXAuthorColor::authorColorWithValue(int32_t(count % uint64_t(colours > 0 ? colours : 1))), count + 1, true);
    authorsTable_->setObjectForKey(author, name);
    return author.get();
}

// An offset can be taken once; a second request for the same object gives none.
std::optional<VXDXIHeldPageOffset> VXDXIImporter::takePageOffset(uint64_t runtimeID)
{
    const auto found = pageOffsets_.find(runtimeID);
    if (found == pageOffsets_.end())
        return std::nullopt;
    // Copied out first, since erasing the entry ends the life of what the iterator points to.
    const VXDXIHeldPageOffset offset = found->second;
    pageOffsets_.erase(found);
    return offset;
}

// Puts the path of the part being read before the message, or that of the main document when none
// is being read.
void VXDXIImporter::noteImportCut(const QString& what)
{
    recordImportCut(partFault(currentPartPath().isEmpty() ? mainDocumentPath() : currentPartPath(), what));
}

void VXDXIImporter::recordImportCut(const QString& line)
{
    // The same line is kept and logged once, however often its cause comes up in the document.
    if (!importCuts_.contains(line)) {
        importCuts_ << line;
        VXLog_imp(1, "DOCX import: %@", line);
    }
}

// On false nothing has been counted, so the caller must not count the block off again and must not
// go into it.
bool VXDXIImporter::enterNestedBlock()
{
    if (blockNesting_ >= kDXIMaximumBlockNesting)
        return false;
    ++blockNesting_;
    return true;
}

// Turns the distances of headers and footers from the paper's edge, as they were read, into the
// heights and margins of the page model. It goes through the text one page range at a time and
// takes the attributes at the start of each for the whole range. No characters are added or
// removed, so the offsets stay valid throughout.
void VXDXIImporter::adjustHooterHeights()
{
    if (!documentString_)
        return;
    pf::Ref<pf::MutableAttributedString> text = documentString_->mutableCopy();
    for (uint64_t start = 0; start < text->length();) {
        // At least one unit is taken each time, so the loop moves on even if the end found is not
        // past the start; the next line keeps the range inside the text.
        const uint64_t end = std::max(findPageRangeEnd(VXTextView(*text), start), start + 1);
        const pf::Range range = pf::makeRange(start, std::min(end, text->length()) - start);
        // A reference is held, because the changes to the text below would otherwise be free to
        // release the dictionary still being read.
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(start, nullptr));
        bool header = false, footer = false;
        // A header on one of the three page types is enough: all three are then set up and made
        // visible.
        for (int pageType = 0; pageType <= 2; ++pageType) {
            header = header || VXBool::isYes(attributes->objectForKey(hooterVisibilityOverrideKeyForPageTypeHeader(pageType, true)));
            footer = footer || VXBool::isYes(attributes->objectForKey(hooterVisibilityOverrideKeyForPageTypeHeader(pageType, false)));
        }
        // Without a header or footer the distances have no use, and left in place they would be
        // read as heights.
        if (!header && !footer) {
            text->removeAttributeRange(QStringLiteral("oddHeaderHeightOverride"), range);
            text->removeAttributeRange(QStringLiteral("oddFooterHeightOverride"), range);
            start += range.length;
            continue;
        }
        auto* resolved = pf::as<VXPageMarginsAndOrientation>(resolvePageAttribute(attributes.get(), kMarginsAndOrientationOverride));
        pf::Ref<VXPageMarginsAndOrientation> margins =
            resolved ? pf::Ref<VXPageMarginsAndOrientation>(resolved) : VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
        // With a top margin of 72 and a distance of 36, the header becomes 36 high and the margin
        // 36, so the body still starts at 72. A distance of 90 would give a negative height; it
        // becomes 0, and the margin 90.
        auto adjust = [&](bool isHeader) {
            const double edge = isHeader ? margins->topMargin() : margins->bottomMargin();
            // At this point the odd page's key holds the distance, not yet a height. It is read
            // from the attributes as they were before this range was changed, so writing the
            // heights below cannot disturb it.
            auto* distanceValue = pf::as<VXFloat>(attributes->objectForKey(
                isHeader ? QStringLiteral("oddHeaderHeightOverride") : QStringLiteral("oddFooterHeightOverride")));
            const double distance = distanceValue ? distanceValue->number() : 0;
            for (int pageType = 0; pageType <= 2; ++pageType) {
                const QString textKey = hooterTextOverrideKeyForPageTypeHeader(pageType, isHeader);
                pf::Ref<pf::AttributedString> hooter(pf::as<pf::AttributedString>(attributes->objectForKey(textKey)));
                // All page types are made visible below, so one that has no text of its own gets
                // an empty one.
                if (!hooter) {
                    hooter = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                        QString(), styleSet_.get(), defaultParagraphDirection_.get(), VXTextLanguage::noneLanguage(), false, true);
                    text->addAttributeValueRange(textKey, hooter, range);
                }
                // The header stands in the margin from its distance on; the
                // body starts at the margin, or below the header where that
                // is taller, which the pages measure as they lay it out.
                text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(pageType, isHeader),
                                             VXFloat::floatWithNumber(std::max(0.0, edge - distance)), range);
                // The height has just been fixed by the margin and the distance, so the automatic
                // height is switched off.
                text->addAttributeValueRange(hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, isHeader),
                                             pf::Ref<pf::Object>(VXBool::no()), range);
                text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(pageType, isHeader),
                                             pf::Ref<pf::Object>(VXBool::yes()), range);
            }
            // Done after the heights, which need the old margin. The changed margins replace the
            // captured ones, so the footer's turn builds on what the header's turn set.
            margins = isHeader ? margins->marginsAndOrierntationBySettingTopMargin(distance)
                               : margins->marginsAndOrierntationBySettingBottomMargin(distance);
        };
        if (header)
            adjust(true);
        if (footer)
            adjust(false);
        // Written once, after both turns, so that it holds the new top and bottom margins
        // together.
        text->addAttributeValueRange(kMarginsAndOrientationOverride, margins, range);
        start += range.length;
    }
    documentString_ = pf::dynamicCast<pf::AttributedString>(text->copy());
}
