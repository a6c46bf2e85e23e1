#pragma once
// A paragraph's place in the document outline under automatic indentation:
// a paragraph starting with an autotitle of a structure stream is a heading
// of that stream's level, and the paragraphs after it marked with
// "continuation-stream" continue it. These operations find a paragraph's
// structure autotitle and build the paragraph's new text when the user
// raises, lowers or resets its level, makes it a heading or continuation
// paragraph, or breaks a heading's paragraph; the text part puts that text
// in place.

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXAutotitleFormat;
class VXDocumentTextRange;
class VXStyleSet;

enum VXAutotitleLevelManipulationType : int32_t {
    VXAutotitleLevelNone = 0,
    VXAutotitleLevelIncrease = 1,              // to the child stream
    VXAutotitleLevelDecrease = 2,              // to the parent stream
    VXAutotitleLevelReset = 3,                 // a plain paragraph
    VXAutotitleLevelConvert = 4,               // a continuation paragraph of its stream
    VXAutotitleLevelMakeHeading = 5,           // a heading of the given (or current) stream
    VXAutotitleLevelInsert = 6,                // a heading of the given structure stream
    VXAutotitleLevelBreakInsideHeading = 7,    // the new paragraph continues the stream
    VXAutotitleLevelBreakAfterHeading = 8,     // the new paragraph is a heading of the stream
    VXAutotitleLevelReturnKey = 9,             // the editor turns it into 7 or 8
};

// The first autotitle of a structure stream in the range, or none; its run
// through the pointer ({pf::NotFound, 0} when none).
VXAutotitle* firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(const pf::AttributedString* text,
                                                                              pf::Range range, pf::Range* autotitleRange,
                                                                              const VXAutotitleConfiguration* configuration);
// What a paragraph break replacing the selection does to the outline: 0
// (nothing) at the start of a paragraph, without a structure autotitle
// before the selection or without automatic indentation; 8 when only white
// space follows in the paragraph; else 7. The heading's stream through the
// pointer.
int32_t autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
    const pf::AttributedString* text, pf::Range range, const VXAutotitleConfiguration* configuration,
    QString* streamIdentification);
bool isAutotitleLevelContinuationParagraphAtRangeStreamIdentification(const pf::AttributedString* text, pf::Range range,
                                                                       QString* streamIdentification);
// For each paragraph meeting the range (an empty range: its paragraph), the
// stream of its structure autotitle and then its continuation stream; none
// when there is neither.
pf::Ref<pf::MutableArray> collectAutotitleLevelsInRangeAutotitleConfiguration(const pf::AttributedString* text,
                                                                             pf::Range range,
                                                                             const VXAutotitleConfiguration* configuration);
// The text dressed as a title of the format: ending in U+0003, stripped of
// every attribute but variations, in the title attributes.
pf::Ref<pf::AttributedString> attributedStringByConvertingToAutotitleFormatSurroundingAttributes(
    const pf::AttributedString* text, const VXAutotitleFormat* format, const pf::Dictionary* surroundingAttributes);
// The paragraph's new text for the manipulation (a null stream
// identification: none given), or none when it does not apply; the new
// selection relative to the paragraph and the offset of the new autotitle
// (pf::NotFound when none) through the pointers.
pf::Ref<pf::AttributedString> attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
    const pf::AttributedString* paragraph, int32_t type, const QString& streamIdentification,
    const VXAutotitleConfiguration* configuration, const VXStyleSet* styleSet,
    pf::Ref<VXDocumentTextRange>* newSelection, uint64_t* autotitleOffset);
