#include "platforms/plain/PlainNarrator.h"

namespace zaldor {

std::string PlainNarrator::atWait(const ScreenModel& screen, WaitKind kind, bool prompt) {
    ScreenText now = readScreenText(screen);
    std::vector<std::string> lines = changedLines(said_, now);
    said_ = std::move(now);
    std::string out;
    std::string promptText = keyPrompt;
    if (kind == WaitKind::Line) {
        // The line editor's prompt is what its row shows before the cursor; the row as a
        // whole is left out of the lines, since the prompt says it.
        const int row = screen.cursorRow();
        const std::string edited = readRowText(screen, row, 1, screen.info().columns);
        if (!lines.empty() && lines.back() == edited) lines.pop_back();
        promptText = readRowText(screen, row, 1, screen.cursorColumn() - 1) + " ";
    }
    for (const std::string& line : lines) out += line + '\n';
    if (prompt) out += promptText;
    return out;
}

bool readsALine(WaitKind kind, bool hasDeadline) {
    switch (kind) {
        case WaitKind::Poll:
            return false;
        case WaitKind::Pause:
            return !hasDeadline;
        case WaitKind::Key:
        case WaitKind::IdlePoll:
        case WaitKind::Line:
            return true;
    }
    return true;
}

}  // namespace zaldor
