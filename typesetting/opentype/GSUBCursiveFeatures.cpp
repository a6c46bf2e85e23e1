// The joining-form features of the cursive scripts. The joining analysis has
// given every glyph its form; each form's feature is applied only to the
// glyphs of that form, one glyph at a time.

#include "typesetting/opentype/VXGSUB.h"

#include "unicode/database/VXOTScript.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Pairs each joining form with its feature tag and runs the pairs in table order over a range of
// glyphs. The script entry points choose a table and a script tag, applyForms goes through the
// table, and VXGSUB_ApplyCursiveFeature does the work for one feature. Substitutions can change
// the number of glyphs, so each level returns the net change and whoever holds an end index must
// add it before using that index again.
struct FormFeature {
    uint32_t feature;
    uint16_t form;
};

// Table order is application order: a feature finishes the whole range before the next one starts.
constexpr FormFeature kArabicForms[] = {
    {VXOTTag('i', 's', 'o', 'l'), VXContextualFormIsolated},
    {VXOTTag('f', 'i', 'n', 'a'), VXContextualFormFinal},
    {VXOTTag('m', 'e', 'd', 'i'), VXContextualFormMedial},
    {VXOTTag('i', 'n', 'i', 't'), VXContextualFormInitial},
};

// Syriac adds second and third final forms and a second medial form, each with a feature of its
// own.
constexpr FormFeature kSyriacForms[] = {
    {VXOTTag('i', 's', 'o', 'l'), VXContextualFormIsolated},
    {VXOTTag('f', 'i', 'n', 'a'), VXContextualFormFinal},
    {VXOTTag('f', 'i', 'n', '2'), VXContextualFormFinal2},
    {VXOTTag('f', 'i', 'n', '3'), VXContextualFormFinal3},
    {VXOTTag('m', 'e', 'd', 'i'), VXContextualFormMedial},
    {VXOTTag('m', 'e', 'd', '2'), VXContextualFormMedial2},
    {VXOTTag('i', 'n', 'i', 't'), VXContextualFormInitial},
};

template <size_t N>
int64_t applyForms(VXGSUB* gsub, uint32_t script, uint32_t language, const FormFeature (&forms)[N],
                   VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    int64_t total = 0;
    for (const FormFeature& f : forms) {
        const int64_t change = VXGSUB_ApplyCursiveFeature(gsub, script, language, f.feature, f.form, gg, first, end);
        // The next feature must see the range as this one left it: an end of 10 with a change of
        // -1 becomes 9. The signed casts let the end shrink as well as grow.
        end = uint64_t(int64_t(end) + change);
        total += change;
    }
    return total;
}

}   // namespace

// Looks up the feature's lookups once, then visits the glyphs in order and applies all the lookups
// to each glyph of the wanted form before moving on. No table or no such feature gives 0 and
// leaves the glyphs alone.
int64_t VXGSUB_ApplyCursiveFeature(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature, uint16_t form,
                                   VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    if (!gsub)
        return 0;
    const std::vector<uint16_t>* featureLookups = VXOTFeatureLookups(gsub->table, script, language, feature);
    if (!featureLookups)
        return 0;
    // One budget serves the whole call, since every context copied from probe points to it.
    VXOTApplyBudget budget = VXOTBudgetForRange(gg->count, end - first);
    // The lookups with what tells at a glance whether they can apply at a glyph.
    const VXOTApplyContext probe{gsub->table.view(), &gsub->table, gg, gsub->gdef, first, end, 0, 0,
                                 VXOTUnknownCoverage, 0, &budget};
    std::vector<std::pair<VXOTLookup, const VXOTLookupAccelerator*>> lookups;
    for (uint16_t index : *featureLookups) {
        const VXOTLookup lookup = VXOTGetLookup(probe.t, index);
        lookups.emplace_back(lookup, VXOTAcceleratorFor(VXGSUBKind, probe, index, lookup));
    }
    int64_t total = 0;
    for (uint64_t i = first; i < end && i < gg->count;) {
        const VXGGGlyph& g = gg->glyphs[i];
        // Transparent glyphs are passed over even when their form matches.
        if (g.fGlyphContextualFormType != form || g.fGlyphJoiningClass == VXJoiningTransparent) {
            ++i;
            continue;
        }
        int64_t here = 0;
        for (const auto& [lookup, accelerator] : lookups) {
            // The glyph ID is read afresh for each lookup because an earlier one may have replaced
            // the glyph. Without a gated accelerator the lookup is simply tried.
            if (accelerator && accelerator->gated && !accelerator->mayStartAt(gg->glyphs[i].fGlyphGID))
                continue;
            VXOTApplyContext ctx = probe;
            // The lookup is applied at one glyph, i to i + 1, but the context reaches to the
            // current end; probe still holds the end from before any glyphs were added or removed.
            ctx.contextEnd = end;
            const int64_t change = VXOTApplyPreparedLookup(VXGSUBKind, ctx, lookup, accelerator, i, i + 1);
            end = uint64_t(int64_t(end) + change);
            here += change;
        }
        // A net gain of 2 moves i on by 3; a net loss counts as 0, so i still advances by one.
        total += here;
        // Glyphs a substitution added here are copies of this one; they are not visited again.
        i += 1 + uint64_t(std::max<int64_t>(here, 0));
    }
    return total;
}

int64_t VXGSUB_ApplyArabicCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                          uint64_t end)
{
    return applyForms(gsub, VXOTTag('a', 'r', 'a', 'b'), language, kArabicForms, gg, first, end);
}

int64_t VXGSUB_ApplySyriacCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                          uint64_t end)
{
    return applyForms(gsub, VXOTTag('s', 'y', 'r', 'c'), language, kSyriacForms, gg, first, end);
}

// Mandaic uses the same four forms as Arabic, looked up under its own script tag.
int64_t VXGSUB_ApplyMandaicCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                           uint64_t end)
{
    return applyForms(gsub, VXOTTag('m', 'a', 'n', 'd'), language, kArabicForms, gg, first, end);
}
