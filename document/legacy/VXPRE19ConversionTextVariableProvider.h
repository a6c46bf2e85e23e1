#pragma once
// The document variables the oldest documents are laid out with while they
// are converted: the dates given and the variables of the document info.
// Nothing changes during the conversion, so the change count stays 1.

#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/flow/VXTextVariableProvider.h"

#include <QDateTime>

class VXPRE19ConversionTextVariableProvider : public VXTextVariableProvider {
public:
    VXPRE19ConversionTextVariableProvider(pf::Ref<VXTarsinDocumentInfo> documentInfo, QDateTime creationDate,
                                          QDateTime openingDate)
        : documentInfo_(std::move(documentInfo)), creationDate_(std::move(creationDate)), openingDate_(std::move(openingDate))
    {
    }

    QDateTime creationDate() const override { return creationDate_; }
    QDateTime openingDate() const override { return openingDate_; }
    QString getVariableStringWithIndex(uint64_t index) const override
    {
        return documentInfo_ ? documentInfo_->variableWithIndex(index) : QString();
    }
    uint64_t changeCount() const override { return 1; }

private:
    pf::Ref<VXTarsinDocumentInfo> documentInfo_;
    QDateTime creationDate_;
    QDateTime openingDate_;
};
