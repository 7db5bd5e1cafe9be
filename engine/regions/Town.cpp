// The town region: the road into the small town, the market, the fishing-tackle stall, the
// stone path, the small crossroads, the bookshop and the meadow with the beehive (rooms 14
// to 20).

#include "engine/GlobalCommands.h"
#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// Ends on "zed," and is continued by "asi od nejake budovy." in both TownRoad variants. Variant A
// then mentions the hourglass; "vez hodiny" sets hourglassTaken to 1, which selects variant B,
// where neither that sentence nor the command appears.
const char* const townRoadLine1 = "Stojis na rovne ceste vedouci do maleho mestecka. Na severu je zed,";
// Both TownRoad variants give this reply, because taking the hourglass has no effect on the wall.
// The command "pro zed" is tied to the room: CastleWall in the western region answers the same
// words with a different text.
const char* const townWall = "Nic zajimaveho, zed je pravdepodobne z cihel nebo palene hliny.";
// Serves two rooms: Market, and FishingStall once hookBought is 1. Variant A of the stall, with
// the seller present, has no "pro trziste" check. The wording therefore has to suit a deserted
// market in both places.
const char* const marketTables =
    "Je tu plno stolu a regalu, vse je po vcerejsim desti trochu navlhle.";
// Both Bookshop variants finish this sentence with "bude tezke", and variant A goes on to
// recommend a book. In variant A "kup knihu" is listed twice with different needs. With
// hasBigMoney at 1 it hands over the book, clears that flag and sets bookBought, which selects
// variant B. With hasSmallMoney at 1 it gives a refusal and leaves the money flag alone, so the
// small sum can still buy the hook at the stall.
const char* const bookshopLine1 = "Vesel jsi do knihkupectvi.Na pulte lezi knihy vsech zanru a vybrat";
// Refers back to the books "already mentioned", which are those in bookshopLine1, so it makes
// sense just where that line is part of the description. Both Bookshop variants meet this.
const char* const counterBooks = "Na pultu lezi krome uz zminene knihy take slovnik, kucharka, aj.";
// Has no space at the end, so the text joined to it must begin with one: " velky ul. ..." in
// variant A and " prazdny ul. ..." in variant B. In variant A the command "vez med" has two
// entries split by beesCalmed: at 0 it is a death, at 1 it gives the honey. The onEnter step sets
// the flag to 0, and "pou kuklu" sets it to 1 at the cost of the hood, so the hood has to be used
// before the honey is taken.
const char* const beeMeadowOpening = "Jsi na kvetinove louce a uprostred je";

// Wraps the first argument in std::string because + cannot join two plain C strings. Neither
// pointer may be null. The result is a string, so a caller can go on adding to it: joined(...,
// bookAuthor) + "." places the full stop directly after the author's name.
std::string joined(const char* a, const char* b) { return std::string(a) + b; }

}  // namespace

// An item is tracked in three places that have to change together: a has... flag for holding it,
// an inventory(slot, text) label, and a lasting flag that selects the room's variant. Buying the
// hook needs hasSmallMoney at 1, sets it to 0, sets hasHook and hookBought to 1 and writes HACEK
// to slot 1, the slot where Fort put TROCHA PENEZ. The lasting flag is separate because the has...
// flag drops back to 0 when an item is spent: giving honey to the bear clears hasHoney, but
// honeyTaken stays 1 and the hive stays empty.
std::vector<Room> townRooms() {
    return {
        Room{TownRoad, {
            Variant('A', whenNot(&G::hourglassTaken, 1))
                .lines({townRoadLine1, "asi od nejake budovy. Na zemi lezi presypaci hodiny."})
                .marks("E W")
                .checks({
                    go("z", Signpost),
                    on("pro zed", {message(townWall)}),
                    go("v", Market),
                    on("vez hodiny", {set(&G::hasHourglass, 1), set(&G::hourglassTaken, 1),
                                      inventory(4, "PRESYPACI HODINY")}),
                }),
            Variant('B', when(&G::hourglassTaken, 1))
                .lines({townRoadLine1, "asi od nejake budovy."})
                .marks("E W")
                .checks({
                    go("z", Signpost),
                    on("pro zed", {message(townWall)}),
                    go("v", Market),
                }),
        }},

        Room{Market, {
            Variant()
                .lines({"Dosel jsi az na trziste, momentalne tady nikdo neni, ale na severu",
                        "nekdo stoji."})
                .marks("N W")
                .checks({
                    go("s", FishingStall),
                    go("z", TownRoad),
                    on("pro trziste", {message(marketTables)}),
                }),
        }},

        Room{FishingStall, {
            Variant('A', whenNot(&G::hookBought, 1))
                .lines({"Trziste zde jeste pokracuje, u jednoho stanku stoji asi ctyricetilety",
                        "mladik a prodava docela levne rybarske potreby: pruty, hacky a jine",
                        "kramy, ktere normalni clovek k nicemu nepotrebuje."})
                .marks("N S")
                .checks({
                    on("kup hacek", need(&G::hasSmallMoney, 1),
                       {set(&G::hasSmallMoney, 0), set(&G::hasHook, 1), set(&G::hookBought, 1),
                        inventory(1, "HACEK")}),
                    on("kup prut", need(&G::hasSmallMoney, 1),
                       {message("'Tolik penez zase nemas, kdybys mel tak bych ti prodal i kod",
                                "do dalsiho levelu,' odpovedel ti prodavac.")}),
                    go("s", StonePath),
                    go("j", Market),
                }),
            Variant('B', when(&G::hookBought, 1))
                .lines({"Trznice zde jeste pokracuje, ale je uplne prazdna. Kousek opodal",
                        "stoji socha."})
                .marks("N S")
                .checks({
                    go("s", StonePath),
                    go("j", Market),
                    on("pro trziste", {message(marketTables)}),
                    on("pro sochu",
                       {message("Je to socha zakladatele zdejsi vesnicky Bohumila Kvetoslava",
                                "Pravdepodobneho, byl to prej predchudce mistniho krale.")}),
                }),
        }},

        Room{StonePath, {
            Variant()
                .lines({"Jdes prave po kamenne cesticce, nikde nikdo a nic."})
                .marks("S W")
                .checks({
                    go("j", FishingStall),
                    go("z", SmallCrossroads),
                }),
        }},

        Room{SmallCrossroads, {
            Variant()
                .lines({"Dosel jsi na male rozcesti, na jihu je obchod. Ze zapadu je citit",
                        "pyl z kvetin nebo med (#@&%*!?~^#@$.....) Promin, mam rymu."})
                .marks("E S W")
                .checks({
                    go("j", Bookshop),
                    go("z", BeeMeadow),
                    go("v", StonePath),
                }),
        }},

        Room{Bookshop, {
            Variant('A', whenNot(&G::bookBought, 1))
                .lines({bookshopLine1,
                        "bude tezke. Prodavac ti doporucuje mistni bestseller, Pohadky",
                        joined("a ukolabavky od A az do Z od spisovatele ", bookAuthor) + "."})
                .marks("N")
                .checks({
                    go("s", SmallCrossroads),
                    on("kup knihu", need(&G::hasBigMoney, 1),
                       {set(&G::hasBigMoney, 0), set(&G::hasBook, 1), inventory(1, "KNIHA"),
                        set(&G::bookBought, 1)}),
                    on("pro pult", {message(counterBooks)}),
                    on("kup knihu", need(&G::hasSmallMoney, 1),
                       {message("Prodavac se naklonil nad penize a rekl:'Je to trochu malo, ne?'",
                                "Asi jo.")}),
                    on({"zab prodavace", "pou nuz"}, need(&G::hasKnife, 1),
                       {set(&G::hasKnife, 0),
                        death("Ihned po tom, co jsi vytasil nuz, po tobe prodavac hodil, co mel",
                              "zrovna po ruce, starou zeleznou pokladnu. Ta ti pristala na hlave",
                              "a prodavac si pobrukoval:'Z lebky mozek tece, tece...'")}),
                }),
            Variant('B', when(&G::bookBought, 1))
                .lines({bookshopLine1, "bude tezke."})
                .marks("N")
                .checks({
                    on("pro pult", {message(counterBooks)}),
                    go("s", SmallCrossroads),
                }),
        }},

        Room{BeeMeadow, {
            Variant('A', whenNot(&G::honeyTaken, 1))
                .lines({joined(beeMeadowOpening, " velky ul. Vcely zmatene litaji"),
                        "sem a tam. V ulu je videt med. Jakmile te vcely uvidely, zacaly",
                        "se rojit."})
                .marks("E")
                .onEnter({set(&G::beesCalmed, 0)})
                .checks({
                    on("vez med", need(&G::beesCalmed, 0),
                       {death("Vcely te nenechaly ani se priblizit k ulu. Sesypaly se na tebe",
                              "a ubodaly te k smrti.")}),
                    go("v", SmallCrossroads),
                    on("pou kuklu", need(&G::hasHood, 1),
                       {inventory(2, " "), set(&G::hasHood, 0),
                        messageLines({"Vcely zustaly tam kde jsou, protoze se kukly boji. Mas",
                                      "volny pristup k medu.", ""}),
                        set(&G::beesCalmed, 1), showMessageBox()}),
                    on("vez med", need(&G::beesCalmed, 1),
                       {set(&G::honeyTaken, 1), inventory(2, "VCELI MED"), set(&G::hasHoney, 1)}),
                    on("pou sirky", need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death("Ul vzplanul a s nim i sucha trava. Vcely zpanikarily. Po kratkem",
                              "boji s vcelami a ohnem jsi utrpel celkem lehka zraneni (asi 300",
                              "bodnuti a 98% spalene kuze), na ktera jsi brzy zemrel.")}),
                }),
            Variant('B', when(&G::honeyTaken, 1))
                .lines({joined(beeMeadowOpening, " prazdny ul. Nejaky vandrak"),
                        "z nej vybral vsechen med a vcely odletely."})
                .marks("E")
                .checks({
                    go("v", SmallCrossroads),
                }),
        }},
    };
}

}  // namespace zaldor
