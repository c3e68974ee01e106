// Helpers shared by the core tests: a scratch folder and file access.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvo::test {

// Binary mode keeps CRLF line ends as they are; a file that cannot be opened reads as an empty
// string.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so a
// following readFile sees the text.
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string fixture(const std::string& name) {
    return std::string(KORVO_FIXTURES) + "/" + name;
}
inline std::string resource(const std::string& name) {
    return std::string(KORVO_RESOURCES) + "/" + name;
}

// A fresh empty folder that becomes the current folder for the test's life.
class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        old_ = fs::current_path();
        // The process id separates test programs running at once, the counter the folders within
        // one: the first ends in "-0", the next in "-1".
        path_ = fs::temp_directory_path() /
                ("korvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        // Process ids recur, so an earlier run's leftovers may bear this name.
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::current_path(path_);
    }
    ~ScratchFolder() {
        // Step out before deleting, so the process isn't left in a removed folder.
        std::filesystem::current_path(old_);
        std::error_code ec;
        // With `ec`, a failed removal doesn't throw out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path old_, path_;
};

}  // namespace korvo::test
