#pragma once
// The environment SDL's video starts in. The game reads keys and their plain text, never
// composed text, and needs nothing from the desktop's message bus; yet SDL's start reads the
// locale's whole compose table for its input method, and where no session bus runs it has
// the bus library launch one (a program started and waited for, which then outlives the
// game). While the video starts, the compose table is an empty file and, where no session
// bus runs, the bus's address is one that fails at once. Afterwards the environment is as
// it was, so that the command interpreter and its children see it unchanged.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zaldor {

struct EnvironmentSetting {
    std::string name;
    std::string value;
    bool operator==(const EnvironmentSetting&) const = default;
};

// A variable of the environment, nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
// Whether a socket is found at the path.
using SocketCheck = std::function<bool(const std::string& path)>;

// What the video's start sets. A session bus runs when its address is given, or when the
// user's runtime folder holds its socket.
std::vector<EnvironmentSetting> videoStartSettings(const EnvironmentLookup& variable, const SocketCheck& isSocket);
// The same, from the process's own environment and file system.
std::vector<EnvironmentSetting> videoStartSettings();

// Sets the variables while it lives, and puts back what each was (set or not) when it goes.
// No other thread may read or write the environment meanwhile.
class EnvironmentWhile {
public:
    explicit EnvironmentWhile(const std::vector<EnvironmentSetting>& settings);
    ~EnvironmentWhile();
    EnvironmentWhile(const EnvironmentWhile&) = delete;
    EnvironmentWhile& operator=(const EnvironmentWhile&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

}  // namespace zaldor
