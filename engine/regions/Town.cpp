// The town region: the road into the small town, the market, the fishing-tackle stall, the
// stone path, the small crossroads, the bookshop and the meadow with the beehive (rooms 14
// to 20).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// Ends with "Na severu je zed," and needs a second line that starts with the building. The
// variants differ only after that: the sentence about the hourglass on the ground stands in the
// first one and is gone once hourglassTaken is 1, together with the check that picks it up.
const char* const townRoadLine1 = N_("Stojis na rovne ceste vedouci do maleho mestecka. Na severu je zed,");
// Given for "pro zed" in both variants. The wall stands in the north, and the room has neither an
// "s" check nor an N among its marks, so the text describes a barrier and not an exit.
const char* const townWall = N_("Nic zajimaveho, zed je pravdepodobne z cihel nebo palene hliny.");
// Used in two rooms: in the market, and at the fishing stall once hookBought is 1 and the place is
// empty. While the seller is still at his stall, that room has no "pro trziste" check.
const char* const marketTables =
    N_("Je tu plno stolu a regalu, vse je po vcerejsim desti trochu navlhle.");
// Breaks off at "vybrat" and is finished by "bude tezke." in both variants. The first goes on to
// recommend the bestseller; once bookBought is 1 the description ends there, and the "kup knihu"
// checks are gone along with the recommendation.
const char* const bookshopLine1 = N_("Vesel jsi do knihkupectvi.Na pulte lezi knihy vsech zanru a vybrat");
// Answer to "pro pult" before and after the purchase; it sets no flag. The dictionary and the
// cookery book it names are scenery, since the only thing this room has a "kup" check for is "kup
// knihu".
const char* const counterBooks = N_("Na pultu lezi krome uz zminene knihy take slovnik, kucharka, aj.");

}  // namespace

// Builds the seven town rooms afresh on each call. An item takes several effects in one check: the
// has flag that later checks test with need(), the inventory text that the player reads, and a
// flag that selects the room's variant. Buying the hook clears hasSmallMoney, sets hasHook and
// hookBought and writes HACEK into place 1, the place the fort uses for the money. The separate
// hookBought is needed because hasHook returns to 0 when the fisherman gets the hook; a variant
// tied to hasHook would then bring the seller back.
std::vector<Room> townRooms() {
    // One command can stand in several checks that need() tells apart. "kup knihu" sells the book
    // when hasBigMoney is 1 and is refused when hasSmallMoney is 1; with both at 0 neither check
    // applies. At the beehive "vez med" is a death while beesCalmed is 0 and gives the honey when
    // it is 1. onEnter puts that flag back to 0 whenever the first variant is entered, so the calm
    // lasts for one visit, and using the hood clears hasHood. "pou kuklu" sets its text with
    // messageLines() and lists showMessageBox() last, after the changes to the inventory and the
    // flags.
    return {
        Room{TownRoad, {
            Variant('A', whenNot(&G::hourglassTaken, 1))
                .lines({townRoadLine1, N_("asi od nejake budovy. Na zemi lezi presypaci hodiny.")})
                .marks("E W")
                .checks({
                    go(CMD_("z"), Signpost),
                    on(CMD_("pro zed"), {message(townWall)}),
                    go(CMD_("v"), Market),
                    on(CMD_("vez hodiny"), {set(&G::hasHourglass, 1), set(&G::hourglassTaken, 1),
                                      inventory(4, N_("PRESYPACI HODINY"))}),
                }),
            Variant('B', when(&G::hourglassTaken, 1))
                .lines({townRoadLine1, N_("asi od nejake budovy.")})
                .marks("E W")
                .checks({
                    go(CMD_("z"), Signpost),
                    on(CMD_("pro zed"), {message(townWall)}),
                    go(CMD_("v"), Market),
                }),
        }},

        Room{Market, {
            Variant()
                .lines({N_("Dosel jsi az na trziste, momentalne tady nikdo neni, ale na severu"),
                        N_("nekdo stoji.")})
                .marks("N W")
                .checks({
                    go(CMD_("s"), FishingStall),
                    go(CMD_("z"), TownRoad),
                    on(CMD_("pro trziste"), {message(marketTables)}),
                }),
        }},

        Room{FishingStall, {
            Variant('A', whenNot(&G::hookBought, 1))
                .lines({N_("Trziste zde jeste pokracuje, u jednoho stanku stoji asi ctyricetilety"),
                        N_("mladik a prodava docela levne rybarske potreby: pruty, hacky a jine"),
                        N_("kramy, ktere normalni clovek k nicemu nepotrebuje.")})
                .marks("N S")
                .checks({
                    on(CMD_("kup hacek"), need(&G::hasSmallMoney, 1),
                       {set(&G::hasSmallMoney, 0), set(&G::hasHook, 1), set(&G::hookBought, 1),
                        inventory(1, N_("HACEK"))}),
                    on(CMD_("kup prut"), need(&G::hasSmallMoney, 1),
                       {message(N_("'Tolik penez zase nemas, kdybys mel tak bych ti prodal i kod"),
                                N_("do dalsiho levelu,' odpovedel ti prodavac."))}),
                    go(CMD_("s"), StonePath),
                    go(CMD_("j"), Market),
                }),
            Variant('B', when(&G::hookBought, 1))
                .lines({N_("Trznice zde jeste pokracuje, ale je uplne prazdna. Kousek opodal"),
                        N_("stoji socha.")})
                .marks("N S")
                .checks({
                    go(CMD_("s"), StonePath),
                    go(CMD_("j"), Market),
                    on(CMD_("pro trziste"), {message(marketTables)}),
                    on(CMD_("pro sochu"),
                       {message(N_("Je to socha zakladatele zdejsi vesnicky Bohumila Kvetoslava"),
                                N_("Pravdepodobneho, byl to prej predchudce mistniho krale."))}),
                }),
        }},

        Room{StonePath, {
            Variant()
                .lines({N_("Jdes prave po kamenne cesticce, nikde nikdo a nic.")})
                .marks("S W")
                .checks({
                    go(CMD_("j"), FishingStall),
                    go(CMD_("z"), SmallCrossroads),
                }),
        }},

        Room{SmallCrossroads, {
            Variant()
                .lines({N_("Dosel jsi na male rozcesti, na jihu je obchod. Ze zapadu je citit"),
                        N_("pyl z kvetin nebo med (#@&%*!?~^#@$.....) Promin, mam rymu.")})
                .marks("E S W")
                .checks({
                    go(CMD_("j"), Bookshop),
                    go(CMD_("z"), BeeMeadow),
                    go(CMD_("v"), StonePath),
                }),
        }},

        Room{Bookshop, {
            Variant('A', whenNot(&G::bookBought, 1))
                .lines({bookshopLine1,
                        N_("bude tezke. Prodavac ti doporucuje mistni bestseller, Pohadky"),
                        N_("a ukolabavky od A az do Z od spisovatele Ludvika Snilka.")})
                .marks("N")
                .checks({
                    go(CMD_("s"), SmallCrossroads),
                    on(CMD_("kup knihu"), need(&G::hasBigMoney, 1),
                       {set(&G::hasBigMoney, 0), set(&G::hasBook, 1), inventory(1, N_("KNIHA")),
                        set(&G::bookBought, 1)}),
                    on(CMD_("pro pult"), {message(counterBooks)}),
                    on(CMD_("kup knihu"), need(&G::hasSmallMoney, 1),
                       {message(N_("Prodavac se naklonil nad penize a rekl:'Je to trochu malo, ne?'"),
                                N_("Asi jo."))}),
                    on({CMD_("zab prodavace"), CMD_("pou nuz")}, need(&G::hasKnife, 1),
                       {set(&G::hasKnife, 0),
                        death(N_("Ihned po tom, co jsi vytasil nuz, po tobe prodavac hodil, co mel"),
                              N_("zrovna po ruce, starou zeleznou pokladnu. Ta ti pristala na hlave"),
                              N_("a prodavac si pobrukoval:'Z lebky mozek tece, tece...'"))}),
                }),
            Variant('B', when(&G::bookBought, 1))
                .lines({bookshopLine1, N_("bude tezke.")})
                .marks("N")
                .checks({
                    on(CMD_("pro pult"), {message(counterBooks)}),
                    go(CMD_("s"), SmallCrossroads),
                }),
        }},

        Room{BeeMeadow, {
            Variant('A', whenNot(&G::honeyTaken, 1))
                .lines({N_("Jsi na kvetinove louce a uprostred je velky ul. Vcely zmatene litaji"),
                        N_("sem a tam. V ulu je videt med. Jakmile te vcely uvidely, zacaly"),
                        N_("se rojit.")})
                .marks("E")
                .onEnter({set(&G::beesCalmed, 0)})
                .checks({
                    on(CMD_("vez med"), need(&G::beesCalmed, 0),
                       {death(N_("Vcely te nenechaly ani se priblizit k ulu. Sesypaly se na tebe"),
                              N_("a ubodaly te k smrti."))}),
                    go(CMD_("v"), SmallCrossroads),
                    on(CMD_("pou kuklu"), need(&G::hasHood, 1),
                       {inventory(2, " "), set(&G::hasHood, 0),
                        messageLines({N_("Vcely zustaly tam kde jsou, protoze se kukly boji. Mas"),
                                      N_("volny pristup k medu."), ""}),
                        set(&G::beesCalmed, 1), showMessageBox()}),
                    on(CMD_("vez med"), need(&G::beesCalmed, 1),
                       {set(&G::honeyTaken, 1), inventory(2, N_("VCELI MED")), set(&G::hasHoney, 1)}),
                    on(CMD_("pou sirky"), need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death(N_("Ul vzplanul a s nim i sucha trava. Vcely zpanikarily. Po kratkem"),
                              N_("boji s vcelami a ohnem jsi utrpel celkem lehka zraneni (asi 300"),
                              // xgettext:no-c-format
                              N_("bodnuti a 98% spalene kuze), na ktera jsi brzy zemrel."))}),
                }),
            Variant('B', when(&G::honeyTaken, 1))
                .lines({N_("Jsi na kvetinove louce a uprostred je prazdny ul. Nejaky vandrak"),
                        N_("z nej vybral vsechen med a vcely odletely.")})
                .marks("E")
                .checks({
                    go(CMD_("v"), SmallCrossroads),
                }),
        }},
    };
}

}  // namespace zaldor
