// User control of on-field players: the controllers in the game, their
// on-field masks and button layouts, the input gate and the input checks of
// the assignments, steering, switching players, the receiver choice and pass
// lead, the kicker's aim, the one-button style and the hands-off option.
#pragma once

#include "input/ctrl.h"
#include "onfield/phys.h"
#include "onfield/records/usercontrol.h"
#include "onfield/user.h"

#include <cstdint>

struct ActorRecord;

constexpr uint32_t USER_CONTROLLERS = 8; // on-field controllers, slots 0..7
constexpr uint8_t USER_NONE = 0xFF;      // no slot, no player, end of the list
constexpr uint32_t USER_LAYOUTS = 10;
constexpr uint8_t USER_ONEBUTTONLAYOUT = 9;

// The actions.
enum UserAction : uint32_t { A0, A1, A2, A3, A4, A5, A6, A7 };

// The direction bits of a mask, and the bits whose press takes a player over
// (every button but PAUSE and button 9, and the held directions).
constexpr ControllerButtons USER_DIRECTIONS = 0x00F00000u;
constexpr ControllerButtons USER_TAKEOVERBITS = 0xFFF6C003u;
// Receiver buttons: receivers 1..5 (one button each), the single throw
// button and the throw away.
constexpr ControllerButtons USER_RECEIVERBUTTONS[5] = {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON3, CTRL_BUTTON5,
                                                       CTRL_BUTTON6};
constexpr ControllerButtons USER_THROWBUTTON = CTRL_BUTTON2;
constexpr ControllerButtons USER_THROWAWAYBUTTON = CTRL_BUTTON4;

// The on-field control state, all of it reset when a game starts.  The list
// of controllers in the game and the team each plays for are the game state's
// (GAME_state.activecontrollers, GAME_state.controllerside), which the saved
// game keeps; the controlled player of each slot is ACT_controlled.
struct UserControlState {
    ControllerButtons current[USER_CONTROLLERS]; // this frame's on-field mask by slot
    ControllerButtons previous[USER_CONTROLLERS];
    uint8_t layouts[CTRL_SLOTS];           // button layout by slot (a user setting, 0..9)
    uint8_t onebutton[USER_CONTROLLERS];   // by on-field index: 1 one-button style
    uint8_t presets[CTRL_SLOTS][2];        // preset player by slot: on offence, on defence
    uint8_t presetoption;                  // 1 = controllers keep their preset players
    uint8_t singletarget;                  // 0 a button per receiver, 1 a picked receiver
    uint8_t picked;                        // the picked receiver's slot, USER_NONE
    ControllerButtons receiverbuttons;     // receiver buttons used in this throw
    uint8_t passlead;                      // the pass-lead option
    uint8_t reassign;                      // a re-assignment is requested
    uint8_t pending[USER_CONTROLLERS + 1]; // the list a re-assignment installs
    uint8_t pendingside[CTRL_SLOTS];
    uint8_t handsoff;  // the hands-off option
    uint8_t alternate; // the defence's switch target alternates
    KeyMap savedmaps[CTRL_SLOTS];
};

extern UserControlState USER_state;
// The ten layouts: entries 0-8 the four built-in ones, 9 the one-button layout.
extern const ButtonLayout* const USER_layouts[USER_LAYOUTS];

// Resets the control state (game start).
void USER_reset();

// ---- the list of controllers ---------------------------------------------------

// The slot at list position index, USER_NONE past the end.
uint8_t USER_listslot(uint32_t index);
// The team the slot plays for.
int32_t USER_slotteam(uint32_t slot);
int32_t USER_countcontrollers();
// The slot's position in the list, or -1.
int32_t USER_controllerindex(int32_t slot);
// The slot's one-button flag, null when it is not in the list.
uint8_t* USER_controllerflag(int32_t slot);
// Whether a controller of the list plays for the team.
bool USER_teamhashuman(int32_t team);
void USER_markhumanteams();
void USER_setonebuttonflags();
void USER_requestreassign();
void USER_reassign();
void USER_savepresets();
void USER_clearpresets();
void USER_setpresetoption(int32_t value);

// The layout the controller in the slot plays with; a layout byte outside
// 0..9 plays layout 0 (reported once per value).
const ButtonLayout* USER_buttonlayout(int32_t slot);
// Whether action a of the slot's layout is in the mask.
bool USER_action(int32_t slot, ControllerButtons mask, UserAction a);

// The hands-off option: no human input reaches the players.
int32_t USER_handsoff();
void USER_sethandsoff(int32_t value);
// With the option set: key map 0 of every listed controller into the backup.
void USER_savefieldmaps();

// ---- per frame -----------------------------------------------------------------

void USER_pollfield();
// The slot of a human's player (his controller byte's low 6 bits).
uint32_t USER_actorslot(const ActorRecord* actor);
// The mask bits newly pressed since the last check; stores current as
// previous.
ControllerButtons USER_newlypressed(uint32_t slot);
// Before each check of a human's player: whether the human takes him over.
void USER_inputgate(ActorRecord* actor);
// 1 when the player's controller is the mouse's and it does not steer.
int32_t USER_mousereleased(const ActorRecord* actor);

// ---- directions and steering -----------------------------------------------------

// The screen angle of a mask's direction bits, -1 for none.
int32_t USER_directionangle(ControllerButtons mask);
// A screen angle as a field heading (the camera's heading, the flipped view).
int32_t USER_fieldheading(int32_t screenangle);
// The field heading of the slot's direction bits, -1 for none.
int32_t USER_maskheading(uint32_t slot);
// The stick of an analog slot as a screen angle (-1 at rest) and its
// magnitude 0..15; axes whose direction bits are clear in the on-field mask
// count as centred.
int32_t USER_stickangle(uint32_t slot, int32_t* magnitude);
// The speed factor (16.16) of a stick magnitude: 0.625..1.0.
int32_t USER_stickfactor(int32_t magnitude);
// The steering of one stick reading (screen angle t, magnitude m): he turns
// to the wanted heading above 0.8 of full speed or when he carries the ball;
// the wanted heading.
int32_t USER_steerstick(ActorRecord* actor, int32_t t, int32_t m);
// Steers a human's player; the wanted heading or -1.
int32_t USER_steer(ActorRecord* actor);
void USER_passlead(ActorRecord* passer, FieldVector* pass);

// ---- switching -------------------------------------------------------------------

void USER_switchnearest(int32_t slot, int32_t team, int32_t yoffset);
void USER_switchoffense(int32_t slot);
void USER_switchdefense(int32_t slot);
void USER_assigncontrollers(int32_t team);
ActorRecord* USER_cycleplayer(int32_t team, int32_t forward);
void USER_switchtonext(ActorRecord* actor, int32_t slot);
// The first formation slot 0..10 whose position id is the position; 11 none.
int32_t USER_formationslot(int32_t position, const uint8_t* formation);

// ---- passing, laterals, moves ------------------------------------------------------

int32_t USER_lateral(ActorRecord* actor, int32_t kind);
void USER_pickreceiver(ActorRecord* passer);
// The side of a spin: away from the nearest opponent in front of him (0 he is
// to the right or there is none, 1 to the left).
int32_t USER_spinside(ActorRecord* actor);
// The openness (16.16) of a receiver's running direction.
int32_t USER_openness(ActorRecord* receiver);

// ---- the input checks ---------------------------------------------------------------

uint16_t USER_carriercheck(ActorRecord* actor);
uint16_t USER_passercheck(ActorRecord* actor);
uint16_t USER_throwcheck(ActorRecord* actor);
uint16_t USER_offensecheck(ActorRecord* actor);
uint16_t USER_defensecheck(ActorRecord* actor);
uint16_t USER_movecheck(ActorRecord* actor);
uint16_t USER_steercheck(ActorRecord* actor);
uint16_t USER_kickercheck(ActorRecord* actor);
uint16_t USER_spotcheck(ActorRecord* actor);
// The one-button variants.
uint16_t USER_onebuttonpasser(ActorRecord* actor, ControllerButtons pressed);
uint16_t USER_onebuttoncarrier(ActorRecord* actor, ControllerButtons pressed);
uint16_t USER_onebuttonoffence(ActorRecord* actor, ControllerButtons pressed);
uint16_t USER_onebuttondefence(ActorRecord* actor, ControllerButtons pressed);
// Whether the actor's controller plays one-button style.
bool USER_isonebutton(const ActorRecord* actor);
// The input check of an opcode's row (null: the row has none).
using UserCheck = uint16_t (*)(ActorRecord* actor);
UserCheck USER_rowcheck(uint32_t opcode);
