#pragma once
// A parsed XML document with slash-separated path queries ("tirmex/g7") from the document
// node. Documents come from the network: no DTD is processed and no entity other than the
// five predefined ones (and numeric character references) is expanded; a DOCTYPE is skipped.
// Queries return copies, so an element outlives nothing it came from.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class Log;

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  ///< in document order

    /// The attribute's value, or nothing when the element has no such attribute.
    std::optional<std::string> attribute(std::string_view attrName) const;
    bool hasAttribute(std::string_view attrName) const { return attribute(attrName).has_value(); }
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    /// Parses a text; a malformed one gives a document that is not ok() and, when a log is
    /// given, a warning naming the fault and its offset.
    static XmlDocument parse(std::string_view text, Log* log = nullptr);

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    /// Every element the path matches, in document order. Each step names a child element;
    /// the first step names the root.
    std::vector<XmlElement> selectAll(std::string_view path) const;
    /// The first element the path matches in document order, or nothing.
    std::optional<XmlElement> selectFirst(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace tw
