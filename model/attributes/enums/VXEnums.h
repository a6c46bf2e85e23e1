#pragma once
// Every enumerated attribute value of the attribute layer.

#include "VXCharacterEnums.h"
#include "VXIndexEnums.h"
#include "VXNoteEnums.h"
#include "VXParagraphEnums.h"
#include "VXSectionEnums.h"
#include "VXSettingsEnums.h"
