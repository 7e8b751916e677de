// The check every link passes before it leaves the game.
#include "FuzzTarget.h"
#include "platform/LinkOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::isWebLink(fuzzText(data, size));
    return 0;
}
