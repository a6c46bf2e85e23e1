#pragma once
// What a format needs to render one autotitle: its stream, title, unique
// identification (the target of its live page locators) and the numbers it
// received.

#include "document/maps/VXAutotitleStatesPath.h"

#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitleRenderingInfo : public pf::Object {
public:
    // Holds the path (which may be null); the current position is its last
    // component.
    VXAutotitleRenderingInfo(const QString& streamIdentification, const pf::AttributedString* title,
                             const QString& uniqueIdentification, VXAutotitleStatesPath* statesPath);
    ~VXAutotitleRenderingInfo() override;
    static pf::Ref<VXAutotitleRenderingInfo> renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        const QString& streamIdentification, const pf::AttributedString* title, const QString& uniqueIdentification,
        VXAutotitleStatesPath* statesPath)
    {
        return pf::make<VXAutotitleRenderingInfo>(streamIdentification, title, uniqueIdentification, statesPath);
    }

    const QString& streamIdentification() const { return streamIdentification_; }
    int64_t currentPosition() const { return currentPosition_; }
    pf::AttributedString* title() const { return title_.get(); }
    const QString& uniqueIdentification() const { return uniqueIdentification_; }
    VXAutotitleStatesPath* statesPath() const { return statesPath_; }
    // The number at that level of the path; 0 past its end.
    int64_t streamPositionOfPrevLevel(uint64_t level) const;

    bool isEqualToAutotitleRenderingInfo(const VXAutotitleRenderingInfo* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return size_t(currentPosition_); }
    QString description() const override;
    const char* className() const override { return "VXAutotitleRenderingInfo"; }

private:
    VXAutotitleStatesPath* statesPath_;
    QString streamIdentification_;
    int64_t currentPosition_;
    pf::Ref<pf::AttributedString> title_;
    QString uniqueIdentification_;
};
