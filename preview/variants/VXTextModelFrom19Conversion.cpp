/*
 * Lays the default page style over the main text of a model still flagged as holding page models;
 * the finishing call only forwards to this conversion.
 */
#include "preview/variants/VXTextModelFrom19Conversion.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "structures/textmodel/VXTextModel.h"

#include "pf/MutableAttributedString.h"

void convertFrom19IfNeeded(VXTextModel* textModel)
{
    if (!textModel || !textModel->needToConvertFrom19())
        return;
    pf::MutableAttributedString* text = textModel->text();
    // With no characters there is nothing to carry the attribute.
    if (!text || text->length() == 0)
        return;
    text->addAttributeValueRange(kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle()),
                                 pf::makeRange(0, text->length()));
}

void VXFinishOldTextModelWithDefaultPageStyle(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo)
{
    (void)documentInfo;
    convertFrom19IfNeeded(textModel);
}
