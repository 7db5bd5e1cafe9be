/*
 * Decides which variables to override while the video starts, and applies such a list for the
 * lifetime of an object. The decision sees the environment and the file system only through the
 * two functions passed in; the overload without arguments supplies getenv and stat.
 */
#include "platforms/window/VideoStartEnvironment.h"

#include <sys/stat.h>

#include <cstdlib>

namespace zaldor {

namespace {

// A variable set to nothing counts as not set; otherwise an empty runtime folder would lead to a
// check of "/bus".
std::optional<std::string> nonEmpty(const EnvironmentLookup& variable, const std::string& name) {
    std::optional<std::string> value = variable(name);
    if (value && value->empty()) value.reset();
    return value;
}

}  // namespace

std::vector<EnvironmentSetting> videoStartSettings(const EnvironmentLookup& variable, const SocketCheck& isSocket) {
    std::vector<EnvironmentSetting> settings{{"XCOMPOSEFILE", "/dev/null"}};
    const bool busGiven = nonEmpty(variable, "DBUS_SESSION_BUS_ADDRESS").has_value();
    const std::optional<std::string> runtime = nonEmpty(variable, "XDG_RUNTIME_DIR");
    // With a runtime folder of /run/user/1000 the socket looked for is /run/user/1000/bus; a given
    // address skips the check.
    const bool busRuns = busGiven || (runtime && isSocket(*runtime + "/bus"));
    // A path where no bus can listen: connecting fails at once, and the library launches
    // nothing.
    if (!busRuns) settings.push_back({"DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null"});
    return settings;
}

std::vector<EnvironmentSetting> videoStartSettings() {
    return videoStartSettings(
        [](const std::string& name) -> std::optional<std::string> {
            if (const char* value = std::getenv(name.c_str())) return std::string(value);
            return std::nullopt;
        },
        [](const std::string& path) {
            struct stat status {};
            return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
        });
}

EnvironmentWhile::EnvironmentWhile(const std::vector<EnvironmentSetting>& settings) {
    for (const EnvironmentSetting& setting : settings) {
        const char* value = std::getenv(setting.name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        previous_.emplace_back(setting.name, value ? std::optional<std::string>(value) : std::nullopt);
        ::setenv(setting.name.c_str(), setting.value.c_str(), 1);
    }
}

EnvironmentWhile::~EnvironmentWhile() {
    // Backwards, so that a variable named twice ends as it was before the first.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
        // A variable that was set but empty is set to empty again, not removed.
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

}  // namespace zaldor
