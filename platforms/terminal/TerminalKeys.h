#pragma once
// From the bytes a terminal sends to the program's key presses: escape sequences, key
// names and modifiers read by libtermkey, characters mapped to code page 437, keys without
// a character by their PC scan codes, as the window maps them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "console/KeyQueue.h"

struct TermKey;

namespace zaldor {

// What one key the terminal sent means to the program.
struct TerminalKey {
    enum class Kind {
        Queue,  // a key press for the keyboard queue
        Press,  // counts as a press (it ends a pause) but is never queued
    };
    Kind kind = Kind::Press;
    KeyPress key{};
    bool operator==(const TerminalKey&) const = default;
};

// A decoder of the terminal's input. It does no I/O of its own: the caller reads the
// terminal and pushes what it read. libtermkey is loaded when the first decoder is made;
// making one throws LibraryMissing when it cannot be.
class TerminalKeys {
public:
    // `terminalType` names the terminal's key sequences as the terminal database knows them
    // (the TERM variable); sequences every terminal shares are understood without it.
    explicit TerminalKeys(const char* terminalType);
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // Hands bytes read from the terminal to the decoder.
    void push(std::string_view bytes);
    // The keys that the bytes so far complete. A lone Escape (or another prefix of a
    // longer sequence) stays pending until `force` is set, which the caller does once the
    // terminal has stayed quiet for pendingMilliseconds().
    std::vector<TerminalKey> take(bool force = false);
    // True when bytes wait that may still become part of a longer sequence.
    bool pending() const { return pending_; }
    int pendingMilliseconds() const;

private:
    struct Library;
    struct DestroyTermKey {
        void (*destroy)(TermKey*) = nullptr;
        void operator()(TermKey* termkey) const { destroy(termkey); }
    };
    std::unique_ptr<const Library> library_;  // outlives the decoder
    std::unique_ptr<TermKey, DestroyTermKey> termkey_;
    bool pending_ = false;
};

}  // namespace zaldor
