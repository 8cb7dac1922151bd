// SPDX-License-Identifier: GPL-3.0-or-later
#include "parity_run.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "json_text.h"
#include "web_core.h"
#include "window_core.h"

namespace parity {

namespace {

// Replays a script of window events against the C functions and, in step, against a core object of
// its own, and stops at the first difference. parseScript turns the text into checked ScriptLines.
// Player::play takes them one at a time, beginning with "start", sends each event to both sides,
// compares the effects and then the resulting slider and circuit state. It also keeps the display
// texts and the painted pixels that the effects and changed rectangles add up to, and returns a
// Record that recordJson writes as one JSON object. Script mistakes throw ScriptError, differences
// between the two sides ParityError.
constexpr int sliderMax = 100;
constexpr int levels = 6;
// The order matters: displayOf pairs these names by index with its own list, and Player::apply
// indexes them with the numeric value of core::Display. recordJson writes the texts in this order
// too.
const char* const displayNames[] = {"UL", "Ik", "MPP", "U", "I", "P", "R"};

std::string lineError(const ScriptLine& line, const std::string& what)
{
    return "line " + std::to_string(line.number) + " (" + line.text + "): " + what;
}

// Accepts a word only if std::stoi uses all of it and the value lies in low..high, both ends
// included. "12x" fails because stoi stops after 2 of 3 characters; "+5" passes as 5.
int numberOf(const std::string& word, int number, const std::string& line, int low, int high)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        // Script words are never empty, so a used count of 0 cannot equal the word's size and the
        // check below reports the word.
        used = 0;
    }
    if (used != word.size() || value < low || value > high)
        throw ScriptError("line " + std::to_string(number) + " (" + line + "): \"" + word + "\" is not a number from " +
                          std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Where a key moves the slider from `from`: arrows one step, Page Up/Down two
// (up and right towards the end), Home and End to the ends.
int keyTarget(const ScriptLine& line, int from)
{
    const std::string& key = line.word;
    int to = 0;
    if (key == "ArrowRight" || key == "ArrowUp")
        to = from + 1;
    else if (key == "ArrowLeft" || key == "ArrowDown")
        to = from - 1;
    else if (key == "PageUp")
        to = from + 2;
    else if (key == "PageDown")
        to = from - 2;
    else if (key == "Home")
        to = 0;
    else if (key == "End")
        to = sliderMax;
    else
        throw ScriptError(lineError(line, "the slider takes no key \"" + key + "\""));
    // Steps past an end stop there: PageUp from 99 gives 101 and so 100, ArrowLeft from 0 stays at
    // 0.
    return std::clamp(to, 0, sliderMax);
}

// Reads the effects' JSON of web_core.h: a list of flat objects whose values
// are strings, whole numbers or true/false.
class EffectReader {
public:
    // The reader keeps only a pointer into the text, so the text must outlive it, and one reader
    // reads one list.
    explicit EffectReader(const char* json) : at_(json) {}

    core::Effects read()
    {
        core::Effects effects;
        expect('[');
        // An empty list needs its own exit, since the loop below reads at least one object.
        if (peek() == ']') {
            ++at_;
            return effects;
        }
        // A comma promises another object, so a comma before the closing bracket is an error.
        do {
            effects.push_back(readEffect());
        } while (take(','));
        expect(']');
        if (*at_ != '\0')
            fail("text after the list");
        return effects;
    }

private:
    core::Effect readEffect()
    {
        // All fields are gathered first, so their order in the object does not matter. A key given
        // twice keeps its last value.
        std::map<std::string, std::string> fields;
        expect('{');
        do {
            const std::string key = readString();
            expect(':');
            // Strings and bare values land in the same map as text; the quotes are lost, and the
            // branches below convert what they need.
            fields[key] = peek() == '"' ? readString() : readBare();
        } while (take(','));
        expect('}');

        core::Effect effect;
        // The kind is told by which key is present, tested in this order. Only "write" uses a
        // second field, "text", which counts as empty when it is absent.
        if (fields.count("write")) {
            effect.kind = core::EffectKind::WriteText;
            effect.display = displayOf(fields["write"]);
            effect.text = fields["text"];
        } else if (fields.count("error")) {
            effect.kind = core::EffectKind::ReportError;
            effect.text = fields["error"];
        } else if (fields.count("slider")) {
            effect.kind = core::EffectKind::MoveSlider;
            effect.position = std::stoi(fields["slider"]);
        } else if (fields.count("circuit")) {
            // Any value other than true hides the circuit.
            effect.kind = fields["circuit"] == "true" ? core::EffectKind::ShowCircuit : core::EffectKind::HideCircuit;
        } else if (fields.count("close")) {
            effect.kind = core::EffectKind::Close;
        } else if (fields.count("announce")) {
            effect.kind = core::EffectKind::Announce;
            effect.text = fields["announce"];
        } else {
            fail("an effect of no known kind");
        }
        return effect;
    }

    core::Display displayOf(const std::string& name)
    {
        // Must stay in step with displayNames, entry by entry, because the index found there picks
        // the value here.
        static const core::Display displays[] = {core::Display::UL, core::Display::Ik, core::Display::MPP,
                                                 core::Display::U,  core::Display::I,  core::Display::P,
                                                 core::Display::R};
        for (int i = 0; i < 7; ++i)
            if (name == displayNames[i])
                return displays[i];
        fail("no display \"" + name + "\"");
        return core::Display::U;
    }

    // Returns the text between two quotes with its escapes resolved and leaves at_ behind the
    // closing quote. Bytes other than a backslash are copied as they are, so multi-byte characters
    // pass through unchanged.
    std::string readString()
    {
        expect('"');
        std::string out;
        while (*at_ != '"') {
            if (*at_ == '\0')
                fail("an open string");
            if (*at_ != '\\') {
                out += *at_++;
                continue;
            }
            ++at_;
            const char c = *at_++;
            if (c == 'u') {
                // Only control characters are written as \u00XX.
                const std::string hex(at_, std::min<std::size_t>(4, std::strlen(at_)));
                if (hex.size() != 4 || hex.compare(0, 2, "00") != 0)
                    fail("an escape beyond \\u00ff");
                // The four digits become one byte: 001f gives the character with code 31.
                out += char(std::stoi(hex, nullptr, 16));
                at_ += 4;
            } else if (c == '"' || c == '\\' || c == '/') {
                out += c;
            } else {
                fail(std::string("the escape \\") + c);
            }
        }
        ++at_;
        return out;
    }

    // Takes letters, digits and minus signs, enough for true, false and whole numbers, and stops
    // at the comma or brace that follows. The characters are not checked further here.
    std::string readBare()
    {
        const char* start = at_;
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast.
        while (*at_ && (std::isalnum(static_cast<unsigned char>(*at_)) || *at_ == '-'))
            ++at_;
        if (at_ == start)
            fail("a value");
        return std::string(start, at_);
    }

    char peek() const { return *at_; }
    bool take(char c)
    {
        if (*at_ != c)
            return false;
        ++at_;
        return true;
    }
    void expect(char c)
    {
        if (!take(c))
            fail(std::string("'") + c + "' expected");
    }
    // Quotes the rest of the text from the current position, which shows where reading stopped.
    [[noreturn]] void fail(const std::string& what) const
    {
        throw ParityError("the effects' JSON is not readable: " + what + " at \"" + std::string(at_) + "\"");
    }

    const char* at_;
};

// Every field is printed for every effect, used by its kind or not, with the enums as numbers, so
// that any difference between two lists shows in the message.
std::string effectText(const core::Effects& effects)
{
    std::ostringstream out;
    for (const core::Effect& e : effects)
        out << "[kind " << int(e.kind) << " display " << int(e.display) << " text \"" << e.text << "\" position "
            << e.position << "] ";
    return out.str();
}

}  // namespace

// Returns the events in script order, fully checked for spelling, word counts and ranges. Whether
// an event fits the slider's position or the pointer's state is known only during the run, so
// Player::play checks that.
std::vector<ScriptLine> parseScript(std::istream& in)
{
    std::vector<ScriptLine> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the numbers in messages and records are those
        // of the script file.
        ++number;
        // Without a "#" find gives npos, and substr then keeps the whole line.
        const std::string text = raw.substr(0, raw.find('#'));
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        ScriptLine line;
        line.number = number;
        // The words are joined again with single spaces and without the remark. This must be done
        // before the checks below, since their messages quote line.text.
        line.text = w[0];
        for (std::size_t i = 1; i < w.size(); ++i)
            line.text += " " + w[i];
        // The count leaves out the event's own name: "key ArrowUp 5" has three words and passes
        // arity(2).
        const auto arity = [&](std::size_t count) {
            if (w.size() != count + 1)
                throw ScriptError(lineError(line, "\"" + w[0] + "\" takes " + std::to_string(count) + " word(s)"));
        };
        const auto position = [&](const std::string& word) { return numberOf(word, number, line.text, 0, sliderMax); };
        const std::string& what = w[0];
        if (what == "start") {
            arity(0);
            line.action = Action::Start;
        } else if (what == "key") {
            arity(2);
            line.action = Action::Key;
            line.word = w[1];
            line.value = position(w[2]);
        } else if (what == "keys") {
            // One arrow key pressed again and again: one "key" line for each
            // position from the first to the last reached.
            arity(3);
            const bool up = w[1] == "ArrowRight" || w[1] == "ArrowUp";
            const bool down = w[1] == "ArrowLeft" || w[1] == "ArrowDown";
            if (!up && !down)
                throw ScriptError(lineError(line, "\"keys\" takes an arrow key"));
            const int first = position(w[2]);
            const int last = position(w[3]);
            // With the sign of the step, one test serves both directions: ArrowLeft from 10 to 12
            // gives 2 * -1 = -2 and is refused, while equal ends give 0 and pass.
            const int step = up ? 1 : -1;
            if ((last - first) * step < 0)
                throw ScriptError(lineError(line, w[1] + " does not go from " + w[2] + " to " + w[3]));
            // The end is tested after adding the line, so equal ends still give one line. "keys
            // ArrowRight 10 12" becomes key lines reaching 10, 11 and 12, which needs the slider
            // to be at 9 beforehand.
            for (int reached = first;; reached += step) {
                // The copy keeps the script line's number, so all lines from one "keys" share it;
                // only their text tells them apart.
                ScriptLine key = line;
                key.text = "key " + w[1] + " " + std::to_string(reached);
                key.action = Action::Key;
                key.word = w[1];
                key.value = reached;
                lines.push_back(key);
                if (reached == last)
                    break;
            }
            // The "keys" line itself is not added, only the lines made from it.
            continue;
        } else if (what == "press") {
            arity(2);
            line.action = Action::Press;
            line.word = w[1];
            if (line.word != "mouse" && line.word != "touch")
                throw ScriptError(lineError(line, "the pointer is \"mouse\" or \"touch\""));
            line.value = position(w[2]);
        } else if (what == "move") {
            arity(1);
            line.action = Action::Move;
            line.value = position(w[1]);
        } else if (what == "release") {
            arity(0);
            line.action = Action::Release;
        } else if (what == "channel") {
            arity(2);
            line.action = Action::Channel;
            line.word = w[1];
            if (line.word != "left" && line.word != "right")
                throw ScriptError(lineError(line, "the side is \"left\" or \"right\""));
            line.value = position(w[2]);
        } else if (what == "level") {
            arity(1);
            line.action = Action::Level;
            line.value = numberOf(w[1], number, line.text, 1, levels);
        } else if (what == "button") {
            arity(1);
            line.action = Action::Button;
            line.word = w[1];
            if (line.word != "BitBtn_Neu" && line.word != "BitBtn_Schaltplan")
                throw ScriptError(lineError(line, "the button is BitBtn_Neu or BitBtn_Schaltplan"));
        } else if (what == "circuit-click") {
            arity(0);
            line.action = Action::CircuitClick;
        } else if (what == "resize") {
            // The browser's viewport changes size: nothing the window's core
            // sees, so the texts stay as they are.
            arity(2);
            line.action = Action::Resize;
            line.value = numberOf(w[1], number, line.text, 100, 4000);
            line.height = numberOf(w[2], number, line.text, 100, 4000);
        } else if (what == "checkpoint") {
            arity(1);
            line.action = Action::Checkpoint;
            line.word = w[1];
            // The name names a file of pixels too.
            const bool plain = std::all_of(line.word.begin(), line.word.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            });
            if (!plain)
                throw ScriptError(lineError(line, "a checkpoint's name has only a-z, 0-9 and \"-\""));
            // Names must be unique within a script, or two checkpoints would claim the same file
            // name.
            for (const ScriptLine& earlier : lines)
                if (earlier.action == Action::Checkpoint && earlier.word == line.word)
                    throw ScriptError(lineError(line, "the checkpoint \"" + line.word + "\" is there already"));
        } else {
            throw ScriptError(lineError(line, "no event \"" + what + "\""));
        }
        lines.push_back(line);
    }
    return lines;
}

// The core that runs beside the C functions, and the state of the input
// that the script keeps: the level chosen and whether a pointer is down.
struct Player::Twin {
    core::WindowCore window;
    // Counted from 1 as in the script, and compared in play to tell whether a click changes the
    // choice.
    int level = 1;
    bool pointerDown = false;
};

Player::Player(std::string separator) : separator_(std::move(separator))
{
    // Every display gets an entry at once, because recordJson looks each one up with at(), which
    // throws for a missing key.
    for (const char* name : displayNames)
        texts_[name] = "";
}

// Defined here, where Twin is a complete type, as the destruction of the owned Twin requires.
Player::~Player() = default;

// Runs one event on both sides, then paints, checks and records the state after it. A throw can
// come after the event has already taken effect, so a player that has thrown is not fit to go on.
Record Player::play(const ScriptLine& line)
{
    if (!started_ && line.action != Action::Start)
        throw ScriptError(lineError(line, "the script begins with \"start\""));
    Record record;
    record.line = line.number;
    record.event = line.text;
    const char* separator = separator_.c_str();
    // Calls a C function and the core's handler of the same event.
    const auto both = [&](const char* json, const core::Effects& expected) {
        apply(json, record);
        const core::Effects read = EffectReader(json).read();
        if (read != expected)
            throw ParityError(lineError(line, "the C function's effects " + effectText(read) +
                                                  "are not the core's " + effectText(expected)));
    };
    const auto step = [&](int position) {
        both(kl_slider(position, separator), twin_->window.TrackBar_IChange(position, separator_));
    };
    // Scripts state the position an event should lead to, so a script that has lost track of the
    // slider fails at that line and does not quietly test something else.
    const auto reaches = [&](int expected, int actual) {
        if (expected != actual)
            throw ScriptError(lineError(line, "the slider reaches " + std::to_string(actual) + ", not " +
                                                  std::to_string(expected)));
    };
    // Taken before the event: the key and channel targets are worked out from it, and a release
    // repeats it. Before the first start there is no position to ask for.
    const int from = started_ ? kl_slider_position() : 0;

    switch (line.action) {
    case Action::Start: {
        // A fresh twin also resets the level and the pointer, so a script may start again midway.
        twin_ = std::make_unique<Twin>();
        for (auto& [name, text] : texts_)
            text.clear();
        both(kl_start(separator), twin_->window.FormCreate(separator_));
        started_ = true;
        width_ = kl_plot_width();
        height_ = kl_plot_height();
        // Four zero bytes for each pixel. The alpha of 0 marks pixels not painted yet, since
        // checkPainted demands 0xff.
        painted_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
        break;
    }
    case Action::Key: {
        reaches(line.value, keyTarget(line, from));
        step(line.value);  // the key's press
        step(line.value);  // the end of the key action, the position unchanged
        break;
    }
    case Action::Press:
        if (twin_->pointerDown)
            throw ScriptError(lineError(line, "a pointer is down already"));
        // A press on the thumb moves nothing, so it only confirms the position and sends no event
        // to either side.
        reaches(line.value, from);
        twin_->pointerDown = true;
        break;
    case Action::Move:
        if (!twin_->pointerDown)
            throw ScriptError(lineError(line, "no pointer is down"));
        step(line.value);
        break;
    case Action::Release:
        if (!twin_->pointerDown)
            throw ScriptError(lineError(line, "no pointer is down"));
        twin_->pointerDown = false;
        step(from);  // the end of the mouse action
        break;
    case Action::Channel:
        // A click beside the thumb moves it two positions, as Page Up and Page Down do, and stops
        // at the ends: left from 1 gives 0.
        reaches(line.value, std::clamp(from + (line.word == "right" ? 2 : -2), 0, sliderMax));
        step(line.value);
        step(line.value);  // the button released
        break;
    case Action::Level:
        // A click on the item already chosen moves no selection: no event.
        if (line.value != twin_->level) {
            // The handlers count levels from 0, the script from 1: "level 3" passes 2.
            both(kl_level(line.value - 1, separator),
                 twin_->window.RadioGroup_BeleuchtungClick(line.value - 1, separator_));
            twin_->level = line.value;
        }
        break;
    case Action::Button:
        if (line.word == "BitBtn_Neu")
            both(kl_new_diagram(), twin_->window.BitBtn_NeuClick());
        else
            both(kl_circuit_button(), twin_->window.BitBtn_SchaltplanClick());
        break;
    case Action::CircuitClick:
        if (!kl_circuit_shown())
            throw ScriptError(lineError(line, "the circuit is not shown"));
        both(kl_circuit_click(), twin_->window.Image_PlanClick());
        break;
    case Action::Checkpoint:
    case Action::Resize:
        break;
    }
    // While a pointer holds the thumb, another pointer may choose a level.
    const bool whileDown = line.action == Action::Press || line.action == Action::Move || line.action == Action::Level ||
                      line.action == Action::Checkpoint;
    if (line.action != Action::Start && twin_->pointerDown && !whileDown)
        throw ScriptError(lineError(line, "the pointer is still down"));

    // Done after every event, also those without effects, so that a checkpoint compares pixels
    // that are up to date.
    paint();
    record.slider = kl_slider_position();
    record.circuit = kl_circuit_shown() != 0;
    record.texts = texts_;
    // Equal effects do not prove equal state, so the two sides' slider and circuit are compared as
    // well.
    if (record.slider != twin_->window.sliderPosition() || record.circuit != twin_->window.circuitShown())
        throw ParityError(lineError(line, "the C functions' slider or circuit is not the core's"));
    if (line.action == Action::Checkpoint) {
        checkPainted();
        record.checkpoint = line.word;
    }
    return record;
}

// Carries over the effects that a record shows. Slider and circuit effects are passed over here
// because play asks for that state directly; announcements are only compared, not recorded.
void Player::apply(const char* json, Record& record)
{
    for (const core::Effect& e : EffectReader(json).read()) {
        if (e.kind == core::EffectKind::WriteText)
            texts_[displayNames[int(e.display)]] = e.text;
        else if (e.kind == core::EffectKind::ReportError)
            record.errors.push_back(e.text);
        else if (e.kind == core::EffectKind::Close)
            record.closed = true;
    }
}

// Lays the changed rectangles of the engine's copy of the plot over the
// painted pixels, as the page does.
void Player::paint()
{
    // A null pointer means there is nothing to lay over the painted pixels.
    const std::uint8_t* bytes = kl_take_changed(0);
    if (!bytes)
        return;
    const int* rects = kl_changed_rects();
    for (int i = 0; i < rects[0]; ++i) {
        // The list starts with the count, followed by x, y, width and height for each rectangle:
        // the second one begins at rects[5].
        const int* rect = rects + 1 + 4 * i;
        for (int y = 0; y < rect[3]; ++y) {
            // Both buffers hold whole pictures of the same width, so one offset serves both. With
            // a width of 10, the pixel at x 3, y 2 starts at byte (2 * 10 + 3) * 4 = 92.
            const std::size_t at = (std::size_t(rect[1] + y) * std::size_t(width_) + std::size_t(rect[0])) * 4;
            std::memcpy(&painted_[at], bytes + at, std::size_t(rect[2]) * 4);
        }
    }
}

// Compares the pixels gathered from changed rectangles with the twin's whole picture. An area that
// changed without being reported keeps its old bytes and is found here, at the first pixel that
// differs.
void Player::checkPainted() const
{
    const core::Raster& picture = twin_->window.plot().Picture();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const core::Rgb colour = picture.pixel(x, y);
            const std::uint8_t* p = &painted_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            // The alpha test finds pixels that no rectangle ever covered, even where the expected
            // colour is black and the zero bytes would match.
            if (p[0] != core::redOf(colour) || p[1] != core::greenOf(colour) || p[2] != core::blueOf(colour) ||
                p[3] != 0xff)
                throw ParityError("the painted rectangles miss the core's pixel at (" + std::to_string(x) + ", " +
                                  std::to_string(y) + ")");
        }
    }
}

// Writes the keys in a fixed order and without line breaks of its own, so equal records give equal
// text. "checkpoint" appears only in the records of checkpoint lines.
std::string recordJson(const Record& record)
{
    std::string out = "{\"line\":" + std::to_string(record.line) + ",\"event\":";
    json_text::appendString(out, record.event);
    out += ",\"slider\":" + std::to_string(record.slider);
    out += std::string(",\"circuit\":") + (record.circuit ? "true" : "false");
    out += std::string(",\"closed\":") + (record.closed ? "true" : "false");
    out += ",\"texts\":{";
    bool first = true;
    for (const char* name : displayNames) {
        if (!first)
            out += ',';
        first = false;
        json_text::appendString(out, name);
        out += ':';
        json_text::appendString(out, record.texts.at(name));
    }
    out += "},\"errors\":[";
    for (std::size_t i = 0; i < record.errors.size(); ++i) {
        if (i)
            out += ',';
        json_text::appendString(out, record.errors[i]);
    }
    out += ']';
    if (!record.checkpoint.empty()) {
        out += ",\"checkpoint\":";
        json_text::appendString(out, record.checkpoint);
    }
    out += '}';
    return out;
}

}  // namespace parity
