#include "tests/engine/Played.h"

#include "engine/Runner.h"

namespace zaldor::testing {

namespace {

std::vector<std::string> splitCells(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(row[i]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        cells.push_back(row.substr(i, length));
        i += length;
    }
    return cells;
}

std::string joinCells(const std::vector<std::string>& cells, int column, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at = static_cast<std::size_t>(column - 1) + i;
        if (at < cells.size()) out += cells[at];
    }
    return out;
}

}  // namespace

std::vector<std::string> Played::cells(int row) const { return splitCells(screenRow(screen, row)); }

std::string Played::text(int row, int column, std::size_t length) const {
    return joinCells(cells(row), column, length);
}

std::string Played::colours(int row, int column, std::size_t length) const {
    const std::string grid = screenColours(screen);
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = grid.find('\n', start) + 1;
    return joinCells(splitCells(grid.substr(start, grid.find('\n', start) - start)), column, length);
}

bool Played::shows(std::string_view text) const {
    return screenText(screen).find(text) != std::string::npos;
}

void oneNewGame(Console& console, GameState& state) { newGame(console, state); }

Played play(const std::vector<ScriptKey>& keys, const Game& game) {
    Played played;
    ReplayOptions options;
    played.result = runReplay(keys, options, [&](Console& console) {
        try {
            game(console, played.state);
            played.returned = true;
        } catch (...) {
            played.screen = console.screen();
            throw;
        }
        played.screen = console.screen();
    });
    return played;
}

Played play(std::string_view script, const Game& game) { return play(parseScript(script), game); }

}  // namespace zaldor::testing
