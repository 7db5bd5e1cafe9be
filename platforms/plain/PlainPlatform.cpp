#include "platforms/plain/PlainPlatform.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "console/Console.h"
#include "console/SystemClock.h"
#include "console/WriteAll.h"
#include "platforms/plain/PlainKeys.h"
#include "platforms/plain/PlainShell.h"
#include "shell/Interpreter.h"
#include "shell/PtyShell.h"

namespace zaldor {

PlainPlatform::PlainPlatform(const PlainSettings& settings)
    : tunes_(settings.tunes),
      inputIsTerminal_(isatty(STDIN_FILENO) == 1),
      outputIsTerminal_(isatty(STDOUT_FILENO) == 1),
      // A break that the game was started to ignore (a job in the background) stays ignored.
      breaks_(SignalSet{SIGINT}, 0, SignalSet{SIGINT}),
      input_(STDIN_FILENO, breaks_.descriptor()) {
    if (tunes_) openTones(true);
}

PlainPlatform::~PlainPlatform() { closeTones(); }

void PlainPlatform::attached() {
    if (!tunes_) player_.attach(music());
}

void PlainPlatform::detaching() {
    player_.detach();
    player_.advance(0);
    TonePlatform::detaching();
}

void PlainPlatform::write(std::string_view text) {
    if (text.empty()) return;
    if (!writeAll(STDOUT_FILENO, text)) return;
    lastWritten_ = text.back();
}

void PlainPlatform::checkBreak() {
    if (breaks_.take().has(SIGINT)) throw ProgramExit{130};
}

void PlainPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    checkBreak();
    if (!readsALine(kind, deadline.has_value())) {
        if (kind == WaitKind::Pause) write(narrator_.atWait(screen(), kind, false));
        if (deadline) advanceTo(*deadline);
        return;
    }
    write(narrator_.atWait(screen(), kind));
    std::string line;
    PlainInput::Status status;
    while ((status = input_.next(line)) == PlainInput::Status::WokenUp) checkBreak();
    if (status == PlainInput::Status::End) throw ProgramExit{0};
    // Typed on a terminal, the line is on the screen already; from a pipe or a file, the
    // output shows it after its prompt, as a transcript does.
    if (inputIsTerminal_)
        lastWritten_ = '\n';
    else
        write(printableLine(line) + "\n");
    for (const KeyPress& key : keysOfLine(line, kind == WaitKind::Line)) keys().push(key);
}

TimeOfDay PlainPlatform::timeOfDay() { return localTimeOfDay(); }

// --- The music ---------------------------------------------------------------------------

void PlainPlatform::advanceTo(Nanos when) {
    const Nanos from = clock_;
    clock_ = std::max(clock_, when);
    if (!tunes_) player_.advance(clock_ - from);
}

void PlainPlatform::startMusic() {
    if (tunes_) return TonePlatform::startMusic();
    music().start();
    advanceTo(clock_);
}

void PlainPlatform::waitForMusic() {
    if (tunes_) return TonePlatform::waitForMusic();
    if (!player_.playing()) {
        if (music().size() > 0) startMusic();
        return;
    }
    advanceTo(clock_ + player_.framesToNextChange());
}

void PlainPlatform::stopMusic() {
    if (tunes_) return TonePlatform::stopMusic();
    music().clear();
    advanceTo(clock_);
}

void PlainPlatform::beep() {
    if (tunes_) return TonePlatform::beep();
    // The bell is a control character: only a terminal makes it a sound.
    if (outputIsTerminal_) writeAll(STDOUT_FILENO, "\a");
}

void PlainPlatform::beforeMusicWait() {
    checkBreak();
    write(narrator_.atWait(screen(), WaitKind::Pause, false));
}

// --- The command interpreter -------------------------------------------------------------

void PlainPlatform::runShell(ScreenModel& screen) {
    write(narrator_.atWait(screen, WaitKind::Pause, false));
    std::string path;
    try {
        path = interpreterToStart();
    } catch (const ShellStartError& error) {
        interpreterCannotStart(error.what());
    }
    runPlainShell(path, input_, inputIsTerminal_);
    lastWritten_ = '\n';  // what the interpreter wrote is not known; a prompt ends its lines
    breaks_.take();        // a break typed meanwhile was the interpreter's
}

void PlainPlatform::shutdown() {
    if (lastWritten_ != '\n') write("\n");
    lastWritten_ = '\n';
}

}  // namespace zaldor
