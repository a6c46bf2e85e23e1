#pragma once
// A template as the template lists show it: its identifier, and its shown
// name, description and preview, asked of the shared template manager once
// each and kept for the item's life.

#include "libraries/templates/VXTemplateID.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class VXTemplateItem : public pf::Object {
public:
    static pf::Ref<VXTemplateItem> initWithTemplateID(pf::Ref<VXTemplateID> templateID);
    explicit VXTemplateItem(pf::Ref<VXTemplateID> templateID) : templateID_(std::move(templateID)) {}

    VXTemplateID* templateID() const { return templateID_.get(); }
    QString templateName();
    QString templateDescription();
    // The bytes of the template's own preview image; empty when the
    // template has none and the generic template icon stands for it.
    QByteArray templateImage();
    bool imageIsCustom();

    const char* className() const override { return "VXTemplateItem"; }
    QString description() const override;

private:
    pf::Ref<VXTemplateID> templateID_;
    std::optional<QString> name_;
    std::optional<QString> description_;
    std::optional<QByteArray> image_;
    bool imageIsCustom_ = false;
};

class VXTemplateItemGroup : public pf::Object {
public:
    static pf::Ref<VXTemplateItemGroup> initWithGroupIDGroupNameIsUserGroupItems(const QString& groupID, const QString& groupName,
                                                                                bool isUserGroup,
                                                                                std::vector<pf::Ref<VXTemplateItem>> items);
    VXTemplateItemGroup(QString groupID, QString groupName, bool isUserGroup, std::vector<pf::Ref<VXTemplateItem>> items)
        : groupID_(std::move(groupID)), groupName_(std::move(groupName)), isUserGroup_(isUserGroup), items_(std::move(items)) {}

    const QString& groupID() const { return groupID_; }
    const QString& groupName() const { return groupName_; }
    bool isUserGroup() const { return isUserGroup_; }
    const std::vector<pf::Ref<VXTemplateItem>>& items() const { return items_; }

    const char* className() const override { return "VXTemplateItemGroup"; }

private:
    QString groupID_;
    QString groupName_;
    bool isUserGroup_;
    std::vector<pf::Ref<VXTemplateItem>> items_;
};
