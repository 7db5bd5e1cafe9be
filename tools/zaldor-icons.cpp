// zaldor-icons: draws the game's icons at build time from its own picture, the castle
// front that ends the title, drawn on the headless console. A square of it (the roof, the
// gate and the bush) is shrunk to every size a desktop asks for.
//
//   zaldor-icons ICON_DIR WINDOW_ICON.cpp [WEB_ICON_DIR]
//
// writes ICON_DIR/NxN/apps/zaldor.png for each size, the window's icon as a C++ table
// (game/GameIcon.h), and with WEB_ICON_DIR the web page's icons icon-192.png and
// icon-512.png (the page's build cannot run this program: they are kept in
// platforms/web/, and a test holds them against what it draws).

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
constexpr int webIconSizes[] = {192, 512};

// The square with each pixel doubled, for sizes above its own.
SquarePicture doubled(const SquarePicture& picture) {
    const std::size_t n = static_cast<std::size_t>(picture.size);
    SquarePicture out{picture.size * 2, std::vector<std::uint8_t>(n * n * 12)};
    for (std::size_t y = 0; y < 2 * n; ++y)
        for (std::size_t x = 0; x < 2 * n; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                out.rgb[(y * 2 * n + x) * 3 + c] = picture.rgb[((y / 2) * n + x / 2) * 3 + c];
    return out;
}

SquarePicture iconOf(const SquarePicture& square, int size) {
    return shrink(size > square.size ? doubled(square) : square, size);
}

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
    if (argc != 3 && argc != 4) {
        std::fputs("usage: zaldor-icons ICON_DIR WINDOW_ICON.cpp [WEB_ICON_DIR]\n", stderr);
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
        if (argc == 4) {
            std::filesystem::create_directories(argv[3]);
            for (int size : webIconSizes) {
                const SquarePicture icon = iconOf(square, size);
                const std::filesystem::path file =
                    std::filesystem::path(argv[3]) / ("icon-" + std::to_string(size) + ".png");
                writeRgbPng(file.string(), icon.size, icon.size, icon.rgb);
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zaldor-icons: %s\n", error.what());
        return 1;
    }
}
