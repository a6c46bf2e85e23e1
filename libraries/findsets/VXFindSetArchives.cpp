/*
 * Packs a root object into bytes and reads one back under limits. Reading tests the size first,
 * then parses the whole text once just to measure nesting, and only then parses again with the
 * real builder. Each stage can end the read with its own error code.
 */
#include "libraries/findsets/VXFindSetArchives.h"

#include "foundation/xml/VXXMLParserImp.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/FileWrapper.h"

namespace {

// Follows the element nesting alone and stops the parse past the limit, so
// that no builder ever sees a deeper document.
class VXFindSetNestingCheck : public VXEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override
    {
        // The root element counts as depth 1, so with a limit of 256 the 256th level passes and
        // the 257th stops the parse. The flag records why it stopped.
        if (++depth_ > kVXFindSetArchiveNestingLimit) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool parserDidEndElement(VXXMLParser*, const QString&) override
    {
        --depth_;
        return true;
    }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    bool tooDeep() const { return tooDeep_; }

private:
    int depth_ = 0;
    bool tooDeep_ = false;
};

pf::Ref<pf::Error> findSetArchiveError(int code, const QString& description)
{
    return pf::Error::make(VXFindSetErrorDomain, code, description);
}

} // namespace

QByteArray VXFindSetArchivedData(const pf::Object* root)
{
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(root, true);
    return archive ? archive->regularFileContents() : QByteArray();
}

pf::Ref<pf::Object> VXFindSetUnarchivedRootObject(const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                  pf::Ref<pf::Error>* outError)
{
    // The limit itself is allowed: 8388608 bytes pass, one more is refused. Shifting right by 20
    // turns the limit back into 8 for the message.
    if (data.size() > kVXFindSetArchiveSizeLimit) {
        pf::setError(outError, findSetArchiveError(VXFindSetArchiveTooLarge,
                                                   QStringLiteral("The file is larger than %1 MB.").arg(kVXFindSetArchiveSizeLimit >> 20)));
        return nullptr;
    }
    VXFindSetNestingCheck check;
    pf::Ref<VXXMLParserImp> parser = VXXMLParserImp::initWithData(data);
    parser->setDelegate(&check);
    // The parse result is not looked at, since malformed text is left for the real read below to
    // report.
    parser->parse();
    if (check.tooDeep()) {
        pf::setError(outError, findSetArchiveError(VXFindSetArchiveNestedTooDeeply,
                                                   QStringLiteral("The file's elements are nested more than %1 deep.")
                                                       .arg(kVXFindSetArchiveNestingLimit)));
        return nullptr;
    }
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    auto wrapper = pf::FileWrapper::regularFileWithContents(data);
    auto root = VXDocumentFormat::shared().unarchivedRootObject(wrapper.get(), rootBuilder, nullptr, &delta, false, &error);
    // The document format's own error is preferred, and the general one is used only when it gave
    // none.
    if (!root)
        pf::setError(outError, error ? error : findSetArchiveError(VXFindSetArchiveUnreadable, QStringLiteral("The file is not readable.")));
    return root;
}
