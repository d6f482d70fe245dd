// The front-end walk both programs take, with each program's DETAILsetting
// keys.
#include "support/frontend_walk.h"

namespace support {

std::string frontend_walkdevices()
{
    return walk_devices(WALK_PADNAME, WALK_PADBUTTONS);
}

std::vector<WalkKey> frontend_detailrows3d()
{
    return {
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},                    // SHADOWS
        {"RIGHT"},                   // off
        {"ESCAPE", "SYSTEMoptions"}, // kept
    };
}

std::vector<WalkKey> frontend_detailrowssoft()
{
    return {
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},                    // SHADOWS
        {"RIGHT"},                   // off
        {"DOWN"},                    // SCREEN RES
        {"RIGHT"},                   // 800 X 600
        {"ESCAPE", "SYSTEMoptions"}, // kept
    };
}

namespace {

// The walk's start: the main menu's help and the sound options.
std::vector<WalkKey> walkstart()
{
    return {
        {"F1", nullptr, WALK_HELPHOLD}, // the main menu's help
        {"RIGHT"},                      // GAME STYLE: ARCADE
        {"DOWN"},                       // SAVE / LOAD
        {"DOWN"},                       // SYSTEM SETTINGS
        {"RETURN", "SYSTEMoptions"},
        {"DOWN"}, // SOUND OPTIONS
        {"RETURN", "SOUNDoptions"},
        {"RIGHT"},                   // the music one step louder
        {"RETURN", "SYSTEMoptions"}, // kept
    };
}

} // namespace

std::vector<WalkKey> frontend_walk(const std::vector<WalkKey>& detailrows)
{
    std::vector<WalkKey> walk = walkstart();
    walk.push_back({"DOWN"});
    walk.push_back({"DOWN"}); // DETAIL SETTINGS
    walk.push_back({"RETURN", "DETAILsetting"});
    walk.insert(walk.end(), detailrows.begin(), detailrows.end());
    const std::vector<WalkKey> rest = {
        // CONFIGURE CONTROLLER: the popup of the keyboard and the gamepad.
        {"RETURN"},
        {"DOWN"},                       // the gamepad
        {"RETURN", "CONTROLLERconfig"}, // its button rows, on CONTEXT
        {"DOWN"},                       // BUTTON 1
        {"RIGHT"},                      // gets the one-button effect: buttons 1 and 2 swap
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},   // LOAD DEFAULTS
        {"RETURN"}, // the swap undone
        {"UP"},
        {"UP"},
        {"UP"},
        {"UP"},
        {"UP"},
        {"UP"},   // BUTTON 3
        {"LEFT"}, // gets the one-button effect: buttons 2 and 3 swap
        {"UP"},
        {"UP"},
        {"UP"},
        {"UP"},                      // ONE BUTTON
        {"RIGHT"},                   // ON
        {"ESCAPE", "SYSTEMoptions"}, // every effect has a button: no question
        {"RETURN"},
        {"RETURN", "KEYBOARDconfigure"}, // the keyboard, first in the popup; on CONTEXT
        {"DOWN"},                        // past SECOND KEYBOARD (there is none) to the first function, on S
        {"RETURN"},                      // "PRESS A NEW KEY FOR THIS FUNCTION."
        {"G"},                           // neither a menu key nor used
        {"ESCAPE", "SYSTEMoptions"},
        {"ESCAPE", "MAINmenu"},
        {"SPACE", "CONTROLLERselect"},            // the demo game: nobody takes a side
        {"SPACE", "MAINmenu", 100, WALK_MATCHUP}, // the computer plays it through, back
        {"DOWN"},                                 // SAVE / LOAD
        {"RETURN", "GAMEinfo"},                   // FILE TYPE: ALL
        {"LEFT"},                                 // REPLAY
        {"LEFT"},                                 // SAVED GAME
        {"DOWN"},                                 // LOAD, the first command it allows
        {"RETURN"},                               // the list of saved games
        {"RETURN", nullptr, 100, WALK_LOADTIME},  // the one prepared: "SAVED GAME" / "LOADED CORRECTLY."
        {"RETURN", "CONTROLLERselect"},           // OK: the held game wants its sides
        {"ESCAPE", "GAMEinfo"},                   // lets the held game go
        {"ESCAPE", "MAINmenu"},
        {"ESCAPE"}, // "QUIT THE GAME?"
        {"DOWN"},   // YES
        {"RETURN"}, // the program ends
    };
    walk.insert(walk.end(), rest.begin(), rest.end());
    return walk;
}

std::vector<WalkKey> frontend_shortwalk()
{
    std::vector<WalkKey> walk = walkstart();
    walk.push_back({"ESCAPE", "MAINmenu"});
    walk.push_back({"ESCAPE"}); // "QUIT THE GAME?"
    return walk;
}

} // namespace support
