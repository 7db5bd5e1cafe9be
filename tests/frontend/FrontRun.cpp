#include "tests/frontend/FrontRun.h"

#include "console/HeadlessPlatform.h"
#include "engine/GameState.h"
#include "frontend/Menu.h"
#include "frontend/Program.h"

namespace zaldor::frontendtest {

namespace {

std::vector<std::string> splitCells(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(row[i]);
        if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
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

std::string gridRow(const std::string& grid, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = grid.find('\n', start) + 1;
    return grid.substr(start, grid.find('\n', start) - start);
}

}  // namespace

std::string Outcome::text(int row, int column, std::size_t length) const {
    return joinCells(splitCells(screenRow(screen, row)), column, length);
}

std::string Outcome::colours(int row, int column, std::size_t length) const {
    return joinCells(splitCells(gridRow(screenColours(screen), row)), column, length);
}

bool Outcome::shows(std::string_view wanted) const {
    return screenText(screen).find(wanted) != std::string::npos;
}

int Outcome::highlightedRow() const {
    if (screen.mode() != ScreenMode::Graphics640x350) return 0;
    int found = 0;
    for (int row = 1; row <= 25; ++row) {
        if (text(row, 49, 1) != "\u2592") continue;
        if (found != 0) return 0;
        found = row;
    }
    return found;
}

bool Outcome::showsMenu() const {
    return screen.mode() == ScreenMode::Graphics640x350 && text(8, 30, 11) == "HLAVNI MENU";
}

Outcome run(std::string_view script, const Entry& entry) {
    Outcome out;
    ReplayOptions options;
    auto keep = [&out](Console& console) {
        out.screen = console.screen();
        out.seconds = static_cast<double>(console.platform().now()) / 1e9;
        while (auto key = console.keys().pop()) out.pending.push_back(*key);
    };
    out.result = runReplay(script, options, [&](Console& console) {
        auto& headless = dynamic_cast<HeadlessPlatform&>(console.platform());
        headless.onBeforeKey([&out, &headless](std::size_t, const ScreenModel& screen) {
            out.atKeys.push_back(screen);
            out.keyTimes.push_back(static_cast<double>(headless.now()) / 1e9);
        });
        try {
            entry(console);
        } catch (...) {
            keep(console);
            throw;
        }
        keep(console);
    });
    return out;
}

void menuOnly(Console& console) {
    GameState state;
    runMainMenu(console, state);
}

void wholeProgram(Console& console) { runProgram(console); }

}  // namespace zaldor::frontendtest
