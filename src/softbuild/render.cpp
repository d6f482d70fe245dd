// pigskinsw's answers to the render calls of the shared object and view
// code: no per-object hook, no device rectangle (each viewport's camera
// set-up gives the rasterizer its clip edges), and page memory from this
// program's texture store, which keeps no page records.
#include "graphics/render.h"
#include "graphics/ordertable.h"
#include "graphics/texpage.h"
#include "softbuild/texstore.h"

DisplayObject* RENDER_objecthook(DisplayObject* object)
{
    return object;
}

void RENDER_setviewrect(float, float, float, float) {}

TexturePage* TEX_page(uint32_t)
{
    return nullptr;
}

void* TEX_pagememory(uint32_t page)
{
    return page < SW_PAGES && SW_store.pagebytes != 0 ? SW_store.pages[page] : nullptr;
}
