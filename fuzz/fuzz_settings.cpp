// The settings file, then every numeric read the platform makes of it.
#include "FuzzTarget.h"
#include "platform/Log.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::Log log;
    log.setEcho(false);
    tw::Settings s;
    s.loadJson(fuzzText(data, size), &log);
    s.getMilliseconds(tw::Settings::kTimeout, 1000);
    s.getMilliseconds(tw::Settings::kConnectTimeout, 1000);
    for (const auto& [k, v] : s.values()) {
        s.getNumber(k, 0);
        s.setFromArgument(k + "=" + v);
    }
    return 0;
}
