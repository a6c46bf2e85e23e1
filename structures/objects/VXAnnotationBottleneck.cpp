/*
 * Changes one comment in the comment sets over a range of text, in two passes. The first collects
 * the runs of the range with their sets, and the second builds a new set for a run and stores a
 * copy of it. The old sets are not edited in place, since text outside the range may hold the same
 * set object.
 */
#include "structures/objects/VXAnnotationBottleneck.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Set.h"

#include <vector>

namespace {

// Leaves out the same object and also an equal one, so an edited version of a comment, which has
// the same identifier, removes the older version too. The set must not be null.
pf::Ref<pf::Set> annotationSetWithout(const pf::Set* set, const pf::Object* removed)
{
    auto result = pf::MutableSet::create();
    for (const auto& member : *set)
        if (member.get() != removed && !member->isEqual(removed))
            result->addObject(member);
    return result;
}

} // namespace

void annotationBottleneckWithAnnotationOperationRange(pf::MutableAttributedString* text, pf::Object* annotation,
                                                      VXAnnotationOperation operation, pf::Range range)
{
    if (!text || !annotation || operation < VXAnnotationOperationAdd || operation > VXAnnotationOperationReplace)
        return;
    // In a text of 10 characters, location 8 with length 5 ends at 10, not 13. A range that starts
    // at or after the end yields no runs.
    const uint64_t end = std::min(range.location + range.length, text->length());
    // The runs are read first and changed afterwards: a change merges runs.
    struct AnnotationRun {
        pf::Range range;
        // Null where no comment covers the run. The reference keeps the set alive after the second
        // pass has taken its attribute away.
        pf::Ref<pf::Set> set;
    };
    std::vector<AnnotationRun> runs;
    for (uint64_t offset = range.location; offset < end;) {
        // The search is limited to what is left of the range. If one set covers 0 to 20 and the
        // range is 5 to 10, the run is 5 to 10 and the rest keeps its comments.
        pf::Range run{};
        auto* set = pf::as<pf::Set>(text->attributeAtIndexLongestEffectiveRangeInRange(
            kAnnotationsKey, offset, &run, pf::makeRange(offset, end - offset)));
        runs.push_back({run, pf::Ref<pf::Set>(set)});
        offset = run.location + run.length;
    }
    for (const AnnotationRun& run : runs) {
        // Set on every path that leaves the switch; the two removal cases that need no new set
        // continue with the next run.
        pf::Ref<pf::Set> changed;
        switch (operation) {
        case VXAnnotationOperationAdd: {
            auto added = pf::MutableSet::create();
            if (run.set)
                for (const auto& member : *run.set)
                    added->addObject(member);
            added->addObject(pf::Ref<pf::Object>(annotation));
            changed = added;
            break;
        }
        case VXAnnotationOperationRemove:
            if (!run.set || !run.set->containsObject(annotation)) {
                VXLog_imp(1, "_annotationBottleneckWithAnnotationID:annotation:operation:range: no attribute to remove");
                continue;
            }
            // The comment is known to be a member here, so a count of 1 means that it is the last
            // one.
            if (run.set->count() < 2) {
                text->removeAttributeRange(kAnnotationsKey, run.range);
                continue;
            }
            changed = annotationSetWithout(run.set.get(), annotation);
            break;
        case VXAnnotationOperationReplace: {
            auto* comment = pf::as<VXAnnotationInterface>(annotation);
            // The old member is found by identifier, as the given comment may be another object
            // with new words. A run without such a member still receives the given comment.
            pf::Object* old = comment && run.set ? annotationWithID(run.set.get(), comment->annotationID()) : nullptr;
            auto replaced = pf::MutableSet::create();
            if (run.set)
                for (const auto& member : *run.set)
                    if (member.get() != old)
                        replaced->addObject(member);
            replaced->addObject(pf::Ref<pf::Object>(annotation));
            changed = replaced;
            break;
        }
        }
        // Comments are equal by identifier, so the set holding an edited
        // comment equals the set it replaces and would not be stored over
        // it: drop the old set first.
        if (operation == VXAnnotationOperationReplace)
            text->removeAttributeRange(kAnnotationsKey, run.range);
        text->addAttributeValueRange(kAnnotationsKey, changed->copy(), run.range);
    }
}
