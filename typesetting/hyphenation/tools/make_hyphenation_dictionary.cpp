// Builds one hyphenation dictionary file from a pattern file in the format of
// the hyphen-* packages: a first line naming the character set, keyword
// lines (LEFTHYPHENMIN, RIGHTHYPHENMIN, COMPOUND..., NOHYPHEN, NEXTLEVEL),
// comment lines starting with "%" or "#", and one pattern a line.
//
// Our dictionaries hold one level of patterns: a file with NEXTLEVEL keeps
// the level after the last NEXTLEVEL (the ordinary hyphenation patterns; the
// first level of such files marks compound-word boundaries, which a single
// pattern table cannot express). A pattern ends at its first space; the
// spelling change of a non-standard pattern ("as5szon2y/sz=,2,1") is dropped
// and its values kept.
//
//   make_hyphenation_dictionary <patterns.dic> <output.mhyphen> <title> <version> <description>

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXPatternTableCompiler.h"
#include "foundation/plist/VXPropertyList.h"
#include "unicode/database/VXUDB.h"

#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <memory>

namespace {

// The bytes decoded from the file's character set; none when iconv knows it not.
std::optional<QString> decode(const QByteArray& bytes, const QByteArray& charset)
{
    iconv_t converter = iconv_open("UTF-8", charset.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outAt = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    size_t done = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (done == size_t(-1))
        return std::nullopt;
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

struct PatternFile {
    QStringList patterns;   // of the last level
    int leftMinimum = 0;    // 0: not given
    int rightMinimum = 0;
    QStringList comments;   // the comment lines at the head of the file
};

bool startsWithKeyword(const QString& line, const char* keyword)
{
    return line.startsWith(QLatin1String(keyword));
}

PatternFile readPatternLines(const QStringList& lines)
{
    PatternFile file;
    bool inHead = true;
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('%')) || line.startsWith(QLatin1Char('#'))) {
            if (inHead)
                file.comments << raw.trimmed();
            continue;
        }
        inHead = false;
        if (startsWithKeyword(line, "NEXTLEVEL")) {
            file.patterns.clear();
            continue;
        }
        if (startsWithKeyword(line, "LEFTHYPHENMIN")) {
            file.leftMinimum = line.mid(13).trimmed().toInt();
            continue;
        }
        if (startsWithKeyword(line, "RIGHTHYPHENMIN")) {
            file.rightMinimum = line.mid(14).trimmed().toInt();
            continue;
        }
        if (startsWithKeyword(line, "COMPOUNDLEFTHYPHENMIN") || startsWithKeyword(line, "COMPOUNDRIGHTHYPHENMIN") ||
            startsWithKeyword(line, "NOHYPHEN"))
            continue;
        qsizetype end = 0;
        while (end < line.size() && line[end].unicode() > 0x20)
            ++end;
        QString pattern = line.left(end);
        qsizetype slash = pattern.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            pattern.truncate(slash);
        if (!pattern.isEmpty())
            file.patterns << pattern;
    }
    return file;
}

int fail(const char* message, const QString& detail)
{
    std::fprintf(stderr, "make_hyphenation_dictionary: %s %s\n", message, detail.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <patterns.dic> <output.mhyphen> <title> <version> <description>\n", argv[0]);
        return 2;
    }
    VXUDB_Initialize();
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QFile source(input);
    if (!source.open(QIODevice::ReadOnly))
        return fail("cannot read", input);
    QByteArray bytes = source.readAll();
    qsizetype firstLineEnd = bytes.indexOf('\n');
    QByteArray charset = bytes.left(firstLineEnd < 0 ? bytes.size() : firstLineEnd).trimmed();
    std::optional<QString> text = decode(bytes.mid(firstLineEnd < 0 ? bytes.size() : firstLineEnd + 1), charset);
    if (!text)
        return fail("cannot decode the character set of", input);

    PatternFile file = readPatternLines(text->split(QLatin1Char('\n')));
    VXPatternTableCompiler compiler;
    size_t refused = 0;
    for (const QString& pattern : file.patterns) {
        if (!compiler.addPatternText(pattern))
            ++refused;
    }
    auto table = compiler.compile();
    if (!table)
        return fail("no patterns in", input);

    // The pattern files' own minimums; two letters where a file names none.
    const int left = file.leftMinimum > 0 ? file.leftMinimum : 2;
    const int right = file.rightMinimum > 0 ? file.rightMinimum : 2;
    QString credit = file.comments.join(QLatin1Char('\n'));
    if (credit.isEmpty())
        credit = QStringLiteral("Hyphenation patterns of %1").arg(QFileInfo(input).fileName());

    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::str(QString::fromLocal8Bit(argv[3])), VXHyphenationTitleKey);
    dictionary->setObjectForKey(pf::str(QString::fromLocal8Bit(argv[4])), VXHyphenationVersionKey);
    dictionary->setObjectForKey(pf::str(QString::fromLocal8Bit(argv[5])), VXHyphenationDescriptionKey);
    dictionary->setObjectForKey(pf::str(credit), VXHyphenationCreditKey);
    dictionary->setObjectForKey(pf::data(table->dataRepresentation()), VXHyphenationPatternsKey);
    dictionary->setObjectForKey(pf::Number::withInt(left + right), VXHyphenationWordLengthMinimumKey);
    dictionary->setObjectForKey(pf::Number::withInt(left), VXHyphenationPreHyphenMinimumKey);
    dictionary->setObjectForKey(pf::Number::withInt(right), VXHyphenationPostHyphenMinimumKey);

    pf::Ref<pf::Error> error;
    if (!VXWritePropertyListToFile(dictionary.get(), output, &error))
        return fail("cannot write", error->localizedDescription());
    std::printf("%s: %lld patterns (%zu merged, %zu without letters), %u nodes\n",
                QFileInfo(output).fileName().toLocal8Bit().constData(), static_cast<long long>(file.patterns.size()),
                compiler.mergedPatternCount(), refused, table->stateTableSize());
    return 0;
}
