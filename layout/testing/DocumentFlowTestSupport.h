#pragma once
// A whole document flowed the way the document model flows it: through the
// registered layout's factories (line cache from the previous pages and the
// damage, line provider, column provider, engine) over one page map that
// keeps its pages across flows. Also a comparable description of planned
// pages, line by line and note frame by note frame, for the tests that
// compare flows and the benchmark that reports them.
//
// The caller installs an edit delegate before making a text model.

#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/testing/ProviderTestSupport.h"
#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "strikes/lines/VXLineStrike.h"

#include "pf/Array.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace flowtest {

// What one flow left behind.
struct FlowResult {
    pf::Ref<pf::Array> pages;
    uint64_t reusedLines = 0;   // taken from the previous flow's pages
};

class DocumentFlow {
public:
    explicit DocumentFlow(pf::Size paper)
    {
        VXTarsinFlowLayout::registerShared();
        map_ = VXPageMapImp::create();
        map_->setPaperSizeBindingDirection(paper, VXParagraphDirection::leftToRight());
    }

    // Makes the text model of the text (outside any flow it is timed in).
    void setText(const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreams)
    {
        noteStreams_ = noteStreams;
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, noteStreams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }

    // One flow of the text set last. With the damage of the edits since the
    // last flow, that flow's lines are offered again; without, every line is
    // set anew.
    FlowResult flow(const VXTextModelDemage* damage = nullptr)
    {
        const VXTarsinFlowLayout* layout = VXTarsinFlowLayout::sharedInstance();
        if (damage)
            map_->applyDemage(*damage);
        pf::Ref<VXLineCache> cache = damage && pages_ ? layout->makeLineCache(pages_.get(), *damage, nullptr) : nullptr;
        VXLineProviderParameters lineParameters;
        lineParameters.text = model_->text();
        lineParameters.lineCache = cache.get();
        lineParameters.noteStreams = noteStreams_.get();
        pf::Ref<VXLineProvider> lines = layout->makeLineProvider(lineParameters);
        VXColumnProviderParameters columnParameters;
        columnParameters.textModel = model_.get();
        columnParameters.pageMap = map_.get();
        pf::Ref<VXColumnProvider> columns = layout->makeColumnProvider(columnParameters);
        VXLayoutEngineParameters engineParameters;
        engineParameters.lineProvider = lines.get();
        engineParameters.columnProvider = columns.get();
        engineParameters.noteStreams = noteStreams_.get();
        layout->makeLayoutEngine(engineParameters)->runLayout(nullptr);
        pages_ = pf::Ref<pf::Array>(columns->plannedPages());
        if (!pages_)
            pages_ = pf::Array::create();
        // As the document's pass after the flow does: each page works out
        // what a later flow keeping it asks of it while its model is its own.
        for (const pf::Ref<pf::Object>& page : pages_->objects())
            if (auto* planned = dynamic_cast<VXPlannedPageImp*>(page.get()))
                planned->keptPageSummary();
        auto* imp = dynamic_cast<VXLineCacheImp*>(cache.get());
        return {pages_, imp ? imp->reusedLineCount() : 0};
    }

    const pf::Array* pages() const { return pages_.get(); }
    VXPageMapImp* pageMap() const { return map_.get(); }

private:
    pf::Ref<VXPageMapImp> map_;
    pf::Ref<VXEditableTextModel> model_;
    pf::Ref<VXNoteStreamContainer> noteStreams_;
    pf::Ref<pf::Array> pages_;
};

inline VXPlannedPageImp* pageAt(const pf::Array* pages, uint64_t index)
{
    return static_cast<VXPlannedPageImp*>(pages->objectAtIndex(index));
}

// The page's columns, flachta by flachta.
inline std::vector<VXPlannedColumn*> columnsOf(const VXPlannedPageImp* page)
{
    std::vector<VXPlannedColumn*> out;
    for (const pf::Ref<pf::Object>& f : *page->flachtas())
        for (const pf::Ref<pf::Object>& c : *static_cast<VXPlannedFlachta*>(f.get())->columns())
            out.push_back(static_cast<VXPlannedColumn*>(c.get()));
    return out;
}

inline std::vector<VXLineStrike*> mainLinesOf(const VXPlannedColumn* column)
{
    std::vector<VXLineStrike*> out;
    if (pf::Array* lines = column->mainFrameLines())
        for (const pf::Ref<pf::Object>& line : *lines)
            out.push_back(static_cast<VXLineStrike*>(line.get()));
    return out;
}

inline std::vector<VXPlannedNoteFrame*> noteFramesOf(const VXPlannedColumn* column)
{
    std::vector<VXPlannedNoteFrame*> out;
    if (pf::Array* frames = column->plannedNoteFrames())
        for (const pf::Ref<pf::Object>& frame : *frames)
            out.push_back(static_cast<VXPlannedNoteFrame*>(frame.get()));
    return out;
}

inline QString rectText(pf::Rect rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.origin.x, 0, 'f', 2)
        .arg(rect.origin.y, 0, 'f', 2)
        .arg(rect.size.width, 0, 'f', 2)
        .arg(rect.size.height, 0, 'f', 2);
}

// Everything a flow decided about one page: its number and blankness, its
// model's place (index, range, where the next page starts, content area), its
// floating elements, and for each column where it starts, the objects its
// text wraps around, how far it is filled, each main line as
// set (glyphs and positions, the texts string glyphs show, and the number
// of each note reference) and
// each note frame's note and line count.
inline QString describePage(const VXPlannedPageImp* page)
{
    const VXNewPageModel* model = page->pageModel();
    const pf::Rect content = page->contentBounds();
    QString out = QStringLiteral("page %1%2 @%3+%4 index %5 range @%6 next @%7 content %8,%9 %10x%11\n")
                      .arg(page->pageNumber())
                      .arg(page->isBlank() ? QStringLiteral(" blank") : QString())
                      .arg(page->logicalOffset())
                      .arg(page->logicalLength())
                      .arg(model->pageIndex())
                      .arg(model->pageRangeStart())
                      .arg(model->nextPageLogicalOffset())
                      .arg(content.origin.x)
                      .arg(content.origin.y)
                      .arg(content.size.width)
                      .arg(content.size.height);
    if (const pf::Array* floating = model->plannedFloatingElements())
        for (const pf::Ref<pf::Object>& object : *floating)
            if (const VXFloatingElement* element = static_cast<VXPlannedFloatingElement*>(object.get())->elementModel())
                out += QStringLiteral(" floating %1 %2\n").arg(element->identification(), rectText(element->frame()));
    for (const VXPlannedColumn* column : columnsOf(page)) {
        const VXColumnStatus status = column->columnStatus();
        out += QStringLiteral(" column @%1+%2 advance %3 notes %4\n")
                   .arg(column->logicalOffset())
                   .arg(column->logicalLength())
                   .arg(status.fAdvance, 0, 'f', 2)
                   .arg(status.fNoteAdvance, 0, 'f', 2);
        // Objects the text wraps around: the text offset each stands at,
        // and where it was placed in the column.
        if (const VXWrappableInlinesContainer* wrapped = column->wrappableInlines(); wrapped && wrapped->hasInlines())
            for (const pf::Ref<pf::Object>& object : *wrapped->inlines())
                if (auto* element = dynamic_cast<VXWrapableInlineElement*>(object.get()))
                    out += QStringLiteral("  wrapped @%1 %2\n")
                               .arg(element->lineOffset() + element->offsetInLine())
                               .arg(rectText(element->flippedFrame()));
        for (const VXLineStrike* line : mainLinesOf(column)) {
            out += QStringLiteral("  ") + providertest::summaryOf(line, true);
            // The number each reference was set with.
            const pf::Array* references = line->lineNotes();
            for (uint64_t r = 0; references && r < references->count(); ++r) {
                uint64_t index = 0;
                const bool numbered = VXNoteIndexOfReference(references->objectAtIndex(r), &index);
                const VXNote* note = VXNoteOfReference(references->objectAtIndex(r));
                out += QStringLiteral(" note %1#%2").arg(note ? note->runtimeID() : 0).arg(numbered ? qint64(index) : -1);
            }
            out += QChar(u'\n');
        }
        for (const VXPlannedNoteFrame* frame : noteFramesOf(column))
            out += QStringLiteral("  note %1 lines %2 height %3\n")
                       .arg(frame->note() ? frame->note()->runtimeID() : 0)
                       .arg(frame->countLines())
                       .arg(frame->totalHeight(), 0, 'f', 2);
    }
    return out;
}

inline QString describePages(const pf::Array* pages)
{
    QString out;
    for (uint64_t i = 0; i < pages->count(); ++i)
        out += describePage(pageAt(pages, i));
    return out;
}

} // namespace flowtest
