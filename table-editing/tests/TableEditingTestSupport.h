#pragma once
// What the table editor tests share: a document model over a text of the
// test style set whose owner asks nothing, and the bytes a document saves,
// every file of its package in order, so that two states compare byte for
// byte (the panes' selections left out: they follow the editors).
#include "foundation/testing/ScopedRegistrations.h"
#include "attributes/testing/TestCharacterFont.h"
#include "structures/testing/TextModelTestSupport.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/model/VXTarsinDocumentModel.h"

#include "pf/FileWrapper.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include "document/testing/DocumentPackageBytes.h"

#include <gtest/gtest.h>

#include <functional>


// A fixed date, so that two saves of one document are the same bytes.
class TableTestDocumentOwner : public VXHeadlessDocumentModelOwner {
public:
    TableTestDocumentOwner() : VXHeadlessDocumentModelOwner(QStringLiteral("Tester")) {}

protected:
    QDateTime documentDate() const override { return QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC); }
};

class TableDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    testsupport::ScopedRegistrations registrations_;
    // The built-in styles hold fonts, which must resolve to be read back.
    TestFontRegistration fonts_;
    structurestest::TextModelEditDelegate delegate_;
    TableTestDocumentOwner owner_;
};
