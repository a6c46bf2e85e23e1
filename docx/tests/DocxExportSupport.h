#pragma once
// Exports for the tests: a document package or a text written as a DOCX
// file, and the form checker every exported package must pass.

#include "docx/export/VXDXEExporter.h"
#include "docx/export/VXDXEFloatingElementsMap.h"
#include "docx/tests/DocxImportSupport.h"

#include "document/setup/VXTarsinDocumentSetup.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/helpers/VXModelTextHelpers.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace docxtest {

inline bool exportPackage(const QString& package, const QString& docx, QString* failure)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(package, VXDocumentTypeIdentifierForPath(package));
    if (pf::Error* error = loader->loadingError()) {
        *failure = error->localizedDescription();
        return false;
    }
    // The tables of contents as the export program finds them.
    VXDXEOptions options;
    options.tablesOfContents = loader->exportTablesOfContents();
    VXDXEExporter exporter(loader->textModel(), loader->documentSetup(), loader.get(), options);
    exporter.setReferenceResolver(loader->xrefMap());
    // Floating elements go with the paragraphs of their pages: only then
    // is the text laid out.
    if (VXDXEFloatingElementsMap::textHasFloatingElements(loader->documentAttributedString())) {
        pf::Array* pages = loader->plannedPages();
        exporter.setFloatingElementsMap(
            VXDXEFloatingElementsMap::mapForText(loader->documentAttributedString(), loader->pageMap(), pages).get());
    }
    pf::Ref<pf::Error> error;
    if (exporter.writeToPath(docx, nullptr, &error))
        return true;
    *failure = error ? error->localizedDescription() : QStringLiteral("no error given");
    return false;
}

// A text model around the text, with the import's style set.
inline pf::Ref<VXTextModel> textModelOf(const pf::AttributedString* text, VXStyleSet* styleSet)
{
    return VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, nullptr, nullptr, pf::Ref<VXStyleSet>(styleSet), nullptr, nullptr, nullptr, nullptr, 0);
}

// A fresh text of the plain characters (paragraphs split by U+000D).
inline pf::Ref<pf::MutableAttributedString> plainText(const QString& plain, VXStyleSet* styleSet)
{
    pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true);
    return text->mutableCopy();
}

// What the program writes on its standard output; a failure to finish or
// a non-zero exit fails the test. HOME, when given, is the program's.
inline QString programOutput(const QString& program, const QStringList& arguments, const QString& home = QString())
{
    QProcess process;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        ADD_FAILURE() << qPrintable(program) << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(program) << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One part of a package, as text.
inline QString packagePart(const QString& docx, const QString& part)
{
    return programOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, part});
}

// The faults of the form checker over the packages; empty when all pass.
inline QString formFaults(const QStringList& packages)
{
    const QString source = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/docx/tests/");
    QProcess checker;
    checker.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{source + QStringLiteral("tools/check_docx_parts.py"),
                              source + QStringLiteral("fixtures/docx-element-sequences.txt")} + packages);
    if (!checker.waitForFinished(300000))
        return QStringLiteral("the checker did not finish");
    const QString faults = QString::fromUtf8(checker.readAllStandardOutput() + checker.readAllStandardError());
    if (checker.exitCode() != 0 && faults.isEmpty())
        return QStringLiteral("the checker failed");
    return faults;
}

// The office suite's conversion of the file into the folder, in the format.
inline QString officeConverted(const QString& docx, const QString& format, const QString& extension, const QString& folder)
{
    programOutput(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/office"),
                                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                                   folder + QStringLiteral("/converted"), docx},
        folder + QStringLiteral("/home"));
    return folder + QStringLiteral("/converted/") + QFileInfo(docx).completeBaseName() + QLatin1Char('.') + extension;
}

// Writes the text model as a DOCX at the path with the options; false
// (with the reason in the test's output) when it cannot. Every file written
// must pass the form checker.
inline bool exportModel(VXTextModel* model, const QString& docx, const VXDXEOptions& options = {})
{
    VXDXEExporter exporter(model, nullptr, nullptr, options);
    pf::Ref<pf::Error> error;
    if (!exporter.writeToPath(docx, nullptr, &error)) {
        ADD_FAILURE() << qPrintable(docx) << ": " << (error ? qPrintable(error->localizedDescription()) : "no error given");
        return false;
    }
    EXPECT_EQ(formFaults({docx}).toStdString(), "") << qPrintable(docx);
    return true;
}

} // namespace docxtest
