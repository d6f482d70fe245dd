// The store's image slots and the chunks inside the images: creating and
// freeing images, finding, reading, writing and sealing chunks.
#include "platform/heap.h"
#include "platform/saveint.h"

#include <cstring>

// Keeps up to SAVE_SLOTS memory images, each a header followed by chunks laid end to end, and
// gives access to chunks by tag and slot. SAVE_openstore comes first, because its header supplies
// the first four bytes of each new image. SAVE_createimage starts an image as one free chunk and
// has SAVE_addchunk carve the layout's chunks from it; later access walks the chunks by their
// stored lengths. Each chunk holds a byte sum of its data, so data changed through
// SAVE_chunkdata's pointer needs SAVE_sealchunk afterwards, or the next SAVE_readchunk takes it
// for damaged and zeroes it.
SaveStore SAVE_store;

namespace {

// The chunk's offset and length when the slot holds it.
struct Found {
    uint8_t* image = nullptr;
    uint32_t at = 0;
    uint32_t length = 0;
    uint8_t* data() const { return image + at + SAVE_CHUNKHEADER; }
    // Cannot wrap below zero: SAVE_lookup fills the record from SAVE_findchunk, which refuses a
    // chunk shorter than its own header.
    uint32_t bytes() const { return length - SAVE_CHUNKHEADER; }
};

// Fills found only on success. True also proves that slot is in range and held, which is why
// callers then index SAVE_store.slots[slot] directly.
bool SAVE_lookup(const char* tag, int16_t slot, Found* found)
{
    SaveSlot* s = SAVE_slot(slot);
    if (s == nullptr || tag == nullptr) return false;
    uint32_t at = SAVE_findchunk(s->image, tag);
    if (at == 0) return false;
    found->image = s->image;
    found->at = at;
    found->length = BYTES_le32(s->image + at + SAVE_CHUNKLENGTHAT);
    return true;
}

void SAVE_seal(const Found& found)
{
    BYTES_putle32(found.image + found.at + SAVE_CHUNKSUMAT, SAVE_checksum(found.data(), found.bytes()));
}

bool SAVE_sametag(const uint8_t* chunk, const char* tag)
{
    // A stored tag of four characters has no terminator, so the compare is limited to 4. A shorter
    // tag still matches, since SAVE_makechunk pads it with zeros.
    return std::strncmp(reinterpret_cast<const char*>(chunk + SAVE_TAGAT), tag, 4) == 0;
}

// The data size the layout gives the tag, or false when the layout has no
// such chunk.
bool SAVE_layoutsize(const SaveFileDescriptor* layout, const char* tag, uint32_t* size)
{
    for (uint32_t i = 0; i < layout->chunkcount; i++)
        if (std::strncmp(layout->chunks[i].tag, tag, 4) == 0) {
            *size = layout->chunks[i].size;
            return true;
        }
    return false;
}

} // namespace

SaveSlot* SAVE_slot(int16_t slot)
{
    if (slot < 0 || slot >= SAVE_SLOTS) return nullptr;
    SaveSlot* s = &SAVE_store.slots[slot];
    // The layout pointer, not the image pointer, marks a slot as held; SAVE_createimage looks for
    // a free slot by the same field.
    return s->layout != nullptr ? s : nullptr;
}

int32_t SAVE_openstore(const uint8_t* header)
{
    SaveStore& store = SAVE_store;
    std::memcpy(store.header, header, SAVE_HEADERBYTES);
    // The slots are reset without freeing their images, so images still held have to go through
    // SAVE_freeall before this call.
    for (SaveSlot& slot : store.slots)
        slot = SaveSlot{};
    store.device = 0;
    store.list = nullptr;
    store.count = 0;
    store.freekb = 0;
    // The program folder may differ from the last time the store was open.
    store.folder.clear();
    return static_cast<int32_t>(SAVE_HEADERBYTES);
}

// The exact size, with no spare room: a layout with one chunk of 3972 bytes gives SAVE_IMAGEHEADER
// + SAVE_CHUNKHEADER + 3972.
uint32_t SAVE_imagesize(const SaveFileDescriptor* layout)
{
    uint32_t size = SAVE_IMAGEHEADER;
    for (uint32_t i = 0; i < layout->chunkcount; i++)
        size += layout->chunks[i].size + SAVE_CHUNKHEADER;
    return size;
}

uint32_t SAVE_packedsize(const SaveFileDescriptor* layout)
{
    uint32_t size = SAVE_IMAGEHEADER;
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        // A packedsize of 0 means the chunk counts with its plain size.
        size += (desc.packedsize != 0 ? desc.packedsize : desc.size) + SAVE_CHUNKHEADER;
    }
    return size;
}

// Takes the lowest free slot. A null layout, a full table and a failed allocation all give -1 and
// leave the slots as they were.
int16_t SAVE_createimage(const SaveFileDescriptor* layout)
{
    if (layout == nullptr) return -1;
    int16_t slot = 0;
    while (slot < SAVE_SLOTS && SAVE_store.slots[slot].layout != nullptr)
        slot++;
    if (slot == SAVE_SLOTS) return -1;

    uint32_t size = SAVE_imagesize(layout);
    auto* image = static_cast<uint8_t*>(MEM_alloc(0, size));
    if (image == nullptr) return -1;
    std::memset(image, 0, size);
    // The slot must be filled before the chunks are added, because SAVE_addchunk finds the image
    // through it.
    SAVE_store.slots[slot] = SaveSlot{layout, image, size, 0};

    std::memcpy(image + SAVE_MAGICAT, SAVE_store.header, 4);
    // SAVE_findchunk bounds its walk by this field, so it has to be set before the first
    // SAVE_addchunk.
    BYTES_putle32(image + SAVE_LENGTHAT, size);
    BYTES_putle32(image + SAVE_SUMAT, 0); // the bytes after the header are all zero
    SAVE_makechunk(image + SAVE_IMAGEHEADER, SAVE_FREETAG, size - SAVE_IMAGEHEADER);
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        // Each call takes its chunk from the front of the free chunk, so the chunks lie in layout
        // order. The last one uses the free chunk up exactly, and no free chunk is left.
        SAVE_addchunk(desc.tag, desc.size, slot);
        if (desc.init != nullptr) desc.init(&desc);
    }
    // An init routine that writes its chunk through SAVE_writechunk sets the mark; a new image
    // starts out unchanged.
    SAVE_store.slots[slot].changed = 0;
    return slot;
}

void SAVE_freeimage(int16_t slot)
{
    SaveSlot* s = SAVE_slot(slot);
    if (s == nullptr) return;
    // Ends every pointer that SAVE_image or SAVE_chunkdata gave for this slot. Emptying the slot
    // afterwards makes a second call do nothing.
    MEM_free(0, s->image);
    *s = SaveSlot{};
}

void SAVE_freeall()
{
    for (int16_t slot = 0; slot < SAVE_SLOTS; slot++)
        SAVE_freeimage(slot);
}

uint8_t* SAVE_image(int16_t slot)
{
    SaveSlot* s = SAVE_slot(slot);
    return s != nullptr ? s->image : nullptr;
}

uint32_t SAVE_slotsize(int16_t slot)
{
    SaveSlot* s = SAVE_slot(slot);
    return s != nullptr ? s->size : 0;
}

uint8_t SAVE_changed(int16_t slot)
{
    SaveSlot* s = SAVE_slot(slot);
    return s != nullptr ? s->changed : 0;
}

// A plain byte sum modulo 2^32: the order of the bytes does not matter (1, 2 and 2, 1 both give
// 3), and data of zeros gives 0.
uint32_t SAVE_checksum(const void* data, uint32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; i++)
        sum += bytes[i];
    return sum;
}

// The length includes the chunk header and must not be less than it, or the checksum's count would
// wrap. The data is not touched, only summed as it stands.
void SAVE_makechunk(uint8_t* chunk, const char* tag, uint32_t length)
{
    std::memset(chunk + SAVE_TAGAT, 0, 4);
    std::memcpy(chunk + SAVE_TAGAT, tag, strnlen(tag, 4));
    BYTES_putle32(chunk + SAVE_CHUNKLENGTHAT, length);
    BYTES_putle32(chunk + SAVE_CHUNKSUMAT, SAVE_checksum(chunk + SAVE_CHUNKHEADER, length - SAVE_CHUNKHEADER));
}

// The walk ends where a further chunk could not fit; a chunk that would
// leave the image ends it too, so even a damaged image is never overrun.
uint32_t SAVE_findchunk(const uint8_t* image, const char* tag)
{
    uint32_t length = BYTES_le32(image + SAVE_LENGTHAT);
    uint32_t at = SAVE_IMAGEHEADER;
    // The first test keeps the subtraction from wrapping when the stored length is tiny.
    while (length >= SAVE_CHUNKHEADER && at < length - SAVE_CHUNKHEADER) {
        uint32_t chunklength = BYTES_le32(image + at + SAVE_CHUNKLENGTHAT);
        // A length of 0 would also keep the walk at the same place for good.
        if (chunklength < SAVE_CHUNKHEADER || chunklength > length - at) return 0;
        // Compared only after the length check, so a returned chunk lies wholly inside the image's
        // stored length.
        if (SAVE_sametag(image + at, tag)) return at;
        at += chunklength;
    }
    return 0;
}

bool SAVE_validchunks(const uint8_t* image, uint32_t length)
{
    if (length < SAVE_IMAGEHEADER) return false;
    uint32_t at = SAVE_IMAGEHEADER;
    // The bound is the caller's length, not the length field inside the image that SAVE_findchunk
    // uses. A tail of SAVE_CHUNKHEADER bytes or fewer ends the walk and is accepted.
    while (length >= SAVE_CHUNKHEADER && at < length - SAVE_CHUNKHEADER) {
        uint32_t chunklength = BYTES_le32(image + at + SAVE_CHUNKLENGTHAT);
        if (chunklength < SAVE_CHUNKHEADER || chunklength > length - at) return false;
        at += chunklength;
    }
    return true;
}

bool SAVE_layoutchunks(const uint8_t* image, const SaveFileDescriptor* layout)
{
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        uint32_t at = SAVE_findchunk(image, desc.tag);
        if (at == 0 || BYTES_le32(image + at + SAVE_CHUNKLENGTHAT) != desc.size + SAVE_CHUNKHEADER) return false;
    }
    return true;
}

// Returns -1 when added and 0 when not. A tag already present is not refused, but lookups keep
// finding the earlier chunk.
int32_t SAVE_addchunk(const char* tag, uint32_t size, int16_t slot)
{
    Found free;
    if (!SAVE_lookup(SAVE_FREETAG, slot, &free)) return 0;
    // The first test keeps the subtraction from wrapping for a huge size; the second keeps room
    // for the new chunk's header.
    if (size > free.length || free.length - size < SAVE_CHUNKHEADER) return 0;
    uint32_t length = size + SAVE_CHUNKHEADER;
    uint32_t rest = free.length - length;
    SAVE_makechunk(free.image + free.at, tag, length);
    // A rest no longer than a chunk header could hold no data and gets no free chunk.
    if (rest > SAVE_CHUNKHEADER) SAVE_makechunk(free.image + free.at + length, SAVE_FREETAG, rest);
    return -1;
}

int32_t SAVE_readchunk(const char* tag, void* destination, int16_t slot, uint32_t capacity)
{
    Found found;
    // A chunk larger than the destination is refused whole; nothing is copied in part.
    if (!SAVE_lookup(tag, slot, &found) || found.bytes() > capacity) return 0;
    if (SAVE_checksum(found.data(), found.bytes()) != BYTES_le32(found.image + found.at + SAVE_CHUNKSUMAT)) {
        // A damaged chunk gives zeros rather than half-valid data.
        std::memset(found.data(), 0, found.bytes());
        // The zeros stay in the image, so they need a matching sum for the next read. The read
        // itself still counts as a success.
        SAVE_seal(found);
    }
    std::memcpy(destination, found.data(), found.bytes());
    return -1;
}

int32_t SAVE_writechunk(const char* tag, const void* source, int16_t slot)
{
    Found found;
    if (!SAVE_lookup(tag, slot, &found)) return 0;
    // The count comes from the stored chunk, so source must supply that many bytes.
    std::memcpy(found.data(), source, found.bytes());
    SAVE_seal(found);
    SAVE_store.slots[slot].changed = 1;
    return -1;
}

uint8_t* SAVE_chunkdata(const char* tag, int16_t slot)
{
    Found found;
    // The tag string itself is passed as the chunk, which works because the tag is a chunk's first
    // field. The free chunk is refused because SAVE_addchunk carves new chunks out of it.
    if (tag == nullptr || SAVE_sametag(reinterpret_cast<const uint8_t*>(SAVE_FREETAG), tag)) return nullptr;
    if (!SAVE_lookup(tag, slot, &found)) return nullptr;
    // Callers write the layout's size of data through the pointer.
    uint32_t size = 0;
    if (SAVE_layoutsize(SAVE_store.slots[slot].layout, tag, &size) && found.bytes() < size) return nullptr;
    return found.data();
}

int32_t SAVE_sealchunk(const char* tag, int16_t slot)
{
    Found found;
    if (!SAVE_lookup(tag, slot, &found)) return 0;
    SAVE_seal(found);
    SAVE_store.slots[slot].changed = 1;
    return -1;
}

// Returns the slot on success and -1 on failure, whereas the read, write and seal calls return -1
// on success.
int32_t SAVE_clearchunk(const char* tag, int16_t slot)
{
    Found found;
    if (!SAVE_lookup(tag, slot, &found)) return -1;
    std::memset(found.data(), 0, found.bytes());
    SAVE_seal(found);
    SAVE_store.slots[slot].changed = 1;
    return slot;
}
