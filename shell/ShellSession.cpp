#include "shell/ShellSession.h"

#include <algorithm>
#include <string>

#include "shell/Interpreter.h"

namespace zaldor {

namespace {

// The most output taken in one step, so that a front end still sees its own events while
// a job floods the terminal.
constexpr std::size_t outputPerStep = 256 * 1024;

// Without a descriptor that tells the interpreter's end, how often to ask.
constexpr std::chrono::milliseconds exitCheckPeriod{10};

}  // namespace

ShellSession::ShellSession(ScreenModel& screen, std::string_view terminalType)
    : screen_(screen),
      terminal_(screen),
      shell_(interpreterToStart(), terminal_.rows(), terminal_.columns(), terminalType),
      bells_(terminal_.bells()),
      lastActivity_(Clock::now()),
      lastOutput_(lastActivity_) {}

void ShellSession::typeKeys(KeyQueue& keys) {
    while (auto key = keys.pop()) terminal_.typeKeyPress(*key);
}

void ShellSession::endInput() { terminal_.typeControl('d', false); }

void ShellSession::addDescriptors(std::vector<pollfd>& fds) const {
    if (finished_) return;
    if (open_) {
        const short events = static_cast<short>(POLLIN | (shell_.writePending() ? POLLOUT : 0));
        fds.push_back(pollfd{shell_.descriptor(), events, 0});
    }
    if (!endedAt_ && shell_.exitDescriptor() >= 0) fds.push_back(pollfd{shell_.exitDescriptor(), POLLIN, 0});
}

std::optional<ShellSession::Clock::time_point> ShellSession::deadline() const {
    if (finished_) return Clock::now();
    if (endedAt_) return std::min(*endedAt_ + drainLimit, std::max(*endedAt_, lastActivity_) + drainQuiet);
    if (shell_.exitDescriptor() < 0) return Clock::now() + exitCheckPeriod;
    return std::nullopt;
}

ShellSession::Step ShellSession::step() {
    Step result;
    if (finished_) return result;
    if (std::string typed = terminal_.takeInput(); !typed.empty()) {
        shell_.write(typed);
        lastActivity_ = Clock::now();
    }
    shell_.flush();

    if (open_) open_ = shell_.read(output_, outputPerStep);
    if (!output_.empty()) {
        terminal_.write(output_);
        output_.clear();
        screen_.locate(terminal_.cursorRow(), terminal_.cursorColumn());
        result.drew = true;
        lastActivity_ = lastOutput_ = Clock::now();
        // The terminal's answers to the interpreter's questions.
        if (std::string answers = terminal_.takeInput(); !answers.empty()) shell_.answer(answers);
    }
    result.bells = terminal_.bells() - bells_;
    bells_ = terminal_.bells();

    const Clock::time_point now = Clock::now();
    if (!endedAt_ && shell_.exited()) endedAt_ = now;
    // A job left in the background may keep the terminal open and keep writing: the
    // session ends a short while after the interpreter, however much still comes.
    if (endedAt_ && (!open_ || now >= *endedAt_ + drainLimit ||
                     now >= std::max(*endedAt_, lastActivity_) + drainQuiet))
        finish();
    return result;
}

bool ShellSession::waitingForInput() const { return !finished_ && !endedAt_ && shell_.waitingForInput(); }

void ShellSession::hangUp() { finish(); }

void ShellSession::finish() {
    if (finished_) return;
    shell_.hangUp();
    // The console's cursor stays where the interpreter's output left it.
    screen_.locate(terminal_.cursorRow(), terminal_.cursorColumn());
    finished_ = true;
}

}  // namespace zaldor
