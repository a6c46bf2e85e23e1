#include "rendering/page/VXPDFOutlineWriter.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "foundation/logging/VXLog.h"
#include "structures/autotitles/VXAutotitle.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <cstdint>
#include <vector>

namespace {

struct OpenHeading {
    uint64_t level;
    int entry;
};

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

} // namespace

QString VXPDFOutlineWriter::entryTitle(const QString& caption)
{
    // A tab between number and title reads as a space.
    QString title = caption;
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return title.simplified();
}

int VXPDFOutlineWriter::writeOutlineToContext(const VXOutlineMap* outline, const VXAutotitleMap* autotitles,
                                              VXTextVariableProvider* variableProvider, bool includeBookmarks,
                                              pf::GraphicsContext* context)
{
    if (!outline || !context || !context->isPDF())
        return 0;
    std::vector<OpenHeading> open;   // the headings the next entry may nest in, outermost first
    int written = 0;
    for (const VXOutlineElement& element : outline->elements()) {
        if (element.fElementType == VXOutlineElementBookmark && !includeBookmarks)
            continue;
        const bool heading = element.fElementType == VXOutlineElementStructure;
        if (heading)
            while (!open.empty() && open.back().level >= element.fLevel)
                open.pop_back();
        const int parent = open.empty() ? 0 : open.back().entry;
        const QString title = entryTitle(titleOfElement(element, autotitles, variableProvider));
        const QString destination = destinationOfElement(element);
        const int entry = context->addPDFOutlineEntry(parent, title, destination, element.fIsOpen);
        if (entry == 0) {
            VXLog_imp(2, "VXPDFOutlineWriter: outline row %llu has no title or destination and is left out",
                      static_cast<unsigned long long>(element.fOriginalIndex));
            continue;
        }
        ++written;
        if (heading)
            open.push_back({element.fLevel, entry});
    }
    return written;
}
