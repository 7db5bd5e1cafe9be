#pragma once
// What the fuzz targets share: a reader that turns the fuzzer's bytes into the choices of
// a run, and the failure report that stops the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zaldor::fuzz {

// Takes small numbers off the front of the input; past its end every number is 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::size_t left() const { return empty() ? 0 : size_ - at_; }

    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t dword() {
        const std::uint32_t low = word();
        return low | (static_cast<std::uint32_t>(word()) << 16);
    }
    // A whole number from `low` to `high`, both included.
    int range(int low, int high) {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
        const std::uint32_t raw = span <= 256 ? byte() : span <= 65536 ? word() : dword();
        return static_cast<int>(low + static_cast<std::int64_t>(span == 0 ? raw : raw % span));
    }
    // Everything not yet taken, as text.
    std::string rest() {
        std::string text(reinterpret_cast<const char*>(data_ + at_), left());
        at_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A broken property: says which and stops the run, so that the fuzzer keeps the input.
[[noreturn]] inline void broken(std::string_view what) {
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, std::string_view what) {
    if (!holds) broken(what);
}

}  // namespace zaldor::fuzz
