#pragma once
// Texts holding autotitles for the tests of the operations that list and
// rewrite them: streams made directly (a main format, a prefix, a parent and
// a child), autotitle runs in the default styles, a length-change client that
// records what it is told, and a deep comparison of texts.

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "text/locations/VXDocumentTextRange.h"
#include "attributes/enums/VXIndexEnums.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"

#include <vector>

namespace autotitletexttest {

using Element = VXAutotitleFormatElement;

// "<number> <title>": as long as the title plus three.
inline pf::Ref<VXAutotitleFormat> numberedTitleFormat(const pf::Dictionary* paragraphAttributes = nullptr)
{
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" ")),
                                Element::titleElement()})
            .get(),
        paragraphAttributes);
}

// A stream with the main format (and mention format, when given) and the
// insertion prefix type (1 return, 3 page break, 4 section break, 5
// page-style break, 0 none).
inline pf::Ref<VXAutotitleStream> streamWith(const QString& identification, const pf::Ref<VXAutotitleFormat>& mainFormat,
                                             int32_t prefixType, const pf::Ref<VXAutotitleFormat>& mentionFormat = nullptr,
                                             const QString& parent = QString(), const QString& child = QString())
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(mainFormat, VXAutotitleMainFormat);
    if (mentionFormat)
        attributes->setObjectForKey(mentionFormat, VXAutotitleMentionFormat);
    attributes->setObjectForKey(
        pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(prefixType)),
        VXAutotitleInsertionPrefix);
    return VXAutotitleConfiguration::autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
        identification, 0, true, attributes.get(), parent, child);
}

inline pf::Ref<VXAutotitle> titled(const QString& stream, const QString& title, uint64_t modelLength,
                                   const QString& target = QString())
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = structurestest::styledText(title + eotString());
    values.modelStringLength = modelLength;
    values.xRefTargetID = target;
    return VXAutotitle::initWithValues(std::move(values));
}

// The autotitle's run in the default character style.
inline pf::Ref<pf::AttributedString> runOf(const VXAutotitle* autotitle)
{
    return autotitle->modelString(structurestest::plainCharacters().get());
}

// A text from plain pieces and autotitle runs, ending in U+0003.
struct Piece {
    QString plain;
    pf::Ref<VXAutotitle> autotitle;
    Piece(const char* text) : plain(QString::fromUtf8(text)) {}
    Piece(QString text) : plain(std::move(text)) {}
    Piece(pf::Ref<VXAutotitle> a) : autotitle(std::move(a)) {}
};
inline pf::Ref<pf::MutableAttributedString> textOf(std::initializer_list<Piece> pieces)
{
    auto text = pf::MutableAttributedString::create();
    for (const Piece& piece : pieces)
        text->appendAttributedString(piece.autotitle ? runOf(piece.autotitle.get()).get()
                                                     : structurestest::styledText(piece.plain).get());
    text->appendAttributedString(structurestest::styledText(eotString()).get());
    return text;
}

inline bool deeplyEqualTexts(const pf::AttributedString* a, const pf::AttributedString* b)
{
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        a, b, true, false);
}

class LengthNoticeRecorder : public VXElementLengthChangeNotificationClient {
public:
    struct Notice {
        pf::Range range;
        int64_t delta;
        bool operator==(const Notice&) const = default;
    };
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        notices.push_back({range->fineRange(), delta});
    }
    std::vector<Notice> notices;
};

inline void PrintTo(const LengthNoticeRecorder::Notice& n, std::ostream* os)
{
    *os << "{" << n.range.location << ", " << n.range.length << "} " << n.delta;
}

} // namespace autotitletexttest
