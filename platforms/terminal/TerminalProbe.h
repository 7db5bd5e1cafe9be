#pragma once
// What the terminal can show besides character cells, asked of the terminal itself once at
// the start: the kitty graphics query, the size of a cell in pixels (when the terminal's
// size does not carry it), and last the primary device attributes, which every terminal
// answers, so that their answer closes the others. The answers are taken out of the
// terminal's input, also when they come late, so that none of them reaches the game as keys.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zaldor {

// How the terminal shows the drawings, as asked for on the command line.
enum class GraphicsRequest {
    Auto,     // the best the terminal answers that it has
    Symbols,  // block and sextant symbols in character cells
    Sixel,    // the exact picture as sixel images
    Kitty,    // the exact picture in the kitty graphics protocol
    None,     // text only
};

// How they are shown.
enum class Graphics { Symbols, Sixel, Kitty, None };

struct CellSize {
    int width = 0;  // pixels
    int height = 0;
    bool operator==(const CellSize&) const = default;
};

struct TerminalAnswers {
    bool attributes = false;  // the primary device attributes came: no other answer follows
    bool sixel = false;       // they name sixel graphics
    bool kitty = false;       // the kitty graphics query was answered OK
    std::optional<CellSize> cell;  // the cell size the terminal reported
    bool operator==(const TerminalAnswers&) const = default;
};

// Takes the terminal's answers out of the bytes it sends.
class TerminalReplies {
public:
    // The bytes of `bytes` that are no answer (keys), in their order. A sequence at the end
    // that has begun as an answer is kept for the next bytes; a lone Escape at the end
    // only with `holdEscape` (otherwise it is the Escape key, which must come in time).
    std::string take(std::string_view bytes, bool holdEscape);
    // A lone Escape held back, handed on as the key; empty when none is held.
    std::string releaseEscape();
    const TerminalAnswers& answers() const { return answers_; }
    // An unfinished sequence is held back.
    bool holding() const { return !held_.empty(); }

private:
    std::string held_;
    TerminalAnswers answers_;
};

// The environment that decides before any question.
struct TerminalEnvironment {
    std::string term;     // TERM
    bool inTmux = false;  // TMUX set: tmux passes no pictures on
};

// The bytes that ask the terminal what the request needs to know (empty: nothing to ask).
// `cellKnown`: the terminal's size already gives the cell size in pixels.
std::string terminalQuery(GraphicsRequest request, const TerminalEnvironment& environment, bool cellKnown);

// How the drawings are shown, from the request, the environment, the answers and the cell
// size known from the terminal's size (a picture of pixels needs the cell size).
Graphics chooseGraphics(GraphicsRequest request, const TerminalEnvironment& environment,
                        const TerminalAnswers& answers, std::optional<CellSize> cell);

// The cell size from the pixel fields of the terminal's size, if it has them.
std::optional<CellSize> cellSizeOfTerminal(int fd);

// How long the question waits for its answers at most.
constexpr int terminalQueryMilliseconds = 300;

// Asks: writes `query`, then reads through `replies` until the device attributes come or
// `timeoutMs` has passed. `read(ms)` waits at most that long and returns what came (empty
// when nothing did). Returns the keys typed meanwhile.
std::string askTerminal(const std::string& query, TerminalReplies& replies,
                        const std::function<bool(std::string_view)>& write,
                        const std::function<std::string(int)>& read, int timeoutMs);

}  // namespace zaldor
