#pragma once
// Where a cross-reference target or a reference was laid out in the last
// flow: its page (number string, index, parity), its note, and for an
// autotitle its numbering and the page its range ends on. References render
// from the info of their target and compare it with their own to choose a
// page phrase. Immutable.

#include "document/maps/VXAutotitleRenderingInfo.h"
#include "structures/notes/VXNoteSpec.h"
#include "text/locations/VXTextLocation.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitle;
class VXFloatingElement;
class VXInlineImage;

struct VXXRefKimboaInfoValues {
    QString noteNumberString{};          // null in the main text
    QString pageNumberString{};
    QString autotitleRangeEndString{};   // autotitles only
    pf::Ref<VXAutotitleRenderingInfo> autotitleRenderingInfo{};
    QString imageTitle{};                // images and floating elements only
    uint64_t pageIndex = 0;
    bool isOnOddPage = false;
    VXTextLocation textLocation = VXTextLocationMakePlain(0);
    bool inNote = false;
    VXNoteSpec noteSpec{};
};

class VXXRefKimboaInfo : public pf::Object {
public:
    explicit VXXRefKimboaInfo(VXXRefKimboaInfoValues values);
    static pf::Ref<VXXRefKimboaInfo> initWithValues(VXXRefKimboaInfoValues values)
    {
        return pf::make<VXXRefKimboaInfo>(std::move(values));
    }
    static pf::Ref<VXXRefKimboaInfo>
    initWithNoteNumberStringPageNumberStringAutotitleRangeEndStringAutotitleRenderingInfoImageTitlePageIndexIsOnOddPageTextLocationInNoteNoteSpec(
        VXXRefKimboaInfoValues values)
    {
        return initWithValues(std::move(values));
    }
    // One shared info that knows nothing: page 0, main text, location 0.
    static VXXRefKimboaInfo* nullKimboaInfo();

    // What a target not yet laid out shows: its numbering only from the
    // autotitle's stream and title, or the object's title.
    static pf::Ref<VXXRefKimboaInfo> kimboaInfoWithAutotitle(const VXAutotitle* autotitle);
    static pf::Ref<VXXRefKimboaInfo> kimboaInfoWithImageTitle(const QString& imageTitle);
    // A graphic object's xrefTarget (an image); its title.
    static pf::Ref<VXXRefKimboaInfo> kimboaInfoWithXRefTarget(const pf::Object* target);
    static pf::Ref<VXXRefKimboaInfo> kimboaInfoWithInlineImage(const VXInlineImage* image);
    static pf::Ref<VXXRefKimboaInfo> kimboaInfoWithFloatingElement(const VXFloatingElement* element);

    const QString& noteNumberString() const { return values_.noteNumberString; }
    const QString& pageNumberString() const { return values_.pageNumberString; }
    const QString& autotitleRangeEndString() const { return values_.autotitleRangeEndString; }
    const QString& autotitleRangeStart() const { return values_.pageNumberString; }
    const QString& autotitleRangeEnd() const { return values_.autotitleRangeEndString; }
    VXAutotitleRenderingInfo* autotitleRenderingInfo() const { return values_.autotitleRenderingInfo.get(); }
    const QString& imageTitle() const { return values_.imageTitle; }
    uint64_t pageIndex() const { return values_.pageIndex; }
    bool isOnOddPage() const { return values_.isOnOddPage; }
    VXTextLocation textLocation() const { return values_.textLocation; }
    bool inNote() const { return values_.inNote; }
    VXNoteSpec noteSpec() const { return values_.noteSpec; }

    // Strings, numbering, page, parity and note; the text location only when
    // asked (a target that moved on its page shows nothing new).
    bool isEqualToKimboaInfo(const VXXRefKimboaInfo* other, bool compareTextLocation) const;
    // −1, 0 or 1: where the receiver stands against the other; anything
    // stands after nothing, a note after the main text, notes by stream then
    // index, and otherwise by text location.
    int compareLocationWithKimboaInfo(const VXXRefKimboaInfo* other) const;

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    QString description() const override;
    const char* className() const override { return "VXXRefKimboaInfo"; }

private:
    VXXRefKimboaInfoValues values_;
};
