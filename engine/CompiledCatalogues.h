#pragma once
// The catalogues that the build compiled from po/*.po and built into the program (a
// generated unit defines them).

#include <span>
#include <string_view>

namespace zaldor {

struct CompiledCatalogue {
    std::string_view code;   // the file's name: en for po/en.po
    std::string_view bytes;  // the compiled catalogue (.mo)
};

std::span<const CompiledCatalogue> compiledCatalogues();

}  // namespace zaldor
