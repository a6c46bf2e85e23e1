/*
 * Fills in what a template list shows on demand: each getter asks the shared template manager at
 * its first call and stores the answer in the item, while groups are plain holders of items.
 */
#include "libraries/templates/VXTemplateItem.h"

#include "libraries/templates/VXTemplateManager.h"

pf::Ref<VXTemplateItem> VXTemplateItem::initWithTemplateID(pf::Ref<VXTemplateID> templateID)
{
    return pf::make<VXTemplateItem>(std::move(templateID));
}

// The optional tells "not asked yet" from an empty answer, so an empty name is kept too and the
// manager is not asked again; a new item is needed for a fresh answer.
QString VXTemplateItem::templateName()
{
    if (!name_)
        name_ = VXTemplateManager::sharedManager()->localizedTemplateNameForID(templateID_.get());
    return *name_;
}

QString VXTemplateItem::templateDescription()
{
    if (!description_)
        description_ = VXTemplateManager::sharedManager()->localizedTemplateDescriptionForID(templateID_.get());
    return *description_;
}

QByteArray VXTemplateItem::templateImage()
{
    if (!image_)
        image_ = VXTemplateManager::sharedManager()->templatePreviewForTemplateIDIsCustom(templateID_.get(), &imageIsCustom_);
    return *image_;
}

bool VXTemplateItem::imageIsCustom()
{
    // The flag is filled in by the preview lookup, so that has to run first; before it the flag is
    // just its initial false.
    templateImage();
    return imageIsCustom_;
}

QString VXTemplateItem::description() const
{
    return QStringLiteral("<VXTemplateItem> ID:%1").arg(templateID_->stringRepresentation());
}

pf::Ref<VXTemplateItemGroup> VXTemplateItemGroup::initWithGroupIDGroupNameIsUserGroupItems(const QString& groupID,
                                                                                          const QString& groupName,
                                                                                          bool isUserGroup,
                                                                                          std::vector<pf::Ref<VXTemplateItem>> items)
{
    return pf::make<VXTemplateItemGroup>(groupID, groupName, isUserGroup, std::move(items));
}
