/*
 * Builds the fencer's animation clips from hand-placed poses. Small helpers take a pose by value,
 * overwrite some of its fields and return it, so a clip is mostly the guard stance passed through
 * a chain of them, then keyed at normalized times. Order within a chain matters, because a later
 * helper replaces what an earlier one set. Clips with feetInWorld place the ankles relative to the
 * clip's start and also carry a speed curve, whose travel has to agree with those positions. The
 * constructor runs the builders once and stores the clips in a fixed order.
 */
#include "ClipLibrary.h"

#include "ClipTiming.h"
#include "Skeleton.h"

namespace assetgen {

namespace {

// Piste geometry of the en-garde stance (model space, metres).
constexpr float kGround = 0.07f; // ankle height with the sole flat on the piste
// The ankles stand 0.32 + 0.30 = 0.62 m apart in the guard. Travelling clips add their distance to
// both constants.
constexpr float kFront = 0.32f;  // leading (right) ankle, ahead of the origin
constexpr float kBack = -0.30f;  // rear (left) ankle, behind the origin

// Weapon held with the hand at `hand` and the blade along `dir`.
Pose hold(Pose p, const glm::vec3& hand, const glm::vec3& dir) {
    // The hand position itself is not stored, only the blade direction and the tip worked out from
    // it. `dir` may have any length except zero, as it is normalized before the tip is placed
    // along it.
    p.bladeDir = glm::normalize(dir);
    p.tip = hand + p.bladeDir * (Skeleton::kGripOffset + Skeleton::kBladeLength);
    // Clears the reach set by arming or lunged, so those must be applied after hold, not before.
    p.extend = 0;
    return p;
}

// The en-garde: side-on, knees bent, blade in line with the opponent's chest, rear arm raised.
Pose guard() {
    // Every pose in the library starts from this one, so a change here reaches every clip, except
    // in the fields a clip overwrites.
    Pose p;
    p.pelvis = {0, 0.83f, 0};
    p.pelvisTurn = {0, 40, 0};
    p.spineTurn = {4, 20, 0};
    p.headTurn = {-2, -55, 0};
    p.front = {{-0.07f, kGround, kFront}, 0, 0};
    p.back = {{0.05f, kGround, kBack}, 90, 0};
    p.leftHand = {0.34f, 0.33f, -0.06f};
    return hold(p, {-0.12f, 1.02f, 0.38f}, {0.02f, 0.17f, 1});
}

// Feet at the given forward positions; a lift raises the ankle and tips the toes up.
Pose feet(Pose p, float frontZ, float backZ, float frontLift = 0, float backLift = 0) {
    // Only the ankles' forward position and height and the feet's pitch change, so the sideways
    // offsets, pelvis and blade of `p` survive. A lift of 0 puts the foot flat again, whatever it
    // was before.
    p.front.ankle.z = frontZ;
    p.front.ankle.y = kGround + frontLift;
    p.front.pitch = frontLift > 0 ? -10.0f : 0.0f;
    p.back.ankle.z = backZ;
    p.back.ankle.y = kGround + backLift;
    p.back.pitch = backLift > 0 ? 8.0f : 0.0f;
    return p;
}

// Shifted stance: the en-garde moved forward by `by` (for clips whose feet are piste positions).
Pose guardAt(float by) {
    // Moves the feet only; pelvis and blade keep the guard's values. guardAt(0.45) puts the front
    // ankle at 0.77 and the rear one at 0.15.
    return feet(guard(), kFront + by, kBack + by);
}

// Full extension: rear leg straight, front knee over the ankle, arm and blade in one line.
Pose lunged(Pose p, float pelvisZ, float frontZ, float height = 0.70f) {
    // `frontZ` is an absolute position, not a step length. The rear ankle's z is left as it was,
    // so callers choose where the rear foot stays by passing, say, guardAt(hop). The tip is not
    // touched either.
    p.pelvis = {0, height, pelvisZ};
    p.pelvisTurn = {0, 50, 0};
    p.spineTurn = {20, 20, 0};
    p.headTurn = {-16, -58, 0};
    p.front.ankle = {-0.07f, kGround, frontZ};
    p.front.pitch = 0;
    p.back.ankle.y = kGround;
    p.back.pitch = 0;
    p.bladeDir = glm::normalize(glm::vec3(0, 0.02f, 1));
    p.extend = 1;
    p.bend = 2.5f;
    p.leftHand = {0.48f, -0.12f, -0.12f};
    return p;
}

// Sinks into the stance while the feet are wide apart in a long step.
Pose lowered(Pose p) {
    // Sets a fixed height, 6.5 cm below the guard's 0.83, so applying it twice changes nothing
    // more.
    p.pelvis.y = 0.765f;
    return p;
}

// Arm reaching forward before the feet move (the arm leads every attack).
Pose arming(Pose p, float reach) {
    // Changes only the blade direction and the reach. The clips use values from 0.1 to 0.6, below
    // the 1 of a full lunge.
    p.bladeDir = glm::normalize(glm::vec3(0, 0.06f, 1));
    p.extend = reach;
    return p;
}

// Halfway through a lunge: the front foot is in the air, toes up, on its way to the landing.
Pose kick(const Pose& from, const Pose& to) {
    // Both ends have the front foot on the ground, so a plain mix would slide it along the piste;
    // height and pitch are therefore set after mixing. In AttackSmall the ankle goes from 0.87 to
    // 1.51 and passes 1.19 here.
    Pose p = Pose::mix(from, to, 0.5f);
    p.front.ankle.y = kGround + 0.06f;
    p.front.pitch = -18;
    return p;
}

// Quarte parry: the hand crosses to the inside and the forte meets the incoming blade
// in front of the chest (where the "DefenceTrigger" sits).
Pose parry(Pose p) {
    // Feet come from `p`. The pelvis shift is relative, so a second call would move it back
    // another 3 cm, while the other fields are set outright.
    p = hold(p, {-0.03f, 1.10f, 0.46f}, {0.32f, 0.58f, 0.75f});
    p.spineTurn = {0, 24, 0};
    p.pelvis.z -= 0.03f;
    p.bend = -1.5f;
    return p;
}

// Everything else keeps its default: no curve, no scoring window, direction forward. Builders set
// only what differs.
ClipDef makeClip(const std::string& name, float length, const std::string& wrap) {
    ClipDef c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    return c;
}

// Keys use normalized time but events use seconds, so this converts: 0.78 in a clip of 1.2 s
// becomes 0.936 s. The length must be final before the call, since later changes do not move the
// event.
void addEvent(ClipDef& c, float normalized, const std::string& function) {
    c.events.push_back({normalized * c.length, function});
}

// `salute` and `lower` are made from `stand`, so body and feet stay still while the blade moves.
// The front foot then steps from 0.04 through 0.20, lifted, to the guard's 0.32, and the sound
// plays as it lands at 0.78.
ClipDef startToIdle() {
    ClipDef c = makeClip("StartToIdle", 1.2f, "once");
    Pose stand = guard();
    stand.pelvis = {0, 0.945f, 0};
    stand.pelvisTurn = {0, 60, 0};
    stand.spineTurn = {0, 10, 0};
    stand.headTurn = {0, -65, 0};
    stand.front = {{-0.05f, kGround, 0.04f}, 0, 0};
    stand.back = {{0.03f, kGround, -0.06f}, 90, 0};
    stand.leftHand = {0.25f, -0.40f, 0.0f};
    stand = hold(stand, {-0.20f, 0.90f, 0.12f}, {-0.10f, -0.55f, 0.83f});
    Pose salute = hold(stand, {-0.05f, 1.40f, 0.25f}, {0, 1, 0.12f});
    Pose lower = hold(stand, {-0.18f, 1.00f, 0.35f}, {-0.05f, -0.10f, 1});
    Pose stepping = guard();
    stepping.pelvis.y = 0.88f;
    stepping.front = {{-0.06f, kGround + 0.10f, 0.20f}, 0, -10};
    c.track.key(0, stand)
        .key(0.30f, salute)
        .key(0.50f, lower)
        .key(0.62f, stepping)
        .key(0.78f, guard())
        .key(1, guard());
    addEvent(c, 0.78f, "PlayMoveSmallEffect");
    return c;
}

// The first and last keys are the same pose, so the loop closes. The breath in between is written
// as small offsets and follows any change to the guard.
ClipDef idle() {
    ClipDef c = makeClip("Idle", 2.0f, "loop");
    Pose in = guard();
    in.pelvis.y -= 0.012f;
    in.spineTurn.x += 1.5f;
    in.headTurn.x -= 1.0f;
    in.tip.y += 0.015f;
    in.leftHand.y += 0.015f;
    c.track.key(0, guard()).key(0.5f, in).key(1, guard());
    return c;
}

// Two small advances per loop: [0, 0.4] and [0.6, 1]. Played backwards from 1 the same
// keys are two retreats (rear foot first), which the backward small step uses.
ClipDef moveSmall(const CurveSet& curves) {
    ClipDef c = makeClip("MoveSmall", CurveSet::kMoveSmallLength, "loop");
    c.curve = &curves.get("MoveSmall");
    c.feetInWorld = true;
    const float s = CurveSet::kMoveSmallStep;
    // The second pass starts one step ahead (by = s), so the clip ends at guardAt(2 * s). The
    // curve must carry the fencer that same distance for the loop to join.
    for (int i = 0; i < 2; ++i) {
        const float t = i == 0 ? 0.0f : 0.6f;
        const float by = s * static_cast<float>(i);
        // Only the first pass needs a starting key; the second continues from the guardAt(s) that
        // the first keyed at 0.4.
        if (i == 0) c.track.key(0, guardAt(0));
        c.track.key(t + 0.10f, feet(guard(), kFront + by + s * 0.5f, kBack + by, 0.09f))
            .key(t + 0.20f, feet(guard(), kFront + by + s, kBack + by))
            .key(t + 0.30f, feet(guard(), kFront + by + s, kBack + by + s * 0.5f, 0, 0.08f))
            .key(t + 0.40f, guardAt(by + s));
        // The sound falls on the key where the front foot lands.
        addEvent(c, t + 0.20f, "PlayMoveSmallEffect");
    }
    return c;
}

// One big advance per loop; the rear foot lands at the loop's end, so the loop is seamless.
ClipDef moveBig(const CurveSet& curves) {
    ClipDef c = makeClip("MoveBig", CurveSet::kMoveBigLength, "loop");
    c.curve = &curves.get("MoveBig");
    c.feetInWorld = true;
    const float s = CurveSet::kMoveBigStep;
    // The front foot has landed and the rear one has not left yet: the widest point of the step,
    // hence the slightly lower pelvis.
    Pose mid = feet(guard(), kFront + s, kBack);
    mid.pelvis.y -= 0.015f;
    c.track.key(0, guardAt(0))
        .key(0.25f, feet(guard(), kFront + s * 0.5f, kBack, 0.11f))
        .key(0.50f, mid)
        .key(0.75f, feet(guard(), kFront + s, kBack + s * 0.5f, 0, 0.10f))
        .key(1, guardAt(s));
    addEvent(c, 0.50f, "PlayMoveBigEffect");
    return c;
}

// The parry is reached at 0.12 s and held until 0.48 s; equal keys at both times keep the blade
// still. There is no curve, so travel stays 0.
ClipDef block() {
    ClipDef c = makeClip("Block", 0.8f, "once");
    c.track.key(0, guard())
        .key(0.15f, parry(guard()))
        .key(0.60f, parry(guard()))
        .key(0.80f, guard())
        .key(1, guard());
    return c;
}

// Same poses as Block but quicker into the parry: 0.07 of 1.0 s, against 0.12 s there.
ClipDef blockBlock() {
    ClipDef c = makeClip("Block_Block", 1.0f, "once");
    c.track.key(0, guard())
        .key(0.07f, parry(guard()))
        .key(0.65f, parry(guard()))
        .key(0.85f, guard())
        .key(1, guard());
    return c;
}

// A hop of 0.55 m, a lunge, and a recovery onto the rear foot. The front ankle goes 0.32, 0.87,
// 1.51, 1.19 and back to 0.87, while the rear one lands at 0.25 and stays there.
ClipDef attackSmall(const CurveSet& curves) {
    ClipDef c = makeClip("AttackSmall", ClipTiming::kAttackSmall, "once");
    c.curve = &curves.get("AttackSmall");
    c.feetInWorld = true;
    // The window opens just after full extension at 0.34 and closes when the guard is reached
    // again at 0.70.
    c.scoreFrom = 0.35f;
    c.scoreTo = 0.70f;
    const float hop = 0.55f;
    Pose air = arming(feet(guard(), kFront + hop * 0.5f, kBack + hop * 0.5f, 0.10f, 0.10f), 0.35f);
    air.pelvis.y = 0.86f;
    Pose land = arming(guardAt(hop), 0.6f);
    land.pelvis.y = 0.80f;
    const Pose full = lunged(guardAt(hop), 0.32f, kFront + hop + 0.64f);
    Pose recover = feet(guard(), kFront + hop + 0.32f, kBack + hop, 0.09f);
    // The pelvis lies about halfway back from the lunge's 0.32, matching the front foot, which has
    // half its way left.
    recover.pelvis = {0, 0.76f, 0.15f};
    recover = arming(recover, 0.5f);
    c.track.key(0, guardAt(0))
        .key(0.10f, air)
        .key(0.21f, land)
        .key(0.275f, kick(land, full))
        .key(0.34f, full)
        .key(0.50f, full)
        .key(0.60f, recover)
        .key(0.70f, guardAt(hop))
        .key(1, guardAt(hop));
    addEvent(c, 0.22f, "PlayAttackEffect");
    addEvent(c, 0.34f, "PlayMoveSmallEffect");
    return c;
}

// Like AttackSmall with a step of 0.45 m before the hop. The front ankle goes 0.32, 0.77, 1.17,
// 1.81 and returns to 1.17; the rear one ends at 0.55. Since later positions build on `step` and
// `hop`, changing either also means matching the curve.
ClipDef attackBig(const CurveSet& curves) {
    ClipDef c = makeClip("AttackBig", ClipTiming::kAttackBig, "once");
    c.curve = &curves.get("AttackBig");
    c.feetInWorld = true;
    c.scoreFrom = 0.53f;
    c.scoreTo = 0.78f;
    const float step = 0.45f;
    const float hop = 0.40f;
    const float at = step + hop;
    Pose air =
        arming(feet(guard(), kFront + step + hop * 0.5f, kBack + step + hop * 0.5f, 0.10f, 0.10f), 0.3f);
    air.pelvis.y = 0.86f;
    Pose land = arming(guardAt(at), 0.55f);
    land.pelvis.y = 0.80f;
    const Pose full = lunged(guardAt(at), 0.31f, kFront + at + 0.64f, 0.69f);
    Pose recover = feet(guard(), kFront + at + 0.32f, kBack + at, 0.09f);
    recover.pelvis = {0, 0.76f, 0.15f};
    recover = arming(recover, 0.5f);
    // The reach grows from 0.1 during the step to 0.3 in the air, 0.55 on landing and 1 in the
    // lunge, so the arm keeps moving forward all the way.
    c.track.key(0, guardAt(0))
        .key(0.09f, lowered(arming(feet(guard(), kFront + step * 0.5f, kBack, 0.11f), 0.1f)))
        .key(0.15f, lowered(arming(feet(guard(), kFront + step, kBack), 0.15f)))
        .key(0.21f, lowered(arming(feet(guard(), kFront + step, kBack + step * 0.5f, 0, 0.10f), 0.2f)))
        .key(0.26f, arming(guardAt(step), 0.2f))
        .key(0.35f, air)
        .key(0.42f, land)
        .key(0.47f, kick(land, full))
        .key(0.52f, full)
        .key(0.64f, full)
        .key(0.71f, recover)
        .key(0.78f, guardAt(at))
        .key(1, guardAt(at));
    // The three sounds fall on landings: the front foot of the step, the hop, and the lunge.
    addEvent(c, 0.15f, "PlayMoveSmallEffect");
    addEvent(c, 0.42f, "PlayAttackEffect");
    addEvent(c, 0.52f, "PlayMoveBigEffect");
    return c;
}

// Both jumps back keep the feet under the body; the state carries the fencer backwards.
ClipDef springBack(const std::string& name, float length, bool recoil, float takeOff, float landing) {
    // The curve is left for the caller to set; without it travel would return 0. takeOff must come
    // before landing, and landing + 0.2 must stay below 1 to keep the keys in order.
    ClipDef c = makeClip(name, length, "once");
    // Makes travel negative, so a curve of positive speeds moves the fencer backward.
    c.direction = -1;
    Pose crouch = guard();
    crouch.pelvis.y = 0.79f;
    // A recoil throws the trunk and head back and the blade up; without it the crouch is just a
    // lower guard.
    if (recoil) {
        crouch.spineTurn.x = -12;
        crouch.headTurn.x = -16;
        crouch = hold(crouch, {-0.14f, 1.22f, 0.30f}, {0, 0.5f, 0.85f});
        crouch.leftHand = {0.36f, 0.42f, -0.02f};
    }
    Pose air = feet(guard(), kFront, kBack, 0.13f, 0.15f);
    air.pelvis.y = 0.92f;
    air.spineTurn.x = recoil ? -6.0f : 0.0f;
    Pose land = guard();
    land.pelvis.y = 0.78f;
    // The airborne key lies midway between take-off and landing: 0.14 and 0.53 put it at 0.335.
    c.track.key(0, guard())
        .key(takeOff, crouch)
        .key(0.5f * (takeOff + landing), air)
        .key(landing, land)
        .key(landing + 0.2f, guard())
        .key(1, guard());
    addEvent(c, landing, "PlayMoveBigEffect");
    return c;
}

ClipDef beAttacked(const CurveSet& curves) {
    ClipDef c = springBack("BeAttacked", ClipTiming::kBeAttacked, true, 0.14f, 0.53f);
    c.curve = &curves.get("BeAttacked");
    return c;
}

ClipDef retreat(const CurveSet& curves) {
    ClipDef c = springBack("Retreat", ClipTiming::kRetreat, false, 0.09f, 0.49f);
    c.curve = &curves.get("Retreat");
    return c;
}

// The riposte after a parry: from the parry, a short hop and a lunge.
ClipDef blockReactive(const CurveSet& curves) {
    // Starts in the same parry that Block holds, so it can follow on from there. The front ankle
    // goes from 0.32 to 0.62 with the hop, 1.22 in the lunge, 0.92 in recovery, then back to 0.62.
    ClipDef c = makeClip("Block_Reactive", ClipTiming::kBlockReactive, "once");
    c.curve = &curves.get("Block_Reactive");
    c.feetInWorld = true;
    c.scoreFrom = 0.53f;
    c.scoreTo = 0.75f;
    const float hop = 0.30f;
    Pose air = arming(feet(guard(), kFront + hop * 0.5f, kBack + hop * 0.5f, 0.09f, 0.09f), 0.3f);
    air.pelvis.y = 0.85f;
    Pose land = arming(guardAt(hop), 0.55f);
    land.pelvis.y = 0.80f;
    const Pose full = lunged(guardAt(hop), 0.29f, kFront + hop + 0.60f);
    Pose recover = feet(guard(), kFront + hop + 0.30f, kBack + hop, 0.09f);
    recover.pelvis = {0, 0.76f, 0.15f};
    recover = arming(recover, 0.5f);
    c.track.key(0, parry(guardAt(0)))
        .key(0.17f, air)
        .key(0.28f, land)
        .key(0.39f, kick(land, full))
        .key(0.50f, full)
        .key(0.60f, full)
        .key(0.68f, recover)
        .key(0.75f, guardAt(hop))
        .key(1, guardAt(hop));
    addEvent(c, 0.30f, "PlayAttackEffect");
    return c;
}

// Two blade actions: a half-lunge, the rear foot brought up while the arm draws back, a full lunge.
ClipDef attackTwice(const CurveSet& curves, const std::string& name, const std::string& curve, float length,
                    float first, float firstEnd, float reprise, float second, float secondEnd, float end) {
    // The times must rise from `first` to `end`, with `end` below 1, because keys are also placed
    // halfway between them. For 0.19, 0.30, 0.46, 0.58, 0.70 and 0.82 the halfway keys fall at
    // 0.095, 0.38, 0.52 and 0.76.
    ClipDef c = makeClip(name, length, "once");
    c.curve = &curves.get(curve);
    c.feetInWorld = true;
    // A default window from the second lunge to the return to guard; both callers replace it.
    c.scoreFrom = second;
    c.scoreTo = end;
    const float up = 0.45f;
    // Shorter and higher than a full lunge, with the front ankle at 0.62. The trunk lean is cut
    // from 20 to 8 after the call, since lunged would overwrite it.
    Pose half = lunged(guardAt(0), 0.12f, kFront + 0.30f, 0.76f);
    half.spineTurn.x = 8;
    Pose draw = feet(guard(), kFront + 0.30f, kBack + up * 0.5f, 0, 0.09f);
    draw.pelvis = {0, 0.80f, -0.02f};
    draw = arming(draw, 0.25f);
    // The rear foot has closed up to 0.15 while the front one stayed at 0.62. `full` keeps the
    // rear foot at the same 0.15, so it does not slide during the second lunge.
    Pose gathered = arming(feet(guard(), kFront + 0.30f, kBack + up), 0.35f);
    gathered.pelvis = {0, 0.79f, 0.02f};
    const Pose full = lunged(guardAt(up), 0.30f, kFront + up + 0.63f);
    Pose recover = feet(guard(), kFront + up + 0.31f, kBack + up, 0.09f);
    recover.pelvis = {0, 0.76f, 0.15f};
    recover = arming(recover, 0.5f);
    c.track.key(0, guardAt(0))
        .key(first * 0.5f, kick(guardAt(0), half))
        .key(first, half)
        .key(firstEnd, half)
        .key(0.5f * (firstEnd + reprise), draw)
        .key(reprise, gathered)
        .key(0.5f * (reprise + second), kick(gathered, full))
        .key(second, full)
        .key(secondEnd, full)
        .key(0.5f * (secondEnd + end), recover)
        .key(end, guardAt(up))
        .key(1, guardAt(up));
    addEvent(c, first * 0.5f, "PlayAttackEffect");
    addEvent(c, reprise, "PlayMoveSmallEffect");
    addEvent(c, 0.5f * (reprise + second), "PlayAttackEffect");
    return c;
}

// A feint with a stamp of the front foot, a step while the blade dips, then the lunge.
ClipDef brokenAttack(const CurveSet& curves) {
    ClipDef c = makeClip("BrokenAttack", ClipTiming::kBrokenAttack, "once");
    c.curve = &curves.get("BrokenAttack");
    c.feetInWorld = true;
    c.scoreFrom = 0.43f;
    c.scoreTo = 0.90f;
    const float step = 0.45f;
    // The feint gets its reach from a hand placed 0.62 ahead, against 0.38 in the guard, because
    // hold leaves extend at 0.
    Pose feint = hold(feet(guard(), kFront + 0.04f, kBack, 0.10f), {-0.08f, 1.16f, 0.62f}, {0, 0.12f, 1});
    feint.spineTurn.x = 8;
    Pose stamp = hold(guardAt(0), {-0.08f, 1.15f, 0.64f}, {0, 0.10f, 1});
    stamp.pelvis.y = 0.81f;
    // The lowest point of the clip: pelvis at 0.745 and blade pointing slightly down. The next key
    // rises to 0.765 through lowered.
    Pose dip = hold(feet(guard(), kFront + step, kBack), {-0.04f, 0.98f, 0.50f}, {0.05f, -0.12f, 1});
    dip.pelvis.y = 0.745f;
    Pose gather = hold(feet(guard(), kFront + step, kBack + step * 0.5f, 0, 0.09f), {-0.06f, 1.05f, 0.50f},
                       {0, 0.02f, 1});
    const Pose full = lunged(guardAt(step), 0.30f, kFront + step + 0.62f);
    Pose recover = feet(guard(), kFront + step + 0.31f, kBack + step, 0.09f);
    recover.pelvis = {0, 0.76f, 0.15f};
    recover = arming(recover, 0.5f);
    // The rear foot stays at -0.30 until the front one has landed at 0.77, then closes to 0.15 by
    // 0.34. From there only the front foot moves, out to 1.39 and back.
    c.track.key(0, guardAt(0))
        .key(0.10f, feint)
        .key(0.16f, stamp)
        .key(0.22f, lowered(hold(feet(guard(), kFront + step * 0.5f, kBack, 0.10f), {-0.05f, 1.02f, 0.55f},
                                 {0.04f, -0.05f, 1})))
        .key(0.26f, dip)
        .key(0.30f, lowered(gather))
        .key(0.34f, arming(guardAt(step), 0.3f))
        .key(0.385f, kick(arming(guardAt(step), 0.3f), full))
        .key(0.43f, full)
        .key(0.60f, full)
        .key(0.72f, recover)
        .key(0.85f, guardAt(step))
        .key(1, guardAt(step));
    // Timed to the stamp, when the front foot is back on the ground.
    addEvent(c, 0.16f, "PlayMoveSmallEffect");
    addEvent(c, 0.35f, "PlayAttackEffect");
    return c;
}

// Hops back and off the line under the attack, then counters low with a short lunge.
ClipDef evadeReactive(const CurveSet& curves) {
    ClipDef c = makeClip("Evade_Reactive", ClipTiming::kEvadeReactive, "once");
    c.curve = &curves.get("Evade_Reactive");
    c.feetInWorld = true;
    c.scoreFrom = 0.31f;
    c.scoreTo = 0.45f;
    // Negative, so both feet land behind the start: the front ankle at -0.03 and the rear at
    // -0.65.
    const float back = -0.35f;
    const float counter = 0.20f;
    Pose air = feet(guard(), kFront + back * 0.5f, kBack + back * 0.5f, 0.08f, 0.09f);
    air.pelvis = {0.07f, 0.78f, 0};
    air.spineTurn = {-4, 22, 9};
    air.headTurn = {-4, -58, -6};
    air = hold(air, {-0.10f, 1.02f, 0.30f}, {0.02f, 0.05f, 1});
    Pose duck = feet(guard(), kFront + back, kBack + back);
    duck.pelvis = {0.10f, 0.70f, 0};
    duck.spineTurn = {6, 22, 12};
    duck.headTurn = {-6, -58, -8};
    duck = hold(duck, {-0.06f, 0.92f, 0.36f}, {0, 0.06f, 1});
    // The kFront passed to feet is replaced by lunged; only the rear position counts. The front
    // ankle ends at -0.35 + 0.20 + 0.40 + 0.32 = 0.57.
    Pose full = lunged(feet(guard(), kFront, kBack + back), 0.12f, kFront + back + counter + 0.40f, 0.70f);
    // These lines must follow lunged, which puts the pelvis back on the centre line and resets
    // trunk and blade. The offset keeps the body partly off the line during the counter.
    full.pelvis.x = 0.06f;
    full.spineTurn = {16, 18, 8};
    full.bladeDir = glm::normalize(glm::vec3(0, -0.02f, 1));
    // The net move is -0.15, so the final guard has its ankles at 0.17 and -0.45.
    const float settled = back + counter;
    Pose recoverFront = feet(guard(), kFront + settled + 0.22f, kBack + back, 0.09f);
    recoverFront.pelvis = {0.03f, 0.76f, 0.06f};
    recoverFront = arming(recoverFront, 0.4f);
    // The rear foot is lifted halfway between its two resting places, -0.65 and -0.45. It moves
    // only after the front foot has come back.
    Pose bringBack = feet(guard(), kFront + settled, kBack + (back + settled) * 0.5f, 0, 0.08f);
    c.track.key(0, guardAt(0))
        .key(0.10f, air)
        .key(0.21f, duck)
        .key(0.255f, kick(duck, full))
        .key(0.30f, full)
        .key(0.45f, full)
        .key(0.56f, recoverFront)
        .key(0.66f, bringBack)
        .key(0.75f, guardAt(settled))
        .key(1, guardAt(settled));
    addEvent(c, 0.20f, "PlayMoveSmallEffect");
    addEvent(c, 0.25f, "PlayAttackEffect");
    return c;
}

// A quick thrust from the spot: the arm shoots out and the body leans in.
ClipDef lightAttack() {
    // No curve and no foot movement: the whole reach comes from the leaning body and extend = 1.
    // The window opens right after the thrust at 0.13 and closes while the arm is already
    // returning.
    ClipDef c = makeClip("LightAttack", 0.7f, "once");
    c.scoreFrom = 0.14f;
    c.scoreTo = 0.57f;
    Pose thrust = guard();
    thrust.pelvis = {0, 0.79f, 0.08f};
    thrust.pelvisTurn = {0, 46, 0};
    thrust.spineTurn = {10, 20, 0};
    thrust.bladeDir = glm::normalize(glm::vec3(0, -0.03f, 1));
    thrust.extend = 1;
    thrust.bend = 2;
    thrust.leftHand = {0.42f, 0.12f, -0.16f};
    c.track.key(0, guard()).key(0.13f, thrust).key(0.50f, thrust).key(0.62f, guard()).key(1, guard());
    addEvent(c, 0.05f, "PlayAttackEffect");
    return c;
}

// Ends on two equal `sweep` keys, so the pose is already still when the clip clamps.
ClipDef win() {
    ClipDef c = makeClip("Win", 2.4f, "clamp");
    Pose up = guard();
    up.pelvis = {0, 0.94f, 0};
    up.pelvisTurn = {0, 55, 0};
    up.spineTurn = {-2, 10, 0};
    up.headTurn = {-4, -60, 0};
    up.front = {{-0.06f, kGround, 0.10f}, 0, 0};
    up.back = {{0.04f, kGround, -0.10f}, 90, 0};
    Pose salute = hold(up, {-0.05f, 1.42f, 0.24f}, {0, 1, 0.10f});
    Pose sweep = hold(up, {-0.30f, 0.95f, 0.22f}, {-0.35f, -0.55f, 0.75f});
    sweep.leftHand = {0.25f, 0.60f, 0.05f};
    // Copied from the salute, so the blade is already up while the front foot is in the air. The
    // foot lands on the next key, where the sound plays.
    Pose stepIn = salute;
    stepIn.front = {{-0.06f, kGround + 0.08f, 0.20f}, 0, -10};
    stepIn.pelvis.y = 0.90f;
    c.track.key(0, guard())
        .key(0.14f, stepIn)
        .key(0.25f, salute)
        .key(0.45f, salute)
        .key(0.65f, sweep)
        .key(1, sweep);
    addEvent(c, 0.25f, "PlayMoveSmallEffect");
    return c;
}

// The slump is reached at 0.35, then head and trunk sink slowly to `deeper` for the rest of the
// clip.
ClipDef lose() {
    ClipDef c = makeClip("Lose", 2.0f, "clamp");
    Pose slump = guard();
    slump.pelvis = {0, 0.92f, -0.02f};
    slump.front = {{-0.06f, kGround, 0.14f}, 0, 0};
    slump.back = {{0.04f, kGround, -0.14f}, 90, 0};
    slump.pelvisTurn = {0, 50, 0};
    slump.spineTurn = {18, 12, 0};
    slump.headTurn = {35, -50, 0};
    slump.leftHand = {0.22f, -0.40f, 0.05f};
    slump = hold(slump, {-0.20f, 0.85f, 0.22f}, {0, -0.75f, 0.65f});
    Pose deeper = slump;
    deeper.headTurn.x = 42;
    deeper.spineTurn.x = 22;
    c.track.key(0, guard()).key(0.35f, slump).key(1, deeper);
    return c;
}

// Standing at ease, blade lowered: the equipment preview's stance.
Pose atEase() {
    // Shared by both preview clips, which start and end on it, so one can follow the other without
    // a jump.
    Pose ease = guard();
    ease.pelvis = {0, 0.945f, 0};
    ease.pelvisTurn = {0, 50, 0};
    ease.spineTurn = {0, 8, 0};
    ease.headTurn = {0, -45, 0};
    ease.front = {{-0.06f, kGround, 0.08f}, 0, 0};
    ease.back = {{0.04f, kGround, -0.10f}, 90, 0};
    ease.leftHand = {0.24f, -0.40f, 0.02f};
    return hold(ease, {-0.22f, 0.90f, 0.16f}, {-0.15f, -0.60f, 0.78f});
}

// The equipment preview's idle: at ease, breathing.
ClipDef poseIdle() {
    // Works like Idle, with the breath at the middle key and equal poses at both ends.
    ClipDef c = makeClip("PoseIdle", 2.4f, "loop");
    const Pose ease = atEase();
    Pose breathe = ease;
    breathe.pelvis.y -= 0.01f;
    breathe.spineTurn.x += 1.5f;
    breathe.headTurn.x -= 1.0f;
    c.track.key(0, ease).key(0.5f, breathe).key(1, ease);
    return c;
}

// The preview's pose: a salute with the blade up, then back to the stance at ease.
ClipDef poseChange() {
    // Two pairs of equal keys hold the salute from 0.22 to 0.45 and the guard from 0.62 to 0.80.
    ClipDef c = makeClip("Pose_Change", 2.2f, "once");
    const Pose ease = atEase();
    Pose salute = hold(ease, {-0.05f, 1.42f, 0.24f}, {0, 1, 0.10f});
    Pose guardUp = guard();
    c.track.key(0, ease)
        .key(0.22f, salute)
        .key(0.45f, salute)
        .key(0.62f, guardUp)
        .key(0.80f, guardUp)
        .key(1, ease);
    return c;
}

} // namespace

// The travelling clips store pointers to curves obtained from `curves`, so that set must outlive
// the library.
ClipLibrary::ClipLibrary(const CurveSet& curves) {
    clips_.push_back(startToIdle());
    clips_.push_back(idle());
    clips_.push_back(moveSmall(curves));
    clips_.push_back(moveBig(curves));
    clips_.push_back(block());
    clips_.push_back(attackSmall(curves));
    clips_.push_back(attackBig(curves));
    clips_.push_back(beAttacked(curves));
    clips_.push_back(retreat(curves));
    clips_.push_back(blockBlock());
    clips_.push_back(blockReactive(curves));
    // The second lunge is complete at 0.58 and the guard is back at 0.82.
    ClipDef twice = attackTwice(curves, "AttackTwice", "AttackTwice", ClipTiming::kAttackTwice, 0.19f, 0.30f,
                                0.46f, 0.58f, 0.70f, 0.82f);
    // Narrows the default window by opening it just after full extension. It has to be set before
    // push_back, which stores a copy.
    twice.scoreFrom = 0.59f;
    twice.scoreTo = 0.82f;
    clips_.push_back(twice);
    clips_.push_back(brokenAttack(curves));
    // The curve's name has no underscore while the clip's has one, which is why attackTwice takes
    // both names.
    ClipDef slow = attackTwice(curves, "AttackTwice_Slow", "AttackTwiceSlow", ClipTiming::kAttackTwiceSlow,
                               0.18f, 0.31f, 0.48f, 0.60f, 0.70f, 0.80f);
    slow.scoreFrom = 0.61f;
    slow.scoreTo = 0.81f;
    clips_.push_back(slow);
    clips_.push_back(evadeReactive(curves));
    clips_.push_back(lightAttack());
    clips_.push_back(win());
    clips_.push_back(lose());
    clips_.push_back(poseIdle());
    clips_.push_back(poseChange());
}

} // namespace assetgen
