// The ball carrier: contacts, tackles and his end-of-frame checks.
#pragma once

struct ActorRecord;

void CARRY_frame(ActorRecord* carrier);
