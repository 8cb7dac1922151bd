// SPDX-License-Identifier: GPL-3.0-or-later
// The native side of the parity run: the script's reading and its checks of
// the positions each input reaches, what a played line records, the check
// that the painted rectangles add up to the core's picture.
#include "parity_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "web_core.h"

namespace {

std::vector<parity::Record> playAll(const std::string& script)
{
    std::istringstream in(script);
    parity::Player player(",");
    std::vector<parity::Record> records;
    for (const parity::ScriptLine& line : parity::parseScript(in))
        records.push_back(player.play(line));
    return records;
}

}  // namespace

// Every script fault is reported with its line, before anything is compared.
TEST(ParityScript, FaultsAreReportedWithTheirLine)
{
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"key ArrowRight 1", "line 1 (key ArrowRight 1): the script begins with \"start\""},
        {"start\njump 3", "line 2 (jump 3): no event \"jump\""},
        {"start\nkey ArrowRight", "line 2 (key ArrowRight): \"key\" takes 2 word(s)"},
        {"start\n# a comment\nkey Tab 1", "line 3 (key Tab 1): the slider takes no key \"Tab\""},
        {"start\nkey ArrowRight 5", "line 2 (key ArrowRight 5): the slider reaches 1, not 5"},
        {"start\nkey ArrowLeft 1", "line 2 (key ArrowLeft 1): the slider reaches 0, not 1"},
        {"start\nkeys ArrowRight 1 3\nkeys ArrowLeft 2 1\nkeys ArrowUp 1 2",
         "line 4 (key ArrowUp 1): the slider reaches 2, not 1"},
        {"start\nkeys ArrowRight 3 1", "line 2 (keys ArrowRight 3 1): ArrowRight does not go from 3 to 1"},
        {"start\nkeys Home 0 0", "line 2 (keys Home 0 0): \"keys\" takes an arrow key"},
        {"start\nkey End 100\nkey PageUp 102", "line 3 (key PageUp 102): \"102\" is not a number from 0 to 100"},
        {"start\nkey End 100\nchannel right 99", "line 3 (channel right 99): the slider reaches 100, not 99"},
        {"start\nlevel 7", "line 2 (level 7): \"7\" is not a number from 1 to 6"},
        {"start\npress pen 0", "line 2 (press pen 0): the pointer is \"mouse\" or \"touch\""},
        {"start\npress mouse 3", "line 2 (press mouse 3): the slider reaches 0, not 3"},
        {"start\nmove 3", "line 2 (move 3): no pointer is down"},
        {"start\npress touch 0\nkey End 100", "line 3 (key End 100): the pointer is still down"},
        {"start\ncircuit-click", "line 2 (circuit-click): the circuit is not shown"},
        {"start\nbutton BitBtn_Beenden", "line 2 (button BitBtn_Beenden): the button is BitBtn_Neu or BitBtn_Schaltplan"},
        {"start\ncheckpoint Start", "line 2 (checkpoint Start): a checkpoint's name has only a-z, 0-9 and \"-\""},
        {"start\ncheckpoint a\ncheckpoint a", "line 3 (checkpoint a): the checkpoint \"a\" is there already"},
        {"start\nresize 800", "line 2 (resize 800): \"resize\" takes 2 word(s)"},
        {"start\nresize 800 99", "line 2 (resize 800 99): \"99\" is not a number from 100 to 4000"},
        {"start\nresize 4001 700", "line 2 (resize 4001 700): \"4001\" is not a number from 100 to 4000"},
        {"start\npress touch 0\nresize 900 700", "line 3 (resize 900 700): the pointer is still down"},
    };
    for (const auto& c : cases) {
        try {
            playAll(c.script);
            ADD_FAILURE() << "no fault reported for: " << c.script;
        } catch (const parity::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ParityRun, RecordsTheDisplaysSliderAndCircuitAfterEveryLine)
{
    const auto records = playAll("start\n"
                                 "key ArrowRight 1\n"
                                 "press mouse 1\n"
                                 "move 40\n"
                                 "release\n"
                                 "level 2\n"
                                 "button BitBtn_Schaltplan\n"
                                 "circuit-click\n"
                                 "checkpoint end\n");
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].texts.at("UL"), "0,78");
    EXPECT_EQ(records[0].texts.at("Ik"), "1,3");
    EXPECT_EQ(records[0].texts.at("MPP"), "0");
    EXPECT_EQ(records[0].texts.at("U"), "");  // empty until the first step
    EXPECT_EQ(records[1].slider, 1);
    EXPECT_EQ(records[1].texts.at("I"), "0,01");
    EXPECT_EQ(records[1].event, "key ArrowRight 1");
    EXPECT_EQ(records[2].texts, records[1].texts);  // a press on the thumb runs no step
    EXPECT_EQ(records[3].slider, 40);
    EXPECT_EQ(records[3].texts.at("I"), "0,6");
    EXPECT_EQ(records[4].texts, records[3].texts);  // the release repeats the position
    EXPECT_EQ(records[5].slider, 0);                // the level change puts the slider to 0
    EXPECT_EQ(records[5].texts.at("UL"), "0,75");
    EXPECT_EQ(records[5].texts.at("I"), "0");
    EXPECT_TRUE(records[6].circuit);
    EXPECT_FALSE(records[7].circuit);
    for (const auto& r : records)
        EXPECT_TRUE(r.errors.empty() && !r.closed) << r.event;
    EXPECT_EQ(records[8].checkpoint, "end");
    EXPECT_TRUE(records[7].checkpoint.empty());
}

// Another pointer may choose a level while one holds the thumb: the slider
// goes to 0 and the next move takes it on from there.
TEST(ParityRun, ALevelChosenDuringADrag)
{
    const auto records = playAll("start\npress touch 0\nmove 30\nlevel 2\nmove 40\nrelease\n");
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[3].slider, 0);
    EXPECT_EQ(records[3].texts.at("UL"), "0,75");
    EXPECT_EQ(records[3].texts.at("I"), "0");
    EXPECT_EQ(records[4].slider, 40);
    EXPECT_EQ(records[4].texts.at("I"), "0,6");
}

// A resize of the viewport is no event of the window: the texts, the slider
// and the circuit stay, and the next step goes on from where the slider stands.
TEST(ParityRun, AResizeChangesNothingTheWindowShows)
{
    const auto records =
        playAll("start\nkey PageUp 2\nbutton BitBtn_Schaltplan\nresize 1024 768\nkey ArrowRight 3\n");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3].event, "resize 1024 768");
    EXPECT_EQ(records[3].texts, records[2].texts);
    EXPECT_EQ(records[3].slider, 2);
    EXPECT_TRUE(records[3].circuit);
    EXPECT_EQ(records[4].slider, 3);
}

// A rectangle the page would not paint leaves the painted pixels behind the
// core's picture: the checkpoint reports it.
TEST(ParityRun, AMissedRepaintIsReported)
{
    std::istringstream in("start\nkey ArrowRight 1\ncheckpoint one\nkey PageUp 3\ncheckpoint two\n");
    const auto lines = parity::parseScript(in);
    parity::Player player(",");
    player.play(lines[0]);
    player.play(lines[1]);
    EXPECT_NO_THROW(player.play(lines[2]));
    player.play(lines[3]);
    ASSERT_NE(kl_slider(40, ","), nullptr);  // drawn beside the player ...
    ASSERT_NE(kl_take_changed(0), nullptr);   // ... and taken from it
    EXPECT_THROW(player.play(lines[4]), parity::ParityError);
}

TEST(ParityRun, RecordJsonHoldsEveryField)
{
    parity::Record record;
    record.line = 7;
    record.event = "key Home 0";
    record.slider = 0;
    record.circuit = true;
    for (const char* name : {"UL", "Ik", "MPP", "U", "I", "P", "R"})
        record.texts[name] = name;
    record.texts["R"] = "a \"b\"";
    record.errors = {"Fehler"};
    record.checkpoint = "c";
    EXPECT_EQ(parity::recordJson(record),
              R"({"line":7,"event":"key Home 0","slider":0,"circuit":true,"closed":false,)"
              R"("texts":{"UL":"UL","Ik":"Ik","MPP":"MPP","U":"U","I":"I","P":"P","R":"a \"b\""},)"
              R"("errors":["Fehler"],"checkpoint":"c"})");
}
