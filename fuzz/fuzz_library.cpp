// Fuzz target: the check of a shared library's file before it is loaded.
// Whatever the bytes, the check reads only inside them and either refuses
// them with a sentence or passes them; a file it passes is at least an ELF
// header long, and cutting it short by any amount makes it refuse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/formats/libraryfile.h"
#include "fuzz/fuzzcheck.h"

using namespace korvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto problem = sharedLibraryImageProblem(bytes);
    if (problem) {
        FUZZ_CHECK(!problem->empty() && problem->back() == '.', "a refusal is a sentence");
        return 0;
    }
    FUZZ_CHECK(size >= 52, "a passed file holds an ELF header");
    for (size_t cut : {size_t(1), size / 2, size - 52})
        if (cut > 0 && cut <= size)
            FUZZ_CHECK(sharedLibraryImageProblem(bytes.substr(0, size - cut)),
                       "a passed file cut short is refused");
    return 0;
}
