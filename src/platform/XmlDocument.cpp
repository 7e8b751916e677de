/*
 * Wraps a pugixml tree behind a small query interface that hands out plain copies. Parsing either
 * marks the document usable or records an error text; both query methods test that mark before
 * they touch the tree. A query splits its path into names, walks the tree one level per name, and
 * copies the matching nodes into standalone elements. No pugixml type leaves this file, because
 * the tree sits in the private Impl.
 */
#include "platform/XmlDocument.h"

#include <utility>

#include <pugixml.hpp>

#include "platform/Log.h"

namespace tw {

std::optional<std::string> XmlElement::attribute(std::string_view attrName) const {
    // The comparison is case-sensitive, and if a name occurs twice the earlier entry wins.
    for (const auto& [k, v] : attributes)
        if (k == attrName) return v;
    return std::nullopt;
}

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// The source ends up with a null impl_, so its ok_ must become false: that flag is what keeps
// later queries on it from dereferencing the pointer.
XmlDocument::XmlDocument(XmlDocument&& o) noexcept
    : impl_(std::move(o.impl_)), ok_(std::exchange(o.ok_, false)), error_(std::move(o.error_)) {}
XmlDocument& XmlDocument::operator=(XmlDocument&& o) noexcept {
    impl_ = std::move(o.impl_);
    ok_ = std::exchange(o.ok_, false);
    error_ = std::move(o.error_);
    return *this;
}

XmlDocument XmlDocument::parse(std::string_view text, Log* log) {
    XmlDocument d;
    // pugixml never reads a DTD; without parse_doctype the DOCTYPE is skipped, and
    // parse_escapes knows only the predefined entities and character references, so an
    // entity declared in a document stays literal text.
    const unsigned options = (pugi::parse_default & ~pugi::parse_doctype);
    // load_buffer works on its own copy of the bytes, so the caller's text need not outlive this
    // call.
    pugi::xml_parse_result r = d.impl_->doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!r) {
        d.error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        // pugixml keeps whatever it built before the fault; the reset drops that partial tree.
        d.impl_->doc.reset();
        if (log) log->warning("XML document could not be parsed: " + d.error_);
        return d;
    }
    if (!d.impl_->doc.document_element()) {
        d.error_ = "no root element";
        if (log) log->warning("XML document could not be parsed: " + d.error_);
        return d;
    }
    d.ok_ = true;
    return d;
}

namespace {
// Empty steps are dropped, so "/a//b/" gives "a", "b". The views point into the caller's path and
// are valid only as long as it is.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (!step.empty()) steps.push_back(step);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return steps;
}

// Depth-first walk in which steps[i] is the name wanted among the children of node; steps must not
// be empty. Visiting each match before its later siblings yields document order.
void collect(const pugi::xml_node& node, const std::vector<std::string_view>& steps, size_t i,
             std::vector<pugi::xml_node>& out, bool firstOnly) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Tested on every pass so that a match found deeper down also ends the loops of the outer
        // levels.
        if (firstOnly && !out.empty()) return;
        if (c.type() != pugi::node_element || steps[i] != c.name()) continue;
        if (i + 1 == steps.size())
            out.push_back(c);
        else
            collect(c, steps, i + 1, out, firstOnly);
    }
}

XmlElement copyOf(const pugi::xml_node& n) {
    XmlElement e;
    e.name = n.name();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) e.attributes.emplace_back(a.name(), a.value());
    return e;
}
}  // namespace

std::vector<XmlElement> XmlDocument::selectAll(std::string_view path) const {
    std::vector<XmlElement> out;
    auto steps = splitPath(path);
    if (!ok_ || steps.empty()) return out;
    std::vector<pugi::xml_node> nodes;
    collect(impl_->doc, steps, 0, nodes, false);
    for (auto& n : nodes) out.push_back(copyOf(n));
    return out;
}

std::optional<XmlElement> XmlDocument::selectFirst(std::string_view path) const {
    auto steps = splitPath(path);
    if (!ok_ || steps.empty()) return std::nullopt;
    std::vector<pugi::xml_node> nodes;
    collect(impl_->doc, steps, 0, nodes, true);
    if (nodes.empty()) return std::nullopt;
    return copyOf(nodes.front());
}

}  // namespace tw
