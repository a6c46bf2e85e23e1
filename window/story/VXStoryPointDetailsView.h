#pragma once
// The line of details under a story point's title in the story points
// list: its importance badge, the names of its characters, the names of
// its locations and its time, each after an icon. A line too wide for its
// row loses words from its longest list of names, one word a step, the cut
// marked with "...", and a list with nothing left to cut leaves the line.
// The badge and the time are never cut.

#include "controls/images/VXControlImage.h"

#include "pf/Dictionary.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXStory;
class VXStoryPoint;

struct VXStoryPointDetailSection {
    // A named image, or the image itself when given.
    QString iconName;
    std::shared_ptr<const VXControlImage> iconImage;
    // None: an icon alone.
    std::optional<QString> string;
    // Never shortened.
    bool locked = false;
    // The string was cut and shows "..." after it.
    bool didReduce = false;
};
using VXStoryPointDetailSections = std::vector<VXStoryPointDetailSection>;

// The sections of the point: importance, characters and locations (only
// those it names whose objects the soup still holds, with a name), time.
VXStoryPointDetailSections VXStoryPointDetailSectionsOf(const VXStoryPoint* point, const VXStory* story);
// The string as drawn: with "..." after a cut one.
QString VXStoryPointDetailSectionText(const VXStoryPointDetailSection& section);
// The width the line takes; the measure gives a string's width.
double VXStoryPointDetailSectionsWidth(const VXStoryPointDetailSections& sections,
                                       const std::function<double(const QString&)>& measure);
// One step shorter; false when nothing could be shortened.
bool VXStoryPointDetailSectionsReduce(VXStoryPointDetailSections& sections);
// Shortens the line until it fits the width or cannot be shortened more.
void VXStoryPointDetailSectionsFit(VXStoryPointDetailSections& sections, double width,
                                   const std::function<double(const QString&)>& measure);
// The system font of 11 points, white when inverted.
pf::Ref<pf::Dictionary> VXStoryPointDetailTextAttributes(bool inverted);
// Short date and short time of the user's locale; seconds since 2001.
QString VXStoryPointTimeString(double time);
// The time as the story point form's date field shows and takes it:
// "2027-01-03 14:30", local time, whatever the locale, so that what is
// typed reads one way only.
QString VXStoryPointTimeFieldString(double time);
// The seconds since 2001 of a date typed in that form (the time of day
// may be left out: midnight); none for text that names no date.
std::optional<double> VXStoryPointTimeFromFieldString(const QString& text);
std::shared_ptr<const VXControlImage> VXStoryPointDetailSectionIcon(const VXStoryPointDetailSection& section, bool dark);
// Along the vertical centre of the rectangle, from its leading edge.
void VXStoryPointDetailSectionsDraw(pf::GraphicsContext& context, const VXStoryPointDetailSections& sections,
                                    bool inverted, bool rtl, pf::Rect rect);

class VXStoryPointDetailsView : public pf::ui::View {
public:
    VXStoryPointDetailsView();
    ~VXStoryPointDetailsView() override;
    static double rowHeight() { return 26; }

    pf::Ref<VXStoryPoint> storyPoint;
    pf::Ref<VXStory> story;

    // From the enclosing table cell.
    bool isRTL() const;
    bool drawSelected() const;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
};
