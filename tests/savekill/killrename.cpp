// Preloaded into the save helper: ends the process with SIGKILL at the n-th
// rename(), just before it (KORVO_KILL_AT_RENAME=n) or just after it
// (KORVO_KILL_AFTER_RENAME=n), so a save can be cut exactly between the
// renames of a pair.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

namespace {

int envNumber(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    using RenameFn = int (*)(const char*, const char*);
    static const RenameFn real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    static const int before = envNumber("KORVO_KILL_AT_RENAME");
    static const int after = envNumber("KORVO_KILL_AFTER_RENAME");
    static int count = 0;
    ++count;
    if (count == before) ::raise(SIGKILL);
    const int result = real(from, to);
    if (count == after) ::raise(SIGKILL);
    return result;
}
