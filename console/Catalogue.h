#pragma once
// The translations of the game's texts: a compiled gettext catalogue (the .mo format),
// read from bytes built into the program. The Czech texts in the sources are the
// catalogues' source language; without a catalogue every text is shown as written.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The marks that xgettext reads (po/zaldor.pot); to the compiler they are the text itself.
// N_ a text the game shows; NC_ the same with a context that tells two uses apart; CMD_ a
// command text that a check compares the lower-cased command line with.
#define N_(text) text
#define NC_(context, text) text
#define CMD_(text) text

namespace zaldor {

class Catalogue {
public:
    // Reads the catalogue's index; the bytes must outlive it. Throws std::invalid_argument
    // when they are not a compiled catalogue.
    explicit Catalogue(std::string_view compiled);

    // The translation of `text` (in `context`, empty for none), or nothing when the
    // catalogue has none or it is empty.
    std::optional<std::string_view> find(std::string_view context, std::string_view text) const;

    // Every entry but the header: its key (a context, '\4' and the text, or the text
    // alone) and its translation.
    std::vector<std::pair<std::string_view, std::string_view>> entries() const;

private:
    std::string_view stringAt(std::uint32_t table, std::uint32_t index) const;
    std::uint32_t word(std::uint32_t offset) const;

    std::string_view bytes_;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};

// The text in the catalogue's language: its translation, else the text itself; without a
// catalogue (the Czech edition) the text itself, looked up nowhere.
std::string_view translate(const Catalogue* catalogue, std::string_view text);
std::string_view translate(const Catalogue* catalogue, std::string_view context,
                           std::string_view text);

}  // namespace zaldor
