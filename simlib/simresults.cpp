/*
 * Formats an engine's statistics as text and writes that text to a file. The text has three
 * blocks, each walking the seats in order and leaving out those whose seatType is 0: labelled
 * counters, rows of count statistics, then money. Only the first block names the seat, so the
 * later two can be matched to seats by order alone.
 */
#include "simlib/simresults.h"

#include <charconv>

#include "atomicfile/atomicfile.h"
#include "simlib/simengine.h"

namespace korvosim {

namespace {

// An int64_t needs at most 20 characters with its sign, so the buffer always suffices and the
// error code needs no check.
void appendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

// Splits the scientific form into digits and exponent, then places the point by hand. 1234.5 gives
// digits "12345" and exponent 3, so four digits stand before the point.
std::string moneyText(double v) {
    if (v == 0) return "0";  // also turns -0 into 0
    // Round to 15 significant digits first, then write them out in plain
    // decimal whatever the magnitude.
    char buf[40];
    // 14 digits after the point plus the one before it make the 15.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci[0] == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    int exp = 0;
    const char* expBegin = sci.data() + e + 1;
    // from_chars accepts a minus but no plus.
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, sci.data() + sci.size(), exp);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    const int intDigits = exp + 1;  // digits before the point
    // 0.05 has exponent -2, so intDigits is -1 and one zero goes between the point and the 5.
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-intDigits), '0');
        out += digits;
    } else if (static_cast<size_t>(intDigits) >= digits.size()) {
        // 1500 is trimmed to "15" with intDigits 4, so two zeros are put back.
        out += digits;
        out.append(static_cast<size_t>(intDigits) - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(intDigits));
        out += '.';
        out.append(digits, static_cast<size_t>(intDigits), std::string::npos);
    }
    return out;
}

std::string simResultsText(const SimEngine& e) {
    // Position ties each label to its handStats index, so both orders must change together. "
    // Single  " occurs twice, and the blanks inside the quotes are written out as they stand.
    static constexpr const char* kLabels[kHandStats] = {
        "Hands Won ", "  Single  ", "  BJack   ", "  DD Wins ",    "Hands Lost",     "Surrendered",
        "  Single  ", "  DD Loss ", "Hands Push", "Insurance Won", "Insurance Lost",
    };
    std::string out;
    out.reserve(3 * 28 * 24);
    auto labelLine = [&out](const char* label, int64_t v) {
        out += '"';
        out += label;
        out += "\",";
        appendInt(out, v);
        out += "\r\n";
    };
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        labelLine("Player", p);
        labelLine("Total Hands", st.handsPlayed);
        for (int k = 0; k < kHandStats; ++k) labelLine(kLabels[k], st.handStats[k]);
    }
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        // The first index of countStats runs from 1 to 3, the range index from 0.
        for (int r = 0; r < kCountRanges; ++r) {
            appendInt(out, st.countStats[1][r]);
            out += ',';
            appendInt(out, st.countStats[2][r]);
            out += ',';
            appendInt(out, st.countStats[3][r]);
            out += "\r\n";
        }
    }
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        out += moneyText(st.currentBankroll);
        out += ',';
        // The subtraction can leave binary noise in the last places, which moneyText rounds away:
        // 0.30000000000000004 is written as 0.3.
        out += moneyText(st.currentBankroll - e.bankroll[p]);
        out += ',';
        appendInt(out, st.totalWagered);
        out += "\r\n";
    }
    return out;
}

bool writeSimResults(const std::filesystem::path& folder, const SimEngine& e) {
    return writeResultFile(folder / "simoutput.sim", simResultsText(e));
}

bool writeResultFile(const std::filesystem::path& target, const std::string& text) {
    // replaceFile reports success as 0, which becomes true here.
    return korvofile::replaceFile(target.string(), text) == 0;
}

}  // namespace korvosim
