// pigskinsw's answers to the render calls of the shared object and view
// code: no per-object hook, no device rectangle (each viewport's camera
// set-up gives the rasterizer its clip edges), and page memory from this
// program's texture store, which keeps no page records.  There is no 3D
// device either: no render states or texture stages to set, no device
// capabilities, and nothing batched per palette to forget, since the pages
// hold converted texels.
#include "graphics/render.h"
#include "graphics/d3d.h"
#include "graphics/ordertable.h"
#include "graphics/texpage.h"
#include "softbuild/texstore.h"

uint32_t RENDER_textureunits = 1;
uint32_t D3D_devicecaps = 0;

DisplayObject* RENDER_objecthook(DisplayObject* object)
{
    return object;
}

void RENDER_setviewrect(float, float, float, float) {}

void RENDER_setstate(uint32_t, uint32_t) {}

void RENDER_setstatef(uint32_t, float) {}

void RENDER_pushstage() {}

void RENDER_popstage() {}

void RENDER_forgettexture(int32_t) {}

TexturePage* TEX_page(uint32_t)
{
    return nullptr;
}

void* TEX_pagememory(uint32_t page)
{
    return page < SW_PAGES && SW_store.pagebytes != 0 ? SW_store.pages[page] : nullptr;
}
