// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so. The page's address gives the options that make sense in a browser
// (?skip-title, ?mute, ?continue) and chooses the language (?lang=en), which the page
// hands over as the program's argument --language=en. The games are kept in the browser's
// storage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "engine/Languages.h"
#include "game/Keeping.h"
#include "game/Options.h"
#include "game/Program.h"
#include "platforms/web/Browser.h"
#include "platforms/web/PageWords.h"
#include "platforms/web/WebAddress.h"
#include "platforms/web/WebPlatform.h"

namespace {

using namespace zaldor;

// The page's words in the language, and its button offering the next language.
void dressPage(const Language& language) {
    if (language.catalogue != nullptr)
        for (const PageWord& word : pageWords)
            browser::pageWord(word.id, translate(language.catalogue, word.czech));
    const std::vector<Language>& all = languages();
    const Language& next = all[(static_cast<std::size_t>(&language - all.data()) + 1) % all.size()];
    browser::offerLanguage(language.code, next.code, next.name);
}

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

int main(int argc, char** argv) {
    // The page's argument (--language=CODE), then the options of its address.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::string& option : argumentsFromQuery(browser::addressQuery())) arguments.push_back(std::move(option));
    const CommandLine line = parseCommandLine({arguments.begin(), arguments.end()});
    if (line.options.mute) browser::setMuted(true);
    WebPlatform platform;
    // A language code there is none of is an error.
    if (line.action == CommandAction::Error) {
        platform.shutdown();
        browser::ended(2, line.error);
        return 2;
    }
    const Language& language = *findLanguage(line.options.language);
    platform.setCatalogue(language.catalogue);
    dressPage(language);
    BrowserStore store;
    Keeping keeping(platform, store);
    Console console(keeping.platform());
    keeping.watch(console);
    const ProgramEnd end = runToEnd([&] {
        runProgram(console, ProgramStart{line.options.skipTitle, language.code, &keeping, line.options.continueGame});
    });
    platform.shutdown();
    browser::ended(end.status, end.error.value_or(""));
    return end.status;
}
