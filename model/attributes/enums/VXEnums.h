#pragma once
// Every enumerated attribute value of the attribute layer.

#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/enums/VXIndexEnums.h"
#include "model/attributes/enums/VXNoteEnums.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/enums/VXSectionEnums.h"
#include "model/attributes/enums/VXSettingsEnums.h"
