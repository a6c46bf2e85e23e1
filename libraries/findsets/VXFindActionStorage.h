#pragma once
// What one stored find action file holds: the name the user gave the action
// and the action.

#include "libraries/findsets/VXFindAction.h"

#include <QString>

class VXFindActionStorage : public pf::Object {
public:
    VXFindActionStorage(QString name, pf::Ref<VXFindAction> findAction)
        : name_(std::move(name)), findAction_(std::move(findAction)) {}
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    VXFindAction* findAction() const { return findAction_.get(); }
    void setFindAction(pf::Ref<VXFindAction> action) { findAction_ = std::move(action); }
    const char* className() const override { return "VXFindActionStorage"; }

private:
    QString name_;
    pf::Ref<VXFindAction> findAction_;
};
