#pragma once
// The page has no command interpreter to hand the screen to: a notice saying so, in the
// game's own panel style, painted onto the screen until a key is pressed.

#include <cstdint>
#include <vector>

#include "console/Catalogue.h"
#include "console/ScreenModel.h"

namespace zaldor {

inline constexpr const char* noShellLines[] = {
    N_("Ve webovem prohlizeci zadny prikazovy"),
    N_("interpret neni, hra tedy pokracuje."),
};
inline constexpr const char* noShellKeyLine = N_("Neco zmackni, at se hnem dal.");

// Paints the notice over the whole screen while it lives; the text colour and the cursor
// stay as they were, and the picture comes back when it goes.
class ShellNotice {
public:
    // The lines in the catalogue's language (as written without one).
    explicit ShellNotice(ScreenModel& screen, const Catalogue* catalogue = nullptr);
    ~ShellNotice();
    ShellNotice(const ShellNotice&) = delete;
    ShellNotice& operator=(const ShellNotice&) = delete;

private:
    ScreenModel& screen_;
    std::vector<std::uint8_t> saved_;
};

}  // namespace zaldor
