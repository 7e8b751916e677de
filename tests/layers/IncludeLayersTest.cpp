// Which folder may include which, read from the sources themselves: the platform layer
// includes only itself; the game's folders never reach up into the session or a frontend;
// the session never into a frontend; a frontend includes only the platform, the session and
// its own folder. A failure lists every offending line, file:line and the include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The repository root, from the test data folder's place in it (tests run from the build folder).
const fs::path kRoot = fs::path(TW_TEST_DATA_DIR).parent_path().parent_path();

struct Layer {
    std::string folder;                ///< under the root
    std::vector<std::string> allowed;  ///< include prefixes it may use ("platform/" …)
};

const std::vector<std::string> kGame{"audio/",  "shell/",   "ship/",   "controls/", "level/",
                                     "menus/",  "scenery/", "online/", "GameTypes.h"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> offendingLines(const Layer& layer) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> bad;
    const fs::path dir = kRoot / layer.folder;
    if (!fs::exists(dir)) return bad;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), kRoot).string();
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, quoted)) continue;
            const std::string inc = m[1];
            bool ok = false;
            for (const std::string& prefix : layer.allowed) ok |= inc.rfind(prefix, 0) == 0;
            if (ok) continue;
            bad.push_back(file + ":" + std::to_string(n) + ": " + line);
        }
    }
    return bad;
}

TEST(IncludeLayers, EveryFolderIncludesOnlyWhatItsLayerMay) {
    ASSERT_TRUE(fs::exists(kRoot / "src" / "platform")) << kRoot;
    std::vector<Layer> layers{
        {"src/platform", {"platform/"}},
        {"app", {"platform/", "session/", "headless/", "desktop/"}},
        {"src/session", std::vector<std::string>{"platform/", "session/"} + kGame},
        {"frontend/headless", {"platform/", "session/", "headless/"}},
        {"frontend/desktop", {"platform/", "session/", "desktop/"}},
    };
    // Here a game folder may include the platform and the other game folders; that they do so
    // in one order only, each including the folders below it, is FolderCyclesTest's check.
    // The game's sounds sit below them all, so every folder may play them without a cycle.
    for (const std::string& g : kGame)
        if (g.back() == '/' && g != "audio/")
            layers.push_back({"src/" + g.substr(0, g.size() - 1), std::vector<std::string>{"platform/"} + kGame});
    layers.push_back({"src/audio", {"platform/", "audio/"}});

    std::vector<std::string> bad;
    for (const Layer& l : layers)
        for (std::string& b : offendingLines(l)) bad.push_back(std::move(b));
    std::string list;
    for (const std::string& b : bad) list += "\n  " + b;
    EXPECT_TRUE(bad.empty()) << "includes across the layers (see ARCHITECTURE.md):" << list;
}

}  // namespace
