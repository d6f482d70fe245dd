// pigskinsw's figure cache: 26 images of 128 x 128 that figures are drawn
// into and that stand for them on the screen, taken in the frame's order,
// aged at each frame start and handed to the oldest unused entry when none
// is free.
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

void UNI_cachecreate()
{
    for (uint32_t i = 0; i < SWUNI_CACHEENTRIES; i++) {
        SoftFigureCacheEntry& entry = UNI_soft.cache[i];
        if (entry.owner) entry.owner->cache = nullptr;
        entry = {};
        entry.index = i;
        entry.texture = TEX_create(SWUNI_CACHESIDE, SWUNI_CACHESIDE, 0, &page_format8);
    }
    UNI_soft.drawn = 0;
}

void UNI_cachefree()
{
    for (SoftFigureCacheEntry& entry : UNI_soft.cache) {
        if (entry.texture) TEX_free(entry.texture);
        if (entry.owner) entry.owner->cache = nullptr;
        entry = {};
    }
}

void UNI_cacheframe()
{
    for (SoftFigureCacheEntry& entry : UNI_soft.cache) {
        entry.flags &= static_cast<uint8_t>(~SWUNI_CACHEUSED);
        if (entry.owner) entry.age++;
    }
    UNI_soft.drawn = 0;
    UNI_soft.sharedcount = 0;
}

SoftFigureCacheEntry* UNI_cacheslot(SoftUniformCharacter* figure)
{
    // Every figure of the frame may take any entry; a figure beyond the
    // last entry has none and is drawn with its polygons.
    if (UNI_soft.drawn >= SWUNI_CACHEENTRIES) return nullptr;
    if (SoftFigureCacheEntry* held = figure->cache) {
        held->flags |= SWUNI_CACHEUSED;
        return held;
    }
    SoftFigureCacheEntry* taken = nullptr;
    for (SoftFigureCacheEntry& entry : UNI_soft.cache) {
        if (!entry.owner) {
            taken = &entry;
            break;
        }
    }
    if (!taken) {
        for (SoftFigureCacheEntry& entry : UNI_soft.cache)
            if (!(entry.flags & SWUNI_CACHEUSED) && (!taken || entry.age > taken->age)) taken = &entry;
    }
    if (!taken) return nullptr;
    if (taken->owner) taken->owner->cache = nullptr;
    taken->owner = figure;
    taken->age = 0;
    taken->flags |= SWUNI_CACHEUSED;
    figure->cache = taken;
    return taken;
}

bool UNI_cachereusable(const SoftUniformCharacter* figure, bool focus)
{
    const SoftFigureCacheEntry* entry = figure->cache;
    if (figure->partner || focus || !entry) return false;
    if (entry->flags & (SWUNI_CACHETOOBIG | SWUNI_CACHENOIMAGE)) return false;
    return entry->age < 2 && int64_t{entry->depth} - figure->depth < SWUNI_REUSEDEPTH;
}

void UNI_cachedetach(SoftUniformCharacter* figure)
{
    if (figure->cache && figure->cache->owner == figure) {
        figure->cache->owner = nullptr;
        figure->cache->flags = 0;
    }
    figure->cache = nullptr;
}
