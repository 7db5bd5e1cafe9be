#include "platforms/terminal/PixelPicture.h"

#include <algorithm>
#include <array>
#include <chafa.h>
#include <cstring>
#include <memory>
#include <utility>

#include "platforms/terminal/LoadedLibrary.h"

namespace zaldor {

// The functions of libchafa (and of the GLib it brings) that the pictures call.
struct ChafaLibrary {
    LoadedLibrary library{"libchafa.so.0"};
#define ZALDOR_CHAFA(name) ZALDOR_LIBRARY_FUNCTION(library, name)
    ZALDOR_CHAFA(chafa_set_n_threads);
    ZALDOR_CHAFA(chafa_canvas_config_new);
    ZALDOR_CHAFA(chafa_canvas_config_unref);
    ZALDOR_CHAFA(chafa_canvas_config_set_geometry);
    ZALDOR_CHAFA(chafa_canvas_config_set_cell_geometry);
    ZALDOR_CHAFA(chafa_canvas_config_set_pixel_mode);
    ZALDOR_CHAFA(chafa_canvas_config_set_canvas_mode);
    ZALDOR_CHAFA(chafa_canvas_config_set_dither_mode);
    ZALDOR_CHAFA(chafa_canvas_config_set_preprocessing_enabled);
    ZALDOR_CHAFA(chafa_canvas_new);
    ZALDOR_CHAFA(chafa_canvas_unref);
    ZALDOR_CHAFA(chafa_canvas_draw_all_pixels);
    ZALDOR_CHAFA(chafa_canvas_print);
    ZALDOR_CHAFA(chafa_term_info_new);
    ZALDOR_CHAFA(chafa_term_info_unref);
    ZALDOR_CHAFA(chafa_term_info_set_seq);
    ZALDOR_CHAFA(g_string_free);
#undef ZALDOR_CHAFA
};

namespace {

// A tile: the picture is compared and sent again in blocks of cells, this many rows high
// (a kitty tile carries four bytes a pixel, so it is one row: the line editor's cursor
// sends its row alone when it blinks).
int tileRowsOf(PixelProtocol protocol) { return protocol == PixelProtocol::Kitty ? 1 : 2; }
// libchafa's kitty images give every 128th pixel of their data an alpha of 243 instead of
// 255, which darkens it. Each kitty image is sent 128 pixels wide with its last column
// outside the part shown, where all those pixels fall.
constexpr int kittyImageWidth = 128;
// The name of the kitty image of the line editor's cursor (the tiles' are 1 and up).
constexpr int kittyCursorId = 1'000'000;
// A sixel image is sent in bands of six pixel rows.
constexpr int sixelBand = 6;
// Terminals draw sixel images up to a size of their own (xterm: 1000 x 1000 pixels unless
// told otherwise): neighbouring tiles go as one image only up to this width.
constexpr int widestSixel = 480;

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

struct ChafaRelease {
    const ChafaLibrary* chafa;
    void operator()(ChafaCanvasConfig* config) const { chafa->chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa->chafa_canvas_unref(canvas); }
    void operator()(ChafaTermInfo* info) const { chafa->chafa_term_info_unref(info); }
    void operator()(GString* text) const { chafa->g_string_free(text, TRUE); }
};
template <typename T>
using ChafaOwner = std::unique_ptr<T, ChafaRelease>;

std::string cellAt(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Black where the picture is not: the terminal's own colour 0 where direct colours are
// not understood.
constexpr const char* clearToBlack = "\x1b[0;40m\x1b[48;2;0;0;0m\x1b[2J\x1b[0m";
// Every kitty image of this terminal, and its data, without an answer.
constexpr const char* deleteKittyImages = "\x1b_Ga=d,d=A,q=2\x1b\\";

// One image in `protocol`, from RGB pixels (RGBA with `alpha`), through libchafa. The
// canvas is exactly the image's size, so that libchafa copies the pixels unscaled.
std::string chafaImage(const ChafaLibrary& chafa, PixelProtocol protocol, const std::uint8_t* pixels, bool alpha, int width, int height,
                       int columns, int rows, int cellWidth, int cellHeight, const std::string& kittyBegin) {
    const ChafaRelease release{&chafa};
    ChafaOwner<ChafaCanvasConfig> config(chafa.chafa_canvas_config_new(), release);
    chafa.chafa_canvas_config_set_geometry(config.get(), columns, rows);
    chafa.chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
    chafa.chafa_canvas_config_set_pixel_mode(config.get(), protocol == PixelProtocol::Sixel ? CHAFA_PIXEL_MODE_SIXELS
                                                                                        : CHAFA_PIXEL_MODE_KITTY);
    chafa.chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa.chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    chafa.chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    ChafaOwner<ChafaCanvas> canvas(chafa.chafa_canvas_new(config.get()), release);
    chafa.chafa_canvas_draw_all_pixels(canvas.get(), alpha ? CHAFA_PIXEL_RGBA8_UNASSOCIATED : CHAFA_PIXEL_RGB8, pixels, width,
                                 height, width * (alpha ? 4 : 3));

    // The sequences libchafa frames its images with.
    ChafaOwner<ChafaTermInfo> terminal(chafa.chafa_term_info_new(), release);
    const std::pair<ChafaTermSeq, const char*> sequences[] = {
        {CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q"},
        {CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\"},
        {CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, kittyBegin.c_str()},
        {CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\x1b_Gm=1;"},
        {CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\x1b\\"},
        {CHAFA_TERM_SEQ_END_KITTY_IMAGE, "\x1b_Gm=0\x1b\\"},
    };
    for (const auto& [sequence, form] : sequences)
        if (*form) chafa.chafa_term_info_set_seq(terminal.get(), sequence, form, nullptr);
    ChafaOwner<GString> text(chafa.chafa_canvas_print(canvas.get(), terminal.get()), release);
    return std::string(text->str, text->len);
}

// A kitty image of `width` x `height` RGB pixels (rows `stride` bytes apart) named `id`,
// at the cursor with the placement's `keys`; with no answer (it would arrive as keys) and
// the cursor left where it is. libchafa writes all five of its numbers: the canvas's
// cells, which are not the image's, make the placement's name.
std::string kittyImage(const ChafaLibrary& chafa, const std::uint8_t* rgb, std::size_t stride, int width, int height, int id,
                       const std::string& keys) {
    // An image as wide as its part shown needs no padding column.
    const int imageWidth = std::max(width, kittyImageWidth);
    const std::size_t rowBytes = static_cast<std::size_t>(imageWidth) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * rowBytes, rgb + static_cast<std::size_t>(row) * stride,
                    static_cast<std::size_t>(width) * 3);
    const std::string begin = "\x1b_Ga=T,q=2,C=1,i=" + std::to_string(id) + ",f=%1,s=%2,v=%3,x=0,y=0,w=" +
                              std::to_string(width) + ",h=" + std::to_string(height) + keys + ",p=%4%5,m=1\x1b\\";
    return chafaImage(chafa, PixelProtocol::Kitty, pixels.data(), false, imageWidth, height, 1, 1, imageWidth, height, begin);
}

}  // namespace

PixelLayout pixelLayout(int width, int height, TerminalSize size, CellSize cell, PixelProtocol protocol) {
    if (width <= 0 || height <= 0 || cell.width <= 0 || cell.height <= 0) return {};
    const int areaWidth = size.columns * cell.width;
    const int fullHeight = size.rows * cell.height;
    const int areaHeight = protocol == PixelProtocol::Sixel ? (size.rows - 1) * cell.height - (sixelBand - 1) : fullHeight;
    const int scale = std::min(areaWidth / width, areaHeight / height);
    if (scale < 1 || areaHeight <= 0) return {};
    const int pictureWidth = width * scale, pictureHeight = height * scale;
    const int left = (areaWidth - pictureWidth) / 2;
    const int top = std::min((fullHeight - pictureHeight) / 2, areaHeight - pictureHeight);
    PixelLayout layout;
    layout.scale = scale;
    layout.column = left / cell.width;
    layout.row = top / cell.height;
    layout.x = left - layout.column * cell.width;
    layout.y = top - layout.row * cell.height;
    layout.columns = ceilDiv(left + pictureWidth, cell.width) - layout.column;
    layout.rows = ceilDiv(top + pictureHeight, cell.height) - layout.row;
    return layout;
}

TerminalSize pixelCellsNeeded(int width, int height, CellSize cell, PixelProtocol protocol) {
    if (cell.width <= 0 || cell.height <= 0) return {};
    if (protocol == PixelProtocol::Sixel)
        return {ceilDiv(width, cell.width), ceilDiv(height + sixelBand - 1, cell.height) + 1};
    return {ceilDiv(width, cell.width), ceilDiv(height, cell.height)};
}

PixelPicture::PixelPicture(PixelProtocol protocol, CellSize cell)
    : chafa_(std::make_unique<const ChafaLibrary>()),
      protocol_(protocol),
      cell_(cell),
      tileColumns_(protocol == PixelProtocol::Kitty ? std::max(1, (kittyImageWidth - 1) / std::max(1, cell.width)) : 8) {
    // libchafa starts its threads anew for every image: for images of a few tiles that
    // costs over ten times the work itself.
    chafa_->chafa_set_n_threads(1);
}

PixelPicture::~PixelPicture() = default;

bool PixelPicture::fits(const ScreenModel& screen, TerminalSize size) const {
    return pixelLayout(screen.width(), screen.height(), size, cell_, protocol_).scale > 0;
}

TerminalSize PixelPicture::needed(const ScreenModel& screen) const {
    return pixelCellsNeeded(screen.width(), screen.height(), cell_, protocol_);
}

std::string PixelPicture::clear() const {
    return protocol_ == PixelProtocol::Kitty ? std::string(deleteKittyImages) + clearToBlack : clearToBlack;
}

std::string PixelPicture::frame(const ScreenModel& screen, const std::optional<TextCursor>& cursor, TerminalSize size) {
    const ModeInfo& info = screen.info();
    const PixelLayout layout = pixelLayout(info.width, info.height, size, cell_, protocol_);
    std::string out;
    if (layout.scale == 0) return out;

    const bool all = !valid_ || layout != layout_;
    if (all) {
        layout_ = layout;
        planeWidth_ = layout.columns * cell_.width;
        // In sixel the bands of the lowest tiles may reach below the picture's cells, to
        // black rows above the last.
        const int planeRows = protocol_ == PixelProtocol::Sixel ? size.rows - 1 - layout.row : layout.rows;
        planeHeight_ = planeRows * cell_.height;
        plane_.assign(static_cast<std::size_t>(planeWidth_) * static_cast<std::size_t>(planeHeight_) * 3, 0);
        shown_.clear();
        out += clear();
    }

    indices_ = screen.pixels();
    // In kitty the cursor is an image of its own over the picture: its blink sends a few
    // bytes, not its row of tiles.
    if (cursor && protocol_ == PixelProtocol::Sixel) drawTextCursor(*cursor, indices_, info.width);
    std::array<Rgb, 16> palette{};
    for (int i = 0; i < std::min(16, info.colours); ++i) palette[static_cast<std::size_t>(i)] = screen.rgb(i);

    // Each screen pixel a square of scale x scale: one scaled row, copied scale times.
    const int scale = layout.scale;
    const std::size_t stride = static_cast<std::size_t>(planeWidth_) * 3;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(info.width * scale) * 3);
    for (int y = 0; y < info.height; ++y) {
        std::uint8_t* to = line.data();
        const std::uint8_t* from = indices_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(info.width);
        for (int x = 0; x < info.width; ++x) {
            const Rgb colour = palette[from[x] & 15];
            for (int k = 0; k < scale; ++k) {
                *to++ = colour.r;
                *to++ = colour.g;
                *to++ = colour.b;
            }
        }
        for (int k = 0; k < scale; ++k) {
            const std::size_t row = static_cast<std::size_t>(layout.y + y * scale + k);
            std::memcpy(plane_.data() + row * stride + static_cast<std::size_t>(layout.x) * 3, line.data(), line.size());
        }
    }

    const int tileColumns = tileColumns_;
    const int tilesAcross = ceilDiv(layout.columns, tileColumns);
    const int tileRows = tileRowsOf(protocol_);
    const int tilesDown = ceilDiv(layout.rows, tileRows);
    auto changed = [&](int tileX, int tileY) {
        if (all) return true;
        const int x0 = tileX * tileColumns * cell_.width;
        const int x1 = std::min(layout.columns, (tileX + 1) * tileColumns) * cell_.width;
        const int y0 = tileY * tileRows * cell_.height;
        const int y1 = std::min(layout.rows, (tileY + 1) * tileRows) * cell_.height;
        for (int y = y0; y < y1; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x0) * 3;
            if (std::memcmp(plane_.data() + offset, shown_.data() + offset, static_cast<std::size_t>(x1 - x0) * 3) != 0)
                return true;
        }
        return false;
    };

    for (int tileY = 0; tileY < tilesDown; ++tileY) {
        const int row = tileY * tileRows;
        const int rows = std::min(layout.rows - row, tileRows);
        for (int tileX = 0; tileX < tilesAcross; ++tileX) {
            if (!changed(tileX, tileY)) continue;
            int last = tileX;
            // Sixel images have no names to replace: neighbours that changed go as one.
            if (protocol_ == PixelProtocol::Sixel)
                while (last + 1 < tilesAcross && (last + 2 - tileX) * tileColumns * cell_.width <= widestSixel &&
                       changed(last + 1, tileY))
                    ++last;
            const int column = tileX * tileColumns;
            const int columns = std::min(layout.columns, (last + 1) * tileColumns) - column;
            out += image(column * cell_.width, row * cell_.height, columns * cell_.width, rows * cell_.height,
                         1 + tileY * tilesAcross + tileX, layout.row + row, layout.column + column);
            tileX = last;
        }
    }
    if (protocol_ == PixelProtocol::Kitty) {
        if (all) cursorShown_.reset();  // gone with every other image
        std::optional<CursorMark> mark;
        if (cursor)
            mark = CursorMark{layout.x + cursor->x * scale, layout.y + cursor->y * scale, cursor->width * scale,
                              cursor->height * scale, screen.rgb(cursor->colour)};
        if (mark != cursorShown_) {
            if (mark) {
                const std::vector<std::uint8_t> bar = [&] {
                    std::vector<std::uint8_t> rgb;
                    for (int i = 0; i < mark->width * mark->height; ++i) rgb.insert(rgb.end(), {mark->colour.r, mark->colour.g, mark->colour.b});
                    return rgb;
                }();
                out += cellAt(layout.row + mark->y / cell_.height, layout.column + mark->x / cell_.width);
                out += kittyImage(*chafa_, bar.data(), static_cast<std::size_t>(mark->width) * 3, mark->width, mark->height,
                                  kittyCursorId,
                                  ",X=" + std::to_string(mark->x % cell_.width) + ",Y=" +
                                      std::to_string(mark->y % cell_.height) + ",z=1");
            } else {
                out += "\x1b_Ga=d,d=I,i=" + std::to_string(kittyCursorId) + ",q=2\x1b\\";
            }
            cursorShown_ = mark;
        }
    }
    shown_ = plane_;
    valid_ = true;
    return out;
}

std::string PixelPicture::image(int x, int y, int width, int height, int id, int placeRow, int placeColumn) {
    const std::string place = cellAt(placeRow, placeColumn);
    if (protocol_ == PixelProtocol::Sixel) {
        // Whole bands, reaching below into the rows that follow; at the plane's end the
        // last part band is left out (the picture keeps off it).
        int bands = ceilDiv(height, sixelBand);
        if (y + bands * sixelBand > planeHeight_) bands = (planeHeight_ - y) / sixelBand;
        height = bands * sixelBand;
    }
    if (height <= 0 || width <= 0) return {};
    const std::size_t stride = static_cast<std::size_t>(planeWidth_) * 3;
    auto at = [&](int column, int row) {
        return plane_.data() + static_cast<std::size_t>(y + row) * stride + static_cast<std::size_t>(x + column) * 3;
    };

    if (protocol_ == PixelProtocol::Sixel) {
        // libchafa's sixel palette is made by a median cut over a sample of the pixels, which
        // mixes colours that few pixels have into others. An image of one colour, the rest
        // transparent, keeps it exactly, and sixel leaves transparent pixels as they are:
        // the region goes as one image for each of its colours.
        // Each colour's image covers only the cells it touches.
        struct Extent {
            std::uint32_t colour;
            int left, top, right, bottom;  // pixels of the region, right and bottom included
        };
        std::vector<Extent> extents;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const std::uint8_t* p = at(column, row);
                const std::uint32_t colour = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
                auto found = std::find_if(extents.begin(), extents.end(),
                                          [&](const Extent& e) { return e.colour == colour; });
                if (found == extents.end()) {
                    extents.push_back({colour, column, row, column, row});
                } else {
                    found->left = std::min(found->left, column);
                    found->right = std::max(found->right, column);
                    found->bottom = row;
                }
            }
        std::string out;
        std::vector<std::uint8_t> layer;
        for (const Extent& e : extents) {
            const int left = e.left / cell_.width * cell_.width;
            const int layerWidth = (e.right / cell_.width + 1) * cell_.width - left;
            int top = e.top / cell_.height * cell_.height;
            int layerHeight = ceilDiv(e.bottom + 1 - top, sixelBand) * sixelBand;
            // Its bands may not reach past the plane: then it starts with the region.
            if (y + top + layerHeight > planeHeight_) {
                top = 0;
                layerHeight = height;
            }
            layer.assign(static_cast<std::size_t>(layerWidth) * static_cast<std::size_t>(layerHeight) * 4, 0);
            std::uint8_t* to = layer.data();
            for (int row = top; row < top + layerHeight; ++row)
                for (int column = left; column < left + layerWidth; ++column, to += 4) {
                    const std::uint8_t* p = at(column, row);
                    const bool mine = (std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]) == e.colour;
                    to[0] = p[0];
                    to[1] = p[1];
                    to[2] = p[2];
                    to[3] = mine ? 255 : 0;
                }
            out += cellAt(placeRow + top / cell_.height, placeColumn + left / cell_.width);
            out += chafaImage(*chafa_, PixelProtocol::Sixel, layer.data(), true, layerWidth, layerHeight,
                              layerWidth / cell_.width, layerHeight / sixelBand, cell_.width, sixelBand, {});
        }
        return out;
    }

    // Named, so that the tile's next image replaces it; shown over the tile's cells.
    return place + kittyImage(*chafa_, at(0, 0), stride, width, height, id,
                              ",c=" + std::to_string(width / cell_.width) + ",r=" + std::to_string(height / cell_.height));
}

}  // namespace zaldor
