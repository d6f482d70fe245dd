// The kick meter: its bar coordinates in the meter's prim, the load of the
// wind arrow, the display, the per-frame bars and wind text, and closing.
#include "onfield/kick.h"

#include "game/fieldtext.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/pointer.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/archive.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/frame.h"

#include <cstring>

// Shows the aim and power bars and the wind on kicking plays, and takes them down again. KICK_init
// finds the bar coordinates inside the meter's prim; KICK_open picks a wind arrow and adds
// KICK_task, which waits for the arrow's load and then builds the pictures and overlays. From then
// on KICK_frame writes the kicker's values straight into the prim. KICK_close undoes whatever the
// current state has acquired. All of them share KICK_meter, while PLAY_KICKMETER in the play flags
// tells whether the meter is open.
KickMeter KICK_meter = {KICK_IDLE, -1, nullptr, nullptr, nullptr, nullptr,      nullptr, nullptr, 0,    0,
                        0,         0,  0,       nullptr, nullptr, {-1, -1, -1}, {},      0,       false};
uint8_t KICK_restrictedkeys = 0;

namespace {

constexpr uint8_t GAMEOPT_PAUSED = 0x01;
constexpr uint8_t GAMEOPT_LOADING = 0x02; // an archive load of the meter runs (others set it to hold the meter)
constexpr uint16_t METER_CREATE = 4240;
constexpr uint16_t NOWIND_CREATE = 4112;
constexpr uint16_t ARROW_CREATE = 4368;
constexpr int32_t PUNT_OPCODE = 32;
constexpr int32_t SPEED_UNIT = 19;
constexpr int32_t LIGHT_WIND = 332;
constexpr int16_t REFRESH_TICKS = 15;
constexpr int32_t OVERLAY_PRIMS[3] = {304, 312, 320};
constexpr int32_t OVERLAY_STYLES[3] = {5, 3, 1};
constexpr uint32_t SPEED_SLOT = 1; // the speed text's string slot in the first overlay

DisplayObject* pictures[2];
PrmPictureTable table = {2, pictures};
const PrmPictureTable* previoustable = nullptr;
// Points at the buffer inside KICK_meter, so writespeed changes the overlay's string in place.
const char* speedtexts[1] = {KICK_meter.speed};
PrmStringTable speedstrings = {1, speedtexts};

int16_t word(const uint8_t* at)
{
    return static_cast<int16_t>(BYTES_le16(at));
}

void setword(uint8_t* at, int32_t value)
{
    BYTES_putle16(at, static_cast<uint16_t>(value));
}

ArchiveHandle archive()
{
    return PIC_getarchive();
}

int32_t arrowentry()
{
    return KICK_ARROWENTRY + KICK_meter.arrow;
}

bool loaderbusy()
{
    return (GAME_state.options & GAMEOPT_LOADING) != 0;
}

// Sets the same option bit that loaderbusy tests, so it may be called only when that bit is clear.
// KICK_task or KICK_close clears it again.
void startarrowload()
{
    ARC_getentryasync(archive(), arrowentry());
    GAME_state.options |= GAMEOPT_LOADING;
    KICK_meter.state = KICK_LOADING;
}

// The object is created unlinked, so takedown has to destroy it with OBJ_destroyunlinked. The
// result may be null, and build and takedown allow for that.
DisplayObject* makepicture(int32_t entry, uint16_t flags)
{
    PictureCreate create;
    create.picture = entry;
    create.flags = flags;
    DisplayObject* picture = OBJ_createunlinked(PIC_TYPE, &create);
    if (picture != nullptr) PIC_show(picture);
    return picture;
}

void writespeed()
{
    FONT_itoa(PHYS_windspeed / SPEED_UNIT, KICK_meter.speed);
}

// The moving ends take their base in the low byte and 127 in the high byte.
void resetbars()
{
    // A base of 20 gives the word 0x7F14. Ends that KICK_loadmeterdata could not find are null and
    // are skipped.
    KickMeter& m = KICK_meter;
    const struct {
        uint8_t* end;
        int16_t base;
    } ends[3] = {{m.aimend, m.aimbasevalue}, {m.powerend, m.powerbasevalue}, {m.thirdend, m.thirdbasevalue}};
    for (const auto& e : ends)
        if (e.end != nullptr) setword(e.end, (e.base & 0xFF) | 127 << 8);
}

// Needs the arrow entry in memory when witharrow is true, because arrowentry() is turned into a
// picture at once. KICK_task calls it once per opening, and takedown is its counterpart.
void build(bool witharrow)
{
    KickMeter& m = KICK_meter;
    m.meter = makepicture(KICK_METERENTRY, METER_CREATE);
    if (witharrow) {
        m.wind = makepicture(arrowentry(), ARROW_CREATE);
        // The remainder within a block of 332 is cut into steps of 110, and stronger wind gets a
        // smaller animation value. A speed of 500 leaves 168, which is step 1 and gives 200; a
        // speed of 331 is step 3 and gives 100.
        const int32_t strength = (PHYS_windspeed % LIGHT_WIND) / 110;
        if (m.wind != nullptr) PIC_startanimation(m.wind, strength == 0 ? 300 : strength == 1 ? 200 : 100);
        writespeed();
    } else {
        m.wind = makepicture(KICK_NOWINDENTRY, NOWIND_CREATE);
        std::strcpy(m.speed, "0");
    }
    pictures[0] = m.meter;
    pictures[1] = m.wind;
    // The table in use before is kept so that takedown can put it back; tablekept records that
    // there is one to restore.
    previoustable = prmSetGlobalPictures(&table);
    m.tablekept = true;
    for (int i = 0; i < 3; ++i) {
        m.overlays[i] = MSG_addoverlay(OVERLAY_PRIMS[i], &speedstrings, OVERLAY_STYLES[i]);
        // Moves the text down by the height beyond 480 lines: a display 600 high gives an offset
        // of 120.
        if (DisplayObject* text = MSG_overlayobject(m.overlays[i]))
            prmSetScreenOffset(text, 0, static_cast<int16_t>(DISP_height() - 480));
    }
    resetbars();
}

// Pictures go back to null, slots to -1 and tablekept to false, so a second call finds nothing to
// undo.
void takedown()
{
    KickMeter& m = KICK_meter;
    for (DisplayObject** picture : {&m.meter, &m.wind})
        if (*picture != nullptr) {
            OBJ_destroyunlinked(*picture);
            *picture = nullptr;
        }
    if (m.tablekept) prmSetGlobalPictures(previoustable);
    m.tablekept = false;
    for (int32_t& slot : m.overlays)
        if (slot >= 0) {
            MSG_removeoverlay(slot);
            slot = -1;
        }
}

// Overwrites the base coordinate as well as the moving end, which is why showbar has to write both
// again.
void hide(uint8_t* start, uint8_t* end)
{
    setword(start, KICK_HIDDEN);
    setword(end, KICK_HIDDEN);
}

void showbar(uint8_t* start, int16_t base, uint8_t* end, int32_t to)
{
    setword(start, base);
    setword(end, to);
}

} // namespace

// Clears every pointer first, so a failed search leaves aimend null, and KICK_frame takes that as
// the sign to draw no bars. The prim is walked command by command after its four leading bytes,
// until three rectangles are found or a command has no size.
int32_t KICK_loadmeterdata()
{
    KickMeter& m = KICK_meter;
    m.aimend = m.aimbase = m.powerend = m.powerbase = m.thirdend = m.thirdbase = nullptr;
    m.aimlength = m.powerlength = 0;
    m.aimbasevalue = m.powerbasevalue = m.thirdbasevalue = 0;
    // The prim's first three rectangles: the aim bar (its left is the base,
    // its right the moving end), the power bar (its bottom the base, its top
    // the moving end: it fills upward) and a third bar (left and right).
    const uint8_t* stream = prmGetPrim(KICK_METERPRIM);
    uint32_t left = PRM_primbytes(KICK_METERPRIM);
    if (stream == nullptr || left < 4) return 0;
    // The set is the program's own heap copy: the meter writes its coordinates in place.
    auto* at = const_cast<uint8_t*>(stream) + 4;
    left -= 4;
    uint8_t* rects[3] = {};
    uint8_t* starts[3] = {};
    uint32_t found = 0;
    while (found < 3) {
        const uint32_t size = PRM_commandbytes(at, left);
        if (size == 0) break;
        // A rectangle (shapes below the sub-prim code) ends with its four
        // coordinate words.
        const uint8_t code = at[0];
        // Nine bytes is the least that holds the code byte and four 16-bit coordinates. The
        // coordinates are the last eight bytes: in a command of 12 bytes they start at offset 4.
        if ((code & PRM_CMDTEXT) == 0 && (code & PRM_SHAPEMASK) < PRM_CMDSUBPRIM && size >= 9) {
            starts[found] = at;
            rects[found++] = at + size - 8;
        }
        at += size;
        left -= size;
    }
    if (found < 3) return 0;
    // The aim and power bars' colours (every colour between a rectangle's
    // code byte and its coordinates) in the program's bar colour.
    if (const uint8_t* bar = BUILD_variant.meterbarcolour)
        for (uint32_t r = 0; r < 2; ++r)
            for (uint8_t* colour = starts[r] + 1; colour + 3 <= rects[r]; colour += 3)
                std::memcpy(colour, bar, 3);
    // The words lie in the order left, top, right, bottom, at offsets 0, 2, 4 and 6. The power bar
    // therefore has its base at 6 and its moving end at 2.
    m.aimbase = rects[0];
    m.aimend = rects[0] + 4;
    m.powerbase = rects[1] + 6;
    m.powerend = rects[1] + 2;
    m.thirdbase = rects[2];
    m.thirdend = rects[2] + 4;
    m.aimbasevalue = word(m.aimbase);
    m.powerbasevalue = word(m.powerbase);
    m.thirdbasevalue = word(m.thirdbase);
    // The distances found in the prim are kept as the full lengths, because KICK_frame later
    // overwrites these same words. A power bar with its bottom at 200 and its top at 140 has
    // length 60.
    m.aimlength = static_cast<int16_t>(word(m.aimend) - m.aimbasevalue);
    m.powerlength = static_cast<int16_t>(m.powerbasevalue - word(m.powerend));
    return 1;
}

// Pins only the two pictures whose entries are fixed. The arrow's entry depends on wind and
// camera, so KICK_open has it loaded.
void KICK_init()
{
    KICK_loadmeterdata();
    GAME_play.flags &= ~PLAY_KICKMETER;
    ARC_pinentry(archive(), KICK_METERENTRY);
    ARC_pinentry(archive(), KICK_NOWINDENTRY);
    KICK_meter.arrow = -1;
    KICK_meter.state = KICK_IDLE;
}

// The punt picture is requested only if the offence's play contains the punt opcode, and without
// regard to the restricted-keys option, which holds back just the meter.
void KICK_prepare()
{
    if (ASGN_playhasopcode(GAME_play.offence, PUNT_OPCODE) != 0) ARC_pinentryasync(archive(), KICK_PUNTENTRY);
    if (KICK_restrictedkeys == 0) KICK_open();
}

void KICK_open()
{
    KickMeter& m = KICK_meter;
    // A second call while the meter is open must not push another pointer context or add another
    // task.
    if ((GAME_play.flags & PLAY_KICKMETER) != 0) return;
    MOUSE_pushcontext(1, 8);
    m.refresh = 0;
    if (PHYS_windspeed == 0) {
        m.state = KICK_NOWIND;
    } else {
        // Wind is taken relative to the camera and sorted into eight sectors of 512; adding 255
        // centres each sector on its direction. Wind at 1024 with the camera at 0 gives 1279,
        // sector 2. Speeds below 332 use the second set of eight, so speed 200 makes this arrow
        // 10, entry 21.
        int32_t d = PHYS_winddirection - CAM_main.orientation[2] + 255;
        if (d < 0) d += 4095;
        m.arrow = static_cast<int16_t>(((d >> 9) & 7) + (PHYS_windspeed < LIGHT_WIND ? 8 : 0));
        if (!loaderbusy())
            startarrowload();
        else
            m.state = KICK_WAITLOADER;
    }
    TASK_add(KICK_task, 1, 1);
    GAME_play.flags |= PLAY_KICKMETER;
}

// Moves the opening forward one state at a time and removes itself once the pictures are built. In
// KICK_IDLE and KICK_SHOWN it does nothing.
void KICK_task(Task* task)
{
    KickMeter& m = KICK_meter;
    switch (m.state) {
    case KICK_WAITLOADER:
        if (loaderbusy()) return;
        startarrowload();
        return;
    case KICK_LOADING: {
        const uint32_t state = ARC_entrystate(archive(), arrowentry());
        // The load counts as running only while every bit of ARC_READING is set. After that the
        // entry is either in memory or has failed.
        if ((state & ARC_READING) == ARC_READING) return;
        GAME_state.options &= static_cast<uint8_t>(~GAMEOPT_LOADING);
        if ((state & ARC_INMEMORY) != 0) {
            build(true);
            m.state = KICK_SHOWN;
        } else {
            // The arrow could not be read: the meter shows without it.
            APP_report("kick meter: wind arrow entry %d could not be loaded\n", arrowentry());
            // The release has to come before arrow becomes -1, since arrowentry() is computed from
            // it. The state then goes to KICK_IDLE with the play flag still set, so KICK_close
            // takes its default branch and still removes the pictures.
            ARC_release(archive(), arrowentry());
            m.arrow = -1;
            build(false);
            m.state = KICK_IDLE;
        }
        TASK_remove(task);
        return;
    }
    case KICK_NOWIND:
        build(false);
        m.state = KICK_IDLE;
        TASK_remove(task);
        return;
    default:
        return;
    }
}

// Blocks until the arrow's load has ended, well or badly. The tasks have to run inside the loop,
// because KICK_task is what moves the state on.
void KICK_waitloaded()
{
    while (KICK_meter.state == KICK_WAITLOADER || KICK_meter.state == KICK_LOADING) {
        VIEW_frameticks = 1;
        TASK_tick();
        TASK_run();
        VIEW_renderframe();
    }
}

void KICK_frame()
{
    KickMeter& m = KICK_meter;
    if ((GAME_play.flags & PLAY_KICKMETER) == 0 || (GAME_state.options & GAMEOPT_PAUSED) != 0) return;
    if (m.state == KICK_SHOWN && PHYS_gust() != 0) {
        // The counter keeps what it overshot: at 0 with two ticks passed it becomes -2 and
        // restarts at 13, so the rewrites average one per 15 ticks.
        m.refresh = static_cast<int16_t>(m.refresh - VIEW_frameticks);
        if (m.refresh < 0) {
            m.refresh = static_cast<int16_t>(m.refresh + REFRESH_TICKS);
            writespeed();
            if (m.overlays[0] >= 0)
                if (DisplayObject* text = MSG_overlayobject(m.overlays[0])) prmReleaseSlot(text, SPEED_SLOT);
        }
    }
    const ActorRecord* kicker = ONF_play.kicker;
    if (kicker == nullptr || m.aimend == nullptr) return;
    GAME_play.flags |= PLAY_KICKMETERINUSE;
    int32_t aim = kicker->scratch[2];
    if (CAM_getview() == CAM_HELMET && GAME_play.down == -1) aim = -aim;
    // An aim of 240 is the full scale, in steps of 1/256. With a length of 40, an aim of 120 gives
    // 128 and a bar of 20; an aim of -120 uses the length less 8 and gives -16.
    const int32_t k = aim * 256 / 240;
    const int32_t p = k * (k < 0 ? m.aimlength - 8 : m.aimlength) >> 8;
    if (p == 0)
        hide(m.aimbase, m.aimend);
    else
        showbar(m.aimbase, m.aimbasevalue, m.aimend, m.aimbasevalue + p);
    // Full power is 48. The mask drops the bits from 0x8000 up, so a value marked there still
    // shows its lower bits. With a length of 60, a power of 24 gives 30, which is subtracted from
    // the base because the bar grows upward.
    const int32_t q = ((kicker->scratch[3] & 0x7FFF) * 256 / 48) * m.powerlength >> 8;
    if (q == 0)
        hide(m.powerbase, m.powerend);
    else
        showbar(m.powerbase, m.powerbasevalue, m.powerend, m.powerbasevalue - q);
}

// Does nothing when the meter is not open. Otherwise the state decides what there is to give back,
// so the switch has to run before state and arrow are reset.
int32_t KICK_close(int32_t word)
{
    KickMeter& m = KICK_meter;
    if ((GAME_play.flags & PLAY_KICKMETER) == 0) return word;
    // Pops the context pushed by KICK_open only if it is still the current one.
    if (MOUSE_contextmode() == 8) MOUSE_popcontext(8);
    switch (m.state) {
    case KICK_WAITLOADER:
    case KICK_NOWIND:
        TASK_removebyroutine(KICK_task);
        break;
    case KICK_LOADING:
        // The read has to finish before the loading bit is cleared and the entry released.
        ARC_waitreads(0);
        GAME_state.options &= static_cast<uint8_t>(~GAMEOPT_LOADING);
        TASK_removebyroutine(KICK_task);
        ARC_release(archive(), arrowentry());
        break;
    case KICK_SHOWN:
        // The pictures are destroyed before the arrow entry they were made from is released.
        takedown();
        ARC_release(archive(), arrowentry());
        break;
    default:
        // Reached when the meter was built without an arrow, for lack of wind or after a failed
        // load, so there is no arrow entry to release.
        takedown();
        break;
    }
    m.state = KICK_IDLE;
    m.arrow = -1;
    GAME_play.flags &= ~(PLAY_KICKMETER | PLAY_KICKMETERINUSE);
    return word;
}

int32_t KICK_stop(int32_t word)
{
    return KICK_close(word);
}
