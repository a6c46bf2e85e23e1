/*
 * Turns a story point into a row of icon and text sections, shortens that row to a width and draws
 * it in either direction. The view rebuilds the sections at each draw, fits them with a measure
 * based on the drawing attributes, then draws them, so no shortened text is kept between draws.
 * Measuring and drawing must add up the same icon widths, gaps and cut marks, or a line that was
 * found to fit would run past its edge. The time functions here also serve the edit form, whose
 * date field needs a text that can be read back.
 */
#include "window/story/VXStoryPointDetailsView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "text/ranges/VXWordRanges.h"
#include "unicode/database/VXUDB.h"

#include "pf/AttributedString.h"
#include "pf/String.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace {

constexpr double kIconGap = 6;
constexpr double kSectionGap = 9;
const QString kReduced = QStringLiteral("...");
constexpr qsizetype kLongestShownList = 1000;

// The names of the soup's objects under the keys, in the keys' order.
QString namesOfKeys(const pf::Array* keys, const VXStory* story)
{
    // Passes over keys that are no strings, keys whose object is gone or is no story element, and
    // elements without a name. Without a story or a soup the result is an empty string.
    QStringList names;
    VXSoup* soup = story ? story->soup() : nullptr;
    for (uint64_t i = 0; soup && keys && i < keys->count(); ++i) {
        const auto* key = dynamic_cast<const pf::String*>(keys->objectAtIndex(i));
        pf::Ref<VXSoupModelObject> object = key ? soup->modelObjectForKey(key->value()) : nullptr;
        const auto* element = dynamic_cast<const VXStoryElement*>(object.get());
        if (element && !element->name().isEmpty())
            names << element->name();
    }
    return names.join(QStringLiteral(", "));
}

// Digits, letters of every script, the ampersand, ideographs and the object
// replacement character may begin a cut; spaces, punctuation, brackets,
// quotes, marks and soft hyphens may not.
bool beginsCut(int32_t role)
{
    switch (role) {
    case VXWordBreakDigit:
    case VXWordBreakHebrew:
    case VXWordBreakGreek:
    case VXWordBreakCyrillic:
    case VXWordBreakArabicIndicDigit:
    case VXWordBreakLetter:
    case VXWordBreakAmpersand:
    case VXWordBreakIdeograph:
    case VXWordBreakObjectReplacement:
        return true;
    default:
        return false;
    }
}

} // namespace

VXStoryPointDetailSections VXStoryPointDetailSectionsOf(const VXStoryPoint* point, const VXStory* story)
{
    VXStoryPointDetailSections sections;
    // No point gives no sections, so the view draws nothing.
    if (!point)
        return sections;
    VXStoryPointDetailSection importance;
    importance.iconImage = VXImportanceImageWithLevel(point->importance(), storyPointDetailsColor());
    importance.locked = true;
    sections.push_back(importance);
    const struct {
        const pf::Array* keys;
        const char* icon;
    } lists[] = {{point->storyCharacters(), "icon_16_story_character"}, {point->storyLocations(), "icon_16_story_location"}};
    for (const auto& list : lists) {
        if (!list.keys || list.keys->count() == 0)
            continue;
        VXStoryPointDetailSection names;
        names.iconName = QString::fromLatin1(list.icon);
        // The string is set even when no key gave a name. An empty string is not the same as none:
        // it still takes the gap after the icon and can be removed by the reduce step.
        names.string = namesOfKeys(list.keys, story);
        sections.push_back(names);
    }
    VXStoryPointDetailSection time;
    time.iconName = QStringLiteral("icon_16_time");
    time.string = VXStoryPointTimeString(point->time());
    time.locked = true;
    sections.push_back(time);
    return sections;
}

QString VXStoryPointDetailSectionText(const VXStoryPointDetailSection& section)
{
    if (!section.string)
        return QString();
    return section.didReduce ? *section.string + kReduced : *section.string;
}

std::shared_ptr<const VXControlImage> VXStoryPointDetailSectionIcon(const VXStoryPointDetailSection& section, bool dark)
{
    // A ready image wins over the name and is the same in light and dark; only named icons have a
    // dark variant.
    if (section.iconImage)
        return section.iconImage;
    return VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(section.iconName) : section.iconName);
}

double VXStoryPointDetailSectionsWidth(const VXStoryPointDetailSections& sections,
                                       const std::function<double(const QString&)>& measure)
{
    // With a badge 20 wide, then a time icon 16 wide with a text of 50, the sum is 20 + 9 + 16 + 6
    // + 50 = 101. No section gap follows the last section.
    double width = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (const auto icon = VXStoryPointDetailSectionIcon(sections[i], false))
            width += icon->size().width;
        // Measures the text with its cut mark, so a shortened section pays for its dots too.
        if (sections[i].string)
            width += kIconGap + measure(VXStoryPointDetailSectionText(sections[i]));
        if (i + 1 < sections.size())
            width += kSectionGap;
    }
    return width;
}

bool VXStoryPointDetailSectionsReduce(VXStoryPointDetailSections& sections)
{
    // The unlocked list with the most parts between commas; the first of
    // equals.
    size_t chosen = sections.size();
    qsizetype mostParts = -1;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].locked || !sections[i].string)
            continue;
        // An empty string counts as one part, so it can still be chosen and then removed.
        const qsizetype parts = sections[i].string->count(u',') + 1;
        if (parts > mostParts) {
            mostParts = parts;
            chosen = i;
        }
    }
    if (chosen == sections.size())
        return false;
    QString& string = *sections[chosen].string;
    const VXTextView text(string);
    // Starts at the last word and walks back to the nearest one that may begin a cut. "Anna, Bob"
    // is cut before "Bob" and leaves "Anna, ", shown as "Anna, ...". On the next call the walk
    // passes the space and the comma and reaches "Anna" at 0, which ends the loop.
    uint64_t start = string.isEmpty() ? 0 : getWordRangeAtOffsetExcludeEOT(text, uint64_t(string.size()) - 1, false).location;
    while (start > 0) {
        if (beginsCut(VXWordBreakRoleAtOffset(text, start))) {
            string.truncate(qsizetype(start));
            sections[chosen].didReduce = true;
            return true;
        }
        const uint64_t previous = getWordRangeAtOffsetExcludeEOT(text, start - 1, false).location;
        // A word range that does not move back ends the walk.
        start = previous < start ? previous : 0;
    }
    // No cut was found after the first word, so the whole section goes, icon included, rather than
    // a bare "..." staying behind.
    sections.erase(sections.begin() + std::ptrdiff_t(chosen));
    return true;
}

void VXStoryPointDetailSectionsFit(VXStoryPointDetailSections& sections, double width,
                                   const std::function<double(const QString&)>& measure)
{
    // No row shows this many characters of a list: a longer one is cut at
    // once at a word before it, so that shortening word by word takes a
    // bounded number of steps, each measuring a bounded string.
    for (VXStoryPointDetailSection& section : sections) {
        if (section.locked || !section.string || section.string->size() <= kLongestShownList)
            continue;
        QString& string = *section.string;
        const VXTextView text(string);
        // If the word at offset 1000 starts at 996, the list is cut to 996 characters. If a single
        // word runs from the start, there is no word edge to use and the cut falls at 1000.
        const uint64_t start = getWordRangeAtOffsetExcludeEOT(text, uint64_t(kLongestShownList), false).location;
        string.truncate(qsizetype(start > 0 ? start : kLongestShownList));
        section.didReduce = true;
    }
    // The loop ends because each successful step takes at least one character or one section away.
    // Once only locked or textless sections are left the step fails, and the line may stay wider
    // than the row.
    while (VXStoryPointDetailSectionsWidth(sections, measure) > width)
        if (!VXStoryPointDetailSectionsReduce(sections))
            return;
}

pf::Ref<pf::Dictionary> VXStoryPointDetailTextAttributes(bool inverted)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::systemFont()), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(11), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(inverted ? VXColor::whiteColor()
                                                             : VXColor::colorWithFColor(storyPointDetailsColor())),
                                kCharacterColorKey);
    return attributes;
}

QString VXStoryPointTimeString(double time)
{
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Beyond what a date can hold the reference date stands in.
    const double bounded = std::isfinite(time) && std::abs(time) < 1e13 ? time : 0;
    // The bound of 1e13 seconds gives at most 1e16 milliseconds, which fits a qint64. Converting
    // NaN, an infinity or a much larger number to an integer would be undefined.
    const QDateTime when = referenceDate.addMSecs(qint64(bounded * 1000)).toLocalTime();
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(when.time(), QLocale::ShortFormat);
}

namespace {

// Shared by the two field functions below, so that reading a text undoes exactly what writing it
// did.
const QDateTime& storyReferenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// Has no seconds, so a time that passes through the field text loses them; typedTime in the edit
// controller makes up for this.
const QString kStoryTimeFieldFormat = QStringLiteral("yyyy-MM-dd HH:mm");

} // namespace

QString VXStoryPointTimeFieldString(double time)
{
    const double bounded = std::isfinite(time) && std::abs(time) < 1e13 ? time : 0;
    // Where local time is UTC, 90 seconds gives "2001-01-01 00:01".
    return storyReferenceDate().addMSecs(qint64(bounded * 1000)).toLocalTime().toString(kStoryTimeFieldFormat);
}

std::optional<double> VXStoryPointTimeFromFieldString(const QString& text)
{
    // Spaces at the ends are dropped and runs of them become one, so a date and a time typed with
    // two spaces between them still read.
    const QString typed = text.simplified();
    QDateTime when = QDateTime::fromString(typed, kStoryTimeFieldFormat);
    // The second try takes a date alone. Where local time is UTC, "2001-01-02" gives 86400.
    if (!when.isValid())
        when = QDateTime(QDate::fromString(typed, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    // Years the reader writes with four digits; earlier or later ones are
    // no dates a story names.
    if (!when.isValid() || when.date().year() < 1 || when.date().year() > 9999)
        return std::nullopt;
    // Counts between two instants, so the local time typed and the UTC reference need no
    // conversion here.
    return double(storyReferenceDate().msecsTo(when)) / 1000.0;
}

void VXStoryPointDetailSectionsDraw(pf::GraphicsContext& context, const VXStoryPointDetailSections& sections,
                                    bool inverted, bool rtl, pf::Rect rect)
{
    const double middle = pf::midY(rect);
    const auto attributes = VXStoryPointDetailTextAttributes(inverted);
    // The pen is the edge where the next piece begins. From right to left, with the right edge at
    // 200, an icon 16 wide is drawn at 184 and a text of 50 at 184 - 6 - 50 = 128; after the
    // section gap the pen stands at 119.
    double pen = rtl ? pf::maxX(rect) : rect.origin.x;
    for (const VXStoryPointDetailSection& section : sections) {
        if (const auto icon = VXStoryPointDetailSectionIcon(section, inverted)) {
            const pf::Size size = icon->size();
            // Rectangles are given by their left edge, so from right to left the pen moves before
            // the icon is drawn, and otherwise after it.
            if (rtl)
                pen -= size.width;
            icon->drawInRect(context, pf::makeRect(pen, middle - size.height / 2, size.width, size.height));
            if (!rtl)
                pen += size.width;
        }
        if (section.string) {
            const QString shown = VXStoryPointDetailSectionText(section);
            const pf::Size size = sizeAsTarsinStringWithAttributes(shown, attributes.get());
            const double x = rtl ? pen - kIconGap - size.width : pen + kIconGap;
            // The rectangle is one unit wider than the measured text, but the pen moves by the
            // measured width and so stays in step with VXStoryPointDetailSectionsWidth.
            drawAsTarsinStringInRectContextAttributes(shown, pf::makeRect(x, middle - size.height / 2, size.width + 1, size.height),
                                                      &context, attributes.get());
            pen = rtl ? x : x + size.width;
        }
        pen += rtl ? -kSectionGap : kSectionGap;
    }
}

VXStoryPointDetailsView::VXStoryPointDetailsView() { setFrame(pf::makeRect(0, 0, 20, rowHeight())); }

VXStoryPointDetailsView::~VXStoryPointDetailsView() = default;

bool VXStoryPointDetailsView::isRTL() const
{
    // Looked up at each call, so a view moved to another cell follows that cell. Outside a cell
    // the line runs from left to right.
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXStoryPointDetailsView*>(this));
    return cell && cell->isRTL();
}

bool VXStoryPointDetailsView::drawSelected() const
{
    const VXNewTableViewCellView* cell = enclosingTableViewCellView(const_cast<VXStoryPointDetailsView*>(this));
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

void VXStoryPointDetailsView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool inverted = drawSelected() || pf::ui::Appearance::isDark();
    // storyPoint and story are plain public fields, so whoever changes them must also ask for a
    // redraw.
    VXStoryPointDetailSections sections = VXStoryPointDetailSectionsOf(storyPoint.get(), story.get());
    // The inverted attributes differ in colour alone, so widths measured with these hold for both.
    const auto attributes = VXStoryPointDetailTextAttributes(false);
    VXStoryPointDetailSectionsFit(sections, bounds().size.width, [&](const QString& string) {
        return sizeAsTarsinStringWithAttributes(string, attributes.get()).width;
    });
    VXStoryPointDetailSectionsDraw(context, sections, inverted, isRTL(), bounds());
}
