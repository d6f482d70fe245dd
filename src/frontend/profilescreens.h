// The PLAYBOOK PROFILE screens: EDITprofile (a profile's name, team and
// playbook), PROFILEoptions (the editing hub, with the profile scene the
// editors work on) and PLAYBOOKprofile (save, load, delete, remove and edit),
// and the main menu's two actions that lead to them.
#pragma once

#include <cstdint>

struct ScreenDescriptor;

extern ScreenDescriptor FE_editprofilescreen;
extern const ScreenDescriptor FE_profileoptionsscreen;
extern const ScreenDescriptor FE_playbookprofilescreen;

// The main menu's "NEW" and "LOAD/SAVE/DELETE": keep the front-end values the
// profile screens change, then open the editor (or the maximum box) or the
// file screen; 28.
int32_t FE_profilenew();
int32_t FE_profilefiles();
// Puts back GAME STYLE, the game kind and the two team ids the actions kept.
void FE_profilerestore();

// ---- the profile scene ----------------------------------------------------------------------
// Scene flags.
constexpr uint8_t FE_SCENEDEPTH = 2; // rebuild the depth charts
constexpr uint8_t FE_SCENERESET = 4; // reset the audibles and the custom playbook
constexpr uint8_t FE_SCENEBUILT = 8; // the scene exists
extern uint8_t FE_sceneflags;
// 1: the next build stores the team records' substitutions into the profile
// instead of applying the profile's.
extern uint8_t FE_scenestore;
// Builds the scene of the current profile (takerecord: point the practice
// state pointer at the scene's own record) and stores team record 0's
// lineup and audibles into the profile.
void FE_scenebuild(int32_t takerecord);
// Tears a built scene down; clearpointer also clears the practice state pointer.
void FE_scenetear(int32_t clearpointer);
// "CREATE PLAY": the practice game of the play editor's create session,
// started once the front end has ended.
int32_t FE_profilecreateplay();

// ---- PLAYBOOKprofile's texts (for inspection) -------------------------------------------------
// A loaded profile's row: its user name, " (NS)" when unsaved.
void FE_profilerowtext(int32_t slot, char* out, uint32_t size);
// The shown list's row (32 bytes), and its row count.
void FE_profilelistcell(int32_t row, char* out);
int32_t FE_profilelistrows();
// Whether a menu action (0 save .. 4 edit) is enabled.
int32_t FE_profileactionenabled(int32_t action);

// ---- the screens other subsystems build (launchers; 28) --------------------------------------
int32_t AUD_setoffense();
int32_t AUD_setdefense();
// The custom playbook editor, "PLAYBOOKeditor".
int32_t PBED_open();
// The substitutions of a controller's side.
int32_t SUBS_open(int32_t controller);
