#pragma once
// The whole game the shortest way, kept once as the replay script tests/data/walkthrough.keys
// and read here in its steps: each begins at a comment line "# step: WHAT" and holds the
// script lines up to the next one. Tests play a run of steps and check the screen after
// the ones they name.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zaldor::testing {

struct WalkthroughStep {
    std::string name;
    std::string script;  // its lines, each ended by a newline; empty for a step of no keys
};

inline constexpr std::string_view walkthroughStepMark = "# step: ";

// The steps of a script in that form. Comments and blank lines before the first step are
// its preamble; a key line there has no step and is an error, as are two steps of one name.
inline std::vector<WalkthroughStep> readWalkthrough(std::string_view text) {
    std::vector<WalkthroughStep> steps;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.starts_with(walkthroughStepMark)) {
            std::string name = line.substr(walkthroughStepMark.size());
            for (const WalkthroughStep& step : steps)
                if (step.name == name)
                    throw std::invalid_argument("walkthrough line " + std::to_string(number) +
                                                ": a second step \"" + name + "\"");
            steps.push_back({std::move(name), ""});
            continue;
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (steps.empty())
            throw std::invalid_argument("walkthrough line " + std::to_string(number) + ": \"" + line +
                                        "\" before the first step");
        steps.back().script += line + "\n";
    }
    return steps;
}

inline std::string walkthroughPath() { return std::string(ZALDOR_SOURCE_DIR) + "/tests/data/walkthrough.keys"; }

// The steps of tests/data/walkthrough.keys, read once.
inline const std::vector<WalkthroughStep>& walkthrough() {
    static const std::vector<WalkthroughStep> steps = [] {
        std::ifstream file(walkthroughPath());
        if (!file) throw std::runtime_error("cannot read the walkthrough " + walkthroughPath());
        std::ostringstream text;
        text << file.rdbuf();
        return readWalkthrough(text.str());
    }();
    return steps;
}

// The index of the step of that name in `steps`.
inline std::size_t walkthroughStep(const std::vector<WalkthroughStep>& steps, std::string_view name) {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].name == name) return i;
    throw std::invalid_argument("the walkthrough has no step \"" + std::string(name) + "\"");
}

// The script of the steps from `first` to `last`, both included, in their order.
inline std::string walkthroughScript(const std::vector<WalkthroughStep>& steps, std::string_view first,
                                     std::string_view last) {
    const std::size_t from = walkthroughStep(steps, first);
    const std::size_t to = walkthroughStep(steps, last);
    if (to < from)
        throw std::invalid_argument("the walkthrough's step \"" + std::string(last) + "\" comes before \"" +
                                    std::string(first) + "\"");
    std::string script;
    for (std::size_t i = from; i <= to; ++i) script += steps[i].script;
    return script;
}
inline std::string walkthroughScript(std::string_view first, std::string_view last) {
    return walkthroughScript(walkthrough(), first, last);
}

// The steps of the level itself: from the first look at the cottage to the victory screen.
inline constexpr std::string_view walkthroughGameStart = "the cottage";
inline constexpr std::string_view walkthroughVictory = "into the castle";

}  // namespace zaldor::testing
