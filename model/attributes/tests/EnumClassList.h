#pragma once
// The enumerated classes, for the checks that hold for every one of them.

#include "VXEncoding.h"
#include "VXEnums.h"
#include "VXMeasureUnit.h"
#include "VXNumberSystems.h"

// Every class of the tables, for the checks that hold for all of them.
template <class... Classes> struct ClassList {};
using AllEnumClasses = ClassList<
    VXBool, VXCharacterStyleVariation, VXCharacterDirection, VXLineType, VXScript, VXSupersubType, VXLanguage,
    VXCaseType, VXMarkerType, VXFillType, VXStrokeType, VXParagraphDirection, VXParagraphAlignment,
    VXKeepLinesType, VXTabType, VXTabLeaderType, VXListLevel, VXColumnOrder, VXSectionStartOn, VXPageStyleType,
    VXPageRangeStartOn, VXBackgroundImagePositioning, VXLineNumberingRestartMode, VXLineNumberingWhat,
    VXLineNumberingPosition, VXLineNumberingAlignment, VXLineNumberingChannel, VXNotePosition,
    VXNoteSplittingPermission, VXNoteSymbolFormat, VXNoteSeperatorPlacement, VXNoteIndexingType,
    VXNoteSymbolSuffix, VXIndexSortingType, VXIndexNumbersAndSymbolsGroupHandlingType, VXIndexLayoutType,
    VXIndexRecordReferenceType, VXIndexLocatorRangeAbbreviationType, VXIndexMarkType, VXIndexMarkScope,
    VXCitationDelimiterType, VXStorySortingType, VXIgnoreEnclosureType, VXAutotitleInsertionPrefixType,
    VXStyleSetLockingState, VXZoomMode, VXSpreadMode, VXImageFittingType, VXCellVerticalAlignment,
    VXWrapAroundType, VXTrackChangesDisplayMode, VXAuthorColor, VXEPUBNotePlacement, VXPXCSSExportImageFormatType,
    VXEncoding, VXMeasureUnit, VXNumericNotationType, VXPageNumberType, VXNoteSymbolType, VXListSymbolFormatType>;

