/*
 * Edits a JSON document by splicing its text, and keeps a parsed copy in step for reading. Set and
 * Append both end in Insert, which scans the current text into a tree of spans, follows the path
 * through it, replaces or inserts one piece of text and parses the result again. Get looks only at
 * the parsed copy. Load has to succeed before an edit, because the span scan does not check syntax
 * itself.
 */
#include "engine/assets/JsonTextEditor.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/assets/JsonFile.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Where each value of the document lies in the text. The text was checked by the JSON parser
// first, so this reader only finds the spans and trusts the syntax.
struct JsonTextEditor::Node {
    // The kind decides which vectors are filled: an object has keys, keyBegins and children of
    // equal length, an array has children only, and any other value has none.
    char kind = 'v';  // 'o' object, 'a' array, 'v' anything else
    // Half-open range of byte offsets without surrounding blanks. In {"a": [1, 2]} the array has
    // begin 6 and end 12, one past its closing bracket.
    size_t begin = 0, end = 0;
    std::vector<std::string> keys;    // objects
    std::vector<size_t> keyBegins;    // objects: where each key's opening quote is
    std::vector<Node> children;       // members or elements, in order
};

namespace {

// A cursor over the text: each read starts at i and leaves i just past what it consumed. It holds
// a reference, so the spans it returns fit the text only until the next edit.
struct SpanReader {
    const std::string& t;
    size_t i = 0;

    void SkipSpace() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    }
    std::string ReadString() {
        const size_t start = i;
        ++i;  // opening quote
        while (i < t.size() && t[i] != '"') i += t[i] == '\\' ? 2 : 1;
        ++i;  // closing quote
        Json parsed = Json::parse(t.substr(start, i - start), nullptr, false);
        return parsed.is_string() ? parsed.get<std::string>() : std::string();
    }
    // A template because JsonTextEditor::Node is private and cannot be named here; Insert, a
    // member, passes the type in. The recursion is bounded by the depth limit that ParseJson
    // enforced on the same text.
    template <class Node>
    Node Read() {
        Node n;
        SkipSpace();
        n.begin = i;
        if (i >= t.size()) return n;
        if (t[i] == '{' || t[i] == '[') {
            const bool object = t[i] == '{';
            const char close = object ? '}' : ']';
            n.kind = object ? 'o' : 'a';
            ++i;
            for (;;) {
                SkipSpace();
                if (i >= t.size()) break;
                if (t[i] == close) {
                    ++i;
                    break;
                }
                // Commas are merely stepped over, since the parser has already checked that they
                // stand where they should.
                if (t[i] == ',') {
                    ++i;
                    continue;
                }
                if (object) {
                    n.keyBegins.push_back(i);
                    n.keys.push_back(ReadString());
                    SkipSpace();
                    ++i;  // ':'
                }
                n.children.push_back(Read<Node>());
            }
        } else if (t[i] == '"') {
            // Called only to move the cursor past the string; the decoded text is not needed for a
            // value.
            ReadString();
        } else {
            // Numbers, true, false and null run up to the next separator, closing bracket or
            // blank.
            while (i < t.size() && t[i] != ',' && t[i] != ']' && t[i] != '}' && t[i] != ' ' && t[i] != '\t' &&
                   t[i] != '\n' && t[i] != '\r')
                ++i;
        }
        n.end = i;
        return n;
    }
};

std::string ShortNumber(double d) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(d)) return "null";
    // A double that came from the float 0.1 holds 0.10000000149011612; it survives the trip
    // through float unchanged, so it prints as 0.1. A double needing more precision fails the
    // comparison below and prints in full.
    const float f = static_cast<float>(d);
    // Float fields are written through double: give them their shortest float form.
    if (static_cast<double>(f) == d) return fmt::format("{}", f);
    return fmt::format("{}", d);
}

// The indentation of the line holding position `at` (its leading blanks).
std::string IndentOfLine(const std::string& t, size_t at) {
    // Searches back from the character before `at`. Without a newline there, the position is on
    // the first line, which starts at 0.
    const size_t lineStart = t.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::string indent;
    for (size_t k = from; k < at && (t[k] == ' ' || t[k] == '\t'); ++k) indent += t[k];
    return indent;
}

}  // namespace

std::string JsonTextEditor::Inline(const Json& v) {
    switch (v.type()) {
        case Json::value_t::number_float:
            return ShortNumber(v.get<double>());
        case Json::value_t::array: {
            std::string out = "[";
            for (size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + Inline(v[k]);
            return out + "]";
        }
        case Json::value_t::object: {
            std::string out = "{";
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                // The key goes through dump to get its quotes and escapes.
                out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(it.value());
                first = false;
            }
            return out + "}";
        }
        default:
            return v.dump();
    }
}

std::string JsonTextEditor::PathText(const std::vector<JsonStep>& path) {
    std::string out;
    for (const JsonStep& s : path) {
        if (!out.empty()) out += "/";
        out += std::holds_alternative<std::string>(s) ? std::get<std::string>(s)
                                                      : std::to_string(std::get<size_t>(s));
    }
    return out;
}

bool JsonTextEditor::Load(std::string text, std::string& error) {
    _text = std::move(text);
    return Parse(error);
}

bool JsonTextEditor::Parse(std::string& error) {
    return ParseJson(_text, _doc, error);
}

Json JsonTextEditor::Get(const std::vector<JsonStep>& path) const {
    const Json* at = &_doc;
    for (const JsonStep& s : path) {
        if (const auto* key = std::get_if<std::string>(&s)) {
            // Checked first because operator[] on a const object requires the key to exist. A
            // missing value and a stored null look the same to the caller.
            if (!at->is_object() || !at->contains(*key)) return nullptr;
            at = &(*at)[*key];
        } else {
            const size_t index = std::get<size_t>(s);
            if (!at->is_array() || index >= at->size()) return nullptr;
            at = &(*at)[index];
        }
    }
    return *at;
}

bool JsonTextEditor::Set(const std::vector<JsonStep>& path, const Json& value, std::string& error) {
    return Insert(path, 0, value, false, error);
}

bool JsonTextEditor::Append(const std::vector<JsonStep>& path, const Json& value, std::string& error) {
    return Insert(path, 0, value, true, error);
}

// Follows the path one step at a time, with node as the value reached so far. A missing object
// member is created on the spot and ends the call; otherwise the value at the end of the path is
// replaced or, with append, extended. Each call makes one splice, so the offsets read at the start
// are still right when it happens.
bool JsonTextEditor::Insert(const std::vector<JsonStep>& path, size_t, const Json& value, bool append,
                            std::string& error) {
    SpanReader reader{_text};
    Node node = reader.Read<Node>();
    const std::string before = _text;
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: {}", PathText(path), why);
        return false;
    };
    for (size_t depth = 0; depth < path.size(); ++depth) {
        const JsonStep& step = path[depth];
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (node.kind != 'o') return fail(fmt::format("'{}' is not inside an object", *key));
            size_t found = node.keys.size();
            for (size_t k = 0; k < node.keys.size(); ++k)
                if (node.keys[k] == *key) found = k;  // the last of equal keys is the one read
            if (found < node.keys.size()) {
                Node child = std::move(node.children[found]);  // a copy into its own parent would free it
                node = std::move(child);
                continue;
            }
            // Missing: the member is made with what the rest of the path needs.
            Json made = append ? Json::array({value}) : value;
            // Wraps the value from the innermost key outwards. For the path a, b, c with a missing
            // and the value 5, made becomes {"c": 5}, then {"b": {"c": 5}}, and the member written
            // is "a": {"b": {"c": 5}}.
            for (size_t k = path.size(); k-- > depth + 1;) {
                const auto* inner = std::get_if<std::string>(&path[k]);
                if (!inner) return fail("an array index below a member that does not exist");
                made = Json::object({{*inner, made}});
            }
            const std::string member = Json(*key).dump() + ": " + Inline(made);
            // With no member to take the layout from, the whole span is rewritten, including any
            // blanks between the braces.
            if (node.children.empty()) {
                _text.replace(node.begin, node.end - node.begin, "{" + member + "}");
            } else {
                const size_t firstKey = node.keyBegins.front();
                // Only a newline between the brace and the first key counts as multiline. If the
                // text has no newline from there on, find returns npos, which is larger than any
                // offset, and the test is false.
                const bool multiline = _text.find('\n', node.begin) < firstKey;
                const std::string gap =
                    multiline ? ",\n" + IndentOfLine(_text, node.keyBegins.back()) : std::string(", ");
                // Inserting right after the last value leaves the line break and indentation
                // before the closing brace in place: the new member follows a comma, and the brace
                // stays on its own line.
                _text.insert(node.children.back().end, gap + member);
            }
            // A value that takes the nesting past MAX_JSON_DEPTH is also caught here. The old text
            // is put back, and fail runs last so that its message replaces the parser's.
            if (!Parse(error)) {
                _text = before;
                Parse(error);
                return fail("the edit did not give JSON (a fault of the editor)");
            }
            return true;
        }
        const size_t index = std::get<size_t>(step);
        if (node.kind != 'a') return fail(fmt::format("[{}] is not inside an array", index));
        if (index >= node.children.size()) return fail(fmt::format("there is no element {}", index));
        Node child = std::move(node.children[index]);
        node = std::move(child);
    }
    if (append) {
        if (node.kind != 'a') return fail("not an array");
        const std::string element = Inline(value);
        if (node.children.empty()) {
            _text.replace(node.begin, node.end - node.begin, "[" + element + "]");
        } else {
            const size_t first = node.children.front().begin;
            // Same layout rule as for objects, measured from the opening bracket to the first
            // element.
            const bool multiline = _text.find('\n', node.begin) < first;
            const std::string gap =
                multiline ? ",\n" + IndentOfLine(_text, node.children.back().begin) : std::string(", ");
            _text.insert(node.children.back().end, gap + element);
        }
    } else {
        // An empty path skips the loop and arrives here with the root, so the whole document is
        // replaced.
        _text.replace(node.begin, node.end - node.begin, Inline(value));
    }
    if (!Parse(error)) {
        _text = before;
        Parse(error);
        return fail("the edit did not give JSON (a fault of the editor)");
    }
    return true;
}

}  // namespace engine
