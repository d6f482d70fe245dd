// Device sessions: what a load or save screen knows of the save device it
// looks at (its status, change stamp and file list), opened, checked,
// switched and stepped between devices, with the busy screens and boxes of
// an interactive session.
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "platform/saveint.h"

#include <cstring>

// Tracks one save device at a time for a caller-owned DeviceSession. Opening, reopening and
// stepping all reset the session onto SAVE_store.device and then go through SAVE_lookatdevice,
// which reads status, stamp and list. The file list belongs to the store: a session holds only its
// count and a flag that it has one to free, and entries are fetched by index. So a session must be
// closed before it is reset or another list is read.
uint8_t SAVE_openedbefore = 0;

namespace {

constexpr uint16_t SAVE_POLLRESTART = 15; // the first poll after an open reads the stamp
constexpr uint16_t SAVE_POLLEVERY = 14;
constexpr int32_t SAVE_DEVICENAMES = 4;
constexpr int32_t SAVE_OPENSTEPS = 2;
constexpr int32_t SAVE_ANYKIND = 9;
// The message-box flag that makes the second button the one chosen at first.
constexpr uint32_t SAVE_BOXSECONDBUTTON = 0x1;

const char* const SAVE_DEVICENAMETEXT[SAVE_DEVICENAMES] = {"CONTROLLER PAK 1", "CONTROLLER PAK 2", "CONTROLLER PAK 3",
                                                           "CONTROLLER PAK 4"};

bool interactive(const DeviceSession* session)
{
    return (session->flags & SAVE_SESSIONINTERACTIVE) != 0;
}

void SAVE_frames(int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        FE_frame();
}

// The count and the flag go together: the flag is what makes SAVE_closedevice free the list.
void SAVE_readlist(DeviceSession* session)
{
    session->filecount = SAVE_listfiles();
    session->flags |= SAVE_SESSIONLIST;
}

// Status, stamp and list of the session's device; the damaged-device
// question for an interactive session.
void SAVE_lookatdevice(DeviceSession* session)
{
    SAVE_updatestatus(session);
    SAVE_updatestamp(session);
    // Any other status leaves filecount at the 0 that the reset gave it.
    if (session->status == SAVE_USABLE) SAVE_readlist(session);
    if (session->status == SAVE_DAMAGED && interactive(session) && SAVE_damagedprompt(session) == 0) {
        SAVE_refreshdevice();
        session->flags |= SAVE_SESSIONREINSERTED;
        if (SAVE_updatestatus(session) == SAVE_USABLE) SAVE_readlist(session);
    }
    // Set whatever the status: open means the device was looked at, not that it can be used.
    session->flags |= SAVE_SESSIONOPEN;
}

// Closes an open session, resets it on the store's current device and looks
// at that device again.
void SAVE_reopen(DeviceSession* session)
{
    uint8_t keep = session->flags & SAVE_SESSIONINTERACTIVE;
    if (session->flags & SAVE_SESSIONOPEN) SAVE_closedevice(session);
    SAVE_resetsession(session);
    session->flags = static_cast<uint8_t>((session->flags & ~SAVE_SESSIONINTERACTIVE) | keep);
    if (interactive(session)) {
        FE_openoverlay();
        FE_frame();
    }
    SAVE_lookatdevice(session);
    if (interactive(session)) {
        FE_closeoverlay();
        SAVE_frames(2);
    }
}

void SAVE_nodevicebox()
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    // SAVE_opendevice sets SAVE_openedbefore only as its last step, so a failed step within the
    // very first open still gets the "no paks" text.
    if (SAVE_openedbefore) {
        box.lines[0] = "NO ADDITIONAL";
        box.lines[1] = "FILE DEVICES FOUND.";
    } else {
        box.lines[0] = "NO CONTROLLER PAKS FOUND.";
    }
    box.buttons[0] = "CONTINUE";
    MENU_messagebox(&box);
}

} // namespace

// Clears the list flag without freeing the list, so an open session has to be closed first. The
// interactive bit, the status and the stamp survive.
void SAVE_resetsession(DeviceSession* session)
{
    session->filecount = 0;
    session->polls = SAVE_POLLRESTART;
    session->flags &= static_cast<uint8_t>(~(SAVE_SESSIONOPEN | SAVE_SESSIONLIST | SAVE_SESSIONREINSERTED));
    session->device = SAVE_store.device;
}

void SAVE_opendevice(DeviceSession* session, int32_t asks)
{
    SAVE_resetsession(session);
    // Has to be settled before the look below, which asks the damaged-device question only if this
    // bit is set.
    if (asks)
        session->flags |= SAVE_SESSIONINTERACTIVE;
    else
        session->flags &= static_cast<uint8_t>(~SAVE_SESSIONINTERACTIVE);
    if (asks) {
        FE_openoverlay();
        FE_frame();
    }
    SAVE_lookatdevice(session);

    // An unusable device makes the session look at the others in turn.
    int16_t first = session->device;
    // With first 0, before is 1: a step that lands on device 1 or comes back to 0 ends the loop
    // after one look. A second step is made only from a device that is neither.
    int16_t before = static_cast<int16_t>((first + 1) % 2);
    for (int32_t steps = 0; steps < SAVE_OPENSTEPS; steps++) {
        if (session->status == SAVE_USABLE || session->status == SAVE_DAMAGED) break;
        if (session->flags & SAVE_SESSIONREINSERTED) break;
        SAVE_stepdevice(session, 0);
        if (session->device == first || session->device == before) break;
    }
    // A YES to the damaged-device question counts as usable whatever the second status reading
    // said. If that reading was not usable, filecount is still 0 and no list is held yet.
    if (session->flags & SAVE_SESSIONREINSERTED) session->status = SAVE_USABLE;
    if (asks) {
        FE_closeoverlay();
        SAVE_frames(2);
    }
    SAVE_openedbefore = 1;
}

void SAVE_checkdevice(DeviceSession* session)
{
    SAVE_reopen(session);
}

void SAVE_switchdevice(DeviceSession* session, int16_t device)
{
    if (session->flags & SAVE_SESSIONOPEN) SAVE_closedevice(session);
    // Any other number leaves the store's device alone, and the session is reopened on the current
    // one.
    if (device == 0 || device == 1) SAVE_store.device = device;
    SAVE_reopen(session);
}

void SAVE_stepdevice(DeviceSession* session, int32_t direction)
{
    if (session->flags & SAVE_SESSIONOPEN) SAVE_closedevice(session);
    SAVE_resetsession(session);
    bool asks = interactive(session);
    if (asks) {
        FE_openoverlay();
        FE_frame();
    }
    // Taken after the reset, so this is the store's current device, even if the session was on
    // another one before.
    int16_t before = session->device;
    if (direction == 0)
        SAVE_nextdevice();
    else
        SAVE_prevdevice();
    session->device = SAVE_store.device;
    // Landing on the same device means there was no other to go to; it is looked at again all the
    // same.
    if (session->device == before && asks) {
        FE_closeoverlay();
        SAVE_frames(3);
        SAVE_nodevicebox();
    }
    SAVE_lookatdevice(session);
    if (asks) {
        FE_closeoverlay();
        SAVE_frames(3);
    }
}

// The list flag goes with the list, so a second close frees nothing twice. The interactive bit
// stays, and SAVE_stepdevice relies on that when it closes and then goes on asking.
void SAVE_closedevice(DeviceSession* session)
{
    if (session->flags & SAVE_SESSIONLIST) {
        SAVE_freelist();
        session->flags &= static_cast<uint8_t>(~SAVE_SESSIONLIST);
    }
    session->flags &= static_cast<uint8_t>(~(SAVE_SESSIONOPEN | SAVE_SESSIONREINSERTED));
}

uint8_t SAVE_updatestatus(DeviceSession* session)
{
    session->status = SAVE_devicestatus(session->device);
    return session->status;
}

uint8_t SAVE_updatestamp(DeviceSession* session)
{
    session->stamp = SAVE_devicestamp(session->device);
    return session->stamp;
}

int32_t SAVE_pollchange(DeviceSession* session)
{
    uint8_t before = session->stamp;
    // After an open polls is 15, so the first poll reads the stamp; from 0 the next 14 polls skip
    // it and the 15th reads it again. A change is reported by that one poll only, since the new
    // stamp replaces the old.
    if (++session->polls > SAVE_POLLEVERY) {
        session->polls = 0;
        SAVE_updatestamp(session);
    }
    return session->stamp != before ? 1 : 0;
}

int32_t SAVE_damagedprompt(DeviceSession*)
{
    FE_closeoverlay();
    SAVE_frames(3);
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "";
    box.lines[1] = "NOT BE INSERTED PROPERLY, OR THE";
    box.lines[2] = "CONTENTS MAY BE DAMAGED OR DESTROYED.";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = SAVE_BOXSECONDBUTTON;
    // Only the first button gives 0; every other result counts as a no.
    return MENU_messagebox(&box) == 0 ? 0 : 1;
}

// The buffer needs room for 17 bytes: 16 characters of a name and the terminator. An index outside
// 0 to 3 does not reach the table.
void SAVE_devicename(int32_t index, char* buffer)
{
    const char* name = index >= 0 && index < SAVE_DEVICENAMES ? SAVE_DEVICENAMETEXT[index] : "";
    std::memcpy(buffer, name, std::strlen(name) + 1);
}

int32_t SAVE_countfiles(DeviceSession* session, int32_t kind)
{
    // This path reads no list, so a session without one reports the count it has, which is 0 after
    // a reset.
    if (kind == SAVE_ANYKIND) return session->filecount;
    if (!(session->flags & SAVE_SESSIONLIST)) SAVE_readlist(session);
    int32_t count = 0;
    for (int32_t i = 0; i < session->filecount; i++) {
        const SaveFileEntry* entry = SAVE_fileentry(i);
        if (entry != nullptr && FE_filekind(entry) == kind) count++;
    }
    return count;
}

// The session is not consulted: the index goes into the list the store holds now, which must still
// be this session's.
int32_t SAVE_issettings(DeviceSession*, int32_t index)
{
    const SaveFileEntry* entry = SAVE_fileentry(index);
    return entry != nullptr && FE_filekind(entry) == FE_KIND_SETTINGS ? 1 : 0;
}

// Unlike SAVE_countfiles with a kind, this does not read a missing list; it goes by filecount
// alone.
int32_t SAVE_hassettings(DeviceSession* session)
{
    for (int32_t i = 0; i < session->filecount; i++)
        if (SAVE_issettings(session, i)) return 1;
    return 0;
}
