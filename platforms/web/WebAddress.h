#pragma once
// The options a player can give the page in its address (`index.html?skip-title&mute`),
// as the command line's arguments. The address is outside input: only the names listed
// here become arguments, and nothing of it is ever put into the page as markup.

#include <string>
#include <string_view>
#include <vector>

namespace zaldor {

// The parameters of a query (with or without its "?") that name a page option, each as the
// long option of the same name ("skip-title" as "--skip-title"), in the order given and
// each once. A parameter counts when it has no value, an empty one or "1"; any other value,
// an unknown name or a name in another spelling ("Mute", "mute%20") is left out.
std::vector<std::string> argumentsFromQuery(std::string_view query);

}  // namespace zaldor
