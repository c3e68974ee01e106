#include "siminput.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace korvosim {

namespace {

// Reads a file of write-items lines: items separated by a comma, lines ended
// by CR LF. A quoted item runs to the next quote; any other item runs to the
// next comma or CR, dropping line feeds and tabs inside it. After an item,
// blanks, tabs and line feeds are passed over and one separator is consumed.
class ItemReader {
public:
    enum class Sep { Comma, LineEnd, FileEnd };

    bool open(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }

    // One item and the separator after it; false when the file has ended or
    // a quoted item is unterminated or followed by stray text.
    bool item(std::string& out, Sep& sep) {
        out.clear();
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '"') {
            const size_t close = text_.find('"', pos_ + 1);
            if (close == std::string::npos) return false;
            out.assign(text_, pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
        } else {
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r') {
                const char ch = text_[pos_++];
                if (ch != '\n' && ch != '\t') out.push_back(ch);
            }
        }
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n'))
            ++pos_;
        if (pos_ >= text_.size()) {
            sep = Sep::FileEnd;
        } else if (text_[pos_] == ',') {
            sep = Sep::Comma;
            ++pos_;
        } else if (text_[pos_] == '\r') {
            sep = Sep::LineEnd;
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else {
            return false;
        }
        return true;
    }

    // Exactly `n` items making up one line.
    template <size_t N>
    bool line(std::array<std::string, N>& items, size_t n = N) {
        for (size_t i = 0; i < n; ++i) {
            Sep sep;
            if (!item(items[i], sep)) return false;
            const bool last = i + 1 == n;
            if (last ? sep == Sep::Comma : sep != Sep::Comma) return false;
        }
        return true;
    }

    // A whole line up to its CR, passed over with its CR LF.
    bool skipLine() {
        if (pos_ >= text_.size()) return false;
        const size_t cr = text_.find('\r', pos_);
        if (cr == std::string::npos) {
            pos_ = text_.size();
        } else {
            pos_ = cr + 1;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        }
        return true;
    }

private:
    std::string text_;
    size_t pos_ = 0;
};

// A whole number of the given width, from an item's leading numeric text.
template <typename Width>
bool wholeNumber(const std::string& item, int32_t& out) {
    double v;
    if (!leadingNumber(item, v)) return false;
    v = roundHalfEven(v);
    if (!(v >= std::numeric_limits<Width>::min() && v <= std::numeric_limits<Width>::max()))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Items of the settings file typed Integer are 16-bit, Long 32-bit.
bool integer(const std::string& item, int32_t& out) {
    return wholeNumber<int16_t>(item, out);
}
bool longInt(const std::string& item, int32_t& out) {
    return wholeNumber<int32_t>(item, out);
}

bool single(const std::string& item, double& out) {
    if (!leadingNumber(item, out)) return false;
    return std::abs(out) <= std::numeric_limits<float>::max();
}

}  // namespace

double roundHalfEven(double v) {
    // nearbyint follows the current rounding mode; make sure it is the default.
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST) return std::nearbyint(v);
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

bool leadingNumber(std::string_view text, double& value, bool exponent) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t numberStart = i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+'; the sign is applied here.
    std::string_view number = text.substr(numberStart, i - numberStart);
    double v = 0;
    const auto res =
        std::from_chars(number.data(), number.data() + number.size(), v,
                        exponent ? std::chars_format::general : std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
    value = negative ? -v : v;
    return true;
}

int32_t cutCardFor(int32_t decks, std::string_view penetration) {
    double p = 0;
    if (!leadingNumber(penetration.substr(0, 2), p, false)) p = 0;
    const double n = 52.0 * decks;
    return static_cast<int32_t>(std::ceil(p * n / 100.0)) - 1;
}

bool readSimInputs(const std::filesystem::path& file, SimSettings& s) {
    ItemReader in;
    if (!in.open(file)) return false;
    std::array<std::string, 6> it;

    if (!in.line(it, 1)) return false;  // header
    if (!in.line(it, 1) || !integer(it[0], s.decks)) return false;
    if (!in.line(it, 1)) return false;
    s.penetration = it[0];
    if (!in.line(it, 4) || !longInt(it[0], s.shuffleType) || !longInt(it[1], s.riffleSize) ||
        !longInt(it[2], s.shuffleLoops) || !longInt(it[3], s.washEvery))
        return false;
    if (!in.line(it, 3) || !integer(it[0], s.doubleAnyTwo) ||
        !integer(it[1], s.doubleNineToEleven) || !integer(it[2], s.doubleTenEleven))
        return false;
    if (!in.line(it, 2) || !integer(it[0], s.splitOnce) || !integer(it[1], s.splitMultiple))
        return false;
    for (int32_t* field :
         {&s.doubleAfterSplit, &s.dealerHitsSoft17, &s.insuranceOffered, &s.surrenderOffered})
        if (!in.line(it, 1) || !integer(it[0], *field)) return false;
    for (auto* seats : {&s.seatType, &s.countBet, &s.customPlay}) {
        if (!in.line(it, 3)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!integer(it[p - 1], (*seats)[p])) return false;
    }
    if (!in.line(it, 3)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!single(it[p - 1], s.bankroll[p])) return false;
    if (!in.line(it, 3)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!integer(it[p - 1], s.betUnit[p])) return false;

    for (int l = 16; l <= 26; ++l)  // play options, delays, file name, count names
        if (!in.skipLine()) return false;

    if (!in.line(it, 3)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!integer(it[p - 1], s.initialRunningCount[p])) return false;
    for (int c = 2; c <= 11; ++c) {
        if (!in.line(it, 3)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!integer(it[p - 1], s.countValue[c][p])) return false;
    }

    for (int l = 38; l <= 39; ++l)  // bet header and bet names
        if (!in.skipLine()) return false;

    if (!in.line(it, 6)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!integer(it[2 * p - 2], s.insureByCount[p]) ||
            !integer(it[2 * p - 1], s.insureAtCount[p]))
            return false;
    for (int i = 1; i <= 10; ++i) {
        if (!in.line(it, 6)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!integer(it[2 * p - 2], s.betCountLimit[i][p]) ||
                !integer(it[2 * p - 1], s.betUnits[i][p]))
                return false;
    }

    s.cutCard = cutCardFor(s.decks, s.penetration);
    return true;
}

bool readSimTables(const std::filesystem::path& file, SimSettings& s) {
    ItemReader in;
    if (!in.open(file)) return false;
    std::array<std::string, 10> it;
    for (std::string(*table)[kLastRow + 1] : {s.playTable, s.deviationTable}) {
        const char* rows2to4 = table == s.playTable ? "H" : "";
        for (int r = 2; r <= 4; ++r)
            for (int c = 2; c <= 11; ++c) table[c][r] = rows2to4;
        if (!in.skipLine()) return false;  // header
        for (int r = 5; r <= kLastRow; ++r) {
            if (!in.line(it)) return false;
            for (int c = 2; c <= 11; ++c) table[c][r] = std::move(it[c - 2]);
        }
    }
    return true;
}

}  // namespace korvosim
