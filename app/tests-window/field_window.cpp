// A rich-text field alone in a window of its own, for the window tests: the
// field as the header and footer editors and the panels show it, given the
// text, with the keyboard. Keys the field does not take itself type their
// text at its selection (Backspace deletes), so that a test types into it
// with the keyboard as into any field.
//
// Usage: tarsin-field-window <text>

#include "app/startup/VXTarsinStartUp.h"
#include "window/fields/VXHooterView.h"

#include "text-editing/typing/VXTextEditor.h"

#include "pf/Dictionary.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <cstdio>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

namespace {

class KeyedField final : public VXHooterView {
public:
    using VXHooterView::VXHooterView;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const pf::ui::KeyEvent& event) override
    {
        if (event.key == pf::ui::Key::Backspace) {
            editor()->deleteBackward();
            return;
        }
        if (!event.characters.isEmpty() && event.characters[0].isPrint())
            editor()->typeStringAtSelectionTextLanguage(event.characters, nullptr);
        else
            VXHooterView::keyDown(event);
    }
    void insertText(const QString& text) override { editor()->typeStringAtSelectionTextLanguage(text, nullptr); }
};

} // namespace

int main(int argc, char** argv)
{
    pf::ui::Application& application = pf::ui::Application::create(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarsin-field-window <text>\n");
        return 2;
    }
    VXTarsinStartUp();
    pf::ui::Window window(pf::makeRect(100, 100, 420, 80), pf::ui::Window::Titled, QStringLiteral("tarsin-field-window"));
    auto* field = static_cast<KeyedField*>(
        window.setContentView(std::make_unique<KeyedField>(pf::makeRect(0, 0, 420, 80))));
    field->setUsesFixedFrame(true);
    pf::Ref<pf::Dictionary> attributes(field->text()->attributedString()->attributesAtIndex(0, nullptr));
    field->setText(pf::AttributedString::create(QString::fromUtf8(argv[1]) + QChar(0x0003), attributes).get());
    window.show();
    field->makeFirstResponder();
    return application.run();
}
