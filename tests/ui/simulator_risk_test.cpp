// The simulator's risk figures as the player meets them: the charts
// window's page of the risk of ruin and the ramps after a run of the real
// library, and the window's figures against korvosim's for the same run.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolTip>
#include <fstream>

#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/shell/frmmain.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/simulator/riskchartsview.h"
#include "ui/stats/frmcharts.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// The runner appends these two to the options file and the korvosim command line passes them too,
// so both programs play the same rounds. A change to either value has to reach both places, which
// is why they are shared constants.
constexpr uint64_t kSeed = 20240601;
constexpr int kWorkers = 2;

using SimStart = void (*)(int32_t (*)(int32_t), int32_t, int32_t);

// The real library, with the seed and workers added to the options the
// window writes, so that korvosim can play the very same run.
void seededLibrary() {
    // A function-local static, so the library is loaded once per process, at the first test's
    // setup, and the lambda below can use the pointer without capturing it. The handle is not
    // closed, which keeps the pointer valid for later tests.
    static SimStart start = [] {
        // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a run, and
        // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
        void* handle = dlopen(KORVOSIM_PATH, RTLD_NOW | RTLD_LOCAL);
        return handle ? reinterpret_cast<SimStart>(dlsym(handle, "SIMSTART")) : nullptr;
    }();
    // A fatal assertion returns from this helper alone, so the runner is not replaced when the
    // library is missing. As the fixture's constructor makes the call, googletest then skips the
    // test body.
    ASSERT_NE(start, nullptr) << KORVOSIM_PATH;
    FrmSimulate::setRunner([](int32_t (*progress)(int32_t), int32_t hands, int32_t fast) {
        // Opened to append, so the window's own options stay in front. The stream is a temporary:
        // it is flushed and closed at the end of this statement, before start is called. Binary
        // mode keeps the \r\n endings as written.
        std::ofstream(kSimOptionsFile, std::ios::binary | std::ios::app)
            << "\"Seed\"," << kSeed << "\r\n\"Workers\"," << kWorkers << "\r\n";
        start(progress, hands, fast);
    });
}

class SimulatorRisk : public ::testing::Test {
protected:
    SimulatorRisk() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        // Cleared after the window has started, so the later checks for an empty log cover what
        // the test itself brings about.
        msgbox::log().clear();
        seededLibrary();
    }
    // The runner is static and would outlive the test. This body runs before the members are
    // destroyed, so the runner is reset while the main window still exists.
    ~SimulatorRisk() override { FrmSimulate::setRunner({}); }
    // Opens the simulator with the shipped seats and runs `hands`.
    FrmSimulate* run(const QString& hands) {
        FrmSimulate* sim = openSimulator(w.engine(), state.sim, &w, [] {});
        sim->cboHands->setEditText(hands);
        // The spy is made before the click, so a run that finishes during the click is not missed.
        QSignalSpy done(sim, &FrmSimulate::runFinished);
        sim->cmdRun->click();
        // Waiting is for a run still in progress. If the signal had already come, wait() would
        // look for another one and fail after its 60 seconds.
        if (sim->running()) {
            EXPECT_TRUE(done.wait(60000));
        }
        EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
        return sim;
    }
    // Writes the picture to the test's temporary folder, which also checks that the widget can be
    // drawn, and copies it to the folder named by KORVO_SHOTS when that variable is set.
    void saveShot(QWidget* widget, const QString& name) {
        const QString path = QDir(data.tmp.path()).filePath(name);
        EXPECT_TRUE(widget->grab().save(path));
        if (const char* shots = std::getenv("KORVO_SHOTS"))
            QFile::copy(path, QDir(QString::fromLocal8Bit(shots)).filePath(name));
    }
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The window is constructed from state, so state has to come before it and outlive
    // it.
    DataFolder data;
    AppState state;
    FrmMain w;
};

// Counts the visible legend entries whose label contains the text. Callers expect exactly 1, so a
// missing, hidden or duplicated entry fails alike.
int legendNames(QChart* chart, const QString& part) {
    int n = 0;
    for (QLegendMarker* m : chart->legend()->markers())
        if (m->isVisible() && m->label().contains(part)) ++n;
    return n;
}

}  // namespace

TEST_F(SimulatorRisk, TheChartsWindowShowsTheRiskOfRuinAndTheRampsAfterARun) {
    FrmSimulate* sim = run(QStringLiteral("2,000,000"));
    sim->cmdCharts->click();
    auto* charts = sim->findChild<FrmCharts*>();
    ASSERT_NE(charts, nullptr);
    const std::vector<SeatRisk> risk = sim->risk();
    ASSERT_FALSE(risk.empty());
    const int seat = risk[0].seat;
    // The page is put on the seat of risk[0], since the figures below are compared with that
    // entry.
    charts->choosePlayer(seat);
    // Fatal, because the optional is dereferenced from here on.
    ASSERT_TRUE(charts->shown().risk);
    EXPECT_TRUE(charts->tabCharts->isTabEnabled(1));
    charts->tabCharts->setCurrentIndex(1);

    // The curve, its band, the 13.5% bankroll and the seat's own, marked.
    const RuinChart& ruin = charts->shown().risk->ruin;
    QChart* r = charts->pgRisk->chtRuin->chart();
    // Whether the seat wins depends on the simulated result, so both outcomes are accepted:
    // without a curve the title has to carry the reason, HTML-escaped, and with one the legend is
    // checked.
    if (ruin.curve.empty()) {
        EXPECT_TRUE(r->title().contains(QString::fromStdString(ruin.reason).toHtmlEscaped()));
    } else {
        EXPECT_NEAR(ruin.bankroll13_5, *risk[0].bankroll13_5.value, 1e-9);
        EXPECT_EQ(legendNames(r, QStringLiteral("Risk of ruin")), 1);
        EXPECT_EQ(legendNames(r, QStringLiteral("95% band")), 1);
        EXPECT_EQ(legendNames(r, QStringLiteral("13.5% at ") +
                                     QString::fromStdString(dollarsText(ruin.bankroll13_5, 0))),
                  1);
        EXPECT_EQ(legendNames(r, QStringLiteral("The seat's bankroll, ") +
                                     QString::fromStdString(dollarsText(risk[0].bankroll, 0))),
                  1);
    }
    // The seat's ramp and the best one, step by step, with the advantage.
    const RampChart& ramp = charts->shown().risk->ramp;
    QChart* k = charts->pgRisk->chtRamp->chart();
    EXPECT_EQ(legendNames(k, QStringLiteral("The seat's ramp")), 1);
    if (risk[0].bestRamp) {
        EXPECT_EQ(legendNames(k, QStringLiteral("The best ramp")), 1);
        EXPECT_FALSE(ramp.kelly.empty());
    }
    // The series is found by its name, and a step line has two points for each count: a ramp of 10
    // entries gives 20 points.
    for (QAbstractSeries* s : k->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() == "The seat's ramp") {
            EXPECT_EQ(line->count(), 2 * static_cast<int>(ramp.seat.size()));
        }
    saveShot(charts, QStringLiteral("charts-risk.png"));
    charts->tabCharts->setCurrentIndex(0);
    saveShot(charts, QStringLiteral("charts-ranges.png"));
    charts->cmdOK->click();
}

TEST_F(SimulatorRisk, ASeatThatLosesHasNoCurveAndTheChartSaysWhy) {
    // Bet flat, the shipped game loses about 0.8% a hand.
    state.gs.countBet = {0, 0, 0, 0};
    // The flat bets are set before this call because the simulator window is opened and run inside
    // it.
    FrmSimulate* sim = run(QStringLiteral("1,000,000"));
    sim->cmdCharts->click();
    auto* charts = sim->findChild<FrmCharts*>();
    ASSERT_NE(charts, nullptr);
    ASSERT_TRUE(charts->shown().risk);
    const RuinChart& ruin = charts->shown().risk->ruin;
    EXPECT_TRUE(ruin.curve.empty());
    QChart* r = charts->pgRisk->chtRuin->chart();
    // With no curve nothing may be left on the chart, neither a band nor a bankroll mark, and an
    // empty legend is hidden.
    EXPECT_TRUE(r->series().isEmpty());
    EXPECT_FALSE(r->legend()->isVisible());
    EXPECT_TRUE(r->title().contains("No curve: no bankroll is enough: the game does not win"))
        << r->title().toStdString();
    // The ramps are still drawn: one unit at every count.
    for (const auto& [count, units] : charts->shown().risk->ramp.seat) EXPECT_EQ(units, 1) << count;
    charts->tabCharts->setCurrentIndex(1);
    saveShot(charts, QStringLiteral("charts-risk-flat.png"));
    charts->cmdOK->click();
}

TEST_F(SimulatorRisk, WithoutASimulationTheRiskPageSaysWhenItWillHaveSomething) {
    // Opened from the main window's menu instead of from a simulator, so there are no risk figures
    // to hand over and the dialog is looked up under the main window.
    w.findChild<QAction*>("mnuCharts")->trigger();
    auto* charts = w.findChild<FrmCharts*>();
    ASSERT_NE(charts, nullptr);
    EXPECT_FALSE(charts->shown().risk);
    EXPECT_FALSE(charts->tabCharts->isTabEnabled(1));
    EXPECT_TRUE(charts->tabCharts->tabToolTip(1).contains("After a simulation"));
    EXPECT_TRUE(charts->pgRisk->chtRuin->chart()->series().isEmpty());
    charts->cmdOK->click();
}

namespace {

std::optional<double> number(const QJsonValue& v) {
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Reads a ramp from korvosim's JSON rows into the window's type, so that the two can be compared
// with == and written by the same rampText.
BetRamp rampOf(const QJsonValue& v) {
    BetRamp r;
    const QJsonArray rows = v.toArray();
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The loop below is therefore bounded by both sizes, and a short array is reported
    // without being read past its end.
    EXPECT_EQ(rows.size(), kRampRows);
    for (int i = 0; i < kRampRows && i < rows.size(); ++i) {
        r.limit[static_cast<size_t>(i)] = rows[i].toObject()["count"].toInt();
        r.units[static_cast<size_t>(i)] = rows[i].toObject()["units"].toInt();
    }
    return r;
}

// "1,234" of a whole number.
std::string grouped(double v) {
    // The cast drops any fraction. The callers pass counts of trips, which are whole and not
    // negative.
    std::string digits = std::to_string(static_cast<long long>(v)), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three, except at the start. For
        // 12345 that is at i = 2, with 5 - 2 = 3 left, giving "12,345"; for 123 the only candidate
        // is i = 0, so none is added.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string twoPlaces(double v) {
    // QString::number writes a decimal point whatever the locale, so the text does not change with
    // the machine's settings.
    return QString::number(v, 'f', 2).toStdString();
}

}  // namespace

TEST_F(SimulatorRisk, TheWindowAndKorvosimGiveTheSameFiguresForTheSameRun) {
    // Settings away from the defaults, the same in both.
    FrmSimulate* sim = openSimulator(w.engine(), state.sim, &w, [] {});
    // These have to agree with the arguments given to korvosim below. The forms differ: the window
    // takes "2%" and "400,000", the command line "2" and "400000".
    sim->txtRoundsPerHour->setText("80");
    sim->txtTripHours->setText("5");
    sim->txtTargetRisk->setText("2%");
    sim->cboHands->setEditText("400,000");
    QSignalSpy done(sim, &FrmSimulate::runFinished);
    sim->cmdRun->click();
    if (sim->running()) {
        ASSERT_TRUE(done.wait(60000));
    }
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    const std::vector<SeatRisk> risk = sim->risk();
    ASSERT_FALSE(risk.empty());

    // korvosim on the very inputs the window wrote for its run.
    QProcess p;
    // The paths are made absolute from the current folder, where the window's run left its rules
    // and table files. They have to be read before another run replaces them.
    p.start(QStringLiteral(KORVOSIM_EXE),
            {"--rul", QDir::current().filePath("sim.rul"), "--stg",
             QDir::current().filePath(kSimTableFile), "--hands", "400000", "--seed",
             QString::number(kSeed), "--workers", QString::number(kWorkers), "--rounds-per-hour",
             "80", "--trip-hours", "5", "--target-risk", "2", "--json"});
    // Also false when the program could not be started, so the exit code is looked at only after a
    // real finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QJsonParseError error;
    // A parse failure gives an empty object here, and the next line stops the test before that is
    // taken for missing figures.
    const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(out["seed"].toDouble(), static_cast<double>(kSeed));
    const QJsonArray seats = out["seats"].toArray();
    // Seats are paired by position below, so the counts must match first; the seat number is then
    // compared for each pair.
    ASSERT_EQ(seats.size(), static_cast<int>(risk.size()));

    const QString panel = sim->lblPrecision->text();
    for (size_t i = 0; i < risk.size(); ++i) {
        const SeatRisk& r = risk[i];
        const QJsonObject s = seats[static_cast<int>(i)].toObject();
        SCOPED_TRACE(r.seat);
        EXPECT_EQ(s["seat"].toInt(), r.seat);
        // The numbers: the JSON's shortest form reads back to the same double.
        const std::pair<const char*, std::optional<double>> figures[] = {
            {"value", r.value.value},
            {"value_se", r.value.error},
            {"win_per_round", r.winPerRound.value},
            {"win_per_round_se", r.winPerRound.error},
            {"sd_per_round", r.sdPerRound.value},
            {"n0", r.n0.value},
            {"di", r.di.value},
            {"score", r.score.value},
            {"flat_edge", r.flatEdge.value},
            {"flat_edge_se", r.flatEdge.error},
            {"bankroll", r.bankroll},
            {"risk_of_ruin", r.riskOfRuin.value},
            {"bankroll_5pct", r.bankroll5.value},
            {"bankroll_13_5pct", r.bankroll13_5.value},
            {"bankroll_target", r.bankrollTarget.value},
            {"win_per_hour", r.winPerHour.value},
            {"sd_per_hour", r.sdPerHour.value},
            {"trip_risk", r.tripRisk.value},
            {"trip_risk_continuous", r.tripRiskContinuous.value},
        };
        // Compared without a tolerance, because the same run must give identical doubles. Presence
        // is checked first and fatally, so neither optional is dereferenced empty; a figure that
        // both sides leave out counts as agreement.
        for (const auto& [key, mine] : figures) {
            const std::optional<double> theirs = number(s[QLatin1String(key)]);
            ASSERT_EQ(mine.has_value(), theirs.has_value()) << key;
            if (mine) {
                EXPECT_EQ(*mine, *theirs) << key;
            }
        }
        EXPECT_EQ(s["rounds_per_hour"].toInt(), 80);
        EXPECT_EQ(s["trip_hours"].toDouble(), 5);
        EXPECT_EQ(s["target_risk"].toDouble(), 0.02);
        const QJsonObject trips = s["ruin_simulated"].toObject();
        EXPECT_EQ(trips["trips"].toDouble(), static_cast<double>(r.trips));
        // 80 rounds an hour for 5 hours make 400 rounds a trip.
        EXPECT_EQ(trips["rounds_per_trip"].toInt(), 400);
        EXPECT_EQ(trips["broke"].toDouble(), static_cast<double>(r.tripsBroke));
        // Both sides are optionals, so two absent values are equal and an absent one differs from
        // 0.
        EXPECT_EQ(number(trips["fraction"]), r.ruinSimulated.value);
        EXPECT_EQ(number(trips["se"]), r.ruinSimulated.error);
        EXPECT_EQ(rampOf(s["ramp"]), r.ramp);
        ASSERT_EQ(s["best_ramp"].isNull(), !r.bestRamp);
        if (r.bestRamp) {
            EXPECT_EQ(rampOf(s["best_ramp"]), *r.bestRamp);
        }

        // And as the player reads them: korvosim's numbers, written as the
        // panel writes them, are the panel's.
        const auto money = [&](const char* key) { return dollarsText(s[key].toDouble(), 2); };
        const auto money0 = [&](const char* key) { return dollarsText(s[key].toDouble(), 0); };
        const auto percent = [&](double v) { return percentText(v, 2); };
        std::vector<std::string> lines = {
            "Strategy value " + percentTwoDecimals(s["value"].toDouble()),
            "Win per round " + money("win_per_round") + " \xC2\xB1 " + money("win_per_round_se"),
            "Win per hour " + money("win_per_hour") + " at 80 rounds an hour",
            "SD per hour " + money("sd_per_hour"),
            "DI " + twoPlaces(s["di"].toDouble()),
            "Seat's ramp " + rampText(rampOf(s["ramp"])),
            "Flat-bet baseline " + percent(s["flat_edge"].toDouble()) + " \xC2\xB1 " +
                percent(s["flat_edge_se"].toDouble()),
        };
        if (number(s["score"])) lines.push_back("SCORE " + twoPlaces(s["score"].toDouble()));
        // One figure decides for four lines: the 5% bankroll stands for the risk of ruin and the
        // other two bankrolls as well.
        if (number(s["bankroll_5pct"])) {
            lines.push_back("Risk of ruin of " + money0("bankroll") + " " +
                            percent(s["risk_of_ruin"].toDouble()));
            lines.push_back("Bankroll for 5% risk " + money0("bankroll_5pct"));
            lines.push_back("Bankroll for 13.5% risk " + money0("bankroll_13_5pct"));
            lines.push_back("Bankroll for 2.0% risk " + money0("bankroll_target"));
        }
        lines.push_back("Risk within 5 hours " + percent(s["trip_risk"].toDouble()));
        if (number(trips["fraction"]))
            lines.push_back("Ruin simulated " + percent(trips["fraction"].toDouble()) +
                            " \xC2\xB1 " + percent(trips["se"].toDouble()) + " (" +
                            grouped(trips["broke"].toDouble()) + " of " +
                            grouped(trips["trips"].toDouble()) + " trips of 400 rounds)");
        if (r.bestRamp) lines.push_back("Best ramp " + rampText(rampOf(s["best_ramp"])));
        for (const std::string& line : lines)
            EXPECT_TRUE(panel.contains(QString::fromStdString(line).toHtmlEscaped()))
                << line << "\n"
                << panel.toStdString();
        // Resting on the trip risk tells the plain formula's figure.
        const QString tripLine =
            QString::fromStdString("Risk within 5 hours " + percent(s["trip_risk"].toDouble()));
        const qsizetype at = panel.indexOf(tripLine);
        // Searches backwards from the trip line for the nearest link that opens before it, which
        // is the one belonging to that line.
        const qsizetype link = panel.lastIndexOf(QLatin1String("href='why:"), at);
        ASSERT_TRUE(at >= 0 && link >= 0) << panel.toStdString();
        // The text href=' is 6 characters long, so the value starts at link + 6 and runs to the
        // closing quote. With link at 100 and the quote at 115, it is the 9 characters from 106.
        const QString href = panel.mid(link + 6, panel.indexOf('\'', link + 6) - link - 6);
        // Emitting the label's own signal takes the place of moving the mouse, so the test does
        // not depend on where the line is laid out.
        Q_EMIT sim->lblPrecision->linkHovered(href);
        EXPECT_TRUE(QToolTip::text().startsWith(QString::fromStdString(
            percent(s["trip_risk_continuous"].toDouble()) + " by the plain formula")))
            << href.toStdString() << ": " << QToolTip::text().toStdString();
        // Dismissed so that this seat's tip does not stay up for the next one.
        QToolTip::hideText();
    }
}
