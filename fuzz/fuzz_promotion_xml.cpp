// The promotion document as the game reads it: parsed, then every path and attribute the
// reader asks for, and each link through the link check.
#include "FuzzTarget.h"
#include "platform/LinkOpener.h"
#include "platform/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::XmlDocument doc = tw::XmlDocument::parse(fuzzText(data, size));
    if (!doc.ok()) return 0;
    for (const char* path : {"tirmex", "tirmex/promo", "tirmex/g1", "tirmex/g7", "tirmex/other/game"}) {
        for (const tw::XmlElement& e : doc.selectAll(path))
            for (const char* attr : {"gameid", "link", "img", "text", "id", "code"})
                if (auto v = e.attribute(attr)) tw::isWebLink(*v);
    }
    return 0;
}
