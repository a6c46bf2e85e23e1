/*
 * Reads XML property lists into a tree of objects and writes such a tree back as XML. For reading,
 * the XML parser sends its events to a delegate that keeps a stack of open elements, checks the
 * structure as it goes and hands each finished value to the element around it. Writing walks the
 * tree recursively into a byte array, which is complete before any file is touched. Bad input is
 * reported through the error argument, whereas a tree that cannot be expressed as a property list
 * raises std::invalid_argument.
 */
#include "foundation/plist/VXPropertyList.h"

#include "foundation/xml/VXXMLParserImp.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/WholeFileWriter.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Counts open elements including <plist> itself, so values nest at most 511 deep. Only the reader
// applies it; the writer recurses as deep as the tree it is given.
constexpr size_t kPropertyListMaximumDepth = 512;

pf::Ref<pf::Error> structureError(const QString& what)
{
    return pf::Error::make(VXPropertyListErrorDomain, VXPropertyListBadStructure,
                           QStringLiteral("Not a property list: %1").arg(what));
}

// Builds the value tree from the parser's events. Every open element is one
// frame; a container frame collects the values of its children, a scalar
// frame collects its text.
class PropertyListReader final : public VXEXMParserDelegate {
public:
    // Meaningful only once sawPlistEnd() is true and error() is null; before that it may be null
    // or belong to a document that is refused later.
    pf::Ref<pf::Object> root() const { return root_; }
    const pf::Ref<pf::Error>& error() const { return error_; }
    bool sawPlistEnd() const { return sawPlistEnd_; }

    // Decides from the parent frame whether the element may stand here, and opens a frame for it.
    // Nothing is attached to the parent yet; that happens at the end event, when the value is
    // complete.
    bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary*) override
    {
        if (frames_.size() >= kPropertyListMaximumDepth)
            return fail(QStringLiteral("nested too deeply"));
        if (frames_.empty()) {
            // The stack is empty both before the root and after it, and only this flag tells the
            // two apart.
            if (sawPlistEnd_)
                return fail(QStringLiteral("more than one <plist> element"));
            if (name != QLatin1String("plist"))
                return fail(QStringLiteral("the root element is <%1>").arg(name));
            frames_.push_back({Kind::Plist, {}, {}, nullptr, nullptr, false});
            return true;
        }
        Frame& parent = frames_.back();
        // Inside a dictionary, keys and values must take turns, and pendingKey says whose turn it
        // is. The two tests cover a value without a key and a second key in a row.
        if (parent.kind == Kind::Dict && !parent.pendingKey && name != QLatin1String("key"))
            return fail(QStringLiteral("<%1> where a dictionary key belongs").arg(name));
        if (parent.kind == Kind::Dict && parent.pendingKey && name == QLatin1String("key"))
            return fail(QStringLiteral("a dictionary key without a value"));
        if (parent.kind != Kind::Dict && name == QLatin1String("key"))
            return fail(QStringLiteral("<key> outside a dictionary"));
        if (parent.kind == Kind::Plist && parent.hasValue)
            return fail(QStringLiteral("more than one root value"));
        if (isScalar(parent.kind))
            return fail(QStringLiteral("<%1> inside a scalar value").arg(name));

        Kind kind = kindForName(name);
        // "plist" is not in the name table, so a nested <plist> ends here and the Plist frame is
        // always the bottom one.
        if (kind == Kind::Unknown)
            return fail(QStringLiteral("unknown element <%1>").arg(name));
        Frame frame{kind, {}, {}, nullptr, nullptr, false};
        if (kind == Kind::Dict)
            frame.dictionary = pf::MutableDictionary::create();
        else if (kind == Kind::Array)
            frame.array = pf::MutableArray::create();
        // This may move the frames and leave the parent reference dangling, so parent must not be
        // used after it.
        frames_.push_back(std::move(frame));
        return true;
    }

    // Closes the top frame and passes its result to the one below. It needs an open frame, so end
    // events must match start events that were accepted.
    bool parserDidEndElement(VXXMLParser*, const QString&) override
    {
        // Moved out before the pop, as the frame's text and containers are still needed
        // afterwards.
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frame.kind == Kind::Plist) {
            if (!frame.hasValue)
                return fail(QStringLiteral("no root value"));
            sawPlistEnd_ = true;
            return true;
        }
        // A frame other than Plist always has one below it, because the first frame pushed is the
        // Plist one.
        Frame& parent = frames_.back();
        if (frame.kind == Kind::Key) {
            parent.pendingKey = frame.text;
            return true;
        }
        // On null, valueOfFrame has already recorded the reason.
        pf::Ref<pf::Object> value = valueOfFrame(frame);
        if (!value)
            return false;
        switch (parent.kind) {
        case Kind::Plist:
            root_ = value;
            parent.hasValue = true;
            break;
        case Kind::Array:
            parent.array->addObject(value);
            break;
        case Kind::Dict:
            // The key is present, since the start event refused any value without one. Clearing it
            // afterwards makes the next child have to be a key again.
            parent.dictionary->setObjectForKey(value, *parent.pendingKey);
            parent.pendingKey.reset();
            break;
        default:
            break;
        }
        return true;
    }

    // Text may arrive in several pieces, so it is appended and only interpreted when the element
    // ends.
    bool parserFoundCharacters(VXXMLParser*, const QString& characters) override
    {
        if (frames_.empty())
            return true;
        Frame& frame = frames_.back();
        if (isScalar(frame.kind) || frame.kind == Kind::Key) {
            frame.text += characters;
            return true;
        }
        // Between elements only white space is allowed.
        for (QChar c : characters) {
            if (!c.isSpace())
                return fail(QStringLiteral("text outside a value"));
        }
        return true;
    }

private:
    enum class Kind { Plist, Dict, Array, Key, String, Integer, Real, True, False, Data, Date, Unknown };
    struct Frame {
        Kind kind;
        QString text;
        std::optional<QString> pendingKey;   // dictionaries: the key waiting for its value
        pf::Ref<pf::MutableDictionary> dictionary;
        pf::Ref<pf::MutableArray> array;
        bool hasValue;                       // the plist element: its one value was read
    };

    // Unknown would count as a scalar too, but no frame is ever pushed with that kind.
    static bool isScalar(Kind kind)
    {
        return kind != Kind::Plist && kind != Kind::Dict && kind != Kind::Array && kind != Kind::Key;
    }

    static Kind kindForName(const QString& name)
    {
        static const std::pair<const char*, Kind> names[] = {
            {"dict", Kind::Dict},       {"array", Kind::Array}, {"key", Kind::Key},   {"string", Kind::String},
            {"integer", Kind::Integer}, {"real", Kind::Real},   {"true", Kind::True}, {"false", Kind::False},
            {"data", Kind::Data},       {"date", Kind::Date},
        };
        for (const auto& [text, kind] : names) {
            if (name == QLatin1String(text))
                return kind;
        }
        return Kind::Unknown;
    }

    // Converts a closed frame into its object, or records an error and returns null. Containers
    // were filled by their children's end events and are returned as they are.
    pf::Ref<pf::Object> valueOfFrame(const Frame& frame)
    {
        switch (frame.kind) {
        case Kind::Dict:
            // The dictionary ended straight after a key, which the start event checks cannot
            // notice.
            if (frame.pendingKey) {
                fail(QStringLiteral("a dictionary key without a value"));
                return nullptr;
            }
            return frame.dictionary;
        case Kind::Array:
            return frame.array;
        case Kind::String:
        // A date stays the text that was read, without being checked or converted, and the writer
        // has no separate form for it.
        case Kind::Date:
            return pf::str(frame.text);
        case Kind::Integer: {
            bool ok = false;
            qlonglong value = frame.text.trimmed().toLongLong(&ok);
            if (!ok) {
                // Second try for values too large for a signed number: 9223372036854775808 fails
                // above and succeeds here, while a negative number below the signed range fails
                // both.
                qulonglong unsignedValue = frame.text.trimmed().toULongLong(&ok);
                if (ok)
                    return pf::Number::withUnsignedLongLong(unsignedValue);
                fail(QStringLiteral("bad integer \"%1\"").arg(frame.text));
                return nullptr;
            }
            return pf::Number::withLongLong(value);
        }
        case Kind::Real: {
            bool ok = false;
            // QString::toDouble reads the C locale's form whatever the user's locale is.
            double value = frame.text.trimmed().toDouble(&ok);
            if (!ok) {
                fail(QStringLiteral("bad real \"%1\"").arg(frame.text));
                return nullptr;
            }
            return pf::Number::withDouble(value);
        }
        case Kind::True:
        case Kind::False:
            // White space is tolerated, so a boolean may be written as a pair of tags with a line
            // break between them.
            if (!frame.text.trimmed().isEmpty()) {
                fail(QStringLiteral("text inside a boolean"));
                return nullptr;
            }
            return pf::Number::withBool(frame.kind == Kind::True);
        case Kind::Data: {
            // Strict decoding: a single character outside the base64 alphabet, even a space,
            // refuses the whole value instead of being skipped.
            auto decoded = QByteArray::fromBase64Encoding(frame.text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                fail(QStringLiteral("bad base64 data"));
                return nullptr;
            }
            return pf::data(*decoded);
        }
        default:
            return nullptr;
        }
    }

    // Keeps the first error, the one nearest the cause, and returns false so that a parser
    // callback can refuse the event in the same statement.
    bool fail(const QString& what)
    {
        if (!error_)
            error_ = structureError(what);
        return false;
    }

    // The open elements, outermost first; empty before <plist> starts and after it ends.
    std::vector<Frame> frames_;
    pf::Ref<pf::Object> root_;
    pf::Ref<pf::Error> error_;
    bool sawPlistEnd_ = false;
};

// Text as element content: markup characters and every control character as
// references (the XML reader drops raw tabs and line ends from content).
void appendEscaped(QByteArray& out, const QString& text)
{
    // Going byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // above and so cannot look like markup.
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        // Where char is signed, those high bytes are negative and would pass the control character
        // test below without this cast. A tab becomes "&#9;".
        auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (byte < 0x20)
            out += "&#" + QByteArray::number(byte) + ';';
        else
            out += c;
    }
}

void appendIndent(QByteArray& out, int depth) { out += QByteArray(depth, '\t'); }

// Appends one value with its line end, calling itself for the children one level deeper. When it
// throws, the bytes appended so far stay in the output, so the caller has to discard them. A null
// value matches none of the casts and ends in the final throw.
void appendValue(QByteArray& out, const pf::Object* value, int depth)
{
    appendIndent(out, depth);
    if (auto dictionary = dynamic_cast<const pf::Dictionary*>(value)) {
        out += "<dict>\n";
        for (const auto& entry : *dictionary) {
            if (!pf::isString(entry.key.get()))
                throw std::invalid_argument("VXPropertyListData: a dictionary key that is not a string");
            appendIndent(out, depth + 1);
            out += "<key>";
            appendEscaped(out, pf::stringValue(entry.key.get()));
            out += "</key>\n";
            appendValue(out, entry.value.get(), depth + 1);
        }
        appendIndent(out, depth);
        out += "</dict>\n";
    } else if (auto array = dynamic_cast<const pf::Array*>(value)) {
        out += "<array>\n";
        for (size_t i = 0; i < array->count(); ++i)
            appendValue(out, array->objectAtIndex(i), depth + 1);
        appendIndent(out, depth);
        out += "</array>\n";
    } else if (auto string = dynamic_cast<const pf::String*>(value)) {
        out += "<string>";
        appendEscaped(out, string->value());
        out += "</string>\n";
    } else if (auto number = dynamic_cast<const pf::Number*>(value)) {
        // Booleans are numbers as well, so they are picked out first; otherwise they would be
        // written as integers.
        if (number->kind() == pf::Number::Kind::Bool) {
            out += number->boolValue() ? "<true/>\n" : "<false/>\n";
        } else if (number->isFloatingPoint()) {
            double d = number->doubleValue();
            if (!std::isfinite(d))
                throw std::invalid_argument("VXPropertyListData: a real that is not finite");
            char buffer[40];
            // 17 significant digits are enough to read back exactly the same double: 0.1 is
            // written as 0.10000000000000001. A whole value such as 2.0 becomes "2", and only the
            // <real> tag keeps it a real. The longest result has 24 characters.
            std::snprintf(buffer, sizeof buffer, "%.17g", d);
            // A decimal comma from the user's locale would not read back.
            for (char& c : buffer) {
                if (c == ',')
                    c = '.';
            }
            out += "<real>" + QByteArray(buffer) + "</real>\n";
        } else if (number->kind() == pf::Number::Kind::UnsignedLongLong) {
            // Needed for values above the signed maximum, which longLongValue could not express.
            // Smaller ones read back as signed, since the reader tries that form first.
            out += "<integer>" + QByteArray::number(number->unsignedLongLongValue()) + "</integer>\n";
        } else {
            out += "<integer>" + QByteArray::number(number->longLongValue()) + "</integer>\n";
        }
    } else if (auto data = dynamic_cast<const pf::Data*>(value)) {
        out += "<data>\n";
        const QByteArray base64 = data->bytes().toBase64();
        // 68 characters are 17 whole base64 groups, or 51 bytes; 100 bytes encode to 136
        // characters and fill two lines. Empty data writes no line at all.
        for (qsizetype at = 0; at < base64.size(); at += 68) {
            appendIndent(out, depth);
            out += base64.mid(at, 68);
            out += '\n';
        }
        appendIndent(out, depth);
        out += "</data>\n";
    } else {
        throw std::invalid_argument(std::string("VXPropertyListData: a property list cannot hold ") +
                                    (value ? value->className() : "a missing value"));
    }
}

} // namespace

pf::Ref<pf::Object> VXPropertyListFromData(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    PropertyListReader reader;
    auto parser = VXXMLParserImp::initWithData(data);
    // The parser is given a bare pointer to the reader; declared later, it is released first.
    parser->setDelegate(&reader);
    bool parsed = parser->parse();
    // Asked before the parser's own result, so that a structural refusal keeps its precise message
    // and code rather than being reported as unreadable XML.
    if (reader.error()) {
        pf::setError(outError, reader.error());
        return nullptr;
    }
    if (!parsed) {
        QString reason = parser->error() ? parser->error()->localizedDescription() : QStringLiteral("unreadable XML");
        pf::setError(outError, pf::Error::make(VXPropertyListErrorDomain, VXPropertyListNotXML,
                                               QStringLiteral("Not a property list: %1").arg(reason)));
        return nullptr;
    }
    // Covers input the parser accepts although no <plist> element was closed in it.
    if (!reader.sawPlistEnd()) {
        pf::setError(outError, structureError(QStringLiteral("no complete <plist> element")));
        return nullptr;
    }
    // Cannot be null here, because <plist> only closes successfully once it has received a value.
    return reader.root();
}

// Only a failure to open is reported with the unreadable-file code; errors in the content come
// through unchanged from VXPropertyListFromData.
pf::Ref<pf::Object> VXPropertyListFromFile(const QString& path, pf::Ref<pf::Error>* outError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        pf::setError(outError, pf::Error::make(VXPropertyListErrorDomain, VXPropertyListUnreadableFile,
                                               QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())));
        return nullptr;
    }
    return VXPropertyListFromData(file.readAll(), outError);
}

// Any supported value may be the root, not just a container. It throws std::invalid_argument for a
// null or unsupported value, a key that is not a string, or a real that is infinite or not a
// number.
QByteArray VXPropertyListData(const pf::Object* root)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    appendValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool VXWritePropertyListToFile(const pf::Object* root, const QString& path, pf::Ref<pf::Error>* outError)
{
    // Done before the file is opened, so a tree that cannot be written throws while the existing
    // file is still untouched. That exception goes to the caller and does not appear in outError.
    QByteArray bytes = VXPropertyListData(root);
    pf::Ref<pf::Error> error;
    if (!pf::WholeFileWriter::writeWhole(path, bytes, &error)) {
        // Wraps the writer's message in this domain's own code; it relies on writeWhole having set
        // the error whenever it returns false.
        pf::setError(outError, pf::Error::make(VXPropertyListErrorDomain, VXPropertyListUnwritableFile,
                                               error->localizedDescription()));
        return false;
    }
    return true;
}
