// The castle region: the forest's edge, the bend in the road, the thorn road, the dump, the
// brook with the key tree, the fisherman, the castle's edge with its guard and the great
// gate (rooms 28 to 35).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

const Lines dumpLines = {
    "Dorazil jsi az na mistni skladku.Je u ni zapichnuta velka cedule. Na",
    "zemi lezi hromada haraburdi.",
};
// The sign reads the same before and after the bar is taken, so both variants copy this text into
// their effects. Like dumpLines it holds std::string objects that are constructed at program
// start; castleRooms must not be called from another unit's static initialiser, which could run
// before they exist.
const MessageLines dumpSign = {
    "Na ceduli je napsano: SKLADOVANI ODPADU ZAKAZANO! Z toho plyne, ze",
    "tady asi nikdo neumi cist.",
    "",
};
// The first two lines of the digging message are the same in both variants, and the third tells
// the result. In variant A digging also sets barFound, and until then "vez tyc" does nothing.
// Digging again before the bar is taken only sets the same flag and line once more.
const char* const dumpDig1 = "Tak jse's tak posadil a zacal jsi se prehrabovat v haraburdi.";
// The sentence breaks off after "Po nekolika hodinach" and goes on in the third line, with "jsi
// narazil na" in variant A and "jsi toho" in variant B. New wording has to fit both endings.
const char* const dumpDig2 = "Vzduchem litaly nepotrebne veci vsech druhu. Po nekolika hodinach";

// Opens the description of the KeyTreeBridge in both variants. The variants differ in the third
// line alone, so taking the key changes only what is said of the tree.
const char* const bridgeLine1 = "Pred tebou bubla potucek, pres ktery vede maly mustek. Na vychod";
const char* const bridgeLine2 = "se podel potoka vine mala uzka cesticka. Je tu take velky kosaty ";

// Finishes the sentence that both first lines of the CastleEdge leave open with "dale". East is
// marked open in both variants, but the marks only light the compass; the checks decide what "v"
// does. It is a death while guardState is not 2 and leads to the CastleGate once reading the book
// has set it to 2.
const char* const castleEdgeLine2 = "na vychode je velka brana.";

}  // namespace

// Builds the rooms anew on each call, in the order of their ids, which the World constructor
// checks. Every two-variant room here pairs whenNot with when on the same flag and value, so one
// of them holds whatever the flag contains. Checks run on after a match, so two that accept the
// same command need tests that exclude each other: at the CastleGate "ote branu" opens with hasKey
// 1 and refuses with hasKey 0. Opening leaves hasKey at 1; clearing it there would bring up the
// refusal in the same turn.
std::vector<Room> castleRooms() {
    return {
        Room{ForestEdge, {
            Variant()
                .lines({"Vysel jsi z lesa a prichazis na otevrenou louku. Musis uznat, ze",
                        "je prekrasny den."})
                .marks("N S W")
                .checks({
                    go("j", Dump),
                    go("s", ForestCrossroads),
                    go("z", RoadBend),
                }),
        }},

        Room{RoadBend, {
            Variant()
                .lines({"Cesta zde zataci, ale jdes porad po zelene louce plne jarnich kvetin."})
                .marks("E S")
                .checks({
                    go("j", ThornRoad),
                    go("v", ForestEdge),
                }),
        }},

        Room{ThornRoad, {
            Variant()
                .lines({"Cesta vede nezastavitelne dal na jih kolem hustych keru na vychode."})
                .marks("N S")
                .checks({
                    on("pro krovi",
                       {message("Je to obycejne sipkove krovi, ktere se zde vyskytuje casto.")}),
                    go("s", RoadBend),
                    go("j", KeyTreeBridge),
                }),
        }},

        Room{Dump, {
            Variant('A', whenNot(&G::barTaken, 1))
                .lines(dumpLines)
                .marks("N")
                .checks({
                    on("pre ceduli", {message(dumpSign)}),
                    go("s", ForestEdge),
                    on({"pro skladku", "pro haraburdi"},
                       {message(dumpDig1, dumpDig2, "jsi narazil na dokonalou hrubou ocelovou tyc."),
                        describe(2, "zemi lezi hromada haraburdi a tyc."),
                        set(&G::barFound, 1)}),
                    on("vez tyc", need(&G::barFound, 1),
                       {set(&G::barTaken, 1), inventory(2, "VELKA OCELOVA TYC"),
                        set(&G::hasBar, 1)}),
                }),
            Variant('B', when(&G::barTaken, 1))
                .lines(dumpLines)
                .marks("N")
                .checks({
                    on("pre ceduli", {message(dumpSign)}),
                    go("s", ForestEdge),
                    on({"pro skladku", "pro haraburdi"},
                       {message(dumpDig1, dumpDig2, "jsi toho cely zpoceny nechal.")}),
                }),
        }},

        Room{KeyTreeBridge, {
            Variant('A', whenNot(&G::keyTaken, 1))
                .lines({bridgeLine1, bridgeLine2, "strom.V korune stromu se mu neco leskne."})
                .marks("N E S")
                .checks({
                    go("s", ThornRoad),
                    go("j", CastleEdge),
                    go("v", Fisherman),
                    on({"pro korunu", "pro strom"},
                       {message("Divam se, div mi oci nevypadnou, ale je to strasne vysoko a tam",
                                "nedosahnu, ani kdybych vyskocil.")}),
                    on({"pou bumerang", "hod bumerang"}, need(&G::hasBoomerang, 1),
                       {inventory(3, " "), set(&G::hasBoomerang, 0),
                        message("Bumerang tak chvilku lital, cestou sebral par listu, jedno hnizdo",
                                "a taky srazil klic, ktery visel na strome."),
                        describe(3, "strom.V korune stromu se mu neco leskne.Na zemi lezi klic."),
                        set(&G::keyOnGround, 1)}),
                    on("vez klic", need(&G::keyOnGround, 1),
                       {set(&G::keyTaken, 1), inventory(3, "OBYCEJNY KLIC"), set(&G::hasKey, 1)}),
                }),
            Variant('B', when(&G::keyTaken, 1))
                .lines({bridgeLine1, bridgeLine2, "strom."})
                .marks("N E S")
                .checks({
                    go("s", ThornRoad),
                    go("j", CastleEdge),
                    go("v", Fisherman),
                    on({"pro korunu", "pro strom"},
                       {message("Divam se, div mi oci nevypadnou, ale vubec nic nevidim.")}),
                }),
        }},

        Room{Fisherman, {
            Variant()
                .lines({"Potichu jse's priblizil, abys nevyrusil rybare, ktery se marne snazi",
                        "ulovit v mistnim potoce aspon jednu rybu."})
                .marks("W")
                .checks({
                    go("z", KeyTreeBridge),
                    on({"dej hacek", "pou hacek"}, need(&G::hasHook, 1),
                       {message("Rybar radostne vykrikl, protoze to bylo presne to, co mu chybelo.",
                                "Za odmenu jsi dostal rybu (jak, to radsi vynecham) a vzal sis ji."),
                        inventory(1, "POTOKOVA RYBA"), set(&G::hasHook, 0), set(&G::hasFish, 1)}),
                    on("pro rybare",
                       {death("Zacal jsi ho prohledavat a on zmatene chvili koukal, pak te ale",
                              "prastil prutem po hlave, protoze si myslel, ze ho chces okrast.")}),
                }),
        }},

        Room{CastleEdge, {
            Variant('A', whenNot(&G::guardState, 2))
                .lines({"Prisel jsi az na okraj hradu.Nejak lenive se tu placa straz, dale",
                        castleEdgeLine2})
                .marks("N E")
                .checks({
                    on("v",
                       {death("Rozbehl jses v domeni, ze to probehnes, ale straz te vcas chytila",
                              "a ubodala. Mozna za to strazni dostanou nejake body navic.")}),
                    on("pre knihu", need(&G::hasBook, 1),
                       {set(&G::guardState, 2), set(&G::hasBook, 0),
                        messageLines({"Posadil jses na parez a zacal cist knihu, kterou sis koupil:",
                                      "'Bylo nebylo.........a...................................",
                                      "..............................a to je radostny konec teto pohadky.'"}),
                        inventory(1, "        "), showMessageBox()}),
                    go("s", KeyTreeBridge),
                }),
            Variant('B', when(&G::guardState, 2))
                .lines({"Prisel jsi az na okraj hradu.U zdi tu tvrde spi hradni straz, dale",
                        castleEdgeLine2})
                .marks("N E")
                .checks({
                    go("s", KeyTreeBridge),
                    go("v", CastleGate),
                    on({"pro straz", "pro straze"},
                       {message("Nenasel jsi nic zajimaveho, jenom kapesnik, kostky, mariasovky atd.")}),
                }),
        }},

        Room{CastleGate, {
            Variant('A', whenNot(&G::gateOpen, 1))
                .lines({"Jsi pred velkou hradni branou.Brana je zamcena, takze dal nemuzes."})
                .marks("W")
                .checks({
                    go("z", CastleEdge),
                    on({"pou klic", "ote branu"}, need(&G::hasKey, 1),
                       {message("Asi 3x cvaklo v zamku a dvere jsou otevrene."),
                        set(&G::gateOpen, 1)}),
                    on("ote branu", need(&G::hasKey, 0),
                       {message("To asi nepujde.Nemas klic od zamku.")}),
                }),
            Variant('B', when(&G::gateOpen, 1))
                .lines({"Jsi pred velkou hradni branou."})
                .marks("E W")
                .checks({
                    on("v", {victory()}),
                    go("z", CastleEdge),
                }),
        }},
    };
}

}  // namespace zaldor
