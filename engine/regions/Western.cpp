// The western region: the cottage, the signpost crossroads and the lands south of it down
// to the fencers' hut, the fort and the meadow with the big tree (rooms 1 to 13).

#include "engine/Rooms.h"

namespace zaldor {

namespace {

using G = GameState;
using enum RoomId;

// --- Cottage
const Lines cottageLines = {
    N_("Stojis u sveho polorozpadleho domku. Klice sis zamkl uvnitr, takze"),
    N_("se dovnitr nedostanes (smula, to se muze stat kazdemu). Pod"),
    N_("oknem je lavicka, na ktere lezi sirky."),
};
// Answer to "ote dvere" in both cottage variants. Trying the door changes no flag and costs
// nothing, unlike trying the window. The text speaks of the keys and not of the matches, so it
// fits both before and after benchMatchesTaken is set; keep it that way while the variants share
// it.
const MessageLines doorLocked = {
    N_("No, dvere jsou zavrene, NEUMIS CIST ?!?. Klice jsou uvnitr, takze"),
    N_("z toho zcela logicky plyne, ze se dovnitr nedostanes."),
    "",
};
// Goes to death() and not to message(), so "ote okno" ends the game in both variants. The player
// climbs on the bench here, which fits both descriptions, as the bench stays when the matches are
// gone. death() takes either a whole MessageLines like this one or separate lines, as in the check
// that uses the matches at the cottage.
const MessageLines windowBreaks = {
    N_("S namahou jse's vyskrabal na lavicku a zkusil jsi otevrit okno."),
    N_("Neslo to tak snadno, jak sis myslel. Po chvilce tlaceni okno prasklo"),
    N_("a ty jsi vykrvacel z prorezanych zil."),
};

Lines withLine(Lines lines, int line, std::string text) {
    lines[static_cast<std::size_t>(line - 1)] = std::move(text);
    // Hands over the changed copy. A caller that ignores the result has changed nothing, since its
    // own Lines was never touched.
    return lines;
}

// --- Brook
const Lines brookLines = {
    N_("Dosel jsi k takovemu normalnimu mokremu potucku, plavou v nem rybky"),
    N_("a sviti slunicko. Hned vedle tebe roste nejake podezrele krovi,"),
    N_("neco se v nem totiz leskne.Za potokem je vysoka hradni zed."),
};
// Used with death() for "sko potok" in both brook variants, so the jump kills whether or not the
// knife has been taken. The wall it mentions is the one in the third line of the description. Each
// replacement of that line, by describe() after the search and by withLine() in the second
// variant, keeps the wall, so the player is always warned.
const MessageLines brookJump = {
    N_("Uspesne jsi se udrazil pekne s rozbehem a v plne rychlosti ses"),
    N_("naplocho rozplacl o hradni zed."),
    "",
};

// --- FencerHut
const Lines fencerAlive = {
    N_("Dosel jsi az k nejake chysi, nebo co to je. Visi na ni cedule SERM."),
    N_("Sermiri jsou krvezizniva a brutalni stvoreni. Kdysi to byli normalni"),
    N_("lide, dokud se nepomatli v klastere, kde se vyucovalo"),
    N_("sermu.Jeden z nich k tobe bezi s krveziznivym pohledem a za"),
    N_("nim lezi nejaka bedna nebo co to je."),
};
const Lines fencerDead = {
    fencerAlive[0],
    fencerAlive[1],
    fencerAlive[2],
    N_("sermu.Mrtvola jednoho tady jeste lezi. Ten, kdo ho zabil, asi"),
    N_("byl jeste brutalnejsi nez oni. Kdyz pujdes dal kolem mrtvoly, muzes"),
    N_("videt kuklu."),
};
// Answer to "pro mrtvolu" for fencerState 1 and 2, because the body stays after the hood is taken.
// The knife it describes is the player's own: the killing clears hasKnife, and since knifeTaken
// stays 1, the brook keeps showing its second variant, which has no "vez nuz" check. The knife is
// therefore spent here for good.
const MessageLines fencerCorpse = {
    N_("Byla brutalne zabita, protoze nuz je vzadech az po konec rukojeti."),
    N_("Takove vrahy bych strilel. Mrtvola vypada jako nejaky sermir."),
    "",
};

// --- Fort
const Lines fortLines = {
    N_("Stojis pred velkou kamennou tvrzi. Na jejich pevnych dverich visi neja-"),
    N_("ky popsany papir."),
};
// Shown for "pre papir" in both fort variants; it is the hint to use the "rek" commands. The word
// itself comes from the smoker's message, but the "rek kostiban" check has no need() on
// smokerHelped, so it also works for a player who knows the word without having helped him.
const char* const fortNote = N_("Na papiru byl tento vzkaz:'Rekni co chces a zmiz!'");
// Answer to "ote dvere" in both variants. It changes no flag, so the door is no way in; the money
// comes out only through "rek kostiban", and after it has been taken the same command brings a
// refusal.
const char* const fortDoor = N_("To asi nepujde, protoze jsou zamcene na desatero zapadu.");

// --- TreeMeadow
const char* const meadowLine1 = N_("Prisel jsi na dlouhou, sirokou (a taky bystrozrakou) louku. Uprostred");

}  // namespace

// Builds the thirteen rooms in a new vector on each call. The rooms name flags by pointers to
// members such as &G::hasMatches, so progress lives in the GameState and not in these tables.
// Exits are kept in pairs: "v" leads from the Cottage to the Signpost and "z" leads back, so
// moving one end means changing both rooms and their marks. An inventory place serves several
// items in turn: place 1 takes the matches and later the fort's money, place 2 the knife and later
// the hood. The name and the has flag are separate effects, so a check has to set both.
std::vector<Room> westernRooms() {
    return {
        Room{Cottage, {
            Variant('A', whenNot(&G::benchMatchesTaken, 1))
                .lines(cottageLines)
                .marks("E")
                .checks({
                    on(CMD_("ote dvere"), {message(doorLocked)}),
                    on(CMD_("ote okno"), {death(windowBreaks)}),
                    on(CMD_("vez sirky"), {set(&G::hasMatches, 1), inventory(1, N_("SIRKY")),
                                     set(&G::benchMatchesTaken, 1)}),
                    go(CMD_("v"), Signpost),
                    on(CMD_("pou sirky"), need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death(N_("Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim"))}),
                }),
            Variant('B', when(&G::benchMatchesTaken, 1))
                .lines(withLine(cottageLines, 3, N_("oknem je prazdna lavicka.")))
                .marks("E")
                .checks({
                    on(CMD_("ote dvere"), {message(doorLocked)}),
                    on(CMD_("ote okno"), {death(windowBreaks)}),
                    go(CMD_("v"), Signpost),
                    on(CMD_("pou sirky"), need(&G::hasMatches, 1),
                       {set(&G::hasMatches, 0),
                        death(N_("Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim."))}),
                }),
        }},

        Room{Signpost, {
            Variant()
                .lines({N_("Dosel jsi na rozcestnik. Unavou skoro silhas, ale cist snad jeste umis."),
                        N_("Je tu zapichnuta velka drevena cedule.")})
                .marks("N E S W")
                .checks({
                    on(CMD_("pre ceduli"),
                       {message(N_("Je tu napsano neco jako ROZ ES NIK, pod tim SEVER: HLUBOKY CERNY LES,"),
                                N_("JIH: K POTOKU, ZAPAD: nejake jmeno, ktere nerozlustis, VYCHOD: MESTO."))}),
                    go(CMD_("s"), ForestPath),
                    go(CMD_("j"), DustyRoad),
                    go(CMD_("v"), TownRoad),
                    go(CMD_("z"), Cottage),
                }),
        }},

        Room{DustyRoad, {
            Variant()
                .lines({N_("A heleme se, stojis na prasne ceste a je tu dalsi cedule. Po kratkem"),
                        N_("ohledani zjistujes, ze je z bukoveho dreva a pismena jsou do ni"),
                        N_("vypalena. Z dalky se precist neda. Jeji stari odhadujes na zacatek"),
                        N_("13. stoleti. Je hodne ztrouchnivela, nesahat!")})
                .marks("N S W")
                .checks({
                    on(CMD_("pre ceduli"),
                       {message(N_("Klasika, zase ukazatel SEVER:ROSCESTI, ZAPAD:POTOK, JIH:TVRZ."),
                                N_("Myslis si, ze tahle cedule uz dele nez dva roky nevydrzi."))}),
                    go(CMD_("s"), Signpost),
                    go(CMD_("z"), SmokerPath),
                    go(CMD_("j"), Footbridge),
                }),
        }},

        Room{SmokerPath, {
            Variant('A', whenNot(&G::smokerHelped, 1))
                .lines({N_("Odbocil jsi na jakousi blize neurcitelnou cesticku. Stoji tu velice"),
                        N_("nervozni muz s nezapalenou cigaretou v ruce. Je tak zahloubany do"),
                        N_("svych myslenek, ze si te ani nevsiml. Jedno je ale jiste: ten muz"),
                        N_("potrebuje pomoc.")})
                .marks("E S")
                .checks({
                    on(CMD_("pou sirky"), need(&G::hasMatches, 1),
                       {set(&G::smokerHelped, 1), set(&G::hasMatches, 0), inventory(1, ""),
                        message(N_("Muz asi 10 minut slukoval, dym mu sel usima, nosem a kdovi cim"),
                                N_("jeste. Pak ti podekoval a rekl:'Jestli potrebujes penize, tak jdi"),
                                N_("do tvrze a rekni heslo KOSTIBAN a dostanes je'.S tim odesel pryc."))}),
                    go(CMD_("v"), DustyRoad),
                    go(CMD_("j"), Brook),
                }),
            Variant('B', when(&G::smokerHelped, 1))
                .lines({N_("Stojis na blize neurcitelne cestice. Kolem dokola je jen louka.")})
                .marks("E S")
                .checks({
                    go(CMD_("v"), DustyRoad),
                    go(CMD_("j"), Brook),
                }),
        }},

        Room{Brook, {
            Variant('A', whenNot(&G::knifeTaken, 1))
                .lines(brookLines)
                .marks("N")
                .checks({
                    on(CMD_("pro krovi"),
                       {set(&G::knifeFound, 1),
                        describe(3, N_("na zemi lezi nuz, ktery jsi nasel.Za potokem je vysoka hradni zed.")),
                        message(N_("Pro tebe bohuzel,to bylo sipkove krovi. Po dlouhem a unavnem"),
                                N_("smatrani jsi nasel nuz, ktery ale sotva stal za tu namahu"),
                                N_("a za trny, ktere mas ted po celem tele."))}),
                    on(CMD_("vez nuz"), need(&G::knifeFound, 1),
                       {inventory(2, N_("NUZ")), set(&G::hasKnife, 1), set(&G::knifeTaken, 1)}),
                    go(CMD_("s"), SmokerPath),
                    on(CMD_("sko potok"), {death(brookJump)}),
                }),
            Variant('B', when(&G::knifeTaken, 1))
                .lines(withLine(brookLines, 3, N_("za potokem je vysoka hradni zed.")))
                .marks("N")
                .checks({
                    go(CMD_("s"), SmokerPath),
                    on(CMD_("sko potok"), {death(brookJump)}),
                }),
        }},

        Room{Footbridge, {
            Variant()
                .lines({N_("Dosel jsi az na nejaky mustek,ktery vede, jak uz to mustky delavaji,"),
                        N_("pres potok. Pro poradek, je dreveny a docela pevny. Kolem neni nic"),
                        N_("zajimaveho, jen ten potok, ktery si pekne tece korytem vykopanym"),
                        N_("uz hodne davno.")})
                .marks("N S")
                .checks({
                    go(CMD_("s"), DustyRoad),
                    go(CMD_("j"), CastleWall),
                }),
        }},

        Room{CastleWall, {
            Variant()
                .lines({N_("Prochazis kolem vysoke hradni zdi. Letaji ptaci, sviti slunce,"),
                        N_("povaluji se tu kameny a tak dale.")})
                .marks("N E")
                .checks({
                    go(CMD_("s"), Footbridge),
                    go(CMD_("v"), EmptyCrossroads),
                    on(CMD_("pro zed"),
                       {message(N_("Je postavena z velikych kvadru, tu a tam je v ni jeste videt ruka,"),
                                N_("kterou tam asi nechal nejaky dobrodinec, co ji stavel."))}),
                }),
        }},

        Room{EmptyCrossroads, {
            Variant()
                .lines({N_("Stojis na rozcesti.Nikde ani noha, coz je strasne. Nepamatuju si, ze"),
                        N_("by tu nekdy bylo takhle pusto, je mi z toho az spatne.")})
                .marks("N E W")
                .checks({
                    go(CMD_("s"), FortCrossroads),
                    go(CMD_("v"), FencerHut),
                    go(CMD_("z"), CastleWall),
                }),
        }},

        Room{FencerHut, {
            Variant('B', when(&G::fencerState, 1))
                .lines(fencerDead)
                .marks("W")
                .checks({
                    on(CMD_("vez kuklu"), {set(&G::hasHood, 1), set(&G::fencerState, 2),
                                     inventory(2, N_("KUKLA"))}),
                    on(CMD_("pro mrtvolu"), {message(fencerCorpse)}),
                    go(CMD_("z"), EmptyCrossroads),
                }),
            Variant('C', when(&G::fencerState, 2))
                .lines(withLine(withLine(fencerDead, 5, N_("byl jeste brutalnejsi nez oni.")), 6, ""))
                .marks("W")
                .checks({
                    go(CMD_("z"), EmptyCrossroads),
                    on(CMD_("pro mrtvolu"), {message(fencerCorpse)}),
                }),
            Variant('A', otherwise())
                .lines(fencerAlive)
                .marks("W")
                .checks({
                    on({CMD_("zab sermire"), CMD_("pou nuz")}, need(&G::hasKnife, 1),
                       {set(&G::hasKnife, 0), set(&G::fencerState, 1), inventory(2, ""),
                        message(N_("Sermir padl na zem a skonal. Podle toho, jak hluboko nuz zajel, ses"),
                                N_("asi poradne bal. Nuz uz asi tezko vytahnes, ale gratuluji."))}),
                    go(CMD_("z"), EmptyCrossroads),
                    on({CMD_("pro bednu"), CMD_("vez bednu")},
                       {death(N_("Sermir se na tebe krveziznive vrhl a ubodal te k smrti. Smula, ale"),
                              N_("takovy uz je zivot."))}),
                }),
        }},

        Room{FortCrossroads, {
            Variant()
                .lines({N_("Stojis na rozcesti.Vidis ukazatel, na kterem je jasnym pismem napi-"),
                        N_("sano: VYCHOD:TVRZ.")})
                .marks("N E S")
                .checks({
                    go(CMD_("s"), SmallBridge),
                    go(CMD_("j"), EmptyCrossroads),
                    go(CMD_("v"), Fort),
                }),
        }},

        Room{Fort, {
            Variant('A', whenNot(&G::fortMoneyTaken, 1))
                .lines(fortLines)
                .marks("W")
                .checks({
                    on(CMD_("pre papir"), {message(fortNote)}),
                    on(CMD_("ote dvere"), {message(fortDoor)}),
                    on(CMD_("rek kostiban"),
                       {describe(2, N_("ky popsany papir.Na zemi lezi vak s penezi.")),
                        set(&G::moneyBagThrown, 1),
                        message(N_("Nekdo otevrel dvere, a se slovy:'Zase nas vydirate!' vyhodil na"),
                                N_("cestu k tvrzi vak s penezi. Nechapave sis pro nej dosel."))}),
                    on(CMD_("rek penize"), {message(N_("Nekdo otevrel a zarval:'Zadarmo ani kure nehrabe.'"))}),
                    go(CMD_("z"), FortCrossroads),
                    on({CMD_("vez penize"), CMD_("vez vak")}, need(&G::moneyBagThrown, 1),
                       {set(&G::hasSmallMoney, 1), set(&G::fortMoneyTaken, 1),
                        inventory(1, N_("TROCHA PENEZ"))}),
                }),
            Variant('B', when(&G::fortMoneyTaken, 1))
                .lines(fortLines)
                .marks("W")
                .checks({
                    on(CMD_("pre papir"), {message(fortNote)}),
                    on(CMD_("ote dvere"), {message(fortDoor)}),
                    on(CMD_("rek kostiban"),
                       {message(N_("Nekdo otevrel dvere, a se slovy:'Mas smulu, vic uz nedostanes!'"),
                                N_("je zase zabouchl."))}),
                    go(CMD_("z"), FortCrossroads),
                }),
        }},

        Room{SmallBridge, {
            Variant()
                .lines({N_("Stojis na blize neurcenem mustku pres potok. Potok pod tebou pekne"),
                        N_("zurci a bubla.")})
                .marks("E S")
                .checks({
                    go(CMD_("j"), FortCrossroads),
                    go(CMD_("v"), TreeMeadow),
                }),
        }},

        Room{TreeMeadow, {
            Variant('A', whenNot(&G::boomerangTaken, 1))
                .lines({meadowLine1,
                        N_("stoji velky, preveliky strom a pod nim cosi lezi. Je to"),
                        N_("nooooooooooooooo.......... bumerang.")})
                .marks("W")
                .checks({
                    on(CMD_("vez bumerang"), {set(&G::boomerangTaken, 1), inventory(3, N_("BUMERANG")),
                                        set(&G::hasBoomerang, 1)}),
                    go(CMD_("z"), SmallBridge),
                }),
            Variant('B', when(&G::boomerangTaken, 1))
                .lines({meadowLine1, N_("stoji velky, preveliky strom.")})
                .marks("W")
                .checks({
                    go(CMD_("z"), SmallBridge),
                }),
        }},
    };
}

}  // namespace zaldor
