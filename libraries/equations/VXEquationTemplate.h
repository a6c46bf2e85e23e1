/*
 * Pairs a name with equation source and makes the pair storable as XML through the static class
 * description and the encoder. The equation is fixed once the template is made, while the name can
 * be replaced.
 */
#pragma once
// An equation the user keeps to use again: its name and its TeX source.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXEquationTemplate : public pf::Object, public VXXMLCoding {
public:
    VXEquationTemplate(QString name, QString equationCode) : name_(std::move(name)), equationCode_(std::move(equationCode)) {}
    static pf::Ref<VXEquationTemplate> templateWithNameEquationCode(const QString& name, const QString& equationCode)
    {
        return pf::make<VXEquationTemplate>(name, equationCode);
    }

    const QString& name() const { return name_; }
    // VXEquationTemplateLibrary uses this after reading a file, to put the file's name in place of
    // the one stored inside.
    void setName(const QString& name) { name_ = name; }
    const QString& equationCode() const { return equationCode_; }

    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Reads "name" and "equation".
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    const char* className() const override { return "VXEquationTemplate"; }

private:
    QString name_;
    QString equationCode_;
};
