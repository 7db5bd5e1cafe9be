#pragma once
// What the plain mode writes each time the game waits: the lines of the screen that
// changed since the last wait, then the prompt. The command line, where a line is read,
// is the prompt itself; any other wait for a key ends with "> ".

#include <string>

#include "console/Platform.h"
#include "console/ScreenText.h"

namespace zaldor {

inline constexpr const char* keyPrompt = "> ";

class PlainNarrator {
public:
    // The text for a wait of `kind` on `screen`, UTF-8 with no control character but the
    // newlines; `prompt` false for a wait that reads nothing (a pause with an end).
    std::string atWait(const ScreenModel& screen, WaitKind kind, bool prompt = true);

private:
    ScreenText said_;
};

// Whether a wait of `kind` reads a line in plain mode: a poll that follows drawing and a
// pause with an end take nothing, so that nothing waits on the clock.
bool readsALine(WaitKind kind, bool hasDeadline);

}  // namespace zaldor
