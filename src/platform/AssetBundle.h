#pragma once
// An asset bundle: a packed set of object templates, downloaded and kept in the bundle
// cache. The format, all of it checked on reading:
//
//   "TWBNDL1\n"                      the magic, 8 bytes
//   <index length> "\n"              the index's size in bytes, in decimal (1 to 7 digits)
//   <index>                          JSON: {"entries": [{"name": "Ferry", "offset": 0,
//                                     "length": 1234, "sha256": "<64 hex digits>"}, ...]}
//   <payloads>                       the entries' bytes; an offset counts from the first
//                                     payload byte; the file ends with the last payload
//
// Each payload is one template object in JSON, as in assets/templates/NAME.json. Names are
// unique, 1 to 128 bytes with no control characters; they are keys, never file names. A
// range outside the file, a digest that does not match, a byte after the last payload or a
// malformed index makes the whole bundle corrupt.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace tw {

class AssetBundle {
public:
    static constexpr std::string_view kMagic = "TWBNDL1\n";

    struct Entry {
        std::string name;
        size_t offset = 0;
        size_t length = 0;
        std::string sha256;
    };

    /// Reads and checks a bundle; null with `error` set when it is truncated or corrupt.
    static std::shared_ptr<AssetBundle> parse(std::string bytes, std::string* error = nullptr);

    /// Packs templates (name → JSON text of one object) into bundle bytes. Empty with `error`
    /// set when a name is not allowed or a text is not a JSON object.
    static std::string write(const std::vector<std::pair<std::string, std::string>>& templates,
                             std::string* error = nullptr);
    /// Packs template files, each named after its file without ".json".
    static std::string writeFromFiles(const std::vector<std::string>& paths, std::string* error = nullptr);

    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The template as data (its "name" defaults to the entry's); null with `error` set when
    /// there is no such entry or its payload is not a JSON object.
    Value templateData(std::string_view name, std::string* error = nullptr) const;
    size_t byteSize() const { return bytes_.size(); }
    /// The cache file it was read from or written to; empty when none.
    const std::string& cacheFile() const { return cacheFile_; }
    void setCacheFile(std::string path) { cacheFile_ = std::move(path); }

private:
    const Entry* find(std::string_view name) const;
    static bool validName(std::string_view name);

    std::string bytes_;
    size_t payloadStart_ = 0;
    std::vector<Entry> entries_;
    std::string cacheFile_;
};

}  // namespace tw
