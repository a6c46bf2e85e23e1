/*
 * Converts template identifiers to and from their one-line text and compares and hashes them by
 * value, so that two separately made identifiers of one template count as the same key.
 */
#include "libraries/templates/VXTemplateID.h"

#include "foundation/logging/VXLog.h"

#include <QStringList>

pf::Ref<VXTemplateID> VXTemplateID::templateIDWithCategoryGroupName(int32_t category, const QString& group, const QString& name)
{
    return pf::make<VXTemplateID>(category, group, name);
}

QString VXTemplateID::categoryToString(int32_t category)
{
    return category == VXTemplateCategoryFactory ? QStringLiteral("factory") : QStringLiteral("user");
}

// Needs exactly one ':' and, after it, exactly one '/'. "user:My Templates/Letter.tartem" splits
// into "user" and "My Templates/Letter.tartem", then into group "My Templates" and name
// "Letter.tartem"; "user:Letter.tartem" has no group and is refused. The prefix is compared with
// case.
pf::Ref<VXTemplateID> VXTemplateID::templateIDWithStringRepresentation(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const QStringList place = parts.size() == 2 ? parts[1].split(QLatin1Char('/')) : QStringList();
    if (place.size() != 2) {
        VXLog_imp(1, "%s not a template id: %s", __PRETTY_FUNCTION__, text.toUtf8().constData());
        return nullptr;
    }
    int32_t category;
    if (parts[0] == QLatin1String("factory")) {
        category = VXTemplateCategoryFactory;
    } else if (parts[0] == QLatin1String("user")) {
        category = VXTemplateCategoryUser;
    } else {
        VXLog_imp(1, "%s unknown prefix: %s", __PRETTY_FUNCTION__, text.toUtf8().constData());
        return nullptr;
    }
    return templateIDWithCategoryGroupName(category, place[0], place[1]);
}

// Nothing is escaped, so the text reads back only when group and name hold no ':' or '/'.
QString VXTemplateID::stringRepresentation() const
{
    return categoryToString(category_) + QLatin1Char(':') + group_ + QLatin1Char('/') + name_;
}

bool VXTemplateID::isEqualToTemplateID(const VXTemplateID* other) const
{
    return other && other->category_ == category_ && other->name_ == name_ && other->group_ == group_;
}

bool VXTemplateID::isEqual(const pf::Object* other) const
{
    return other == this || isEqualToTemplateID(pf::as<VXTemplateID>(other));
}

// Must use no field that isEqualToTemplateID ignores, or equal identifiers would get different
// hashes. The category flips the lowest bit between factory (0) and user (1).
size_t VXTemplateID::hash() const
{
    return pf::hashCombine(qHash(group_), qHash(name_)) ^ size_t(category_);
}

QString VXTemplateID::description() const
{
    return QStringLiteral("<VXTemplateID>\ncategory: %1\ngroup: %2\nname: %3").arg(categoryToString(category_), group_, name_);
}
