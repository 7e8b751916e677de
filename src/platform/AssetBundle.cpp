/*
 * Reads and writes a container of JSON templates: a magic header, the index length in decimal, a
 * newline, the JSON index, then the payload with the templates end to end. parse checks the
 * header, the index and every entry's range and digest before it returns a bundle, so find and
 * templateData can work from the stored offsets without checking them again. write produces the
 * same layout, and writeFromFiles feeds it from disk. Failures return null or an empty value, with
 * the reason in error when the caller passed one.
 */
#include "platform/AssetBundle.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Sha256.h"

namespace tw {

namespace {
constexpr size_t kMaxIndexBytes = 1u << 20;
constexpr size_t kMaxEntries = 4096;

// Accepts whole, non-negative numbers. The negated comparison also rejects NaN, and the upper
// limit stays below 2^53, where a double still holds each integer exactly.
bool asSize(const Value& v, size_t& out) {
    if (!v.isNumber()) return false;
    double d = v.asNumber();
    if (!(d >= 0) || d > 9.0e15 || std::floor(d) != d) return false;
    out = static_cast<size_t>(d);
    return true;
}
}  // namespace

// Allows 1 to 128 bytes without ASCII control characters. Bytes from 0x80 up pass, so UTF-8 names
// work; the loop uses unsigned char because a signed one would make them negative and fail the
// first test.
bool AssetBundle::validName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::parse(std::string bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AssetBundle> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() < kMagic.size() || std::string_view(bytes).substr(0, kMagic.size()) != kMagic)
        return fail("not a bundle (no TWBNDL1 header)");
    size_t pos = kMagic.size();
    size_t nl = bytes.find('\n', pos);
    // Seven digits are enough for the largest index allowed, 1048576, and keep the sum below from
    // overflowing.
    if (nl == std::string::npos || nl == pos || nl - pos > 7) return fail("bundle index length missing or malformed");
    size_t indexLen = 0;
    for (size_t i = pos; i < nl; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return fail("bundle index length malformed");
        indexLen = indexLen * 10 + size_t(bytes[i] - '0');
    }
    if (indexLen == 0 || indexLen > kMaxIndexBytes) return fail("bundle index length out of range");
    const size_t indexStart = nl + 1;
    // The newline was found inside bytes, so indexStart is at most its size and the subtraction
    // cannot wrap.
    if (indexLen > bytes.size() - indexStart) return fail("bundle truncated inside its index");
    std::string err;
    Value index = Value::parseJson(std::string_view(bytes).substr(indexStart, indexLen), &err);
    if (!err.empty() || !index.isObject() || !index["entries"].isArray()) return fail("bundle index malformed");

    auto b = std::make_shared<AssetBundle>();
    // Entry offsets count from here, the first byte after the index, and not from the start of the
    // bundle.
    b->payloadStart_ = indexStart + indexLen;
    const size_t payloadBytes = bytes.size() - b->payloadStart_;
    size_t end = 0;
    std::set<std::string, std::less<>> seen;
    const auto& list = index["entries"].asArray();
    if (list.size() > kMaxEntries) return fail("bundle has too many entries");
    for (const Value& e : list) {
        Entry en;
        if (!e.isObject() || !e["name"].isString() || !asSize(e["offset"], en.offset) || !asSize(e["length"], en.length) ||
            !e["sha256"].isString())
            return fail("bundle index entry malformed");
        en.name = e["name"].asString();
        en.sha256 = e["sha256"].asString();
        if (!validName(en.name)) return fail("bundle entry name not allowed");
        if (!seen.insert(en.name).second) return fail("bundle entry named twice: " + en.name);
        // Compares the length with the room left after the offset, so that a huge offset plus
        // length cannot wrap around. With 100 payload bytes, offset 60 and length 50 fail because
        // 50 exceeds 40.
        if (en.offset > payloadBytes || en.length > payloadBytes - en.offset)
            return fail("bundle truncated: entry " + en.name + " runs past the end");
        // The digest covers the entry's raw bytes, so even a change of whitespace in the JSON is
        // rejected.
        if (Sha256::hex(std::string_view(bytes).substr(b->payloadStart_ + en.offset, en.length)) != en.sha256)
            return fail("bundle corrupt: entry " + en.name + " does not match its digest");
        // Keeps the furthest end reached, so the entries need not be listed in payload order.
        end = std::max(end, en.offset + en.length);
        b->entries_.push_back(std::move(en));
    }
    // The furthest entry must end exactly where the payload does. An index without entries
    // therefore passes just with an empty payload.
    if (end != payloadBytes) return fail("bundle has bytes after its last entry");
    // Moved last, because the checks above still read bytes. Entries hold offsets and not
    // pointers, so the move does not disturb them.
    b->bytes_ = std::move(bytes);
    return b;
}

const AssetBundle::Entry* AssetBundle::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Parses the stored text anew on each call, so callers get a value of their own. That the entry is
// a JSON object is checked here and not in parse, which looks at ranges and digests.
Value AssetBundle::templateData(std::string_view name, std::string* error) const {
    const Entry* e = find(name);
    if (!e) {
        if (error) *error = "bundle holds no template named " + std::string(name);
        return {};
    }
    std::string err;
    Value v = Value::parseJson(std::string_view(bytes_).substr(payloadStart_ + e->offset, e->length), &err);
    if (!err.empty() || !v.isObject()) {
        if (error) *error = "bundle template " + e->name + " is not a JSON object";
        return {};
    }
    // Falls back to the entry's name when the template has none; a "name" inside the template is
    // kept, even if it differs.
    if (!v.find("name")) {
        Value::Object o = v.asObject();
        o.emplace_back("name", e->name);
        v = Value(std::move(o));
    }
    return v;
}

std::string AssetBundle::write(const std::vector<std::pair<std::string, std::string>>& templates, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::string();
    };
    if (templates.empty()) return fail("a bundle needs at least one template");
    std::set<std::string, std::less<>> seen;
    Value::Array entries;
    std::string payload;
    for (const auto& [name, json] : templates) {
        if (!validName(name)) return fail("template name not allowed in a bundle: " + name);
        if (!seen.insert(name).second) return fail("template named twice: " + name);
        std::string err;
        Value v = Value::parseJson(json, &err);
        if (!err.empty() || !v.isObject()) return fail("template " + name + " is not a JSON object");
        Value::Object e;
        e.emplace_back("name", name);
        // Taken before the text is appended, so it is where this template will start: after a
        // first template of 40 bytes, the second gets offset 40.
        e.emplace_back("offset", static_cast<double>(payload.size()));
        e.emplace_back("length", static_cast<double>(json.size()));
        e.emplace_back("sha256", Sha256::hex(json));
        entries.push_back(Value(std::move(e)));
        // Appends the text exactly as given, not the parsed value written out again, because the
        // length and digest were taken from that text.
        payload += json;
    }
    Value::Object root;
    root.emplace_back("entries", Value(std::move(entries)));
    // The index has to be serialized first, since its byte count stands in front of it in the
    // result.
    std::string index = Value(std::move(root)).toJson();
    return std::string(kMagic) + std::to_string(index.size()) + "\n" + index + payload;
}

std::string AssetBundle::writeFromFiles(const std::vector<std::string>& paths, std::string* error) {
    std::vector<std::pair<std::string, std::string>> templates;
    for (const auto& p : paths) {
        // Binary mode keeps line endings as they are on disk, so the digest matches the file's
        // bytes.
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read " + p;
            return {};
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        // The template is named after the file without its folder and ".json": "ui/door.json"
        // gives "door". Two files with the same name in different folders therefore make write
        // fail as duplicates.
        std::string name = p.substr(p.find_last_of('/') == std::string::npos ? 0 : p.find_last_of('/') + 1);
        // The size test keeps a file called just ".json" from ending up with an empty name.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
        templates.emplace_back(std::move(name), ss.str());
    }
    return write(templates, error);
}

}  // namespace tw
