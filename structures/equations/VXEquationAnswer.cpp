/*
 * Turns one line from the typesetter into either a checked drawing with its size or an error text.
 * The checks run from cheap to costly: length, JSON form, id, error, then the SVG and its
 * measures, and the first that fails ends the reading with its reason. An answer with an error
 * returns before the drawing is looked at, so it never carries an SVG.
 */
#include "structures/equations/VXEquationAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace {

bool fail(QString* problem, const char* reason)
{
    if (problem)
        *problem = QString::fromLatin1(reason);
    return false;
}

// Both bounds are inclusive. The value is written before it is checked, so a caller must discard
// it when the answer is false.
bool readNumber(const QJsonObject& object, const char* key, double low, double high, double* value)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    *value = v.toDouble();
    return std::isfinite(*value) && *value >= low && *value <= high;
}

} // namespace

bool VXEquationSVGIsSelfContained(QByteArrayView svg)
{
    const QByteArray lower = svg.toByteArray().toLower();
    // Matched as plain substrings of the lower-cased bytes, so a word also refuses a drawing that
    // merely shows it as text. The link element is listed with the character after its name, which
    // keeps longer names such as <animate> from matching.
    static const char* const refused[] = {"<a ",  "<a>",       "<a\n",    "<a\t",   "<script", "<style",
                                          "<image", "<foreignobject", "<iframe", "<object", "<embed",
                                          "url(",  "@import",   "javascript:", "data:", "style=", "<!entity",
                                          "<!doctype", "<?xml-stylesheet", "xml:base"};
    for (const char* word : refused) {
        if (lower.contains(word))
            return false;
    }
    // A reference is kept only to an element of the drawing itself.
    qsizetype from = 0;
    // Finds xlink:href as well, since it contains the same letters. For href = "#g1" the scan
    // skips the blanks around the equals sign and needs a quote followed at once by #; href="g1"
    // is refused.
    while ((from = lower.indexOf("href", from)) >= 0) {
        qsizetype at = from + 4;
        while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t' || lower[at] == '\n' || lower[at] == '\r'))
            ++at;
        if (at >= lower.size() || lower[at] != '=')
            return false;
        ++at;
        while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t' || lower[at] == '\n' || lower[at] == '\r'))
            ++at;
        // The size test comes first because two bytes are read, the quote and the one after it.
        if (at + 1 >= lower.size() || (lower[at] != '"' && lower[at] != '\'') || lower[at + 1] != '#')
            return false;
        from = at;
    }
    return true;
}

std::optional<VXEquationAnswer> VXReadEquationAnswer(QByteArrayView line, QString* problem)
{
    if (line.size() > VXEquationAnswerMaximumLength) {
        fail(problem, "answer too long");
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(problem, "answer is not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    VXEquationAnswer answer;
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isDouble()) {
        const double value = id.toDouble();
        // Whole numbers up to 9.0e15 lie below 2^53, so a double holds each exactly and the cast
        // loses nothing.
        if (!(value >= 0 && value <= 9.0e15) || value != std::floor(value)) {
            fail(problem, "answer has a bad id");
            return std::nullopt;
        }
        answer.id = int64_t(value);
    } else if (!id.isNull()) {
        // A null id is let through and leaves -1, but a missing id is undefined rather than null
        // and ends here.
        fail(problem, "answer has no id");
        return std::nullopt;
    }
    const QJsonValue error = object.value(QLatin1String("error"));
    if (!error.isUndefined()) {
        if (!error.isString() || object.contains(QLatin1String("svg"))) {
            fail(problem, "answer has a bad error");
            return std::nullopt;
        }
        answer.error = error.toString().left(500);
        // Callers tell a refusal by a non-empty error, so an empty one gets a placeholder.
        if (answer.error.isEmpty())
            answer.error = QStringLiteral("error");
        return answer;
    }
    const QJsonValue svg = object.value(QLatin1String("svg"));
    if (!svg.isString()) {
        fail(problem, "answer has neither a drawing nor an error");
        return std::nullopt;
    }
    answer.svg = svg.toString().toUtf8();
    if (!answer.svg.startsWith("<svg") || !VXEquationSVGIsSelfContained(answer.svg)) {
        fail(problem, "answer's drawing is not a self-contained SVG");
        return std::nullopt;
    }
    constexpr double side = VXEquationAnswerMaximumSide;
    // The range check lets a width or height of 0 through, hence the extra tests. Depth may be
    // negative, for a drawing whose bottom lies above the baseline.
    if (!readNumber(object, "width", 0, side, &answer.width) || !readNumber(object, "height", 0, side, &answer.height)
        || !readNumber(object, "depth", -side, side, &answer.depth) || answer.width <= 0 || answer.height <= 0) {
        fail(problem, "answer has a bad size");
        return std::nullopt;
    }
    return answer;
}
