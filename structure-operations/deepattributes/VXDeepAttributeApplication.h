#pragma once
// Changing the character and paragraph attributes of a text over a range.
// Flat operations change the given text only; with a change author each run
// (character operations) or paragraph (paragraph operations) is recorded as
// a tracked attribute change before it changes, and text marked as deleted
// is left as it is. Deep operations run a flat operation and then enter the
// texts of the inline objects of the range (cross-references, autotitles,
// citations, hyperlinks, text boxes and, when asked, table cells), change
// them the same way and put the changed objects back.

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXCharacterFont;
class VXCharacterStyle;
class VXCharacterStyleVariation;

// ---- flat operations (no author: a plain edit) ----
void applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                          const QString& key, pf::Range range, VXChangeAuthor* author,
                                                          double timeStamp);
// Paragraph by paragraph from the range's start to the end of the last
// paragraph it touches.
void applyParagraphAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                          const QString& key, pf::Range range, VXChangeAuthor* author,
                                                          double timeStamp);
void removeCharacterAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const QStringList& keys,
                                                         pf::Range range, VXChangeAuthor* author, double timeStamp);
void removeParagraphAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const QStringList& keys,
                                                         pf::Range range, VXChangeAuthor* author, double timeStamp);
void replaceCharacterAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    VXChangeAuthor* author, double timeStamp);
void replaceParagraphAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    VXChangeAuthor* author, double timeStamp);
// Removes the character overrides and sets the style (and its language);
// `smart` keeps bold or italic text in the matching variation of the style.
void applyCharacterStyleRangeSmartChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXCharacterStyle* style,
                                                        pf::Range range, bool smart, VXChangeAuthor* author,
                                                        double timeStamp);
void applyVariationRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXCharacterStyleVariation* variation,
                                              pf::Range range, VXChangeAuthor* author, double timeStamp);
// A generic font (a face alone, say) combines with each run's font.
void applyCharacterFontRangeIsMainFontApplyByResolvingChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            VXCharacterFont* font, pf::Range range,
                                                                            bool isMainFont, bool applyByResolving,
                                                                            VXChangeAuthor* author, double timeStamp);
// Stores the font under the key over one run; the null font removes it.
void applyNewCharacterFontFontKeyRangeOldAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                         VXCharacterFont* font, const QString& fontKey,
                                                                         pf::Range range,
                                                                         const pf::Dictionary* oldAttributes,
                                                                         VXChangeAuthor* author, double timeStamp);
// Never tracked.
void resolveGenericFontsInRange(pf::MutableAttributedString* text, pf::Range range);
void convertFontFaceToTraitItalicRangeApplyByResolvingChangeAuthorTimeStamp(pf::MutableAttributedString* text, bool on,
                                                                            bool italic, pf::Range range,
                                                                            bool applyByResolving,
                                                                            VXChangeAuthor* author, double timeStamp);
void applyOpentypeFeatureBitsMaskRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, uint32_t bits,
                                                            uint32_t mask, pf::Range range, VXChangeAuthor* author,
                                                            double timeStamp);

// ---- the deep bottleneck ----
using VXDeepApplyOperation = int32_t;
enum : VXDeepApplyOperation {
    VXDeepApplyAttribute = 0,            // objectA key, objectB value
    VXDeepRemoveAttributes = 1,          // objectA array of keys
    VXDeepApplyCharacterStyle = 2,       // objectA style
    VXDeepApplyVariation = 3,            // objectA variation
    VXDeepApplyCharacterFont = 4,        // objectA font, objectB font key
    VXDeepResolveGenericFonts = 5,
    VXDeepConvertToBold = 6,             // objectA VXBool
    VXDeepConvertToItalic = 7,           // objectA VXBool
    VXDeepApplyOpentypeFeatureBits = 8,  // objectA bits, objectB mask (VXOpenTypeFeatures)
    VXDeepReplaceAttributes = 9,         // objectA array of keys, objectB dictionary
};

struct VXDeepApplyOptions {
    bool applyFontByResolving = false;
    bool paragraphAttribute = false;
    bool smartCharacterStyleApplication = false;
    bool markerOperation = false;
    bool dig = false;
    bool digInTables = false;
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    VXChangeAuthor* changeAuthor = nullptr;
    double timeStamp = 0;
};

// Runs the operation's flat form over the range, then (with dig and a
// non-empty range) enters the inline objects of the range. Arrays of keys
// are pf::Array of pf::String.
void deepApplyBottleneckWithSelectorObjectAObjectBRange(pf::MutableAttributedString* text, VXDeepApplyOperation operation,
                                                        const pf::Ref<pf::Object>& objectA,
                                                        const pf::Ref<pf::Object>& objectB, pf::Range range,
                                                        const VXDeepApplyOptions& options);

// ---- deep operations ----
void deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    bool paragraphAttribute, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp);
void deepRemoveAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& keys, pf::Range range, bool paragraphAttribute,
    bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
void deepRemoveCharacterOverridesAutotitleConfigurationChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            bool digInTables,
                                                                            const VXAutotitleConfiguration* configuration,
                                                                            VXChangeAuthor* author, double timeStamp);
void deepRemoveParagraphOverridesAutotitleConfigurationChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            bool digInTables,
                                                                            const VXAutotitleConfiguration* configuration,
                                                                            VXChangeAuthor* author, double timeStamp);
void deepApplyCharacterFontFontKeyRangeApplyByResolvingDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterFont* font, const QString& fontKey, pf::Range range,
    bool applyByResolving, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp);
void deepResolveGenericFontsInRangeDigInTables(pf::MutableAttributedString* text, pf::Range range, bool digInTables);
void deepConvertFontFaceToBoldRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, bool bold, pf::Range range, bool digInTables, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
void deepConvertFontFaceToItalicRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, bool italic, pf::Range range, bool digInTables, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
void deepApplyOpentypeFeatureBitsMaskRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, uint32_t bits, uint32_t mask, pf::Range range, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
void deepReplaceAttributesFromGroupWithAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    bool paragraphAttribute, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp);
void deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterStyle* style, pf::Range range, bool smart, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
void deepApplyCharacterStyleVariationRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterStyleVariation* variation, pf::Range range, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp);
