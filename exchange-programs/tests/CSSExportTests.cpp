// The book's style sheet: class names are CSS identifiers, unique, kept per
// style; lengths, colours and list symbols read as CSS; a right-to-left
// paragraph says inline what its left-to-right class gets wrong; and the
// whole sheet, with hostile style and font names, parses and validates with
// css-tree, an outside CSS parser, holding no way out of a string, a
// comment or the style element.

#include "web/css/VXCSSExporter.h"
#include "web/css/VXCSSValues.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace cssexporttest {

// Builds a paragraph style with a null shortcut and the given attributes. The list defaults to
// empty for tests where only the name and the id matter. Callers pass a different id for each
// style, even where two names are equal.
pf::Ref<VXParagraphStyle> paragraphStyle(const QString& name, const QString& id,
                                         std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> attributes = {})
{
    return VXParagraphStyle::initWithNameStyleIDShortcutAttributes(name, id, QString(),
                                                                   pf::Dictionary::withStringKeys(attributes).get());
}

// Scans the pairs from the front and returns the first value under the name. A missing name gives
// a null string, so the isEmpty checks below cannot tell an attribute that is absent from one that
// is there with an empty value.
QString attributeOf(const VXCSSTagAttributes& tag, const QString& name)
{
    for (const auto& [key, value] : tag)
        if (key == name)
            return value;
    return QString();
}

// Narrower than CSS itself, which also allows letters outside ASCII and escapes. A Hebrew name
// copied unchanged into a class would be legal CSS and still fail here.
const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_-]*$"));

// One mapper serves every row, because the suffixes depend on the names already given out.
// "Body.Text" turns its dot into "_" and meets the first row's class, so it becomes
// ps_Body_Text__1; the second "Body Text", with another id, becomes ps_Body_Text__2. "Body-Text"
// keeps its hyphen, meets nothing and needs no suffix.
TEST(CSSClassNames, StylesGetUniqueIdentifiersTheyKeep)
{
    VXCSSExporterTarsinStyleInfoMapper mapper;
    struct Case {
        const char* name;
        const char* id;
        const char* className;   // or none: only an identifier is asked for
    };
    // The order of the rows is part of the test: the suffixes count up from the rows above, and
    // the Hebrew and Arabic rows are picked out below by their positions 4 and 5, which expects
    // allStyleInfos to follow the order of first asking. A new row belongs at the end.
    const Case cases[] = {
        {"Body Text", "p1", "ps_Body_Text"},
        {"Body-Text", "p2", "ps_Body-Text"},
        {"Body.Text", "p3", "ps_Body_Text__1"},
        {"Body Text", "p4", "ps_Body_Text__2"},
        {"כותרת", "p5", nullptr},
        {"عنوان", "p6", nullptr},
        {"1st</style><script>alert(1)</script>", "p7", nullptr},
        {"a*/b{color:red}", "p8", nullptr},
        {"\"quoted\" 'name'", "p9", nullptr},
        {"雪 😀", "p10", nullptr},
    };
    // Keeps each wrapped style alive past its turn in the loop, so that the later question about
    // "Body.Text" is put with the very object that was first given a class.
    std::vector<pf::Ref<VXCSSExporterParagraphStyle>> sources;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sources.push_back(VXCSSExporterParagraphStyle::withStyle(paragraphStyle(QString::fromUtf8(c.name), QString::fromUtf8(c.id)).get()));
        const QString className = mapper.styleInfoForStyle(sources.back().get()).className;
        EXPECT_TRUE(kIdentifier.match(className).hasMatch()) << className.toStdString();
        // Rows without an expected class have passed the identifier check above, and that is all
        // that is asked of them; the exact spelling is left open.
        if (c.className)
            EXPECT_EQ(className, QString::fromUtf8(c.className));
    }
    // Hebrew and Arabic names are written in Latin letters (a sign with no
    // letter of its own becomes "_").
    for (size_t i : {4, 5})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ps_[_a-z]*[a-z]{3,}$")).match(mapper.allStyleInfos()[i].className).hasMatch())
            << mapper.allStyleInfos()[i].className.toStdString();
    // Asked again, a style keeps its class; nothing new is made.
    EXPECT_EQ(mapper.styleInfoForStyle(sources[2].get()).className, QStringLiteral("ps_Body_Text__1"));
    // Ten rows make ten entries, although the third style was asked about twice.
    EXPECT_EQ(mapper.allStyleInfos().size(), std::size(cases));
}

// Lengths are rounded to one decimal and lose a trailing zero: 12.26 gives 12.3px and 12.0 gives
// 12px. A small negative that rounds to nothing is written 0px, without its minus sign. NaN and
// infinity become 0px, while a finite 1e300 is held at 1000000000. For ems the second argument is
// the number of decimals, and there the zeros stay: 0.05 with 3 gives 0.050em.
TEST(CSSValues, LengthsColoursBordersAndListSymbols)
{
    struct Case {
        QString written;
        QString expected;
    };
    // Colour parts are scaled to 255 and rounded, so 0.5 becomes 127.5, then 128, written 80. A
    // border whose width is negative or NaN keeps its style with 0px, and an unknown list symbol
    // falls back to decimal. In the quoted string a space closes each escape: the quote before "b"
    // is written as \22 and a space, since "b" is a hex digit and would otherwise be read as part
    // of the escape.
    const Case cases[] = {
        {VXCSSValues::pixels(12.0), "12px"},
        {VXCSSValues::pixels(12.26), "12.3px"},
        {VXCSSValues::pixels(12.5), "12.5px"},
        {VXCSSValues::pixels(-0.04), "0px"},
        {VXCSSValues::pixels(std::nan("")), "0px"},
        {VXCSSValues::pixels(-std::numeric_limits<double>::infinity()), "0px"},
        {VXCSSValues::pixels(1e300), "1000000000px"},
        {VXCSSValues::ems(-1e300, 2), "-1000000000em"},
        {VXCSSValues::ems(0.05, 3), "0.050em"},
        {VXCSSValues::color(VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1).get()), "black"},
        {VXCSSValues::color(VXColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1).get()), "#ff8000"},
        {VXCSSValues::border(1, 2, VXCSSValues::color(VXColor::colorWithRedGreenBlueAlpha(74 / 255.0, 74 / 255.0, 74 / 255.0, 1).get())),
         "solid 2px #4a4a4a"},
        {VXCSSValues::border(0, 2, "black"), "none"},
        {VXCSSValues::border(1, -3, "black"), "solid 0px black"},
        {VXCSSValues::border(2, std::nan(""), "black"), "dashed 0px black"},
        {VXCSSValues::listStyleType(0), "decimal"},
        {VXCSSValues::listStyleType(3), "hebrew"},
        {VXCSSValues::listStyleType(11), "\"\\25A1\""},
        {VXCSSValues::listStyleType(23), "\"\\002A\""},
        {VXCSSValues::listStyleType(99), "decimal"},
        {VXCSSValues::quotedString("a\"b\\c</style>*/"), "\"a\\22 b\\5C c\\3C /style\\3E \\2A /\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

// Weights between the named ones are interpolated; past the lightest and
// heaviest they still differ from them.
TEST(CSSValues, FontWeightsFollowTheNamedWeightsAndLieBetweenThem)
{
    // Both tables share this type, so the first column holds a platform weight in one and a
    // fontconfig weight in the other. It is a double to make room for NaN, infinity and fractions;
    // the largest int also fits in it exactly.
    struct Case {
        double platform;
        int css;
    };
    // The row 0.2 shows the interpolation: it lies between 0.0 (400) and 0.23 (500), and 400 + 100
    // × 0.2 / 0.23 is 486.96, rounded to 487. Beyond -1.0 and 1.0 the result stays at 83 and 928,
    // infinity counts as the heaviest, and NaN falls back to the regular 400.
    const Case platform[] = {{0.0, 400}, {0.4, 700}, {0.23, 500}, {0.62, 900}, {-1.0, 83},
                             {-7.0, 83}, {0.2, 487}, {1.0, 928}, {5.0, 928},
                               {1000.0, 928}, {-1e308, 83}, {std::nan(""), 400},
                               {std::numeric_limits<double>::infinity(), 928}};
    for (const Case& c : platform)
        EXPECT_EQ(VXCSSValues::fontWeight(c.platform), c.css) << c.platform;
    // fontconfig's named weights land on theirs; book (75) lies between
    // light and regular; extra black is as heavy as the scale's top.
    const Case fontconfig[] = {{0, 100}, {40, 200}, {50, 300}, {75, 383}, {80, 400}, {100, 500},
                               {180, 600}, {200, 700}, {205, 800}, {210, 900}, {215, 928}, {250, 928},
                               {1000, 928}, {-5, 100}, {std::numeric_limits<int>::max(), 928}};
    // Goes through both conversions, fontconfig to platform and platform to CSS, so an error in
    // either shows. Book at 75 lies 25/30 of the way from 50 (300) to 80 (400), which gives 383.
    // Below 0 the weight stays at 100, not at the 83 the platform scale can reach. The cast to int
    // is defined because this table holds no NaN or infinity.
    for (const Case& c : fontconfig)
        EXPECT_EQ(VXCSSValues::fontWeight(VXCSSValues::platformFontWeight(int(c.platform))), c.css) << c.platform;
}

// Each level of a list style is a class of its own, whose rule gives the
// level's numbering; a list that overrides its level's symbol says so
// inline.
TEST(CSSExporter, ListLevelsAreClassesWithTheirNumbering)
{
    // Three levels with different symbols, so that a rule taken from the wrong level would show.
    // Levels count from 1: level 1 carries the first symbol and level 3 the third.
    auto levels = pf::MutableArray::create();
    for (int32_t symbol : {1, 9, 11})
        levels->addObject(VXListLevelAttributes::
                              initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                                  18, 18, 0, symbol, 0, nullptr));
    // The space, the ampersand and the second space in the name each become one "_", which
    // explains the three underscores in _Steps___Notes__1. The final number is the level.
    auto style = VXListStyle::initWithNameeStyleIDLevelAttributes(QStringLiteral("Steps & Notes"), QStringLiteral("l1"), levels.get());
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter exporter(options.get(), nullptr);
    // Builds a fresh dictionary for each call, so an override given to one paragraph cannot reach
    // the next. The override's key ends in the level's number, so it speaks for that level alone.
    const auto list = [&](int32_t level, const VXListLevelAttributesOverride* override_) {
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(style, kListStyleKey);
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(level)), kListLevel);
        // The dictionary takes a reference to a non-const object, hence the cast; the lambda
        // itself changes nothing in the override.
        if (override_)
            attributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXListLevelAttributesOverride*>(override_)),
                                        QStringLiteral("ListAttributeOverride_%1").arg(level));
        return exporter.tagAttributesForListAttributes(attributes.get(), false);
    };
    // Compares the whole attribute list, so a style attribute that appeared without an override
    // would fail here too.
    EXPECT_EQ(list(1, nullptr), (VXCSSTagAttributes{{"class", "_Steps___Notes__1"}}));
    EXPECT_EQ(list(3, nullptr), (VXCSSTagAttributes{{"class", "_Steps___Notes__3"}}));
    auto lettered = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolType(5);
    // The overridden paragraph keeps the class it shares with the others, and only the symbol that
    // differs is written inline.
    EXPECT_EQ(list(1, lettered.get()), (VXCSSTagAttributes{{"class", "_Steps___Notes__1"}, {"style", "list-style-type:lower-latin"}}));
    auto moved = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(40);
    // An override that moves the margin leaves the symbol alone, so nothing is said inline.
    EXPECT_EQ(list(1, moved.get()), (VXCSSTagAttributes{{"class", "_Steps___Notes__1"}}));
    // Read only after the tags were asked for, because those calls are what put a level's rule
    // into the sheet. Level 2 was never asked for and must be missing.
    const QString sheet = QString::fromUtf8(exporter.exportedData());
    EXPECT_TRUE(sheet.contains(QStringLiteral("._Steps___Notes__1{\nlist-style-type:upper-roman;\n}\n"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("._Steps___Notes__3{\nlist-style-type:\"\\25A1\";\n}\n"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("__2{"))) << "only the levels used";
}

TEST(CSSExporter, FontSizesAreRelativeToTheReferenceSizeWhenThereIsOne)
{
    VXPXCSSExportOptions::Values values;
    values.referenceFontSize = 12;
    auto relative = VXPXCSSExportOptions::optionsWithValues(values);
    auto absolute = VXPXCSSExportOptions::optionsWithValues({});
    // Maps a single size through the static function, without an exporter, so the result depends
    // on the options alone.
    const auto sizeOf = [](double points, const VXPXCSSExportOptions* options) {
        VXCSSDeclarations d;
        VXCSSExporter::mapCharacterAttribute(kCharacterMainSizeKey, VXFloat::floatWithNumber(points).get(), nullptr, options, &d);
        return d.value(QStringLiteral("font-size"));
    };
    EXPECT_EQ(sizeOf(12, relative.get()), QStringLiteral("1em"));
    // 13 / 12 is 1.0833, kept to two decimals.
    EXPECT_EQ(sizeOf(13, relative.get()), QStringLiteral("1.08em"));
    // Without a reference size the value is in pixels and on a coarser step than other lengths:
    // one-decimal rounding alone would have left 12.3px.
    EXPECT_EQ(sizeOf(12.3, absolute.get()), QStringLiteral("12.5px"));
}

TEST(CSSExporter, ARightToLeftParagraphSaysInlineWhatItsClassGetsWrong)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter exporter(options.get(), nullptr);
    // The style's own alignment is the one that its class writes as text-align:left, which is what
    // a right-to-left paragraph has to contradict.
    auto style = paragraphStyle(QStringLiteral("Body"), QStringLiteral("p1"),
                                {{xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(0))}});
    // The paragraphs differ only in direction and terminator and share one style, so whatever
    // differs between the tags comes from those two.
    const auto tag = [&](bool rtl, char16_t terminator) {
        return exporter.tagAttributesForParagraphAttributes(
            pf::Dictionary::withStringKeys({{xml_paragraph_style, style},
                                            {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl))}})
                .get(),
            terminator);
    };
    // The right-to-left paragraph is asked for first on purpose: a class that took its alignment
    // from the first paragraph to use it would say right, and the check of the sheet below would
    // fail.
    const VXCSSTagAttributes rtl = tag(true, u'\r');
    EXPECT_EQ(attributeOf(rtl, QStringLiteral("class")), QStringLiteral("ps_Body"));
    EXPECT_EQ(attributeOf(rtl, QStringLiteral("style")), QStringLiteral("text-align:right"));
    EXPECT_EQ(attributeOf(rtl, QStringLiteral("dir")), QStringLiteral("rtl"));
    const VXCSSTagAttributes ltr = tag(false, u'\f');
    // The form feed that ends this paragraph becomes a page break. The exact match also shows that
    // no text-align is written where the class is already right.
    EXPECT_EQ(attributeOf(ltr, QStringLiteral("style")), QStringLiteral("page-break-after:always"));
    EXPECT_TRUE(attributeOf(ltr, QStringLiteral("dir")).isEmpty());
    // The class says left, once.
    const QString sheet = QString::fromUtf8(exporter.exportedData());
    // Cuts out the text between the opening of this rule and its closing brace. It is then split
    // into whole declarations, so a longer value that merely contains the expected text would not
    // pass.
    const QString rule = sheet.section(QStringLiteral(".ps_Body{\n"), 1).section(QLatin1Char('}'), 0, 0);
    EXPECT_TRUE(rule.split(QStringLiteral(";\n")).contains(QStringLiteral("text-align:left"))) << sheet.toStdString();
}

TEST(CSSExporter, ARunInTheStyleItsParagraphBringsGetsNoClass)
{
    auto options = VXPXCSSExportOptions::optionsWithValues({});
    VXCSSExporter exporter(options.get(), nullptr);
    auto emphasis = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // The paragraph style names Emphasis as its associated character style, so its text already
    // has that look without a class on the run.
    auto body = paragraphStyle(QStringLiteral("Body"), QStringLiteral("p1"),
                               {{xml_x_associated_character_style, VXOptional::optionalWithObjectOrNil(emphasis)}});
    auto paragraph = pf::Dictionary::withStringKeys({{xml_paragraph_style, body}});
    const auto classOf = [&](int32_t variation) {
        auto run = pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, emphasis},
             {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(variation))}});
        return attributeOf(exporter.tagAttributesForCharacterAttributes(run.get(), paragraph.get()), QStringLiteral("class"));
    };
    EXPECT_TRUE(classOf(0).isEmpty());
    // Another variation of the same style is no longer what the paragraph brings, so this run
    // needs a class of its own.
    EXPECT_EQ(classOf(2), QStringLiteral("cs_Emphasis__c"));
}

// css-tree parses the sheet and matches every declaration against the CSS
// grammar; it answers the errors and the class names of the selectors.
QJsonObject cssTreeReading(const QString& sheetPath, QString* problem)
{
    // TARSIN_NPM_DIR overrides the default folder under the home directory.
    const QString modules = qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm")) +
                            QStringLiteral("/node_modules");
    // With node -e there is no script file among the arguments, so the sheet's path is argv[1].
    // Parse errors are collected through the callback and do not stop the run, so one reading
    // reports them together with the declarations the grammar rejects.
    const QString script = QStringLiteral(
        "const csstree = require('css-tree');"
        "const text = require('fs').readFileSync(process.argv[1], 'utf8');"
        "const errors = []; const classes = [];"
        "const ast = csstree.parse(text, {onParseError: e => errors.push(e.message)});"
        "csstree.walk(ast, node => {"
        "  if (node.type === 'ClassSelector') classes.push(node.name);"
        "  if (node.type === 'Declaration') { const m = csstree.lexer.matchDeclaration(node);"
        "    if (m.error) errors.push(node.property + ': ' + m.error.message); }"
        "});"
        "console.log(JSON.stringify({errors, classes}));");
    QProcess node;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script runs from no folder of its own, so NODE_PATH is how require finds css-tree. The
    // rest of the environment is copied, which keeps PATH and the like for node.
    environment.insert(QStringLiteral("NODE_PATH"), modules);
    node.setProcessEnvironment(environment);
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), script, sheetPath});
    // A node that cannot be started, takes longer than a minute or ends with an error gives an
    // empty object. A reading that worked holds both keys even when their lists are empty, so
    // callers check for an empty object before they trust an empty error list.
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        *problem = QString::fromUtf8(node.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}

// Lines, backgrounds and markers, each written once however many of the
// keys that make it a run holds; css-tree validates every result.
TEST(CSSExporter, LinesBackgroundsAndMarkersMapOnceAndValidate)
{
    VXPXCSSExportOptions::Values values;
    // Needed for the last case, whose marker is expected to reach the CSS.
    values.exportMarkers = true;
    auto options = VXPXCSSExportOptions::optionsWithValues(values);
    const auto line = [](int32_t type) { return pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(type)); };
    const auto stroke = [](int32_t type) { return pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(type)); };
    const auto fill = [](int32_t type) { return pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(type)); };
    const pf::Ref<pf::Object> red = VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    struct Case {
        // An initializer_list does not own its entries. They live as long as the cases array
        // because it is brace-initialized in place; a Case copied out of it would not keep them
        // alive.
        std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> run;
        const char* style;
    };
    // The third run carries four line keys and still yields each declaration once, in a fixed
    // order. A line type of 0 gives text-decoration-line:none and drops the colour beside it, and
    // a fill type of 0 gives inherit even without a colour.
    const Case cases[] = {
        {{{kCharacterLineTypeKey, line(1)}}, "text-decoration-line:underline;text-decoration-style:solid"},
        {{{kCharacterLineTypeKey, line(18)}}, "text-decoration-line:line-through;text-decoration-style:double"},
        {{{kCharacterLineTypeKey, line(5)},
          {kCharacterLineStrokeTypeKey, stroke(2)},
          {kCharacterLineStrokeWeightKey, VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(1.5, true)},
          {kCharacterLineStrokeColorKey, red}},
         "text-decoration-line:overline underline;text-decoration-style:dashed;text-decoration-thickness:1.5px;"
         "text-decoration-color:#ff0000"},
        {{{kCharacterLineTypeKey, line(0)}, {kCharacterLineStrokeColorKey, red}}, "text-decoration-line:none"},
        {{{kCharacterBackgroundTypeKey, fill(1)}, {kCharacterBackgroundColorKey, red}}, "background-color:#ff0000"},
        {{{kCharacterBackgroundTypeKey, fill(0)}}, "background-color:inherit"},
        {{{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(1))},
          {kCharacterBackgroundTypeKey, fill(1)},
          {kCharacterBackgroundColorKey, red}},
         nullptr},   // the marker's colour, whatever it is, and no other background
    };
    QString sheet;
    int n = 0;
    for (const Case& c : cases) {
        auto run = pf::Dictionary::withStringKeys(c.run);
        const QString style = VXCSSExporter::mapCharacterAttributes(run.get(), options.get()).styleString(false);
        SCOPED_TRACE(style.toStdString());
        if (c.style)
            EXPECT_EQ(style, QString::fromUtf8(c.style));
        else
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^background-color:#[0-9a-f]{6}$")).match(style).hasMatch());
        // Wraps each result in a rule of its own, so a single run of css-tree can judge them all
        // as one sheet.
        sheet += QStringLiteral(".c%1{%2}\n").arg(++n).arg(style);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("looks.css"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sheet.toUtf8());
    // Closing writes out what is buffered before node opens the file by its path.
    file.close();
    QString problem;
    const QJsonObject reading = cssTreeReading(path, &problem);
    ASSERT_FALSE(reading.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(reading[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(reading[QStringLiteral("errors")].toArray()).toJson().toStdString() << sheet.toStdString();
}

TEST(CSSExporter, TheSheetWithHostileNamesParsesAndValidatesWithAnOutsideParser)
{
    VXPXCSSExportOptions::Values values;
    // Brings the hostile names into the sheet as font families too, inside quoted strings, and not
    // only as class names.
    values.exportFontFamilyNames = true;
    auto options = VXPXCSSExportOptions::optionsWithValues(values);
    VXCSSExporter exporter(options.get(), nullptr);
    // Each name tries another way out: closing a string and a rule and opening a comment, ending
    // the style element, a backslash with a comment's end, and a raw line break, which CSS does
    // not allow inside a string.
    const QString hostile[] = {
        QStringLiteral("Evil\"; } body { display:none } /*"),
        QStringLiteral("</style><script>alert(1)</script>"),
        QStringLiteral("Back\\slash */ Star"),
        QStringLiteral("Line\nbreak"),
    };
    int n = 0;
    for (const QString& name : hostile) {
        const QString id = QStringLiteral("p%1").arg(++n);
        auto style = paragraphStyle(name, id,
                                    {{xml_space_above, VXFloat::floatWithNumber(6.25)},
                                     {xml_line_spacing, VXLineSpacing::initWithMethodNumber(0, 1.5)},
                                     {xml_margins, VXParagraphMargins::initWithStartEndIndent(10, 5, 20)}});
        // The returned tag is ignored; the call is made because it enters the style's class and
        // rule into the sheet.
        exporter.tagAttributesForParagraphAttributes(pf::Dictionary::withStringKeys({{xml_paragraph_style, style}}).get(), u'\r');
        // The same hostile name serves as the font family here, while the face "Bold Italic" is
        // where the font-weight:700 checked below comes from.
        auto character = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(name, QStringLiteral("Bold Italic"), 11.3,
                                                                               VXColor::colorWithRedGreenBlueAlpha(0.2, 0.4, 0.6, 1).get());
        character->setStyleID(QStringLiteral("c%1").arg(n));
        exporter.tagAttributesForCharacterAttributes(pf::Dictionary::withStringKeys({{kCharacterStyleKey, character}}).get(), nullptr);
    }
    VXCSSDeclarations cell;
    cell.set(QStringLiteral("border"), VXCSSValues::border(1, 2, QStringLiteral("black")));
    EXPECT_EQ(exporter.tableCellClassName(cell), QStringLiteral("ta_0"));
    // Asked again with the same declarations, the exporter gives back the same class instead of
    // making a ta_1.
    EXPECT_EQ(exporter.tableCellClassName(cell), QStringLiteral("ta_0"));

    const QString sheet = QString::fromUtf8(exporter.exportedData());
    // These three are searched for in the text because a parser would not complain: a comment is
    // valid CSS, and "</" matters to the HTML around a sheet, not to CSS.
    EXPECT_FALSE(sheet.contains(QStringLiteral("</")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("/*")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("*/")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("main.css"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sheet.toUtf8());
    file.close();
    QString problem;
    const QJsonObject reading = cssTreeReading(path, &problem);
    ASSERT_FALSE(reading.isEmpty()) << "css-tree (scripts/setup.sh installs it): " << problem.toStdString();
    EXPECT_TRUE(reading[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(reading[QStringLiteral("errors")].toArray()).toJson().toStdString() << sheet.toStdString();
    // The names are taken from css-tree's reading, not from the exporter, so a selector that a
    // hostile name had smuggled in would raise the count.
    QStringList classes;
    for (const QJsonValue& name : reading[QStringLiteral("classes")].toArray())
        classes << name.toString();
    // The four paragraph and four character classes, the cell, the
    // contents list and the autotitle links: every one an identifier.
    EXPECT_EQ(classes.size(), 11) << classes.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : classes)
        EXPECT_TRUE(kIdentifier.match(name).hasMatch()) << name.toStdString();
    // The space above of 6.25 is rounded up to 6.3px.
    EXPECT_TRUE(sheet.contains(QStringLiteral("margin-top:6.3px"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("line-height:150%")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("font-weight:700")));
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, in hex 33, 66 and 99.
    EXPECT_TRUE(sheet.contains(QStringLiteral("color:#336699")));
}

} // namespace cssexporttest
