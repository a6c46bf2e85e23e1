/*
 * Answers two things about tracked changes for pages drawn for print: the colour of an author's
 * changes, and the ranges of a text that get a bar in the margin. The constructor settles from the
 * display mode whether anything is marked up, and both answers are empty when nothing is. markPage
 * hands this object to the page, which asks back for the ranges of the texts it shows; those texts
 * come through textOfPart_.
 */
#include "rendering/page/VXChangeMarks.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "document/model/VXExportSource.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "structures/changes/VXChangeAuthor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include <algorithm>
#include <utility>

// A null mode marks nothing up. The configuration is held as a bare pointer, so it must outlive
// this object.
VXChangeMarks::VXChangeMarks(const VXTrackChangesDisplayMode* mode, const pf::Array* authors, TextOfPart textOfPart,
                             const VXAutotitleConfiguration* configuration)
    : marksUp_(mode && (mode->value() == 1 || mode->value() == 3)),
      authors_(const_cast<pf::Array*>(authors)),
      textOfPart_(std::move(textOfPart)),
      configuration_(configuration)
{
}

VXChangeMarks VXChangeMarks::ofExportSource(VXExportSource& source)
{
    const pf::AttributedString* main = source.documentAttributedString();
    // The function keeps a bare pointer to the main text, which must live as long as ranges are
    // asked for.
    return VXChangeMarks(source.trackChangesDisplayMode(), source.exportChangeAuthors(),
                         [main](const VXDocumentPart* part) -> pf::Ref<pf::AttributedString> {
                             return part && part->isMainColumn() ? const_cast<pf::AttributedString*>(main) : nullptr;
                         },
                         source.autotitleConfiguration());
}

std::optional<int> VXChangeMarks::colorValueForChangeAuthorID(uint64_t authorID) const
{
    if (!marksUp_)
        return std::nullopt;
    for (uint64_t i = 0; authors_ && i < authors_->count(); ++i) {
        auto* author = pf::as<VXChangeAuthor>(authors_->objectAtIndex(i));
        if (!author || author->authorID() != authorID)
            continue;
        if (!author->markupVisible())
            return std::nullopt;
        return author->color() ? author->color()->value() : 0;
    }
    // A change whose author the list does not name is still a change.
    return 0;
}

void VXChangeMarks::markPage(VXRenderedPage* page)
{
    auto* drawn = dynamic_cast<VXRenderedPageImp*>(page);
    if (!drawn)
        return;
    if (marksUp_)
        drawn->renderRevisionMarks(this);
    else
        drawn->clearRevisionMarks();
}

std::vector<VXStrikeRevisionMarkRange>
VXChangeMarks::revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range)
{
    if (!marksUp_ || !range || !range->isPlain() || !textOfPart_)
        return {};
    const pf::Ref<pf::AttributedString> text = textOfPart_(range->documentPart());
    if (!text)
        return {};
    const pf::Range fine = range->fineRange();
    if (fine.location > text->length())
        return {};
    // The check above keeps this unsigned subtraction from wrapping. In a text of 100 characters,
    // {90, 30} is cut to {90, 10}, {100, 5} becomes empty, and a start at 101 has already been
    // turned away.
    const pf::Range within{fine.location, std::min<uint64_t>(fine.length, text->length() - fine.location)};
    std::vector<VXStrikeRevisionMarkRange> ranges;
    for (const pf::Ref<VXRevisionMarkRange>& mark :
         collectRevisionMarkRangesInRangeAutotitleConfiguration(text.get(), within, configuration_))
        if (mark)
            ranges.push_back({mark->textLocationRange(), mark->strong()});
    return ranges;
}
