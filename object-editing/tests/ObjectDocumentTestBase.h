#pragma once
// The base of the tests over a document model: the registrations every
// test starts from, the test style set's fonts, an edit delegate and an
// owner with a fixed date, and the bytes a document saves (every file of
// its package in order, the panes' selections left out) so that two states
// compare byte for byte.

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

namespace objectstest {

using ::documentPackageBytes;

class FixedDateDocumentOwner : public VXHeadlessDocumentModelOwner {
public:
    FixedDateDocumentOwner() : VXHeadlessDocumentModelOwner(QStringLiteral("Tester")) {}

protected:
    QDateTime documentDate() const override { return QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC); }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    testsupport::ScopedRegistrations registrations_;
    TestFontRegistration fonts_;
    structurestest::TextModelEditDelegate delegate_;
    FixedDateDocumentOwner owner_;
};

} // namespace objectstest
