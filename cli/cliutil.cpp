#include "cli/cliutil.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace korvocli {

fs::path executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path shippedPlace(const fs::path& exeFolder, const char* installed, const char* marker) {
    std::error_code ec;
    if (fs::is_regular_file(exeFolder / marker, ec)) return exeFolder;
    const fs::path other = (exeFolder / installed).lexically_normal();
    return fs::is_regular_file(other / marker, ec) ? other : exeFolder;
}

fs::path dataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0)
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    return base / "Larkvale" / "korvoplay";
}

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out;
}

std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

std::string makeTempFolder(TempFolder& t) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp") / "korvosim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string("cannot create a temporary folder: ") + std::strerror(errno);
    t.path = pattern;
    return {};
}

bool writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace korvocli
