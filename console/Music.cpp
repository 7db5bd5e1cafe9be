/*
 * Turns music strings into tone and silence records and passes them through a bounded ring to the
 * player. playMusic() has the whole string parsed, pushes the records, waits whenever the ring is
 * full and, in foreground mode, stays until playedOut(). One mutex guards the ring, the current
 * record and a pair of version numbers: pop() and setTicksLeft() advance one, the program's calls
 * copy it to the other, and waitChange() sleeps while they are equal. clear() advances an epoch,
 * which makes calls from a player still holding the old one do nothing.
 */
#include "console/Music.h"

#include <string>

#include "console/Console.h"

namespace zaldor {

// --- Notes and their records -------------------------------------------------------

namespace {

// Octave 6 in whole hertz, C to B; the lower octaves halve it.
constexpr int octave6[7] = {4186, 4699, 5274, 5588, 6272, 7040, 7902};

// C D E F G A B, from the letters A to G.
int noteIndex(char upper) {
    // The table of frequencies starts at C, so A is its sixth entry: 'A' gives 5 (7040 Hz) and 'C'
    // gives 0 (4186 Hz). The argument must already be an upper case A to G.
    constexpr int fromA[7] = {5, 6, 0, 1, 2, 3, 4};
    return fromA[upper - 'A'];
}

char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A tempo and a note length become a tone and, when its gap is not empty, a silence.
void appendNote(int frequency, const MusicState& state, std::vector<MusicEntry>& out) {
    // At tempo 120 and length 4 this is 96000 / 480 = 200 units: 175 sound and 25 are the gap.
    // Each is then lengthened by half, giving a tone of 262 ticks and a silence of 37. The
    // reader's ranges keep both factors above zero.
    const int units = 96000 / (state.tempo * state.noteLength);
    int sounding = units * 7 / 8;
    if (sounding < 1) sounding = 1;
    const int gap = units / 8;
    out.push_back(MusicEntry{frequency, sounding + sounding / 2});
    // Below 8 units the gap rounds to nothing: tempo 255 with length 64 gives 5 units, so one tone
    // of 6 ticks and no silence record.
    if (gap != 0) out.push_back(MusicEntry{0, gap + gap / 2});
}

class MusicReader {
public:
    MusicReader(std::string_view text, MusicState& state, std::vector<MusicEntry>& out)
        : text_(text), state_(state), out_(out) {}

    void read() {
        for (skipBlanks(); at_ < text_.size(); skipBlanks()) {
            // Errors are reported at the command's letter, even when the trouble is found further
            // on in its number.
            const std::size_t start = at_;
            const char command = upperCase(text_[at_++]);
            switch (command) {
            case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':
                appendNote(noteFrequency(command, state_.octave), state_, out_);
                break;
            case 'O':
                state_.octave = number(start, "octave", 0, 6);
                break;
            case 'L':
                state_.noteLength = number(start, "length", 1, 64);
                break;
            case 'T':
                state_.tempo = number(start, "tempo", 32, 255);
                break;
            case 'M': {
                skipBlanks();
                // At the end of the text the zero character stands in, so a final M fails like one
                // with a wrong letter.
                const char mode = at_ < text_.size() ? upperCase(text_[at_]) : '\0';
                if (mode != 'B' && mode != 'F') fail(start, "'M' is not followed by B or F");
                state_.background = mode == 'B';
                ++at_;
                break;
            }
            default:
                fail(start, describe(text_[start]) + " is not a command of the music format");
            }
        }
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    }

    // The decimal number after a setting's letter: one to five digits, within its range.
    // Blanks are skipped here as everywhere, between the digits too ("T1 60" is T160).
    int number(std::size_t start, const char* what, int low, int high) {
        int value = 0;
        int digits = 0;
        for (skipBlanks(); at_ < text_.size() && isDigit(text_[at_]); skipBlanks()) {
            // The check comes before the digit is added, so the value stays at 99999 or less and
            // cannot overflow. Leading zeros count as digits too.
            if (++digits > 5) fail(start, "the " + std::string(what) + " has more than five digits");
            value = value * 10 + (text_[at_++] - '0');
        }
        if (digits == 0)
            fail(start, std::string("'") + text_[start] + "' (" + what + ") has no number");
        if (value < low || value > high)
            fail(start, std::string(what) + " " + std::to_string(value) + " is outside " +
                            std::to_string(low) + " to " + std::to_string(high));
        return value;
    }

    static std::string describe(char c) {
        // Through unsigned char, a byte above 127 is reported as 128 to 255 and not as a negative
        // number.
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code > 126) return "the character code " + std::to_string(code);
        return std::string("'") + c + "'";
    }

    [[noreturn]] void fail(std::size_t position, const std::string& why) const {
        throw ConsoleError("music string \"" + std::string(text_) + "\", position " +
                           std::to_string(position + 1) + ": " + why);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    MusicState& state_;
    std::vector<MusicEntry>& out_;
};

}  // namespace

int noteFrequency(char note, int octave) {
    const char upper = upperCase(note);
    // This check must come before noteIndex(), which uses the letter as an array index without
    // testing it.
    if (upper < 'A' || upper > 'G' || octave < 0 || octave > 6)
        throw ConsoleError("noteFrequency: no note " + std::string(1, note) + " in octave " +
                           std::to_string(octave));
    const int top = octave6[noteIndex(upper)];
    const int halvings = 6 - octave;
    // Octave 6 returns here because the rounding term below would shift by -1. For C in octave 4
    // there are two halvings: (4186 + 2) >> 2 = 1047.
    if (halvings == 0) return top;
    // Divided by 2 to the power of the halvings, a half rounded up.
    return (top + (1 << (halvings - 1))) >> halvings;
}

void readMusic(std::string_view text, MusicState& state, std::vector<MusicEntry>& out) {
    // Parsing works on copies, and the caller's settings and records are touched only after read()
    // has returned, so an exception from it leaves both as they were.
    MusicState settings = state;
    std::vector<MusicEntry> records;
    MusicReader(text, settings, records).read();
    state = settings;
    out.insert(out.end(), records.begin(), records.end());
}

// --- The queue -----------------------------------------------------------------------

bool MusicQueue::tryPush(MusicEntry entry) {
    std::lock_guard lock(mutex_);
    look();
    if (count_ == capacity) return false;
    // The slot after the last queued record, wrapping at the end: with head 36 and 5 records
    // queued, the new one goes into slot 3.
    ring_[(head_ + count_) % capacity] = entry;
    ++count_;
    // Tones are counted apart from silences so that playedOut() need not wait for silences still
    // in the queue.
    if (!entry.isSilence()) ++tones_;
    return true;
}

std::size_t MusicQueue::size() const {
    std::lock_guard lock(mutex_);
    look();
    return count_;
}

bool MusicQueue::full() const {
    std::lock_guard lock(mutex_);
    look();
    return count_ == capacity;
}

bool MusicQueue::start() {
    std::lock_guard lock(mutex_);
    look();
    // This only raises the flag; the record stays queued until the player calls pop(). A relaxed
    // load is enough because the flag is written under this same lock, while the release store
    // pairs with running(), which reads without it.
    if (running_.load(std::memory_order_relaxed) || count_ == 0) return false;
    running_.store(true, std::memory_order_release);
    return true;
}

bool MusicQueue::playerIdle() const {
    std::lock_guard lock(mutex_);
    look();
    return !running_.load(std::memory_order_relaxed);
}

bool MusicQueue::playedOut() const {
    std::lock_guard lock(mutex_);
    look();
    // A current record with more than one tick left holds this back even if it is a silence.
    return tones_ == 0 && (!current_ || ticksLeft_ <= 1);
}

void MusicQueue::clear() {
    {
        std::lock_guard lock(mutex_);
        head_ = 0;
        count_ = 0;
        tones_ = 0;
        current_.reset();
        ticksLeft_ = 0;
        running_.store(false, std::memory_order_release);
        // Raised under the lock, so a pop() or setTicksLeft() that gets the lock afterwards with
        // the old epoch cannot bring back the dropped record.
        epoch_.fetch_add(1, std::memory_order_acq_rel);
        look();
    }
    changed_.notify_all();
}

bool MusicQueue::waitChange(std::chrono::nanoseconds timeout) {
    std::unique_lock lock(mutex_);
    // A change made before this call returns true at once, so none is lost between looking and
    // sleeping. The wait does not itself count as a look: until another call does, it keeps
    // returning true.
    return changed_.wait_for(lock, timeout, [&] { return version_ != observed_; });
}

void MusicQueue::changed() { ++version_; }

std::optional<MusicEntry> MusicQueue::pop(std::uint64_t since) {
    std::optional<MusicEntry> taken;
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock, so that clear() cannot slip in between the test and the removal.
        if (epoch_.load(std::memory_order_relaxed) != since) return std::nullopt;
        if (count_ == 0) {
            current_.reset();
            ticksLeft_ = 0;
            running_.store(false, std::memory_order_release);
        } else {
            const MusicEntry entry = ring_[head_];
            head_ = (head_ + 1) % capacity;
            --count_;
            if (!entry.isSilence()) --tones_;
            current_ = entry;
            ticksLeft_ = entry.ticks;
            // Taking a record marks the player as running even if start() was not called for it.
            running_.store(true, std::memory_order_release);
        }
        // Copied while the lock is held, because current_ may change as soon as it is released.
        taken = current_;
        changed();
    }
    changed_.notify_all();
    return taken;
}

void MusicQueue::setTicksLeft(std::uint64_t since, int ticksLeft) {
    {
        std::lock_guard lock(mutex_);
        // An equal value returns without a notification, so a player may report often without
        // waking the program for nothing.
        if (epoch_.load(std::memory_order_relaxed) != since || !current_ || ticksLeft_ == ticksLeft)
            return;
        ticksLeft_ = ticksLeft;
        changed();
    }
    changed_.notify_all();
}

// Neither this nor ticksLeft() calls look(), so reading them does not mark the player's changes as
// seen.
std::optional<MusicEntry> MusicQueue::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

int MusicQueue::ticksLeft() const {
    std::lock_guard lock(mutex_);
    return ticksLeft_;
}

// --- The console's music ------------------------------------------------------------

void Console::playMusic(std::string_view text) {
    // The whole string is read first, so that a malformed one sounds nothing.
    std::vector<MusicEntry> records;
    readMusic(text, music_, records);
    for (const MusicEntry& record : records) {
        // A full queue: the player takes a record out before the next one goes in.
        while (!musicQueue_.tryPush(record)) {
            // Needed inside the loop: with an idle player a full queue would never drain, and a
            // string of more than 38 records would wait forever.
            platform_.startMusic();
            platform_.waitForMusic();
        }
    }
    platform_.startMusic();
    // Background music returns with its records still queued; the mode is the one in force at the
    // end of the string.
    if (music_.background) return;
    while (!musicQueue_.playedOut()) platform_.waitForMusic();
}

void Console::beep() {
    // The warning tone never cuts into music: it sounds once the player has gone idle.
    while (!musicQueue_.playerIdle()) platform_.waitForMusic();
    platform_.beep();
}

}  // namespace zaldor
