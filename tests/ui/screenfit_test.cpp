// Every window fits the screen it opens on: the fitting rule against fake
// screens, and each window of the program opened on the small screen of
// the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/shell/frminsurance.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/shell/frmsave.h"
#include "ui/shell/frmsplash.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/frmbaction.h"

using namespace korvo;
using namespace korvo::test;

// Runs fittedGeometry on made-up screens with no window open and compares the whole rectangle. The
// frame of 4, 30, 4 and 4 pixels lies outside the geometry, so on the 800 x 600 screen a window
// that can shrink enough starts no nearer the corner than (4, 30) and is at most 792 x 566.
TEST(ScreenFit, AWindowShrinksToTheFreeAreaAndLandsWhollyOnIt) {
    const QMargins frame(4, 30, 4, 4);
    const QRect small(0, 0, 800, 600);
    // A second screen right of the first, with a panel along its top.
    const QRect right(1920, 28, 1024, 740);
    struct Case {
        const char* what;
        QRect wanted;
        QSize minimum;
        QRect available;
        QRect fitted;
    };
    // The expected values follow from the edges. Off the right and bottom, 800 - 4 - 300 gives x
    // 496 and 600 - 4 - 200 gives y 396. On the second screen, whose right edge is 1920 + 1024 =
    // 2944, a 600 wide window ends at 2944 - 4, so x is 2340, and y is 28 + 30 = 58.
    const Case cases[] = {
        {"fits already: untouched", {100, 80, 400, 300}, {0, 0}, small, {100, 80, 400, 300}},
        {"the charts window centred on 800 x 600",
         {-61, -26, 922, 653},
         {590, 450},
         small,
         {4, 30, 792, 566}},
        {"off the right and bottom edges",
         {700, 500, 300, 200},
         {0, 0},
         small,
         {496, 396, 300, 200}},
        {"above the top: the caption comes back",
         {200, -100, 300, 200},
         {0, 0},
         small,
         {200, 30, 300, 200}},
        {"larger than the screen even at its minimum: top-left kept on screen",
         {-50, -50, 900, 700},
         {850, 650},
         small,
         {4, 30, 850, 650}},
        {"on the second screen, under its panel and inside its right edge",
         {2500, 0, 600, 500},
         {0, 0},
         right,
         {2340, 58, 600, 500}},
        {"on the second screen, too wide",
         {1800, 100, 1200, 500},
         {300, 200},
         right,
         {1924, 100, 1016, 500}},
    };
    for (const Case& c : cases) {
        const QRect got = fittedGeometry(c.wanted, c.minimum, frame, c.available);
        EXPECT_EQ(got, c.fitted) << c.what;
        // The 8 and 34 are the frame's two widths and two heights added up. The 850 x 650 minimum
        // is more than the 792 x 566 left inside the frame, so that row skips the containment
        // check; its window cannot fit.
        if (c.minimum.width() <= c.available.width() - 8 &&
            c.minimum.height() <= c.available.height() - 34) {
            EXPECT_TRUE(c.available.contains(got.marginsAdded(frame))) << c.what;
        }
    }
}

namespace {

class OnASmallScreen : public ::testing::Test {
protected:
    OnASmallScreen() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        msgbox::log().clear();
    }

    // The window, shown, lies wholly on its screen's free area.
    static void expectOnScreen(QWidget* window) {
        // A failed ASSERT returns from this helper alone; the test goes on with its next window.
        ASSERT_TRUE(window);
        if (!window->isVisible()) window->show();
        // Lets pending show, layout and move events run, so that the geometry read below is the
        // settled one.
        QApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // frameGeometry counts the caption and borders; geometry() would miss a caption pushed off
        // the top.
        const QRect outer = window->frameGeometry();
        EXPECT_TRUE(screen.contains(outer))
            << window->objectName().toStdString() << " at " << outer.x() << "," << outer.y() << " "
            << outer.width() << "x" << outer.height();
        window->close();
    }

    // Members are built in this order and destroyed in reverse: w is constructed from state, so
    // state has to come before it and outlive it.
    DataFolder data;
    AppState state;
    FrmMain w;
};

}  // namespace

TEST_F(OnASmallScreen, EveryWindowOpensWhollyOnTheScreen) {
    // The offscreen platform's screen is 800 pixels wide, narrower than the
    // charts window's full size.
    ASSERT_LE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry()));

    // The charts window, 922 x 653 at its full size, shrinks to fit.
    w.findChild<QAction*>("mnuCharts")->trigger();
    auto* charts = w.findChild<FrmCharts*>();
    ASSERT_TRUE(charts);
    // A minimum near the full 922 x 653 would keep the window from shrinking, so the minimum is
    // checked apart from the final position.
    EXPECT_LT(charts->minimumWidth(), 800);
    EXPECT_LT(charts->minimumHeight(), 560);
    expectOnScreen(charts);
    expectOnScreen(new FrmHstats(EngineTestAccess::table(w.engine()), &w));
    expectOnScreen(new FrmCstats(EngineTestAccess::table(w.engine()), state.gs, &w));
    expectOnScreen(new FrmErrors(EngineTestAccess::table(w.engine()), &w));

    expectOnScreen(new FrmSplash);
    expectOnScreen(new FrmRules(state.gs, &w));
    expectOnScreen(new FrmOptions(w.engine(), state.gs, &w));
    expectOnScreen(new FrmPlayers(state, w.engine(), KORVO_RESOURCES, &w));
    expectOnScreen(new FrmSave(state, w.engine().table(), &w));
    expectOnScreen(new FrmStrategy(state, KORVO_RESOURCES, &w));
    expectOnScreen(new FrmDeviation("", 12, 10, &w));
    expectOnScreen(new FrmBaction(w.engine(), &w));
    expectOnScreen(new FrmInsurance(1, &w));
    expectOnScreen(new FrmSimulate(w.engine(), state.sim, &w));
}
