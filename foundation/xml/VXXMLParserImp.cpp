#include "VXXMLParserImp.h"

#include "pf/String.h"

bool VXEXMParserDelegate::parserFoundCDATA(VXXMLParser*, const QByteArray&) { return true; }
bool VXEXMParserDelegate::parserFoundComment(VXXMLParser*, const QString&) { return true; }
bool VXEXMParserDelegate::parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString&, const QString&)
{
    return true;
}

VXXMLParserImp::VXXMLParserImp(const QByteArray& data) : xmlData_(data), syntaxParser_(VXXMLSyntaxParser::create())
{
    syntaxParser_->setXMLData(xmlData_);
    syntaxParser_->setDelegate(this);
    stack_.reserve(32);
}

bool VXXMLParserImp::parse()
{
    aborted_ = false;
    needToFlushOpenTag_ = false;
    stack_.clear();
    return syntaxParser_->parse();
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
    const ElementEntry& entry = stack_.back();
    if (!delegate_ || !delegate_->parserDidStartElementAttributes(this, entry.name, entry.attributes.get()))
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
        attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::str(value), name);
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
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& contents)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundComment(this, contents))
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundCDATA(this, data))
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target,
                                                                        const QString& content)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundProcessingInstructionWithTargetContent(this, target, content))
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

void VXXMLParserImp::syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t)
{
    setErrorCode(code);
}
