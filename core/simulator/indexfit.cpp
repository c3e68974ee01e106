// The index read from a tally (a weighted fit of the gain against the
// count near its crossing of zero) and the checks before a request runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/simulator/indexgen.h"

namespace korvo {

namespace {

// Counts with fewer decisions are shown but left out of the fit.
constexpr int64_t kMinFitDecisions = 10;
// The line near the crossing takes this many counts on either side.
constexpr double kLocalHalfWidth = 8;
// Narrower windows for a parabola at the crossing, where a wider one misfits.
constexpr double kNarrowerHalfWidths[] = {6, 4, 3, 2};

// A count's mean difference and the variance of one difference, in half
// bets, with the fit's weight.
struct FitPoint {
    int count = 0;
    double mean = 0, weight = 0;
};

// A weighted straight line y = a + b (c - centre) with the variances of a
// and b (a and b are uncorrelated about the weighted centre).
struct Line {
    int points = 0;
    double centre = 0, a = 0, b = 0, varA = 0, varB = 0;
    double misfit = 0;  // the reduced chi-square
    double crossing() const { return centre - a / b; }
};

Line fitLine(const std::vector<FitPoint>& pts, double lo, double hi) {
    Line l;
    double sw = 0, swc = 0, swy = 0;
    for (const FitPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            ++l.points;
            sw += p.weight;
            swc += p.weight * p.count;
            swy += p.weight * p.mean;
        }
    if (l.points < 3 || sw <= 0) return l;
    l.centre = swc / sw;
    l.a = swy / sw;
    double sxx = 0, sxy = 0;
    for (const FitPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            const double d = p.count - l.centre;
            sxx += p.weight * d * d;
            sxy += p.weight * d * (p.mean - l.a);
        }
    if (sxx <= 0) return l;
    l.b = sxy / sxx;
    // A curve that bends within the window scatters more than the errors
    // say: the variances grow by the reduced chi-square when above 1.
    double chi2 = 0;
    for (const FitPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            const double r = p.mean - l.a - l.b * (p.count - l.centre);
            chi2 += p.weight * r * r;
        }
    l.misfit = l.points > 2 ? chi2 / (l.points - 2) : 0;
    const double scale = std::max(1.0, l.misfit);
    l.varA = scale / sw;
    l.varB = scale / sxx;
    return l;
}

// A line as a gain curve: a and b are uncorrelated about the centre.
GainCurve curveOf(const Line& l) {
    GainCurve c;
    c.origin = l.centre;
    c.k = {l.a, l.b, 0};
    c.cov[0][0] = l.varA;
    c.cov[1][1] = l.varB;
    return c;
}

// A crossing of zero and its standard error, with the fit's reduced
// chi-square and degrees of freedom, and the curve it crosses on.
struct Crossing {
    double at = 0, se = 0;
    bool rising = true;
    double misfit = 0;
    int df = 0;
    GainCurve curve;
    // Whether the points scatter about the fit far more than their errors
    // allow (by three standard deviations of the chi-square): the curve
    // bends within the window more than the fit can follow.
    bool misfits() const { return df > 0 && misfit > 1 + 3 * std::sqrt(2.0 / df); }
};

// The crossing of a weighted parabola g = a + b d + c d^2 (d = count - mid)
// through the counts within `half` of `mid` nearest to mid, with its error
// by the delta method (the root moves by -(1, d, d^2) / g'(d) per unit of
// a, b and c). None without at least 7 counts or a root within the window.
std::optional<Crossing> fitParabola(const std::vector<FitPoint>& pts, double mid, double half) {
    double m[3][3] = {}, v[3] = {};
    int points = 0;
    for (const FitPoint& p : pts) {
        const double d = p.count - mid;
        if (std::abs(d) > half) continue;
        ++points;
        const double x[3] = {1, d, d * d};
        for (int i = 0; i < 3; ++i) {
            v[i] += p.weight * x[i] * p.mean;
            for (int j = 0; j < 3; ++j) m[i][j] += p.weight * x[i] * x[j];
        }
    }
    if (points < 7) return std::nullopt;
    // The inverse of the normal matrix (its cofactors over its determinant).
    double inv[3][3];
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::abs(det) > 0)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    double k[3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) k[i] += inv[i][j] * v[j];
    const double a = k[0], b = k[1], c = k[2];
    double chi2 = 0;
    for (const FitPoint& p : pts) {
        const double d = p.count - mid;
        if (std::abs(d) > half) continue;
        const double r = p.mean - a - b * d - c * d * d;
        chi2 += p.weight * r * r;
    }
    const double misfit = chi2 / (points - 3);
    const double scale = std::max(1.0, misfit);
    // The root nearest mid.
    double root;
    if (std::abs(c) < 1e-12) {
        if (b == 0) return std::nullopt;
        root = -a / b;
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc < 0) return std::nullopt;
        const double r1 = (-b + std::sqrt(disc)) / (2 * c), r2 = (-b - std::sqrt(disc)) / (2 * c);
        root = std::abs(r1) < std::abs(r2) ? r1 : r2;
    }
    if (std::abs(root) > half) return std::nullopt;
    const double slope = b + 2 * c * root;
    if (slope == 0) return std::nullopt;
    const double u[3] = {1, root, root * root};
    double var = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) var += u[i] * inv[i][j] * u[j];
    GainCurve curve;
    curve.origin = mid;
    curve.k = {a, b, c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) curve.cov[i][j] = scale * inv[i][j];
    return Crossing{
        mid + root, std::sqrt(scale * var) / std::abs(slope), slope > 0, misfit, points - 3, curve};
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

IndexFinding findIndex(const CountTallies& tally, bool insurance, int replays) {
    IndexFinding f;
    f.insurance = insurance;
    // The pooled variance of one difference: a floor for counts whose few
    // decisions happen to agree.
    double pooledSq = 0, pooledDf = 0;
    for (const CountTally& t : tally)
        if (t.n >= 2) {
            const double n = static_cast<double>(t.n), s = static_cast<double>(t.sum);
            pooledSq += std::max(0.0, static_cast<double>(t.sumSq) - s * s / n);
            pooledDf += n - 1;
        }
    const double pooled = pooledDf > 0 ? pooledSq / pooledDf : 0;
    std::vector<FitPoint> pts;
    for (int i = 0; i < kIndexCounts; ++i) {
        const CountTally& t = tally[static_cast<size_t>(i)];
        if (t.n == 0) continue;
        const double n = static_cast<double>(t.n), s = static_cast<double>(t.sum);
        const double mean = s / n;
        const double var =
            t.n >= 2 ? std::max(0.0, static_cast<double>(t.sumSq) - s * s / n) / (n - 1) : 0;
        GainPoint g;
        g.count = i + kIndexMinCount;
        g.n = t.n;
        // Half bets summed over the play-outs, to opening bets.
        const double unit = 2.0 * replays;
        g.gain = mean / unit;
        g.se = t.n >= 2 ? std::sqrt(var / n) / unit : 0;
        f.gains.push_back(g);
        // The open ends gather counts far from their label: left out of the
        // fit, as are counts of a few decisions, whose spread says little.
        if (t.n < kMinFitDecisions || g.count == kIndexMinCount || g.count == kIndexMaxCount)
            continue;
        const double used = std::max(var, (t.n < 100 ? 1.0 : 0.25) * pooled);
        if (used > 0) pts.push_back({g.count, mean, n / used});
    }
    if (pts.size() < 3) {
        f.reason = "too few decisions to find where the gain crosses zero";
        return f;
    }
    // The crossing of a line through all counts, then of a line through the
    // counts near it.
    Line line = fitLine(pts, kIndexMinCount, kIndexMaxCount);
    if (line.b == 0) {
        f.reason = "the gain does not change with the count";
        return f;
    }
    const auto inRange = [](double c) {
        return c >= kIndexMinCount - 0.5 && c <= kIndexMaxCount + 0.5;
    };
    double x = line.crossing();
    // A line through every count that stays on one side of zero within the
    // range has no crossing to refine (near the ends, where decisions are
    // few, a local line would only follow the noise).
    if (!inRange(x)) {
        f.atOrAbove = line.b > 0;
        f.reason = "the gain does not cross zero between -30 and +30";
        return f;
    }
    // Twice: a line through the counts near the crossing, kept when its own
    // crossing stays within its window (away from the crossing, where the
    // decisions thin out, a short line would only follow the noise).
    for (int iter = 0; iter < 2; ++iter) {
        const double mid = std::round(x);
        const Line local = fitLine(pts, mid - kLocalHalfWidth, mid + kLocalHalfWidth);
        if (local.points < 5 || local.b == 0 || local.b * line.b < 0) break;
        const double next = local.crossing();
        if (std::abs(next - mid) > kLocalHalfWidth) break;
        line = local;
        x = next;
    }
    // The delta method: x = centre - a / b.
    const double d = x - line.centre;
    Crossing cross{x,
                   std::sqrt(line.varA + d * d * line.varB) / std::abs(line.b),
                   line.b > 0,
                   line.misfit,
                   line.points - 2,
                   curveOf(line)};
    // The gain bends (it rises faster at high counts): a parabola through
    // the same window follows it where it crosses, when it finds a crossing
    // going the same way.
    const double mid = std::round(x);
    const auto agrees = [&](const Crossing& c, double half) {
        return c.rising == cross.rising && std::abs(c.at - x) <= half / 2;
    };
    if (const auto bent = fitParabola(pts, mid, kLocalHalfWidth);
        bent && agrees(*bent, kLocalHalfWidth))
        cross = *bent;
    // With many decisions the curve's finer bends show (the count every
    // shoe starts at gathers the tops of the shoes) and swell the wide fit's
    // error. Only then, narrower windows are tried, a line and a parabola
    // each, and the surest crossing is taken.
    if (cross.misfits()) {
        for (const double half : kNarrowerHalfWidths) {
            const Line narrow = fitLine(pts, mid - half, mid + half);
            if (narrow.points >= 5 && narrow.b != 0) {
                const double at = narrow.crossing(), dn = at - narrow.centre;
                const Crossing c{
                    at,
                    std::sqrt(narrow.varA + dn * dn * narrow.varB) / std::abs(narrow.b),
                    narrow.b > 0,
                    narrow.misfit,
                    narrow.points - 2,
                    curveOf(narrow)};
                if (agrees(c, half) && c.se < cross.se) cross = c;
            }
            if (const auto bent = fitParabola(pts, mid, half);
                bent && agrees(*bent, half) && bent->se < cross.se)
                cross = *bent;
        }
    }
    f.atOrAbove = cross.rising;
    x = cross.at;
    f.se = cross.se;
    if (!inRange(x)) {
        f.reason = "the gain does not cross zero between -30 and +30";
        return f;
    }
    if (!(f.se <= kMaxIndexError)) {
        f.reason = "its error (\xC2\xB1" + oneDecimal(f.se) + " counts) is wider than " +
                   oneDecimal(kMaxIndexError) + " counts";
        return f;
    }
    f.index = static_cast<int>(std::lround(x));
    // The curve in opening bets, as the points are given.
    const double unit = 2.0 * replays;
    GainCurve curve = cross.curve;
    for (int i = 0; i < 3; ++i) {
        curve.k[i] /= unit;
        for (int j = 0; j < 3; ++j) curve.cov[i][j] /= unit * unit;
    }
    f.curve = curve;
    return f;
}

double GainCurve::gainAt(double count) const {
    const double d = count - origin;
    return k[0] + k[1] * d + k[2] * d * d;
}

double GainCurve::seAt(double count) const {
    const double d = count - origin;
    const double u[3] = {1, d, d * d};
    double var = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) var += u[i] * cov[i][j] * u[j];
    return std::sqrt(std::max(0.0, var));
}

std::string IndexFinding::deviationText() const {
    if (!index || insurance || move == Move::None) return {};
    return std::string(1, static_cast<char>(move)) + (atOrAbove ? ">=" : "<=") +
           std::to_string(*index);
}

std::optional<GainPoint> IndexFinding::gainPast(int past) const {
    if (!index || !curve) return std::nullopt;
    GainPoint p;
    p.count = *index + (atOrAbove ? past : -past);
    p.gain = curve->gainAt(p.count);
    p.se = curve->seAt(p.count);
    for (const GainPoint& g : gains)
        if (g.count == p.count) p.n = g.n;
    return p;
}

std::vector<IndexFinding> findIndices(const IndexTallies& tallies) {
    std::vector<IndexFinding> out;
    for (const IndexCellTally& c : tallies.cells)
        for (const AlternativeTally& a : c.alternatives) {
            IndexFinding f = findIndex(a.byCount, false, c.replays);
            f.cell = c.cell;
            f.tableMove = c.tableMove;
            f.move = a.move;
            out.push_back(std::move(f));
        }
    if (tallies.insurance) out.push_back(findIndex(*tallies.insurance, true));
    return out;
}

bool cellCanOccur(IndexCell cell) {
    // Two cards make a hard 5..19 (a hard 20 is a pair of tens, 21 a
    // blackjack), a soft 13..20 or a pair.
    const bool row = (cell.row >= 5 && cell.row <= 19) || (cell.row >= softRow(13));
    return row && cell.row <= kLastRow && cell.col >= kFirstCol && cell.col <= kLastCol;
}

std::string refuseIndexRequest(const GameSettings& gs, const StrategyModel& sm,
                               const IndexRequest& r, std::string_view seatWord) {
    const int p = r.seat;
    const std::string seat = std::string(seatWord) + " " + std::to_string(p);
    if (p < 1 || p > kSeats || gs.seatType[static_cast<size_t>(p)] == kSeatNone)
        return seat + " is not in play.";
    bool counts = false;
    for (int c = 2; c <= 11; ++c) counts = counts || sm.countValue[c][static_cast<size_t>(p)] != 0;
    if (!counts)
        return seat + "'s count has no values (every card counts 0): there is no running " +
               "count to find indices by.";
    if (r.hands < 0 || r.hands > kMaxIndexHands || (r.hands > 0 && r.hands < kMinIndexHands))
        return "The budget of " + std::to_string(r.hands) + " hands is outside " +
               std::to_string(kMinIndexHands) + " to " + std::to_string(kMaxIndexHands) + ".";
    if (!(r.seconds >= 0 && r.seconds <= kMaxIndexSeconds))
        return "The budget in seconds is outside 0 to " +
               std::to_string(static_cast<int>(kMaxIndexSeconds)) + ".";
    if (r.hands == 0 && r.seconds == 0) return "Give a budget: hands or seconds.";
    if (r.workers < 0 || r.workers > kMaxIndexWorkers)
        return "The workers are outside 1 to " + std::to_string(kMaxIndexWorkers) + ".";
    if (r.cells.empty() && !r.insurance && !r.valuable)
        return "Nothing is asked: choose cells, the most valuable cells or insurance.";
    if (r.insurance && !gs.insuranceOffered) return "Insurance is not offered at this table.";
    std::set<std::pair<int, int>> seen;
    for (const IndexCell& c : r.cells) {
        if (c.row < kFirstStoredRow || c.row > kLastRow || c.col < kFirstCol || c.col > kLastCol)
            return "Row " + std::to_string(c.row) + ", card " + std::to_string(c.col) +
                   " is not a cell of the playing table.";
        if (!cellCanOccur(c))
            return "No hand of two cards is played in " + cellLabel(c) +
                   (c.row == 20 ? " (two tens are played on 10-10)." : ".");
        if (!seen.insert({c.row, c.col}).second) return cellLabel(c) + " is asked twice.";
    }
    return {};
}

}  // namespace korvo
