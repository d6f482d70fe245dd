// Texture pages: after the device was released, the pages get new surfaces on
// their next use.
#pragma once

void TEX_restorepages();
