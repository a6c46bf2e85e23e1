#include "attributes/xml/VXXMLStringValues.h"

bool vxxml_boolValue(const QString& text)
{
    // Lower-casing, not case folding: folding would also take the long s.
    return text.size() == 3 && text.toLower() == QLatin1String("yes");
}
