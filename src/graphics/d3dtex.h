// What the Direct3D back end asks of the texture pages: their start with a
// resident budget, their shutdown, and binding a page for drawing with its
// Direct3D texture handle.
#pragma once

#include <cstdint>

// The resident budget both back ends give the texture pages.
constexpr uint32_t TEX_RESIDENTBUDGET = 0x400000;

// 1, or 0 when the page table cannot be allocated.
uint32_t TEX_init(uint32_t budget);
uint32_t TEX_shutdown();
// 1 when the page is ready for drawing.
uint32_t TEX_bindpage(uint32_t page);
// The page's Direct3D texture handle; 0 for none.
uint32_t TEX_d3dhandle(uint32_t page);
