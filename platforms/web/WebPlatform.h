#pragma once
// The game in a web page: the picture on the page's canvas, the page's keys, the
// browser's clocks and its audio, each wait a sleep that lets the browser run.

#include <optional>

#include "console/Catalogue.h"
#include "console/Platform.h"
#include "console/ScreenText.h"
#include "platforms/web/Browser.h"
#include "platforms/web/ToneScheduler.h"
#include "platforms/web/WebPicture.h"

namespace zaldor {

class WebPlatform : public Platform, private browser::KeyListener, private ToneSink {
public:
    WebPlatform() = default;
    // The language of the page's own notices (the missing command interpreter's); none for
    // the texts as written.
    void setCatalogue(const Catalogue* catalogue) { catalogue_ = catalogue; }

    // Platform.
    void present(bool waiting) override;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override { return browser::now(); }
    TimeOfDay timeOfDay() override { return browser::localTime(); }
    void startMusic() override;
    void waitForMusic() override;
    void stopMusic() override;
    void beep() override { tones_->beep(now()); }
    void runShell(ScreenModel& screen) override;
    void shutdown() override;
    void notice(const std::string& text, bool problem) override { browser::notice(text, problem); }

private:
    void attached() override;
    void detaching() override;
    // Shows what changed, then sleeps until a key, the next change of the music, or the
    // deadline, whichever comes first.
    void sleepUntil(std::optional<Nanos> deadline);
    void show();
    // The page's live region takes the screen's text, when it changed since it last did;
    // only at a wait, so that a screen reader hears what stands, not each drawing step.
    void say();

    // browser::KeyListener
    bool keyDown(std::string_view key, WebModifiers modifiers) override;
    void typed(std::string_view text) override;
    // Where the program waits for a key outside the line editor, a tap is Enter: the story
    // can be followed by tapping.
    void tapped() override;
    // ToneSink
    void beginRun() override {
        browser::beginRun(static_cast<double>(ToneScheduler::latency) / 1e9);
    }
    void record(const MusicEntry& entry, Nanos at) override {
        browser::record(entry.frequency, entry.ticks, static_cast<double>(at) / 1e9);
    }
    void beep(Nanos at) override { browser::beep(static_cast<double>(at) / 1e9); }
    void endRun() override { browser::endRun(); }
    void cancelRun() override { browser::cancelRun(); }

    std::optional<ToneScheduler> tones_;
    WebPicture picture_;
    bool cursor_ = false;  // the line editor waits: its cursor shows
    std::optional<WaitKind> waitKind_;  // what the current sleep waits for, if for input
    std::optional<CursorMark> cursorShown_;
    const Catalogue* catalogue_ = nullptr;
    bool cursorKnown_ = false;
    std::optional<ScreenText> said_;
    bool ended_ = false;
};

}  // namespace zaldor
