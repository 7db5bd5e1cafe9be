// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so. The page's address gives the options that make sense in a browser.

#include <string>
#include <vector>

#include "console/Console.h"
#include "platforms/web/Browser.h"
#include "platforms/web/WebAddress.h"
#include "platforms/web/WebPlatform.h"
#include "game/Keeping.h"
#include "game/Options.h"
#include "game/Program.h"

namespace {

using namespace zaldor;

// The kept games in the browser's storage for the page, by the same rule as the files: an
// entry is replaced whole or not at all.
class BrowserStore : public GameStore {
public:
    std::optional<std::string> read(const std::string& name, std::size_t limit) override {
        std::optional<std::string> text = browser::storageRead(key(name));
        if (text && text->size() > limit) throw tooLarge(where(name), limit);
        return text;
    }
    void write(const std::string& name, const std::string& text) override {
        if (const auto why = browser::storageWrite(key(name), text))
            throw KeepError("cannot write " + where(name) + ": " + *why, *why);
    }
    void remove(const std::string& name) override { browser::storageRemove(key(name)); }
    std::string where(const std::string& name) const override { return "the page's " + key(name); }

private:
    static std::string key(const std::string& name) { return "zaldor/" + name; }
};

}  // namespace

int main() {
    const std::vector<std::string> arguments = argumentsFromQuery(browser::addressQuery());
    const CommandLine line = parseCommandLine({arguments.begin(), arguments.end()});
    if (line.options.mute) browser::setMuted(true);
    WebPlatform platform;
    BrowserStore store;
    Keeping keeping(platform, store);
    Console console(keeping.platform());
    keeping.watch(console);
    const ProgramEnd end = runToEnd([&] {
        runProgram(console, ProgramStart{line.options.skipTitle, &keeping, line.options.continueGame});
    });
    platform.shutdown();
    browser::ended(end.status, end.error.value_or(""));
    return end.status;
}
