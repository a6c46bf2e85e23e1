/*
 * Gives archived colours, fonts and images equality by value, hashes to match and, for colours and
 * fonts, a text form, and tells an image's format from its first bytes. Each isEqual casts first,
 * so null or another type compares unequal. Each hash draws on fields that isEqual compares, so
 * equal objects hash alike.
 */
#include "pf/ArchivedObjects.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace pf {

ArchivedColor::ArchivedColor(Model model, std::vector<double> components, QString catalogName, QString colorName,
                             Ref<ArchivedColor> namedColorValue)
    : model_(model), components_(std::move(components)), catalogName_(std::move(catalogName)),
      colorName_(std::move(colorName)), namedColorValue_(std::move(namedColorValue))
{
}

bool ArchivedColor::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const ArchivedColor*>(other);
    if (!o)
        return false;
    if (o == this)
        return true;
    // Compared by value, through isEqual again. If this colour has a named value and the other has
    // none, the inner call gets null, its cast fails and the result is false.
    const bool sameNamedValue = namedColorValue_ ? namedColorValue_->isEqual(o->namedColorValue_.get())
                                                 : !o->namedColorValue_;
    return o->model_ == model_ && o->components_ == components_ && o->catalogName_ == catalogName_
        && o->colorName_ == colorName_ && sameNamedValue;
}

size_t ArchivedColor::hash() const
{
    size_t h = size_t(model_) * 31 + qHash(colorName_);
    // 0.0 and -0.0 compare equal, so both are hashed as 0.0; otherwise two equal colours could
    // hash apart.
    for (double c : components_)
        h = h * 31 + std::hash<double>()(c == 0.0 ? 0.0 : c);
    return h;
}

QString ArchivedColor::description() const
{
    QStringList parts;
    for (double c : components_)
        parts << QString::number(c);
    QString text = QStringLiteral("ArchivedColor model %1 (%2)").arg(int(model_)).arg(parts.join(QLatin1Char(' ')));
    if (model_ == Model::Named)
        text += QStringLiteral(" %1/%2").arg(catalogName_, colorName_);
    return text;
}

bool ArchivedFont::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const ArchivedFont*>(other);
    return o && o->name_ == name_ && o->size_ == size_;
}

size_t ArchivedFont::hash() const { return qHash(name_) ^ std::hash<double>()(size_ == 0.0 ? 0.0 : size_); }

QString ArchivedFont::description() const { return QStringLiteral("ArchivedFont %1 %2").arg(name_).arg(size_); }

QString ArchivedImage::extensionForImageBytes(const QByteArray& bytes)
{
    // The length is passed because these patterns hold a zero byte, where a plain literal would be
    // cut short.
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return QStringLiteral("tiff");
    if (bytes.startsWith("%PDF"))
        return QStringLiteral("pdf");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    if (bytes.startsWith("%!PS") || bytes.startsWith("\xC5\xD0\xD3\xC6"))
        return QStringLiteral("eps");
    return {};
}

bool ArchivedImage::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const ArchivedImage*>(other);
    return o && o->data_ == data_ && o->extension_ == extension_;
}

// Images with the same bytes but different extensions share a hash; isEqual tells them apart.
size_t ArchivedImage::hash() const { return qHash(data_); }

} // namespace pf
