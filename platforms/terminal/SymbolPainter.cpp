#include "platforms/terminal/SymbolPainter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <chafa.h>

namespace zaldor {

namespace {

// The cells are laid out side by side in rows of at most this many, one canvas for all.
constexpr int canvasColumns = 128;
constexpr int cellSide = 8;

int distance(Rgb a, Rgb b) {
    const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

Rgb unpack(std::uint32_t packed) {
    return Rgb{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
               static_cast<std::uint8_t>(packed)};
}

// The colour of the cell nearest to `wanted`.
Rgb nearestIn(const CellPixels& cell, Rgb wanted) {
    Rgb best = cell[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (const Rgb& c : cell) {
        const int d = distance(c, wanted);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

// A handle of libchafa, let go of with `unref`.
template <auto unref>
struct Unref {
    template <typename T>
    void operator()(T* handle) const {
        unref(handle);
    }
};
using Canvas = std::unique_ptr<ChafaCanvas, Unref<chafa_canvas_unref>>;

}  // namespace

struct SymbolPainter::Chafa {
    std::unique_ptr<ChafaSymbolMap, Unref<chafa_symbol_map_unref>> symbols{chafa_symbol_map_new()};
    std::unique_ptr<ChafaCanvasConfig, Unref<chafa_canvas_config_unref>> config{chafa_canvas_config_new()};
};

SymbolPainter::SymbolPainter(bool shapesOnly) : chafa_(std::make_unique<Chafa>()), shapesOnly_(shapesOnly) {
    // The drawings are small: libchafa paints them in the calling thread. Its worker threads
    // cost more than they save here, and one that cannot get memory ends the whole program.
    chafa_set_n_threads(1);
    // A drawn cell always holds two colours at least (a cell of one is a blank), so neither
    // a blank nor a full block is offered: a thin line never vanishes into its ground.
    chafa_symbol_map_add_by_tags(chafa_->symbols.get(),
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SEXTANT));
    chafa_symbol_map_remove_by_tags(chafa_->symbols.get(),
                                    static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
    chafa_canvas_config_set_symbol_map(chafa_->config.get(), chafa_->symbols.get());
    chafa_canvas_config_set_canvas_mode(chafa_->config.get(),
                                        shapesOnly ? CHAFA_CANVAS_MODE_FGBG : CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(chafa_->config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_color_extractor(chafa_->config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_dither_mode(chafa_->config.get(), CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(chafa_->config.get(), FALSE);
    chafa_canvas_config_set_work_factor(chafa_->config.get(), 1.0f);
    chafa_canvas_config_set_cell_geometry(chafa_->config.get(), cellSide, cellSide);
    if (shapesOnly) {
        chafa_canvas_config_set_fg_color(chafa_->config.get(), 0xFFFFFF);
        chafa_canvas_config_set_bg_color(chafa_->config.get(), 0x000000);
    }
}

SymbolPainter::~SymbolPainter() = default;

std::vector<SymbolCell> SymbolPainter::paint(const std::vector<CellPixels>& cells) {
    std::vector<SymbolCell> out;
    if (cells.empty()) return out;
    const int count = static_cast<int>(cells.size());
    const int columns = std::min(count, canvasColumns);
    const int rows = (count + columns - 1) / columns;
    const int width = columns * cellSide;
    const int height = rows * cellSide;

    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height * 4, 0);
    for (int i = 0; i < count; ++i) {
        const int x0 = (i % columns) * cellSide;
        const int y0 = (i / columns) * cellSide;
        const CellPixels& cell = cells[static_cast<std::size_t>(i)];
        for (int y = 0; y < cellSide; ++y) {
            std::uint8_t* p = image.data() + (static_cast<std::size_t>(y0 + y) * width + x0) * 4;
            for (int x = 0; x < cellSide; ++x, p += 4) {
                const Rgb c = cell[static_cast<std::size_t>(y * cellSide + x)];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 0xFF;
            }
        }
    }

    chafa_canvas_config_set_geometry(chafa_->config.get(), columns, rows);
    const Canvas canvas(chafa_canvas_new(chafa_->config.get()));
    if (!canvas) throw std::runtime_error("cannot make a symbol canvas of " + std::to_string(columns) + " x " +
                                          std::to_string(rows) + " cells");
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, image.data(), width, height, width * 4);

    out.reserve(cells.size());
    for (int i = 0; i < count; ++i) {
        const int x = i % columns, y = i / columns;
        SymbolCell symbol;
        symbol.symbol = static_cast<char32_t>(chafa_canvas_get_char_at(canvas.get(), x, y));
        if (!shapesOnly_) {
            gint fg = 0, bg = 0;
            chafa_canvas_get_colors_at(canvas.get(), x, y, &fg, &bg);
            const CellPixels& cell = cells[static_cast<std::size_t>(i)];
            symbol.foreground = nearestIn(cell, unpack(static_cast<std::uint32_t>(fg)));
            symbol.background = nearestIn(cell, unpack(static_cast<std::uint32_t>(bg)));
        }
        out.push_back(symbol);
    }
    return out;
}

}  // namespace zaldor
