#pragma once
// A text of the game's screens in the console's language. The calls are marks for
// xgettext too (po/zaldor.pot): a literal text in them goes into the template.

#include <string_view>

#include "console/Console.h"

namespace zaldor {

inline std::string_view tr(const Console& console, std::string_view text) {
    return translate(console.catalogue(), text);
}

// With a context that tells apart two uses of one text (a hot letter, a command).
inline std::string_view tr(const Console& console, std::string_view context, std::string_view text) {
    return translate(console.catalogue(), context, text);
}

}  // namespace zaldor
