/*
 * Converts XML property lists into Value trees. parsePlist checks the size, lets pugixml build the
 * document, steps inside the <plist> wrapper if there is one, and has ValueBuilder convert the
 * element found there by recursion. The first problem stops the conversion and its text travels
 * back to parsePlist's caller, with root left as a default Value. The two dictionary readers add
 * logging on top and return an empty map on failure, so their callers cannot tell a failed read
 * from an empty dictionary.
 */
#include "engine/formats/internal/PlistReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/internal/Base64.h"

namespace engine {

namespace {

// Bounds far beyond any real list: deeper nesting would exhaust the stack, a larger file the memory
// (the parsed document costs several times the text).
constexpr int kMaxDepth = 200;
constexpr size_t kMaxBytes = size_t{4} << 20;

// Text may be spread over several nodes, for instance plain text next to a CDATA section, so the
// pieces are joined. Text inside child elements is not collected.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

// Needed for numbers: the parsers below demand that the text ends where the number does, so a
// trailing newline would make "12" fail.
std::string trimmed(const std::string& text) {
    const char* spaces = " \t\r\n";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// Recursive converter: build picks a method by element name, and the dict and array methods call
// build again one level deeper. The methods write out just before returning true, so a failed
// element leaves it untouched.
class ValueBuilder {
public:
    bool build(const pugi::xml_node& node, int depth, Value& out);
    const std::string& error() const { return _error; }

private:
    // Returns false so that a caller can write "return fail(...)". Outer levels pass the false on
    // without calling fail again, which preserves the innermost reason.
    bool fail(const std::string& reason) {
        _error = reason;
        return false;
    }
    bool buildDict(const pugi::xml_node& node, int depth, Value& out);
    bool buildArray(const pugi::xml_node& node, int depth, Value& out);
    bool buildInteger(const pugi::xml_node& node, Value& out);
    bool buildReal(const pugi::xml_node& node, Value& out);

    std::string _error;
};

bool ValueBuilder::build(const pugi::xml_node& node, int depth, Value& out) {
    // The top value has depth 0, so values at depth 200 still pass and those at 201 are refused.
    if (depth > kMaxDepth)
        return fail("nested too deeply");
    const std::string name = node.name();
    if (name == "dict")
        return buildDict(node, depth, out);
    if (name == "array")
        return buildArray(node, depth, out);
    // Text is kept untrimmed, and a date stays a plain string without being checked.
    if (name == "string" || name == "date") {
        out = Value(elementText(node));
        return true;
    }
    if (name == "integer")
        return buildInteger(node, out);
    if (name == "real")
        return buildReal(node, out);
    if (name == "true" || name == "false") {
        out = Value(name == "true");
        return true;
    }
    // The decoded bytes are stored as a string value and may contain zeros, so use its size rather
    // than treating it as a C string.
    if (name == "data") {
        std::string bytes;
        if (!Base64::decode(elementText(node), bytes))
            return fail("<data> is not valid base64");
        out = Value(std::move(bytes));
        return true;
    }
    return fail("unknown element <" + name + ">");
}

bool ValueBuilder::buildDict(const pugi::xml_node& node, int depth, Value& out) {
    ValueMap map;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Text lying directly between the elements is passed over without an error.
        if (child.type() != pugi::node_element)
            continue;
        if (std::string(child.name()) != "key")
            return fail(std::string("<") + child.name() + "> where a <key> belongs");
        // The value is the next element after the key, whatever other nodes lie between them.
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        const std::string key = elementText(child);
        if (!valueNode)
            return fail("key '" + key + "' has no value");
        Value value;
        if (!build(valueNode, depth + 1, value))
            return false;
        // A repeated key overwrites the earlier entry: with a = 1 followed by a = 2 the map holds
        // 2.
        map[key] = std::move(value);
        // Jumps to the value so that the loop's next_sibling() goes on to the following key;
        // without this the value itself would be taken for a key.
        child = valueNode;
    }
    out = Value(std::move(map));
    return true;
}

bool ValueBuilder::buildArray(const pugi::xml_node& node, int depth, Value& out) {
    ValueVector vector;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        Value value;
        if (!build(child, depth + 1, value))
            return false;
        vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
}

bool ValueBuilder::buildInteger(const pugi::xml_node& node, Value& out) {
    const std::string text = trimmed(elementText(node));
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be mistaken for its own.
    errno = 0;
    long long number = strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return fail("bad integer '" + text + "'");
    // Integers that do not fit an int become doubles instead of errors: 3000000000 is stored as
    // 3000000000.0. Code reading large numbers must expect that type.
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        out = Value(strtod(text.c_str(), nullptr));
    } else {
        out = Value(static_cast<int>(number));
    }
    return true;
}

bool ValueBuilder::buildReal(const pugi::xml_node& node, Value& out) {
    const std::string text = trimmed(elementText(node));
    char* end = nullptr;
    double number = strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", and turns 1e999 into infinity; the isfinite test
    // refuses these.
    if (text.empty() || *end != '\0' || !std::isfinite(number))
        return fail("bad real '" + text + "'");
    out = Value(number);
    return true;
}

}  // namespace

bool parsePlist(const char* data, size_t size, Value& root, std::string& error) {
    root = Value();
    // Checked before parsing, because building the document is what costs the memory.
    if (size > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    pugi::xml_document document;
    // Keep a <string> holding only spaces: its text is the value.
    pugi::xml_parse_result parsed =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        error = std::string("bad XML at byte ") + std::to_string(parsed.offset) + ": " + parsed.description();
        return false;
    }
    pugi::xml_node top = document.document_element();
    // The wrapper is optional: a document whose top element is already a <dict> is converted
    // directly.
    if (std::string(top.name()) == "plist") {
        pugi::xml_node first;
        for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            // Scanning goes on after the first value so that a second one is reported rather than
            // silently ignored.
            if (first) {
                error = "<plist> holds more than one value";
                return false;
            }
            first = child;
        }
        if (!first) {
            error = "<plist> is empty";
            return false;
        }
        top = first;
    }
    ValueBuilder builder;
    if (!builder.build(top, 0, root)) {
        error = builder.error();
        root = Value();
        return false;
    }
    return true;
}

ValueMap readPlistDictionaryFromMemory(const char* data, size_t size, const std::string& name) {
    Value root;
    std::string error;
    if (!parsePlist(data, size, root, error)) {
        ENGINE_LOG_ERROR("plist: %s: %s", name.c_str(), error.c_str());
        return {};
    }
    // A list whose root is an array or a single value parses well but cannot be returned as a
    // ValueMap.
    if (root.getType() != Value::Type::MAP) {
        ENGINE_LOG_ERROR("plist: %s: the root is not a dictionary", name.c_str());
        return {};
    }
    // root is local and ends here, so its map can be moved out instead of copied.
    return std::move(root.asValueMap());
}

ValueMap readPlistDictionary(const std::string& file) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(file, data)) {
        ENGINE_LOG_ERROR("plist: %s: cannot read the file", file.c_str());
        return {};
    }
    return readPlistDictionaryFromMemory(data.data(), data.size(), file);
}

}  // namespace engine
