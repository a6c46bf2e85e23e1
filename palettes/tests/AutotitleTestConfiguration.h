/*
 * Builds small autotitle fixtures from one static table of streams. configuration() walks that
 * table once and fills two structures side by side: a tree list with identification, level and
 * structure flag, and a dictionary of stream attributes under the same identification. Both go
 * into a style, and the style into the configuration. autotitle() makes single titles that refer
 * to a stream by its identification, so callers pass one that the table holds.
 */
#pragma once
// A small autotitle configuration for the palette's and the entry form's
// tests: a chapter stream with a section below it, a figure caption stream
// and a right-to-left heading stream, each with a "<number> <title>" main
// format; and autotitles of them.

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/String.h"

#include <vector>

namespace autotitletest {

struct Stream {
    const char* identification;
    QString name;
    int64_t level;
    bool structure;
};

inline const std::vector<Stream>& streams()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order is the tree's order: section, at level 1, has to come right after chapter, at
    // level 0, to lie below it.
    static const std::vector<Stream> all = {
        {"chapter", QStringLiteral("Chapter"), 0, true},
        {"section", QStringLiteral("Section"), 1, true},
        {"figure", QStringLiteral("Figure"), 0, false},
        {"perek", QString::fromUtf8("פרק"), 0, true},
    };
    return all;
}

inline pf::Ref<VXAutotitleFormat> numberedTitleFormat()
{
    using Element = VXAutotitleFormatElement;
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" ")),
                                Element::titleElement()})
            .get(),
        nullptr);
}

inline pf::Ref<VXAutotitleConfiguration> configuration()
{
    auto tree = pf::MutableArray::create();
    auto attributes = pf::MutableDictionary::create();
    for (const Stream& s : streams()) {
        // The tree entry and the attributes key share this string. It is read as Latin-1, so
        // identifications stay ASCII, while names may be any Unicode text.
        const QString identification = QString::fromLatin1(s.identification);
        tree->addObject(VXAutotitleTreeEntryMake(identification, s.level, s.structure));
        auto stream = pf::MutableDictionary::create();
        stream->setObjectForKey(pf::str(s.name), VXAutotitleStreamName);
        stream->setObjectForKey(numberedTitleFormat(), VXAutotitleMainFormat);
        attributes->setObjectForKey(stream, identification);
    }
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Palette"), QStringLiteral("palette-test"), tree.get(), attributes.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

inline pf::Ref<VXAutotitle> autotitle(const QString& stream, const QString& title, const QString& target = QString(),
                                      const pf::Ref<pf::Dictionary>& characters = nullptr)
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = pf::AttributedString::create(title + eotString(), characters);
    values.xRefTargetID = target;
    // Counted from the bare title in UTF-16 units, without the string appended above: "Intro"
    // gives 5 + 3 = 8.
    values.modelStringLength = uint64_t(title.size()) + 3;
    return VXAutotitle::initWithValues(std::move(values));
}

} // namespace autotitletest
