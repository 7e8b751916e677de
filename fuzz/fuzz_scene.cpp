// Scene data: the input is a scene file's text; its objects are built with every game type
// registered, the input is also offered as a template, and a few frames run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "GameTypes.h"
#include "platform/Network.h"
#include "platform/Value.h"
#include "platform/World.h"

namespace {
// A private asset folder holding the input as templates/Fuzz.json.
const std::string& assetDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "tw-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        std::filesystem::create_directories(d + "/templates");
        std::filesystem::create_directories(d + "/scenes");
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzText(data, size);
    std::string error;
    tw::Value scene = tw::Value::parseJson(text, &error);
    if (!scene.isObject()) return 0;
    std::ofstream(assetDir() + "/templates/Fuzz.json", std::ios::binary | std::ios::trunc) << text;

    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    o.assetDir = assetDir();
    tw::World world(o);
    registerGameTypes(world.types());
    world.network().setOverride("none");  // nothing leaves the machine
    world.spawn(scene["objects"]);
    world.spawn(tw::Value::parseJson(R"({"template": "Fuzz"})"));
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);
    return 0;
}
