// The game's folders include each other in one order only (ARCHITECTURE.md lists it): read
// from the sources, the folder graph has no cycle and follows the written order. A failure
// names each cycle or out-of-order include and its lines, so the fix can start from the right
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(TW_TEST_DATA_DIR).parent_path().parent_path();

const std::vector<std::string> kGameFolders{"audio", "shell", "ship", "controls", "level", "menus", "scenery", "online"};

// folder -> included folder -> the lines ("src/ship/X.cpp:12: level/Y.h") that make the edge.
using Graph = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

Graph folderGraph(const fs::path& src) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+\")");
    const std::set<std::string> game(kGameFolders.begin(), kGameFolders.end());
    Graph g;
    for (const std::string& folder : kGameFolders) {
        g[folder];
        if (!fs::exists(src / folder)) continue;
        std::set<fs::path> files;  // sorted, so a failure reads the same on every machine
        for (const auto& entry : fs::directory_iterator(src / folder))
            if (entry.path().extension() == ".h" || entry.path().extension() == ".cpp") files.insert(entry.path());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                std::smatch m;
                if (!std::regex_search(line, m, quoted)) continue;
                const std::string to = m[1];
                if (to == folder || !game.count(to)) continue;
                const std::string where = fs::relative(file, kRoot).string() + ":" + std::to_string(n);
                g[folder][to].push_back(where + ": " + line.substr(line.find('"')));
            }
        }
    }
    return g;
}

// Every elementary cycle would be too many to read; one cycle per back edge of a depth-first
// walk is enough to show each tangle (a graph without back edges has no cycle).
std::vector<std::vector<std::string>> cycles(const Graph& g) {
    std::vector<std::vector<std::string>> found;
    std::map<std::string, int> state;  // 0 unvisited, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        for (const auto& [to, lines] : g.at(f)) {
            if (state[to] == 1) {
                auto from = std::find(path.begin(), path.end(), to);
                std::vector<std::string> c(from, path.end());
                c.push_back(to);
                found.push_back(c);
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[f] = 2;
    };
    for (const auto& [f, edges] : g)
        if (state[f] == 0) visit(f);
    return found;
}

std::string describe(const Graph& g, const std::vector<std::string>& cycle) {
    std::string s;
    for (size_t i = 0; i < cycle.size(); ++i) s += (i ? " -> " : "") + cycle[i];
    for (size_t i = 0; i + 1 < cycle.size(); ++i) {
        s += "\n    " + cycle[i] + " -> " + cycle[i + 1] + ":";
        for (const std::string& line : g.at(cycle[i]).at(cycle[i + 1])) s += "\n      " + line;
    }
    return s;
}

TEST(FolderCycles, TheGameFoldersIncludeEachOtherWithoutACycle) {
    ASSERT_TRUE(fs::exists(kRoot / "src" / "platform")) << kRoot;
    const Graph g = folderGraph(kRoot / "src");
    std::string list;
    for (const auto& c : cycles(g)) list += "\n  " + describe(g, c);
    EXPECT_TRUE(list.empty()) << "the game's folders include each other in a cycle (the order is in ARCHITECTURE.md):"
                              << list;
}

// The order ARCHITECTURE.md draws ("audio  <  online  <  ..."), bottom first.
std::vector<std::string> documentedOrder() {
    std::ifstream in(kRoot / "ARCHITECTURE.md");
    for (std::string line; std::getline(in, line);) {
        if (line.find(" < ") == std::string::npos || line.rfind("audio", 0) != 0) continue;
        std::vector<std::string> order;
        std::istringstream words(line);
        for (std::string w; words >> w;)
            if (w != "<") order.push_back(w);
        return order;
    }
    return {};
}

// The written order is the one the code keeps: every include points to a folder left of
// its own, so the drawing cannot drift from the sources.
TEST(FolderCycles, EveryIncludeFollowsTheOrderArchitectureGives) {
    const std::vector<std::string> order = documentedOrder();
    ASSERT_EQ(std::set<std::string>(order.begin(), order.end()),
              std::set<std::string>(kGameFolders.begin(), kGameFolders.end()))
        << "ARCHITECTURE.md lists the game folders on one line, \"audio  <  …\"";
    const auto rank = [&](const std::string& f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
    std::string list;
    for (const auto& [from, edges] : folderGraph(kRoot / "src"))
        for (const auto& [to, lines] : edges)
            if (rank(to) > rank(from))
                for (const std::string& line : lines) list += "\n  " + line + "  (" + from + " is below " + to + ")";
    EXPECT_TRUE(list.empty()) << "includes against the folders' order in ARCHITECTURE.md (send a message, move the "
                                 "shared piece down, or change the order if no cycle follows):"
                              << list;
}

// The walk itself, on a small made-up graph: it must find a cycle hidden behind a clean edge
// and pass a diamond, which has two paths but no cycle.
TEST(FolderCycles, TheWalkFindsACycleAndPassesADiamond) {
    const auto edge = [](Graph& g, const std::string& a, const std::string& b) { g[a][b] = {a + ".cpp: " + b}; g[b]; };
    Graph diamond;
    edge(diamond, "a", "b");
    edge(diamond, "a", "c");
    edge(diamond, "b", "d");
    edge(diamond, "c", "d");
    EXPECT_TRUE(cycles(diamond).empty());

    Graph tangled = diamond;
    edge(tangled, "d", "b");
    const auto found = cycles(tangled);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (std::vector<std::string>{"b", "d", "b"}));
    EXPECT_NE(describe(tangled, found[0]).find("d.cpp: b"), std::string::npos) << "names the include that closes it";
}

}  // namespace
