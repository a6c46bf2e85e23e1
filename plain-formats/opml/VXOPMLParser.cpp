/*
 * Reads an outline file and passes its entries to the document builder. The bytes are first
 * brought to UTF-8, then an XML parser calls back for each element start and end. A small state
 * number (0 outside "opml", 1 inside it, 2 in "body", 3 in an outline) and a depth counter are all
 * the callbacks remember. Every outline start becomes a heading and, if it has one, a note,
 * inserted at once, so a file that fails part way leaves the entries read so far in the builder.
 */
#include "plain-formats/opml/VXOPMLParser.h"

#include "unicode/encodings/VXTextEncodings.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Null attributes, a missing key and a value that is not a string all give an empty string, so
// callers need no checks of their own.
QString stringAttribute(const pf::Dictionary* attributes, const QString& key)
{
    auto* value = pf::as<pf::String>(attributes ? attributes->objectForKey(key) : nullptr);
    return value ? value->value() : QString();
}

// Our number of the encoding an XML declaration names, for the encodings
// outlines are written in; none for UTF-8 and for names we do not know.
std::optional<uint32_t> declaredEncoding(const QByteArray& data)
{
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Latin-1 maps every byte to one character, so the search works before the real encoding is
    // known. Only the first 256 bytes are looked at, and the declaration must come first, after
    // white space at most.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(data.left(256)));
    if (!match.hasMatch())
        return std::nullopt;
    static const QHash<QString, uint32_t> encodings = {
        {QStringLiteral("iso-8859-1"), VXEncodingISOLatin1},   {QStringLiteral("latin1"), VXEncodingISOLatin1},
        {QStringLiteral("windows-1252"), VXEncodingWindowsLatin1}, {QStringLiteral("cp1252"), VXEncodingWindowsLatin1},
        {QStringLiteral("iso-8859-8"), VXEncodingISOHebrew},   {QStringLiteral("windows-1255"), VXEncodingWindowsHebrew},
        {QStringLiteral("iso-8859-7"), VXEncodingISOGreek},    {QStringLiteral("windows-1253"), VXEncodingWindowsGreek},
        {QStringLiteral("iso-8859-5"), VXEncodingISOCyrillic}, {QStringLiteral("windows-1251"), VXEncodingWindowsCyrillic},
        {QStringLiteral("iso-8859-2"), VXEncodingISOCentralEuropean},
        {QStringLiteral("windows-1250"), VXEncodingWindowsCentralEuropean},
        {QStringLiteral("iso-8859-6"), VXEncodingISOArabic},   {QStringLiteral("windows-1256"), VXEncodingWindowsArabic},
        {QStringLiteral("iso-8859-9"), VXEncodingISOTurkish},  {QStringLiteral("windows-1254"), VXEncodingWindowsTurkish},
        {QStringLiteral("iso-8859-13"), VXEncodingISOBaltic},  {QStringLiteral("windows-1257"), VXEncodingWindowsBaltic},
        {QStringLiteral("macintosh"), VXEncodingMacRoman},     {QStringLiteral("shift_jis"), VXEncodingShiftJIS},
        {QStringLiteral("euc-jp"), VXEncodingEUCJP},           {QStringLiteral("gb18030"), VXEncodingGB18030},
        {QStringLiteral("gbk"), VXEncodingDOSChineseSimplified}, {QStringLiteral("gb2312"), VXEncodingMacChineseSimplified},
        {QStringLiteral("big5"), VXEncodingMacChineseTraditional}, {QStringLiteral("euc-kr"), VXEncodingEUCKR},
    };
    // The table's keys are in lower case, so "Windows-1252" is found as "windows-1252".
    const auto found = encodings.constFind(match.captured(1).toLower());
    if (found == encodings.constEnd())
        return std::nullopt;
    return *found;
}

// The outline's bytes as UTF-8, which the XML parser reads: an outline
// declared in another encoding is decoded from it, and its declaration then
// names UTF-8.
QByteArray utf8Data(const QByteArray& data)
{
    const std::optional<uint32_t> encoding = declaredEncoding(data);
    if (!encoding)
        return data;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    // Room for two units a byte and 16 more: 100 bytes give 216 units. The count is still clamped
    // below, so the string never reads past the vector.
    std::vector<char16_t> units(size_t(data.size()) * 2 + 16);
    const size_t count = VXConvertFrom8BitToUnicode(*encoding, bytes, size_t(data.size()), units.data(), units.size());
    QString text(reinterpret_cast<const QChar*>(units.data()), qsizetype(std::min(count, units.size())));
    static const QRegularExpression name(QStringLiteral("(encoding\\s*=\\s*[\"'])[^\"']*"));
    const qsizetype declarationEnd = text.indexOf(QStringLiteral("?>"));
    // Only the text before the first "?>" is changed, so an "encoding=" in a title or note
    // survives. The name pattern stops before the closing quote: encoding="windows-1251" becomes
    // encoding="UTF-8". With the old name left in, the parser would be told the wrong encoding for
    // these bytes.
    if (declarationEnd > 0)
        text.replace(0, declarationEnd, text.left(declarationEnd).replace(name, QStringLiteral("\\1UTF-8")));
    return text.toUtf8();
}

} // namespace

pf::Ref<VXOPMLParser> VXOPMLParser::initWithOPMLDataDocumentBuilder(const QByteArray& data, VXOPMLDocumentBuilder* builder)
{
    auto parser = pf::make<VXOPMLParser>();
    parser->opmlData_ = data;
    parser->documentBuilder_ = pf::Ref<VXOPMLDocumentBuilder>(builder);
    return parser;
}

// Returns true only for an outline read to its end; otherwise error_ says why. The builder is
// started and ended on each path, so its text has its end character even after a failure.
bool VXOPMLParser::parseOPML()
{
    error_ = nullptr;
    parseState_ = 0;
    level_ = 0;
    // Checked before the conversion, which needs several times the size of the data in memory.
    if (opmlData_.size() > kOPMLMaximumBytes) {
        error_ = pf::Error::make(VXOPMLErrorDomain, 2,
                                 QStringLiteral("The outline is larger than %1 MB.").arg(kOPMLMaximumBytes / (1024 * 1024)));
        documentBuilder_->startBuilding();
        documentBuilder_->endBuilding();
        return false;
    }
    pf::Ref<VXXMLParserImp> parser = VXXMLParserImp::initWithData(utf8Data(opmlData_));
    parser->setDelegate(this);
    // A bare pointer to the local parser, valid only while parse runs; it is cleared below before
    // the parser can go away.
    running_ = parser.get();
    documentBuilder_->startBuilding();
    const bool parsed = parser->parse();
    running_ = nullptr;
    // An error set by a callback, such as too deep nesting, is more exact than the parser's own
    // and is kept.
    if (!error_)
        error_ = pf::Ref<pf::Error>(parser->error());
    // A file that stops inside its elements, or has no "opml" root, is not
    // an outline read whole.
    const bool whole = parsed && parseState_ == 0;
    // Reached when the XML parser reports no error but the states did not come back to 0.
    if (!whole && !error_)
        error_ = pf::Error::make(VXOPMLErrorDomain, 1, QStringLiteral("The file is not a complete OPML outline."));
    documentBuilder_->endBuilding();
    return whole;
}

void VXOPMLParser::insertOutline(const pf::Dictionary* attributes)
{
    // An outline without "text" still makes a heading, with an empty title, so its children keep
    // their depth.
    documentBuilder_->insertAutotitleWithLevelTitle(int64_t(level_), stringAttribute(attributes, QStringLiteral("text")));
    QString note = stringAttribute(attributes, QStringLiteral("_note"));
    if (!note.isEmpty()) {
        // Line feeds become the paragraph character that insertText also ends with: "a", line
        // feed, "b" comes in as two paragraphs.
        note.replace(QChar(0x000A), QChar(0x000D));
        documentBuilder_->insertText(note);
    }
}

// Elements that fit no case, such as "head" and "title", change nothing and are read past.
// Returning false is kept for nesting that is too deep.
bool VXOPMLParser::parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes)
{
    if (parseState_ == 0 && name == QStringLiteral("opml")) {
        parseState_ = 1;
    } else if (parseState_ == 1 && name == QStringLiteral("body")) {
        parseState_ = 2;
    } else if ((parseState_ == 1 || parseState_ == 2) && name == QStringLiteral("outline")) {
        parseState_ = 3;
        // An outline directly in the body starts again at level 0, which the builder takes as its
        // top heading level.
        level_ = 0;
        insertOutline(attributes);
    } else if (parseState_ == 3 && name == QStringLiteral("outline")) {
        // Levels count from 0, so the deepest one allowed is one less than the limit: with a limit
        // of 3, levels 0, 1 and 2 pass and a fourth nested outline is refused.
        if (level_ + 1 >= kOPMLMaximumDepth) {
            error_ = pf::Error::make(VXOPMLErrorDomain, 3,
                                     QStringLiteral("The outline is nested deeper than %1 levels.").arg(kOPMLMaximumDepth));
            return false;
        }
        ++level_;
        insertOutline(attributes);
    }
    return true;
}

bool VXOPMLParser::parserDidEndElement(VXXMLParser*, const QString& name)
{
    switch (parseState_) {
    // An element ends while no "opml" is open, which happens when the root has another name.
    case 0: return false;
    case 1:
        if (name == QStringLiteral("opml"))
            parseState_ = 0;
        break;
    case 2:
        if (name == QStringLiteral("body"))
            parseState_ = 1;
        break;
    case 3:
        if (name == QStringLiteral("outline")) {
            // Undoes one start: with an outline inside another, the inner end takes the level from
            // 1 to 0 and the outer end goes back to the body state. Testing for 0 first keeps the
            // level from dropping below it.
            if (level_ > 0)
                --level_;
            else
                parseState_ = 2;
        }
        break;
    default: break;
    }
    return true;
}
