#pragma once
// Every enumerated attribute value of the attribute layer.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
