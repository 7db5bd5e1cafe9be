// The compiled catalogue as the program reads it: a lookup by context and text, either byte
// order, and bytes that are no catalogue refused before any lookup reads past them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/Catalogue.h"

namespace zaldor {
namespace {

// A compiled catalogue as msgfmt writes one: the header, the two tables of (length,
// offset), then the strings, the originals sorted.
std::string compiled(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
    std::sort(entries.begin(), entries.end());
    const auto count = static_cast<std::uint32_t>(entries.size());
    std::vector<std::uint32_t> words = {0x950412de, 0, count, 28, 28 + 8 * count, 0, 28 + 16 * count};
    std::string strings;
    std::vector<std::uint32_t> originals, translations;
    const std::uint32_t stringsAt = 28 + 16 * count;
    for (const auto& [original, translation] : entries) {
        originals.push_back(static_cast<std::uint32_t>(original.size()));
        originals.push_back(stringsAt + static_cast<std::uint32_t>(strings.size()));
        strings += original + '\0';
    }
    for (const auto& [original, translation] : entries) {
        translations.push_back(static_cast<std::uint32_t>(translation.size()));
        translations.push_back(stringsAt + static_cast<std::uint32_t>(strings.size()));
        strings += translation + '\0';
    }
    words.insert(words.end(), originals.begin(), originals.end());
    words.insert(words.end(), translations.begin(), translations.end());
    std::string bytes;
    for (std::uint32_t word : words)
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes += static_cast<char>((word >> shift) & 0xff);
        }
    return bytes + strings;
}

const std::vector<std::pair<std::string, std::string>> sample = {
    {"", "Content-Type: text/plain; charset=ASCII\n"},
    {"vez sirky", "take matches|get matches"},
    {"menu hot letter\4K", "Q"},
    {"K", "K as a text"},
    {"SIRKY", "MATCHES"},
    {"nic", ""},
};

TEST(Catalogue, FindsATextByItsContextInEitherByteOrder) {
    for (bool bigEndian : {false, true}) {
        const std::string bytes = compiled(sample, bigEndian);
        const Catalogue catalogue(bytes);
        EXPECT_EQ(catalogue.find("", "vez sirky"), "take matches|get matches");
        EXPECT_EQ(catalogue.find("", "SIRKY"), "MATCHES");
        EXPECT_EQ(catalogue.find("menu hot letter", "K"), "Q");
        EXPECT_EQ(catalogue.find("", "K"), "K as a text");
        EXPECT_EQ(catalogue.find("other", "K"), std::nullopt);
        EXPECT_EQ(catalogue.find("", "vez"), std::nullopt);
        // An empty translation is none; the empty text is the header, no text's translation.
        EXPECT_EQ(catalogue.find("", "nic"), std::nullopt);
        EXPECT_EQ(catalogue.find("", ""), std::nullopt);
        EXPECT_EQ(catalogue.entries().size(), sample.size() - 1);
    }
}

TEST(Catalogue, TranslatesOnlyWhereThereIsACatalogueAndAnEntry) {
    const std::string bytes = compiled(sample);
    const Catalogue catalogue(bytes);
    EXPECT_EQ(translate(&catalogue, "SIRKY"), "MATCHES");
    EXPECT_EQ(translate(&catalogue, "menu hot letter", "K"), "Q");
    EXPECT_EQ(translate(&catalogue, "NUZ"), "NUZ");
    // Without a catalogue the text itself comes back, the very characters.
    const std::string_view text = "SIRKY";
    EXPECT_EQ(translate(nullptr, text).data(), text.data());
    EXPECT_EQ(translate(nullptr, "menu hot letter", "K"), "K");
}

TEST(Catalogue, BytesThatAreNoCatalogueAreRefused) {
    const std::string good = compiled(sample);
    auto with = [&](std::size_t at, std::uint32_t word) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((word >> (8 * i)) & 0xff);
        return bytes;
    };
    const std::string cases[] = {
        "",
        good.substr(0, 27),                   // shorter than the header
        with(0, 0x12345678),                  // another magic number
        with(4, 0x00020000),                  // a major revision it does not know
        with(8, 0x10000000),                  // more entries than the bytes hold
        with(12, 0xfffffff0),                 // the originals' table beyond the end
        with(16, static_cast<std::uint32_t>(good.size()) - 4),  // a table that ends early
        with(28, 0xffffff00),                 // a string longer than the bytes
        with(40, static_cast<std::uint32_t>(good.size())),      // a string that starts at the end
        good.substr(0, good.size() - 5),      // the last string cut short
    };
    for (const std::string& bytes : cases)
        EXPECT_THROW(Catalogue{bytes}, std::invalid_argument) << bytes.size();
}

}  // namespace
}  // namespace zaldor
