// The least an X program can do for a keystroke: a window of the given
// size that, on each key press, clears the line being typed and draws it
// again with the server's own "fixed" font (core X requests, no toolkit, no
// buffering). A letter is appended to the line and Return starts the next;
// a full line starts over, and the last line is followed by the first, so
// every key changes pixels inside the window. Prints the window's id once
// it is shown, for the keystroke benchmark to watch.
//
// Usage: bench-keystroke-floor-x WIDTHxHEIGHT

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The keypad's Enter has a different keysym, so type() ignores it.
constexpr xcb_keysym_t kFloorReturnKeysym = 0xff0d;
constexpr int kFloorMargin = 10;
constexpr int kFloorLineHeight = 16;
// Must not exceed 255, because drawLine() passes the length of the text as a uint8_t.
constexpr std::size_t kFloorLineLength = 100;   // fits 900 pixels of 6-pixel letters

// The server's keyboard table, fetched once. It owns the malloc'd reply and frees it with
// std::free, so it can be moved but not copied.
struct FloorKeymap {
    xcb_keycode_t first = 0;
    int perCode = 0;
    int count = 0;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply{nullptr, &std::free};

    // The table holds perCode keysyms in a row for each key code, and the first of them, the
    // unshifted one, is returned: with first 8 and perCode 7, code 38 reads entry 210. Without a
    // reply, or for a code out of range, the result is 0, which type() ignores.
    xcb_keysym_t keysym(xcb_keycode_t code) const
    {
        if (!reply || code < first || code >= first + count)
            return 0;
        return xcb_get_keyboard_mapping_keysyms(reply.get())[(code - first) * perCode];
    }
};

FloorKeymap floorKeymap(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    FloorKeymap keymap;
    keymap.first = setup->min_keycode;
    // Both ends count: codes 8 to 255 make 248, which still fits the request's uint8_t.
    keymap.count = setup->max_keycode - setup->min_keycode + 1;
    keymap.reply.reset(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, keymap.first, static_cast<uint8_t>(keymap.count)), nullptr));
    if (keymap.reply)
        keymap.perCode = keymap.reply->keysyms_per_keycode;
    return keymap;
}

class FloorLines {
public:
    // The window must already exist, since both graphics contexts are created against it. A height
    // of 600 gives (600 - 10) / 16 = 36 lines; the minimum of 1 keeps the modulo in type() from
    // dividing by zero.
    FloorLines(xcb_connection_t* connection, xcb_window_t window, int width, int height)
        : connection_(connection), window_(window), width_(width), lines_(std::max(1, (height - kFloorMargin) / kFloorLineHeight))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_font_t font = xcb_generate_id(connection);
        // The checked form holds an error back for fontOpened() instead of putting it in the event
        // queue. 5 is the length of the name.
        fontCookie_ = xcb_open_font_checked(connection, font, 5, "fixed");
        textGc_ = xcb_generate_id(connection);
        // Values must follow the order of the mask bits: foreground, background, font.
        const uint32_t textValues[] = {screen->black_pixel, screen->white_pixel, font};
        xcb_create_gc(connection, textGc_, window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, textValues);
        paperGc_ = xcb_generate_id(connection);
        const uint32_t paperValues[] = {screen->white_pixel};
        xcb_create_gc(connection, paperGc_, window, XCB_GC_FOREGROUND, paperValues);
    }

    bool fontOpened() const
    {
        // Waits for the server's answer to the font request; null means success, and freeing null
        // does nothing.
        xcb_generic_error_t* error = xcb_request_check(connection_, fontCookie_);
        std::free(error);
        return error == nullptr;
    }

    void type(xcb_keysym_t keysym)
    {
        if (keysym == kFloorReturnKeysym) {
            line_ = (line_ + 1) % lines_;
            text_.clear();
        } else if (keysym >= 0x20 && keysym < 0x7f) {
            if (text_.size() == kFloorLineLength)
                text_.clear();
            text_.push_back(static_cast<char>(keysym));
        } else {
            return;
        }
        drawLine();
        // Requests wait in xcb's output buffer; without the flush the letter could stay there
        // while main() blocks for the next event.
        xcb_flush(connection_);
    }

private:
    void drawLine()
    {
        const xcb_rectangle_t box{0, static_cast<int16_t>(kFloorMargin + line_ * kFloorLineHeight), static_cast<uint16_t>(width_),
                                  static_cast<uint16_t>(kFloorLineHeight)};
        // The fill comes first because image text paints only the cells of its own letters, so
        // remains of a longer earlier text would stay visible.
        xcb_poly_fill_rectangle(connection_, window_, paperGc_, 1, &box);
        if (!text_.empty())
            xcb_image_text_8(connection_, static_cast<uint8_t>(text_.size()), window_, textGc_, kFloorMargin,
                             static_cast<int16_t>(box.y + kFloorLineHeight - 4), text_.data());
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    int width_;
    int lines_;
    int line_ = 0;
    std::string text_;
    xcb_gcontext_t textGc_ = 0;
    xcb_gcontext_t paperGc_ = 0;
    xcb_void_cookie_t fontCookie_{};
};

} // namespace

int main(int argc, char** argv)
{
    int width = 0;
    int height = 0;
    // The upper limit keeps sizes and line positions within the protocol's 16-bit fields.
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width > 32767
        || height > 32767) {
        std::fprintf(stderr, "usage: bench-keystroke-floor-x WIDTHxHEIGHT\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a non-null connection even when it fails, so the error state is what has
    // to be tested.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench-keystroke-floor-x: cannot connect to the X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    FloorLines lines(connection, window, width, height);
    if (!lines.fontOpened()) {
        std::fprintf(stderr, "bench-keystroke-floor-x: the X server has no font named \"fixed\"\n");
        return 1;
    }
    const FloorKeymap keymap = floorKeymap(connection);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    bool shown = false;
    // A null event means the connection has broken, which is how the loop ends.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit marks events sent by another client; masking it lets those match too.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_EXPOSE && !shown) {
            shown = true;
            std::printf("window=%u\n", window);
            // Output to a pipe is block-buffered, so a reader would otherwise not see the id while
            // the program runs.
            std::fflush(stdout);
        } else if (type == XCB_KEY_PRESS) {
            lines.type(keymap.keysym(reinterpret_cast<xcb_key_press_event_t*>(event)->detail));
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
