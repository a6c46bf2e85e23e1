/*
 * Turns plain values into the autotitle objects that number headings and fill a table of contents.
 * A caller lists StreamSpec values, with formats built by formatOf from elements such as those
 * text makes. configurationOf then writes each one twice: into an array that gives order and
 * level, and into a dictionary that gives the attributes. The stream's identification ties the two
 * together, and autotitleOf needs the same identification for its title to belong to one of those
 * streams. The functions keep no state between calls.
 */
#pragma once
// Autotitle streams for the numbering and table-of-contents tests: a
// configuration whose style holds exactly the given streams in tree order,
// each with its level, kind, number system, numbering and formats, and
// autotitles of those streams.

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <vector>

namespace numberingtest {

using Element = VXAutotitleFormatElement;

// The defaults describe a decimal structure stream at level 0 that counts 1, 2, 3, starts again
// under a new parent and is listed in the table of contents. Give each spec its own
// identification: two specs sharing one would make two tree entries but a single attribute entry,
// the later replacing the earlier.
struct StreamSpec {
    QString identification;
    int64_t level = 0;
    bool structure = true;
    int32_t numberType = 0;   // 0 decimal, 3 Hebrew letters
    int64_t firstIndex = 1;
    int64_t increment = 1;
    bool resetForParent = true;
    bool includeInTOC = true;
    bool listSeparately = false;
    pf::Ref<VXAutotitleFormat> mainFormat = nullptr;   // none: the title alone
    pf::Ref<VXAutotitleFormat> tocFormat = nullptr;    // none: the main format
};

inline pf::Ref<VXAutotitleFormat> formatOf(std::initializer_list<pf::Ref<VXAutotitleFormatElement>> elements)
{
    auto array = pf::MutableArray::create();
    for (const auto& element : elements)
        array->addObject(element);
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), nullptr);
}

inline pf::Ref<VXAutotitleFormatElement> text(const char* s)
{
    return Element::freeTextElementWithText(QString::fromUtf8(s));
}

inline pf::Ref<pf::Object> yesOrNo(bool flag) { return pf::Ref<pf::Object>(flag ? VXBool::yes() : VXBool::no()); }

inline pf::Ref<VXAutotitleConfiguration> configurationOf(const std::vector<StreamSpec>& streams)
{
    auto tree = pf::MutableArray::create();
    auto attributes = pf::MutableDictionary::create();
    for (const StreamSpec& s : streams) {
        tree->addObject(VXAutotitleTreeEntryMake(s.identification, s.level, s.structure));
        auto stream = pf::MutableDictionary::create();
        stream->setObjectForKey(pf::str(s.identification), VXAutotitleStreamName);
        stream->setObjectForKey(pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(s.numberType)),
                                VXAutotitleNumberType);
        stream->setObjectForKey(pf::numLongLong(s.firstIndex), VXAutotitleNumberStartAt);
        stream->setObjectForKey(pf::numLongLong(s.increment), VXAutotitleNumberIncrement);
        stream->setObjectForKey(yesOrNo(s.resetForParent), VXAutotitleResetNumberingForParentLevel);
        stream->setObjectForKey(yesOrNo(s.includeInTOC), VXAutotitleIncludeInTOC);
        stream->setObjectForKey(yesOrNo(s.listSeparately), VXAutotitleListSeparatelyInTOC);
        // A null format is left out instead of being stored, so the key is absent and the fallback
        // noted at the field applies.
        if (s.mainFormat)
            stream->setObjectForKey(s.mainFormat, VXAutotitleMainFormat);
        if (s.tocFormat)
            stream->setObjectForKey(s.tocFormat, VXAutotitleTOCFormat);
        attributes->setObjectForKey(stream, s.identification);
    }
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(QStringLiteral("Numbering"),
                                                                                  QStringLiteral("numbering-test"),
                                                                                  tree.get(), attributes.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

// The end-of-text character is appended here, so pass the title without it. The model length is
// taken as given and not worked out from a format, so a test that depends on the real length must
// pass it.
inline pf::Ref<VXAutotitle> autotitleOf(const QString& stream, const QString& title, uint64_t modelLength = 4)
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = pf::AttributedString::create(title + eotString());
    values.modelStringLength = modelLength;
    return VXAutotitle::initWithValues(std::move(values));
}

} // namespace numberingtest
