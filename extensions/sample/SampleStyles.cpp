/*
 * Makes a plain style set and a two-level heading configuration in code, with no style file to
 * read. The two are built independently: the set holds one style for each kind it fills, while the
 * headings join a tree of streams to a dictionary with each stream's numbering and formats. The
 * names "chapter" and "section" tie tree and dictionary together, so a stream added to one must be
 * added to the other.
 */
#include "extensions/sample/SampleStyles.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

pf::Ref<pf::Array> oneStyle(VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); }

// Numbers start at 1, go up by 1 and begin again under each new parent, so the first section of
// the second chapter is 1 again. The name given here is separate from the key the stream is filed
// under.
pf::Ref<pf::Dictionary> headingStream(const QString& name, const pf::Ref<VXAutotitleFormat>& mainFormat,
                                      const pf::Ref<VXAutotitleFormat>& tocFormat)
{
    return pf::Dictionary::withStringKeys({
        {VXAutotitleStreamName, pf::str(name)},
        {VXAutotitleNumberType, pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0))},
        {VXAutotitleNumberStartAt, pf::num(1)},
        {VXAutotitleNumberIncrement, pf::num(1)},
        {VXAutotitleResetNumberingForParentLevel, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleIncludeInTOC, pf::Ref<pf::Object>(VXBool::yes())},
        {VXAutotitleListSeparatelyInTOC, pf::Ref<pf::Object>(VXBool::no())},
        {VXAutotitleMainFormat, mainFormat},
        {VXAutotitleTOCFormat, tocFormat},
    });
}

} // namespace

// The default style of every kind the sample uses, and the footnote style.
pf::Ref<VXStyleSet> sampleStyleSet()
{
    // Lists are placed by the number of their kind, so the order of these lines does not matter.
    // Kinds not named here keep the list they start with.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = oneStyle(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = oneStyle(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = oneStyle(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = oneStyle(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = oneStyle(VXPageStyle::defaultPageStyle());
    // The note style is put together from the same default character and paragraph styles as the
    // body, so footnote text has no look of its own in this set.
    lists[size_t(VXStyleKind::Note)] = oneStyle(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                                    QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                                                    VXParagraphStyle::defaultParagraphStyle())
                                                    .get());
    lists[size_t(VXStyleKind::Table)] = oneStyle(VXTableStyle::defaultTableStyle().get());
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Sample Styles"), QStringLiteral("tarsin-sample-styles"), VXStyleSetLockingState::lockingStateWithValue(0),
        lists);
}

pf::Ref<VXAutotitleConfiguration> sampleHeadings()
{
    using Element = VXAutotitleFormatElement;
    // The level counts from 0 here, and the section format below names its parent by the same
    // count.
    auto tree = pf::Array::withObjects({VXAutotitleTreeEntryMake(QStringLiteral("chapter"), 0, true),
                                        VXAutotitleTreeEntryMake(QStringLiteral("section"), 1, true)});
    auto chapterNumber = {Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" "))};
    // The third section of chapter 2 reads "2.3 " before its title: the number of level 0, a full
    // stop, its own number and a space. A chapter shows just "2 ".
    auto sectionNumber = {Element::previousLevelNumberWithLevel(0), Element::freeTextElementWithText(QStringLiteral(".")),
                          Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" "))};
    // Builds both formats of a stream from one number, so that the contents entry and the heading
    // cannot differ in it. The entry alone adds a tab and the page number after the title.
    auto withTitle = [](std::initializer_list<pf::Ref<Element>> number, bool pageNumber) {
        auto array = pf::MutableArray::create();
        for (const auto& element : number)
            array->addObject(element);
        array->addObject(Element::titleElement());
        if (pageNumber) {
            array->addObject(Element::tabElement());
            array->addObject(Element::pageNumberElement());
        }
        return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(array.get(), nullptr);
    };
    auto streams = pf::Dictionary::withStringKeys({
        {QStringLiteral("chapter"),
         headingStream(QStringLiteral("Chapter"), withTitle(chapterNumber, false), withTitle(chapterNumber, true))},
        {QStringLiteral("section"),
         headingStream(QStringLiteral("Section"), withTitle(sectionNumber, false), withTitle(sectionNumber, true))},
    });
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Sample Headings"), QStringLiteral("tarsin-sample-headings"), tree.get(), streams.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}
