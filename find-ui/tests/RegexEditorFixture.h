#pragma once
// An expression editor on its own (no window), with the helpers the tests
// of its editing, selection and layout share.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "find/editing/VXRegexNodeAttributes.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <memory>

namespace regexeditortest {

inline std::unique_ptr<VXRegexEditor> makeEditor(double width = 400, double height = 24)
{
    return std::make_unique<VXRegexEditor>(pf::makeRect(0, 0, width, height));
}

// An element editor that applies settings as the panels would.
inline VXRegexEditor::ElementEditorRunner settingsRunner(pf::Ref<pf::Dictionary> settings)
{
    return [settings](const pf::Ref<VXRegex>& node, const QString&) {
        return regexCopyWithAttributesDictionary(*node, settings.get());
    };
}

inline pf::Ref<pf::Dictionary> repeats(int64_t min, int64_t max)
{
    auto settings = pf::MutableDictionary::create();
    settings->setObjectForKey(pf::Number::withLongLong(min), QStringLiteral("min-repeats"));
    settings->setObjectForKey(pf::Number::withLongLong(max), QStringLiteral("max-repeats"));
    return settings;
}

// Ends the current event as the idle beat would: the open undo step closes.
inline void endEvent(VXRegexEditor& editor) { editor.undoManager()->idleBeat(); }

} // namespace regexeditortest
