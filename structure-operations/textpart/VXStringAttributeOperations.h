#pragma once
// The attribute, list, annotation and spelling operations of an editable text
// part, and its questions about styles, markers and statistics. Most of them
// copy the affected range, change the copy with a deep operation (which
// enters nested texts and records tracked changes when an author is given)
// and put the copy back, so that undo and damage come from the text part's
// two primitive edits alone. An empty range at the end-of-text character
// works on that character, which is how an empty last paragraph takes
// attributes. Section and page attributes go range by range through their
// own primitives, with their own tracked records.

#include "text/locations/VXTextLocation.h"
#include "structure-operations/statistics/VXTextStatistics.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXListLevelAttributesOverride;
class VXListStyle;
class VXPageMarginsAndOrientation;
class VXString;

// ---- copy, change deeply, put back ----
void removeAttributeRangeAutotitleConfigurationChangeAuthor(VXString* string, const QString& key, pf::Range range,
                                                            const VXAutotitleConfiguration* configuration,
                                                            VXChangeAuthor* author);
// Switching the line type off also drops the line's stroke attributes.
void applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
    VXString* string, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    const VXAutotitleConfiguration* configuration, bool smart, VXChangeAuthor* author);
// A new paragraph style drops the paragraph overrides of the range and, when
// asked, applies the style's associated character style.
void applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
    VXString* string, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    const VXAutotitleConfiguration* configuration, bool applyAssociatedCharacterStyle, bool smart,
    VXChangeAuthor* author);
// Over the range only: not deep, never tracked.
void applyInlineAttributeValueRange(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                    pf::Range range);
void replaceAttributesOfGroupClassWithAttributesRangeAutotitleConfigurationChangeAuthor(
    VXString* string, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author);
void replaceCharacterAttributesRangeAutotitleConfigurationChangeAuthor(VXString* string, const pf::Dictionary* attributes,
                                                                       pf::Range range,
                                                                       const VXAutotitleConfiguration* configuration,
                                                                       VXChangeAuthor* author);
void applyMainFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, const QString& family, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author);
void applySecondaryFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, const QString& family, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author);
void convertFontFaceToBoldRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, bool bold, pf::Range range, bool applyByResolving, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author);
void convertFontFaceToItalicRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, bool italic, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author);
void applyOpentypeFeatureBitsMaskRangeAutotitleConfigurationChangeAuthor(VXString* string, uint32_t bits,
                                                                        uint32_t mask, pf::Range range,
                                                                        const VXAutotitleConfiguration* configuration,
                                                                        VXChangeAuthor* author);

// ---- lists ----
// A paragraph that joins a list takes the list around the range, else the
// default style.
void changeListLevelInRangeStepDefaultListStyleChangeAuthor(VXString* string, pf::Range range, int step,
                                                            VXListStyle* defaultListStyle, VXChangeAuthor* author);
void setListOverrideOverrideKeyRangeChangeAuthor(VXString* string, VXListLevelAttributesOverride* listOverride,
                                                 const QString& overrideKey, pf::Range range, VXChangeAuthor* author);
void setListAttributeKeyRangeChangeAuthor(VXString* string, const pf::Ref<pf::Object>& value, const QString& key,
                                          pf::Range range, VXChangeAuthor* author);
void replaceListAttributesRangeChangeAuthor(VXString* string, const pf::Dictionary* listAttributes, pf::Range range,
                                            VXChangeAuthor* author);
void setListStyleRangeChangeAuthor(VXString* string, VXListStyle* style, pf::Range range, VXChangeAuthor* author);

// ---- sections and pages ----
// With an author each section (page-style range) records its originals; one
// wholly marked as deleted is left alone. A new style drops the overrides of
// its kind.
void applySectionAttributeValueRangeChangeAuthor(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                                 pf::Range range, VXChangeAuthor* author);
void applyPageAttributeValueRangeChangeAuthor(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                              pf::Range range, VXChangeAuthor* author);
void removePageAttributeRange(VXString* string, const QString& key, pf::Range range);
// Turns every page-style range whose orientation differs.
void applyPageOrientationChangeAuthor(VXString* string, bool landscape, VXChangeAuthor* author);
// Gives every page-style range that the range touches (the one at its
// location when it is empty) the paper, upright (0 × 0: the document's),
// and the orientation, where they differ; the margins stay.
void applyPagePaperSizeOrientationRangeChangeAuthor(VXString* string, pf::Size paper, bool landscape, pf::Range range,
                                                    VXChangeAuthor* author);
// The page-style range around the offset.
pf::Range pageStyleRangeAtOffset(const VXString* string, uint64_t offset);
// The margins, orientation and paper in force at the offset: the range's
// override, else its page style's, else the default.
pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientationInForceAtOffset(const VXString* string, uint64_t offset);

// ---- paragraphs ----
void replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
    VXString* string, const pf::Dictionary* attributes, pf::Range range, const VXAutotitleConfiguration* configuration,
    bool applyAssociatedCharacterStyle, bool smart, bool clearListAttributes, VXChangeAuthor* author);
// The character attributes of an empty paragraph (its break alone, or the
// end of the text) become the given ones; a paragraph with text is refused
// (logged).
void applyCharacterAttributesOnEmptyParagraphAtOffset(VXString* string, const pf::Dictionary* attributes,
                                                      uint64_t offset);

// ---- comments ----
// Undoable; undoing a removal puts back the comment the text held.
void addAnnotationToRange(VXString* string, pf::Object* annotation, pf::Range range);
void removeAnnotationFromRange(VXString* string, pf::Object* annotation, pf::Range range);
// Exchanges the stored comment of the same identifier for this one.
void applyAnnotationToRange(VXString* string, pf::Object* annotation, pf::Range range);
// Removes the comment of that identifier held at the range's location, in
// whatever text of the part the range lies (a cell's, an inline object's),
// as one change of the part. A comment the location does not hold, or a
// range outside its text, is refused with a line in the log.
void deleteAnnotationWithIDAtTextLocationRange(VXString* string, uint64_t annotationID, VXTextLocationRange range);

// ---- spelling marks: neither undoable nor damaging ----
void setMisspelledRangePassOn(VXString* string, pf::Range range, bool passOn);
bool removeSpellingMarksInRange(VXString* string, pf::Range range);

// ---- questions (tables are entered unless the part is a cell) ----
pf::Ref<pf::MutableArray> collectPageStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectSectionStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                     pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectListStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectParagraphStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                       pf::Ref<pf::MutableArray>* overridden);
pf::Ref<pf::MutableArray> collectCharacterStylesInRangeOverridenStylesVariationsPartialAttributes(
    VXString* string, pf::Range range, pf::Ref<pf::MutableArray>* overridden, pf::Ref<pf::MutableArray>* variations,
    bool partialAttributes);
pf::Ref<pf::MutableArray> markersInRange(VXString* string, pf::Range range);

// The counts of the whole text part, from a cache that every edit and a
// change of options make stale. The autotitle configuration does not key
// the cache.
void collectGeneralStatisticsAutotitleConfigurationOptions(VXString* string, VXDocumentStatistics* statistics,
                                                           const VXAutotitleConfiguration* configuration,
                                                           uint32_t options);
