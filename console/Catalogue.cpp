/*
 * Reads a compiled gettext catalogue in place and looks texts up in it. The constructor settles
 * the byte order, takes the table positions from the header and walks both tables once, throwing
 * on bytes that do not fit. Lookups then go through stringAt, which hands out views into the
 * caller's bytes. translate wraps find and falls back to the text it was given.
 */
#include "console/Catalogue.h"

#include <stdexcept>
#include <string>

namespace zaldor {

namespace {

constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;
constexpr char contextEnd = '\4';

std::uint32_t swapBytes(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xff00u) | ((value << 8) & 0xff0000u) | (value << 24);
}

[[noreturn]] void malformed(const std::string& why) {
    throw std::invalid_argument("not a compiled catalogue: " + why);
}

}  // namespace

std::uint32_t Catalogue::word(std::uint32_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) malformed("it ends early");
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes_[offset + static_cast<std::uint32_t>(i)]);
    return swapped_ ? swapBytes(value) : value;
}

Catalogue::Catalogue(std::string_view compiled) : bytes_(compiled) {
    if (bytes_.size() < 28) malformed("it is too short");
    const std::uint32_t first = word(0);
    // The first word is read while swapped_ is still false, so a file of the other byte order
    // shows its magic reversed. The flag has to be set before the later words are read.
    if (first == swappedMagic) swapped_ = true;
    else if (first != magic) malformed("its magic number is wrong");
    if ((word(4) >> 16) != 0) malformed("its major revision is unknown");
    count_ = word(8);
    originals_ = word(12);
    translations_ = word(16);
    // Every string must lie within the bytes, so that a lookup never reads past them.
    for (std::uint32_t i = 0; i < count_; ++i) {
        stringAt(originals_, i);
        stringAt(translations_, i);
    }
}

std::string_view Catalogue::stringAt(std::uint32_t table, std::uint32_t index) const {
    // A table entry is 8 bytes, a length and then an offset. With 100 bytes and a table at 28,
    // (100 - 28) / 8 gives 9 entries: index 8 reads bytes 92 to 99, index 9 throws.
    if (table > bytes_.size() || index >= (bytes_.size() - table) / 8)
        malformed("a table ends early");
    const std::uint32_t length = word(table + index * 8);
    const std::uint32_t offset = word(table + index * 8 + 4);
    if (offset > bytes_.size() || bytes_.size() - offset < length) malformed("a string ends early");
    return bytes_.substr(offset, length);
}

std::optional<std::string_view> Catalogue::find(std::string_view context,
                                                std::string_view text) const {
    // The empty key is the catalogue's header, no text's translation.
    if (text.empty()) return std::nullopt;
    std::string key;
    if (!context.empty()) {
        key.append(context);
        key += contextEnd;
    }
    key.append(text);
    // msgfmt writes the originals sorted by their bytes.
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view original = stringAt(originals_, middle);
        if (original == key) {
            const std::string_view translation = stringAt(translations_, middle);
            if (translation.empty()) return std::nullopt;
            return translation;
        }
        // The open range is [low, high). string_view compares chars as unsigned bytes, and the
        // search relies on the table having that same order.
        if (original < key) low = middle + 1;
        else high = middle;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> Catalogue::entries() const {
    std::vector<std::pair<std::string_view, std::string_view>> result;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const std::string_view original = stringAt(originals_, i);
        if (original.empty()) continue;  // the header
        result.emplace_back(original, stringAt(translations_, i));
    }
    return result;
}

std::string_view translate(const Catalogue* catalogue, std::string_view text) {
    return translate(catalogue, {}, text);
}

std::string_view translate(const Catalogue* catalogue, std::string_view context,
                           std::string_view text) {
    if (catalogue == nullptr) return text;
    // The result views either the catalogue's bytes or the caller's text, so keep it only while
    // both last.
    return catalogue->find(context, text).value_or(text);
}

}  // namespace zaldor
