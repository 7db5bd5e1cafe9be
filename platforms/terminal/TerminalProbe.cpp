/*
 * Finds out whether the terminal can show pixel images, by sending it escape queries and picking
 * the replies out of the same byte stream that carries the keys. terminalQuery builds the
 * question; askTerminal writes it and passes what it reads through TerminalReplies::take, which
 * tries scanAnswer at an Escape and returns the remaining bytes as keys. chooseGraphics then
 * weighs the request, the environment, the collected answers and the cell size. A TerminalReplies
 * keeps an unfinished tail and the answers so far between calls, so one object must see the bytes
 * in order.
 */
#include "platforms/terminal/TerminalProbe.h"

#include <charconv>
#include <chrono>
#include <sys/ioctl.h>
#include <vector>

namespace zaldor {

namespace {

constexpr char escape = '\x1b';
// Longer than any answer: a sequence that grows past it is no answer.
constexpr std::size_t longestAnswer = 512;

enum class Match { Answer, NoAnswer, Unfinished };

// `length` counts from the Escape and is set for Answer alone; with the other results it stays 0
// and must not be used to advance.
struct Scan {
    Match match = Match::NoAnswer;
    std::size_t length = 0;
};

// Empty fields are kept, so positions stay true: "62;;4" gives "62", "" and "4", and an empty text
// gives one empty field. The views point into `text`.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t semicolon = text.find(';');
        out.push_back(text.substr(0, semicolon));
        if (semicolon == std::string_view::npos) return out;
        text.remove_prefix(semicolon + 1);
    }
}

// The whole field must be a number: an empty one, or one too large for int, gives nullopt.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An answer at the start of `text`, which begins with Escape; notes what it says.
Scan scanAnswer(std::string_view text, TerminalAnswers& answers) {
    if (text.size() < 2) return {Match::Unfinished};
    if (text[1] == '_') {
        // The kitty graphics answer: ESC _ G keys ; message ESC backslash.
        if (text.size() < 3) return {Match::Unfinished};
        if (text[2] != 'G') return {};
        const std::size_t end = text.find("\x1b\\", 3);
        // Without the limit, an opening that is never closed would hold back all later keys.
        if (end == std::string_view::npos)
            return {text.size() > longestAnswer ? Match::NoAnswer : Match::Unfinished};
        const std::string_view body = text.substr(3, end - 3);
        const std::size_t semicolon = body.find(';');
        // A reply with another message leaves `kitty` as it was, but is still taken out of the
        // input.
        if (semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK") answers.kitty = true;
        return {Match::Answer, end + 2};
    }
    if (text[1] != '[') return {};
    if (text.size() < 3) return {Match::Unfinished};
    if (text[2] == '?') {
        // The primary device attributes: ESC [ ? class ; feature ... c.
        std::size_t i = 3;
        while (i < text.size() && (isDigit(text[i]) || text[i] == ';')) ++i;
        if (i == text.size()) return {i > longestAnswer ? Match::NoAnswer : Match::Unfinished};
        if (text[i] != 'c') return {};
        const auto parts = fields(text.substr(3, i - 3));
        answers.attributes = true;
        // Field 0 is the class, so counting starts at 1: "62;4" sets sixel, a lone "4" does not.
        for (std::size_t k = 1; k < parts.size(); ++k)
            if (parts[k] == "4") answers.sixel = true;
        return {Match::Answer, i + 1};
    }
    if (text[2] == '6') {
        // The cell size: ESC [ 6 ; height ; width t. (ESC [ 6 ~ is a key.)
        if (text.size() < 4) return {Match::Unfinished};
        if (text[3] != ';') return {};
        std::size_t i = 4;
        while (i < text.size() && (isDigit(text[i]) || text[i] == ';')) ++i;
        if (i == text.size()) return {i > longestAnswer ? Match::NoAnswer : Match::Unfinished};
        if (text[i] != 't') return {};
        const auto parts = fields(text.substr(4, i - 4));
        if (parts.size() != 2) return {};
        const auto height = number(parts[0]), width = number(parts[1]);
        if (!height || !width) return {};
        // Height comes first in the reply: ESC [ 6 ; 20 ; 10 t becomes width 10, height 20. A zero
        // size is consumed but not stored.
        if (*height > 0 && *width > 0) answers.cell = CellSize{*width, *height};
        return {Match::Answer, i + 1};
    }
    return {};
}

bool isLinuxConsole(const TerminalEnvironment& environment) { return environment.term == "linux"; }

}  // namespace

// Joins the held tail to the new bytes, so a reply split between reads is scanned again from its
// Escape. "a ESC[6;2" followed by "0;10tb" returns "a", then "b", and notes a cell of 10 by 20.
std::string TerminalReplies::take(std::string_view bytes, bool holdEscape) {
    std::string text = held_;
    text.append(bytes);
    held_.clear();
    std::string keys;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != escape) {
            keys += text[i++];
            continue;
        }
        const Scan scan = scanAnswer(std::string_view(text).substr(i), answers_);
        if (scan.match == Match::Answer) {
            i += scan.length;
        } else if (scan.match == Match::Unfinished && (holdEscape || text.size() - i > 1)) {
            // Everything from the Escape on waits, so later bytes cannot overtake it.
            held_ = text.substr(i);
            break;
        } else {
            // Just this one byte is passed on; the rest of the sequence follows as ordinary bytes,
            // so an arrow key comes out whole.
            keys += text[i++];
        }
    }
    return keys;
}

std::string TerminalReplies::releaseEscape() {
    // A longer unfinished sequence stays held, for a later take to complete.
    if (held_ != "\x1b") return {};
    held_.clear();
    return "\x1b";
}

std::string terminalQuery(GraphicsRequest request, const TerminalEnvironment& environment, bool cellKnown) {
    const bool pixels = request == GraphicsRequest::Sixel || request == GraphicsRequest::Kitty;
    const bool autoProbe = request == GraphicsRequest::Auto && !environment.inTmux && !isLinuxConsole(environment);
    // A format asked for by name needs nothing but the cell size, while Auto must ask about the
    // formats even when the size is known.
    if (!autoProbe && !(pixels && !cellKnown)) return {};
    std::string query;
    // A one-pixel image that is only checked, not kept; terminals without the protocol
    // ignore it.
    if (autoProbe) query += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    if (!cellKnown) query += "\x1b[16t";
    query += "\x1b[c";
    return query;
}

Graphics chooseGraphics(GraphicsRequest request, const TerminalEnvironment& environment,
                        const TerminalAnswers& answers, std::optional<CellSize> cell) {
    // The size passed in wins over the one the terminal reported.
    if (!cell) cell = answers.cell;
    switch (request) {
        case GraphicsRequest::None: return Graphics::None;
        case GraphicsRequest::Symbols: return Graphics::Symbols;
        // Without the cell size no picture can be placed: the symbols show it.
        case GraphicsRequest::Sixel: return cell ? Graphics::Sixel : Graphics::Symbols;
        case GraphicsRequest::Kitty: return cell ? Graphics::Kitty : Graphics::Symbols;
        case GraphicsRequest::Auto: break;
    }
    // Only Auto gets here; kitty is preferred when both formats were answered.
    if (environment.inTmux || isLinuxConsole(environment) || !cell) return Graphics::Symbols;
    if (answers.kitty) return Graphics::Kitty;
    if (answers.sixel) return Graphics::Sixel;
    return Graphics::Symbols;
}

std::optional<CellSize> cellSizeOfTerminal(int fd) {
    winsize size{};
    // The zero check also guards the divisions below, which round down: 1004 pixels over 100
    // columns give 10.
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
    // Some terminals count their border in: the whole pixels of a cell are what it shows.
    const CellSize cell{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    return cell;
}

std::string askTerminal(const std::string& query, TerminalReplies& replies,
                        const std::function<bool(std::string_view)>& write,
                        const std::function<std::string(int)>& read, int timeoutMs) {
    std::string keys;
    if (query.empty() || !write(query)) return keys;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so typing during the wait cannot prolong it.
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!replies.answers().attributes) {
        // Rounded up, so that a last fraction of a millisecond is still waited for instead of
        // ending the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        keys += replies.take(read(static_cast<int>(left)), true);
    }
    // An Escape still alone after the wait was a key press, and goes after the keys read before
    // it.
    return keys + replies.releaseEscape();
}

}  // namespace zaldor
