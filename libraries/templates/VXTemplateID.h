#pragma once
// The name of a document template wherever it is kept: a factory template
// of the program or one the user saved, the group (folder) it is in, and its
// name; written as one line, "factory:blank/blank_modern_a4" or
// "user:My Templates/Letter.tartem", in the user defaults.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

enum : int32_t {
    VXTemplateCategoryFactory = 0,
    VXTemplateCategoryUser = 1,
};

class VXTemplateID : public pf::Object {
public:
    static pf::Ref<VXTemplateID> templateIDWithCategoryGroupName(int32_t category, const QString& group, const QString& name);
    VXTemplateID(int32_t category, QString group, QString name)
        : category_(category), group_(std::move(group)), name_(std::move(name)) {}

    // "factory" for 0, "user" for anything else.
    static QString categoryToString(int32_t category);
    // None (and a log line) for a text that is no template identifier.
    static pf::Ref<VXTemplateID> templateIDWithStringRepresentation(const QString& text);

    int32_t category() const { return category_; }
    const QString& group() const { return group_; }
    const QString& name() const { return name_; }
    QString stringRepresentation() const;
    bool isCustomTemplate() const { return category_ == VXTemplateCategoryUser; }
    bool isEqualToTemplateID(const VXTemplateID* other) const;

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXTemplateID"; }
    QString description() const override;

private:
    int32_t category_;
    QString group_;
    QString name_;
};
