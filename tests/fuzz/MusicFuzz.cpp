// Music strings of any content, read from any settings and played on the headless
// console. A string of the format gives exactly the records and settings that its rules
// give, and the player sounds exactly those records in order; any other string stops with
// the message that names the string and the position, and changes no setting and sounds
// nothing. No string hangs: the headless player runs on a virtual clock, so a run that does
// not end within libFuzzer's -timeout is a wait that never ends.
//
// Input: tempo, octave, length and background to start from, then the string itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "console/Music.h"
#include "tests/fuzz/FuzzInput.h"

namespace zaldor::fuzz {
namespace {

struct Reading {
    MusicState state;
    std::vector<MusicEntry> records;
};

// Octave 6 of C D E F G A B in whole hertz; octave n halves it 6 - n times, rounding
// a half up.
int frequency(char note, int octave) {
    constexpr std::string_view names = "CDEFGAB";
    constexpr int top[7] = {4186, 4699, 5274, 5588, 6272, 7040, 7902};
    const int value = top[names.find(note)];
    const int divisor = 1 << (6 - octave);
    return (2 * value + divisor) / (2 * divisor);
}

// The format from its rules: notes A to G, O octave 0-6, L length 1-64, T tempo 32-255,
// MB and MF; letters in either case; blanks skipped wherever they stand; numbers of one to
// five digits.
std::optional<Reading> reference(const std::string& text, MusicState state) {
    Reading r{state, {}};
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    auto number = [&](int low, int high) -> std::optional<int> {
        int digits = 0, value = 0;
        for (skip(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip()) {
            if (++digits > 5) return std::nullopt;
            value = value * 10 + (text[i++] - '0');
        }
        if (digits == 0 || value < low || value > high) return std::nullopt;
        return value;
    };
    for (skip(); i < text.size(); skip()) {
        const char c = upper(text[i++]);
        if (c >= 'A' && c <= 'G') {
            const int units = 96000 / (r.state.tempo * r.state.noteLength);
            const int sounding = std::max(1, units * 7 / 8), gap = units / 8;
            r.records.push_back({frequency(c, r.state.octave), sounding + sounding / 2});
            if (gap != 0) r.records.push_back({0, gap + gap / 2});
        } else if (c == 'O' || c == 'L' || c == 'T') {
            const auto value = c == 'O' ? number(0, 6) : c == 'L' ? number(1, 64) : number(32, 255);
            if (!value) return std::nullopt;
            (c == 'O' ? r.state.octave : c == 'L' ? r.state.noteLength : r.state.tempo) = *value;
        } else if (c == 'M') {
            skip();
            const char mode = i < text.size() ? upper(text[i++]) : '\0';
            if (mode != 'B' && mode != 'F') return std::nullopt;
            r.state.background = mode == 'B';
        } else {
            return std::nullopt;
        }
    }
    return r;
}

void checkMessage(const std::string& text, const ConsoleError& error) {
    const std::string message = error.what();
    require(!message.empty(), "a malformed string stopped without a message");
    if (text.find('\0') != std::string::npos) return;  // the message ends at the string's NUL
    require(message.find(text) != std::string::npos, "the message does not name the string");
    const std::size_t at = message.rfind("position ");
    require(at != std::string::npos, "the message does not name the position");
    const long position = std::strtol(message.c_str() + at + 9, nullptr, 10);
    require(position >= 1 && static_cast<std::size_t>(position) <= text.size(),
            "the message names a position outside the string");
}

void run(FuzzInput& in) {
    MusicState start;
    start.tempo = in.range(32, 255);
    start.octave = in.range(0, 6);
    start.noteLength = in.range(1, 64);
    start.background = in.byte() & 1;
    const std::string text = in.rest();
    const std::optional<Reading> expected = reference(text, start);

    // The reader alone.
    MusicState state = start;
    std::vector<MusicEntry> records{{440, 7}};  // what an earlier string left
    try {
        readMusic(text, state, records);
        require(expected.has_value(), "a string outside the format was read");
        if (expected) {
            require(state == expected->state, "the settings after the string are not its rules'");
            std::vector<MusicEntry> want{{440, 7}};
            want.insert(want.end(), expected->records.begin(), expected->records.end());
            require(records == want, "the records are not the notes' records");
        }
    } catch (const ConsoleError& error) {
        require(!expected, "a string of the format was refused: " + std::string(error.what()));
        checkMessage(text, error);
        require(state == start && records.size() == 1, "a refused string changed the settings or queued records");
    }
    if (text.size() > 512) return;  // the player's part for strings of tune size

    // The same string played on the headless console, after a string that sets the start.
    std::vector<std::string> sounds;
    HeadlessPlatform platform;
    platform.onSound([&](const std::string& line) { sounds.push_back(line); });
    Console console(platform);
    console.playMusic("T" + std::to_string(start.tempo) + "O" + std::to_string(start.octave) + "L" +
                      std::to_string(start.noteLength) + (start.background ? "MB" : "MF"));
    require(console.musicState() == start && sounds.empty(), "a string of settings alone did not just set them");
    bool played = false;
    try {
        console.playMusic(text);
        played = true;
    } catch (const ConsoleError& error) {
        checkMessage(text, error);
        require(console.musicState() == start, "a refused string changed the settings");
    }
    platform.finishMusic();
    if (!played) {
        require(sounds.empty(), "a refused string sounded");
        return;
    }
    if (!expected) return;
    require(console.musicState() == expected->state, "playing left other settings than reading");
    std::vector<std::string> heard;
    for (const std::string& line : sounds) heard.push_back(line.substr(line.find(' ') + 1));
    std::vector<std::string> want;
    for (const MusicEntry& record : expected->records)
        want.push_back(record.isSilence() ? "silence " + std::to_string(record.ticks)
                                          : "tone " + std::to_string(record.frequency) + " " +
                                                std::to_string(record.ticks));
    require(heard == want, "the player did not sound the string's records in order");
}

}  // namespace
}  // namespace zaldor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zaldor::fuzz::FuzzInput in(data, size);
    zaldor::fuzz::run(in);
    return 0;
}
