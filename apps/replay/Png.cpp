/*
 * Turns a screen into packed RGB rows through its palette, and writes such rows as a PNG file with
 * libpng. The screen version only builds the buffer and passes it to the general one, which opens
 * the file, sets libpng up, writes header, rows and end in that order and then flushes. A file
 * that cannot be opened or written ends in an OutputError.
 */
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

#include "apps/replay/Replay.h"

namespace zaldor {

void writePng(const ScreenModel& screen, const std::string& path) {
    const int width = screen.width();
    const int height = screen.height();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb colour = screen.rgb(screen.pixel(x, y));
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
        }
    writeRgbPng(path, width, height, rgb);
}

void writeRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Closes the file on every way out, the throws included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw OutputError::writing(path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw OutputError::writing(path);
    }
    // libpng reports an error by jumping back to here, where setjmp then returns nonzero. The jump
    // runs no destructors, so nothing that needs one may be created between here and the last
    // libpng call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw OutputError::writing(path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &rgb[static_cast<std::size_t>(y) * width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may show only when the buffered bytes go out, and the result of the closing
    // fclose is dropped, so the check has to come here.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        throw OutputError::writing(path);
}

}  // namespace zaldor
