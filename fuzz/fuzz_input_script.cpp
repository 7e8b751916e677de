// A scripted-input file as --input reads it.
#include <string>

#include "FuzzTarget.h"
#include "session/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    std::string error;
    script.parse(fuzzText(data, size), "fuzz.txt", error);
    return 0;
}
