#include "game/Title.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/Music.h"
#include "engine/Page.h"

namespace zaldor {

namespace {

constexpr double pi = 3.1415927;

constexpr const char* openingTune = "MBT160O4L8CEEDFL4FGDC";
constexpr const char* secondTune = "L8O3CDFCEEDFDCEEDCGGFEDL7DEO3DEDT120L5C";
constexpr const char* thirdTune = " T140L8DEFD CDT120L5C";

// The logo's sixteen passes are spread over the opening tune (5 eighths and 4 quarters at
// tempo 160, about 2.5 s), each ending at its own time from the tune's start so that the
// drawing's own time does not add up. The last ends this much before the tune does: the
// tune's second copy then comes while the first still sounds, and follows it back to back
// (a tune that has ended would start the copy anew, a gap later).
constexpr int logoPasses = 16;
constexpr double logoLeadSeconds = 0.15;
// Drawing a pass takes a few milliseconds; far longer is a stall.
constexpr Nanos logoStall = 30'000'000;

// The castle front builds up in about two seconds: its drawing steps, the windows, the
// slanting lines of the columns and the passes of the bush each take a moment.
constexpr double sceneStepSeconds = 0.05;
constexpr double sceneWindowSeconds = 0.08;
constexpr double sceneColumnLineSeconds = 0.01;
constexpr double bushPassSeconds = 0.006;

// One pass of the logo, every point moved by (s, s), in one colour.
class LogoPass {
public:
    LogoPass(Console& console, int s, int colour) : console_(console), s_(s), colour_(colour) {}

    void outline(int x, int y, const char* path) {
        console_.setPixel(x + s_, y + s_, colour_);
        console_.drawTurtle(path);
    }
    void circle(int x, int y, int radius) { console_.drawCircle(x + s_, y + s_, radius, colour_); }
    void arc(int x, int y, int radius, double start, double end) {
        console_.drawCircle(x + s_, y + s_, radius, colour_, start, end);
    }

private:
    Console& console_;
    int s_;
    int colour_;
};

// The upper row: the maker's name in outlined capitals within x 85 to 455 and y 50 to
// 210, strokes 20 pixels thick and the letters 18 pixels apart, so that the sixteen passes,
// each a pixel further right and down, keep the strokes and the letters apart. Every
// outline is closed: one string, or one string and an arc that joins its two ends.
void drawMakerLabel(LogoPass& pass) {
    // F: the stem with the top bar and a shorter middle bar.
    pass.outline(85, 50, "r54d20l34d40r24d20l24d80l20u160");
    // E: the F with a bottom bar.
    pass.outline(157, 50, "r54d20l34d40r24d20l24d60r34d20l54u160");
    // R: the stem, the leg and the top of the bowl in one string, the bowl's round side
    // an arc from its bottom to its top; inside, the hole of the bowl likewise.
    pass.outline(261, 114, "f32d64l20u56h24d80l20u160r32");
    pass.arc(261, 82, 32, 3 * pi / 2, pi / 2);
    pass.outline(261, 94, "l12u24r12");
    pass.arc(261, 82, 12, 3 * pi / 2, pi / 2);
    // O: an upright octagon around a narrower one.
    pass.outline(335, 50, "r16f24d112g24l16h24u112e24");
    pass.outline(341, 70, "r4f10d100g10l4h10u100e10");
    // X: two arms at the top and two at the bottom that narrow to a waist in the middle.
    pass.outline(393, 50, "r20d35f11e11u35r20d43g20d34f20d43l20u35h11g11d35l20u43e20u34h20u43");
}

// The lower row: "software" in outlined lower-case letters.
void drawSoftwareLabel(LogoPass& pass) {
    pass.outline(30, 420,
                 "r80e100r60u30e10r30d20l10g10d10r30u40r20d40r280g30u10l250d100l20u100L30D100l20"
                 "u100l40g100l130e30d10");
    pass.circle(230, 400, 30);
    pass.circle(220, 390, 10);
    pass.outline(390, 430, "h40u10r20f20e10f10e20r20d10g40h10g10");
    pass.outline(460, 430, "h10u20e20r10f5r5u5r10d50l10u5l5g5l20");
    pass.circle(470, 400, 7);
    pass.outline(515, 430, "u50r10d10e10r20d5g5l10g15d25l10");
    pass.outline(560, 430, "r50e10l35e15u20h5l20g15d35");
    pass.circle(585, 400, 7);
}

// How long a tune lasts, played from the settings it sets itself, as the music reader
// makes its records.
double tuneSeconds(std::string_view tune) {
    MusicState settings;
    std::vector<MusicEntry> records;
    readMusic(tune, settings, records);
    std::int64_t ticks = 0;
    for (const MusicEntry& record : records) ticks += record.ticks;
    return static_cast<double>(ticks) * musicTickSeconds;
}

}  // namespace

void drawTitleMakerLabel(Console& console, int titleStep, int titleColour) {
    LogoPass pass(console, titleStep, titleColour);
    drawMakerLabel(pass);
}

void runTitleLogo(Console& console) {
    const Nanos passNanos = std::llround((tuneSeconds(openingTune) - logoLeadSeconds) / logoPasses * 1e9);
    console.playMusic(openingTune);
    Nanos start = console.now();
    Nanos drawingFrom = start;
    console.setScreenMode(ScreenMode::Graphics640x480);
    console.describe({ScreenPart::said("scene", "Obrazek: logo Ferox Software")});
    int titleColour = 12;
    for (int titleStep = 1; titleStep <= logoPasses; ++titleStep) {
        LogoPass pass(console, titleStep, titleColour);
        drawMakerLabel(pass);
        drawSoftwareLabel(pass);
        // A pass whose drawing or wait takes far longer than drawing does met a stall (a
        // terminal too small to draw in, a stopped program): the rest of the passes move on
        // with it, this one is shown for its time, and none comes at once.
        if (const Nanos drawing = console.now() - drawingFrom; drawing > logoStall) start += drawing;
        const Nanos due = start + titleStep * passNanos;
        console.delayUntil(due);
        if (const Nanos late = console.now() - due; late > logoStall) start += late;
        drawingFrom = console.now();
        // Four passes light red, two red, two light magenta, six magenta, two light magenta.
        switch (titleStep) {
            case 2: titleColour = 12; break;
            case 4: titleColour = 4; break;
            case 6: titleColour = 13; break;
            case 8: titleColour = 5; break;
            case 14: titleColour = 13; break;
            default: break;
        }
    }
}

void runTitleCredits(Console& console) {
    // The mode is in force already: the logo stays while the tunes are handed over.
    console.setScreenMode(ScreenMode::Graphics640x480);
    console.playMusic(openingTune);
    console.playMusic(secondTune);
    console.clearScreen();

    // In this mode colour 0 is the background; the text stays white.
    console.setScreenMode(ScreenMode::Graphics320x200);
    console.clearScreen();
    console.setColour(0);
    printAt(console, 12, 13, "PRESENTS...");
    console.pauseSeconds(3);

    console.clearScreen();
    console.setColour(0);
    printAt(console, 5, 10, "KLASICKOU TEXTOVKU...");
    console.pauseSeconds(2);

    console.setColour(0);
    printAt(console, 8, 10, "K R A L   Z A L D O R ");
    console.pauseSeconds(3);

    printAt(console, 20, 9, "Naprogramoval a vymyslel");
    printAt(console, 22, 15, titleAuthorLine);
    console.pauseSeconds(5);
}

namespace {

// Starts a turtle string at a point in a colour.
void outlineFrom(Console& console, int x, int y, int colour, const char* path) {
    console.setPixel(x, y, colour);
    console.drawTurtle(path);
}

void drawBush(Console& console) {
    for (int a = 1; a <= 60; a += 20) {
        for (int b = 1; b <= 40; b += 20) {
            for (int r = 1; r <= 15; ++r) {
                console.drawCircle(450 + a, 400, 10, 2);
                console.floodFill(450 + a, 400, 2);
                console.drawCircle(450 + a, 414, 13, 2);
                console.floodFill(450 + a, 415, 2);
                console.drawCircle(460 + b, 427, 10, 2);
                console.floodFill(460 + a / 2.0, 430, 2);
                console.setPixel(490, 422, 0);
                console.setPixel(472, 422, 0);
                console.drawCircle(460 + b, 383, 10, 2);
                console.floodFill(460 + b, 383, 2);
                console.drawCircle(475, 400, r, 2);
                console.drawCircle(470, 375, r / 1.5, 2);
                console.delay(bushPassSeconds);
            }
        }
    }
}

}  // namespace

void runTitleScene(Console& console) {
    console.setScreenMode(ScreenMode::Graphics640x480);
    console.setColour(3);
    printAt(console, 28, 50, titleMakerNotice);
    console.describe({ScreenPart::said("scene", "Obrazek: hrad krale Zaldora"),
                      ScreenPart::area("notice", 28, 1, 28, 80)});

    auto step = [&console] { console.delay(sceneStepSeconds); };

    // The left tower's outline and the gate.
    outlineFrom(console, 25, 90, 8, "c8d230g20d90r185c6u50");
    step();
    console.drawCircle(270, 380, 80, 6, 0, pi);
    step();
    outlineFrom(console, 350, 380, 6, "d50l160");
    step();
    console.floodFill(320, 370, 6);
    step();
    console.playMusic(thirdTune);

    // The middle block and the right-hand building; the first string starts in the text
    // colour and changes it at once.
    console.setPixel(350, 430);
    console.drawTurtle(
        "c8r155u120r110l25c15d120r25u120c8e10u40l120u60r120l10c15d60c8l25c15u60c8r35u100c12u10"
        "r10f10h100l100g100e10r10d10r20u10r20d10r20u10r20d10r20u10r20d10r20u10r20d10r20u10r20d10"
        "r20u10r20d10r20u10r10h100l80g100r10d10");
    step();
    console.drawTurtle(
        "c8d180l20u20l20d20l20u20l20d20l20u20l20d20l20u20l20d20l20u20l20d20l20u190e10u20l20d20"
        "l20u20l20d20l20u20l20d20l20u20l20d20f10");
    step();
    outlineFrom(console, 145, 150, 12,
                "r10d10r20u10r20d10r20u10r20d10r20u10r20d10r20u10r20d10r20u10r20d10r10c8u60c12u10"
                "l10e10h35l150g25");
    step();

    // The caps of the columns and the roof.
    console.fillBox(585, 315, 620, 310, 15);
    step();
    console.fillBox(585, 430, 620, 425, 15);
    step();
    console.fillBox(585, 205, 620, 200, 15);
    step();
    console.floodFill(550, 50, 12);
    step();

    // The trough on the tower's face.
    outlineFrom(console, 50, 250, 8, "l10d10f20r50e20u10l80c6u40e5r30f5d40");
    step();

    // Three barred windows.
    for (int k = 1; k <= 210; k += 70) {
        outlineFrom(console, 200 + k, 230, 6,
                    "u40r5u5l5u5l5d5l20u5l5d5l5d5r5d40l5d5r5d5r5u5r20d5r5u5r5u5l5");
        outlineFrom(console, 195 + k, 230, 6,
                    "l9u19c0u2c6u19r9d19l9c0d2c6r9d19l9c0l2c6l9u19c0u2c6u19r9d19l9c0d2c6r9d19");
        console.delay(sceneWindowSeconds);
    }

    // The twisted columns.
    for (int k = 1; k <= 110; k += 4) {
        console.drawLine(590, 430 - k, 615, 420 - k, 15);
        console.delay(sceneColumnLineSeconds);
    }
    for (int k = 1; k <= 50; k += 4) {
        console.drawLine(590, 260 - k, 615, 250 - k, 15);
        console.delay(sceneColumnLineSeconds);
    }

    // The rounded corners of the two openings.
    console.drawCircle(535, 230, 30, 8, 1.8, pi);
    step();
    console.drawCircle(535, 340, 30, 8, 1.8, pi);
    step();

    drawBush(console);
}

void runTitleSequence(Console& console) {
    runTitleLogo(console);
    runTitleCredits(console);
    runTitleScene(console);

    // Enter ends the sequence; any other key waits for one more, which is left for the
    // main menu.
    if (console.waitKey() == "\r") return;
    console.pauseSeconds(0);
}

}  // namespace zaldor
