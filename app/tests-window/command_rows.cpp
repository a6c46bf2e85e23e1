// tarsin-command-rows: the window's command table as JSON, one object a
// row: its id (the row's index), selector, menu title (null for a command no
// menu shows), the key a menu shows, its contexts and whether it lists the
// program's values. Besides the rows, the values of the lists the program
// fixes itself: the view options and spread modes the View menu lists, the
// export formats the Export menu lists, the pairs of delimiters Convert Text
// to Citations lists. The
// window tests compare the menus they walk with this.

#include "window/document/VXTarsinDocument.h"
#include "window/views/VXCommandTable.h"

#include "docx/formats/VXExportFormats.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/enums/VXSettingsEnums.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main()
{
    QJsonArray rows;
    for (const VXCommandRow& row : VXCommandRows()) {
        QJsonObject entry;
        entry[QStringLiteral("id")] = int(row.command);
        entry[QStringLiteral("selector")] = QString::fromLatin1(row.selector);
        entry[QStringLiteral("title")] = row.title ? QJsonValue(VXCommandTitle(row.command)) : QJsonValue();
        entry[QStringLiteral("key")] = VXCommandKeyEquivalent(row.command);
        entry[QStringLiteral("contexts")] = int(row.contexts);
        entry[QStringLiteral("list")] = row.list;
        rows.append(entry);
    }
    QJsonArray viewOptions;
    for (const VXDocumentViewOptionCommand& command : VXTarsinDocument::documentViewOptionCommands())
        viewOptions.append(QString::fromUtf8(command.title));
    QJsonArray spreadModes;
    for (int32_t value = 0; value <= 3; ++value)
        spreadModes.append(VXSpreadMode::spreadModeWithValue(value)->stringDescription());
    QJsonArray exportFormats;
    for (const VXExportFormat& format : VXExportFormats())
        exportFormats.append(QString::fromUtf8(format.menuTitle).remove(QLatin1Char('&')));
    QJsonArray delimiters;
    for (uint64_t i = 0; i < VXCitationDelimiterType::allInstances()->count(); ++i)
        if (auto* type = pf::as<VXCitationDelimiterType>(VXCitationDelimiterType::allInstances()->objectAtIndex(i)))
            delimiters.append(type->stringDescription());
    QJsonObject values;
    values[VXCommandSelector(VXCommand::ExportDocument)] = exportFormats;
    values[VXCommandSelector(VXCommand::ShowDocumentViewOption)] = viewOptions;
    values[VXCommandSelector(VXCommand::ToggleWindowViewOption)] = viewOptions;
    values[VXCommandSelector(VXCommand::SetSpreadMode)] = spreadModes;
    values[VXCommandSelector(VXCommand::ConvertTextToCitations)] = delimiters;
    QJsonObject table;
    table[QStringLiteral("rows")] = rows;
    table[QStringLiteral("values")] = values;
    const QByteArray json = QJsonDocument(table).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
