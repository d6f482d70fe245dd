// The scoring recap: after a score a box tells the scoring play and the
// drive's figures while the teams line up for the kick-off, then scrolls out.
#pragma once

#include <cstdint>

struct DrivePlayEntry;
struct DriveRecord;
struct Task;

constexpr uint32_t RECAP_LINES = 15;
constexpr uint32_t RECAP_LINEBYTES = 48;
constexpr uint16_t RECAP_PRIM = 80;
constexpr int32_t RECAP_SCROLLEND = 480;

// What the recap tells: the scoring play and the drive.
struct RecapSource {
    uint8_t kind;      // the scoring-play kind, 0 none
    int32_t yards;     // the scoring play's yards
    uint8_t scorer;    // player byte: roster slot, bit 7 side 1
    uint8_t passer;    // 255 none
    int32_t drivetime; // seconds, negative when not known
    int32_t total;     // the drive's yards
    const DrivePlayEntry* plays;
    uint32_t playcount;
};

extern char RECAP_text[RECAP_LINES][RECAP_LINEBYTES];
extern int32_t RECAP_handle; // the overlay slot, -1 none
extern int32_t RECAP_scroll;

// 1 for the kinds that have a sentence.
bool RECAP_kindshown(int32_t kind);
// Fills the 15 lines from the source (the names from the team records).
void RECAP_build(const RecapSource& source);
// Keeps the drive just scored for the recap queued after it: the resolution
// that queues the recap starts the next drive before the recap's event runs.
void RECAP_keepdrive(const DriveRecord& drive);
// The recap of the drive kept: the box, its task and the kick-off's line-up.
void RECAP_show();
void RECAP_task(Task* task);
void RECAP_close();
