// hb-shape as a separate program: shapes lines of text in a font file and
// answers, per line, the glyphs in logical order with absolute positions.
#pragma once

#include "typesetting/testing/ShapedText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <optional>

struct HbShapeRequest {
    QString fontFile;
    QString script;      // ISO 15924, e.g. "Arab"
    bool rtl = false;
    QString features;    // hb-shape's feature list
};

// One answer per line; none when hb-shape could not run. The text before
// and after stands either side of every line: hb-shape reads it for the
// joining of the letters at the line's ends and shapes no glyph of it.
inline std::optional<std::vector<ShapedText>> hbShape(const HbShapeRequest& request, const QStringList& lines,
                                                      const QString& textBefore = {}, const QString& textAfter = {})
{
    QStringList arguments = {request.fontFile, "--output-format=json", "--no-glyph-names", "--cluster-level=2",
                             "--language=und", "--script=" + request.script,
                             QString("--direction=") + (request.rtl ? "rtl" : "ltr"), "--features=" + request.features};
    if (!textBefore.isEmpty())
        arguments << "--text-before=" + textBefore;
    if (!textAfter.isEmpty())
        arguments << "--text-after=" + textAfter;
    QProcess process;
    process.start("hb-shape", arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write((lines.join('\n') + '\n').toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> outputs = process.readAllStandardOutput().split('\n');
    std::vector<ShapedText> answers;
    for (const QByteArray& output : outputs) {
        if (output.trimmed().isEmpty())
            continue;
        const QJsonArray glyphs = QJsonDocument::fromJson(output).array();
        ShapedText text;
        int64_t pen = 0;
        for (const QJsonValue& v : glyphs) {
            const QJsonObject g = v.toObject();
            text.glyphs.push_back({uint16_t(g["g"].toInt()), uint64_t(g["cl"].toInt()), pen + g["dx"].toInt(),
                                   g["dy"].toInt()});
            pen += g["ax"].toInt();
        }
        text.advance = pen;
        if (request.rtl)
            std::reverse(text.glyphs.begin(), text.glyphs.end());
        answers.push_back(std::move(text));
    }
    if (answers.size() != size_t(lines.size()))
        return std::nullopt;
    return answers;
}
