#include "console/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>

#include "console/Console.h"
#include "console/sdl/ChangedAreas.h"
#include "console/sdl/SdlAudio.h"
#include "console/sdl/SdlKeys.h"
#include "console/sdl/SdlWindowSystem.h"
#include "console/shell/ShellSession.h"

namespace zaldor {

namespace {

constexpr Nanos millisecond = 1'000'000;
constexpr Nanos second = 1'000'000'000;
// The longest that pollKey waits for a key when the queue is empty and the program drew
// since its last poll (a loop that polls and draws keeps its pace)...
constexpr Nanos pollWait = 2 * millisecond;
// ...and when it drew nothing since: the program waits, and sleeps until an input event or
// something due, at the latest after this long.
constexpr Nanos idlePollWait = 250 * millisecond;
// Half a blink of the line editor's cursor.
constexpr Nanos blinkHalf = 267 * millisecond;
// While the program draws, window events and keys are fetched at most this often.
constexpr Nanos pumpPeriod = millisecond;
// While it waits, SDL fetches them at least this often, whatever the connection shows
// (events that the window system library has already read)...
constexpr Nanos quietPumpPeriod = 250 * millisecond;
// ...and this often for a while after a key, whose text an input method may send later.
constexpr Nanos typingPumpPeriod = 50 * millisecond;
constexpr Nanos typingSpan = 500 * millisecond;
// The terminal type that the command interpreter is told; its terminal speaks it.
constexpr const char* shellTerminalType = "xterm";

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The display as the environment names it, for messages.
std::string displayName() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (hasEnvironment(name)) return std::getenv(name);
    return "(none)";
}

std::string sdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown error";
}

// A hang-up of the terminal the program was started from ends it as SIGTERM does, which
// SDL turns into a quit: the window closes, an interpreter in it is hung up, status 0.
// A program started to ignore hang-ups keeps ignoring them.
void endOnHangUp() {
    struct sigaction previous {};
    if (sigaction(SIGHUP, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = [](int) { raise(SIGTERM); };
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowSettings& settings) : scaler_(settings.wholeMultiples) {
    if (!hasEnvironment("DISPLAY") && !hasEnvironment("WAYLAND_DISPLAY"))
        throw NoDisplay("no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");

    SDL_SetHint(SDL_HINT_APP_NAME, "Kral Zaldor");
    // A window on the desktop, not a game that takes the screen over.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The picture is scaled here and put straight into the window (shared memory on X11):
    // small changes such as the blinking cursor cost next to nothing, and no 3D driver is
    // loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Only a desktop's window will do (SDL would fall back to drawing off screen); the
    // environment variable SDL_VIDEODRIVER still chooses otherwise.
    std::string drivers;
    if (hasEnvironment("DISPLAY")) drivers = "x11";
    if (hasEnvironment("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw NoDisplay("cannot open the window on the display " + displayName() + ": " + sdlError());
    endOnHangUp();

    SDL_Rect desktop{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = {0, 0, mode.w, mode.h};
    }
    const PixelSize size = chooseWindowSize(desktop.w, desktop.h);
    window_ = SDL_CreateWindow("Kral Zaldor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        const std::string error = sdlError();
        SDL_Quit();
        throw NoDisplay("cannot open the window on the display " + displayName() + ": " + error);
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (settings.icon.size > 0) setIcon(settings.icon);

    int refresh = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    refreshPeriod_ = second / refresh;
    drawingPeriod_ = std::max(refreshPeriod_, second / 60);

    windowFd_ = windowSystemDescriptor(window_);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();

    // Black until the program draws.
    render(false);

    audio_ = std::make_unique<SdlAudio>(!settings.mute);
}

SdlPlatform::~SdlPlatform() { shutdown(); }

void SdlPlatform::setIcon(const WindowIcon& icon) {
    // SDL reads the pixels as 32-bit words; this layout is bytes R, G, B, A in memory.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.rgba), icon.size, icon.size, 32, 4 * icon.size,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;  // the window simply keeps the desktop's default icon
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlPlatform::shutdown() {
    audio_.reset();
    if (!window_) return;
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

// --- Clocks ----------------------------------------------------------------------------

Nanos SdlPlatform::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeOfDay SdlPlatform::timeOfDay() {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    std::tm local{};
    localtime_r(&clock.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(clock.tv_nsec / 10'000'000)};
}

// --- Keyboard and window events ---------------------------------------------------------

void SdlPlatform::deliver(KeyPress key) {
    blinkOrigin_ = now();
    keys().push(key);
}

void SdlPlatform::deliverPress() {
    keys().noteModifierPress();
}

void SdlPlatform::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    windowChanged_ = true;
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) lastKeyEvent_ = now();
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramExit{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramExit{0};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            windowChanged_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        if (shell_) {
            // The interpreter's terminal takes every key but the window's own.
            lastKeyModifiers_ = event.key.keysym.mod;
            if (translateKeyDown(event.key.keysym.sym, event.key.keysym.mod).effect == KeyEffect::ToggleFullscreen) {
                if (!event.key.repeat) toggleFullscreen();
            } else if (typeIntoTerminal(shell_->terminal(), event.key.keysym.sym, event.key.keysym.mod)) {
                blinkOrigin_ = now();
            }
            break;
        }
        const KeyDown down = translateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        switch (down.effect) {
        case KeyEffect::Queue:
            deliver(down.key);
            break;
        case KeyEffect::Press:
            // A held Shift, Ctrl or Alt counts once.
            if (!(event.key.repeat && isModifierKey(event.key.keysym.sym))) deliverPress();
            break;
        case KeyEffect::ToggleFullscreen:
            if (!event.key.repeat) toggleFullscreen();
            break;
        case KeyEffect::None:
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (shell_) {
            // The terminal speaks UTF-8, as the text input comes.
            shell_->terminal().typeText(event.text.text, (lastKeyModifiers_ & KMOD_LALT) != 0);
            blinkOrigin_ = now();
            break;
        }
        for (std::uint8_t code : textToCp437(event.text.text)) deliver(KeyPress::character(code));
        break;
    default:
        break;
    }
}

void SdlPlatform::processEvents() {
    if (!window_) return;
    SDL_PumpEvents();
    lastPump_ = now();
    pumpNeeded_ = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handleEvent(event);
}

// --- Presentation -----------------------------------------------------------------------

bool SdlPlatform::cursorVisible(Nanos at) const {
    return ((at - blinkOrigin_) / blinkHalf) % 2 == 0;
}

Nanos SdlPlatform::nextBlink(Nanos at) const {
    return blinkOrigin_ + ((at - blinkOrigin_) / blinkHalf + 1) * blinkHalf;
}

bool SdlPlatform::needsRender(bool cursor) const {
    if (windowChanged_ || cursor != cursorShown_) return true;
    if (!screen_) return false;
    return shown_ != screen_->generation();
}

std::optional<Nanos> SdlPlatform::renderIfDue(bool cursor) {
    if (!needsRender(cursor)) return std::nullopt;
    const Nanos allowed = lastRender_ + refreshPeriod_;
    if (rendered_ && now() < allowed) return allowed;
    render(cursor);
    return std::nullopt;
}

void SdlPlatform::present(const ScreenModel& screen, bool waiting) {
    screen_ = &screen;
    if (!window_) return;
    // Before a wait the wait itself shows the picture (with the line editor's cursor when
    // it is the line editor that waits).
    if (waiting) return;
    const Nanos t = now();
    // A window so large that showing it takes long is shown less often, but at least 30
    // times a second.
    // A picture that changes is shown once it has been waiting that long: a short redraw
    // that ends in a wait is shown whole by the wait, at once, not half drawn.
    const Nanos period = std::max(drawingPeriod_, std::min(2 * renderCost_, second / 30));
    if (needsRender(false)) {
        if (!changedSince_) changedSince_ = t;
        if (!rendered_ || t - *changedSince_ >= period) render(false);
    }
    if (t - lastPump_ >= pumpPeriod) processEvents();
}

void SdlPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    if (!window_) return;
    KeyQueue& keys = this->keys();
    const std::uint64_t pressesAtStart = keys.pressCount();
    const bool line = kind == WaitKind::Line;
    Nanos t = now();
    if (line && !lastWaitWasLine_) blinkOrigin_ = t;
    lastWaitWasLine_ = line;
    std::optional<Nanos> end = deadline;
    if (kind == WaitKind::Poll) {
        // A poll that follows a poll with nothing drawn in between is a wait.
        const std::optional<std::uint64_t> generation =
            screen_ ? std::optional<std::uint64_t>(screen_->generation()) : std::nullopt;
        const Nanos bound = generation == lastPollGeneration_ ? idlePollWait : pollWait;
        lastPollGeneration_ = generation;
        end = end ? std::min(*end, t + bound) : t + bound;
    } else {
        lastPollGeneration_.reset();
    }

    // Each round handles the events already fetched, shows the picture if it is due and
    // sleeps until the next event, the next blink or the end of the wait.
    SDL_Event event;
    for (;;) {
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handleEvent(event);
        if (keys.pressCount() != pressesAtStart) break;
        t = now();
        if (end && t >= *end) break;

        std::optional<Nanos> wake = end;
        auto earliest = [&wake](Nanos when) { wake = wake ? std::min(*wake, when) : when; };
        if (auto due = renderIfDue(line && cursorVisible(t))) earliest(*due);
        if (line) earliest(nextBlink(t));

        if (!wake) {
            sleepForEvents(std::nullopt);
        } else {
            const Nanos left = std::max<Nanos>(0, *wake - now());
            sleepForEvents(static_cast<int>(std::min<Nanos>((left + millisecond - 1) / millisecond, 1000)));
        }
    }
}

Nanos SdlPlatform::nextQuietPump() const {
    return lastPump_ + (lastPump_ - lastKeyEvent_ < typingSpan ? typingPumpPeriod : quietPumpPeriod);
}

void SdlPlatform::sleepForEvents(std::optional<int> milliseconds) {
    const Nanos t = now();
    if (milliseconds && windowFd_ >= 0 && !pumpNeeded_ && t < nextQuietPump()) {
        // A short sleep on the window system's connection costs next to nothing; SDL's own
        // wait fetches events several times over, too much for the menu's poll loop.
        const Nanos untilPump = nextQuietPump() - t;
        const int timeout = std::min<int>(*milliseconds, static_cast<int>((untilPump + millisecond - 1) / millisecond));
        pollfd connection{windowFd_, POLLIN, 0};
        // Something to read, or a signal (SDL turns SIGINT and SIGTERM into SDL_QUIT).
        if (::poll(&connection, 1, timeout) != 0) processEvents();
        return;
    }
    SDL_Event event;
    const int got = milliseconds ? SDL_WaitEventTimeout(&event, *milliseconds) : SDL_WaitEvent(&event);
    lastPump_ = now();
    pumpNeeded_ = false;
    if (got) handleEvent(event);
}

PaletteColours SdlPlatform::paletteOf(const ScreenModel& screen) {
    PaletteColours palette{};
    palette.fill(0xFF000000u);
    const int colours = std::min(16, screen.info().colours);
    for (int i = 0; i < colours; ++i) {
        const Rgb c = screen.rgb(i);
        palette[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    return palette;
}

void SdlPlatform::render(bool cursor) {
    const Nanos started = now();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The picture fits the window as the window system has it, which is smaller than SDL's
    // surface when a request for full screen went ungranted (no window manager).
    if (windowChanged_ || !shownValid_) systemSize_ = windowSystemSize(window_);
    PixelSize output{surface->w, surface->h};
    if (systemSize_)
        output = {std::min(output.width, systemSize_->width), std::min(output.height, systemSize_->height)};

    // The picture to show: the screen, and the line editor's cursor on it.
    bool full = windowChanged_ || !shownValid_;
    PixelSize mode{};
    PaletteColours palette{};
    palette.fill(0xFF000000u);
    composed_.clear();
    cursorShown_ = cursor;
    if (screen_ && screen_->width() > 0 && screen_->height() > 0) {
        const ScreenModel& screen = *screen_;
        const ModeInfo& info = screen.info();
        mode = {info.width, info.height};
        palette = paletteOf(screen);
        composed_ = screen.pixels();
        if (cursor && screen.cursorRow() >= 1 && screen.cursorRow() <= info.rows &&
            screen.cursorColumn() >= 1 && screen.cursorColumn() <= info.columns) {
            // An underline in the text colour across the bottom of the cursor cell.
            const int thickness = info.cellHeight >= 14 ? 2 : 1;
            const int left = (screen.cursorColumn() - 1) * info.cellWidth;
            const int bottom = screen.cursorRow() * info.cellHeight;
            for (int y = bottom - thickness; y < bottom; ++y)
                std::fill_n(composed_.begin() + static_cast<std::ptrdiff_t>(y) * info.width + left,
                            info.cellWidth, static_cast<std::uint8_t>(screen.textColour()));
        }
    }
    if (scaler_.configure(mode.width, mode.height, output.width, output.height)) full = true;
    if (mode != shownMode_ || palette != shownPalette_) full = true;

    // The window pixels to draw: all of them, or only those that the changed mode pixels
    // reach.
    std::vector<PixelRect> areas;
    if (full) {
        areas.push_back(PixelRect{0, 0, output.width, output.height});
    } else {
        for (const PixelRect& changed : changedAreas(shownPixels_.data(), composed_.data(), mode.width, mode.height)) {
            const PixelRect area = scaler_.affected(changed.x, changed.y, changed.x + changed.width - 1,
                                                    changed.y + changed.height - 1);
            if (area.width > 0 && area.height > 0) areas.push_back(area);
        }
    }

    if (composed_.empty()) {
        // Nothing drawn yet: a black window.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    } else if (!areas.empty()) {
        const Uint32 format = surface->format->format;
        const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        if (!direct && (!canvas_ || canvas_->w != output.width || canvas_->h != output.height)) {
            // Another pixel format: scaled into a surface of our own, converted by SDL.
            if (canvas_) SDL_FreeSurface(canvas_);
            canvas_ = SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (canvas_) SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
        }
        SDL_Surface* target = direct ? surface : canvas_;
        std::vector<SDL_Rect> rects;
        if (target) {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            auto* pixels = static_cast<std::uint32_t*>(target->pixels);
            const int pitch = target->pitch / 4;
            for (const PixelRect& area : areas) {
                scaler_.scale(composed_.data(), palette, area,
                              pixels + static_cast<std::ptrdiff_t>(area.y) * pitch + area.x, pitch);
                rects.push_back(SDL_Rect{area.x, area.y, area.width, area.height});
            }
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            if (!direct) {
                for (SDL_Rect rect : rects) {
                    SDL_Rect source = rect;
                    SDL_BlitSurface(canvas_, &source, surface, &rect);
                }
            }
        }
        if (full)
            SDL_UpdateWindowSurface(window_);
        else if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    std::swap(shownPixels_, composed_);
    shownMode_ = mode;
    shownPalette_ = palette;
    shownValid_ = true;
    windowChanged_ = false;
    shown_ = screen_ ? std::optional<std::uint64_t>(screen_->generation()) : std::nullopt;
    lastRender_ = now();
    renderCost_ = lastRender_ - started;
    changedSince_.reset();
    rendered_ = true;
    pumpNeeded_ = true;  // showing the picture may have read events off the connection
}

// --- Sound ------------------------------------------------------------------------------

void SdlPlatform::startMusic() {
    if (audio_) audio_->startMusic(music());
}

void SdlPlatform::waitForMusic() {
    // Waiting for the music is waiting too: the picture is shown and keys are taken.
    if (window_) {
        // The latest picture is shown before the wait, as soon as the refresh allows.
        if (auto due = renderIfDue(false)) {
            const Nanos left = *due - now();
            if (left > 0) SDL_Delay(static_cast<Uint32>((left + millisecond - 1) / millisecond));
            render(false);
        }
        processEvents();
    }
    if (audio_) audio_->waitForMusic(music());
}

void SdlPlatform::stopMusic() {
    if (audio_) audio_->stopMusic(music());
}

void SdlPlatform::beep() {
    if (audio_) audio_->beep();
}

// --- The command interpreter ------------------------------------------------------------

void SdlPlatform::runShell(ScreenModel& screen) {
    screen_ = &screen;
    if (!window_) return;  // the window is gone: nowhere to run it

    // The terminal covers the mode's text grid and starts at the console's cursor, below
    // whatever the program printed before.
    std::optional<ShellSession> session;
    try {
        session.emplace(screen, shellTerminalType);
    } catch (const ShellStartError& error) {
        failShell(screen, error.what());
    }

    // From here on the window's keys go to the terminal; keys typed before it took over
    // (and not read by the program) go first. Should the window be closed, the exception
    // leaves through here and the session hangs the interpreter up.
    struct Route {
        SdlPlatform& platform;
        ~Route() { platform.shell_ = nullptr; }
    } route{*this};
    shell_ = &*session;
    session->typeKeys(keys());
    lastWaitWasLine_ = false;
    blinkOrigin_ = now();

    SDL_Event event;
    std::vector<pollfd> fds;
    while (!session->finished()) {
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handleEvent(event);
        const ShellSession::Step step = session->step();
        if (step.drew) blinkOrigin_ = now();
        if (step.bells > 0) beep();
        if (session->finished()) break;

        const Nanos t = now();
        const bool cursor = session->cursorVisible() && cursorVisible(t);
        Nanos wake = nextBlink(t);
        if (auto due = renderIfDue(cursor)) wake = std::min(wake, *due);
        if (pumpNeeded_) {
            processEvents();
            if (session->terminal().inputPending()) continue;
        }
        if (auto due = session->deadline()) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*due - ShellSession::Clock::now());
            wake = std::min(wake, t + std::max<Nanos>(0, left.count()));
        }
        if (windowFd_ < 0) wake = std::min(wake, t + 10 * millisecond);
        wake = std::min(wake, nextQuietPump());

        fds.clear();
        session->addDescriptors(fds);
        const std::size_t windowSlot = fds.size();
        if (windowFd_ >= 0) fds.push_back(pollfd{windowFd_, POLLIN, 0});
        const Nanos left = std::max<Nanos>(0, wake - now());
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>((left + millisecond - 1) / millisecond));
        const bool windowReady = ready > 0 && windowFd_ >= 0 && (fds[windowSlot].revents & POLLIN) != 0;
        if (windowReady || now() >= nextQuietPump()) processEvents();
    }
}

void SdlPlatform::failShell(ScreenModel& screen, const std::string& reason) {
    KeyQueue& keys = this->keys();
    std::fprintf(stderr, "zaldor: the command interpreter cannot be started: %s\n", reason.c_str());
    std::fflush(stderr);
    if (window_) {
        try {
            screen.printText("The command interpreter cannot be started:", true);
            screen.printText(reason, true);
            screen.printText("Hit any key to return to system", false);
            const std::uint64_t presses = keys.pressCount();
            while (window_ && keys.pressCount() == presses) waitForInput(WaitKind::Key, std::nullopt);
        } catch (const ProgramExit&) {
            // The window was closed instead.
        }
    }
    throw ProgramExit{70};
}

}  // namespace zaldor
