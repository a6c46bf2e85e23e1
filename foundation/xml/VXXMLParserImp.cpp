#include "VXXMLParserImp.h"

#include "pf/String.h"

bool VXEXMParserDelegate::parserFoundCDATA(VXXMLParser*, const QByteArray&) { return true; }
bool VXEXMParserDelegate::parserFoundComment(VXXMLParser*, const QString&) { return true; }
bool VXEXMParserDelegate::parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString&, const QString&)
{
    return true;
}

// An attribute map as readers see it: an immutable dictionary (so that a
// reader's copy costs nothing) that only the parser fills, and refills once
// no reader holds it any more.
class VXXMLParserImp::AttributeMap final : public pf::Dictionary {
public:
    // The last value wins for a repeated name. The lookup goes through the
    // hash index, so an element with very many attributes costs linear time.
    void set(const BoxedName& name, const QString& value)
    {
        const size_t at = index_.find(hashes_, name.hash,
                                      [&](size_t i) { return entries_[i].key->isEqual(name.box.get()); });
        if (at != SIZE_MAX) {
            entries_[at].value = pf::str(value);
            return;
        }
        entries_.push_back(Entry{name.box, pf::str(value)});
        hashes_.push_back(name.hash);
        index_.appended(hashes_, entries_.size() - 1);
    }
    void clear()
    {
        entries_.clear();
        hashes_.clear();
        index_.clear();
    }
    void reserve(size_t n)
    {
        entries_.reserve(n);
        hashes_.reserve(n);
    }
};

namespace {
constexpr size_t kSpareAttributeMaps = 16;
constexpr size_t kBoxedNameSlots = 256;
}

pf::Ref<VXXMLParserImp::AttributeMap> VXXMLParserImp::makeAttributeMap()
{
    if (spareAttributeMaps_.empty()) {
        auto map = pf::make<AttributeMap>();
        map->reserve(4);
        return map;
    }
    pf::Ref<AttributeMap> map = std::move(spareAttributeMaps_.back());
    spareAttributeMaps_.pop_back();
    return map;
}

void VXXMLParserImp::recycleAttributeMap(pf::Ref<AttributeMap>& map)
{
    if (map && map->retainCount() == 1 && spareAttributeMaps_.size() < kSpareAttributeMaps) {
        map->clear();
        spareAttributeMaps_.push_back(std::move(map));
    }
    map = nullptr;
}

const VXXMLParserImp::BoxedName& VXXMLParserImp::boxedName(const QString& name)
{
    // Names of a tokenizer share their storage, so the storage's address
    // picks the slot; the text decides.
    const size_t slot = (reinterpret_cast<uintptr_t>(name.constData()) >> 4) % kBoxedNameSlots;
    BoxedName& boxed = boxedNames_[slot];
    if (!boxed.box || boxed.box->value() != name) {
        boxed.box = pf::str(name);
        boxed.hash = boxed.box->hash();
    }
    return boxed;
}

VXXMLParserImp::VXXMLParserImp(const QByteArray& data) : xmlData_(data), syntaxParser_(VXXMLSyntaxParser::create())
{
    syntaxParser_->setXMLData(xmlData_);
    syntaxParser_->setDelegate(this);
    stack_.reserve(32);
    boxedNames_.resize(kBoxedNameSlots);
}

bool VXXMLParserImp::parse()
{
    aborted_ = false;
    needToFlushOpenTag_ = false;
    stack_.clear();
    // An abort during the last token leaves no further token to refuse.
    return syntaxParser_->parse() && !aborted_;
}

void VXXMLParserImp::abort()
{
    aborted_ = true;
    setErrorCode(VXXMLParserDelegateAborted);
}

QString VXXMLParserImp::errorCodeString(int32_t code)
{
    static const char* const kTexts[] = {
        "No error",
        "Illegal whitespace after gt",
        "Empty tag",
        "Unexpected character after slash",
        "Illegal character at close tag",
        "Unexpected end of file",
        "Missing equal sign after attribute name",
        "Unexpected character after gt and exclaim",
        "Bad processing instruction",
        "Bad comment",
        "Bad cdata",
        "Bad close element tag",
        "Aborted",
        "Illegal character at name start",
        "Attribute value missing quote",
        "Tag not terminated properly",
        "Bad ampersend entity",
        "Bad Doctype",
        "Unbalanced open close element",
        "Mismatch open close element",
        "Attribute added while not in tag",
        "Characters outside tag",
        "Delegate aborted",
    };
    if (code >= 0 && code < int32_t(std::size(kTexts)))
        return QString::fromLatin1(kTexts[code]);
    return QStringLiteral("unknown error code: %1").arg(code);
}

pf::Ref<pf::Error> VXXMLParserImp::errorWithCode(int32_t code)
{
    const QString text = errorCodeString(code);
    return pf::Error::make(VXXMLParserErrorDomain, code, text,
                           pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)}}));
}

bool VXXMLParserImp::flushOpenTag()
{
    if (!needToFlushOpenTag_)
        return true;
    needToFlushOpenTag_ = false;
    ElementEntry& entry = stack_.back();
    const bool accepted = delegate_ && delegate_->parserDidStartElementAttributes(this, entry.name, entry.attributes.get());
    recycleAttributeMap(entry.attributes);   // the end event does not carry them
    if (!accepted)
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name)
{
    if (aborted_ || !flushOpenTag())
        return false;
    stack_.push_back(ElementEntry{name, delegate_, nullptr});
    needToFlushOpenTag_ = true;
    return true;
}

bool VXXMLParserImp::syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value)
{
    if (aborted_)
        return false;
    if (stack_.empty() || !needToFlushOpenTag_)
        return refuse(VXXMLParserAttributeOutsideTag);
    auto& attributes = stack_.back().attributes;
    if (!attributes)
        attributes = makeAttributeMap();
    attributes->set(boxedName(name), value);
    return true;
}

bool VXXMLParserImp::syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name)
{
    if (aborted_)
        return false;
    if (stack_.empty())
        return refuse(VXXMLParserUnbalancedOpenClose);
    if (stack_.back().name != name)
        return refuse(VXXMLParserMismatchOpenClose);
    if (!flushOpenTag())
        return false;
    return popElement(name);
}

bool VXXMLParserImp::popElement(const QString& name)
{
    delegate_ = stack_.back().delegate;
    stack_.pop_back();
    if (!delegate_ || !delegate_->parserDidEndElement(this, name))
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString& characters)
{
    if (aborted_)
        return false;
    if (stack_.empty())
        return refuse(VXXMLParserCharactersOutsideTag);
    if (!flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundCharacters(this, characters))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& contents)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundComment(this, contents))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundCDATA(this, data))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target,
                                                                        const QString& content)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundProcessingInstructionWithTargetContent(this, target, content))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

void VXXMLParserImp::syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t)
{
    setErrorCode(code);
}
