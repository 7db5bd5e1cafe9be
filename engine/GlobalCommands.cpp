/*
 * Carries out the commands that depend on no room: help, leaving, the shell, examining a held item
 * and the debug command. Each test stands on its own, with no early return after a match, and a
 * command that matches none of them leaves the state untouched. An examination goes from its table
 * entry, through the possession flag, into the message lines of the state and from there to the
 * message box.
 */
#include "engine/GlobalCommands.h"

#include <array>
#include <string>

#include "engine/Languages.h"
#include "engine/MessageBox.h"
#include "engine/Page.h"
#include "engine/Texts.h"

namespace zaldor {

namespace {

// One row ties a command to the flag that must be 1 and to the texts shown then. The flag is a
// pointer to a member, so the table can be constant and still serve whichever state is passed in.
struct Examination {
    const char* command;
    const char* alternative;  // a second accepted text, or null
    Flag held;
    std::array<std::string, 3> lines;
    bool withClock = false;   // line 2 tells the time of day
};

// In the order in which they are made; "pro penize" comes twice, the little money first.
const Examination examinations[] = {
    {CMD_("pro kuklu"), nullptr, &GameState::hasHood,
     {N_("Je to sermirska kukla, asi po nejakem hrdinovi. Mozna by se ale"),
      N_("dala pouzit i k necemu uplne jinemu."), ""}},
    {CMD_("pro nuz"), nullptr, &GameState::hasKnife,
     {N_("Misty zrezively(jako by lezel ve krovi u potoka), ale jinak"),
      N_("velice ostry nuz."), ""}},
    {CMD_("pro sirky"), nullptr, &GameState::hasMatches,
     {N_("Je tam napsano neco jako SAFETY MA?????, z cehoz jsi"),
      N_("dost zmateny."), ""}},
    {CMD_("pro penize"), nullptr, &GameState::hasSmallMoney,
     {N_("Je to mala trocha penez za ktere si asi moc nekoupis, mozna"),
      N_("tak nejakou drobnost."), ""}},
    {CMD_("pro hacek"), nullptr, &GameState::hasHook,
     {N_("Je to neobycejne obycejny hacek na ryby."), "", ""}},
    {CMD_("pro bumerang"), nullptr, &GameState::hasBoomerang,
     {N_("Je to obycejny letajici bumerang z mekeho dreva, takze jako"),
      N_("zbran je k nicemu."), ""}},
    {CMD_("pou hodiny"), CMD_("pro hodiny"), &GameState::hasHourglass,
     {N_("S pomoci bozi, presypacich hodin, slunce a vetru jsi urcil, ze je"), "", N_("display.")},
     true},
    {CMD_("pro med"), nullptr, &GameState::hasHoney,
     {N_("Je to veliky plast praveho vceliho medu."), "", ""}},
    {CMD_("pro penize"), nullptr, &GameState::hasBigMoney,
     {N_("Je to fura penez, kterou nekdo dlouho stradal."), "", ""}},
    {CMD_("pro rybu"), nullptr, &GameState::hasFish,
     {N_("Je to nejaka slizka smrdici potvora cela od krve.Fuj jeste se hybe."), "", ""}},
    {CMD_("pro knihu"), nullptr, &GameState::hasBook,
     {N_("Obycejna kniha Pohadky a ukolabavky od A az do Z od Ludvika Snilka."), "", ""}},
    {CMD_("pro klic"), nullptr, &GameState::hasKey,
     {N_("Drzis v ruce veliky klic asi ze zeleza."), "", ""}},
    {CMD_("pro tyc"), nullptr, &GameState::hasBar,
     {N_("Je to velika ocelova tyc, nebo roura?"), "", ""}},
};

// The flags that the debug command sets; the hook and the key are left out.
constexpr Flag debugFlags[] = {
    &GameState::hasHourglass, &GameState::hasMatches, &GameState::hasFish,
    &GameState::hasKnife,     &GameState::hasHood,    &GameState::hasHoney,
    &GameState::hasBar,       &GameState::hasBoomerang, &GameState::hasBigMoney,
    &GameState::hasBook,      &GameState::hasSmallMoney,
};

void examine(Console& console, GameState& state, const Examination& item) {
    // All three message lines are overwritten, so nothing of an earlier message stays behind a
    // shorter one. The index fits because both arrays have three elements.
    for (std::size_t line = 0; line < item.lines.size(); ++line)
        state.messageText[line] = tr(console, item.lines[line]);
    if (item.withClock) {
        // TRANSLATORS: %s is the time of day, eight characters (12:34:56).
        std::string line(tr(console, N_("prave a na pul dne presne %s hodin.Jeste, ze maji digitalni")));
        // msgfmt --check keeps every catalogue's %s; a line without one is shown as it is.
        if (const std::size_t at = line.find("%s"); at != std::string::npos)
            line.replace(at, 2, console.clockText());
        // Replaces what the loop above has just stored at index 1, so it has to come after it.
        // With the clock at 12:34:56 the line reads "presne 12:34:56 hodin".
        state.messageText[1] = line;
    }
    showMessage(console, state);
}

}  // namespace

void sayFarewell(Console& console) {
    console.clearScreen();
    console.setColour(15);
    printAt(console, 2, 2, tr(console, "Konec hry Kral Zaldor..........."), false);
    // Gives the player time to read the line before the program ends.
    console.pauseSeconds(2);
    console.exitProgram();
}

void runGlobalCommands(Console& console, GameState& state) {
    // A reference into the state, not a copy: a step that changed state.command would also change
    // what the later tests see.
    const std::string& command = state.command;
    const Catalogue* catalogue = console.catalogue();

    if (commandIs(catalogue, command, CMD_("help"))) showCommandList(console);

    if (commandIs(catalogue, command, CMD_("konec")) || commandIs(catalogue, command, CMD_("end")))
        sayFarewell(console);

    if (commandIs(catalogue, command, CMD_("shell"))) {
        console.clearScreen();
        // Printed before the shell starts, since runShell comes next and the player has to know by
        // then how to return.
        console.printText(tr(console, "******* Napis EXIT pro navrat do hry Kral Zaldor ******"), true);
        console.runShell();
    }

    // The loop runs on after a match because two rows share "pro penize". With both flags at 1 the
    // player gets two messages, the small money first; with only hasBigMoney at 1, just the
    // second.
    for (const Examination& item : examinations) {
        // The null test must come first, as most rows have no alternative to compare.
        const bool named = commandIs(catalogue, command, item.command) ||
                           (item.alternative != nullptr && commandIs(catalogue, command, item.alternative));
        if (named && state.*item.held == 1) examine(console, state, item);
    }

    // TRANSLATORS: a hidden command that hands out the items; best kept as it is.
    if (commandIs(catalogue, command, CMD_("tumpa"))) {
        console.beep();
        // Only possession flags change; the inventory panel's texts and the world flags stay as
        // they were. As this comes after the examinations, the new items can be examined from the
        // next command on.
        for (Flag flag : debugFlags) state.*flag = 1;
    }
}

}  // namespace zaldor
