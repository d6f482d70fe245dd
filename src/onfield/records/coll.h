// The collision records of the on-field simulation: the cylinders, the record
// of each object in the collision list, its kinds and the game's shapes.
#pragma once

#include <cstdint>

// A cylinder, all values in 1/16 yard.
struct CollisionShape {
    int16_t xoffset, yoffset, bottom, top, radius;
};

constexpr uint16_t COLL_SHAPE1 = 1;
constexpr uint16_t COLL_SHAPE2 = 2;

enum CollisionKind : uint16_t { COLL_PLAYER = 0, COLL_BALL = 1, COLL_OFFICIAL = 2, COLL_FIELDOBJECT = 3 };

struct CollisionRecord {
    CollisionShape shape1, shape2;
    uint16_t flags; // COLL_SHAPE1, COLL_SHAPE2 active
    uint16_t kind;  // CollisionKind
};

// The records the game creates: 22 players, the ball, 8 officials, 2 posts.
constexpr uint32_t COLL_RECORDS = 33;
// Neighbours further apart in y than this (12.20, 2.5 yards) are not tested.
constexpr int32_t COLL_REACH = 0x280000;

constexpr CollisionShape COLL_PLAYERSHAPE = {0, 0, -26, 34, 8};
constexpr CollisionShape COLL_LINEMANSHAPE = {0, 0, 0, 14, 8};
constexpr CollisionShape COLL_BALLSHAPE = {0, 0, -3, 3, 4};
constexpr CollisionShape COLL_SLIDESHAPE = {0, 0, -5, 40, 8};
// The dive's low cylinder ahead of the player, by octant of the dive heading.
extern const CollisionShape COLL_DIVESHAPES[8];
// Down and falling shapes: three per set, the set by the facing's octant group.
extern const CollisionShape COLL_DOWNSHAPES[4][3];

// The new velocities the last momentum exchange left for its two objects.
struct CollisionImpulse {
    int32_t avx, avy, avz;
    int32_t bvx, bvy, bvz;
};
extern CollisionImpulse COLL_impulse;
