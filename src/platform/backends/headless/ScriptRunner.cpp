#include "platform/backends/headless/ScriptRunner.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/AppHost.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CommandLine.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/RectTransform.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/SqlitePrefsStore.h"
#include "platform/UIEventSystem.h"
#include "platform/services/Ads.h"
#include "platform/services/Network.h"
#include "platform/services/Review.h"

namespace sk {

namespace {

// Ends the script: `code` is the exit status, `message` what follows "line N: ".
struct ScriptError {
    int code;
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw ScriptError{ScriptRunner::kScriptError, std::move(message)};
}

[[noreturn]] void Unmet(const std::string& expected, const std::string& found) {
    throw ScriptError{ScriptRunner::kExpectationFailed,
                      "expected " + expected + ", found " + found};
}

// ---- lexing ----------------------------------------------------------------------

struct Token {
    std::string text;
    size_t begin = 0, end = 0;  // where it stands in the line, quotes included
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks separate arguments; double quotes keep blanks inside one (\" and \\ stand
// for a quote and a backslash there); a # at the start of an argument starts a
// comment.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        Token t;
        t.begin = i;
        while (i < line.size() && !IsBlank(line[i])) {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                t.text += c;
            }
            if (!closed) Fail("a double quote is not closed");
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// ---- values ------------------------------------------------------------------------

double ParseNumber(const std::string& text, const std::string& what) {
    double d = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && text[0] == '+') ++first;
    auto res = std::from_chars(first, last, d);
    if (text.empty() || res.ec != std::errc() || res.ptr != last || !std::isfinite(d))
        Fail(what + " must be a number, not \"" + text + "\"");
    return d;
}

// The most one command may run the game: a day, in at most a day of frames at 60
// frames a second. A frame lasts from kMinStep to kMaxStep seconds.
constexpr double kMaxSeconds = 86400;
constexpr int64_t kMaxFrames = 86400 * 60;
constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 10;

double ParseSeconds(const std::string& text, const std::string& what) {
    double d = ParseNumber(text, what);
    if (d < 0 || d > kMaxSeconds)
        Fail(what + " must be from 0 to 86400 seconds (a day), not " + text);
    return d;
}

std::string NumberText(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

int64_t ParseInteger(const std::string& text, const std::string& what, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.size() > 1 && text[0] == '+') ++first;
    auto res = std::from_chars(first, last, v);
    if (text.empty() || res.ec != std::errc() || res.ptr != last || v < lo || v > hi)
        Fail(what + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", not \"" + text + "\"");
    return v;
}

Value ParseJson(const std::string& text) {
    try {
        return Value::Parse(text);
    } catch (const std::exception& e) {
        Fail("the value " + text + " is not JSON (" + e.what() + ")");
    }
}

// Within 1e-4, or a millionth of their size: float fields carry rounding that a script
// should not have to spell out, while large amounts still compare to the unit.
bool NumbersClose(double a, double b) {
    double d = std::fabs(a - b);
    return d <= 1e-4 || d <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

// Integers (coins, prices, levels) compare exactly; any other number within rounding.
bool NumbersEqual(const Value& a, const Value& b) {
    if (a.IsInt() && b.IsInt()) return a.AsInt() == b.AsInt();
    return NumbersClose(a.AsDouble(), b.AsDouble());
}

bool ValuesEqual(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) return NumbersEqual(a, b);
    if (a.kind() != b.kind()) return false;
    if (a.IsArray()) {
        const auto& x = a.AsArray();
        const auto& y = b.AsArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!ValuesEqual(x[i], y[i])) return false;
        return true;
    }
    if (a.IsObject()) {
        if (a.AsMembers().size() != b.AsMembers().size()) return false;
        for (const auto& [key, value] : a.AsMembers()) {
            const Value* other = b.Find(key);
            if (!other || !ValuesEqual(value, *other)) return false;
        }
        return true;
    }
    return a == b;
}

const std::vector<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "contains"};

void CheckOp(const std::string& op) {
    for (const auto& o : kOps)
        if (o == op) return;
    Fail("unknown comparison " + op + " (one of == != < <= > >= contains)");
}

// Euler angles as turns: -90 and 270 are the same angle.
bool AnglesEqual(const Value& a, const Value& b) {
    if (!a.IsArray() || !b.IsArray() || a.AsArray().size() != b.AsArray().size()) return false;
    for (size_t i = 0; i < a.AsArray().size(); ++i) {
        const Value &x = a.AsArray()[i], &y = b.AsArray()[i];
        if (!x.IsNumber() || !y.IsNumber()) return false;
        double d = std::fmod(std::fabs(x.AsDouble() - y.AsDouble()), 360.0);
        if (std::min(d, 360.0 - d) > 1e-3) return false;
    }
    return true;
}

// Whether `actual OP expected` holds. Script errors (an operand no comparison of that
// kind takes) end the script with status 2.
bool Compare(const Value& actual, const std::string& op, const Value& expected,
             bool angles = false) {
    if (angles && (op == "==" || op == "!=")) return AnglesEqual(actual, expected) == (op == "==");
    if (op == "==") return ValuesEqual(actual, expected);
    if (op == "!=") return !ValuesEqual(actual, expected);
    if (op == "contains") {
        if (actual.IsString()) {
            if (!expected.IsString()) Fail("contains on a text needs a JSON string to look for");
            return actual.AsString().find(expected.AsString()) != std::string::npos;
        }
        if (actual.IsArray()) {
            for (const Value& e : actual.AsArray())
                if (ValuesEqual(e, expected)) return true;
        }
        return false;
    }
    if (expected.IsNumber()) {
        if (!actual.IsNumber()) return false;
        double a = actual.AsDouble(), b = expected.AsDouble();
        bool close = NumbersEqual(actual, expected);
        if (actual.IsInt() && expected.IsInt()) {
            int64_t x = actual.AsInt(), y = expected.AsInt();
            if (op == "<") return x < y;
            if (op == "<=") return x <= y;
            if (op == ">") return x > y;
            return x >= y;
        }
        if (op == "<") return a < b && !close;
        if (op == "<=") return a < b || close;
        if (op == ">") return a > b && !close;
        return a > b || close;  // >=
    }
    if (expected.IsString()) {
        if (!actual.IsString()) return false;
        int c = actual.AsString().compare(expected.AsString());
        if (op == "<") return c < 0;
        if (op == "<=") return c <= 0;
        if (op == ">") return c > 0;
        return c >= 0;
    }
    Fail(op + " compares numbers or texts, not " + expected.Dump());
}

std::string Quote(const std::string& text) {
    return Value(text).Dump();
}

// ---- targets -----------------------------------------------------------------------

struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;  // the component a selector or a reference named
};

const TypeInfo* ComponentType(std::string_view name) {
    const TypeInfo* info = TypeRegistry::Find(name);
    return info && !info->isAsset ? info : nullptr;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::string KnownFields(Reflected& r) {
    std::string known;
    for (const FieldSlot& f : r.Fields())
        known += (known.empty() ? "" : ", ") + std::string(f.name);
    return known.empty() ? "none" : known;
}

std::string NoPart(const std::string& walked, const Value& v, const std::string& part) {
    if (v.IsArray())
        return walked + " has no element " + part + " (it has " +
               std::to_string(v.AsArray().size()) + ")";
    if (v.IsObject()) return walked + " has no member " + part;
    return walked + " is " + v.Dump() + ", which has no part " + part;
}

// The slot a dotted field path reaches from a component: a field, then members of
// records and elements of lists, as far as `path` goes or, with `partial`, as far as
// slots go (the steps taken are in `taken`). nullopt when a step names nothing;
// `error` says which, and `noSuchField` whether the type lacks the first field.
std::optional<FieldSlot> FindSlot(Reflected& r, const std::vector<std::string>& path,
                                  std::string& error, bool* noSuchField = nullptr,
                                  bool partial = false, size_t* taken = nullptr) {
    std::vector<FieldSlot> fields = r.Fields();
    const FieldSlot* first = r.FindField(fields, path[0]);
    if (noSuchField) *noSuchField = !first;
    if (!first) {
        error = r.type().name + " has no field " + path[0] + " (fields: " + KnownFields(r) + ")";
        return std::nullopt;
    }
    FieldSlot slot = *first;
    std::string walked = path[0];
    size_t i = 1;
    for (; i < path.size(); ++i) {
        if (partial && !slot.ops->child) break;
        FieldSlot next{};
        if (!slot.ops->child || !slot.ops->child(slot.ptr, path[i], next)) {
            error = NoPart(walked, slot.ops->toValue(slot.ptr), path[i]);
            return std::nullopt;
        }
        slot = next;
        walked += "." + path[i];
    }
    if (taken) *taken = i;
    return slot;
}

// A component's (or an asset's) value at a dotted path; `enabled` is a component's
// enabled flag. A reference leads on into its target's fields; past the last
// reflected step (a value type with no slots of its own), the path goes on through
// the value's JSON members and elements.
std::optional<Value> ReadField(Reflected& r, const std::vector<std::string>& path,
                               std::string& error, bool* noSuchField = nullptr) {
    if (auto* c = dynamic_cast<Component*>(&r); c && path.size() == 1 && path[0] == "enabled") {
        std::vector<FieldSlot> fields = c->Fields();
        if (!c->FindField(fields, "enabled")) {
            if (noSuchField) *noSuchField = false;
            return Value(c->enabled());
        }
    }
    size_t taken = 0;
    auto slot = FindSlot(r, path, error, noSuchField, true, &taken);
    if (!slot) return std::nullopt;
    std::string walked;
    for (size_t i = 0; i < taken; ++i) walked += (i ? "." : "") + path[i];
    // A reference to a component or an asset leads on into that one's fields.
    if (taken < path.size() && slot->ops->refTarget) {
        Object* o = slot->ops->refTarget(slot->ptr);
        auto* target = dynamic_cast<Reflected*>(o);
        if (!o) {
            error = walked + " is null, which has no part " + path[taken];
            return std::nullopt;
        }
        if (target) {
            std::vector<std::string> rest(path.begin() + std::ptrdiff_t(taken), path.end());
            auto v = ReadField(*target, rest, error);
            if (!v) error = walked + ": " + error;
            return v;
        }
    }
    Value v = slot->ops->toValue(slot->ptr);
    for (size_t i = taken; i < path.size(); ++i) {
        const Value* next = nullptr;
        if (v.IsObject()) {
            next = v.Find(path[i]);
        } else if (v.IsArray()) {
            const std::string& k = path[i];
            size_t index = 0;
            auto res = std::from_chars(k.data(), k.data() + k.size(), index);
            if (!k.empty() && res.ec == std::errc() && res.ptr == k.data() + k.size() &&
                index < v.AsArray().size())
                next = &v.AsArray()[index];
        }
        if (!next) {
            error = NoPart(walked, v, path[i]);
            return std::nullopt;
        }
        Value copy = *next;
        v = std::move(copy);
        walked += "." + path[i];
    }
    return v;
}

struct Selector {
    std::string type;
    std::vector<std::pair<std::string, std::string>> conditions;  // field path, text
};

// "Type[field=value][other=value]"; false when the text is no selector.
bool ParseSelector(const std::string& text, Selector& out) {
    size_t open = text.find('[');
    out.type = text.substr(0, open);
    if (out.type.empty()) return false;
    size_t i = open;
    while (i != std::string::npos && i < text.size()) {
        if (text[i] != '[') return false;
        size_t close = text.find(']', i);
        if (close == std::string::npos) return false;
        std::string inner = text.substr(i + 1, close - i - 1);
        size_t eq = inner.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        out.conditions.emplace_back(inner.substr(0, eq), inner.substr(eq + 1));
        i = close + 1;
    }
    return true;
}

// A condition compares texts: a text field as it is (or as a JSON string literal, for
// texts with brackets or blanks), any other value as JSON, numbers as expect does.
bool ConditionMatches(const Value& v, const std::string& text) {
    std::optional<Value> parsed;
    try {
        parsed = Value::Parse(text);
    } catch (const std::exception&) {
    }
    if (v.IsString()) {
        if (v.AsString() == text) return true;
        return text.size() >= 2 && text.front() == '"' && parsed && parsed->IsString() &&
               parsed->AsString() == v.AsString();
    }
    return parsed && ValuesEqual(v, *parsed);
}

// Keeps the log lines for expect-log and shows them on the runner's error stream.
class RunnerLogSink : public LogSink {
public:
    explicit RunnerLogSink(std::ostream& err) : err_(err) {}
    void Write(const LogEntry& entry) override {
        entries.push_back(entry);
        err_ << '[' << LogLevelName(entry.level) << "] " << entry.text;
        if (!entry.context.empty()) err_ << " (" << entry.context << ')';
        err_ << '\n';
    }
    std::vector<LogEntry> entries;

private:
    std::ostream& err_;
};

}  // namespace

// ---- the runner ----------------------------------------------------------------------

struct ScriptRunner::Impl {
    RunnerOptions options;
    std::ostream& out;
    std::ostream& err;
    std::filesystem::path tempDir;  // removed at the end when the runner made it
    std::unique_ptr<AppHost> host;
    RunnerLogSink logSink;
    // Journal lines of launches that ended, since the last journal-clear.
    std::vector<std::string> pastJournal;

    // Conditions the script set, applied to every launch from then on.
    std::optional<NetworkReachability> network;
    struct AdFill {
        bool fill = true;
        float latency = 0;
    };
    std::map<AdKind, AdFill> adFills;
    std::optional<bool> reviewOk;

    bool pointerPressed = false;
    Vector2 pointerPosition;

    int line = 0;

    Impl(RunnerOptions o, std::ostream& out_, std::ostream& err_)
        : options(std::move(o)), out(out_), err(err_), logSink(err_) {}

    // ---- setup ----

    void Open() {
        if (options.dataDir.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "stallkeeper-sim-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot create a temporary data directory");
            tempDir = pattern;
            options.dataDir = tempDir;
        }
        AppOptions app;
        app.dataDir = options.dataDir;
        app.seed = options.seed;
        app.culture = options.culture;
        app.now = options.now;
        app.headless = true;
        app.assetsDir = options.assetsDir;
        host = std::make_unique<AppHost>(app);
        host->onStarted = [this](Engine& e) { Configure(e); };
        host->onStopping = [this](Engine& e) {
            for (const auto& l : e.Module<Journal>().lines()) pastJournal.push_back(l);
        };
        Log::AddSink(&logSink);
    }

    void Close() {
        if (host) host->Stop();
        host.reset();
        Log::RemoveSink(&logSink);
        if (!tempDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(tempDir, ec);
        }
    }

    void Configure(Engine& e) {
        // Input first, so that the UI event system reads this frame's pointer edges.
        e.Module<InputModule>();
        UIEventSystem::Ensure();
        Screen::SetSize(options.screenWidth, options.screenHeight);
        ApplyConditions();
        pointerPressed = false;
        pointerPosition = {};
    }

    void ApplyConditions() {
        if (!host || !host->running()) return;
        if (network) Network::SetReachability(*network);
        for (const auto& [kind, f] : adFills)
            HeadlessAdNetwork::Current().SetFill(kind, f.fill, f.latency);
        if (reviewOk) HeadlessReviewStore::Current().SetNextResult(*reviewOk);
    }

    // ---- helpers ----

    Engine& Game(const std::string& command) {
        if (!host->running())
            Fail(command + " needs a running game: none runs (start it with launch or scene)");
        return host->engine();
    }

    void RunFrames(int64_t n) {
        for (int64_t i = 0; i < n && host->running(); ++i) {
            // The store fails only its next operation; "review error" holds until
            // "review ok".
            if (reviewOk && !*reviewOk) HeadlessReviewStore::Current().SetNextResult(false);
            host->Frame(float(options.step));
        }
    }

    // The frames that `seconds` of game take; more than a day of them is an error.
    int64_t FramesFor(double seconds, const std::string& what) const {
        double frames = std::max(0.0, std::ceil(seconds / options.step - 1e-6));
        if (frames > double(kMaxFrames))
            Fail(what + " takes " + NumberText(frames) + " frames of " + NumberText(options.step) +
                 " seconds, more than a day of frames (" + std::to_string(kMaxFrames) + ")");
        return int64_t(frames);
    }

    void FeedPointer(bool pressed, Vector2 position) {
        pointerPressed = pressed;
        pointerPosition = position;
        host->engine().Module<InputModule>().SetPointer(pressed, position);
    }

    static void NeedArgs(const std::vector<Token>& t, size_t min, size_t max, const char* usage) {
        if (t.size() - 1 < min || t.size() - 1 > max) Fail(std::string("usage: ") + usage);
    }

    // The text of the arguments from `first` on, as written (a JSON value may hold
    // blanks and quotes).
    std::string RawFrom(const std::string& text, const std::vector<Token>& t, size_t first) {
        return text.substr(t[first].begin, t.back().end - t[first].begin);
    }

    // The arguments from `first` on, one blank between them: a line written without
    // its quotes reads as the same line.
    static std::string JoinFrom(const std::vector<Token>& t, size_t first) {
        std::string s;
        for (size_t i = first; i < t.size(); ++i) s += (i > first ? " " : "") + t[i].text;
        return s;
    }

    std::vector<std::string> JournalLines() {
        std::vector<std::string> lines = pastJournal;
        if (host->running())
            for (const auto& l : host->engine().Module<sk::Journal>().lines()) lines.push_back(l);
        return lines;
    }

    // Runs `fn` on the running game's store, or else on the data directory's. A
    // write is saved at once; one that could not be is a failure of the command.
    template <class F>
    void WithPrefs(F&& fn, bool writes = false) {
        auto saved = [writes](PrefsStore& store) {
            if (!writes) return;
            if (auto failure = store.writeFailure())
                Fail("the preferences store failed: " + failure->Reason() + " (" + failure->detail +
                     ")");
        };
        if (host->running()) {
            fn(host->engine().prefs());
            saved(host->engine().prefs());
            return;
        }
        try {
            SqlitePrefsStore store(options.dataDir);
            fn(static_cast<PrefsStore&>(store));
            saved(store);
        } catch (const PrefsLockedError& e) {
            Fail(std::string("the preferences store is in use: ") + e.what());
        } catch (const PrefsError& e) {
            Fail(std::string("the preferences store failed: ") + e.what());
        }
    }

    static Value PrefValue(PrefsStore& store, const std::string& key) {
        if (auto i = store.GetInt(key)) return Value(int64_t(*i));
        if (auto f = store.GetFloat(key)) return detail::NumberToValue(double(*f));
        if (auto s = store.GetString(key)) return Value(*s);
        return Value();
    }

    // ---- targets ----

    std::vector<GameObject*> AllObjects(Engine& e) {
        std::vector<GameObject*> all;
        for (Scene* s : e.loadedScenes())
            for (GameObject* go : s->allObjects())
                if (!go->pendingDestroy) all.push_back(go);
        return all;
    }

    Target Resolve(Engine& e, const std::string& text) {
        if (text.empty()) Fail("an empty target names nothing");
        // Split off "->" steps, outside selector brackets.
        std::vector<std::string> parts;
        int depth = 0;
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '[')
                ++depth;
            else if (text[i] == ']')
                --depth;
            else if (depth == 0 && text.compare(i, 2, "->") == 0) {
                parts.push_back(text.substr(start, i - start));
                start = i + 2;
                ++i;
            }
        }
        parts.push_back(text.substr(start));
        Target t = ResolveBase(e, parts[0]);
        std::string walked = parts[0];
        for (size_t i = 1; i < parts.size(); ++i) {
            t = FollowReference(t, walked, parts[i]);
            walked += "->" + parts[i];
        }
        return t;
    }

    Target ResolveBase(Engine& e, const std::string& whole) {
        std::string text = whole;
        int64_t index = 1;
        size_t hash = text.rfind('#');
        size_t bracket = text.rfind(']');
        if (hash != std::string::npos && (bracket == std::string::npos || hash > bracket) &&
            hash + 1 < text.size() &&
            text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
            index =
                ParseInteger(text.substr(hash + 1), "the match number in " + whole, 1, 1000000000);
            text = text.substr(0, hash);
        }
        Selector sel;
        bool bracketed = text.find('[') != std::string::npos;
        if (bracketed || (text.find('/') == std::string::npos && ComponentType(text))) {
            if (!ParseSelector(text, sel))
                Fail(whole + " is not a selector (Type or Type[field=value])");
            const TypeInfo* type = ComponentType(sel.type);
            if (!type) Fail(whole + ": there is no component type " + sel.type);
            if (auto found = Select(e, *type, sel, index, whole)) return *found;
            if (bracketed) Fail(whole + " names nothing: no such " + Nth(index) + sel.type);
        }
        // A hierarchy path, in every loaded scene; a leading slash names the root.
        if (text.size() > 1 && text[0] == '/') text.erase(0, 1);
        int64_t seen = 0;
        for (GameObject* go : AllObjects(e))
            if (go->path() == text && ++seen == index) return {go, nullptr};
        if (ComponentType(text))
            Fail(whole + " names nothing: no " + Nth(index) + text +
                 " component, nor an object at that path");
        if (seen > 0)
            Fail(whole + " names nothing: only " + std::to_string(seen) + " objects at the path " +
                 text);
        Fail(whole + " names nothing: no object at that path in the loaded scenes");
    }

    // The target as the script wrote it, with the object's path when that differs.
    static std::string Describe(const std::string& targetText, const GameObject& go) {
        std::string path = go.path();
        return path == targetText ? targetText : targetText + " (" + path + ")";
    }

    static std::string Nth(int64_t index) {
        return index == 1 ? std::string() : "#" + std::to_string(index) + " ";
    }

    std::optional<Target> Select(Engine& e, const TypeInfo& type, const Selector& sel,
                                 int64_t index, const std::string& whole) {
        int64_t seen = 0;
        // A condition on a field that no candidate has is a mistake in the script, not
        // a miss (derived types may add fields, so one candidate having it is enough).
        std::vector<std::string> unknownField(sel.conditions.size());
        std::vector<bool> fieldSeen(sel.conditions.size(), false);
        for (GameObject* go : AllObjects(e)) {
            for (const auto& c : go->components()) {
                if (!type.IsInstance(c.get())) continue;
                bool match = true;
                for (size_t k = 0; k < sel.conditions.size(); ++k) {
                    std::string error;
                    bool noSuchField = false;
                    auto v =
                        ReadField(*c, Split(sel.conditions[k].first, '.'), error, &noSuchField);
                    // A field the component lacks may be one of its object's.
                    if (noSuchField) {
                        if (auto own = ObjectProperty(*go, sel.conditions[k].first)) {
                            v = own;
                            noSuchField = false;
                        }
                    }
                    if (noSuchField)
                        unknownField[k] = error;
                    else
                        fieldSeen[k] = true;
                    if (!v || !ConditionMatches(*v, sel.conditions[k].second)) match = false;
                }
                if (match && ++seen == index) return Target{go, c.get()};
            }
        }
        for (size_t k = 0; k < sel.conditions.size(); ++k)
            if (!fieldSeen[k] && !unknownField[k].empty()) Fail(whole + ": " + unknownField[k]);
        return std::nullopt;
    }

    // The component on `t` that `typeName` names: the target's own one when it is of
    // that type, else the object's first.
    Component* ComponentOf(const Target& t, const TypeInfo& type) {
        if (t.component && type.IsInstance(t.component)) return t.component;
        for (const auto& c : t.object->components())
            if (type.IsInstance(c.get())) return c.get();
        return nullptr;
    }

    Target FollowReference(const Target& from, const std::string& walked, const std::string& step) {
        std::vector<std::string> path = Split(step, '.');
        for (const auto& p : path)
            if (p.empty()) Fail(walked + "->" + step + ": an empty field name");
        Component* c = from.component;
        if (const TypeInfo* type = ComponentType(path[0]); type && path.size() > 1) {
            c = ComponentOf(from, *type);
            if (!c) Fail(Describe(walked, *from.object) + " has no " + path[0] + " component");
            path.erase(path.begin());
        }
        if (!c)
            Fail(walked + " is an object, not a component: name the field as " + walked +
                 "->Component.field");
        std::string error;
        auto slot = FindSlot(*c, path, error);
        if (!slot) Fail(walked + "->" + step + ": " + error);
        if (!slot->ops->refTarget) Fail(walked + "->" + step + " is not a reference field");
        Object* o = slot->ops->refTarget(slot->ptr);
        if (!o) Fail(walked + "->" + step + " names nothing: the reference is empty");
        if (auto* go = dynamic_cast<GameObject*>(o)) return {go, nullptr};
        if (auto* comp = dynamic_cast<Component*>(o)) return {&comp->gameObject(), comp};
        Fail(walked + "->" + step + " refers to " + o->DescribeForLog() + ", not a scene object");
    }

    // The object's own properties; nullopt for any other name.
    static std::optional<Value> ObjectProperty(GameObject& go, const std::string& prop) {
        Transform& tr = go.transform();
        if (prop == "active") return Value(go.activeSelf());
        if (prop == "activeInHierarchy") return Value(go.activeInHierarchy());
        if (prop == "name") return Value(go.name);
        if (prop == "tag") return Value(go.tag);
        if (prop == "layer") return Value(go.layer);
        if (prop == "position") return Vec(tr.position());
        if (prop == "localPosition") return Vec(tr.localPosition);
        if (prop == "localScale") return Vec(tr.localScale);
        if (prop == "eulerAngles") return Vec(tr.eulerAngles());
        if (prop == "localEulerAngles") return Vec(tr.localEulerAngles());
        return std::nullopt;
    }

    Value Property(const Target& t, const std::string& prop, const std::string& targetText) {
        GameObject& go = *t.object;
        if (auto v = ObjectProperty(go, prop)) return *v;
        size_t dot = prop.find('.');
        if (dot == std::string::npos)
            Fail("unknown property " + prop +
                 " (active, activeInHierarchy, name, tag, layer, position, localPosition, "
                 "localScale, eulerAngles, localEulerAngles or Component.field)");
        std::string typeName = prop.substr(0, dot);
        const TypeInfo* type = ComponentType(typeName);
        if (!type) Fail(prop + ": there is no component type " + typeName);
        Component* c = ComponentOf(t, *type);
        if (!c) Fail(Describe(targetText, go) + " has no " + typeName + " component");
        std::vector<std::string> path = Split(prop.substr(dot + 1), '.');
        for (const auto& p : path)
            if (p.empty()) Fail(prop + ": an empty field name");
        std::string error;
        auto v = ReadField(*c, path, error);
        if (!v) Fail(targetText + " " + prop + ": " + error);
        return *v;
    }

    static Value Vec(Vector3 v) { return detail::VectorToValue(&v.x, 3); }

    // ---- commands ----

    void Execute(const std::string& text, const std::vector<Token>& t) {
        const std::string& cmd = t[0].text;
        if (cmd == "launch") {
            NeedArgs(t, 0, 0, "launch");
            // A launch while the game runs is the process dying and the player starting
            // it again: no quit steps run.
            host->Stop();
            try {
                host->Launch();
            } catch (const std::exception& e) {
                // A broken first scene, an empty build list or a store in use.
                Fail(std::string("launch: ") + e.what());
            }
            // The first frame, as for a scene: Start steps have run when the next
            // command looks.
            RunFrames(1);
        } else if (cmd == "scene" || cmd == "scene-index") {
            // A scene name with blanks may go without its quotes.
            NeedArgs(t, 1, cmd == "scene" ? t.size() : 1,
                     cmd == "scene" ? "scene NAME" : "scene-index N");
            if (!host->running()) StartEngine(cmd);
            Engine& e = host->engine();
            std::string name = JoinFrom(t, 1);
            if (cmd == "scene-index") {
                const auto& list = e.buildList();
                int64_t i = ParseInteger(t[1].text, "the build index", 0, 1000000);
                if (size_t(i) >= list.size())
                    Fail("no scene at build index " + t[1].text + " (the build list has " +
                         std::to_string(list.size()) + ")");
                name = list[size_t(i)];
            }
            try {
                e.LoadSceneNow(name);
            } catch (const LoadError& ex) {
                Fail("scene " + name + ": " + ex.what());
            }
            RunFrames(1);
        } else if (cmd == "advance") {
            NeedArgs(t, 1, 1, "advance SECONDS");
            double s = ParseSeconds(t[1].text, "advance SECONDS");
            int64_t frames = FramesFor(s, "advance " + t[1].text);
            Game(cmd);
            RunFrames(frames);
        } else if (cmd == "frames") {
            NeedArgs(t, 1, 1, "frames N");
            int64_t n = ParseInteger(t[1].text, "frames N", 0, kMaxFrames);
            if (double(n) * options.step > kMaxSeconds)
                Fail("frames " + t[1].text + " of " + NumberText(options.step) +
                     " seconds run more than a day (86400 seconds)");
            Game(cmd);
            RunFrames(n);
        } else if (cmd == "tap") {
            NeedArgs(t, 1, 1, "tap TARGET");
            Engine& e = Game(cmd);
            Target target = Resolve(e, t[1].text);
            Camera* cam = Camera::main();
            if (!cam) Fail("tap: there is no main camera (an enabled Camera tagged MainCamera)");
            Transform& tr = target.object->transform();
            Vector3 world = tr.position();
            if (auto* box = target.object->GetComponent<BoxCollider>())
                world = tr.TransformPoint(box->center);
            Vector3 screen = cam->WorldToScreenPoint(world);
            Press({screen.x, screen.y});
        } else if (cmd == "click") {
            NeedArgs(t, 1, 1, "click TARGET");
            Engine& e = Game(cmd);
            Target target = Resolve(e, t[1].text);
            auto* rect = target.object->GetComponent<RectTransform>();
            if (!rect)
                Fail("click: " + Describe(t[1].text, *target.object) +
                     " is not a UI element (no RectTransform)");
            // A finger on a button that moves (a menu popping open) stays on it.
            Ref<RectTransform> element(rect);
            FeedPointer(true, rect->GetScreenRect().center());
            RunFrames(1);
            if (!host->running()) return;
            FeedPointer(false, element ? element->GetScreenRect().center() : pointerPosition);
            RunFrames(1);
        } else if (cmd == "pointer-down" || cmd == "pointer-move" || cmd == "pointer-up") {
            NeedArgs(t, 2, 2, (cmd + " X Y").c_str());
            Vector2 p{float(ParseNumber(t[1].text, "X")), float(ParseNumber(t[2].text, "Y"))};
            Game(cmd);
            bool pressed = cmd == "pointer-down" ? true
                           : cmd == "pointer-up" ? false
                                                 : pointerPressed;
            FeedPointer(pressed, p);
            RunFrames(1);
        } else if (cmd == "hold") {
            NeedArgs(t, 1, 1, "hold SECONDS");
            double s = ParseSeconds(t[1].text, "hold SECONDS");
            int64_t frames = FramesFor(s, "hold " + t[1].text);
            Game(cmd);
            RunFrames(frames);
        } else if (cmd == "get") {
            NeedArgs(t, 2, 2, "get TARGET PROPERTY");
            Engine& e = Game(cmd);
            Value v = Property(Resolve(e, t[1].text), t[2].text, t[1].text);
            out << v.Dump() << '\n' << std::flush;
        } else if (cmd == "expect") {
            if (t.size() < 5) Fail("usage: expect TARGET PROPERTY OP VALUE");
            CheckOp(t[3].text);
            std::string raw = RawFrom(text, t, 4);
            Value expected = ParseJson(raw);
            Engine& e = Game(cmd);
            Value actual = Property(Resolve(e, t[1].text), t[2].text, t[1].text);
            bool angles = t[2].text == "eulerAngles" || t[2].text == "localEulerAngles";
            if (!Compare(actual, t[3].text, expected, angles))
                Unmet(t[1].text + " " + t[2].text + " " + t[3].text + " " + raw, actual.Dump());
        } else if (cmd == "pref-get") {
            NeedArgs(t, 1, t.size(), "pref-get KEY");
            WithPrefs([&](PrefsStore& s) {
                out << PrefValue(s, JoinFrom(t, 1)).Dump() << '\n' << std::flush;
            });
        } else if (cmd == "pref-set") {
            NeedArgs(t, 3, 3, "pref-set KEY int|float|string VALUE");
            const std::string& key = t[1].text;
            const std::string& kind = t[2].text;
            const std::string& value = t[3].text;
            if (kind == "int") {
                auto i = int32_t(ParseInteger(value, "an int preference", INT32_MIN, INT32_MAX));
                WithPrefs([&](PrefsStore& s) { s.SetInt(key, i); }, true);
            } else if (kind == "float") {
                double d = ParseNumber(value, "a float preference");
                if (std::fabs(d) > double(std::numeric_limits<float>::max()))
                    Fail("a float preference must fit a 32-bit float, not " + value);
                WithPrefs([&](PrefsStore& s) { s.SetFloat(key, float(d)); }, true);
            } else if (kind == "string") {
                WithPrefs([&](PrefsStore& s) { s.SetString(key, value); }, true);
            } else {
                Fail("pref-set: the type is int, float or string, not " + kind);
            }
        } else if (cmd == "pref-delete") {
            NeedArgs(t, 1, t.size(), "pref-delete KEY");
            WithPrefs([&](PrefsStore& s) { s.DeleteKey(JoinFrom(t, 1)); }, true);
        } else if (cmd == "expect-pref") {
            if (t.size() < 4) Fail("usage: expect-pref KEY OP VALUE");
            CheckOp(t[2].text);
            std::string raw = RawFrom(text, t, 3);
            Value expected = ParseJson(raw);
            Value actual;
            WithPrefs([&](PrefsStore& s) { actual = PrefValue(s, t[1].text); });
            std::string what = "pref " + t[1].text + " " + t[2].text + " " + raw;
            if (actual.IsNull()) Unmet(what, "no such key");
            if (!Compare(actual, t[2].text, expected)) Unmet(what, actual.Dump());
        } else if (cmd == "expect-no-pref") {
            NeedArgs(t, 1, t.size(), "expect-no-pref KEY");
            std::string key = JoinFrom(t, 1);
            Value actual;
            WithPrefs([&](PrefsStore& s) { actual = PrefValue(s, key); });
            if (!actual.IsNull()) Unmet("no pref " + key, actual.Dump());
        } else if (cmd == "expect-journal" || cmd == "expect-no-journal") {
            if (t.size() < 2) Fail("usage: " + cmd + " \"LINE\"");
            std::string wanted = JoinFrom(t, 1);
            auto lines = JournalLines();
            bool found = std::find(lines.begin(), lines.end(), wanted) != lines.end();
            if (cmd == "expect-journal" && !found) {
                Unmet("the journal line " + Quote(wanted),
                      "none among " + std::to_string(lines.size()) + " lines" + Listing(lines));
            }
            if (cmd == "expect-no-journal" && found)
                Unmet("no journal line " + Quote(wanted), "one");
        } else if (cmd == "journal") {
            NeedArgs(t, 0, 0, "journal");
            for (const auto& l : JournalLines()) out << l << '\n';
            out << std::flush;
        } else if (cmd == "journal-clear") {
            NeedArgs(t, 0, 0, "journal-clear");
            pastJournal.clear();
            if (host->running()) host->engine().Module<sk::Journal>().Clear();
            logSink.entries.clear();
        } else if (cmd == "expect-log" || cmd == "expect-no-log") {
            if (t.size() < 3) Fail("usage: " + cmd + " info|warning|error \"TEXT\"");
            LogLevel level = ParseLevel(t[1].text);
            std::string wanted = JoinFrom(t, 2);
            bool found = false;
            for (const LogEntry& e : logSink.entries)
                if (e.level == level &&
                    (e.text == wanted ||
                     (!e.context.empty() && e.text + " (" + e.context + ")" == wanted)))
                    found = true;
            std::string what = std::string(LogLevelName(level)) + " log line " + Quote(wanted);
            if (cmd == "expect-log" && !found) {
                std::vector<std::string> lines;
                for (const LogEntry& e : logSink.entries)
                    if (e.level == level) lines.push_back(e.text);
                Unmet("the " + what, "none among " + std::to_string(lines.size()) + " " +
                                         std::string(LogLevelName(level)) + " lines" +
                                         Listing(lines));
            }
            if (cmd == "expect-no-log" && found) Unmet("no " + what, "one");
        } else if (cmd == "network") {
            NeedArgs(t, 1, 1, "network none|carrier|lan");
            const std::string& v = t[1].text;
            if (v == "none")
                network = NetworkReachability::NotReachable;
            else if (v == "carrier")
                network = NetworkReachability::ReachableViaCarrierDataNetwork;
            else if (v == "lan")
                network = NetworkReachability::ReachableViaLocalAreaNetwork;
            else
                Fail("network: none, carrier or lan, not " + v);
            ApplyConditions();
        } else if (cmd == "ads") {
            NeedArgs(t, 2, 3, "ads interstitial|rewarded fill|nofill [SECONDS]");
            AdKind kind;
            if (t[1].text == "interstitial")
                kind = AdKind::Interstitial;
            else if (t[1].text == "rewarded")
                kind = AdKind::Rewarded;
            else
                Fail("ads: interstitial or rewarded, not " + t[1].text);
            if (t[2].text != "fill" && t[2].text != "nofill")
                Fail("ads: fill or nofill, not " + t[2].text);
            AdFill f;
            f.fill = t[2].text == "fill";
            if (t.size() > 3) f.latency = float(ParseSeconds(t[3].text, "the ad latency"));
            adFills[kind] = f;
            ApplyConditions();
        } else if (cmd == "ad-watch" || cmd == "ad-close") {
            NeedArgs(t, 0, 0, cmd.c_str());
            Game(cmd);
            HeadlessAdNetwork& ads = HeadlessAdNetwork::Current();
            if (!ads.AdOnShow()) Fail(cmd + ": no advertisement is on show");
            if (cmd == "ad-watch")
                ads.WatchToEnd();
            else
                ads.CloseEarly();
            // The reward and the close reach the game on the main loop.
            RunFrames(1);
        } else if (cmd == "review") {
            NeedArgs(t, 1, 1, "review ok|error");
            if (t[1].text != "ok" && t[1].text != "error")
                Fail("review: ok or error, not " + t[1].text);
            reviewOk = t[1].text == "ok";
            ApplyConditions();
        } else if (cmd == "clock") {
            if (t.size() != 3 || (t[1].text != "now" && t[1].text != "advance"))
                Fail("usage: clock now ISO-8601 | clock advance SECONDS");
            if (t[1].text == "now") {
                try {
                    host->manualClock()->Set(ParseIso8601(t[2].text));
                } catch (const std::invalid_argument& e) {
                    Fail("clock now: " + std::string(e.what()));
                }
            } else {
                double s = ParseNumber(t[2].text, "clock advance SECONDS");
                // The clock stays within the years a date-time text can hold.
                double to = double(host->manualClock()->Now().ToUnixSeconds()) + s;
                if (to < double(DateTime{0, 1, 1}.ToUnixSeconds()) ||
                    to > double(DateTime{9999, 12, 31, 23, 59, 59}.ToUnixSeconds()))
                    Fail("clock advance " + t[2].text +
                         " takes the clock out of the years 0 to 9999");
                host->manualClock()->Advance(s);
            }
        } else if (cmd == "culture") {
            NeedArgs(t, 1, 1, "culture NAME");
            try {
                host->SetCulture(Culture::Get(t[1].text));
            } catch (const std::invalid_argument& e) {
                Fail("culture: " + std::string(e.what()));
            }
        } else if (cmd == "quit") {
            NeedArgs(t, 0, 0, "quit");
            Game(cmd);
            host->Quit();
        } else {
            Fail("unknown command " + cmd);
        }
    }

    void StartEngine(const std::string& cmd) {
        try {
            host->Start();
        } catch (const std::exception& e) {
            Fail(cmd + ": " + e.what());
        }
    }

    // Down in one frame, up in the next, at one screen point.
    void Press(Vector2 p) {
        FeedPointer(true, p);
        RunFrames(1);
        if (!host->running()) return;
        FeedPointer(false, p);
        RunFrames(1);
    }

    static LogLevel ParseLevel(const std::string& text) {
        if (text == "info") return LogLevel::Info;
        if (text == "warning") return LogLevel::Warning;
        if (text == "error") return LogLevel::Error;
        Fail("the log level is info, warning or error, not " + text);
    }

    static std::string Listing(const std::vector<std::string>& lines) {
        std::string s;
        size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
        for (size_t i = from; i < lines.size(); ++i) s += "\n    " + lines[i];
        return lines.empty() ? s : (from ? ":\n    ..." : ":") + s;
    }

    int Run(std::istream& script) {
        std::string text;
        try {
            while (std::getline(script, text)) {
                ++line;
                std::vector<Token> tokens = Tokenize(text);
                if (tokens.empty()) continue;
                Execute(text, tokens);
            }
        } catch (const ScriptError& e) {
            err << "line " << line << ": " << e.message << std::endl;
            return e.code;
        } catch (const std::exception& e) {
            err << "line " << line << ": " << e.what() << std::endl;
            return kScriptError;
        }
        return kOk;
    }
};

ScriptRunner::ScriptRunner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(std::move(options), out, err)) {
    try {
        impl_->Open();
    } catch (...) {
        impl_->Close();
        throw;
    }
}

ScriptRunner::~ScriptRunner() {
    impl_->Close();
}

int ScriptRunner::Run(std::istream& script) {
    return impl_->Run(script);
}

// ---- the command line ---------------------------------------------------------------

namespace {

const char* kUsage =
    "usage: stallkeeper-sim [--data-dir DIR] [--seed N] [--step SECONDS] [--screen WxH]\n"
    "                       [--culture NAME] [--now ISO-8601] SCRIPT|-\n"
    "  --data-dir  the game's data directory (default: a fresh temporary one, removed at exit)\n"
    "  --seed      the random seed (default 0)\n"
    "  --step      seconds of one frame, from 0.001 to 10 (default 1/60)\n"
    "  --screen    the screen in pixels (default 720x1280)\n"
    "  --culture   en-US, en-GB, de-DE, fr-FR or invariant (default en-US)\n"
    "  --now       the wall clock at the start (default 2027-01-01T12:00:00)\n"
    "  SCRIPT      one command a line; - reads standard input\n";

}  // namespace

int RunSimulator(int argc, char** argv) {
    RunnerOptions options;
    std::string script;
    bool haveScript = false;
    try {
        OptionReader words(std::vector<std::string>(argv + 1, argv + argc));
        while (words.Next()) {
            const std::string arg = words.word();
            auto next = [&] { return words.Value(); };
            auto bad = [&](const std::string& v, const std::string& what) {
                return words.Bad(v, what);
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (arg == "--data-dir") {
                options.dataDir = next();
                if (options.dataDir.empty()) throw bad("", "a directory");
            } else if (arg == "--seed") {
                std::string v = next();
                uint64_t seed = 0;
                if (!ParseFullNumber(v, seed)) throw bad(v, "a non-negative integer");
                options.seed = seed;
            } else if (arg == "--step") {
                std::string v = next();
                double step = 0;
                if (!ParseFullNumber(v, step) || !std::isfinite(step) || step < kMinStep ||
                    step > kMaxStep)
                    throw bad(v, "seconds from 0.001 to 10");
                options.step = step;
            } else if (arg == "--screen") {
                std::string v = next();
                int w = 0, h = 0;
                if (!ParseSize(v, 100000, w, h))
                    throw bad(v, "WIDTHxHEIGHT in pixels, e.g. 720x1280");
                options.screenWidth = w;
                options.screenHeight = h;
            } else if (arg == "--culture") {
                std::string v = next();
                try {
                    options.culture = Culture::Get(v).name();
                } catch (const std::invalid_argument& e) {
                    throw CommandLineError(arg + ": " + e.what());
                }
            } else if (arg == "--now") {
                std::string v = next();
                try {
                    options.now = ParseIso8601(v);
                } catch (const std::invalid_argument& e) {
                    throw CommandLineError(arg + ": " + e.what());
                }
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw CommandLineError("unknown option " + arg);
            } else {
                if (haveScript)
                    throw CommandLineError("more than one script: " + script + " and " + arg);
                script = arg;
                haveScript = true;
            }
        }
        if (!haveScript) throw CommandLineError("no script given");
    } catch (const CommandLineError& e) {
        std::cerr << "stallkeeper-sim: " << e.what() << '\n' << kUsage;
        return ScriptRunner::kScriptError;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "stallkeeper-sim: cannot read the script " << script << '\n';
            return ScriptRunner::kScriptError;
        }
        in = &file;
    }
    try {
        ScriptRunner runner(options, std::cout, std::cerr);
        return runner.Run(*in);
    } catch (const std::exception& e) {
        std::cerr << "stallkeeper-sim: " << e.what() << '\n';
        return ScriptRunner::kScriptError;
    }
}

}  // namespace sk
