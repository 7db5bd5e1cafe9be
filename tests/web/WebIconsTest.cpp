/*
 * Runs the icon converter into a temporary directory and compares two of the files it draws, byte
 * for byte, with the copies kept in the source tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace zaldor {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's build cannot draw its icons; the ones it copies are what the icon converter
// draws from the castle front today.
TEST(WebIcons, ThePagesIconsAreTheCastleFrontAsDrawnNow) {
    // The process number keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("zaldor-web-icons-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string command = std::string("'") + ZALDOR_BINARY_DIR + "/zaldor-icons' '" +
                                (dir / "hicolor").string() + "' '" + (dir / "icon.cpp").string() +
                                "' '" + (dir / "web").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"icon-192.png", "icon-512.png"}) {
        SCOPED_TRACE(name);
        const std::string drawn = bytesOf(dir / "web" / name);
        // Without this, two unreadable files would compare as equal.
        EXPECT_FALSE(drawn.empty());
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of both images.
        EXPECT_TRUE(drawn == bytesOf(std::filesystem::path(ZALDOR_SOURCE_DIR) / "platforms/web" / name))
            << "platforms/web/" << name << " is not what zaldor-icons draws: copy it from " << dir / "web";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zaldor
