/*
 * Turns a recording into JSON lines and back. Save walks the frames once and merges screens,
 * events and checks into the output, leaving out steps and sizes that did not change. Load
 * reverses this, carrying the latest time step forward over frames that have no line. The reading
 * helpers throw BadLine with a bare reason, and Load adds the path and line number. Writer and
 * reader helpers come in pairs that must agree on keys and words.
 */
#include "engine/input/InputRecording.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/StateHash.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

using nlohmann::json;

// These words are part of the file format: changing one makes existing recordings unreadable, and
// each must also be in KindFromName's map.
const char* KindName(InputEventKind kind) {
    switch (kind) {
        case InputEventKind::PointerDown:
            return "down";
        case InputEventKind::PointerMove:
            return "move";
        case InputEventKind::PointerUp:
            return "up";
        case InputEventKind::MouseButtonDown:
            return "mdown";
        case InputEventKind::MouseButtonUp:
            return "mup";
        case InputEventKind::KeyDown:
            return "kdown";
        case InputEventKind::KeyUp:
            return "kup";
    }
    // Reached only by a value outside the enum; KindFromName refuses this word on reading.
    return "?";
}

// Leaves `kind` untouched when the name is unknown.
bool KindFromName(const std::string& name, InputEventKind& kind) {
    static const std::map<std::string, InputEventKind> kinds = {
        {"down", InputEventKind::PointerDown},        {"move", InputEventKind::PointerMove},
        {"up", InputEventKind::PointerUp},            {"mdown", InputEventKind::MouseButtonDown},
        {"mup", InputEventKind::MouseButtonUp},       {"kdown", InputEventKind::KeyDown},
        {"kup", InputEventKind::KeyUp}};
    const auto it = kinds.find(name);
    if (it == kinds.end()) return false;
    kind = it->second;
    return true;
}

// Writes just the fields the event's kind uses. A lift without a position has no x and y, and
// ReadEvent takes that absence to mean hasPosition is false.
json EventLine(const RecordedEvent& r) {
    const InputEvent& e = r.event;
    json line = {{"f", r.frame}, {"e", KindName(e.kind)}};
    switch (e.kind) {
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp:
            line["i"] = e.finger;
            if (e.kind != InputEventKind::PointerUp || e.hasPosition) {
                line["x"] = e.position.x;
                line["y"] = e.position.y;
            }
            break;
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp:
            line["b"] = e.button;
            break;
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            line["k"] = std::string(KeyCodeName(e.key));
            break;
    }
    return line;
}

// Starts as an object so that an empty list is written as {} and not null, which HashEntries would
// refuse. Names act as keys: of two equal ones the later hash stays.
json HashMap(const std::vector<std::pair<std::string, uint64_t>>& entries) {
    json out = json::object();
    for (const auto& [name, hash] : entries) out[name] = HashToHex(hash);
    return out;
}

json CheckJson(const RecordedCheck& c) {
    json out = {{"check", HashToHex(c.total)}, {"parts", HashMap(c.parts)}, {"objects", HashMap(c.changed)}};
    // Objects by path (the file lists them sorted): a replay looks each up and reports the first
    // that differs in its own scene's hierarchy order.
    if (!c.gone.empty()) out["gone"] = c.gone;
    return out;
}

// Thrown inside Load only, caught there: the reason a line is unusable.
struct BadLine {
    // The reason alone; Load puts the path and line number in front.
    std::string why;
};

// `what` only names the field in the error message.
uint64_t HexField(const json& value, const char* what) {
    uint64_t hash = 0;
    if (!value.is_string() || !HashFromHex(value.get<std::string>(), hash))
        throw BadLine{fmt::format("{} is not a hash of hex digits", what)};
    return hash;
}

// A missing key gives an empty list, while a value of the wrong type is an error. Entries come
// back in name order, not in the order they were recorded, because the JSON object sorts its keys.
std::vector<std::pair<std::string, uint64_t>> HashEntries(const json& line, const char* key) {
    std::vector<std::pair<std::string, uint64_t>> out;
    const auto it = line.find(key);
    if (it == line.end()) return out;
    if (!it->is_object()) throw BadLine{fmt::format("\"{}\" is not an object", key)};
    for (const auto& [name, value] : it->items()) out.emplace_back(name, HexField(value, key));
    return out;
}

RecordedCheck ReadCheck(const json& line, int64_t frame) {
    RecordedCheck c;
    c.frame = frame;
    // A missing "check" becomes null here, which HexField rejects, so the total is required while
    // the other fields may be absent.
    c.total = HexField(line.value("check", json()), "\"check\"");
    c.parts = HashEntries(line, "parts");
    c.changed = HashEntries(line, "objects");
    if (const auto it = line.find("gone"); it != line.end()) {
        if (!it->is_array()) throw BadLine{"\"gone\" is not a list"};
        for (const auto& path : *it) {
            if (!path.is_string()) throw BadLine{"\"gone\" holds something other than paths"};
            c.gone.push_back(path.get<std::string>());
        }
    }
    return c;
}

// Accepts whole numbers too, so a position written by hand as 270 reads the same as 270.0.
float Number(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number()) throw BadLine{fmt::format("\"{}\" is missing or not a number", key)};
    return it->get<float>();
}

// Refuses 1.0 as well as 1.5, since the JSON library holds a number with a decimal point as a
// float.
int Whole(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number_integer())
        throw BadLine{fmt::format("\"{}\" is missing or not a whole number", key)};
    return it->get<int>();
}

// The caller must have checked that "e" exists: indexing a const JSON object does not add a
// missing key.
RecordedEvent ReadEvent(const json& line, int64_t frame) {
    RecordedEvent r;
    r.frame = frame;
    InputEvent& e = r.event;
    if (!line["e"].is_string() || !KindFromName(line["e"].get<std::string>(), e.kind))
        throw BadLine{"\"e\" is not an event kind (down, move, up, mdown, mup, kdown, kup)"};
    switch (e.kind) {
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp:
            e.finger = Whole(line, "i");
            if (e.finger < 0) throw BadLine{"finger \"i\" is negative"};
            // Down and move events always need a position. For an up event the presence of "x"
            // decides, and then "y" is required too.
            e.hasPosition = e.kind != InputEventKind::PointerUp || line.contains("x");
            if (e.hasPosition) e.position = {Number(line, "x"), Number(line, "y")};
            break;
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp:
            e.button = Whole(line, "b");
            if (e.button < 0 || e.button > 7) throw BadLine{"mouse button \"b\" is not 0..7"};
            break;
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            if (!line["k"].is_string() || (e.key = KeyCodeFromName(line["k"].get<std::string>())) == KeyCode::None)
                throw BadLine{"\"k\" is not a key name"};
            break;
    }
    return r;
}

}  // namespace

bool InputRecording::Save(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    // Written beside the file and renamed over it: a reader never sees half a recording.
    const std::string temporary = path + ".part";
    {
        // The enclosing block closes this stream before the rename below, as some platforms refuse
        // to move an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("cannot write {} ({})", temporary, std::strerror(errno));
            return false;
        }
        json head = {{"nestworkReplay", FORMAT}, {"header", header}, {"hashEvery", hashEvery}};
        out << head.dump() << '\n';
        // One cursor into each list, moving only forward. An entry out of frame order would hold
        // its cursor in place, and neither it nor those after it would be written.
        size_t event = 0, check = 0, screen = 0;
        // No ordinary step has these bits, so frame 0 gets its "dt" written.
        float lastDt = std::nanf("");
        for (int64_t f = 0; f < Frames(); ++f) {
            json frame;
            const float dt = frameDeltas[static_cast<size_t>(f)];
            // Compared by bits: a NaN step (never stepped) would otherwise repeat itself.
            if (std::memcmp(&dt, &lastDt, sizeof dt) != 0) frame["dt"] = dt;
            lastDt = dt;
            if (screen < screens.size() && screens[screen].first == f) {
                frame["screen"] = {screens[screen].second.x, screens[screen].second.y};
                ++screen;
            }
            // Still null when neither step nor screen changed. "f" is added only inside, because
            // setting it earlier would make the test pass for every frame. With a constant step
            // and screen, only frame 0 gets such a line.
            if (!frame.is_null()) {
                frame["f"] = f;
                out << frame.dump() << '\n';
            }
            for (; event < events.size() && events[event].frame == f; ++event)
                out << EventLine(events[event]).dump() << '\n';
            for (; check < checks.size() && checks[check].frame == f; ++check) {
                json line = CheckJson(checks[check]);
                line["f"] = f;
                out << line.dump() << '\n';
            }
        }
        // The count stands for trailing frames that had nothing to write, and its presence tells
        // Load that the file is complete.
        json last = {{"frames", Frames()}};
        if (hasFinalCheck) last["end"] = CheckJson(finalCheck);
        out << last.dump() << '\n';
        // Flushed here so that a late write error shows in the stream's state; one raised while
        // the destructor closes the file would go unnoticed.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {} (disk full?)", temporary);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = fmt::format("cannot move {} to {} ({})", temporary, path, ec.message());
        // `ec` is reused only after its message has gone into `error`; a failed removal is not
        // reported.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    out = InputRecording{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open {} ({})", path, std::strerror(errno));
        return false;
    }
    std::string text;
    // Blank lines count too, so the number in an error matches what an editor shows.
    int number = 0;
    bool ended = false;
    // Applies to frames before the first line that gives a "dt".
    float dt = 1.0f / 60.0f;
    try {
        while (std::getline(in, text)) {
            ++number;
            if (text.empty()) continue;
            if (ended) throw BadLine{"a line after the last one (\"frames\")"};
            json line;
            try {
                line = json::parse(text);
            } catch (const json::parse_error& e) {
                // Gives broken syntax its own wording; other JSON errors go to the outer handler.
                throw BadLine{fmt::format("not JSON ({})", e.what())};
            }
            if (!line.is_object()) throw BadLine{"not a JSON object"};
            if (number == 1) {
                if (line.value("nestworkReplay", 0) != FORMAT)
                    throw BadLine{fmt::format("not a nestwork recording of format {} (\"nestworkReplay\")", FORMAT)};
                out.header = line.value("header", json::object());
                out.hashEvery = line.value("hashEvery", DEFAULT_HASH_EVERY);
                if (out.hashEvery < 1) throw BadLine{"\"hashEvery\" is below 1"};
                continue;
            }
            if (line.contains("frames")) {
                // Anything but a whole number becomes -1, which fails the next test because
                // Frames() is never negative.
                const int64_t frames = line["frames"].is_number_integer() ? line["frames"].get<int64_t>() : -1;
                if (frames < out.Frames()) throw BadLine{"\"frames\" is not a count of the frames above"};
                // Fills in the silent frames at the end. If the last line was for frame 99 and
                // "frames" is 600, this adds 500 copies of the latest step.
                out.frameDeltas.resize(static_cast<size_t>(frames), dt);
                if (line.contains("end")) {
                    out.finalCheck = ReadCheck(line["end"], frames - 1);
                    out.hasFinalCheck = true;
                }
                ended = true;
                continue;
            }
            // On this non-const object a missing "f" is inserted as null, so absent and mistyped
            // values fail the same test.
            if (!line["f"].is_number_integer()) throw BadLine{"\"f\" (the frame) is missing"};
            const int64_t f = line["f"].get<int64_t>();
            // The latest frame may appear again, since its events and checks have their own lines;
            // only going back is an error.
            if (f < out.Frames() - 1 || f < 0) throw BadLine{fmt::format("frame {} comes after frame {}", f, out.Frames() - 1)};
            // Must come before the resize, which would otherwise allocate for whatever number the
            // line holds.
            if (f > 50'000'000) throw BadLine{fmt::format("frame {} is beyond any run", f)};
            // Frames up to f-1 keep the step they had; frame f is known from here on.
            out.frameDeltas.resize(static_cast<size_t>(f), dt);
            if (line.contains("dt")) {
                dt = Number(line, "dt");
                // Written as a negated range so that a NaN would be refused as well.
                if (!(dt >= 0.0f && dt <= 10.0f)) throw BadLine{"\"dt\" is not a time step (0 to 10 s)"};
            }
            // With dt 0.02 at frame 0 and 0.05 at frame 3, the resize gives frames 0 to 2 the step
            // 0.02 and this adds 0.05. On a further line for the same frame, the resize has just
            // dropped that frame's entry, and this puts it back.
            if (static_cast<int64_t>(out.frameDeltas.size()) == f) out.frameDeltas.push_back(dt);
            if (line.contains("dt") && static_cast<int64_t>(out.frameDeltas.size()) == f + 1)
                out.frameDeltas.back() = dt;
            if (const auto s = line.find("screen"); s != line.end()) {
                if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number_integer() || !(*s)[1].is_number_integer() ||
                    (*s)[0].get<int>() < 1 || (*s)[1].get<int>() < 1)
                    throw BadLine{"\"screen\" is not [width, height] in pixels"};
                out.screens.emplace_back(f, glm::ivec2((*s)[0].get<int>(), (*s)[1].get<int>()));
            }
            if (line.contains("e")) out.events.push_back(ReadEvent(line, f));
            if (line.contains("check")) out.checks.push_back(ReadCheck(line, f));
        }
    } catch (const BadLine& bad) {
        error = fmt::format("{} line {}: {}", path, number, bad.why);
        return false;
    } catch (const json::exception& e) {
        // Catches type errors from the JSON library, such as a "hashEvery" that holds a string.
        error = fmt::format("{} line {}: {}", path, number, e.what());
        return false;
    }
    // Tested before the missing last line, which an empty file lacks too, so that the plainer
    // reason is reported.
    if (number == 0) {
        error = fmt::format("{} is empty", path);
        return false;
    }
    if (!ended) {
        error = fmt::format("{} ends early (no last line with \"frames\"): the run that wrote it did not finish", path);
        return false;
    }
    return true;
}

}  // namespace engine
