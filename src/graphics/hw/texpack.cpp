// The rectangle packer of a texture page: a binary tree of nodes, each free
// or holding one texture, split on allocation and merged back on release.
#include "graphics/texpage.h"
#include "platform/heap.h"

PackNode* PACK_newnode(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    auto* node = static_cast<PackNode*>(MEM_alloc(0, sizeof(PackNode)));
    if (!node) return nullptr;
    node->parent = nullptr;
    node->right = nullptr;
    node->below = nullptr;
    node->x = static_cast<uint8_t>(x);
    node->y = static_cast<uint8_t>(y);
    node->width = static_cast<uint16_t>(width);
    node->height = static_cast<uint16_t>(height);
    node->flags = PACK_FREE;
    node->slot = -1;
    return node;
}

static uint32_t PACK_area(const PackNode* node)
{
    return static_cast<uint32_t>(node->width) * node->height;
}

// The fitting free node of smallest area under node (itself included): the
// right subtree wins ties with the below one, and either subtree wins ties
// with the node itself.
static PackNode* PACK_best(PackNode* node, uint32_t width, uint32_t height)
{
    if (!node) return nullptr;
    PackNode* best = PACK_best(node->right, width, height);
    PackNode* below = PACK_best(node->below, width, height);
    if (below && (!best || PACK_area(below) < PACK_area(best))) best = below;
    bool fits = (node->flags & PACK_FREE) && node->width >= width && node->height >= height;
    if (fits && (!best || PACK_area(node) < PACK_area(best))) best = node;
    return best;
}

PackNode* PACK_alloc(TexturePage* page, uint32_t width, uint32_t height)
{
    if (!page || !page->root) return nullptr;
    PackNode* node = PACK_best(page->root, width, height);
    if (!node) return nullptr;
    node->flags &= static_cast<uint8_t>(~PACK_FREE);
    if (node->height >= height + 4) {
        PackNode* below = PACK_newnode(node->x, node->y + height, node->width, node->height - height);
        if (below) {
            below->parent = node;
            below->below = node->below;
            if (below->below) below->below->parent = below;
            node->below = below;
            node->height = static_cast<uint16_t>(height);
        }
    }
    if (node->width >= width + 8) {
        PackNode* right = PACK_newnode(node->x + width, node->y, node->width - width, node->height);
        if (right) {
            right->parent = node;
            right->right = node->right;
            if (right->right) right->right->parent = right;
            node->right = right;
            node->width = static_cast<uint16_t>(width);
        }
    }
    return node;
}

void PACK_merge(PackNode* node)
{
    for (;;) {
        PackNode* right = node->right;
        if (right && (right->flags & PACK_FREE) && right->height == node->height && right->parent == node &&
            !right->below) {
            node->width = static_cast<uint16_t>(node->width + right->width);
            node->right = right->right;
            if (node->right) node->right->parent = node;
            MEM_free(0, right);
            continue;
        }
        PackNode* below = node->below;
        if (below && (below->flags & PACK_FREE) && below->width == node->width && below->parent == node &&
            !below->right) {
            node->height = static_cast<uint16_t>(node->height + below->height);
            node->below = below->below;
            if (node->below) node->below->parent = node;
            MEM_free(0, below);
            continue;
        }
        return;
    }
}

void PACK_release(PackNode* node)
{
    if (!node) return;
    node->flags |= PACK_FREE;
    node->slot = -1;
    while (node && (node->flags & PACK_FREE)) {
        PACK_merge(node);
        node = node->parent;
    }
}

// A whole-tree search: after a used node with a right child is freed and
// split again, the right child's rows overlap the new below node's, so the
// position alone does not tell which branch holds a texture.
PackNode* PACK_find(PackNode* node, const Texture* texture)
{
    if (!node) return nullptr;
    if (node->x == texture->x && node->y == texture->y && node->width >= texture->width &&
        node->height >= texture->height && !(node->flags & PACK_FREE))
        return node;
    if (PackNode* found = PACK_find(node->below, texture)) return found;
    return PACK_find(node->right, texture);
}

void PACK_destroy(TexturePage* page, PackNode* node)
{
    if (!node) return;
    PACK_destroy(page, node->right);
    PACK_destroy(page, node->below);
    if (node->slot >= 0 && page && node->slot < static_cast<int32_t>(TEX_SLOTS))
        TEX_releasepageslot(page, page->slots[node->slot].palette);
    MEM_free(0, node);
}
