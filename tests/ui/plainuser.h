// Runs a check as a user the file modes apply to: as root the system lets
// every write through, so the body runs in a child process as "nobody";
// as anyone else it runs in a child as that user.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace korvo::test {

// Runs `body` in a child process (so what it changes of the process, its
// user or its limits, ends with it); the child's exit code is the number of
// failed checks, and its messages go to stderr. 200 when the child did not
// exit.
inline int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int failures = body();
        std::fflush(nullptr);
        _exit(failures);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// The same as a user who cannot write a folder or file it does not own.
inline int asPlainUser(const std::function<int()>& body) {
    return inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
        return body();
    });
}

// One check of such a body: 0 when `ok`, else 1 with `what` on stderr.
inline int check(bool ok, const std::string& what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what.c_str());
    return ok ? 0 : 1;
}

}  // namespace korvo::test
