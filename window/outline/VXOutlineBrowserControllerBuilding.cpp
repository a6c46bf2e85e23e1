// Making the rows of the outline from the map: one pass over its elements,
// without a filter (closed headings hide what lies under them) or with one
// (a match brings its pending headings along, each once).

#include "window/outline/VXOutlineBrowserController.h"

#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXTagSet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/objects/VXBookmark.h"

#include <algorithm>
#include <optional>

namespace {

// Bookmark elements carry a rendering object that points to the bookmark, not the bookmark itself.
// The answer is null when the element holds some other object, so callers must check it.
const VXBookmark* outlineBookmarkOfElement(const VXOutlineElement& element)
{
    auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(element.fObject.get());
    return rendering ? rendering->bookmarkObject() : nullptr;
}

// The working state of one pass over the map. The map is borrowed and must not be null; the model
// may be null, and the autotitle rows then have empty titles. Rows are appended in map order,
// which the binary search in VXOutlineBrowserSection depends on.
struct OutlineRowMaker {
    const VXOutlineMap* map;
    VXTarsinDocumentModel* model;
    bool separate;
    VXOutlineSectionsDictionary sections;

    const VXOutlineElement& at(uint64_t i) const { return map->elements()[i]; }
    bool isStructure(uint64_t i) const { return at(i).fElementType == VXOutlineElementStructure; }

    // Fills in what follows from the element alone. Indent, hasSubnodes and isExpanded depend on
    // the neighbours and on the filter, so the build methods set them afterwards.
    pf::Ref<VXOutlineItem> makeItem(uint64_t i) const
    {
        const VXOutlineElement& element = at(i);
        auto item = VXOutlineItem::create();
        // Row types keep 0 for section headers, so element types move up by one: element type 0
        // becomes row type 1.
        item->type = element.fElementType + 1;
        item->marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(element.marker));
        item->indexInOutlineMap = i;
        item->uniqueID = element.fObjectIdentification;
        if (element.fElementType == VXOutlineElementBookmark) {
            const VXBookmark* bookmark = outlineBookmarkOfElement(element);
            item->object = pf::Ref<pf::Object>(const_cast<VXBookmark*>(bookmark));
            item->title = bookmark ? bookmark->xRefTargetID() : QString();
        } else {
            item->object = element.fObject;
            auto* autotitle = dynamic_cast<const VXAutotitle*>(element.fObject.get());
            item->streamIdentification = autotitle ? autotitle->streamIdentification() : QString();
            item->level = element.fLevel;
            // The caption is looked up by the element's fOriginalIndex, not by i; i is the place
            // in this map and is kept in indexInOutlineMap.
            item->title = model ? model->outlineCaptionForAutotitleMapIndex(element.fOriginalIndex) : QString();
            // The caption ends its text part; the row shows the words alone.
            if (item->title.endsWith(QChar(0x0003)))
                item->title.chop(1);
        }
        return item;
    }

    // Meant for elements that are not headings, when they are listed separately. An element
    // without an autotitle falls into the stream section with an empty identification.
    QString ownSectionOf(uint64_t i) const
    {
        if (at(i).fElementType == VXOutlineElementBookmark)
            return VXOutlineBookmarksSectionID();
        auto* autotitle = dynamic_cast<const VXAutotitle*>(at(i).fObject.get());
        return VXOutlineStreamSectionID(autotitle ? autotitle->streamIdentification() : QString());
    }

    // Looks ahead to the first element that settles the question, so it reads no further than the
    // next heading. It asks the map and not the rows made, so a closed heading still counts as
    // having subnodes.
    bool hasSubnodes(uint64_t i) const
    {
        const uint64_t level = at(i).fLevel;
        for (uint64_t j = i + 1; j < map->count(); ++j) {
            if (!isStructure(j)) {
                if (!separate)
                    return true;
                // Captions and bookmarks have sections of their own here, so they don't count as
                // lying under the heading.
                continue;
            }
            // The next heading decides: after a heading of level 1, one of level 2 is a subnode,
            // while another of level 1 ends the stretch.
            return at(j).fLevel > level;
        }
        return false;
    }

    void add(const QString& section, pf::Ref<VXOutlineItem> item) { sections[section].push_back(std::move(item)); }

    // The filter test is left to the bookmark or autotitle itself, with the marker taken from the
    // map element. An element without such an object never matches.
    bool matches(uint64_t i, const QString& text, const VXTagSet* tags, const pf::Set* markers) const
    {
        VXMarkerType* marker = VXMarkerType::markerTypeWithValue(at(i).marker);
        if (at(i).fElementType == VXOutlineElementBookmark) {
            const VXBookmark* bookmark = outlineBookmarkOfElement(at(i));
            return bookmark && bookmark->evaluateTextFilterTagFilterMarkerFilterMarker(text, tags, markers, marker);
        }
        auto* autotitle = dynamic_cast<const VXAutotitle*>(at(i).fObject.get());
        return autotitle && autotitle->evaluateTextFilterTagFilterMarkerFilterMarker(text, tags, markers, marker);
    }

    void buildUnfiltered()
    {
        uint64_t headingLevel = 0;
        std::optional<uint64_t> collapsedLevel;
        for (uint64_t i = 0; i < map->count(); ++i) {
            const VXOutlineElement& element = at(i);
            if (isStructure(i)) {
                // With a closed heading of level 1, headings of level 2 and 3 are skipped. The
                // next one of level 1 or less gets through and replaces collapsedLevel below.
                if (collapsedLevel && element.fLevel > *collapsedLevel)
                    continue;
                auto item = makeItem(i);
                item->isExpanded = element.fIsOpen;
                item->indentLevel = element.fLevel;
                item->hasSubnodes = hasSubnodes(i);
                add(VXOutlineStructureSectionID(), item);
                headingLevel = element.fLevel;
                collapsedLevel = element.fIsOpen ? std::nullopt : std::optional<uint64_t>(element.fLevel);
            } else if (separate) {
                // collapsedLevel is not looked at here: rows in their own sections stay listed
                // when the heading above them is closed.
                auto item = makeItem(i);
                item->indentLevel = 1;
                add(ownSectionOf(i), item);
            } else if (!collapsedLevel) {
                // Without a closed heading in force, headingLevel is that of the nearest heading
                // above. Under a heading of level 2 the row is indented by 3; before the first
                // heading, by 1.
                auto item = makeItem(i);
                item->indentLevel = headingLevel + 1;
                add(VXOutlineStructureSectionID(), item);
            }
        }
    }

    // Whether headings are open in the map plays no part here. pending holds the headings above
    // the current element that did not match and have no row yet. For A (level 1), B (2) and C (2)
    // where only C matches, C removes B from pending, and the rows are A, C. If D (2) matches
    // next, it is added alone.
    void buildFiltered(const QString& text, const VXTagSet* tags, const pf::Set* markers)
    {
        std::vector<uint64_t> pending;
        pending.reserve(map->maxDepth() + 2);
        uint64_t lastLevel = 0;
        for (uint64_t i = 0; i < map->count(); ++i) {
            const bool structure = isStructure(i);
            if (structure) {
                lastLevel = at(i).fLevel;
                // Headings of the same or a deeper level cannot contain this one. Removing them
                // keeps the levels in pending strictly increasing, so it holds at most one heading
                // per level.
                while (!pending.empty() && at(pending.back()).fLevel >= lastLevel)
                    pending.pop_back();
            }
            if (!matches(i, text, tags, markers)) {
                if (structure)
                    pending.push_back(i);
                continue;
            }
            // A match in a section of its own does not bring its headings along. They stay pending
            // for a later match that goes into the structure section.
            if (!structure && separate) {
                auto item = makeItem(i);
                item->indentLevel = 1;
                add(ownSectionOf(i), item);
                continue;
            }
            // The headings go in before the match, outermost first, which keeps the section in map
            // order.
            for (uint64_t heading : pending) {
                auto item = makeItem(heading);
                item->hasSubnodes = true;
                item->isExpanded = true;
                item->indentLevel = at(heading).fLevel;
                add(VXOutlineStructureSectionID(), item);
            }
            // These headings have their rows now; left in pending, they would be added again with
            // the next match.
            pending.clear();
            auto item = makeItem(i);
            if (structure) {
                item->hasSubnodes = hasSubnodes(i);
                item->isExpanded = item->hasSubnodes;
                item->indentLevel = at(i).fLevel;
            } else {
                // lastLevel follows every heading, matching or not, so the row is indented under
                // the nearest heading above it.
                item->indentLevel = lastLevel + 1;
            }
            add(VXOutlineStructureSectionID(), item);
        }
    }
};

// Filters that are null or empty count as none. Building and isFiltered share this test, so they
// agree on when a filter is in force.
bool outlineFilterIsActive(const QString& text, const VXTagSet* tags, const pf::Set* markers)
{
    return !text.isEmpty() || (tags && tags->tags() && tags->tags()->count() > 0) || (markers && markers->count() > 0);
}

} // namespace

QString VXOutlineStructureSectionID() { return QStringLiteral("%1:").arg(QStringLiteral("0")); }
// The character before the colon sorts the kinds of sections, and the text from position 2 on is
// the stream again. Both parts go into one arg call, so a percent sign in the identification is
// not taken for a place marker.
QString VXOutlineStreamSectionID(const QString& streamIdentification)
{
    return QStringLiteral("%1:%2").arg(QStringLiteral("1"), streamIdentification);
}
QString VXOutlineBookmarksSectionID() { return QStringLiteral("%1:").arg(QStringLiteral("2")); }

VXOutlineSectionsDictionary VXOutlineBrowserController::sectionsDictionaryWithMap(const VXOutlineMap* map,
                                                                                  VXTarsinDocumentModel* model,
                                                                                  bool displayTagsSeparately,
                                                                                  const QString& textFilter,
                                                                                  const VXTagSet* tagFilter,
                                                                                  const pf::Set* markerFilter)
{
    if (!map)
        return {};
    OutlineRowMaker maker{map, model, displayTagsSeparately, {}};
    if (outlineFilterIsActive(textFilter, tagFilter, markerFilter))
        maker.buildFiltered(textFilter, tagFilter, markerFilter);
    else
        maker.buildUnfiltered();
    // The move matters: returning a member of a local object would otherwise copy the whole map.
    return std::move(maker.sections);
}

// A section exists only where at least one row was made, so a filter without matches gives an
// empty list.
std::vector<pf::Ref<VXOutlineBrowserSection>> VXOutlineBrowserController::sectionsWithMap(
    const VXOutlineMap* map, VXTarsinDocumentModel* model, bool displayTagsSeparately,
    const QHash<QString, bool>& auxiliaryDisclosureStates, const QString& textFilter, const VXTagSet* tagFilter,
    const pf::Set* markerFilter)
{
    VXOutlineSectionsDictionary rows =
        sectionsDictionaryWithMap(map, model, displayTagsSeparately, textFilter, tagFilter, markerFilter);
    VXAutotitleConfiguration* configuration = model ? model->autotitleConfiguration() : nullptr;
    QStringList identifiers = rows.keys();
    // Headings come first, then the streams, then the bookmarks. Streams follow the order of the
    // configuration; where that gives no order, the stable sort keeps the alphabetical order of
    // the map's keys.
    std::stable_sort(identifiers.begin(), identifiers.end(), [configuration](const QString& a, const QString& b) {
        if (a.at(0) != b.at(0))
            return a.at(0) < b.at(0);
        if (a.at(0) != QLatin1Char('1') || !configuration)
            return false;
        return configuration->streamIndexForStreamIdentification(a.mid(2))
               < configuration->streamIndexForStreamIdentification(b.mid(2));
    });
    const bool filtered = outlineFilterIsActive(textFilter, tagFilter, markerFilter);
    std::vector<pf::Ref<VXOutlineBrowserSection>> sections;
    for (const QString& identifier : identifiers) {
        QString title;
        if (identifier == VXOutlineStructureSectionID()) {
            title = VXLocalizedString(QStringLiteral("Structure"));
        } else if (identifier == VXOutlineBookmarksSectionID()) {
            title = VXLocalizedString(QStringLiteral("Bookmarks"));
        } else if (configuration) {
            if (VXAutotitleStream* stream = configuration->streamWithIdentification(identifier.mid(2)))
                title = stream->name();
        }
        const auto stored = auxiliaryDisclosureStates.find(identifier);
        // A filter opens all sections, so that no match stays hidden, and leaves the stored states
        // alone. A section without a stored state is open.
        const bool open = filtered || stored == auxiliaryDisclosureStates.end() || stored.value();
        // A closed section is given no rows, because the section counts its visible rows from the
        // subitems alone.
        auto section = VXOutlineBrowserSection::initWithSectionIDSectionTitleSubitems(
            identifier, title, open ? rows.value(identifier) : std::vector<pf::Ref<VXOutlineItem>>{});
        section->setIsOpen(open);
        sections.push_back(section);
    }
    return sections;
}

bool VXOutlineBrowserController::isFiltered() const
{
    return outlineFilterIsActive(textFilter_, tagFilter_.get(), markerFilter_.get());
}
