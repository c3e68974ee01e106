// Waits, sounds and the animation effects of the table, measured with a fake
// clock so that nothing here sleeps for real.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>

#include "core/settings/settings.h"
#include "ui/presentation/picanimation.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/sounds.h"
#include "ui/presentation/soundsynth.h"
#include "ui/presentation/transpic.h"
#include "ui/presentation/waiting.h"

using namespace korvo;

namespace {

// Time passes only when the code idles or sleeps; every call is counted.
class FakeClock : public WaitClock {
public:
    qint64 t = 1'000'000;
    int idles = 0;
    qint64 idled = 0;
    int sleeps = 0;
    qint64 slept = 0;
    std::function<void()> onIdle;
    std::function<void()> onSleep;

    qint64 now() override { return t; }
    void idle(qint64 ms) override {
        ++idles;
        idled += ms;
        t += ms;
        if (onIdle) onIdle();
    }
    void sleep(qint64 ms) override {
        ++sleeps;
        slept += ms;
        t += ms;
        if (onSleep) onSleep();
    }
    void wake() override {}
};

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override { setWaitClock(&clock); }
    void TearDown() override {
        setWaitClock(nullptr);
        setWaitAbort({});
    }
    FakeClock clock;
};

// A plain container in a colour no picture uses, to see through masks.
std::unique_ptr<QWidget> container(QSize size = QSize(400, 300)) {
    auto w = std::make_unique<QWidget>();
    w->resize(size);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(200, 30, 200));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

QImage grabAt(QWidget* w, QRect r) {
    return w->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// ---------------------------------------------------------------------------
// Waits

TEST_F(PresentationTest, WaitTenthsWaitsItsTimeAndNoneForNothing) {
    struct Case {
        double tenths;
        qint64 ms;
    };
    const std::vector<Case> cases = {{0, 0},     {-3, 0},    {std::nan(""), 0}, {2.5, 250},
                                     {10, 1000}, {0.001, 0}, {1, 100},          {13, 1300}};
    for (const Case& c : cases) {
        clock.idles = 0;
        const qint64 start = clock.t;
        EXPECT_TRUE(waitTenths(c.tenths)) << c.tenths;
        EXPECT_EQ(clock.t - start, c.ms) << c.tenths;
        if (c.ms == 0) {
            EXPECT_EQ(clock.idles, 0) << c.tenths << " handled events";
        } else {
            EXPECT_GT(clock.idles, 0) << c.tenths;
        }
    }
}

TEST_F(PresentationTest, AbortEndsWaitsAtOnce) {
    // Aborted while waiting: the pause ends at the next look, long before its time.
    const qint64 start = clock.t;
    setWaitAbort([&] { return clock.t - start >= 300; });
    EXPECT_FALSE(waitTenths(50));
    EXPECT_LT(clock.t - start, 300 + kSafetyPollMs + 1);

    // Already aborted: no event is handled at all.
    clock.idles = 0;
    EXPECT_FALSE(waitTenths(5));
    EXPECT_FALSE(waitUntil([] { return false; }));
    EXPECT_EQ(clock.idles, 0);
}

TEST_F(PresentationTest, WaitUntilReturnsWhenTheConditionHolds) {
    int looks = 0;
    clock.onIdle = [&] { ++looks; };
    EXPECT_TRUE(waitUntil([&] { return looks >= 3; }));
    EXPECT_EQ(clock.idles, 3);

    // A condition true from the start handles no events.
    clock.idles = 0;
    EXPECT_TRUE(waitUntil([] { return true; }));
    EXPECT_EQ(clock.idles, 0);

    // waitFor with a limit gives up when the time runs out.
    clock.idles = 0;
    EXPECT_FALSE(waitFor(250, [] { return false; }));
    EXPECT_GE(clock.idles, 3);
}

TEST(PresentationRealWait, EventsAreHandledInsidePausesAndWakesEndWaits) {
    // The real clock: a timer event fires inside a pause, before it ends.
    bool handled = false;
    QTimer::singleShot(5, [&] { handled = true; });
    EXPECT_TRUE(waitTenths(2));
    EXPECT_TRUE(handled);

    // A waitUntil woken by the change it waits for, with a nested pause
    // running inside it first (a command handled in the middle of a wait).
    bool done = false;
    bool innerFinished = false;
    QTimer::singleShot(0, [&] {
        waitTenths(0.3);
        innerFinished = true;
        done = true;
        wakeWaiters();
    });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(innerFinished);

    // An abort installed meanwhile ends a long pause at its next look.
    bool stop = false;
    setWaitAbort([&] { return stop; });
    QTimer::singleShot(0, [&] {
        stop = true;
        wakeWaiters();
    });
    EXPECT_FALSE(waitTenths(600));
    setWaitAbort({});
}

// ---------------------------------------------------------------------------
// Sounds

TEST_F(PresentationTest, SoundSwitchesDecideSoundAndPause) {
    GameSettings gs;
    struct Case {
        int16_t casino, action;
        int id;
        double pause;
        bool gated;  // the settings' switches apply
        bool heard;
        qint64 ms;
    };
    const std::vector<Case> cases = {
        {1, 1, 203, 1, true, true, 100},
        {0, 1, 203, 1, true, false, 0},  // deal goes on without its pause
        {0, 1, 201, 1, true, false, 0},
        {0, 1, 204, 1, true, false, 0},
        {0, 1, 205, 10, true, true, 1000},
        {1, 0, 205, 10, true, false, 0},  // bust without its second
        {1, 0, 215, 8, true, false, 0},
        {1, 0, 202, 2, true, true, 200},
        {1, 1, 211, 20, true, true, 2000},
        {0, 0, 200, 0, false, true, 0},  // the splash, whatever the settings
        {1, 1, 213, 2.5, true, true, 250},
    };
    for (const Case& c : cases) {
        gs.casinoSounds = c.casino;
        gs.actionSounds = c.action;
        soundLog().clear();
        const qint64 start = clock.t;
        EXPECT_TRUE(playSound(c.id, c.pause, c.gated ? &gs : nullptr)) << c.id;
        EXPECT_EQ(soundLog().size(), c.heard ? 1 : 0) << c.id;
        if (c.heard) {
            EXPECT_EQ(currentSound(), c.id);
        }
        EXPECT_EQ(clock.t - start, c.ms)
            << c.id << " casino " << c.casino << " action " << c.action;
    }
}

TEST_F(PresentationTest, OneSoundAtATimeAndZeroStops) {
    GameSettings gs;
    soundLog().clear();
    playSound(212, 0, &gs);  // the long exit tune
    playSound(203, 0, &gs);  // cuts it off
    EXPECT_EQ(currentSound(), 203);
    const qint64 start = clock.t;
    EXPECT_TRUE(playSound(0, 5, &gs));  // stops at once, no pause
    EXPECT_EQ(clock.t, start);
    EXPECT_EQ(currentSound(), 0);
    EXPECT_EQ(soundLog(), (QList<int>{212, 203, 0}));
    // With casino sounds off the exit tune, an action sound, still plays.
    gs.casinoSounds = 0;
    playSound(212, 0, &gs);
    EXPECT_EQ(currentSound(), 212);
    stopSound();
}

// A machine without an audio output: the outputs are looked up once, every
// sound is then skipped quietly, and the game goes on with its pauses.
TEST_F(PresentationTest, WithoutASoundDeviceTheOutputsAreLookedUpOnceAndTheGameGoesOn) {
    int lookups = 0;
    setSoundDeviceProbe([&] {
        ++lookups;
        return false;
    });
    GameSettings gs;
    soundLog().clear();
    preloadSounds();
    const qint64 start = clock.t;
    for (int id : {203, 204, 203, 205, 211}) EXPECT_TRUE(playSound(id, 1, &gs)) << id;
    EXPECT_EQ(clock.t - start, 500);
    EXPECT_EQ(soundLog(), (QList<int>{203, 204, 203, 205, 211}));
    EXPECT_FALSE(soundDeviceAvailable());
    EXPECT_EQ(lookups, 1);

    // A new look-up is asked once more, and only once.
    setSoundDeviceProbe([&] {
        ++lookups;
        return true;
    });
    EXPECT_TRUE(soundDeviceAvailable());
    EXPECT_TRUE(soundDeviceAvailable());
    EXPECT_EQ(lookups, 2);
    setSoundDeviceProbe({});
    stopSound();
}

TEST(PresentationSounds, EverySoundIsAWaveFileOfItsLength) {
    for (int id = kFirstSound; id <= kLastSound; ++id) {
        const QByteArray wav = synthesizeSound(id);
        ASSERT_GT(wav.size(), 44) << id;
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        auto u16 = [&](int at) {
            return static_cast<quint16>(static_cast<uchar>(wav[at]) |
                                        static_cast<uchar>(wav[at + 1]) << 8);
        };
        auto u32 = [&](int at) {
            return static_cast<quint32>(u16(at)) | static_cast<quint32>(u16(at + 2)) << 16;
        };
        EXPECT_EQ(u16(20), 1) << id << " PCM";
        EXPECT_EQ(u16(22), 1) << id << " mono";
        EXPECT_EQ(u32(24), static_cast<quint32>(kSoundRate)) << id;
        EXPECT_EQ(u16(34), 16) << id;
        EXPECT_EQ(u32(4), static_cast<quint32>(wav.size() - 8)) << id;
        EXPECT_EQ(u32(40), static_cast<quint32>(wav.size() - 44)) << id;
        const double seconds = (wav.size() - 44) / 2.0 / kSoundRate;
        EXPECT_NEAR(seconds, soundSeconds(id), 0.01) << id;
        // Loud enough to hear, never clipped, and the same every time.
        int peak = 0;
        for (int i = 44; i + 1 < wav.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<qint16>(u16(i)))));
        EXPECT_GT(peak, 15000) << id;
        EXPECT_LT(peak, 32767) << id;
        EXPECT_EQ(synthesizeSound(id), wav) << id;
    }
    EXPECT_TRUE(synthesizeSound(199).isEmpty());
    EXPECT_TRUE(synthesizeSound(216).isEmpty());
    EXPECT_NEAR(soundSeconds(212), 10.4, 1e-9);
}

// ---------------------------------------------------------------------------
// transpic

TEST_F(PresentationTest, TranspicShowsTheTableThroughItsMaskColour) {
    auto table = container();
    Transpic pic(table.get());
    pic.setMaskColor(kHandMaskColor);
    pic.setPicture(pointerPicture(1));
    EXPECT_EQ(pic.size(), QSize(37, 75));
    pic.move(50, 40);
    pic.show();
    table->show();
    const QImage shot = grabAt(table.get(), pic.geometry());
    EXPECT_EQ(shot.pixelColor(0, 74), QColor(200, 30, 200)) << "mask colour is see-through";
    EXPECT_NE(shot.pixelColor(17, 65), QColor(200, 30, 200)) << "the finger shows";
    // The mouse goes through the mask too: the control's region leaves out
    // the corner but holds the finger.
    EXPECT_FALSE(pic.mask().contains(QPoint(0, 74)));
    EXPECT_TRUE(pic.mask().contains(QPoint(17, 65)));
}

TEST_F(PresentationTest, FirstFfmoveOnlyTakesNoteSecondMoves) {
    auto table = container();
    Transpic hand(table.get());
    hand.setMaskColor(kHandMaskColor);
    hand.setPicture(pointerPicture(1));
    hand.move(300, 0);
    hand.hide();
    table->show();
    struct Step {
        QPoint to, expected;
    };
    const std::vector<Step> steps = {{{324, 0}, {300, 0}},  // first call: no move, but shown
                                     {{369, 13}, {369, 13}},
                                     {{550, 66}, {550, 66}}};
    for (const Step& s : steps) {
        hand.ffmove(s.to.x(), s.to.y());
        EXPECT_EQ(hand.pos(), s.expected);
        EXPECT_TRUE(hand.isVisible());
    }
    EXPECT_TRUE(hand.backgroundSaved());
    // Moving leaves no trace where the control was.
    const QImage old = grabAt(table.get(), QRect(369, 13, 37, 75));
    for (int y = 0; y < old.height(); ++y)
        for (int x = 0; x < old.width(); ++x)
            ASSERT_EQ(old.pixelColor(x, y), QColor(200, 30, 200)) << x << "," << y;
    EXPECT_EQ(clock.idles, 0);
}

TEST_F(PresentationTest, DissolveEndsComplete) {
    auto table = container(QSize(633, 454));
    table->show();
    Transpic tutor(table.get());
    tutor.setMaskColor(kTutorMaskColor);
    tutor.setPicture(tutorPicture(1));
    tutor.move(74, 200);
    tutor.hide();
    const QRect place(74, 200, 150, 150);
    const QImage background = grabAt(table.get(), place);
    tutor.show();
    const QImage full = grabAt(table.get(), place);
    tutor.hide();
    ASSERT_NE(full, background);

    struct Case {
        int type, size;
        double rate;
        qint64 ms;       // how long it blocks
        QImage* result;  // what shows at the end
    };
    const std::vector<Case> cases = {
        {1, 3, 0.75, 750, nullptr},  // the tutor's dissolve
        {1, 0, 0.75, 750, nullptr},  // block size 0 works as 1
        {1, 3, -2, 1000, nullptr},   // a negative rate takes a second
        {1, 3, 0, 0, nullptr},       // no time at all: still complete
        {0, 3, 0.75, 750, nullptr},  // dissolving out
    };
    for (const Case& c : cases) {
        const qint64 start = clock.t;
        clock.idles = 0;
        tutor.Dissolve(c.type, c.size, c.rate);
        EXPECT_EQ(clock.t - start, c.ms) << c.type << "/" << c.size << "/" << c.rate;
        EXPECT_EQ(clock.idles, 0) << "an effect handles no events";
        EXPECT_TRUE(tutor.isVisible());
        EXPECT_EQ(grabAt(table.get(), place), c.type == 1 ? full : background)
            << c.type << "/" << c.size << "/" << c.rate;
        tutor.hide();
    }

    // Block size 0 copies the same number of blocks as 1; bigger blocks fewer.
    tutor.Dissolve(1, 0, 0.75);
    const int zero = tutor.lastBlockCount();
    tutor.Dissolve(1, 1, 0.75);
    EXPECT_EQ(tutor.lastBlockCount(), zero);
    tutor.Dissolve(1, 3, 0.75);
    EXPECT_LT(tutor.lastBlockCount(), zero);

    // A machine so slow that the whole time passes in one frame: the picture
    // is complete all the same.
    clock.onSleep = [&] { clock.t += 5000; };
    tutor.Dissolve(1, 3, 0.75);
    EXPECT_EQ(tutor.lastBlockCount(), 0);
    EXPECT_EQ(grabAt(table.get(), place), full);
    clock.onSleep = nullptr;

    // Another dType only takes the control off the screen.
    tutor.Dissolve(7, 3, 0.75);
    EXPECT_FALSE(tutor.isVisible());
}

TEST_F(PresentationTest, WipeStepsAndDirections) {
    auto table = container(QSize(300, 300));
    table->show();
    Transpic hand(table.get());
    hand.setMaskColor(kHandMaskColor);
    hand.setPicture(pointerPicture(1));  // 37 x 75: hw 18 (18.5 to even), hh 38 (37.5 to even)
    hand.move(20, 20);
    hand.hide();
    const QImage background = grabAt(table.get(), hand.geometry());
    hand.show();
    const QImage full = grabAt(table.get(), hand.geometry());
    struct Case {
        int direction;
        int steps;
    };
    const std::vector<Case> cases = {{1, 38}, {2, 38}, {3, 76}, {4, 76}, {5, 39}, {0, 0}, {6, 0}};
    for (const Case& c : cases) {
        const qint64 start = clock.t;
        clock.sleeps = 0;
        hand.Wipe(c.direction, 2);
        EXPECT_EQ(clock.sleeps, c.steps) << c.direction;
        EXPECT_EQ(clock.t - start, 2 * c.steps) << c.direction;
        EXPECT_TRUE(hand.isVisible());
        EXPECT_EQ(grabAt(table.get(), hand.geometry()), c.steps ? background : full) << c.direction;
        hand.Refresh();
    }
}

// ---------------------------------------------------------------------------
// animatePicture

TEST_F(PresentationTest, AnimatePictureStepsAndLeavesNothingBehind) {
    auto window = std::make_unique<QLabel>();
    window->setPixmap(tablePicture(1));
    window->resize(633, 454);
    window->show();
    const QImage before = window->grab().toImage();
    const QPixmap chip = dealerHandPicture(3, 1);

    // While the hand is shown at its third place (280, 10) it is really
    // drawn there: the chip in its hand covers the table, the mask colour
    // beside the chip lets the table show.
    int sleeps = 0;
    clock.onSleep = [&] {
        if (++sleeps != 3) return;
        const QImage now = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage was = before.convertToFormat(QImage::Format_RGB32);
        EXPECT_NE(now.pixel(280 + 21, 10 + 88), was.pixel(280 + 21, 10 + 88)) << "chip not drawn";
        EXPECT_EQ(now.pixel(280 + 1, 10 + 88), was.pixel(280 + 1, 10 + 88)) << "mask colour drawn";
    };
    // From the house to the chip 10 steps of 50 ms: the first place is the
    // house, the target itself is not drawn.
    const QList<QPoint> drawn = animatePicture(window.get(), chip, 320, -90, 120, 410, 10, 50);
    QList<QPoint> expected;
    for (int i = 0; i < 10; ++i) expected.append(QPoint(320 - 20 * i, -90 + 50 * i));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(drawn.last(), QPoint(140, 360));
    EXPECT_EQ(clock.slept, 500);
    EXPECT_EQ(clock.idles, 0);
    EXPECT_EQ(window->grab().toImage(), before);
    EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty()) << "the moving picture is gone";
    clock.onSleep = nullptr;

    // Steps are rounded half to even: 2.5 -> 2 and -7.5 -> -8.
    EXPECT_EQ(animatePicture(window.get(), chip, 0, 0, -5, 15, 2, 0),
              (QList<QPoint>{{0, 0}, {-2, 8}}));
    // Nothing to do: no steps, no picture, no window.
    clock.slept = 0;
    EXPECT_TRUE(animatePicture(window.get(), chip, 0, 0, 100, 100, 0, 50).isEmpty());
    EXPECT_TRUE(animatePicture(window.get(), chip, 0, 0, 100, 100, -3, 50).isEmpty());
    EXPECT_TRUE(animatePicture(window.get(), QPixmap(), 0, 0, 100, 100, 5, 50).isEmpty());
    EXPECT_TRUE(animatePicture(nullptr, chip, 0, 0, 100, 100, 5, 50).isEmpty());
    EXPECT_EQ(clock.slept, 0);
    EXPECT_EQ(window->grab().toImage(), before);
}
