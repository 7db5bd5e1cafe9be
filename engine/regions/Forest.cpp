// The forest region: the path into the deep forest, the bear's clearing, the forest
// crossroads, the deep forest, the dead end, the gamekeeper's lodge with its dogs and the
// beech with the hollow (rooms 21 to 27).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// Both Lodge variants open with this line, which breaks off inside a bracketed clause. Their
// second line therefore has to begin with "bys tam taky delal)." to finish it. After that they
// part: variant A describes the holes in the fence, variant B the dogs busy eating. Rewording the
// end of this line means changing both continuations.
const char* const lodgeLine1 = "Prisel jsi k mistni hajovne.Vejit dovnitr ti brani vysoky plot (a co";
// Answers "pro plot" in both Lodge variants, so the fence reads the same before and after dogsFed
// becomes 1. The wide gaps are the hint for the player: in variant A the command "j" is a death,
// and it becomes the exit to HollowTree once the fish has been given.
const MessageLines fence = {
    "Je to dreveny nenatreny zhnily plot, ve kterem jsou asi",
    "30 centimetru siroke diry.",
    "",
};
// The sentence runs on into "uprostred stromu." on the second line of both HollowTree variants.
// Variant B adds the money on the ground to that second line, and its eachTurn step puts the plain
// ending back with describe(2, ...) while hasBigMoney is 1. Description lines count from 1, so
// this line is number 1 and stays as it is.
const char* const hollowLine1 = "Presel jsi k velikemu kosatemu stromu.Do oci ti padne velka dutina";
// Shared by both HollowTree variants, since looking at the tree changes no flag. The hollow has
// its own command, "pro dutinu", and in variant A that is the one that sets hollowSearched and so
// leads to variant B.
const char* const beech = "Je to obycejny, ale jiste uz stary kosaty buk s dutinou uprostred.";
// First of three lines in the reply to "pro dutinu". Both variants pass this and hollowSearch2 to
// message() and add a third line of their own: variant A reports the money and sets hollowSearched
// to 1, while variant B reports nothing found and sets no flag.
const char* const hollowSearch1 = "Po ruznych zvucich typu uch, ech, a napul spolknutych nadavkach jsi";
// Stops in the middle of a hyphenated word, "vy-", so whatever third line follows it has to start
// with "kloubil,", as both do now.
const char* const hollowSearch2 = "vylezl na strom a smatral v dire. Tva ruka, kterou sis malem vy-";

}  // namespace

// Two flags gate the way in from ForestPath. In BearClearing "z" is a death until honey is given;
// that sets bearGone to 1, and variant B has "z" as the exit to ForestCrossroads. Lodge does the
// same for "j" with fish and dogsFed. Paired variants test one flag with whenNot(..., 1) and
// when(..., 1), so one or the other fits whatever the value. Commands use Czech initials (s, j, v,
// z) and marks English ones (N, S, E, W). They are written separately and must be changed
// together; a fatal direction is marked too.
std::vector<Room> forestRooms() {
    return {
        Room{ForestPath, {
            Variant()
                .lines({"Plizis se tak nenapadne po cesticce, ktera pomalu, ale jiste vede",
                        "do hlubokeho lesa. Rostou tu smrky, brizy a tu a tam i neco jineho,",
                        "z cehoz bystre usuzujes, ze je to les smiseny. Jinak nic zajimaveho."})
                .marks("S W")
                .checks({
                    go("z", BearClearing),
                    go("j", Signpost),
                }),
        }},

        Room{BearClearing, {
            Variant('A', whenNot(&G::bearGone, 1))
                .lines({"Prisel jsi na palouk v hlubokem lese. Sirokodaleko nikdo, az na",
                        "jednu vetsi malickost: uprostred lezi medved v nejlepsich letech,",
                        "asi ho probudilo praskani suchych vetvi, a chtive si te prohlizi."})
                .marks("E W")
                .checks({
                    go("v", ForestPath),
                    on("z",
                       {death("To asi nepujde.Medved se na tebe lacne vrhl a za pet minut z tebe",
                              "zbyly jen kosti a kaluz krve. Medved to vzal o poznani mene",
                              "dramaticky a s plnym brichem si zase lehl ke spanku.")}),
                    on({"pou med", "dej med"}, need(&G::hasHoney, 1),
                       {set(&G::hasHoney, 0), inventory(2, ""),
                        message("Medved te nechal byt a odesel si snist svuj zvanec."),
                        set(&G::bearGone, 1)}),
                    on({"pou nuz", "zab medveda"}, need(&G::hasKnife, 1),
                       {death("Ten jak uvidel lesknouci se predmet, ktery mu pripominal nuz,",
                              "se na tebe sebevrazedne vrhl a i pres tvuj zbesily utek te dohonil.",
                              "A to, co z tebe pak zbylo, radsi ani...")}),
                }),
            Variant('B', when(&G::bearGone, 1))
                .lines({"Prisel jsi na palouk v hlubokem lese. Sirokodaleko nic, jen par",
                        "stromu. Na zemi jsou videt velike stopy."})
                .marks("E W")
                .checks({
                    on("pro stopy", {message("Jsou to velike medvedi stopy, jeste celkem cerstve.")}),
                    go("z", ForestCrossroads),
                    go("v", ForestPath),
                }),
        }},

        Room{ForestCrossroads, {
            Variant()
                .lines({"Prisel jsi na rozcesti.Na severu les pokracuje, na jihu to vypada",
                        "na louku."})
                .marks("N E S")
                .checks({
                    go("s", DeepForest),
                    go("j", ForestEdge),
                    go("v", BearClearing),
                }),
        }},

        Room{DeepForest, {
            Variant()
                .lines({"Jdes hlubokym lesem, nikde nikdo, vsude tma, ale v dalce je videt",
                        "svetylko. Hura, konecne civiliza........ To asi ne!"})
                .marks("E S W")
                .checks({
                    go("z", Lodge),
                    go("v", DeadEnd),
                    go("j", ForestCrossroads),
                }),
        }},

        Room{DeadEnd, {
            Variant()
                .lines({"Kolem tebe je husty les, cesta zde konci a budes se muset vratit."})
                .marks("W")
                .checks({
                    go("z", DeepForest),
                }),
        }},

        Room{Lodge, {
            Variant('A', whenNot(&G::dogsFed, 1))
                .lines({lodgeLine1,
                        "bys tam taky delal). Za plotem jsou dva velci chtivi psi. Plot",
                        "stoji mezi vami, ale jsou v nem diry, kterymi se ty neprotahnes,",
                        "ale psi ano."})
                .marks("E S")
                .checks({
                    on("j",
                       {death("Mas zkratka smulu, nebo jsi slepy, nebo neumis cist. Bylo prece",
                              "jasne napsano, ze jsou tam diry. Hladovi psi na tebe skocili a",
                              "sezrali te syroveho, bez soli a bez pepre.")}),
                    go("v", DeepForest),
                    on({"dej rybu", "pou rybu"}, need(&G::hasFish, 1),
                       {set(&G::hasFish, 0), set(&G::dogsFed, 1), inventory(1, ""),
                        message("Psi si te uz nevsimali a pustili se do jidla. To je doba,",
                                "dneska se daji uplatit i zvirata.")}),
                    on("pro plot", {message(fence)}),
                }),
            Variant('B', when(&G::dogsFed, 1))
                .lines({lodgeLine1,
                        "bys tam taky delal). Za plotem jsou dva velci chtivi psi, kteri",
                        "zrovna zerou nejake pomyje."})
                .marks("E S")
                .checks({
                    on("pro plot", {message(fence)}),
                    go("j", HollowTree),
                    go("v", DeepForest),
                }),
        }},

        Room{HollowTree, {
            Variant('A', whenNot(&G::hollowSearched, 1))
                .lines({hollowLine1, "uprostred stromu."})
                .marks("N")
                .checks({
                    go("s", Lodge),
                    on("pro strom", {message(beech)}),
                    on("pro dutinu",
                       {set(&G::hollowSearched, 1),
                        message(hollowSearch1, hollowSearch2,
                                "kloubil, nasla neco.Bylo to hafo penez.")}),
                }),
            Variant('B', when(&G::hollowSearched, 1))
                .lines({hollowLine1, "uprostred stromu.Na zemi lezi penize."})
                .marks("N")
                .eachTurn({
                    step(need(&G::hasBigMoney, 1), {describe(2, "uprostred stromu.")}),
                })
                .checks({
                    go("s", Lodge),
                    on("pro strom", {message(beech)}),
                    on("pro dutinu",
                       {message(hollowSearch1, hollowSearch2, "kloubil, nenasla vubec nic.")}),
                    on("vez penize", {set(&G::hasBigMoney, 1), inventory(1, "HAFO PENEZ")}),
                }),
        }},
    };
}

}  // namespace zaldor
