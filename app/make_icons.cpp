// make_icons DIR: writes the game's icon as DIR/<size>/tidewright.png at every size the
// desktop's icon theme uses; the build runs it and installs the files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop/AppIcon.h"
#include "desktop/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : AppIcon::kSizes) {
        const fs::path dir = fs::path(argv[1]) / std::to_string(size);
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::string err;
        if (!PngFile::write((dir / "tidewright.png").string(), size, size, AppIcon::draw(size), err)) {
            std::fprintf(stderr, "make_icons: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
