/*
 * Shows the counts of the front document in a palette surface and keeps the user's counting
 * options in the user defaults. One client at a time is the front one; readStats asks it for the
 * counts, formats them and fills the surface's fields. The options are packed into a cached bit
 * mask, which has to be dropped whenever a stored option may have changed. The surface is made
 * when first needed.
 */
#include "palettes/statistics/VXStatisticsPalette.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "controls/colors/VXInterfaceColors.h"

#include <QLocale>

VXStatisticsPalette& VXStatisticsPalette::sharedPalette()
{
    // Never destroyed: its surface may stand in a palette window until the
    // process ends, after the application that made the widgets.
    static VXStatisticsPalette* palette = new VXStatisticsPalette(pf::UserDefaults::standard());
    return *palette;
}

VXStatisticsPalette::VXStatisticsPalette(pf::UserDefaults* defaults) : defaults_(defaults)
{
    // Registered values are only fallbacks, so a choice the user has stored wins over them.
    defaults_->registerDefaults(pf::Dictionary::withStringKeys({
        {VXStatisticsDoesIncludeBlanksKey, pf::Number::withBool(true)},
        {VXStatisticsDoesIncludeBreaksKey, pf::Number::withBool(true)},
        {VXStatisticsDoesIncludePunctuationKey, pf::Number::withBool(true)},
    }).get());
}

VXStatisticsPalette::~VXStatisticsPalette() = default;

bool VXStatisticsPalette::doesIncludeBlanks() const { return defaults_->boolForKey(VXStatisticsDoesIncludeBlanksKey); }
bool VXStatisticsPalette::doesIncludeBreaks() const { return defaults_->boolForKey(VXStatisticsDoesIncludeBreaksKey); }
bool VXStatisticsPalette::doesIncludePunctuation() const
{
    return defaults_->boolForKey(VXStatisticsDoesIncludePunctuationKey);
}

void VXStatisticsPalette::setDoesIncludeBlanks(bool include) { setOption(VXStatisticsDoesIncludeBlanksKey, include); }
void VXStatisticsPalette::setDoesIncludeBreaks(bool include) { setOption(VXStatisticsDoesIncludeBreaksKey, include); }
void VXStatisticsPalette::setDoesIncludePunctuation(bool include)
{
    setOption(VXStatisticsDoesIncludePunctuationKey, include);
}

void VXStatisticsPalette::setOption(const QString& key, bool include)
{
    // The value is stored and the cache dropped before adjust(), so that options asked for from
    // there on are built from the new setting.
    defaults_->setBoolForKey(include, key);
    cacheOptionsValid_ = false;
    adjust();
}

uint64_t VXStatisticsPalette::statisticsOptions()
{
    if (cacheOptionsValid_)
        return cacheOptions_;
    uint64_t options = 0;
    if (doesIncludeBlanks())
        options |= VXStatisticsIncludeBlanks;
    if (doesIncludeBreaks())
        options |= VXStatisticsIncludeBreaks;
    if (doesIncludePunctuation())
        options |= VXStatisticsIncludePunctuation;
    cacheOptions_ = options;
    cacheOptionsValid_ = true;
    return options;
}

void VXStatisticsPalette::registerFrontClient(VXStatisticsPaletteClient* client)
{
    if (client == frontClient_)
        return;
    frontClient_ = client;
    adjust();
}

void VXStatisticsPalette::resignFrontClient(VXStatisticsPaletteClient* client)
{
    // Clients may hand over in either order: if B registers before A resigns, the late call from A
    // does not clear B.
    if (client != frontClient_)
        return;
    frontClient_ = nullptr;
    adjust();
}

void VXStatisticsPalette::adjustForClient(VXStatisticsPaletteClient* client)
{
    if (client == frontClient_)
        readStats();
}

void VXStatisticsPalette::setActivated(bool activated)
{
    if (activated == paletteActivated_)
        return;
    paletteActivated_ = activated;
    // Makes the next read take the options from the defaults again, even if they were written
    // other than through setOption.
    cacheOptionsValid_ = false;
    adjust();
}

void VXStatisticsPalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    // The options do not depend on this flag, so their cache stays valid; readStats uses it for
    // the colour of the fields.
    paletteEnabled_ = enabled;
    adjust();
}

QString VXStatisticsPalette::countStringWithDocumentCountSelectionCount(uint64_t documentCount,
                                                                       uint64_t selectionCount) const
{
    // Grouped as the user's locale writes numbers; zero is "0".
    const QLocale locale;
    const QString document = locale.toString(qulonglong(documentCount));
    // In an English locale 1234 with a selection of 56 reads "1,234 (56)"; without a selection the
    // brackets are left out.
    if (selectionCount == 0)
        return document;
    return QStringLiteral("%1 (%2)").arg(document, locale.toString(qulonglong(selectionCount)));
}

void VXStatisticsPalette::readStats()
{
    // An inactive palette asks for no counts and leaves its fields as they are; setActivated calls
    // adjust() on the way back.
    if (!paletteActivated_)
        return;
    VXDocumentStatistics counts;
    bool enabled = false;
    // Without a front client the fields are still rewritten, from the counts as constructed, and
    // take the disabled colour whatever paletteEnabled_ says.
    if (frontClient_) {
        frontClient_->collectDocumentStatisticsOptions(&counts, statisticsOptions());
        enabled = paletteEnabled_;
    }
    auto show = [this](VXStatisticsField& field, uint64_t document, uint64_t selection) {
        field.setStringValue(countStringWithDocumentCountSelectionCount(document, selection));
    };
    show(general_characters(), counts.characters, counts.selectionCharacters);
    show(general_words(), counts.words, counts.selectionWords);
    show(general_paragraphs(), counts.paragraphs, counts.selectionParagraphs);
    // From here on 0 is passed as the selection, which shows the plain count without brackets.
    show(general_lines(), counts.lines, 0);
    show(notes_noteCount(), counts.noteCount, 0);
    show(notes_characters(), counts.noteCharacters, 0);
    show(notes_words(), counts.noteWords, 0);
    show(more_tables(), counts.tables, 0);
    show(more_images(), counts.images, 0);
    show(more_citations(), counts.citations, 0);
    show(more_hyperlinks(), counts.hyperlinks, 0);
    show(more_autotitles(), counts.autotitles, 0);
    const VXFColor color = VXFColor_ControlLabel(false, false, pf::ui::Appearance::isDark(), !enabled);
    // field() makes the surface if need be, so surface_ is set by the time fieldsChanged() is
    // called.
    for (int which = 0; which < VXStatisticsSurface::FieldCount; ++which)
        field(VXStatisticsSurface::Field(which)).setTextColor(color);
    surface_->fieldsChanged();
}

VXStatisticsSurface* VXStatisticsPalette::paletteSurface()
{
    // A later call returns the same surface as it stands; the palette keeps ownership of it.
    if (!surface_) {
        loadSurface();
        adjust();
    }
    return surface_.get();
}

VXStatisticsField& VXStatisticsPalette::field(VXStatisticsSurface::Field which)
{
    // Lets the fields be written before anything has asked for paletteSurface().
    loadSurface();
    return surface_->field(which);
}

void VXStatisticsPalette::loadSurface()
{
    if (!surface_)
        surface_ = std::make_unique<VXStatisticsSurface>();
}

QString VXStatisticsPalette::paletteTitle() const { return VXLocalizedString("Statistics"); }

std::vector<pf::ui::View*> VXStatisticsPalette::paletteSurfaces() { return {paletteSurface()}; }
