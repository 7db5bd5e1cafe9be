/*
 * Carries plain C++ calls across to JavaScript and input back again. The EM_JS bodies run in the
 * page, mostly handing on to Module.page, and the functions in zaldor::browser wrap them, turning
 * string views into null-terminated strings and flags into integers. Input comes the other way: a
 * KeyListener registers for the document's keydown events and gives the page its address, which
 * the page's script passes back to the exported zaldor_page_ functions. Module.page must be in
 * place before it is called upon.
 */
#include "platforms/web/Browser.h"

#include <cstring>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

// The browser's side of every call is a method of Module.page (index.html).

EM_JS(void, zaldor_show_picture, (const std::uint8_t* rgba, int width, int height), {
    Module.page.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, zaldor_show_cursor, (int visible, int x, int y, int w, int h, int r, int g, int b), {
    Module.page.showCursor(visible != 0, x, y, w, h, r, g, b);
});
// Suspends the C++ stack until the page's promise settles. Meanwhile the browser runs its event
// handlers, so a KeyListener can be called in the middle of a sleep.
EM_ASYNC_JS(void, zaldor_sleep, (double milliseconds), {
    await Module.page.sleep(milliseconds);
});
EM_JS(void, zaldor_wake, (), { Module.page.wake(); });
EM_JS(void, zaldor_waiting, (int kind), { Module.page.waiting(kind); });
// A pointer is a byte address and HEAP32 is indexed by 32-bit words, hence the shift by 2. The
// last field is in hundredths of a second: 987 ms gives 98.
EM_JS(void, zaldor_local_time, (int* out), {
    const d = new Date();
    HEAP32[out >> 2] = d.getHours();
    HEAP32[(out >> 2) + 1] = d.getMinutes();
    HEAP32[(out >> 2) + 2] = d.getSeconds();
    HEAP32[(out >> 2) + 3] = Math.floor(d.getMilliseconds() / 10);
});
EM_JS(void, zaldor_begin_run, (double latency), { Module.page.tones.beginRun(latency); });
EM_JS(void, zaldor_record, (int frequency, int ticks, double at), {
    Module.page.tones.record(frequency, ticks, at);
});
EM_JS(void, zaldor_end_run, (), { Module.page.tones.endRun(false); });
EM_JS(void, zaldor_cancel_run, (), { Module.page.tones.cancelRun(); });
EM_JS(void, zaldor_beep, (double at), { Module.page.tones.beep(at); });
EM_JS(void, zaldor_ended, (int status, const char* message), {
    Module.page.ended(status, UTF8ToString(message));
});
EM_JS(void, zaldor_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, zaldor_page_word, (const char* id, const char* text), {
    Module.page.word(UTF8ToString(id), UTF8ToString(text));
});
EM_JS(void, zaldor_offer_language, (const char* current, const char* next, const char* name), {
    Module.page.offerLanguage(UTF8ToString(current), UTF8ToString(next), UTF8ToString(name));
});
EM_JS(void, zaldor_show_text, (const char* text), { Module.page.showText(UTF8ToString(text)); });
// Counts UTF-8 bytes without the terminator; the caller adds one for it.
EM_JS(int, zaldor_query_length, (), { return lengthBytesUTF8(location.search); });
EM_JS(void, zaldor_query, (char* out, int size), { stringToUTF8(location.search, out, size); });
EM_JS(void, zaldor_set_muted, (int muted), { Module.page.setMuted(muted !== 0); });
EM_JS(void, zaldor_notice, (const char* text, int problem), {
    Module.page.notice(UTF8ToString(text), problem !== 0);
});
// An entry that is missing gives -1, so that it can be told from an empty one, which gives 0.
EM_JS(int, zaldor_storage_length, (const char* name), {
    const text = Module.page.storageRead(UTF8ToString(name));
    return text === null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, zaldor_storage_copy, (const char* name, char* out, int size), {
    stringToUTF8(Module.page.storageRead(UTF8ToString(name)) || "", out, size);
});
EM_JS(int, zaldor_storage_write, (const char* name, const char* text), {
    return Module.page.storageWrite(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, zaldor_storage_remove, (const char* name), { Module.page.storageRemove(UTF8ToString(name)); });
EM_JS(void, zaldor_listen, (void* listener), { Module.page.listen(listener); });

// The page's own inputs, called by its script with the listener it was given.
extern "C" {
// Keys of the page's own script carry no modifiers, and the listener's answer is dropped.
EMSCRIPTEN_KEEPALIVE void zaldor_page_key(zaldor::browser::KeyListener* listener, const char* key) {
    listener->keyDown(key, zaldor::WebModifiers{});
}
EMSCRIPTEN_KEEPALIVE void zaldor_page_text(zaldor::browser::KeyListener* listener, const char* text) {
    listener->typed(text);
}
EMSCRIPTEN_KEEPALIVE void zaldor_page_tap(zaldor::browser::KeyListener* listener) { listener->tapped(); }
}

namespace zaldor::browser {

// The page gets a view of the program's memory, not a copy: width * height * 4 bytes, so 320 x 200
// pixels make 256000. What the page keeps after the call it must copy.
void showPicture(const std::uint8_t* rgba, int width, int height) {
    zaldor_show_picture(rgba, width, height);
}

// A null cursor hides the mark; the zeros then only fill the remaining arguments.
void showCursor(const CursorMark* c) {
    if (!c) {
        zaldor_show_cursor(0, 0, 0, 0, 0, 0, 0, 0);
        return;
    }
    zaldor_show_cursor(1, c->x, c->y, c->width, c->height, c->colour.r, c->colour.g, c->colour.b);
}

void sleep(double milliseconds) { zaldor_sleep(milliseconds); }
void wake() { zaldor_wake(); }
void waiting(int kind) { zaldor_waiting(kind); }

// Milliseconds with a fraction become whole nanoseconds: 1.5 gives 1500000.
Nanos now() { return static_cast<Nanos>(emscripten_get_now() * 1e6); }

TimeOfDay localTime() {
    int fields[4] = {};
    zaldor_local_time(fields);
    return TimeOfDay{fields[0], fields[1], fields[2], fields[3]};
}

void beginRun(double latencySeconds) { zaldor_begin_run(latencySeconds); }
void record(int frequency, int ticks, double atSeconds) { zaldor_record(frequency, ticks, atSeconds); }
void beep(double atSeconds) { zaldor_beep(atSeconds); }
void endRun() { zaldor_end_run(); }
void cancelRun() { zaldor_cancel_run(); }

// A view need not end in a null byte, so it is copied into a string first. The temporaries live
// until the call returns, which is as long as the page needs the pointers.
void pageWord(std::string_view id, std::string_view text) {
    zaldor_page_word(std::string(id).c_str(), std::string(text).c_str());
}

void offerLanguage(std::string_view current, std::string_view next, std::string_view nextName) {
    zaldor_offer_language(std::string(current).c_str(), std::string(next).c_str(), std::string(nextName).c_str());
}

void ended(int status, std::string_view message) {
    zaldor_ended(status, std::string(message).c_str());
}

void showText(std::string_view text) { zaldor_show_text(std::string(text).c_str()); }

// The extra byte takes the terminator that stringToUTF8 writes, and pop_back removes it again:
// "?mute" is 5 bytes, read into 6 and returned as 5.
std::string addressQuery() {
    std::string query(static_cast<std::size_t>(zaldor_query_length()) + 1, '\0');
    zaldor_query(query.data(), static_cast<int>(query.size()));
    query.pop_back();
    return query;
}

void setMuted(bool muted) { zaldor_set_muted(muted ? 1 : 0); }

void notice(const std::string& text, bool problem) { zaldor_notice(text.c_str(), problem ? 1 : 0); }

// Asks for the length first and then copies into a buffer of that size plus the terminator. An
// entry that exists but is empty comes back as an empty string, not as nothing.
std::optional<std::string> storageRead(const std::string& name) {
    const int length = zaldor_storage_length(name.c_str());
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    zaldor_storage_copy(name.c_str(), text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

// Nothing returned means that the entry was stored; a text is the reason why not.
std::optional<std::string> storageWrite(const std::string& name, const std::string& text) {
    switch (zaldor_storage_write(name.c_str(), text.c_str())) {
    case 0: return std::nullopt;
    case 1: return "the browser's storage for the page is full";
    default: return "the browser gives the page no storage";
    }
}

void storageRemove(const std::string& name) { zaldor_storage_remove(name.c_str()); }

namespace {

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* listener) {
    // An input method's key (a phone's keyboard sends every letter so): its text comes to
    // the text field, and from there as typed text.
    if (event->keyCode == 229) return EM_FALSE;
    WebModifiers modifiers;
    modifiers.shift = event->shiftKey != 0;
    modifiers.ctrl = event->ctrlKey != 0;
    modifiers.alt = event->altKey != 0;
    modifiers.meta = event->metaKey != 0;
    // The key is a fixed array inside the event, so the length is bounded by its size. The view
    // points into the event, and a listener that keeps the key must copy it.
    const std::string_view key(event->key, strnlen(event->key, sizeof event->key));
    // EM_TRUE makes Emscripten prevent the browser's default action for the key.
    return static_cast<KeyListener*>(listener)->keyDown(key, modifiers) ? EM_TRUE : EM_FALSE;
}

}  // namespace

// The document has one keydown callback, so a second listener would replace the first.
// Registration happens before the derived class is built, while keyDown is still pure virtual; a
// derived constructor must therefore not sleep, since that would let events in. EM_TRUE asks for
// the capture phase, ahead of handlers on the elements inside the document.
KeyListener::KeyListener() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onKeyDown);
    zaldor_listen(this);
}

// Both routes are cut here, so that neither the page nor the browser calls a listener that is
// gone. The derived part has already been destroyed, so a derived destructor must not sleep
// either.
KeyListener::~KeyListener() {
    zaldor_listen(nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
}

void KeyListener::toggleFullscreen() { zaldor_toggle_fullscreen(); }

}  // namespace zaldor::browser
