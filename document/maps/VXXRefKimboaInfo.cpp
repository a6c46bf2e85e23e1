/*
 * Builds and compares immutable records of where a reference or its target was laid out. The
 * factory functions each fill in just the title data available before layout and leave the other
 * values at their defaults. Equality and location order are separate questions: isEqual and hash
 * leave the text location out, while compareLocationWithKimboaInfo looks only at the note and the
 * text location.
 */
#include "document/maps/VXXRefKimboaInfo.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXInlineImage.h"

namespace {

// Qt treats a null and an empty QString as equal, so the null state is compared as well: a missing
// number string differs from an empty one.
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

QString orDash(const QString& text) { return text.isNull() ? QStringLiteral("-") : text; }

} // namespace

VXXRefKimboaInfo::VXXRefKimboaInfo(VXXRefKimboaInfoValues values) : values_(std::move(values)) {}

VXXRefKimboaInfo* VXXRefKimboaInfo::nullKimboaInfo()
{
    // Created on the first call and held by the static reference; callers get a pointer they do
    // not own.
    static const pf::Ref<VXXRefKimboaInfo> shared = initWithValues({});
    return shared.get();
}

pf::Ref<VXXRefKimboaInfo> VXXRefKimboaInfo::kimboaInfoWithAutotitle(const VXAutotitle* autotitle)
{
    VXXRefKimboaInfoValues values;
    if (autotitle) {
        // The local reference keeps the title alive while its bare pointer is passed on. The null
        // states path means that the info carries no numbering state yet.
        const pf::Ref<pf::AttributedString> title = autotitle->attributedTitle();
        values.autotitleRenderingInfo =
            VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
                autotitle->streamIdentification(), title.get(), QString(), nullptr);
    }
    return initWithValues(std::move(values));
}

pf::Ref<VXXRefKimboaInfo> VXXRefKimboaInfo::kimboaInfoWithImageTitle(const QString& imageTitle)
{
    VXXRefKimboaInfoValues values;
    values.imageTitle = imageTitle;
    return initWithValues(std::move(values));
}

pf::Ref<VXXRefKimboaInfo> VXXRefKimboaInfo::kimboaInfoWithXRefTarget(const pf::Object* target)
{
    // Null or a target of another type leaves the title null, as opposed to empty. The title read
    // here is xrefTitle, whereas kimboaInfoWithInlineImage reads imageTitle.
    const auto* image = pf::as<VXInlineImage>(target);
    return kimboaInfoWithImageTitle(image ? image->xrefTitle() : QString());
}

pf::Ref<VXXRefKimboaInfo> VXXRefKimboaInfo::kimboaInfoWithInlineImage(const VXInlineImage* image)
{
    return kimboaInfoWithImageTitle(image ? image->imageTitle() : QString());
}

pf::Ref<VXXRefKimboaInfo> VXXRefKimboaInfo::kimboaInfoWithFloatingElement(const VXFloatingElement* element)
{
    const VXGraphicObject* object = element ? element->graphicObject() : nullptr;
    return kimboaInfoWithXRefTarget(object ? object->xrefTarget() : nullptr);
}

bool VXXRefKimboaInfo::isEqualToKimboaInfo(const VXXRefKimboaInfo* other, bool compareTextLocation) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    const VXXRefKimboaInfoValues& a = values_;
    const VXXRefKimboaInfoValues& b = other->values_;
    // The note specs count only inside notes. inNote has already been found equal by then, so
    // testing it on one side is enough.
    return sameText(a.noteNumberString, b.noteNumberString) && sameText(a.pageNumberString, b.pageNumberString)
           && sameText(a.autotitleRangeEndString, b.autotitleRangeEndString)
           && pf::isEqual(a.autotitleRenderingInfo.get(), b.autotitleRenderingInfo.get())
           && sameText(a.imageTitle, b.imageTitle) && a.pageIndex == b.pageIndex && a.isOnOddPage == b.isOnOddPage
           && (!compareTextLocation || VXTextLocationsEqual(a.textLocation, b.textLocation)) && a.inNote == b.inNote
           && (!a.inNote || VXNoteSpecsEqual(a.noteSpec, b.noteSpec));
}

int VXXRefKimboaInfo::compareLocationWithKimboaInfo(const VXXRefKimboaInfo* other) const
{
    if (!other)
        return 1;
    // The main text comes first whatever the offsets are: main text at 500 compares as -1 against
    // a note at 3.
    if (values_.inNote != other->values_.inNote)
        return values_.inNote ? 1 : -1;
    if (values_.inNote) {
        // A result of zero means the same note, and the text location below then decides.
        if (const int byNote = VXNoteSpecsCompare(values_.noteSpec, other->values_.noteSpec))
            return byNote;
    }
    return VXTextLocationsCompare(values_.textLocation, other->values_.textLocation);
}

bool VXXRefKimboaInfo::isEqual(const pf::Object* other) const
{
    const auto* info = dynamic_cast<const VXXRefKimboaInfo*>(other);
    // Locations are ignored here, so hash must not take in the text location, or equal infos could
    // hash differently.
    return info && isEqualToKimboaInfo(info, false);
}

size_t VXXRefKimboaInfo::hash() const
{
    // Mixes just three of the values that equality compares; infos that differ elsewhere share a
    // hash and are told apart by isEqual.
    return qHash(values_.pageNumberString) ^ size_t(values_.pageIndex * 31) ^ qHash(values_.noteNumberString);
}

QString VXXRefKimboaInfo::description() const
{
    const VXAutotitleRenderingInfo* info = values_.autotitleRenderingInfo.get();
    return QStringLiteral("%1 Page: %2, Note: %3, Autotitle range end: %4, Autotitle Rendering Info: %5, Image Title: %6")
        .arg(QString::fromLatin1(className()), orDash(values_.pageNumberString), orDash(values_.noteNumberString),
             orDash(values_.autotitleRangeEndString), info ? info->description() : QStringLiteral("-"),
             orDash(values_.imageTitle));
}
