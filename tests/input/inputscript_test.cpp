// The input script: its devices and events, its faults, and its playback by
// the host clock; the host key names; the effect-project stand-in.
#include "devdata/holding_writer.h"
#include "host/clock.h"
#include "host/iforce.h"
#include "host/inputscript.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Feeds script text to the input machine, moves the clocks and checks what a reader of each device
// then sees; the last two tests load force-feedback projects from byte blocks. The fixture makes
// the host clock virtual, so its time moves only through HOST_clockadvance, while game time is
// reported by HOST_inputscriptgametime. Reads count as well as time: live() can let a waiting
// event through, so the order of the reads is part of what several tests check. Machine, clock and
// environment belong to the whole process, so SetUp and TearDown reset them around each fixture
// test.
class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the switch below; read afterwards it would be true whatever the mode had
        // been.
        wasvirtual = HOST_clockisvirtual();
        // Starting away from zero shows that script times count from the parse: an event at 100
        // plays when this clock reaches 5100, not at once.
        HOST_clocksetvirtual(true, 5000);
        HOST_inputreset();
    }
    void TearDown() override
    {
        HOST_inputreset();
        // The variable outlives the test and is read at the next input start after a reset, so
        // left set it would name a file in a folder already removed.
        unsetenv("PIGSKIN_INPUT");
        HOST_clocksetvirtual(wasvirtual, 0);
    }

    // Reads one device by its script id. The read itself can play events that waited for an
    // earlier press or release to be seen, so two calls in a row may differ with no clock step
    // between. With take, the motion gathered so far is handed over and the next read starts from
    // zero. It uses EXPECT because gtest's ASSERT macros cannot leave a function that returns a
    // value; a failed read gives the zeroed struct.
    static HostInputLive live(const std::string& id, bool take = false)
    {
        HostInputLive out{};
        EXPECT_TRUE(HOST_inputlive(HOST_inputfind(id), &out, take)) << id;
        return out;
    }

    bool wasvirtual = false;
};

// Devices come out in the order written. Kinds and the word "device" ignore case, while an id
// keeps its spelling, as with Rat.
TEST_F(InputScriptTest, DeviceLinesDescribeTheMachine)
{
    std::string error;
    // The name option takes the rest of its line, blanks at the end dropped, so other options have
    // to stand before it: "buttons 10 ff" is read and "Gravis GamePad Pro" remains as the name.
    ASSERT_TRUE(HOST_inputscriptparse("# two players\n"
                                      "device keys keyboard\n"
                                      "device pad1 gamepad buttons 10 ff name Gravis GamePad Pro  \n"
                                      "device stick joystick axes x,y,slider1 polled unplugged subtype 3\n"
                                      "DEVICE Rat MOUSE buttons 2\n",
                                      &error))
        << error;
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].type, HOST_DIDEVTYPE_KEYBOARD);
    EXPECT_EQ(devices[1].product, "Gravis GamePad Pro");
    EXPECT_EQ(devices[1].buttons, 10u);
    EXPECT_TRUE(devices[1].forcefeedback);
    EXPECT_EQ(devices[1].subtype, HOST_DIDEVTYPEJOYSTICK_GAMEPAD);
    // One bit for each listed axis and no others; the list replaces the kind's own axes.
    EXPECT_EQ(devices[2].axes, 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y | 1u << HOST_AXIS_SLIDER1);
    EXPECT_TRUE(devices[2].polled);
    EXPECT_FALSE(devices[2].attached);
    EXPECT_EQ(devices[2].subtype, HOST_DIDEVTYPEJOYSTICK_FLIGHTSTICK);
    EXPECT_EQ(devices[3].id, "Rat");
    EXPECT_EQ(devices[3].buttons, 2u);

    // A second parse builds the machine anew instead of adding to it: the four devices above are
    // gone, and with no device line the default pair takes their place.
    ASSERT_TRUE(HOST_inputscriptparse("100 keyboard down A\n", &error)) << error;
    devices = HOST_inputdevices();
    ASSERT_EQ(devices.size(), 2u) << "without device lines: a keyboard and a mouse";
    EXPECT_EQ(devices[0].id, "keyboard");
    EXPECT_EQ(devices[1].id, "mouse");
}

// The lines are out of time order on purpose: they play sorted by time, and those of equal time as
// written. Key names ignore case, so "up return" releases what "down RETURN" pressed.
TEST_F(InputScriptTest, EventsPlayWhenTheClockReachesThem)
{
    std::string error;
    ASSERT_TRUE(HOST_inputscriptparse("device keyboard keyboard\n"
                                      "device mouse mouse\n"
                                      "device pad gamepad\n"
                                      "300 keyboard up return\n"
                                      "100 keyboard down RETURN\n"
                                      "100 keyboard down #42\n"
                                      "150 mouse move 5 -2 1\n"
                                      "150 mouse move 5 0\n"
                                      "150 mouse down 1\n"
                                      "200 pad axis y -10000\n"
                                      "200 pad down 8\n"
                                      "250 pad unplug\n"
                                      "260 pad lose\n",
                                      &error))
        << error;
    // Only events are counted; the three device lines are not.
    EXPECT_EQ(HOST_inputscriptpending(), 10u);
    // One millisecond short of the first events; the next step shows that an event plays at its
    // exact time and not only after it.
    HOST_clockadvance(99);
    EXPECT_EQ(live("keyboard").keys[28], 0);
    HOST_clockadvance(1);
    EXPECT_EQ(live("keyboard").keys[28], 0x80);
    EXPECT_EQ(live("keyboard").keys[42], 0x80);
    HOST_clockadvance(100);
    // Motion adds up until it is taken: 5 + 5 across, -2 + 0 down and one wheel step from the only
    // line that gives a third number.
    HostInputLive mouse = live("mouse", true);
    EXPECT_EQ(mouse.motion[0], 10);
    EXPECT_EQ(mouse.motion[1], -2);
    EXPECT_EQ(mouse.motion[2], 1);
    EXPECT_EQ(mouse.buttons[0], 0x80);
    EXPECT_EQ(live("mouse").motion[0], 0) << "taken";
    HostInputLive pad = live("pad");
    EXPECT_EQ(pad.axes[HOST_AXIS_Y], -10000);
    // Script buttons count from 1 and the state array from 0, so "down 8" sets buttons[7].
    EXPECT_EQ(pad.buttons[7], 0x80);
    EXPECT_TRUE(pad.attached);
    // The clock is now at 260 of the script, so both the unplug at 250 and the loss at 260 have
    // played; only the key release at 300 is left.
    HOST_clockadvance(60);
    EXPECT_FALSE(live("pad").attached);
    EXPECT_EQ(live("pad").losses, 1u);
    EXPECT_EQ(HOST_inputscriptpending(), 1u);
    HOST_clockadvance(40);
    EXPECT_EQ(live("keyboard").keys[28], 0);
    EXPECT_EQ(HOST_inputscriptpending(), 0u);
}

// A press and its release that both fall due between two reads of the
// keyboard play one at each read, so the program sees the press; a release
// waiting so holds back the events after it.
TEST_F(InputScriptTest, APressIsNeverLostBetweenTwoReads)
{
    // All five events are due at once, which leaves the reads alone to decide how far the script
    // gets.
    std::string error;
    ASSERT_TRUE(HOST_inputscriptparse("100 keyboard down ESCAPE\n"
                                      "150 keyboard up ESCAPE\n"
                                      "160 mouse down 1\n"
                                      "170 mouse up 1\n"
                                      "180 keyboard down ESCAPE\n",
                                      &error))
        << error;
    HOST_clockadvance(1000); // the program reads nothing for a long time
    EXPECT_EQ(live("keyboard").keys[1], 0x80) << "the press";
    // Just the first press has played. Its release is held until the press has been read, and the
    // mouse's events wait behind it although they concern another device.
    EXPECT_EQ(HOST_inputscriptpending(), 4u);
    // The press of ESCAPE has been read by now, so this call lets its release through, then the
    // mouse's press, and stops at the mouse's release.
    EXPECT_EQ(live("mouse").buttons[0], 0x80) << "the mouse's release waits for this read";
    EXPECT_EQ(live("keyboard").keys[1], 0) << "the keyboard's release; the next press waits for this read";
    EXPECT_EQ(live("keyboard").keys[1], 0x80) << "the second press";
    EXPECT_EQ(live("mouse").buttons[0], 0);
    EXPECT_EQ(HOST_inputscriptpending(), 0u);
}

TEST_F(InputScriptTest, AFaultNamesItsLineAndWhatIsWrong)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    // Cases without device lines are checked against the default keyboard and mouse: "10 mouse
    // down 4" is refused because that mouse has three buttons. Words left over at the end of a
    // line are faults as well, so a mistyped event is not half accepted.
    const Case cases[] = {
        {"device k keyboard\ndevice k mouse\n", "line 2: device k is named twice"},
        {"device k tablet\n", "line 1: unknown device kind tablet"},
        {"device p gamepad buttons 33\n", "line 1: buttons needs a number from 0 to 32"},
        {"device p gamepad axes x,w\n", "line 1: unknown axis w"},
        {"device m mouse axes x\n", "line 1: only a joystick or gamepad has axes to list"},
        {"device p gamepad loud\n", "line 1: unknown device option loud"},
        {"device p gamepad name\n", "line 1: a name needs a text"},
        {"10 keyboard down A\ndevice p gamepad\n", "line 2: devices come before the events"},
        {"10 nobody down A\n", "line 1: no device nobody"},
        {"10 keyboard down SHIFTLOCK\n", "line 1: unknown key SHIFTLOCK"},
        {"10 keyboard up\n", "line 1: up needs a key name"},
        {"10 keyboard down A junk\n", "line 1: unexpected word junk"},
        {"10 mouse down 1 2\n", "line 1: unexpected word 2"},
        {"10 mouse move 1 2 3 4\n", "line 1: unexpected word 4"},
        {"10 keyboard move 1 2\n", "line 1: keyboard cannot move"},
        {"10 mouse down 4\n", "line 1: mouse has buttons 1 to 3"},
        {"10 mouse move 1\n", "line 1: move needs dx, dy and maybe a wheel step"},
        {"device p gamepad\n10 p axis slider0 5\n", "line 2: p has no axis slider0"},
        {"device p gamepad\n10 p axis x 10001\n", "line 2: a deflection is from -10000 to 10000"},
        {"device p gamepad\n10 p plug now\n", "line 2: plug takes no arguments: unexpected word now"},
        {"-5 keyboard down A\n", "line 1: a line starts with \"device\", \"game\" or a time in milliseconds"},
        {"soon keyboard down A\n", "line 1: a line starts with \"device\", \"game\" or a time in milliseconds"},
        {"game soon keyboard down A\n", "line 1: \"game\" is followed by a time in milliseconds"},
        {"game\n", "line 1: \"game\" is followed by a time in milliseconds"},
        {"game 10 nobody down A\n", "line 1: no device nobody"},
    };
    HostInputDeviceSpec pad;
    ASSERT_TRUE(HOST_inputspec("gamepad", "keep", &pad));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case starts from a machine that holds only "keep", so no devices carry over from
        // the case before. That "keyboard" is still known in the cases shows the names come from
        // the script or the defaults, not from the machine in place.
        HOST_inputsetdevices({pad});
        std::string error;
        EXPECT_FALSE(HOST_inputscriptparse(c.text, &error));
        EXPECT_EQ(error, c.fault);
    }
}

// Events timed by the game wait for a seeded game's clock, which the host
// clock does not move, and keep their own order beside the host clock's.
TEST_F(InputScriptTest, GameTimedEventsPlayByTheGamesOwnClock)
{
    // The release is written before its press, and "GAME" in capitals counts as "game".
    std::string error;
    ASSERT_TRUE(HOST_inputscriptparse("game 500 keyboard up A\n"
                                      "game 100 keyboard down A\n"
                                      "50 keyboard down B\n"
                                      "GAME 100 keyboard down C\n",
                                      &error))
        << error;
    EXPECT_EQ(HOST_inputscriptpending(), 4u);
    HOST_clockadvance(10000);
    HostInputLive keys = live("keyboard");
    EXPECT_EQ(keys.keys[48], 0x80) << "B, by the host clock";
    EXPECT_EQ(keys.keys[30], 0) << "no game has started";
    EXPECT_EQ(HOST_inputscriptpending(), 3u);

    // Still short of 100, so a report of game time alone plays nothing; the next one, 102, passes
    // 100 without ever being equal to it.
    HOST_inputscriptgametime(51);
    EXPECT_EQ(live("keyboard").keys[30], 0);
    HOST_inputscriptgametime(102);
    keys = live("keyboard");
    EXPECT_EQ(keys.keys[30], 0x80) << "A at 100 ms of the game";
    EXPECT_EQ(keys.keys[46], 0x80) << "C, written after it at the same time";
    // The release at 500 can play at once because the read above has already seen A's press.
    HOST_inputscriptgametime(510);
    EXPECT_EQ(live("keyboard").keys[30], 0);
    EXPECT_EQ(HOST_inputscriptpending(), 0u);

    // A reset machine has no game running: game events wait again.
    HOST_inputreset();
    // Time 0 tells "no game yet" from "a game at its start": the event waits until a game time is
    // reported, even though that time is 0.
    ASSERT_TRUE(HOST_inputscriptparse("game 0 keyboard down A\n", &error)) << error;
    EXPECT_EQ(live("keyboard").keys[30], 0);
    HOST_inputscriptgametime(0);
    EXPECT_EQ(live("keyboard").keys[30], 0x80);
}

// A queued script gives the running one its next events: the machine keeps
// its devices (their objects stay current) and what they hold, host times
// count from the queueing, game times from the game's start, and a press not
// read yet still holds back a queued release.  One that names a device is
// refused and changes nothing.
TEST_F(InputScriptTest, AQueuedScriptPlaysOnTheDevicesThereAre)
{
    // Runs one script up to a held key and a press still to come, then queues others on top, so
    // that both what is kept and what is replaced can be seen.
    std::string error;
    ASSERT_TRUE(HOST_inputscriptparse("device keys keyboard\n"
                                      "device pad gamepad\n"
                                      "100 keys down A\n"
                                      "900 pad down 1\n",
                                      &error))
        << error;
    HOST_clockadvance(100);
    EXPECT_EQ(live("keys").keys[30], 0x80);
    // Moves the clock to 200 before the queueing, so times counted from the first script's start
    // would already be overdue below.
    HOST_clockadvance(100);
    // Compared after the queueing to show that the devices were not built again.
    const uint32_t generation = HOST_inputgeneration();

    // The first text names a new device, the second one that exists and only after a good event;
    // neither may leave a part of itself behind.
    for (const char* refused : {"device more keyboard\n10 keys down B\n", "10 keys down B\ndevice keys keyboard\n"}) {
        EXPECT_FALSE(HOST_inputscriptqueue(refused, &error)) << refused;
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        EXPECT_EQ(HOST_inputscriptpending(), 1u) << "the pad's press still to come";
    }
    EXPECT_TRUE(HOST_inputscriptqueue("20 keys up A\n"
                                      "20 keys down A\n"
                                      "50 pad down 2\n"
                                      "game 100 keys down C\n",
                                      &error))
        << error;
    // Four new events and nothing else: the old script's pad press at 900 is dropped, not merged
    // with them.
    EXPECT_EQ(HOST_inputscriptpending(), 4u) << "the pad's first press replaced";
    EXPECT_EQ(HOST_inputgeneration(), generation) << "the same devices";
    // A parsed script without device lines brings in a keyboard and a mouse; a queued one leaves
    // the set as it is.
    EXPECT_EQ(HOST_inputfind("mouse"), -1) << "no default devices";
    HOST_clockadvance(19);
    EXPECT_EQ(live("keys").keys[30], 0x80) << "held";
    // The release and the new press share time 20. The release plays now, as the press before it
    // was read, and the new press waits until the release has been read in its turn.
    HOST_clockadvance(1);
    EXPECT_EQ(live("keys").keys[30], 0) << "released 20 ms after the queueing";
    EXPECT_EQ(live("keys").keys[30], 0x80) << "pressed again at the next read";
    HOST_clockadvance(30);
    EXPECT_EQ(live("pad").buttons[1], 0x80);
    EXPECT_EQ(live("pad").buttons[0], 0);
    HOST_inputscriptgametime(102);
    EXPECT_EQ(live("keys").keys[46], 0x80) << "C at 100 ms of the game";
    EXPECT_EQ(HOST_inputscriptpending(), 0u);
}

// Every bad line is reported and left out; the good lines still play.
TEST_F(InputScriptTest, BadLinesAreAllReportedAndTheGoodOnesPlay)
{
    // False here means that at least one line was bad, not that the script was refused: the good
    // lines are in place afterwards.
    std::string error;
    EXPECT_FALSE(HOST_inputscriptparse("device keys keyboard\n"
                                       "device pad joystick loud\n"
                                       "10 keys down NOTAKEY\n"
                                       "20 keys down A\n"
                                       "30 pad down 1\n"
                                       "40 keys down B junk\n",
                                       &error));
    EXPECT_EQ(error, "line 2: unknown device option loud\n"
                     "line 3: unknown key NOTAKEY\n"
                     "line 5: no device pad\n"
                     "line 6: unexpected word junk");
    // One good device line is enough to keep the default keyboard and mouse out.
    EXPECT_EQ(HOST_inputdevices().size(), 1u);
    EXPECT_EQ(HOST_inputscriptpending(), 1u);
    HOST_clockadvance(20);
    EXPECT_EQ(live("keys").keys[30], 0x80);
}

// Names ignore case and several can share a code. A bare digit is the key's label, so "1" gives
// code 2, while "#" and a number from 0 to 255 gives the code itself. Since "#0" gives 0, only -1
// means there is no such key.
TEST_F(InputScriptTest, KeyNamesAndCodes)
{
    struct Case {
        const char* name;
        int code;
    };
    for (Case c :
         {Case{"ESCAPE", 1}, Case{"esc", 1}, Case{"1", 2}, Case{"0", 11}, Case{"Return", 28}, Case{"NUMPAD8", 72},
          Case{"numpadenter", 156}, Case{"PGDN", 209}, Case{"NEXT", 209}, Case{"#0", 0}, Case{"#255", 255},
          Case{"#256", -1}, Case{"#-1", -1}, Case{"#", -1}, Case{"BOGUS", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HOST_inputkeycode(c.name), c.code);
    }
    // Going back from a code gives one fixed name: NEXT for 209, though PGDN is accepted too.
    EXPECT_STREQ(HOST_inputkeyname(209), "NEXT");
    EXPECT_STREQ(HOST_inputkeyname(1), "ESCAPE");
    // A code without a name gives a null pointer, so a caller must check before making a string of
    // it.
    EXPECT_EQ(HOST_inputkeyname(84), nullptr);
}

// PIGSKIN_INPUT is read at the first DirectInput start after a reset, with
// its clock starting then; a bad file is reported and left out.
TEST_F(InputScriptTest, TheEnvironmentNamesTheScriptReadAtInputStart)
{
    auto dir = support::make_temp_dir("inputscript");
    std::string good = (dir / "good.txt").string();
    std::string bad = (dir / "bad.txt").string();
    std::string text = "device pad gamepad name Pad\n50 pad down 2\n";
    support::write_file(good, std::vector<uint8_t>(text.begin(), text.end()));
    support::write_file(bad, {'x', '\n'});

    setenv("PIGSKIN_INPUT", good.c_str(), 1);
    HOST_clockadvance(1000); // before input starts: the script's clock has not started
    HOST_inputstart();
    ASSERT_EQ(HOST_inputfind("pad"), 0);
    // Input started with the clock at 6000, so the press at 50 is due at 6050 and not yet here.
    HOST_clockadvance(49);
    EXPECT_EQ(live("pad").buttons[1], 0);
    HOST_clockadvance(1);
    EXPECT_EQ(live("pad").buttons[1], 0x80);

    // The changed variable has no effect until a reset, so the pad from the first file stays.
    setenv("PIGSKIN_INPUT", bad.c_str(), 1);
    HOST_inputstart(); // read once only
    EXPECT_EQ(HOST_inputfind("pad"), 0);
    HOST_inputreset();
    // Capturing has to begin before the start, which is when the report is written.
    testing::internal::CaptureStderr();
    HOST_inputstart();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("PIGSKIN_INPUT: " + bad + ": line 1:"), std::string::npos) << said;
    EXPECT_EQ(HOST_inputfind("keyboard"), 0) << "the default machine stays";

    // A file that cannot be read says why; a folder is no script.
    std::string error;
    EXPECT_FALSE(HOST_inputscriptload((dir / "missing.txt").string(), &error));
    EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot be read: No such file or directory");
    // A folder exists and so needs a reason of its own, apart from the system's text for a missing
    // file.
    EXPECT_FALSE(HOST_inputscriptload(dir.string(), &error));
    EXPECT_EQ(error, dir.string() + ": cannot be read: it is a folder, not a file");
    std::filesystem::remove_all(dir);
}

// Parts come back in the order they have in the project, and the count of live projects follows
// the load and the release.
TEST(ForceFeedbackProject, LoadsTheNamedEffectsAndTheirParts)
{
    std::vector<uint8_t> block = devdata::ff_project(devdata::ff_gameeffects());
    HostIFProject* project = IFLoadProjectPointer(block.data(), nullptr);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(HOST_ifliveprojects(), 1u);
    EXPECT_EQ(HOST_ifeffectcount(project), 17u);
    std::vector<HostIFPart> parts;
    ASSERT_TRUE(HOST_ifeffectparts(project, "Smack2", &parts));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(HOST_guidequal(parts[0].type, HOST_GUID_ConstantForce));
    EXPECT_TRUE(HOST_guidequal(parts[1].type, HOST_GUID_Triangle));
    EXPECT_EQ(parts[1].magnitude, 10000);
    // The look-up heeds case, unlike the script's key names.
    EXPECT_FALSE(HOST_ifeffectparts(project, "smack2", nullptr)) << "names are exact";
    EXPECT_TRUE(IFReleaseProject(project));
    // Releasing null is answered with false and leaves the count at 0.
    EXPECT_FALSE(IFReleaseProject(nullptr));
    EXPECT_EQ(HOST_ifliveprojects(), 0u);
}

// Every field that could send the library outside the block, or that is out
// of its range, refuses the project.
TEST(ForceFeedbackProject, RefusesBrokenBlocks)
{
    const std::vector<uint8_t> good = devdata::ff_project({{"Step", {devdata::FFPart{HOST_GUID_ConstantForce}}}});
    // The offsets below rest on this layout: a header of 12 bytes, one effect of 40 at 12..51 and
    // one part of 36 at 52..87. If a size changes, this stops the test before the patches hit
    // other fields.
    ASSERT_EQ(good.size(), 12u + 40u + 36u);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each case spoils one field of a block that is otherwise good. With a single part, a first
    // part of 1 already points past the end, and a length of 87 is one byte less than the 88 there
    // are.
    for (Case c :
         {Case{"magic", 0, 'X'}, Case{"length short of the parts", 4, 87}, Case{"effect count beyond the limit", 9, 2},
          Case{"first part outside", 44, 1}, Case{"no parts", 46, 0}, Case{"empty name", 12, 0},
          Case{"direction 36000 or more", 80, 0xA0}, Case{"gain above 10000", 85, 0x30}}) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that a refusal comes from this case's fault and not from an
        // earlier one.
        std::vector<uint8_t> block = good;
        block[c.offset] = c.value;
        // This value needs two bytes: 0xA0 at 80 and 0x8C at 81 make 0x8CA0, or 36000, the first
        // direction refused. The case is found by its text, so a new label has to be changed here
        // too.
        if (std::string(c.what) == "direction 36000 or more") block[81] = 0x8C; // 36000
        EXPECT_EQ(IFLoadProjectPointer(block.data(), nullptr), nullptr);
    }
    std::vector<uint8_t> noname = good;
    for (size_t i = 12; i < 44; i++)
        noname[i] = 'A'; // no terminator within the 32 bytes
    EXPECT_EQ(IFLoadProjectPointer(noname.data(), nullptr), nullptr);
    EXPECT_EQ(IFLoadProjectPointer(nullptr, nullptr), nullptr);
    // A refused block leaves no project behind to release.
    EXPECT_EQ(HOST_ifliveprojects(), 0u);
}

} // namespace
