/*
 * Runs a libvterm emulator between the interpreter's byte stream and the console's screen. Bytes
 * given to `write` go through the emulator, which calls back while it parses and when its damage
 * is flushed; those callbacks paint cells, shift blocks of pixels or note the cursor's visibility
 * and bells. In the other direction typed keys, partly encoded by the emulator itself, and its
 * answers to queries gather in one buffer, `input_`, until `takeInput` empties it. Two flags steer
 * the callbacks: `drawing_` keeps setup off the screen, and `answering_` tells answers from typed
 * keys.
 */
#include "shell/ShellTerminal.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "console/Font.h"
#include "console/Printable.h"

namespace zaldor {

namespace {

// The sixteen terminal colours in the terminal's order, as the PC palette indices that
// show them.
constexpr std::array<int, 16> terminalToPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Code point of a cell that the terminal leaves empty or that continues a wide character.
constexpr std::uint32_t noCharacter = std::numeric_limits<std::uint32_t>::max();

// The pointer is the `this` that the constructor registered with the emulator, so a terminal has
// to stay at its address; the deleted copy operations see to that.
ShellTerminal& terminalOf(void* user) { return *static_cast<ShellTerminal*>(user); }

// The rectangle's end row and end column lie one past the last damaged cell, and `damaged` takes
// them the same way.
int onDamage(VTermRect rect, void* user) {
    terminalOf(user).damaged(rect.start_row, rect.end_row, rect.start_col, rect.end_col);
    return 1;
}

// Returning 1 tells libvterm that the move has been carried out; with 0 it would report the
// destination as damage and have it repainted cell by cell.
int onMoveRect(VTermRect dest, VTermRect src, void* user) {
    terminalOf(user).moved(dest.start_row, dest.start_col, src.start_row, src.start_col,
                           dest.end_row - dest.start_row, dest.end_col - dest.start_col);
    return 1;
}

// `value` is a union, so its boolean is read only once the property's type is known to be boolean;
// titles, cursor shapes and the like are passed over.
int onProperty(VTermProp property, VTermValue* value, void* user) {
    if (vterm_get_prop_type(property) == VTERM_VALUETYPE_BOOL)
        terminalOf(user).propertyChanged(property, value->boolean != 0);
    return 1;
}

int onBell(void* user) {
    terminalOf(user).rang();
    return 1;
}

void onOutput(const char* bytes, std::size_t length, void* user) { terminalOf(user).output(bytes, length); }

// libvterm keeps the pointer to this table instead of copying it, hence the static storage.
// Callbacks left null are skipped.
const VTermScreenCallbacks& screenCallbacks() {
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.damage = onDamage;
        c.moverect = onMoveRect;
        c.settermprop = onProperty;
        c.bell = onBell;
        return c;
    }();
    return callbacks;
}

int modifiersOf(TerminalModifiers held) {
    return (held.shift ? VTERM_MOD_SHIFT : 0) | (held.ctrl ? VTERM_MOD_CTRL : 0) | (held.alt ? VTERM_MOD_ALT : 0);
}

// The control character that Ctrl with a key gives on a terminal, or -1.
int controlCharacter(char32_t character) {
    // Letters are matched in lower case only: 'c' gives 3, while 'C' falls through to -1.
    if (character >= 'a' && character <= 'z') return static_cast<int>(character - 'a' + 1);
    switch (character) {
    case ' ': case '@': case '2': return 0;
    case '[': case '3': return 27;
    case '\\': case '4': return 28;
    case ']': case '5': return 29;
    case '^': case '6': return 30;
    case '_': case '-': case '/': case '7': return 31;
    case '?': case '8': return 127;
    default: return -1;
    }
}

}  // namespace

ShellTerminal::ShellTerminal(ScreenModel& screen)
    : screen_(screen),
      rows_(screen.info().rows),
      columns_(screen.info().columns),
      defaultForeground_(screen.textColour()) {
    vterm_.reset(vterm_new(rows_, columns_));
    if (!vterm_) throw ConsoleError("runShell: cannot create the terminal");
    vterm_set_utf8(vterm_.get(), 1);
    // Registered before anything is fed to the emulator; `output` is the one way its own bytes
    // reach `input_`.
    vterm_output_set_callback(vterm_.get(), onOutput, this);
    VTermState* state = vterm_obtain_state(vterm_.get());
    // Bold text in one of the eight dark colours shows in its bright twin, as on the PC.
    vterm_state_set_bold_highbright(state, 1);
    vtermScreen_ = vterm_obtain_screen(vterm_.get());
    vterm_screen_set_callbacks(vtermScreen_, &screenCallbacks(), this);
    // Damage is merged and scrolls are held back as moves until a flush, so every write to the
    // emulator is followed by `vterm_screen_flush_damage`; without it changes could stay undrawn.
    vterm_screen_set_damage_merge(vtermScreen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(vtermScreen_, 1);
    vterm_screen_reset(vtermScreen_, 1);

    // The terminal starts blank, but the screen keeps its picture: the reset is not drawn,
    // and the cursor is put where the console's stands.
    const int row = std::clamp(screen.cursorRow(), 1, rows_);
    // Rows and columns count from 1 both here and in the escape sequence, so no shift is needed:
    // row 5, column 1 becomes ESC[5;1H.
    const int column = std::clamp(screen.cursorColumn(), 1, columns_);
    const std::string place = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    vterm_input_write(vterm_.get(), place.data(), place.size());
    // Flushed while `drawing_` is still false, which discards the damage of the reset. Left
    // pending, it would come out with the first `write` and blank the picture.
    vterm_screen_flush_damage(vtermScreen_);
    input_.clear();
    answerBytes_ = 0;
    drawing_ = true;
}

// Frees the emulator's state and screen layers as well, which is why `vtermScreen_` is a plain
// pointer that nobody frees.
void ShellTerminal::FreeVTerm::operator()(VTerm* vterm) const { vterm_free(vterm); }

ShellTerminal::~ShellTerminal() = default;

// The emulator answers queries from inside `vterm_input_write`, so the flag needs to be set just
// around that call; bytes it produces at other times come from `sendKey`.
void ShellTerminal::write(std::string_view bytes) {
    if (bytes.empty()) return;
    answering_ = true;
    vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
    answering_ = false;
    vterm_screen_flush_damage(vtermScreen_);
}

void ShellTerminal::output(const char* bytes, std::size_t length) {
    if (answering_) {
        // Full: this one and every later one until the input is taken (no answer is sent
        // with a piece left out).
        if (answerBytes_ + length > answerLimit) {
            // One past the limit makes even a one-byte answer fail the test above. With 4090 bytes
            // held, an answer of 10 would make 4100, so it is dropped and the count becomes 4097
            // until `takeInput` resets it.
            answerBytes_ = answerLimit + 1;
            return;
        }
        answerBytes_ += length;
    }
    input_.append(bytes, length);
}

int ShellTerminal::cursorRow() const {
    // The emulator counts from 0, hence the 1 added below.
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &pos);
    return std::clamp(pos.row + 1, 1, rows_);
}

int ShellTerminal::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &pos);
    return std::clamp(pos.col + 1, 1, columns_);
}

// --- Drawing ------------------------------------------------------------------------------

int ShellTerminal::rgbColour(Rgb colour) const {
    // At most the first sixteen palette entries compete, even in a mode that has more. The
    // smallest squared distance wins, and on a tie the lowest index, since the comparison is
    // strict.
    const int colours = std::min(16, screen_.info().colours);
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < colours; ++i) {
        const Rgb c = screen_.rgb(i);
        const long dr = long{c.r} - colour.r, dg = long{c.g} - colour.g, db = long{c.b} - colour.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int ShellTerminal::indexedColour(int terminalIndex) const {
    // Terminal red, 1, becomes PC index 4, and terminal yellow, 3, becomes 6. The clamp keeps the
    // lookup inside the table for any argument.
    const int pc = terminalToPc[static_cast<std::size_t>(std::clamp(terminalIndex, 0, 15))];
    // In a mode with fewer colours the nearest of its own.
    if (screen_.info().colours >= 16) return pc;
    return rgbColour(pcPalette()[static_cast<std::size_t>(pc)]);
}

void ShellTerminal::paintCell(int row, int column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vtermScreen_, VTermPos{row, column}, &cell);

    // The colour is taken by value because the conversion to RGB overwrites it. Defaults are
    // tested first, then the sixteen basic colours go through the table; indices from 16 up and
    // direct colours are matched by RGB.
    auto colourOf = [this](VTermColor colour, bool foreground) {
        if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return defaultForeground_;
        if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
        if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return indexedColour(colour.indexed.idx);
        vterm_screen_convert_color_to_rgb(vtermScreen_, &colour);
        return rgbColour(Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue});
    };
    int ink = colourOf(cell.fg, true);
    int paper = colourOf(cell.bg, false);
    // Swapped after both colours are resolved, so reversed default text shows colour 0 on the
    // console's text colour.
    if (cell.attrs.reverse) std::swap(ink, paper);

    std::uint8_t code = ' ';
    const std::uint32_t point = cell.chars[0];
    // Empty cells and the second half of a wide character are drawn as a space, which still paints
    // their background. A character without a code page 437 equivalent shows as '?'.
    if (point != 0 && point != noCharacter) {
        const int mapped = unicodeToCp437(static_cast<char32_t>(point));
        code = mapped > 0 ? static_cast<std::uint8_t>(mapped) : std::uint8_t{'?'};
    }

    const ModeInfo& m = screen_.info();
    const std::uint8_t* glyph = glyphRows(code, m.cellHeight);
    const int left = column * m.cellWidth;
    const int top = row * m.cellHeight;
    for (int y = 0; y < m.cellHeight; ++y) {
        unsigned bits = glyph ? glyph[y] : 0u;
        if (cell.attrs.underline && y == m.cellHeight - 1) bits = 0xFFu;
        // The glyph's highest bit is its leftmost pixel. From the ninth column on the mask is 0,
        // so those pixels take the background.
        for (int x = 0; x < m.cellWidth; ++x)
            screen_.plot(left + x, top + y, (bits & (0x80u >> x)) ? ink : paper);
    }
}

void ShellTerminal::damaged(int startRow, int endRow, int startColumn, int endColumn) {
    if (!drawing_) return;
    // The ends are exclusive, and the rectangle is clipped to the grid before any cell is fetched.
    for (int row = std::max(0, startRow); row < std::min(endRow, rows_); ++row)
        for (int column = std::max(0, startColumn); column < std::min(endColumn, columns_); ++column)
            paintCell(row, column);
}

void ShellTerminal::moved(int destRow, int destColumn, int srcRow, int srcColumn, int rows, int columns) {
    if (!drawing_ || rows <= 0 || columns <= 0) return;
    // The pixels move with the text, so whatever the screen showed before the terminal
    // took over (the line above its first prompt) scrolls away with it.
    const ModeInfo& m = screen_.info();
    const int width = columns * m.cellWidth;
    const int height = rows * m.cellHeight;
    const int sx = srcColumn * m.cellWidth, sy = srcRow * m.cellHeight;
    const int dx = destColumn * m.cellWidth, dy = destRow * m.cellHeight;
    // Source and destination usually overlap, so the whole block is read before any pixel is
    // written. Scrolling 25 rows of 80 columns up by one with 8x16 cells copies 640x384 pixels
    // from y 16 to y 0; plotting directly could overwrite pixels not yet read.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            block[static_cast<std::size_t>(y * width + x)] = screen_.pixel(sx + x, sy + y);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen_.plot(dx + x, dy + y, block[static_cast<std::size_t>(y * width + x)]);
}

// Takes a plain int so that the header need not include vterm.h; boolean properties other than
// cursor visibility are ignored.
void ShellTerminal::propertyChanged(int property, bool value) {
    if (property == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value;
}

// --- Keys ---------------------------------------------------------------------------------

std::string ShellTerminal::takeInput() {
    std::string taken;
    taken.swap(input_);
    // Reopens the room for answers, also after an overflow has closed it.
    answerBytes_ = 0;
    return taken;
}

// The emulator picks the bytes, since they depend on modes the interpreter may have set, such as
// application cursor keys. They arrive through `output` before this call returns, so they keep
// their order with text appended directly.
void ShellTerminal::sendKey(int vtermKey, int vtermModifiers) {
    vterm_keyboard_key(vterm_.get(), static_cast<VTermKey>(vtermKey), static_cast<VTermModifier>(vtermModifiers));
}

void ShellTerminal::typeText(std::string_view utf8, bool alt) {
    if (!alt) {
        input_.append(utf8);
        return;
    }
    // Escape before every character (the bytes of one character stay together).
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and get no Escape: "é", C3 A9, is
        // sent as 1B C3 A9.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) input_ += '\x1b';
        input_ += utf8[i];
    }
}

bool ShellTerminal::typeControl(char32_t character, bool alt) {
    const int control = controlCharacter(character);
    // Nothing has been appended yet at this point, so after false the caller can send the key
    // another way. With Alt, Ctrl+C becomes 1B 03.
    if (control < 0) return false;
    if (alt) input_ += '\x1b';
    input_ += static_cast<char>(control);
    return true;
}

void ShellTerminal::typeKeyPress(KeyPress key, std::optional<TerminalModifiers> held) {
    const int heldMods = held ? modifiersOf(*held) : VTERM_MOD_NONE;
    if (!key.isExtended()) {
        switch (key.code) {
        case keys::Enter: sendKey(VTERM_KEY_ENTER, heldMods); return;
        case keys::Backspace: sendKey(VTERM_KEY_BACKSPACE, heldMods); return;
        case keys::Tab: sendKey(VTERM_KEY_TAB, heldMods); return;
        case keys::Escape: sendKey(VTERM_KEY_ESCAPE, heldMods); return;
        default: break;
        }
        // Of the held modifiers only Alt matters for a character; Shift and Ctrl are not consulted
        // here.
        if (held && held->alt) input_ += '\x1b';
        if (key.code < 0x20)
            input_ += static_cast<char>(key.code);  // Ctrl+C
        else
            appendUtf8(input_, cp437ToUnicode(key.code));
        return;
    }
    struct Extended {
        std::uint8_t scan;
        int key;
        int mods;
    };
    static constexpr Extended table[] = {
        {scan::Up, VTERM_KEY_UP, VTERM_MOD_NONE},
        {scan::Down, VTERM_KEY_DOWN, VTERM_MOD_NONE},
        {scan::Left, VTERM_KEY_LEFT, VTERM_MOD_NONE},
        {scan::Right, VTERM_KEY_RIGHT, VTERM_MOD_NONE},
        {scan::Home, VTERM_KEY_HOME, VTERM_MOD_NONE},
        {scan::End, VTERM_KEY_END, VTERM_MOD_NONE},
        {scan::PageUp, VTERM_KEY_PAGEUP, VTERM_MOD_NONE},
        {scan::PageDown, VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE},
        {scan::Insert, VTERM_KEY_INS, VTERM_MOD_NONE},
        {scan::Delete, VTERM_KEY_DEL, VTERM_MOD_NONE},
        {scan::CtrlLeft, VTERM_KEY_LEFT, VTERM_MOD_CTRL},
        {scan::CtrlRight, VTERM_KEY_RIGHT, VTERM_MOD_CTRL},
        {scan::CtrlEnd, VTERM_KEY_END, VTERM_MOD_CTRL},
        {scan::CtrlHome, VTERM_KEY_HOME, VTERM_MOD_CTRL},
        {scan::CtrlPageUp, VTERM_KEY_PAGEUP, VTERM_MOD_CTRL},
        {scan::CtrlPageDown, VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL},
        {scan::ShiftTab, VTERM_KEY_TAB, VTERM_MOD_SHIFT},
        {scan::F12, VTERM_KEY_FUNCTION(12), VTERM_MOD_NONE},
    };
    // What the front end saw held replaces the table's modifiers and is not added to them:
    // `CtrlLeft` with nothing held is sent as plain Left, and without `held` as Ctrl+Left.
    for (const Extended& e : table) {
        if (e.scan == key.scan) {
            sendKey(e.key, held ? heldMods : e.mods);
            return;
        }
    }
    struct FunctionBlock {
        std::uint8_t first;
        int mods;
    };
    static constexpr FunctionBlock blocks[] = {{scan::F1, VTERM_MOD_NONE},
                                               {scan::ShiftF1, VTERM_MOD_SHIFT},
                                               {scan::CtrlF1, VTERM_MOD_CTRL},
                                               {scan::AltF1, VTERM_MOD_ALT}};
    for (const FunctionBlock& b : blocks) {
        // The offset in the block gives the key's number: a scan code two above `ShiftF1` is sent
        // as F3 with Shift. A scan code found in neither table sends nothing.
        if (key.scan >= b.first && key.scan < b.first + scan::keysInFunctionBlock) {
            sendKey(VTERM_KEY_FUNCTION(key.scan - b.first + 1), held ? heldMods : b.mods);
            return;
        }
    }
}

}  // namespace zaldor
