// Downloaded pictures: PNG and JPEG through the decoder with the fetcher's caps.
#include "FuzzTarget.h"
#include "platform/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::decodeImage(fuzzText(data, size));
    return 0;
}
