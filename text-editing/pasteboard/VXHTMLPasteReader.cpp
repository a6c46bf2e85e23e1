#include "text-editing/pasteboard/VXHTMLPasteReader.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXNoncharacters.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXHyperlink.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Addresses longer than this are not links anyone follows.
constexpr qsizetype kMaximumLinkLength = 2048;

// The image an inline "data:" address holds; none for any other address,
// or data that does not decode.
QImage inlineImage(const QUrl& name)
{
    if (!VXHTMLPasteReader::mayLoadResource(name))
        return {};
    // Decoded from the address itself; nothing outside is read.
    const QByteArray uri = name.toEncoded();
    const qsizetype comma = uri.indexOf(',');
    const QByteArray meta = uri.left(comma);
    QByteArray payload = QByteArray::fromPercentEncoding(uri.mid(comma + 1));
    if (meta.endsWith(";base64"))
        payload = QByteArray::fromBase64(payload);
    QImage image;
    if (comma > 0)
        image.loadFromData(payload);
    return image;
}

void noteRefused(QStringList* refused, const QString& name)
{
    if (refused && !name.isEmpty() && !refused->contains(name))
        *refused << name;
}

// Refuses every resource it is asked for (style sheets, images): nothing
// named in pasted HTML is fetched or read.
class ResourceRefusingDocument : public QTextDocument {
public:
    explicit ResourceRefusingDocument(QStringList* refused) : refused_(refused)
    {
        // Asked after loadResource when it gives nothing; the process may
        // have a default provider that reads files.
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        noteRefused(refused_, name.toString());
        return QVariant();
    }

private:
    QStringList* refused_;
};

// Gives each picture its inline image as a resource and takes the name
// from every other: when a picture has no resource, the platform's layout
// reads its name as a file name (a local path, a relative address, even
// "http://…"), which could block on a pipe or read any file.
void keepOnlyInlineImages(QTextDocument& document, QStringList* refused)
{
    std::vector<std::pair<QTextFragment, QTextImageFormat>> unnamed;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const QImage image = inlineImage(QUrl(name));
            if (!image.isNull()) {
                document.addResource(QTextDocument::ImageResource, QUrl(name), image);
                continue;
            }
            // Inline data that does not decode was not refused: there is
            // nothing to fetch. Either way the picture loses its name.
            if (!VXHTMLPasteReader::mayLoadResource(QUrl(name)))
                noteRefused(refused, name);
            unnamed.emplace_back(fragment, fragment.charFormat().toImageFormat());
        }
    for (auto& [fragment, format] : unnamed) {
        QTextCursor cursor(&document);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        format.setName(QString());
        cursor.setCharFormat(format);
    }
}

} // namespace

QString VXCleanedPastedLinkAddress(const QString& href)
{
    QString clean;
    for (QChar c : href)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    return clean.left(kMaximumLinkLength);
}

namespace {

// The colour a run's HTML set, when it set a plain one.
std::optional<QColor> brushColor(const QTextCharFormat& format, QTextFormat::Property property)
{
    if (!format.hasProperty(property))
        return std::nullopt;
    const QBrush brush = format.brushProperty(property);
    if (brush.style() != Qt::SolidPattern || !brush.color().isValid())
        return std::nullopt;
    return brush.color();
}

pf::Ref<VXColor> srgb(const QColor& color)
{
    return VXColor::colorWithRedGreenBlueAlpha(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

pf::Ref<pf::Dictionary> runAttributes(const pf::Dictionary* base, const QTextCharFormat& format)
{
    auto attributes = base ? base->mutableCopy() : pf::MutableDictionary::create();
    if (format.fontWeight() >= QFont::Bold)
        convertFontFaceToBoldApplyByResolving(attributes.get(), true, true);
    if (format.fontItalic())
        convertFontFaceToItalicApplyByResolving(attributes.get(), true, true);
    if (format.fontUnderline() && !format.isAnchor())
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), kCharacterLineTypeKey);
    // A link keeps the look links have here; the reader colours every link
    // with its own palette's link colour, which is not the page's.
    if (const std::optional<QColor> color = brushColor(format, QTextFormat::ForegroundBrush); color && !format.isAnchor())
        attributes->setObjectForKey(srgb(*color), kCharacterColorKey);
    if (const std::optional<QColor> color = brushColor(format, QTextFormat::BackgroundBrush)) {
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1)), kCharacterBackgroundTypeKey);
        attributes->setObjectForKey(srgb(*color), kCharacterBackgroundColorKey);
    }
    return attributes;
}

} // namespace

bool VXHTMLPasteReader::mayLoadResource(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 &&
           url.path().startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

pf::Ref<pf::MutableAttributedString> VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
    const QString& html, const pf::Dictionary* typing, QStringList* refused)
{
    // The platform's reader lays text out with the interface's fonts: there
    // is no reading HTML before the interface has started.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        VXLog_imp(1, "%s", "HTML cannot be read before the interface has started");
        return nullptr;
    }
    ResourceRefusingDocument document(refused);
    document.setHtml(html);
    keepOnlyInlineImages(document, refused);
    // Laying the document out is what asks for its images.
    document.documentLayout()->documentSize();

    pf::Ref<pf::Dictionary> base = typing ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(typing))
                                          : pf::Dictionary::create();
    auto text = pf::MutableAttributedString::create();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const uint64_t start = text->length();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            QString characters = VXTextWithoutNoncharacters(fragment.text(), "HTML");
            characters.replace(QChar(0xFFFC), QString());   // pictures are not pasted
            characters.replace(QChar::LineSeparator, QLatin1Char(' '));
            if (characters.isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            pf::Ref<pf::Dictionary> attributes = runAttributes(base.get(), format);
            const QString href = format.isAnchor() ? VXCleanedPastedLinkAddress(format.anchorHref()) : QString();
            if (!href.isEmpty()) {
                pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                    pf::AttributedString::create(characters, attributes).get(), href, true, 0);
                text->appendAttributedString(link->modelString(attributes.get()).get());
            } else {
                text->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
            }
        }
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), base).get());
        const bool rtl = block.blockFormat().layoutDirection() == Qt::RightToLeft ||
                         (block.blockFormat().layoutDirection() == Qt::LayoutDirectionAuto &&
                          block.textDirection() == Qt::RightToLeft);
        text->addAttributeValueRange(xml_direction,
                                     pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)),
                                     pf::makeRange(start, text->length() - start));
    }
    // The last paragraph's break is the one the text already has.
    if (text->length() > 0)
        text->deleteCharactersInRange(pf::makeRange(text->length() - 1, 1));
    return text->length() > 0 ? text : nullptr;
}
