/*
 * Turns the rows of an outline map into PDF outline entries, in one pass or two. With the tag
 * streams apart, a first pass finds the groups that have a place to open and writes their own
 * entries, because a child needs its parent's entry number; the second pass writes the rows
 * themselves. Headings nest through a stack of those still open, and other rows go under the
 * innermost open heading or under their group's entry. The number 0 means the top level when
 * passed as a parent, and an entry not made when it is returned.
 */
#include "rendering/page/VXPDFOutlineWriter.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// A heading already written, with the number its children pass as their parent. Levels on the
// stack rise strictly from bottom to top, since headings of the same or a greater level are popped
// before a push.
struct OpenHeading {
    uint64_t level;
    int entry;
};

// Answers an empty string when the row's object is not of the kind its type calls for. The first
// pass skips such a row; the second still offers it to the context and logs it if no entry comes
// back.
QString destinationOfElement(const VXOutlineElement& element)
{
    if (element.fElementType == VXOutlineElementBookmark) {
        auto* target = dynamic_cast<VXXRefTargetRendering*>(element.fObject.get());
        return target ? target->xRefTargetID() : QString();
    }
    auto* autotitle = dynamic_cast<VXAutotitle*>(element.fObject.get());
    return autotitle ? autotitle->uniqueIdentification() : QString();
}

QString titleOfElement(const VXOutlineElement& element, const VXAutotitleMap* autotitles,
                       VXTextVariableProvider* variableProvider)
{
    if (element.fElementType == VXOutlineElementBookmark)
        return destinationOfElement(element);   // a bookmark is shown by its name
    return autotitles ? autotitles->getOutlineCpationForMapLocation(element.fOriginalIndex, variableProvider)
                      : QString();
}

// The stream of a caption entry; empty for a bookmark.
QString streamOfElement(const VXOutlineElement& element)
{
    auto* autotitle = dynamic_cast<VXAutotitle*>(element.fObject.get());
    return autotitle ? autotitle->streamIdentification() : QString();
}

// The key of an entry's group: its caption stream's, or the bookmarks'.
QString groupKeyOfElement(const VXOutlineElement& element)
{
    // The prefix keeps a caption stream that happens to be called "bookmarks" from sharing the
    // bookmarks' group.
    return element.fElementType == VXOutlineElementBookmark ? QStringLiteral("bookmarks")
                                                            : QStringLiteral("caption:") + streamOfElement(element);
}

// One group of entries apart from the headings: a caption stream's, or the
// bookmarks' (no stream).
struct TagGroup {
    QString stream;
    bool bookmarks = false;
    uint64_t order = 0;               // the stream's place in the configuration
    QString firstDestination;         // what the group's own entry opens
    int entry = 0;
};

} // namespace

QString VXPDFOutlineWriter::entryTitle(const QString& caption)
{
    // A tab between number and title reads as a space.
    QString title = caption;
    // A caption of "1.2", a tab, "Scope" and a line feed becomes "1.2 Scope": both control
    // characters turn into spaces, and simplified() then drops the one at the end.
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return title.simplified();
}

int VXPDFOutlineWriter::writeOutlineToContext(const VXOutlineMap* outline, const VXAutotitleMap* autotitles,
                                              VXTextVariableProvider* variableProvider, bool includeBookmarks,
                                              pf::GraphicsContext* context, bool separateTagStreams)
{
    if (!outline || !context || !context->isPDF())
        return 0;
    int written = 0;
    // With the tag streams apart, the groups' own entries come first: the
    // headings' root, then one per caption stream in the streams' order,
    // then the bookmarks'.
    int structureRoot = 0;
    // Maps a group's key to its index in groups. The indexes must stay valid for the second pass,
    // so groups is only appended to and never reordered.
    std::map<QString, size_t> groupOfKey;
    std::vector<TagGroup> groups;
    if (separateTagStreams) {
        QString firstHeading;
        VXAutotitleConfiguration* configuration = autotitles ? autotitles->autotitleConfiguration() : nullptr;
        for (const VXOutlineElement& element : outline->elements()) {
            const QString destination = destinationOfElement(element);
            // A row without a destination cannot lend one to its group's entry. A group made up of
            // such rows gets no entry at all, and its rows fall back to the top level in the
            // second pass.
            if (destination.isEmpty() || (element.fElementType == VXOutlineElementBookmark && !includeBookmarks))
                continue;
            if (element.fElementType == VXOutlineElementStructure) {
                if (firstHeading.isEmpty())
                    firstHeading = destination;
                continue;
            }
            const bool bookmark = element.fElementType == VXOutlineElementBookmark;
            const QString stream = bookmark ? QString() : streamOfElement(element);
            if (groupOfKey.count(groupKeyOfElement(element)))
                continue;
            TagGroup group;
            group.stream = stream;
            group.bookmarks = bookmark;
            // Without a configuration all streams share the highest place, and the stable sort
            // then leaves them in the order the outline first names them.
            group.order = bookmark || !configuration ? UINT64_MAX : configuration->streamIndexForStreamIdentification(stream);
            group.firstDestination = destination;
            groupOfKey[groupKeyOfElement(element)] = groups.size();
            groups.push_back(group);
        }
        // Sorts indexes rather than the groups themselves. If the outline first shows a stream
        // with place 1, then a bookmark, then a stream with place 0, order becomes 2, 0, 1.
        std::vector<size_t> order(groups.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The bookmarks last; streams the configuration does not know before them, as they come.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (groups[a].bookmarks != groups[b].bookmarks)
                return groups[b].bookmarks;
            return groups[a].order < groups[b].order;
        });
        // Without a heading that has a destination no "Structure" entry is made, and structureRoot
        // stays at 0, the top level.
        if (!firstHeading.isEmpty())
            structureRoot = context->addPDFOutlineEntry(0, VXLocalizedString("Structure"), firstHeading, true);
        for (size_t index : order) {
            TagGroup& group = groups[index];
            QString title = VXLocalizedString("Bookmarks");
            if (!group.bookmarks) {
                VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(group.stream) : nullptr;
                title = stream && !stream->name().isEmpty() ? stream->name() : group.stream;
            }
            group.entry = context->addPDFOutlineEntry(0, title, group.firstDestination, true);
        }
    }
    std::vector<OpenHeading> open;   // the headings the next entry may nest in, outermost first
    for (const VXOutlineElement& element : outline->elements()) {
        if (element.fElementType == VXOutlineElementBookmark && !includeBookmarks)
            continue;
        const bool heading = element.fElementType == VXOutlineElementStructure;
        // Closes the headings the new one cannot nest in. For levels 1, 2, 3, 2 the last heading
        // pops the 3 and the first 2, and goes under the 1. A skipped level does no harm: a 3
        // straight after a 1 nests in the 1.
        if (heading)
            while (!open.empty() && open.back().level >= element.fLevel)
                open.pop_back();
        int parent = open.empty() ? structureRoot : open.back().entry;
        if (separateTagStreams && !heading) {
            const auto group = groupOfKey.find(groupKeyOfElement(element));
            parent = group == groupOfKey.end() ? 0 : groups[group->second].entry;
        }
        const QString title = entryTitle(titleOfElement(element, autotitles, variableProvider));
        const QString destination = destinationOfElement(element);
        const int entry = context->addPDFOutlineEntry(parent, title, destination, element.fIsOpen);
        if (entry == 0) {
            VXLog_imp(2, "VXPDFOutlineWriter: outline row %llu has no title or destination and is left out",
                      static_cast<unsigned long long>(element.fOriginalIndex));
            continue;
        }
        // Only the outline's rows are counted, not the group entries written before them. A
        // heading that was left out is not pushed either, so in levels 1, 2, 3 with the 2 left
        // out, the 3 goes under the 1.
        ++written;
        if (heading)
            open.push_back({element.fLevel, entry});
    }
    return written;
}
