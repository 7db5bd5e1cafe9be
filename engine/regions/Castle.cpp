// The castle region: the forest's edge, the bend in the road, the thorn road, the dump, the
// brook with the key tree, the fisherman, the castle's edge with its guard and the great
// gate (rooms 28 to 35).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// Both variants of the dump use these lines and differ only in their checks. The first line stops
// in the middle of a sentence at "Na" and the second goes on with "zemi", so the describe(2, ...)
// that puts the bar into the picture can swap the second line alone, but its text has to begin
// with "zemi" as well.
const Lines dumpLines = {
    N_("Dorazil jsi az na mistni skladku.Je u ni zapichnuta velka cedule. Na"),
    N_("zemi lezi hromada haraburdi."),
};
// Shared by the "pre ceduli" check of both variants. The text is also the key that tr() looks up
// in the catalogue, so changing even one letter here needs the same change in the translations.
const MessageLines dumpSign = {
    N_("Na ceduli je napsano: SKLADOVANI ODPADU ZAKAZANO! Z toho plyne, ze"),
    N_("tady asi nikdo neumi cist."),
    "",
};
// Start of the answer to digging in the heap. Both variants give it together with dumpDig2 and
// then add a third line of their own, which alone tells whether the bar turns up.
const char* const dumpDig1 = N_("Tak jse's tak posadil a zacal jsi se prehrabovat v haraburdi.");
// Stops after "Po nekolika hodinach", so the third line has to finish the sentence: "jsi narazil
// na..." while barTaken is not 1, "jsi toho cely zpoceny nechal." once it is.
const char* const dumpDig2 = N_("Vzduchem litaly nepotrebne veci vsech druhu. Po nekolika hodinach");

// Breaks off at "Na vychod" and is finished by bridgeLine2, so the two have to be used together
// and in this order.
const char* const bridgeLine1 = N_("Pred tebou bubla potucek, pres ktery vede maly mustek. Na vychod");
// Ends just before its noun, so the third line must start with "strom.", as it does in both
// variants and in the describe(3, ...) after the boomerang throw. The space at the end belongs to
// the text and so to its catalogue key.
const char* const bridgeLine2 = N_("se podel potoka vine mala uzka cesticka. Je tu take velky kosaty ");

// Second line of both castle edge variants. Each first line ends with "dale" and is completed
// here; only the part about the guard, awake or asleep, differs.
const char* const castleEdgeLine2 = N_("na vychode je velka brana.");

}  // namespace

// Builds the eight rooms anew on each call and returns them by value. A room is data: variants
// chosen by flags, each with its lines, its marks and the checks that tie a typed command to
// effects. Moving to another room takes a go() check, while the marks are only letters written on
// the screen, so a new exit needs both. The commands are the first letters of the Czech
// directions: j is south, s north, v east and z west. ForestEdge, for example, has the marks "N S
// W" and checks for j, s and z.
std::vector<Room> castleRooms() {
    // The way to the victory runs through flags. With hasBoomerang at 1, the throw at the tree
    // sets keyOnGround; "vez klic" then sets keyTaken and hasKey and writes the key into inventory
    // place 3, which the throw has just blanked. Reading the book sets guardState to 2, and only
    // then does "v" at the castle edge lead to the gate instead of to a death. At the gate "ote
    // branu" has one check for hasKey 1 and one for hasKey 0, so both cases get an answer. Opening
    // sets gateOpen, whose variant gives victory() for "v".
    return {
        Room{ForestEdge, {
            Variant()
                .lines({N_("Vysel jsi z lesa a prichazis na otevrenou louku. Musis uznat, ze"),
                        N_("je prekrasny den.")})
                .marks("N S W")
                .checks({
                    go(CMD_("j"), Dump),
                    go(CMD_("s"), ForestCrossroads),
                    go(CMD_("z"), RoadBend),
                }),
        }},

        Room{RoadBend, {
            Variant()
                .lines({N_("Cesta zde zataci, ale jdes porad po zelene louce plne jarnich kvetin.")})
                .marks("E S")
                .checks({
                    go(CMD_("j"), ThornRoad),
                    go(CMD_("v"), ForestEdge),
                }),
        }},

        Room{ThornRoad, {
            Variant()
                .lines({N_("Cesta vede nezastavitelne dal na jih kolem hustych keru na vychode.")})
                .marks("N S")
                .checks({
                    on(CMD_("pro krovi"),
                       {message(N_("Je to obycejne sipkove krovi, ktere se zde vyskytuje casto."))}),
                    go(CMD_("s"), RoadBend),
                    go(CMD_("j"), KeyTreeBridge),
                }),
        }},

        Room{Dump, {
            Variant('A', whenNot(&G::barTaken, 1))
                .lines(dumpLines)
                .marks("N")
                .checks({
                    on(CMD_("pre ceduli"), {message(dumpSign)}),
                    go(CMD_("s"), ForestEdge),
                    on({CMD_("pro skladku"), CMD_("pro haraburdi")},
                       {message(dumpDig1, dumpDig2, N_("jsi narazil na dokonalou hrubou ocelovou tyc.")),
                        describe(2, N_("zemi lezi hromada haraburdi a tyc.")),
                        set(&G::barFound, 1)}),
                    on(CMD_("vez tyc"), need(&G::barFound, 1),
                       {set(&G::barTaken, 1), inventory(2, N_("VELKA OCELOVA TYC")),
                        set(&G::hasBar, 1)}),
                }),
            Variant('B', when(&G::barTaken, 1))
                .lines(dumpLines)
                .marks("N")
                .checks({
                    on(CMD_("pre ceduli"), {message(dumpSign)}),
                    go(CMD_("s"), ForestEdge),
                    on({CMD_("pro skladku"), CMD_("pro haraburdi")},
                       {message(dumpDig1, dumpDig2, N_("jsi toho cely zpoceny nechal."))}),
                }),
        }},

        Room{KeyTreeBridge, {
            Variant('A', whenNot(&G::keyTaken, 1))
                .lines({bridgeLine1, bridgeLine2, N_("strom.V korune stromu se mu neco leskne.")})
                .marks("N E S")
                .checks({
                    go(CMD_("s"), ThornRoad),
                    go(CMD_("j"), CastleEdge),
                    go(CMD_("v"), Fisherman),
                    on({CMD_("pro korunu"), CMD_("pro strom")},
                       {message(N_("Divam se, div mi oci nevypadnou, ale je to strasne vysoko a tam"),
                                N_("nedosahnu, ani kdybych vyskocil."))}),
                    on({CMD_("pou bumerang"), CMD_("hod bumerang")}, need(&G::hasBoomerang, 1),
                       {inventory(3, " "), set(&G::hasBoomerang, 0),
                        message(N_("Bumerang tak chvilku lital, cestou sebral par listu, jedno hnizdo"),
                                N_("a taky srazil klic, ktery visel na strome.")),
                        describe(3, N_("strom.V korune stromu se mu neco leskne.Na zemi lezi klic.")),
                        set(&G::keyOnGround, 1)}),
                    on(CMD_("vez klic"), need(&G::keyOnGround, 1),
                       {set(&G::keyTaken, 1), inventory(3, N_("OBYCEJNY KLIC")), set(&G::hasKey, 1)}),
                }),
            Variant('B', when(&G::keyTaken, 1))
                .lines({bridgeLine1, bridgeLine2, N_("strom.")})
                .marks("N E S")
                .checks({
                    go(CMD_("s"), ThornRoad),
                    go(CMD_("j"), CastleEdge),
                    go(CMD_("v"), Fisherman),
                    on({CMD_("pro korunu"), CMD_("pro strom")},
                       {message(N_("Divam se, div mi oci nevypadnou, ale vubec nic nevidim."))}),
                }),
        }},

        Room{Fisherman, {
            Variant()
                .lines({N_("Potichu jse's priblizil, abys nevyrusil rybare, ktery se marne snazi"),
                        N_("ulovit v mistnim potoce aspon jednu rybu.")})
                .marks("W")
                .checks({
                    go(CMD_("z"), KeyTreeBridge),
                    on({CMD_("dej hacek"), CMD_("pou hacek")}, need(&G::hasHook, 1),
                       {message(N_("Rybar radostne vykrikl, protoze to bylo presne to, co mu chybelo."),
                                N_("Za odmenu jsi dostal rybu (jak, to radsi vynecham) a vzal sis ji.")),
                        inventory(1, N_("POTOKOVA RYBA")), set(&G::hasHook, 0), set(&G::hasFish, 1)}),
                    on(CMD_("pro rybare"),
                       {death(N_("Zacal jsi ho prohledavat a on zmatene chvili koukal, pak te ale"),
                              N_("prastil prutem po hlave, protoze si myslel, ze ho chces okrast."))}),
                }),
        }},

        Room{CastleEdge, {
            Variant('A', whenNot(&G::guardState, 2))
                .lines({N_("Prisel jsi az na okraj hradu.Nejak lenive se tu placa straz, dale"),
                        castleEdgeLine2})
                .marks("N E")
                .checks({
                    on(CMD_("v"),
                       {death(N_("Rozbehl jses v domeni, ze to probehnes, ale straz te vcas chytila"),
                              N_("a ubodala. Mozna za to strazni dostanou nejake body navic."))}),
                    on(CMD_("pre knihu"), need(&G::hasBook, 1),
                       {set(&G::guardState, 2), set(&G::hasBook, 0),
                        messageLines({N_("Posadil jses na parez a zacal cist knihu, kterou sis koupil:"),
                                      N_("'Bylo nebylo.........a..................................."),
                                      N_("..............................a to je radostny konec teto pohadky.'")}),
                        inventory(1, "        "), showMessageBox()}),
                    go(CMD_("s"), KeyTreeBridge),
                }),
            Variant('B', when(&G::guardState, 2))
                .lines({N_("Prisel jsi az na okraj hradu.U zdi tu tvrde spi hradni straz, dale"),
                        castleEdgeLine2})
                .marks("N E")
                .checks({
                    go(CMD_("s"), KeyTreeBridge),
                    go(CMD_("v"), CastleGate),
                    on({CMD_("pro straz"), CMD_("pro straze")},
                       {message(N_("Nenasel jsi nic zajimaveho, jenom kapesnik, kostky, mariasovky atd."))}),
                }),
        }},

        Room{CastleGate, {
            Variant('A', whenNot(&G::gateOpen, 1))
                .lines({N_("Jsi pred velkou hradni branou.Brana je zamcena, takze dal nemuzes.")})
                .marks("W")
                .checks({
                    go(CMD_("z"), CastleEdge),
                    on({CMD_("pou klic"), CMD_("ote branu")}, need(&G::hasKey, 1),
                       {message(N_("Asi 3x cvaklo v zamku a dvere jsou otevrene.")),
                        set(&G::gateOpen, 1)}),
                    on(CMD_("ote branu"), need(&G::hasKey, 0),
                       {message(N_("To asi nepujde.Nemas klic od zamku."))}),
                }),
            Variant('B', when(&G::gateOpen, 1))
                .lines({N_("Jsi pred velkou hradni branou.")})
                .marks("E W")
                .checks({
                    on(CMD_("v"), {victory()}),
                    go(CMD_("z"), CastleEdge),
                }),
        }},
    };
}

}  // namespace zaldor
