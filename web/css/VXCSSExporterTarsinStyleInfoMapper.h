#pragma once
// The class names a book's style sheet gives styles: each style of one kind
// gets a class of its own, made once and kept for the whole export, used
// both in the style sheet and in the pages. A name is the style's prefix and
// name made into a CSS identifier (Latin letters, digits, "-" and "_"
// only), with "__1", "__2" … after it where another style's class has it.

#include "web/css/VXCSSExporterTarsinStyle.h"

#include <QHash>
#include <QString>

#include <vector>

struct VXCSSExporterTarsinStyleInfo {
    pf::Ref<VXCSSExporterTarsinStyle> style;
    QString className;
};

class VXCSSExporterTarsinStyleInfoMapper {
public:
    // The style's info, made on the first request.
    const VXCSSExporterTarsinStyleInfo& styleInfoForStyle(VXCSSExporterTarsinStyle* style);
    // Every info made so far, in the order they were made.
    const std::vector<VXCSSExporterTarsinStyleInfo>& allStyleInfos() const { return infos_; }

    // The identifier made of a name, unique among the infos.
    static QString classNameForStyleName(const QString& name, const std::vector<VXCSSExporterTarsinStyleInfo>& existing);
    // A name made into a CSS identifier.
    static QString cssIdentifierForName(const QString& name);

private:
    std::vector<VXCSSExporterTarsinStyleInfo> infos_;
    QHash<QString, size_t> indexOfStyleID_;
};
