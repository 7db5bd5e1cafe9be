/*
 * Turns the query of the page's address into command-line arguments, keeping only the options
 * listed here. "?skip-title&mute=1&scale=2" gives --skip-title and --mute; the rest is dropped
 * silently.
 */
#include "platforms/web/WebAddress.h"

#include <algorithm>
#include <array>

namespace zaldor {

namespace {

// The options that mean something in a browser; the others choose a front end, a window's
// scale or a terminal's drawing.
constexpr std::array<std::string_view, 3> pageOptions{"skip-title", "mute", "continue"};

}  // namespace

std::vector<std::string> argumentsFromQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> arguments;
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view parameter = query.substr(0, end);
        // Removes the separator too, except after the last parameter, where there is none.
        query.remove_prefix(end == query.size() ? end : end + 1);
        const std::size_t equals = parameter.find('=');
        // Without an equals sign the position is npos, and substr takes the whole parameter as the
        // name.
        const std::string_view name = parameter.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : parameter.substr(equals + 1);
        if (value != "" && value != "1") continue;
        if (std::find(pageOptions.begin(), pageOptions.end(), name) == pageOptions.end()) continue;
        std::string argument = "--" + std::string(name);
        // A repeated option is passed on once, in the place where it first came.
        if (std::find(arguments.begin(), arguments.end(), argument) == arguments.end())
            arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace zaldor
