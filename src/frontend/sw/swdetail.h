// pigskinsw's DETAILsetting screens and the machine test they carry: the
// presets it steps through, the replay views it measures, and its state.
#pragma once

#include "frontend/usersettings.h"

#include <cstdint>

constexpr uint32_t DETAIL_PRESETS = 7;
constexpr uint32_t DETAIL_SAMPLES = 10;
constexpr uint32_t DETAIL_VIEWS = 8;
constexpr int32_t DETAIL_SETTLE = 3;
constexpr float DETAIL_ENOUGH = 12.0f; // frames a second a preset must reach

// One step of the test: players detail, shadows, field detail.
struct DetailPreset {
    uint8_t players, shadows, field;
};
extern const DetailPreset DETAIL_presets[DETAIL_PRESETS];

// One measured view: a replay camera and its weight in the score.
struct DetailView {
    const char* camera;
    float weight;
};
extern const DetailView DETAIL_views[DETAIL_VIEWS];

struct DetailTest {
    UserSettings saved;
    uint32_t preset;
    uint32_t samplecount;
    uint32_t lasttime; // host clock of the previous frame
    uint32_t samples[DETAIL_SAMPLES];
    uint32_t view;
    float rates[DETAIL_VIEWS];
    uint8_t steppeddown;
    int32_t settle;
    uint8_t ran, finished, seen;
};
extern DetailTest DETAIL_test;

// The screen sizes the front-end form offers (1 to 3, by the sizes the
// display runs at both depths); a stored size above the largest is lowered
// to it.
uint32_t DETAIL_offersizes();
// The AUTO DETECT action: asks, stores the recorded play for the replay,
// saves the settings, applies the first preset and starts the replay.
int32_t DETAIL_autodetect();
// On entry to the front-end form: the result of a test that ran.
void DETAIL_testresult();
// One frame of the test, its milliseconds given: 1 while it goes on, 0 once
// it has finished.
int32_t DETAIL_testframetime(uint32_t milliseconds);
const DetailView* DETAIL_testcamera();
void DETAIL_restoresettings();
// Applies the current preset; field detail 1 when field is 1, else the preset's.
void DETAIL_applypreset(int32_t field);
