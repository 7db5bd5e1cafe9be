// zaldor-icons: draws the game's icons at build time from its own picture, the castle
// front that ends the title, drawn on the headless console. A square of it (the roof, the
// gate and the bush) is shrunk to every size a desktop asks for.
//
//   zaldor-icons ICON_DIR WINDOW_ICON.cpp
//
// writes ICON_DIR/NxN/apps/zaldor.png for each size, and the window's icon as a C++ table
// (game/GameIcon.h).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/Console.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "game/GameIcon.h"
#include "game/Title.h"
#include "apps/replay/Picture.h"
#include "apps/replay/Replay.h"

namespace {

using namespace zaldor;

// The part of the 640 x 480 castle front that the icon shows.
constexpr int squareX = 160;
constexpr int squareY = 0;
constexpr int squareSize = 480;
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void writeWindowIcon(const SquarePicture& picture, const std::string& path) {
    std::ofstream out(path + ".tmp");
    out << "// Drawn by zaldor-icons from the castle front. Do not edit.\n"
           "#include \"game/GameIcon.h\"\n\n"
           "namespace zaldor {\n\n"
           "const std::uint8_t gameIconRgba[gameIconSize * gameIconSize * 4] = {\n";
    char byte[8];
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        out << "   ";
        for (std::size_t c = 0; c < 3; ++c) {
            std::snprintf(byte, sizeof byte, " %u,", static_cast<unsigned>(picture.rgb[i + c]));
            out << byte;
        }
        out << " 255,\n";
    }
    out << "};\n\n}  // namespace zaldor\n";
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    std::filesystem::rename(path + ".tmp", path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zaldor-icons ICON_DIR WINDOW_ICON.cpp\n", stderr);
        return 2;
    }
    try {
        HeadlessPlatform platform;
        Console console(platform);
        runTitleScene(console);
        platform.finishMusic();

        const SquarePicture square = cutSquare(console.screen(), squareX, squareY, squareSize);
        for (int size : iconSizes) {
            const std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                              (std::to_string(size) + "x" + std::to_string(size)) /
                                              "apps";
            std::filesystem::create_directories(dir);
            const SquarePicture icon = shrink(square, size);
            writeRgbPng((dir / "zaldor.png").string(), icon.size, icon.size, icon.rgb);
        }
        writeWindowIcon(shrink(square, gameIconSize), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zaldor-icons: %s\n", error.what());
        return 1;
    }
}
