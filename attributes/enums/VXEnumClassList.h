#pragma once
// Every class of enumerated value stored in documents, as a list of types for
// code that must treat them all alike (the older archives' allow-list, the
// checks that hold for every table). The legacy-only VXCellBorderType is not
// among them: it has no XML names and reads as another class.

#include "attributes/encodings/VXEncoding.h"
#include "attributes/enums/VXEnums.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/numbering/VXNumberSystems.h"

template <class... Classes> struct VXEnumClassList {};
using VXAllEnumClasses = VXEnumClassList<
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
