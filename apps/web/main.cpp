// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so. The page's address gives the options that make sense in a browser
// (?skip-title, ?mute) and chooses the language (?lang=en), which the page hands over as
// the program's argument --language=en.

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "engine/Languages.h"
#include "game/Options.h"
#include "game/Program.h"
#include "platforms/web/Browser.h"
#include "platforms/web/PageWords.h"
#include "platforms/web/WebAddress.h"
#include "platforms/web/WebPlatform.h"

namespace {

// The page's words in the language, and its button offering the next language.
void dressPage(const zaldor::Language& language) {
    using namespace zaldor;
    if (language.catalogue != nullptr)
        for (const PageWord& word : pageWords)
            browser::pageWord(word.id, translate(language.catalogue, word.czech));
    const std::vector<Language>& all = languages();
    const Language& next = all[(static_cast<std::size_t>(&language - all.data()) + 1) % all.size()];
    browser::offerLanguage(language.code, next.code, next.name);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zaldor;
    // The page's argument (--language=CODE), then the options of its address.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::string& option : argumentsFromQuery(browser::addressQuery())) arguments.push_back(std::move(option));
    const CommandLine line = parseCommandLine({arguments.begin(), arguments.end()});
    if (line.options.mute) browser::setMuted(true);
    WebPlatform platform;
    Console console(platform);
    // A language code there is none of is an error.
    if (line.action == CommandAction::Error) {
        platform.shutdown();
        browser::ended(2, line.error);
        return 2;
    }
    const Language& language = *findLanguage(line.options.language);
    platform.setCatalogue(language.catalogue);
    dressPage(language);
    const ProgramEnd end =
        runToEnd([&] { runProgram(console, ProgramStart{line.options.skipTitle, language.code}); });
    platform.shutdown();
    browser::ended(end.status, end.error.value_or(""));
    return end.status;
}
