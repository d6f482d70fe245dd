// The coin toss before the opening kick-off: a display side that draws and
// times the panel and the coin, an input side that calls and chooses for a
// human or the computer, and the two mailboxes between them.
#pragma once

#include <cstdint>

struct DisplayObject;

// One message: kind 0 is empty; up to 10 payload bytes.
struct TossMailbox {
    uint8_t kind;
    uint8_t length;
    uint8_t payload[10];
};

// Messages to the display side.
constexpr uint8_t TOSSMSG_SKIP = 1;
constexpr uint8_t TOSSMSG_SKIPWITH = 2;
constexpr uint8_t TOSSMSG_OUTCOME = 5;
constexpr uint8_t TOSSMSG_WINNER = 8;
constexpr uint8_t TOSSMSG_OPTION = 10;
// Messages to the input side.
constexpr uint8_t TOSSMSG_STARTCALL = 3;
constexpr uint8_t TOSSMSG_CALLOVER = 6;
constexpr uint8_t TOSSMSG_LANDED = 7;
constexpr uint8_t TOSSMSG_SHOWN = 9;
constexpr uint8_t TOSSMSG_FINISHED = 11;
// Both ways: ready, choice finished, go on.
constexpr uint8_t TOSSMSG_READY = 12;

constexpr uint8_t TOSS_CHOOSEBUTTON = 255;
constexpr int32_t TOSS_CHOOSE = -1;
constexpr int32_t TOSS_NOTHING = -2;
constexpr int16_t TOSS_COMPUTER = -2;

// The input side's chooser.
struct TossChooser {
    int32_t decisiontimer; // ticks
    int32_t steptimer;
    int16_t controller; // TOSS_COMPUTER when the computer chooses
    uint8_t human;
    int32_t option, lowest, highest;
    uint8_t winner;
    uint8_t outcome;               // the coin's, until it lands
    int16_t callerteam, otherteam; // the controllers of team 1 and team 0
};

// The panel while the toss runs (the display side's record).
struct TossPanel {
    DisplayObject* text;
    DisplayObject* seta;
    DisplayObject* setb;
    DisplayObject* marker;
    DisplayObject* coin; // the coin, later the wind indicator
    uint8_t outcome;
    char line[50];
    uint8_t winner;
    int32_t option;
    uint32_t deadline;
    uint8_t optionsright;
    int32_t offset; // the panel's y offset, -240 above its place
    const char* labels[4];
    uint8_t call; // the option that stood at the flip's frame 16, 255 none
};

extern TossMailbox TOSS_todisplay;
extern TossMailbox TOSS_toinput;
extern int32_t TOSS_displaystate;
extern int32_t TOSS_inputstate;
// The input side runs from the panel's opening until its own last state.
extern uint8_t TOSS_inputon;
// The toss's clock in game ticks (the result's deadline is read against it).
extern uint32_t TOSS_clock;
// Null outside the toss.
extern TossPanel* TOSS_panel;
extern TossChooser* TOSS_chooser;

void TOSS_post(TossMailbox* box, uint8_t kind, const uint8_t* payload = nullptr, uint8_t length = 0);
// Takes a message of the kind (its payload into payload when given): false
// when the box holds another kind or none.
bool TOSS_take(TossMailbox* box, uint8_t kind, uint8_t* payload = nullptr);

// The mode routine while the toss runs.
intptr_t TOSS_frame(int32_t slots);
void TOSS_step();
void TOSS_input(int32_t slots);
int32_t TOSS_choose(TossChooser* chooser);
// Forgets a toss in progress (the game's teardown).
void TOSS_reset();

// Kick and end words of a skip outcome code 0-3.
void TOSS_skipwords(int32_t code);
// The winner's option 0-3 sets the kick or end word.
void TOSS_choicewords(int32_t option, int32_t winner);
// The other team's option 4-5 sets what the winner left open.
void TOSS_lastwords(int32_t option, int32_t winner);

// ---- the panel (cointoss_panel.cpp) --------------------------------------------------------

// The coin's picture entry of "ctpix.dat" by outcome, dome, weather kind.
int32_t TOSS_coinpicture(int32_t outcome, bool dome, int32_t weather);
// The wind indicator's picture entry and animation rate (0 still).
int32_t TOSS_windpicture(int32_t direction, int32_t heading, int32_t speed, int32_t* rate);
void TOSS_open();
void TOSS_startflip();
// The flip animation's frame, -1 once it has ended (or without a coin).
int32_t TOSS_flipframe();
void TOSS_showresult();
void TOSS_openchoice();
void TOSS_applychoice();
void TOSS_highlight(bool fouroptions);
// Moves the panel by the y offset.
void TOSS_placepanel();
void TOSS_hideoptions();
void TOSS_close();
// The referee's coin-toss animation.
void TOSS_refereeflip();
