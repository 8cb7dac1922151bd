// SPDX-License-Identifier: GPL-3.0-or-later
// The parity run natively: reads the script (tests/web/parity/script.txt),
// plays it through the page's C functions (web_core.h) the way the page calls
// them for each input, and records after every line what the page must show:
// the display texts, the slider's position, whether the circuit is shown, and
// at each checkpoint the plot's pixels as the page paints them (the changed
// rectangles laid one over the other, RGBA).
//
// Beside the C functions it runs a core of its own with the same events and
// checks, after every line, that the effects read from the functions' JSON are
// the core's and, at each checkpoint, that the painted pixels are the core's
// picture: a fault there is the bindings', not the page's.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace parity {

// A line of the script that cannot be played, with its number.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bindings or the painting disagree with the core.
class ParityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Action { Start, Key, Press, Move, Release, Channel, Level, Button, CircuitClick, Checkpoint, Resize };

struct ScriptLine {
    int number = 0;           // in the file, from 1
    std::string text;         // the line as written, without a comment
    Action action = Action::Start;
    std::string word;         // key, pointer, side, button or checkpoint name
    int value = 0;            // position or level, or the width of "resize"
    int height = 0;           // the height of "resize"
};

// The events of a script; throws ScriptError for an unknown event, a missing
// or extra word, a position outside 0 .. 100, a level outside 1 .. 6 or a
// viewport's side outside 100 .. 4000.
std::vector<ScriptLine> parseScript(std::istream& in);

// What the page shows after one line.
struct Record {
    int line = 0;
    std::string event;
    int slider = 0;
    bool circuit = false;
    bool closed = false;
    std::map<std::string, std::string> texts;  // display name (UL, Ik, MPP, U, I, P, R) -> text
    std::vector<std::string> errors;           // error messages of this line, in order
    std::string checkpoint;                    // "" when none
};

class Player {
public:
    // `separator`: the decimal separator the page passes (its language's).
    explicit Player(std::string separator);
    ~Player();

    // Plays one line; throws ScriptError when the line's position is not the
    // one its input reaches from where the slider stands (or the script does
    // not begin with "start"), ParityError when the bindings disagree with
    // the core.
    Record play(const ScriptLine& line);

    int width() const { return width_; }
    int height() const { return height_; }
    // The plot as the page has painted it: RGBA, row after row.
    const std::vector<std::uint8_t>& painted() const { return painted_; }

private:
    struct Twin;
    void apply(const char* json, Record& record);
    void paint();
    void checkPainted() const;

    std::string separator_;
    std::unique_ptr<Twin> twin_;
    bool started_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> painted_;
    std::map<std::string, std::string> texts_;
};

// One record as a JSON object (the form the browser test reads).
std::string recordJson(const Record& record);

}  // namespace parity
