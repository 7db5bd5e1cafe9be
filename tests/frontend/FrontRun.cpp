#include "tests/frontend/FrontRun.h"

#include "console/HeadlessPlatform.h"
#include "engine/GameState.h"
#include "frontend/Menu.h"
#include "frontend/Program.h"

namespace zaldor::frontendtest {

std::string Outcome::text(int row, int column, std::size_t length) const {
    return screenCells(screen, row, column, length);
}

std::string Outcome::colours(int row, int column, std::size_t length) const {
    return screenCells(screen, row, column, length, true);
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
