#pragma once
// What the body writer last wrote into one RTF stream (fonts, colours,
// paragraph settings, list numbering), so that only changes are written. A
// fresh state says that a section, a page range and a paragraph begin.

#include "layout/lines/VXListStatus.h"
#include "attributes/colors/VXColor.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/tabs/VXTabGroup.h"

#include "pf/Object.h"
#include "pf/Set.h"

#include <cstdint>

class VXParagraphAlignment;
class VXParagraphDirection;

class VXRTFExporterState : public pf::Object {
public:
    static pf::Ref<VXRTFExporterState> create() { return pf::make<VXRTFExporterState>(); }

    bool lastCharWasParagraphBreak = true;
    bool lastCharWasSectionBreak = true;
    bool lastCharWasPageStyleBreak = true;
    bool breakEveryParagraph = false;
    // Kept for identity comparisons only (shared values); never owned.
    const pf::Object* language = nullptr;
    bool languageSeen = false;
    int32_t languageCode = 0;   // the last \lang written, 0 before any
    pf::Ref<pf::Object> font;   // the family name (file) or the VXCharacterFont (pasteboard)
    uint32_t fontTraits = 0;
    int32_t fontIndex = -1;
    double fontSize = 0;
    int32_t lineType = -1;      // none written yet
    int32_t lineStrokeType = -1;
    bool lineStrokeIsThick = false;
    pf::Ref<VXColor> lineStrokeColor;
    pf::Ref<VXColor> color;
    bool colorWritten = false;
    double baselineShift = 0;
    bool baselineShiftWritten = false;
    int64_t tracking = 0;
    int32_t supersub = -1;
    int32_t caseType = 0;       // capitals (1) or small capitals (2) written
    int64_t outlineLevel = -1;  // of the paragraph settings written, -1 for none
    const VXParagraphAlignment* paragraphAlignment = nullptr;
    const VXParagraphDirection* paragraphDirection = nullptr;
    pf::Ref<VXParagraphMargins> paragraphMargins;
    pf::Ref<VXTabGroup> paragraphTabs;
    pf::Ref<VXLineSpacing> lineSpacing;
    double spaceBefore = -1;
    double spaceAfter = -1;
    bool paragraphWritten = false;
    pf::Ref<pf::Set> annotations;   // open in the output
    pf::Ref<VXListStatus> listStatus = VXListStatus::create();
    bool insideInsertion = false;
    bool insideDeletion = false;

    bool insideInsertionOrDeletion() const { return insideInsertion || insideDeletion; }
    // Every field equal; the list status copied, other objects shared.
    pf::Ref<VXRTFExporterState> stateCopy() const;
    pf::Ref<pf::Object> copy() const override { return stateCopy(); }

    const char* className() const override { return "VXRTFExporterState"; }
};
