/*
 * Reads an update description from XML and tells whether it names a newer version than the running
 * one. readFromData has the bytes parsed into nested dictionaries and passes each child of the
 * update-info element to readChild, which fills the matching field and ignores names it does not
 * know. isComplete then decides the result. A read that returns false may still have filled some
 * fields, so callers must go by the result before using them.
 */
#include "app/network/VXTarsinUpdateInfo.h"

#include "app/network/VXUpdateVersion.h"

#include "foundation/xml/VXXMLGenericXMLExtractor.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/String.h"

#include <QDateTime>

namespace {

QString elementName(const pf::Dictionary* element)
{
    return pf::stringValue(element->objectForKey(VXGXEName));
}

// The element's last piece of content when it is text; none otherwise.
std::optional<QString> elementText(const pf::Dictionary* element)
{
    // Only the last item counts: text followed by a child element gives no text at all, and so
    // does an element without content.
    pf::Array* items = subelements(element);
    if (auto* text = items ? dynamic_cast<pf::String*>(items->lastObject()) : nullptr)
        return text->value();
    return std::nullopt;
}

// Child elements in document order; the text between them is skipped.
std::vector<const pf::Dictionary*> childElements(const pf::Dictionary* element)
{
    std::vector<const pf::Dictionary*> children;
    if (pf::Array* items = subelements(element))
        for (const auto& item : *items)
            if (auto* child = dynamic_cast<pf::Dictionary*>(item.get()))
                children.push_back(child);
    return children;
}

// An absolute address, or an empty one.
QUrl absoluteURL(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

std::optional<VXUpdateURL> mirrorFromElement(const pf::Dictionary* element)
{
    // The two parts may come in either order, and a repeated one replaces the earlier. A mirror
    // needs both, and its address must be absolute.
    std::optional<QString> name;
    std::optional<QString> address;
    for (const pf::Dictionary* child : childElements(element)) {
        const QString childName = elementName(child);
        if (childName == QLatin1String("url-name"))
            name = elementText(child);
        else if (childName == QLatin1String("url-data"))
            address = elementText(child);
    }
    if (!name || !address)
        return std::nullopt;
    const QUrl url = absoluteURL(*address);
    if (url.isEmpty())
        return std::nullopt;
    return VXUpdateURL{*name, url};
}

void readMirrors(const pf::Dictionary* element, VXTarsinUpdateInfo& info)
{
    std::vector<VXUpdateURL> mirrors;
    for (const pf::Dictionary* child : childElements(element))
        if (std::optional<VXUpdateURL> mirror = mirrorFromElement(child))
            mirrors.push_back(*mirror);
    // Unusable mirrors are dropped one by one. When none is left downloadURLs is not touched, so a
    // list without a single good mirror does not count as present in isComplete.
    if (!mirrors.empty())
        info.downloadURLs = std::move(mirrors);
}

void readChild(const pf::Dictionary* child, VXTarsinUpdateInfo& info)
{
    const QString name = elementName(child);
    // Handled before the text is looked at, because this element holds further elements and would
    // be turned away by the test for text below.
    if (name == QLatin1String("download-urls")) {
        readMirrors(child, info);
        return;
    }
    const std::optional<QString> text = elementText(child);
    if (!text)
        return;
    if (name == QLatin1String("full-version"))
        info.fullVersion = text->trimmed();
    else if (name == QLatin1String("build-date"))
        info.buildDateTimeStamp = VXUpdateBuildDateSeconds(*text);
    else if (name == QLatin1String("info-url"))
        info.infoURL = absoluteURL(*text);
    else if (name == QLatin1String("upgrade-price"))
        info.upgradePrice = *text;
    else if (name == QLatin1String("system-version"))
        info.systemVersion = double(text->trimmed().toFloat());
    else if (name == QLatin1String("system-version-string"))
        info.systemVersionString = *text;
}

} // namespace

double VXUpdateBuildDateSeconds(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime date = QDateTime::fromString(trimmed, Qt::ISODate);
    // 0 stands for no usable date, and isComplete refuses it. Dates up to the start of 1970 also
    // give 0, while "1970-01-02T00:00:00" is read as UTC and gives 86400.
    if (!date.isValid())
        return 0;
    // A date without a zone is taken as UTC, whatever the machine's zone.
    if (date.timeSpec() == Qt::LocalTime)
        date.setTimeSpec(Qt::UTC);
    const double seconds = double(date.toSecsSinceEpoch());
    return seconds > 0 ? seconds : 0;
}

bool VXTarsinUpdateInfo::readFromData(const QByteArray& data)
{
    clear();
    // The size is checked before parsing, so oversized data never reaches the XML extractor.
    if (data.isEmpty() || data.size() > VXUpdateInfoSizeLimit)
        return false;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Dictionary> document = VXXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(data, &error);
    if (!document)
        return false;
    const std::vector<const pf::Dictionary*> top = childElements(document.get());
    // The last top-level element is taken as the root, and elements ahead of it are ignored.
    if (top.empty() || elementName(top.back()) != QLatin1String("update-info"))
        return false;
    for (const pf::Dictionary* child : childElements(top.back()))
        readChild(child, *this);
    return isComplete();
}

bool VXTarsinUpdateInfo::isComplete() const
{
    // The system version and its text are optional and do not affect the result. The price and the
    // mirrors only have to be present.
    return !fullVersion.isEmpty() && buildDateTimeStamp > 0 && !infoURL.isEmpty() && upgradePrice && downloadURLs;
}

bool VXTarsinUpdateInfo::isActuallyAnUpdate() const
{
    // Strictly less, so the running version itself is no update. The build date plays no part, and
    // completeness is not checked here.
    return VXFullVersionNumberValue(VXTarsinFullVersionString) < VXFullVersionNumberValue(fullVersion);
}
