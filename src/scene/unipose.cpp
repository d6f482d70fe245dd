// The blended pose of a character and the questions asked of it: joint
// positions (the ball in hand, the helmet camera, the breath), the offset of
// a scripted move and the root offset of the look-at chains.
#include "scene/uniint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Joint queries first blend the previous and current animation frames into one pose, then walk the
// skeleton from the figure's root down to the wanted joint in double precision and round the
// result to 16.16. Each query that finds a pose and a valid joint leaves the joint's matrix here
// for later readers, so it describes the latest such query, whichever character that was for.
// Moves of the whole figure need no pose and go through the matrix stack instead, with the same
// turns and scale.
Matrix UNI_jointmatrix = {};
uint32_t (*UNI_teamcount)() = nullptr;

namespace {

constexpr int32_t UNI_HELDJOINT = 15;

// Null when the pose has no data or fewer bytes than a frame header and one pose, which callers
// take as no frame.
const uint8_t* UNI_frame(uint32_t pose)
{
    const uint8_t* data = ANIM_posedata(pose);
    return data && ANIM_posebytes(pose) >= ANIM_FRAMEHEAD + ANIM_FRAMEPOSE ? data : nullptr;
}

// The root triple and the first joint triple of a frame.
const uint8_t* UNI_frameroot(const uint8_t* frame)
{
    // The frame's first word counts its held-object records. They lie between the header and the
    // pose, so the root moves with that count.
    return frame + ANIM_FRAMEHEAD + BYTES_le16(frame) * ANIM_HELDBYTES;
}

// Weight 0 gives from and 4096 gives to: from 10 to 20 at 2048 is (20480 + 40960) >> 12 = 15. The
// shift rounds down, also for negative values.
int32_t UNI_blendvalue(int32_t from, int32_t to, int32_t weight)
{
    return (weight * (to - from) + from * 4096) >> 12;
}

void UNI_readheld(const uint8_t* frame, int16_t position[3], int16_t angles[3])
{
    const uint8_t* r = frame + ANIM_FRAMEHEAD;
    for (int k = 0; k < 3; ++k)
        position[k] = BYTES_les16(r + 2 * k);
    // Three 5-bit angles share one word, lowest bits first. A step is 128, so 32 steps make the
    // full turn of 4096, and a field of 8 becomes 1024, a quarter turn.
    const uint16_t packed = BYTES_le16(r + 6);
    for (int k = 0; k < 3; ++k)
        angles[k] = int16_t(((packed >> (5 * k)) & 31) * 128);
}

// Stack A's new top: the object position (unless local), the turn to the
// field's axes and the heading, and the character's scale.
void UNI_pushobjectmatrix(DisplayObject* character, bool local)
{
    // The caller must pop the matrix pushed here. Steps made later act on a point earlier, so a
    // point is scaled, then turned, then moved.
    const CharacterHead* head = static_cast<const CharacterHead*>(character->instance);
    MTX_pushidentity();
    if (!local) {
        const FixVec position = {character->x, character->y, character->z};
        MTX_translate(&position);
    }
    MTX_rotatex(1024);
    // The mask brings a negative difference back into one turn: heading 3000 gives -952, which
    // becomes 3144.
    MTX_rotatey((2048 - head->anim.heading) & 0xFFF);
    const JointScale s = UNI_jointscale(character);
    MTX_scale(s.scale, s.scale, s.scale);
    if (s.stretch[0] != 0x10000 || s.stretch[1] != 0x10000 || s.stretch[2] != 0x10000)
        MTX_scale(s.stretch[0], s.stretch[1], s.stretch[2]);
}

// A matrix walked in double precision: the character's scale is small, and
// rows scaled by it in 16.16 would lose the joints' positions.  Rows are
// turned in place and points are row vectors, as on the matrix stacks.
struct JointWalk {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};
    void translate(double x, double y, double z)
    {
        // The step is taken along the current rows, so it is turned and scaled by whatever was
        // applied before it.
        for (int j = 0; j < 3; ++j)
            t[j] += x * r[0][j] + y * r[1][j] + z * r[2][j];
    }
    void rotate(int a, int b, int32_t angle, bool negate)
    {
        const double radians = double(angle & 0xFFF) * (2.0 * std::numbers::pi / 4096.0);
        const double c = std::cos(radians);
        const double s = negate ? -std::sin(radians) : std::sin(radians);
        for (int j = 0; j < 3; ++j) {
            const double ra = r[a][j], rb = r[b][j];
            r[a][j] = c * ra + s * rb;
            r[b][j] = -s * ra + c * rb;
        }
    }
    void scale(double kx, double ky, double kz)
    {
        const double k[3] = {kx, ky, kz};
        for (int i = 0; i < 3; ++i)
            for (double& v : r[i])
                v *= k[i];
    }
};

int32_t UNI_round(double value)
{
    // The clamp comes first because a value outside the 32-bit range could not be converted.
    return int32_t(std::llround(std::clamp(value, -2147483648.0, 2147483647.0)));
}

// The double-precision twin of UNI_pushobjectmatrix. Both must keep the same turns in the same
// order, or joints and figure moves would disagree.
JointWalk UNI_objectwalk(const DisplayObject* character, bool local)
{
    const CharacterHead* head = static_cast<const CharacterHead*>(character->instance);
    JointWalk w;
    if (!local) w.translate(character->x, character->y, character->z);
    w.rotate(1, 2, 1024, false);
    w.rotate(0, 2, (2048 - head->anim.heading) & 0xFFF, true);
    const JointScale s = UNI_jointscale(character);
    const double k = s.scale / 65536.0;
    w.scale(k * s.stretch[0] / 65536.0, k * s.stretch[1] / 65536.0, k * s.stretch[2] / 65536.0);
    return w;
}

int32_t UNI_joint(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3], bool local)
{
    *position = {0, 0, 0};
    // Position and angles are cleared first, so the early returns leave zeros. Without a skeleton
    // or pose an ordinary joint still returns 1 with those zeros, while the held object returns 0.
    angles[0] = angles[1] = angles[2] = 0;
    const CharacterHead* head = static_cast<const CharacterHead*>(character->instance);
    const uint8_t* skeleton = ANIM_skeleton(&head->anim);
    BlendedPose pose;
    if (!skeleton || !UNI_blendpose(character, &pose)) return joint == UNI_HELD ? 0 : 1;
    const int32_t target = joint == UNI_HELD ? UNI_HELDJOINT : joint;
    if (target < 0 || target >= int32_t(ANIM_JOINTS)) return 0;
    JointWalk w = UNI_objectwalk(character, local);
    w.translate(pose.root[0] * 65536.0, pose.root[1] * 65536.0, pose.root[2] * 65536.0);
    JointWalk open[ANIM_JOINTS];
    uint32_t depths[ANIM_JOINTS];
    int32_t depth = 0;
    for (int32_t r = 0; r <= target; ++r) {
        const uint32_t d = UNI_jointdepth(skeleton, uint32_t(r));
        // Going back to the same or a lesser depth restores the matrix from before that earlier
        // joint's offset, which is its parent's. With depths 0, 1, 2, 1 the fourth joint undoes
        // the third and second and hangs on the first.
        while (depth > 0 && depths[depth - 1] >= d)
            w = open[--depth];
        depths[depth] = d;
        open[depth++] = w;
        const FixVec offset = UNI_jointoffset(skeleton, uint32_t(r));
        w.translate(offset.x, offset.y, offset.z);
        // The target's own angles are not applied: the matrix keeps its parent's turn, and the
        // angles are returned separately.
        if (r == target) break;
        w.rotate(0, 1, pose.angles[r][2], false);
        w.rotate(0, 2, pose.angles[r][1], true);
        w.rotate(1, 2, pose.angles[r][0], false);
    }
    *position = {UNI_round(w.t[0]), UNI_round(w.t[1]), UNI_round(w.t[2])};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            UNI_jointmatrix.w[3 * i + j] = UNI_round(w.r[i][j] * 65536.0);
    UNI_jointmatrix.w[9] = position->x;
    UNI_jointmatrix.w[10] = position->y;
    UNI_jointmatrix.w[11] = position->z;
    for (int k = 0; k < 3; ++k)
        angles[k] = pose.angles[target][k];
    if (joint != UNI_HELD) return 1;
    // At this return position and angles are still those of joint 15, not zeros.
    if (!pose.held) return 0;
    // The held offset is turned and scaled with the figure, not with the hand's joint. The walk is
    // local because w already includes the object's position if it was wanted.
    JointWalk turn = UNI_objectwalk(character, true);
    turn.translate(pose.heldposition[0] * 65536.0, pose.heldposition[1] * 65536.0, pose.heldposition[2] * 65536.0);
    *position = {UNI_round(w.t[0] + turn.t[0]), UNI_round(w.t[1] + turn.t[1]), UNI_round(w.t[2] + turn.t[2])};
    for (int k = 0; k < 3; ++k)
        angles[k] = pose.heldangles[k];
    return 1;
}

} // namespace

uint32_t UNI_jointdepth(const uint8_t* skeleton, uint32_t joint)
{
    return BYTES_le16(skeleton + joint * ANIM_JOINTBYTES + 2);
}

FixVec UNI_jointoffset(const uint8_t* skeleton, uint32_t joint)
{
    const uint8_t* r = skeleton + joint * ANIM_JOINTBYTES;
    return {int32_t(BYTES_le32(r + 4)), int32_t(BYTES_le32(r + 8)), int32_t(BYTES_le32(r + 12))};
}

void UNI_blendangles(int16_t out[3], const int16_t from[3], const int16_t to[3], int32_t weight)
{
    for (int k = 0; k < 3; ++k) {
        const int32_t a = from[k] & 0xFFF;
        int32_t b = to[k] & 0xFFF;
        // Moving b by a full turn takes the short way: from 100 to 4000, b becomes -96, and weight
        // 2048 gives 2 instead of 2050. A difference of exactly 2048 is left as it is.
        if (b - a > 2048) b -= 4096;
        if (a - b > 2048) b += 4096;
        out[k] = int16_t(UNI_blendvalue(a, b, weight) & 0xFFF);
    }
}

bool UNI_blendpose(DisplayObject* character, BlendedPose* pose)
{
    const CharacterAnimState* state = &static_cast<const CharacterHead*>(character->instance)->anim;
    const uint8_t* current = UNI_frame(ANIM_getpose(state));
    const uint8_t* previous = UNI_frame(ANIM_getprevpose(state));
    if (!current) return false;
    int32_t w = ANIM_getblend(state);
    // With no previous frame the current one stands in for both, at full weight. Without a current
    // frame there is no pose at all.
    if (!previous) {
        previous = current;
        w = 4096;
    }
    const uint8_t* a = UNI_frameroot(previous);
    const uint8_t* b = UNI_frameroot(current);
    for (int k = 0; k < 3; ++k)
        pose->root[k] = UNI_blendvalue(BYTES_les16(a + 2 * k), BYTES_les16(b + 2 * k), w);
    for (uint32_t j = 0; j < ANIM_JOINTS; ++j) {
        int16_t from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = BYTES_les16(a + 6 + j * 6 + 2 * k);
            to[k] = BYTES_les16(b + 6 + j * 6 + 2 * k);
        }
        UNI_blendangles(pose->angles[j], from, to, w);
    }
    // The held object: the previous frame's first record blended toward the
    // current one's, or the previous alone when the current holds nothing.
    pose->held = BYTES_le16(previous) > 0;
    if (pose->held) {
        UNI_readheld(previous, pose->heldposition, pose->heldangles);
        if (BYTES_le16(current) > 0) {
            int16_t position[3], angles[3];
            UNI_readheld(current, position, angles);
            for (int k = 0; k < 3; ++k)
                pose->heldposition[k] = int16_t(UNI_blendvalue(pose->heldposition[k], position[k], w));
            // Blending in place works because each angle is read before it is written.
            UNI_blendangles(pose->heldangles, pose->heldangles, angles, w);
        }
    }
    return true;
}

int32_t UNI_jointposition(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3])
{
    return UNI_joint(character, joint, position, angles, false);
}

int32_t UNI_jointpositionlocal(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3])
{
    return UNI_joint(character, joint, position, angles, true);
}

void UNI_figureoffset(DisplayObject* character, FixVec* vector)
{
    // Sprite figures place themselves through here as well; their instance is
    // not a character's, so they are moved unturned and unscaled.
    if (character->type != ANIM_CHARACTERTYPE) {
        // The unsigned arithmetic makes large values wrap instead of overflowing a signed integer.
        // A step of 16 becomes 65536, one whole unit in 16.16.
        vector->x = int32_t(uint32_t(character->x) + (uint32_t(vector->x) << 12));
        vector->y = int32_t(uint32_t(character->y) + (uint32_t(vector->y) << 12));
        vector->z = int32_t(uint32_t(character->z) + (uint32_t(vector->z) << 12));
        return;
    }
    UNI_pushobjectmatrix(character, false);
    const FixVec step = {int32_t(uint32_t(vector->x) << 12), int32_t(uint32_t(vector->y) << 12),
                         int32_t(uint32_t(vector->z) << 12)};
    // Moving under the object matrix turns and scales the step and adds it to the figure's
    // position, so the translation read back is the finished field position.
    MTX_translate(&step);
    MTX_gettranslation(vector);
    MTX_pop();
}

FixVec UNI_rootoffset(DisplayObject* character)
{
    BlendedPose pose;
    // A zero offset also stands for a missing pose; callers cannot tell the two apart.
    if (!UNI_blendpose(character, &pose)) return {0, 0, 0};
    return {pose.root[0] * 65536, pose.root[1] * 65536, pose.root[2] * 65536};
}
