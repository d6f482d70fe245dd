// Scripted input for the headless host: a plain-text file, named by the
// environment variable PIGSKIN_INPUT, that lists the attached devices and
// timed events (keys, mouse moves and buttons, joystick axes and buttons,
// devices plugged in and out).  The events play on the input machine
// (inputmachine.h) as the host clock reaches them.
//
// The format, one item a line; words are separated by blanks, letter case is
// free except in product names, and a line whose first word starts with '#'
// is a comment.  Device lines come before the events:
//
//   device <id> <kind> [buttons <n>] [axes <list>] [subtype <n>] [ff [<n>]] [polled] [unplugged] [name <text>]
//       An attached device, in enumeration order.  <kind> is keyboard,
//       mouse, joystick, gamepad or other.  <list> names axes with commas:
//       x,y,z,rx,ry,rz,slider0,slider1.  "name" takes the rest of the line as
//       the product name (default: "Keyboard", "Mouse", "Joystick",
//       "Gamepad", "Device").  Defaults: a joystick has x, y and slider0 and 4
//       buttons, a gamepad x and y and 8 buttons, a mouse 3 buttons.  "ff"
//       gives force feedback; a number after it (1..256, default 16) is the
//       count of effects the device holds at once.  Without
//       any device line the machine has a keyboard with id "keyboard" and a
//       mouse with id "mouse".
//
//   <ms> <id> <action> [arguments]
//       An event, <ms> milliseconds of the host clock after input starts (the
//       first DirectInput start after the script was read).  Events may come
//       in any order; events of the same time play in the order written.
//       Events play when the program reads a device.  A key or button
//       changes at most once between two reads of its device: a change that
//       would undo one the program has not read yet waits for that read, and
//       the events after it wait behind it, so a press is never lost however
//       long the program goes without reading.
//       keyboard:          down <key> | up <key>
//       mouse:             move <dx> <dy> [<dwheel>] | down <button> | up <button>
//       joystick, gamepad: axis <axis> <deflection> | down <button> | up <button>
//       any device:        unplug | plug | lose
//       <key> is a host key name (HOST_inputkeycode: ESCAPE, RETURN, SPACE,
//       A..Z, 0..9, F1..F15, LEFT, RIGHT, UP, DOWN, NUMPAD0..NUMPAD9,
//       LSHIFT, RCONTROL, PRIOR, NEXT, ...) or '#' and a key code 0..255.
//       Buttons count from 1.  A deflection goes from -10000 (one end of the
//       axis) through 0 (the middle) to 10000 (the other end).  "lose" takes
//       the device away from the program once ("input lost").
//
//   game <ms> <id> <action> [arguments]
//       The same event, timed by the game's own clock: <ms> milliseconds of
//       game time (17 ms a game tick) after the start of the seeded game that
//       steps its time frame by frame (PIGSKIN_SEED under the virtual clock).
//       The host clock does not move with such a game's time, so this is how a
//       script presses keys during one; the game and its keys then play the
//       same way every run.  These events play in their own order, after the
//       host clock's due ones, and only while such a game has started (a
//       second game restarts the count from 0).
//
// Example:
//   device keys keyboard
//   device pad1 gamepad buttons 10 name Gravis GamePad Pro
//   100 keys down RETURN
//   250 keys up RETURN
//   300 pad1 axis x -10000
//   900 pad1 unplug
//   game 30000 keys down SPACE
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a script: its devices (when it names any) replace the machine's, its
// events replace the pending ones, and its clock starts now.  A bad line is
// left out and the rest still plays: false when there was one, with *error
// holding one line "line N: <fault>" for each.
bool HOST_inputscriptparse(const std::string& text, std::string* error);
// The same from a file; each fault line starts with the path.  A file that
// cannot be read (or is a folder) changes nothing and *error gives the reason.
bool HOST_inputscriptload(const std::string& path, std::string* error);
// Replaces the events not played yet with those of text, whose event lines
// name the devices the machine has now (a script that names devices is
// refused whole and changes nothing): the host clock's times count from now,
// the game's from the start of the seeded game running.  The devices and
// what they hold stay as they are, so a run can be given its next keys when
// it reaches the point they are for.
bool HOST_inputscriptqueue(const std::string& text, std::string* error);
// Drops the pending events and stops the game clock; the next DirectInput
// start reads PIGSKIN_INPUT.
void HOST_inputscriptclear();
// Plays every event that is due by the host clock.
void HOST_inputscriptrun();
// The game clock of "game" events: ms of the seeded game's time, given by its
// display at the end of every frame; the first call starts the clock.
void HOST_inputscriptgametime(uint32_t ms);
// Events not played yet.
size_t HOST_inputscriptpending();

// At each DirectInput start: the first one after a clear reads the script
// that PIGSKIN_INPUT names, when it is set.  Every fault is reported on
// standard error; a script that cannot be read is left out.
void HOST_inputstart();

// The key code of a host key name (any letter case), or of "#<code>"; -1
// when the name is unknown.
int HOST_inputkeycode(const std::string& name);
// The host name of a key code; null when the code has none.
const char* HOST_inputkeyname(uint32_t code);
