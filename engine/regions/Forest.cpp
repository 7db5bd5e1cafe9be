// The forest region: the path into the deep forest, the bear's clearing, the forest
// crossroads, the deep forest, the dead end, the gamekeeper's lodge with its dogs and the
// beech with the hollow (rooms 21 to 27).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// Opens a bracket, "(a co", that the second line of both variants closes with "bys tam taky
// delal)". Another variant of the lodge would have to carry on the same way.
const char* const lodgeLine1 = N_("Prisel jsi k mistni hajovne.Vejit dovnitr ti brani vysoky plot (a co");
// Answer to "pro plot" in both variants, whether the dogs are fed or not. The width of the gaps is
// the clue to why "j" ends in a death until dogsFed is 1: the player does not fit through, but the
// dogs do.
const MessageLines fence = {
    N_("Je to dreveny nenatreny zhnily plot, ve kterem jsou asi"),
    N_("30 centimetru siroke diry."),
    "",
};
// First line of both beech variants, completed by "uprostred stromu." The second line is the one
// that tells whether money lies on the ground, so describe(2, ...) can take the money out of the
// picture and leave this line alone.
const char* const hollowLine1 = N_("Presel jsi k velikemu kosatemu stromu.Do oci ti padne velka dutina");
// Looking at the tree gives this in both variants and changes no flag. It names the hollow, the
// word that the command "pro dutinu" needs to move the puzzle on.
const char* const beech = N_("Je to obycejny, ale jiste uz stary kosaty buk s dutinou uprostred.");
// Shared start of the two answers to "pro dutinu". The first search sets hollowSearched and with
// it selects the variant where the money lies on the ground; a later search begins the same way
// and finds nothing.
const char* const hollowSearch1 = N_("Po ruznych zvucich typu uch, ech, a napul spolknutych nadavkach jsi");
// Broken inside a word at "vy-", so the third line must begin with "kloubil,", as both answers do.
// The hyphen is right only while this text stands at the end of its line.
const char* const hollowSearch2 = N_("vylezl na strom a smatral v dire. Tva ruka, kterou sis malem vy-");

}  // namespace

// Returns the seven rooms in a new vector. Where a room has two variants, they test one flag with
// whenNot(flag, 1) and when(flag, 1), so exactly one holds for every value: dogsFed 0 selects the
// first lodge variant and 1 the second. Another value of such a flag would fall to the whenNot
// variant. The marks show a direction even where it is deadly: the clearing has W and the lodge
// has S from the start, while the check for that direction is a death until the obstacle is gone.
std::vector<Room> forestRooms() {
    return {
        Room{ForestPath, {
            Variant()
                .lines({N_("Plizis se tak nenapadne po cesticce, ktera pomalu, ale jiste vede"),
                        N_("do hlubokeho lesa. Rostou tu smrky, brizy a tu a tam i neco jineho,"),
                        N_("z cehoz bystre usuzujes, ze je to les smiseny. Jinak nic zajimaveho.")})
                .marks("S W")
                .checks({
                    go(CMD_("z"), BearClearing),
                    go(CMD_("j"), Signpost),
                }),
        }},

        Room{BearClearing, {
            Variant('A', whenNot(&G::bearGone, 1))
                .lines({N_("Prisel jsi na palouk v hlubokem lese. Sirokodaleko nikdo, az na"),
                        N_("jednu vetsi malickost: uprostred lezi medved v nejlepsich letech,"),
                        N_("asi ho probudilo praskani suchych vetvi, a chtive si te prohlizi.")})
                .marks("E W")
                .checks({
                    go(CMD_("v"), ForestPath),
                    on(CMD_("z"),
                       {death(N_("To asi nepujde.Medved se na tebe lacne vrhl a za pet minut z tebe"),
                              N_("zbyly jen kosti a kaluz krve. Medved to vzal o poznani mene"),
                              N_("dramaticky a s plnym brichem si zase lehl ke spanku."))}),
                    on({CMD_("pou med"), CMD_("dej med")}, need(&G::hasHoney, 1),
                       {set(&G::hasHoney, 0), inventory(2, ""),
                        message(N_("Medved te nechal byt a odesel si snist svuj zvanec.")),
                        set(&G::bearGone, 1)}),
                    on({CMD_("pou nuz"), CMD_("zab medveda")}, need(&G::hasKnife, 1),
                       {death(N_("Ten jak uvidel lesknouci se predmet, ktery mu pripominal nuz,"),
                              N_("se na tebe sebevrazedne vrhl a i pres tvuj zbesily utek te dohonil."),
                              N_("A to, co z tebe pak zbylo, radsi ani..."))}),
                }),
            Variant('B', when(&G::bearGone, 1))
                .lines({N_("Prisel jsi na palouk v hlubokem lese. Sirokodaleko nic, jen par"),
                        N_("stromu. Na zemi jsou videt velike stopy.")})
                .marks("E W")
                .checks({
                    on(CMD_("pro stopy"), {message(N_("Jsou to velike medvedi stopy, jeste celkem cerstve."))}),
                    go(CMD_("z"), ForestCrossroads),
                    go(CMD_("v"), ForestPath),
                }),
        }},

        Room{ForestCrossroads, {
            Variant()
                .lines({N_("Prisel jsi na rozcesti.Na severu les pokracuje, na jihu to vypada"),
                        N_("na louku.")})
                .marks("N E S")
                .checks({
                    go(CMD_("s"), DeepForest),
                    go(CMD_("j"), ForestEdge),
                    go(CMD_("v"), BearClearing),
                }),
        }},

        Room{DeepForest, {
            Variant()
                .lines({N_("Jdes hlubokym lesem, nikde nikdo, vsude tma, ale v dalce je videt"),
                        N_("svetylko. Hura, konecne civiliza........ To asi ne!")})
                .marks("E S W")
                .checks({
                    go(CMD_("z"), Lodge),
                    go(CMD_("v"), DeadEnd),
                    go(CMD_("j"), ForestCrossroads),
                }),
        }},

        Room{DeadEnd, {
            Variant()
                .lines({N_("Kolem tebe je husty les, cesta zde konci a budes se muset vratit.")})
                .marks("W")
                .checks({
                    go(CMD_("z"), DeepForest),
                }),
        }},

        Room{Lodge, {
            Variant('A', whenNot(&G::dogsFed, 1))
                .lines({lodgeLine1,
                        N_("bys tam taky delal). Za plotem jsou dva velci chtivi psi. Plot"),
                        N_("stoji mezi vami, ale jsou v nem diry, kterymi se ty neprotahnes,"),
                        N_("ale psi ano.")})
                .marks("E S")
                .checks({
                    on(CMD_("j"),
                       {death(N_("Mas zkratka smulu, nebo jsi slepy, nebo neumis cist. Bylo prece"),
                              N_("jasne napsano, ze jsou tam diry. Hladovi psi na tebe skocili a"),
                              N_("sezrali te syroveho, bez soli a bez pepre."))}),
                    go(CMD_("v"), DeepForest),
                    on({CMD_("dej rybu"), CMD_("pou rybu")}, need(&G::hasFish, 1),
                       {set(&G::hasFish, 0), set(&G::dogsFed, 1), inventory(1, ""),
                        message(N_("Psi si te uz nevsimali a pustili se do jidla. To je doba,"),
                                N_("dneska se daji uplatit i zvirata."))}),
                    on(CMD_("pro plot"), {message(fence)}),
                }),
            Variant('B', when(&G::dogsFed, 1))
                .lines({lodgeLine1,
                        N_("bys tam taky delal). Za plotem jsou dva velci chtivi psi, kteri"),
                        N_("zrovna zerou nejake pomyje.")})
                .marks("E S")
                .checks({
                    on(CMD_("pro plot"), {message(fence)}),
                    go(CMD_("j"), HollowTree),
                    go(CMD_("v"), DeepForest),
                }),
        }},

        Room{HollowTree, {
            Variant('A', whenNot(&G::hollowSearched, 1))
                .lines({hollowLine1, N_("uprostred stromu.")})
                .marks("N")
                .checks({
                    go(CMD_("s"), Lodge),
                    on(CMD_("pro strom"), {message(beech)}),
                    on(CMD_("pro dutinu"),
                       {set(&G::hollowSearched, 1),
                        message(hollowSearch1, hollowSearch2,
                                N_("kloubil, nasla neco.Bylo to hafo penez."))}),
                }),
            Variant('B', when(&G::hollowSearched, 1))
                .lines({hollowLine1, N_("uprostred stromu.Na zemi lezi penize.")})
                .marks("N")
                .eachTurn({
                    step(need(&G::hasBigMoney, 1), {describe(2, N_("uprostred stromu."))}),
                })
                .checks({
                    go(CMD_("s"), Lodge),
                    on(CMD_("pro strom"), {message(beech)}),
                    on(CMD_("pro dutinu"),
                       {message(hollowSearch1, hollowSearch2, N_("kloubil, nenasla vubec nic."))}),
                    on(CMD_("vez penize"), {set(&G::hasBigMoney, 1), inventory(1, N_("HAFO PENEZ"))}),
                }),
        }},
    };
}

}  // namespace zaldor
