#include "engine/PlayScreen.h"

#include "engine/Page.h"

namespace zaldor {

namespace {

struct Arrow {
    // A pointer to the member, not a value, so that the constant table can be read against the
    // state of each turn.
    int GameState::*mark;
    const char* word;
    int row, column;
    int fillX, fillY;
};

// The order in which the open directions are lit: west, east, north, south.
constexpr Arrow arrows[] = {
    {&GameState::exitWest, "zapad", 17, 40, 380, 235},
    {&GameState::exitEast, "vychod", 17, 63, 470, 235},
    {&GameState::exitNorth, "sever", 14, 51, 425, 210},
    {&GameState::exitSouth, "jih", 21, 53, 425, 260},
};

// The open exits in words, in the order of the compass: north, east, south, west.
std::string exitsInWords(const GameState& state) {
    std::string words;
    for (int index : {2, 1, 3, 0}) {
        if (state.*arrows[index].mark != exitOpen) continue;
        words += words.empty() ? " " : ", ";
        words += arrows[index].word;
    }
    return "Vychody:" + (words.empty() ? std::string(" zadne") : words);
}

void drawCompass(Console& console) {
    console.drawBox(400, 220, 450, 250, 12);
    console.drawLine(400, 220, 425, 200, 12);  // north
    console.drawLine(425, 200, 450, 220, 12);
    console.drawLine(450, 220, 490, 235, 12);  // east
    console.drawLine(490, 235, 450, 250, 12);
    console.drawLine(450, 250, 425, 270, 12);  // south
    console.drawLine(425, 270, 400, 250, 12);
    console.drawLine(400, 250, 360, 235, 12);  // west
    console.drawLine(360, 235, 400, 220, 12);
}

}  // namespace

std::string lowerCaseCommand(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void runPlayScreen(Console& console, GameState& state) {
    console.setScreenMode(ScreenMode::Graphics640x350);

    drawPage(console, {
                          {10, 10, 570, 98},    // description
                          {10, 110, 570, 130},  // command
                          {10, 150, 190, 330},  // inventory
                      });
    drawCompass(console);

    for (int line = 0; line < 6; ++line)
        printAt(console, 2 + line, 3, state.roomText[line], true);
    printAt(console, 12, 8, "Mas u sebe:", false);
    for (int line = 0; line < 10; ++line)
        printAt(console, 14 + line, 6, state.inventorySlots[line], true);

    console.setColour(15);
    for (const Arrow& arrow : arrows) printAt(console, arrow.row, arrow.column, arrow.word, false);
    for (const Arrow& arrow : arrows) {
        const int mark = state.*arrow.mark;
        if (mark != exitOpen) continue;
        console.setColour(mark);
        printAt(console, arrow.row, arrow.column, arrow.word, false);
        console.floodFill(arrow.fillX, arrow.fillY, exitOpen, exitOpen);
    }

    // Read aloud: the description, the items held, the exits (shown by colour alone) and
    // last the command line, where the game waits.
    console.describe({
        ScreenPart::area("room", 2, 2, 7, 72),
        ScreenPart::area("items", 11, 2, 24, 24),
        ScreenPart::said("exits", exitsInWords(state)),
        ScreenPart::area("command", 9, 2, 9, 72),
    });

    console.setColour(15);
    console.locate(9, 3);
    state.command = lowerCaseCommand(console.readLine(commandPrompt));
}

}  // namespace zaldor
