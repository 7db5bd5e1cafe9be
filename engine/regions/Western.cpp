// The western region: the cottage, the signpost crossroads and the lands south of it down
// to the fencers' hut, the fort and the meadow with the big tree (rooms 1 to 13).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// --- Cottage
const Lines cottageLines = {
    "Stojis u sveho polorozpadleho domku. Klice sis zamkl uvnitr, takze",
    "se dovnitr nedostanes (smula, to se muze stat kazdemu). Pod",
    "oknem je lavicka, na ktere lezi sirky.",
};
// Reply to "ote dvere" in both Cottage variants. It is a plain message, so trying the door changes
// no flag, unlike "ote okno" next to it, which is a death. The variants differ in the third line
// of the description and in whether "vez sirky" is offered. Taking the matches sets two flags:
// hasMatches, which goes back to 0 when they are used, and benchMatchesTaken, which stays 1 so
// that the bench remains empty after the matches are gone.
const MessageLines doorLocked = {
    "No, dvere jsou zavrene, NEUMIS CIST ?!?. Klice jsou uvnitr, takze",
    "z toho zcela logicky plyne, ze se dovnitr nedostanes.",
    "",
};
// Passed to death() as a whole block in both Cottage variants; other rooms hand death() separate
// strings instead. The window has no need(...) condition, so the result is the same whatever the
// player carries. Compare "pou sirky" in the same room, which requires hasMatches to be 1 and sets
// it to 0 before its own death step.
const MessageLines windowBreaks = {
    "S namahou jse's vyskrabal na lavicku a zkusil jsi otevrit okno.",
    "Neslo to tak snadno, jak sis myslel. Po chvilce tlaceni okno prasklo",
    "a ty jsi vykrvacel z prorezanych zil.",
};

Lines withLine(Lines lines, int line, std::string text) {
    lines[static_cast<std::size_t>(line - 1)] = std::move(text);
    return lines;
}

// --- Brook
const Lines brookLines = {
    "Dosel jsi k takovemu normalnimu mokremu potucku, plavou v nem rybky",
    "a sviti slunicko. Hned vedle tebe roste nejake podezrele krovi,",
    "neco se v nem totiz leskne.Za potokem je vysoka hradni zed.",
};
const MessageLines brookJump = {
    "Uspesne jsi se udrazil pekne s rozbehem a v plne rychlosti ses",
    "naplocho rozplacl o hradni zed.",
    "",
};

// --- FencerHut
const Lines fencerAlive = {
    "Dosel jsi az k nejake chysi, nebo co to je. Visi na ni cedule SERM.",
    "Sermiri jsou krvezizniva a brutalni stvoreni. Kdysi to byli normalni",
    "lide, dokud se nepomatli v klastere, kde se vyucovalo",
    "sermu.Jeden z nich k tobe bezi s krveziznivym pohledem a za",
    "nim lezi nejaka bedna nebo co to je.",
};
const Lines fencerDead = {
    fencerAlive[0],
    fencerAlive[1],
    fencerAlive[2],
    "sermu.Mrtvola jednoho tady jeste lezi. Ten, kdo ho zabil, asi",
    "byl jeste brutalnejsi nez oni. Kdyz pujdes dal kolem mrtvoly, muzes",
    "videt kuklu.",
};
// Shown for "pro mrtvolu" while fencerState is 1 or 2. The knife stuck in the body agrees with the
// killing step, which sets hasKnife to 0, so the player cannot use it again elsewhere. That step
// moves fencerState to 1 (variant B, hood still there), and "vez kuklu" moves it to 2 (variant C,
// hood gone) and puts KUKLA in inventory slot 2, where the knife was. Variant A uses otherwise()
// and covers the remaining values, so a new state needs a variant of its own or it would show the
// fencer alive.
const MessageLines fencerCorpse = {
    "Byla brutalne zabita, protoze nuz je vzadech az po konec rukojeti.",
    "Takove vrahy bych strilel. Mrtvola vypada jako nejaky sermir.",
    "",
};

// --- Fort
const Lines fortLines = {
    "Stojis pred velkou kamennou tvrzi. Na jejich pevnych dverich visi neja-",
    "ky popsany papir.",
};
const char* const fortNote = "Na papiru byl tento vzkaz:'Rekni co chces a zmiz!'";
// Both Fort variants answer "ote dvere" with this, and no flag changes it. In the replies to the
// "rek" commands the door is opened from inside by somebody else, and the player stays in the
// room. The one exit is "z" back to FortCrossroads, which is why both variants are marked "W".
const char* const fortDoor = "To asi nepujde, protoze jsou zamcene na desatero zapadu.";

// --- TreeMeadow
const char* const meadowLine1 = "Prisel jsi na dlouhou, sirokou (a taky bystrozrakou) louku. Uprostred";

}  // namespace

// Reads the Lines constants above, which hold strings built at program start, so it must not be
// called from the static initialiser of another source file, where they may not exist yet. The
// braced list is copied into the vector, so Room has to stay copyable. An exit works one way:
// Cottage has "v" to Signpost, and the way back is a separate "z" entry in Signpost. Signpost also
// joins the regions, with "s" to ForestPath and "v" to TownRoad, and both of those rooms have
// their own entry leading back.
std::vector<Room> westernRooms() {
    return {
        Room{Cottage, {
            Variant('A', whenNot(&G::benchMatchesTaken, 1))
                .lines(cottageLines)
                .marks("E")
                .checks({
                    on("ote dvere", {message(doorLocked)}),
                    on("ote okno", {death(windowBreaks)}),
                    on("vez sirky", {set(&G::hasMatches, 1), inventory(1, "SIRKY"),
                                     set(&G::benchMatchesTaken, 1)}),
                    go("v", Signpost),
                    on("pou sirky", need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death("Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim")}),
                }),
            Variant('B', when(&G::benchMatchesTaken, 1))
                .lines(withLine(cottageLines, 3, "oknem je prazdna lavicka."))
                .marks("E")
                .checks({
                    on("ote dvere", {message(doorLocked)}),
                    on("ote okno", {death(windowBreaks)}),
                    go("v", Signpost),
                    on("pou sirky", need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death("Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim.")}),
                }),
        }},

        Room{Signpost, {
            Variant()
                .lines({"Dosel jsi na rozcestnik. Unavou skoro silhas, ale cist snad jeste umis.",
                        "Je tu zapichnuta velka drevena cedule."})
                .marks("N E S W")
                .checks({
                    on("pre ceduli",
                       {message("Je tu napsano neco jako ROZ ES NIK, pod tim SEVER: HLUBOKY CERNY LES,",
                                "JIH: K POTOKU, ZAPAD: nejake jmeno, ktere nerozlustis, VYCHOD: MESTO.")}),
                    go("s", ForestPath),
                    go("j", DustyRoad),
                    go("v", TownRoad),
                    go("z", Cottage),
                }),
        }},

        Room{DustyRoad, {
            Variant()
                .lines({"A heleme se, stojis na prasne ceste a je tu dalsi cedule. Po kratkem",
                        "ohledani zjistujes, ze je z bukoveho dreva a pismena jsou do ni",
                        "vypalena. Z dalky se precist neda. Jeji stari odhadujes na zacatek",
                        "13. stoleti. Je hodne ztrouchnivela, nesahat!"})
                .marks("N S W")
                .checks({
                    on("pre ceduli",
                       {message("Klasika, zase ukazatel SEVER:ROSCESTI, ZAPAD:POTOK, JIH:TVRZ.",
                                "Myslis si, ze tahle cedule uz dele nez dva roky nevydrzi.")}),
                    go("s", Signpost),
                    go("z", SmokerPath),
                    go("j", Footbridge),
                }),
        }},

        Room{SmokerPath, {
            Variant('A', whenNot(&G::smokerHelped, 1))
                .lines({"Odbocil jsi na jakousi blize neurcitelnou cesticku. Stoji tu velice",
                        "nervozni muz s nezapalenou cigaretou v ruce. Je tak zahloubany do",
                        "svych myslenek, ze si te ani nevsiml. Jedno je ale jiste: ten muz",
                        "potrebuje pomoc."})
                .marks("E S")
                .checks({
                    on("pou sirky", need(&G::hasMatches, 1),
                       {set(&G::smokerHelped, 1), set(&G::hasMatches, 0), inventory(1, ""),
                        message("Muz asi 10 minut slukoval, dym mu sel usima, nosem a kdovi cim",
                                "jeste. Pak ti podekoval a rekl:'Jestli potrebujes penize, tak jdi",
                                "do tvrze a rekni heslo KOSTIBAN a dostanes je'.S tim odesel pryc.")}),
                    go("v", DustyRoad),
                    go("j", Brook),
                }),
            Variant('B', when(&G::smokerHelped, 1))
                .lines({"Stojis na blize neurcitelne cestice. Kolem dokola je jen louka."})
                .marks("E S")
                .checks({
                    go("v", DustyRoad),
                    go("j", Brook),
                }),
        }},

        Room{Brook, {
            Variant('A', whenNot(&G::knifeTaken, 1))
                .lines(brookLines)
                .marks("N")
                .checks({
                    on("pro krovi",
                       {set(&G::knifeFound, 1),
                        describe(3, "na zemi lezi nuz, ktery jsi nasel.Za potokem je vysoka hradni zed."),
                        message("Pro tebe bohuzel,to bylo sipkove krovi. Po dlouhem a unavnem",
                                "smatrani jsi nasel nuz, ktery ale sotva stal za tu namahu",
                                "a za trny, ktere mas ted po celem tele.")}),
                    on("vez nuz", need(&G::knifeFound, 1),
                       {inventory(2, "NUZ"), set(&G::hasKnife, 1), set(&G::knifeTaken, 1)}),
                    go("s", SmokerPath),
                    on("sko potok", {death(brookJump)}),
                }),
            Variant('B', when(&G::knifeTaken, 1))
                .lines(withLine(brookLines, 3, "za potokem je vysoka hradni zed."))
                .marks("N")
                .checks({
                    go("s", SmokerPath),
                    on("sko potok", {death(brookJump)}),
                }),
        }},

        Room{Footbridge, {
            Variant()
                .lines({"Dosel jsi az na nejaky mustek,ktery vede, jak uz to mustky delavaji,",
                        "pres potok. Pro poradek, je dreveny a docela pevny. Kolem neni nic",
                        "zajimaveho, jen ten potok, ktery si pekne tece korytem vykopanym",
                        "uz hodne davno."})
                .marks("N S")
                .checks({
                    go("s", DustyRoad),
                    go("j", CastleWall),
                }),
        }},

        Room{CastleWall, {
            Variant()
                .lines({"Prochazis kolem vysoke hradni zdi. Letaji ptaci, sviti slunce,",
                        "povaluji se tu kameny a tak dale."})
                .marks("N E")
                .checks({
                    go("s", Footbridge),
                    go("v", EmptyCrossroads),
                    on("pro zed",
                       {message("Je postavena z velikych kvadru, tu a tam je v ni jeste videt ruka,",
                                "kterou tam asi nechal nejaky dobrodinec, co ji stavel.")}),
                }),
        }},

        Room{EmptyCrossroads, {
            Variant()
                .lines({"Stojis na rozcesti.Nikde ani noha, coz je strasne. Nepamatuju si, ze",
                        "by tu nekdy bylo takhle pusto, je mi z toho az spatne."})
                .marks("N E W")
                .checks({
                    go("s", FortCrossroads),
                    go("v", FencerHut),
                    go("z", CastleWall),
                }),
        }},

        Room{FencerHut, {
            Variant('B', when(&G::fencerState, 1))
                .lines(fencerDead)
                .marks("W")
                .checks({
                    on("vez kuklu", {set(&G::hasHood, 1), set(&G::fencerState, 2),
                                     inventory(2, "KUKLA")}),
                    on("pro mrtvolu", {message(fencerCorpse)}),
                    go("z", EmptyCrossroads),
                }),
            Variant('C', when(&G::fencerState, 2))
                .lines(withLine(withLine(fencerDead, 5, "byl jeste brutalnejsi nez oni."), 6, ""))
                .marks("W")
                .checks({
                    go("z", EmptyCrossroads),
                    on("pro mrtvolu", {message(fencerCorpse)}),
                }),
            Variant('A', otherwise())
                .lines(fencerAlive)
                .marks("W")
                .checks({
                    on({"zab sermire", "pou nuz"}, need(&G::hasKnife, 1),
                       {set(&G::hasKnife, 0), set(&G::fencerState, 1), inventory(2, ""),
                        message("Sermir padl na zem a skonal. Podle toho, jak hluboko nuz zajel, ses",
                                "asi poradne bal. Nuz uz asi tezko vytahnes, ale gratuluji.")}),
                    go("z", EmptyCrossroads),
                    on({"pro bednu", "vez bednu"},
                       {death("Sermir se na tebe krveziznive vrhl a ubodal te k smrti. Smula, ale",
                              "takovy uz je zivot.")}),
                }),
        }},

        Room{FortCrossroads, {
            Variant()
                .lines({"Stojis na rozcesti.Vidis ukazatel, na kterem je jasnym pismem napi-",
                        "sano: VYCHOD:TVRZ."})
                .marks("N E S")
                .checks({
                    go("s", SmallBridge),
                    go("j", EmptyCrossroads),
                    go("v", Fort),
                }),
        }},

        Room{Fort, {
            Variant('A', whenNot(&G::fortMoneyTaken, 1))
                .lines(fortLines)
                .marks("W")
                .checks({
                    on("pre papir", {message(fortNote)}),
                    on("ote dvere", {message(fortDoor)}),
                    on("rek kostiban",
                       {describe(2, "ky popsany papir.Na zemi lezi vak s penezi."),
                        set(&G::moneyBagThrown, 1),
                        message("Nekdo otevrel dvere, a se slovy:'Zase nas vydirate!' vyhodil na",
                                "cestu k tvrzi vak s penezi. Nechapave sis pro nej dosel.")}),
                    on("rek penize", {message("Nekdo otevrel a zarval:'Zadarmo ani kure nehrabe.'")}),
                    go("z", FortCrossroads),
                    on({"vez penize", "vez vak"}, need(&G::moneyBagThrown, 1),
                       {set(&G::hasSmallMoney, 1), set(&G::fortMoneyTaken, 1),
                        inventory(1, "TROCHA PENEZ")}),
                }),
            Variant('B', when(&G::fortMoneyTaken, 1))
                .lines(fortLines)
                .marks("W")
                .checks({
                    on("pre papir", {message(fortNote)}),
                    on("ote dvere", {message(fortDoor)}),
                    on("rek kostiban",
                       {message("Nekdo otevrel dvere, a se slovy:'Mas smulu, vic uz nedostanes!'",
                                "je zase zabouchl.")}),
                    go("z", FortCrossroads),
                }),
        }},

        Room{SmallBridge, {
            Variant()
                .lines({"Stojis na blize neurcenem mustku pres potok. Potok pod tebou pekne",
                        "zurci a bubla."})
                .marks("E S")
                .checks({
                    go("j", FortCrossroads),
                    go("v", TreeMeadow),
                }),
        }},

        Room{TreeMeadow, {
            Variant('A', whenNot(&G::boomerangTaken, 1))
                .lines({meadowLine1,
                        "stoji velky, preveliky strom a pod nim cosi lezi. Je to",
                        "nooooooooooooooo.......... bumerang."})
                .marks("W")
                .checks({
                    on("vez bumerang", {set(&G::boomerangTaken, 1), inventory(3, "BUMERANG"),
                                        set(&G::hasBoomerang, 1)}),
                    go("z", SmallBridge),
                }),
            Variant('B', when(&G::boomerangTaken, 1))
                .lines({meadowLine1, "stoji velky, preveliky strom."})
                .marks("W")
                .checks({
                    go("z", SmallBridge),
                }),
        }},
    };
}

}  // namespace zaldor
