#pragma once
// The table of builders by element name that the standard builder reads
// child elements with; classes that only hand such a table out name it here.

#include "pf/Object.h"

#include <QHash>
#include <QString>

class VXXMLObjectBuilding;

// Builders by element name.
using VXXMLBuilderMap = QHash<QString, pf::Ref<VXXMLObjectBuilding>>;
