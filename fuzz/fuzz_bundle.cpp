// A downloaded asset bundle: its index, then every template it claims to hold.
#include <string>

#include "FuzzTarget.h"
#include "platform/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto bundle = tw::AssetBundle::parse(std::string(fuzzText(data, size)), &error);
    if (!bundle) return 0;
    for (const auto& e : bundle->entries()) bundle->templateData(e.name, &error);
    return 0;
}
