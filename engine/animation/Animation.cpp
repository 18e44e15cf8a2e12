/*
 * Blends the enabled clips by weight into the transforms below its object and reports the events
 * their playback passes. play, crossFade and blend only set which states are enabled and where
 * their weights are heading; advance does the work each frame. It moves times and weights,
 * collects crossed events, has applyPose write the mix, stops the finished states and finally
 * dispatches the events. bindings_ runs parallel to states_ and accum_ to bones_, so adding a clip
 * clears bound_ and the next pose calls bind to rebuild them. Sampled poses are kept in a cache
 * reached through the clip.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The enabled players, not owned: onEnable adds, onDisable and the destructor remove.
std::vector<Animation*> g_live;

// Caps how often one event mark can fire in a single step, for instance when a long frame covers a
// very short loop many times.
constexpr int kMaxCrossingsPerEvent = 64;

// How many k make lo (<|<=) e + k*period (<|<=) hi; with period 0 only k = 0 counts.
int crossings(float e, float period, float lo, float hi, bool loInclusive, bool hiInclusive, float& first) {
    if (period <= 0.f) {
        bool in = (loInclusive ? e >= lo : e > lo) && (hiInclusive ? e <= hi : e < hi);
        first = e;
        return in ? 1 : 0;
    }
    // Solves for the first and last repeat inside the interval. With e 0.25, period 1 and the
    // interval 0.9 to 2.3, k runs from 1 to 2, which makes two hits, the first at 1.25.
    double kLo = std::ceil((static_cast<double>(lo) - e) / period);
    // A repeat lying exactly on an excluded bound is dropped, so a mark reached at the end of one
    // step does not fire again at the start of the next.
    if (!loInclusive && e + kLo * period <= lo) kLo += 1.0;
    double kHi = std::floor((static_cast<double>(hi) - e) / period);
    if (!hiInclusive && e + kHi * period >= hi) kHi -= 1.0;
    if (kHi < kLo) return 0;
    first = static_cast<float>(e + kLo * period);
    return static_cast<int>(std::min<double>(kHi - kLo + 1.0, kMaxCrossingsPerEvent));
}
} // namespace

Animation::Animation() = default;

Animation::~Animation() {
    std::erase(g_live, this);
}

const std::vector<Animation*>& Animation::livePlayers() {
    return g_live;
}

void Animation::declareFields(SceneFields& f) {
    f.add("clip", defaultClip, std::string());
    f.add("playAutomatically", playAutomatically, true);
}

void Animation::onEnable() {
    if (std::find(g_live.begin(), g_live.end(), this) == g_live.end()) g_live.push_back(this);
}

void Animation::onDisable() {
    std::erase(g_live, this);
}

void Animation::start() {
    if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

int Animation::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name() == name) return static_cast<int>(i);
    return -1;
}

// The pointer belongs to states_ and dies when addClip replaces the clip of that name.
AnimationState* Animation::state(const std::string& name) {
    int i = indexOf(name);
    return i < 0 ? nullptr : states_[static_cast<std::size_t>(i)].get();
}

const AnimationState* Animation::state(const std::string& name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : states_[static_cast<std::size_t>(i)].get();
}

AnimationState* Animation::stateOrWarn(const std::string& name) {
    AnimationState* s = state(name);
    // insert succeeds only the first time, so a missing name is logged once per player. The prefix
    // keeps clip, bone and event entries apart in the shared set.
    if (!s && warned_.insert("clip:" + name).second)
        Log::warning("Animation on '" + gameObject().name() + "': there is no clip named '" + name + "'");
    return s;
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    auto fresh = std::make_unique<AnimationState>(clip);
    // A clip with a known name takes over the old slot with a fresh state, so its earlier time and
    // weight are lost.
    int i = indexOf(clip->name);
    if (i >= 0)
        states_[static_cast<std::size_t>(i)] = std::move(fresh);
    else
        states_.push_back(std::move(fresh));
    // The bindings were laid out for the old set of states and must be rebuilt before the next
    // pose.
    bound_ = false;
}

void Animation::play(const std::string& name) {
    AnimationState* target = stateOrWarn(name);
    if (!target) return;
    // The other states end at once, without a fade, and the target gets full weight.
    for (auto& s : states_)
        if (s.get() != target) s->stop();
    target->setEnabled(true);
    target->setWeight(1.f);
}

void Animation::crossFade(const std::string& name, float fadeLength) {
    AnimationState* target = stateOrWarn(name);
    if (!target) return;
    target->setEnabled(true);
    target->fadeTo(1.f, fadeLength);
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fadeTo(0.f, fadeLength);
        // A state with no weight and no fade left has nothing to fade out, so it stops now and not
        // in the next advance.
        if (s->weight_ <= 0.f && s->fadeRate_ == 0.f) s->stop();
    }
}

// Unlike crossFade, this leaves the other states' weights alone, so clips can be layered.
void Animation::blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* target = stateOrWarn(name);
    if (!target) return;
    target->setEnabled(true);
    target->fadeTo(targetWeight, fadeLength);
    if (target->weight_ <= 0.f && target->fadeRate_ == 0.f) target->stop();
}

void Animation::stop() {
    for (auto& s : states_)
        s->stop();
}

void Animation::stop(const std::string& name) {
    // Uses the silent lookup: stopping a clip that does not exist is no error.
    if (AnimationState* s = state(name)) s->stop();
}

bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s && s->enabled();
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled(); });
}

int Animation::addEventReceiver(const std::string& function, EventReceiver receiver) {
    // Several receivers may share a function name, so the id is what singles one out for removal.
    int id = nextReceiverId_++;
    receivers_.push_back({id, function, std::move(receiver)});
    return id;
}

void Animation::removeEventReceiver(int id) {
    std::erase_if(receivers_, [id](const Receiver& r) { return r.id == id; });
}

void Animation::bind() {
    bound_ = true;
    bones_.clear();
    bindings_.assign(states_.size(), Binding{});
    Transform& root = transform();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const AnimationClip& clip = states_[i]->clip();
        Binding& b = bindings_[i];
        // A slot of -1 marks a track whose bone was not found; its values are never written to a
        // transform.
        b.slots.assign(clip.tracks.size(), -1);
        b.cursors.assign(clip.tracks.size(), {0, 0, 0});
        for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
            const std::string& path = clip.tracks[k].path;
            GameObject* bone = nullptr;
            if (Transform* t = root.find(path)) {
                bone = &t->gameObject();
            } else {
                // If the full path fails, the last part is searched for anywhere below:
                // "Hips/Spine/Hand" falls back to "Hand".
                auto slash = path.find_last_of('/');
                bone =
                    gameObject().findDescendant(slash == std::string::npos ? path : path.substr(slash + 1));
            }
            if (!bone) {
                if (warned_.insert("bone:" + clip.name + "/" + path).second)
                    Log::warning("Animation on '" + gameObject().name() + "': clip '" + clip.name +
                                 "' animates '" + path + "', which is not below it");
                continue;
            }
            int slot = -1;
            // Clips that animate the same bone share one slot, which is what lets their values be
            // summed and averaged.
            for (std::size_t j = 0; j < bones_.size(); ++j)
                if (bones_[j].get() == bone) slot = static_cast<int>(j);
            if (slot < 0) {
                slot = static_cast<int>(bones_.size());
                bones_.emplace_back(bone);
            }
            b.slots[k] = slot;
        }
        // Records which channels each track has, unbound tracks included, so the cache layout
        // depends on the clip and not on this object's bones.
        std::vector<std::uint8_t> keyed(clip.tracks.size(), 0);
        for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
            const AnimationClip::Track& track = clip.tracks[k];
            keyed[k] =
                static_cast<std::uint8_t>((track.translation.empty() ? 0 : ClipPoseCache::kTranslation) |
                                          (track.rotation.empty() ? 0 : ClipPoseCache::kRotation) |
                                          (track.scale.empty() ? 0 : ClipPoseCache::kScale));
        }
        // The layout has to be set before the stride is read below.
        clip.poseCache().useLayout(keyed);
        b.poseStride = clip.poseCache().stride();
        b.keyed = std::move(keyed);
    }
    accum_.assign(bones_.size(), Accum{});
}

// A kept pose's values go into the sums as sampled ones would (the same terms in the same
// order), read by the layout alone without looking at the clip's tracks.
void Animation::accumulateKept(const Binding& b, const float* read, float w) {
    const std::size_t tracks = b.keyed.size();
    for (std::size_t k = 0; k < tracks; ++k) {
        const std::uint8_t keyed = b.keyed[k];
        const int slot = b.slots[k];
        if (slot < 0) {
            // An unbound track still takes up room in the kept pose. One with translation and
            // rotation is 7 floats; without skipping them, every later track would read the wrong
            // values.
            read += ((keyed & ClipPoseCache::kTranslation) ? 3 : 0) +
                    ((keyed & ClipPoseCache::kRotation) ? 4 : 0) + ((keyed & ClipPoseCache::kScale) ? 3 : 0);
            continue;
        }
        Accum& a = accum_[static_cast<std::size_t>(slot)];
        if (keyed & ClipPoseCache::kTranslation) {
            a.t += w * glm::vec3(read[0], read[1], read[2]);
            // Each channel has its own weight total, because a clip may key a bone's rotation but
            // not its position.
            a.wt += w;
            read += 3;
        }
        if (keyed & ClipPoseCache::kRotation) {
            // Read in the order in which applyPose stores it: w, x, y, z.
            glm::quat q(read[0], read[1], read[2], read[3]);
            // Keep every contribution in the same hemisphere as the first.
            if (a.wr > 0.f && glm::dot(a.r, q) < 0.f) q = -q;
            // A quaternion and its negative are the same rotation, yet summed with opposite signs
            // they would cancel out.
            a.r += w * q;
            a.wr += w;
            read += 4;
        }
        if (keyed & ClipPoseCache::kScale) {
            a.s += w * glm::vec3(read[0], read[1], read[2]);
            a.ws += w;
            read += 3;
        }
    }
}

void Animation::applyPose() {
    if (!bound_) bind();
    for (Accum& a : accum_)
        a = Accum{};
    bool any = false;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const AnimationState& s = *states_[i];
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!s.enabled_ || !(s.weight_ > 0.f)) continue;
        any = true;
        const float w = s.weight_;
        const float t = s.sampleTime();
        const AnimationClip& clip = s.clip();
        Binding& b = bindings_[i];
        // The clip's pose at this time if it was sampled before; otherwise it is sampled
        // here and kept (every keyed channel, bound or not, so the pose is whole).
        ClipPoseCache& cache = clip.poseCache();
        // If the cache's stride no longer matches the one seen in bind, the pose is sampled
        // directly and neither read from nor written to the cache.
        const bool cacheable = b.poseStride != 0 && cache.stride() == b.poseStride;
        const float* kept = cacheable ? cache.find(t) : nullptr;
        // On a miss the loop below fills this buffer track by track, in the order translation,
        // rotation, scale that accumulateKept expects.
        float* fill = cacheable && !kept ? cache.insert(t) : nullptr;
        if (kept) {
            accumulateKept(b, kept, w);
            continue;
        }
        const float* read = kept;
        for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
            const int slot = b.slots[k];
            const AnimationClip::Track& track = clip.tracks[k];
            // Without a buffer to fill, an unbound track need not be sampled. With one it must be,
            // or the kept pose would have a gap.
            if (slot < 0 && !read && !fill) continue;
            std::array<std::size_t, 3>& cursor = b.cursors[k];
            glm::vec3 p{0.f}, sc{1.f};
            glm::quat q{1.f, 0.f, 0.f, 0.f};
            if (!track.translation.empty()) {
                if (read) {
                    p = glm::vec3(read[0], read[1], read[2]);
                    read += 3;
                } else {
                    p = AnimationClip::sample(track.translation, t, cursor[0]);
                    if (fill) {
                        fill[0] = p.x, fill[1] = p.y, fill[2] = p.z;
                        fill += 3;
                    }
                }
            }
            if (!track.rotation.empty()) {
                if (read) {
                    q = glm::quat(read[0], read[1], read[2], read[3]);
                    read += 4;
                } else {
                    q = AnimationClip::sample(track.rotation, t, cursor[1]);
                    if (fill) {
                        fill[0] = q.w, fill[1] = q.x, fill[2] = q.y, fill[3] = q.z;
                        fill += 4;
                    }
                }
            }
            if (!track.scale.empty()) {
                if (read) {
                    sc = glm::vec3(read[0], read[1], read[2]);
                    read += 3;
                } else {
                    sc = AnimationClip::sample(track.scale, t, cursor[2]);
                    if (fill) {
                        fill[0] = sc.x, fill[1] = sc.y, fill[2] = sc.z;
                        fill += 3;
                    }
                }
            }
            if (slot < 0) continue;
            Accum& a = accum_[static_cast<std::size_t>(slot)];
            if (!track.translation.empty()) {
                a.t += w * p;
                a.wt += w;
            }
            if (!track.rotation.empty()) {
                // Keep every contribution in the same hemisphere as the first.
                if (a.wr > 0.f && glm::dot(a.r, q) < 0.f) q = -q;
                a.r += w * q;
                a.wr += w;
            }
            if (!track.scale.empty()) {
                a.s += w * sc;
                a.ws += w;
            }
        }
    }
    // With no weighted state the bones keep their last pose.
    if (!any) return;
    for (std::size_t j = 0; j < bones_.size(); ++j) {
        GameObject* bone = bones_[j].get();
        // The bone may have been destroyed since bind.
        if (!bone) continue;
        const Accum& a = accum_[j];
        Transform& tr = bone->transform();
        if (a.wt > 0.f) {
            // Dividing by the summed weight makes this an average even when the weights do not add
            // up to 1: x positions 1 and 5 at weights 0.3 and 0.1 give 0.8 / 0.4 = 2.
            glm::vec3 p = a.t / a.wt;
            if (p != tr.localPosition()) tr.setLocalPosition(p);
        }
        // Rotations that nearly cancel leave a sum too short to normalize, so the bone then keeps
        // its rotation. Normalizing also replaces the division by the weight.
        if (a.wr > 0.f && glm::dot(a.r, a.r) > 1e-12f) {
            glm::quat q = glm::normalize(a.r);
            if (q != tr.localRotation()) tr.setLocalRotation(q);
        }
        if (a.ws > 0.f) {
            glm::vec3 sc = a.s / a.ws;
            if (sc != tr.localScale()) tr.setLocalScale(sc);
        }
    }
}

// Poses the bones at the current times; nothing advances and no events fire.
void Animation::sample() {
    applyPose();
}

void Animation::collectEvents(const AnimationState& s, float from, float to) {
    const AnimationClip& clip = s.clip();
    const auto& events = clip.events();
    // A step that does not move the time fires nothing.
    if (events.empty() || from == to) return;
    const float len = clip.length;
    const WrapMode mode = s.wrapMode();
    const bool forward = to >= from;
    float period = 0.f;
    // The interval is kept in ascending order, also when the clip runs backwards.
    float lo = forward ? from : to;
    float hi = forward ? to : from;
    // The time of a repeating clip is not wrapped by advance, so marks repeat with the period. On
    // a looped clip of length 1, a step from 0.9 to 1.3 meets an event at 0.2 as 1.2.
    if (mode == WrapMode::Loop && len > 0.f) {
        period = len;
    } else if (mode == WrapMode::PingPong && len > 0.f) {
        period = 2.f * len;
    } else {
        // Without repeats, a step wholly past the end shrinks to a single point: with length 1,
        // 1.2 to 1.4 becomes 1 to 1.
        lo = std::clamp(lo, 0.f, std::max(len, 0.f));
        hi = std::clamp(hi, 0.f, std::max(len, 0.f));
    }
    // The step's end counts and its start does not, so steps that touch fire a mark once. A fresh
    // state includes its start, or an event at time 0 would be missed.
    const bool loInclusive = forward ? s.fresh_ : true;
    const bool hiInclusive = forward ? true : s.fresh_;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const float e = std::clamp(events[i].time, 0.f, std::max(len, 0.f));
        // Ping-pong passes each event going out and coming back.
        float marks[2] = {e, 2.f * len - e};
        // On a ping-pong clip of length 1, an event at 0.3 has marks at 0.3 and 1.7, each
        // repeating every 2. At either end of the clip the two marks coincide, so one is enough.
        const int markCount = (mode == WrapMode::PingPong && len > 0.f && e > 0.f && e < len) ? 2 : 1;
        for (int m = 0; m < markCount; ++m) {
            float first = 0.f;
            int n = crossings(marks[m], period, lo, hi, loInclusive, hiInclusive, first);
            for (int c = 0; c < n; ++c) {
                float at = first + static_cast<float>(c) * period;
                // The order is the distance from the start of the step, which sorts correctly in
                // both directions. The entry holds the clip and not the state, which a receiver
                // may replace through addClip.
                crossings_.push_back({s.sharedClip(), i, at, forward ? at - from : from - at});
            }
        }
    }
}

void Animation::dispatchEvents() {
    if (crossings_.empty()) return;
    // Moves the batch out and leaves crossings_ empty for the next collection.
    dispatching_.swap(crossings_);
    crossings_.clear();
    // Being stable, the sort keeps events at equal distance in the order they were collected: by
    // state, then by event.
    std::stable_sort(dispatching_.begin(), dispatching_.end(),
                     [](const Crossing& a, const Crossing& b) { return a.order < b.order; });
    GameObject& owner = gameObject();
    for (const Crossing& c : dispatching_) {
        const AnimationEvent& ev = c.clip->events()[c.event];
        bool received = false;
        // Copies: a receiver may add or remove receivers.
        for (std::size_t r = 0; r < receivers_.size(); ++r) {
            // The loop goes by index and reads the size again each turn, because a call can grow
            // or shrink the list.
            if (receivers_[r].function != ev.function) continue;
            EventReceiver call = receivers_[r].call;
            if (call) {
                call(ev.param);
                received = true;
            }
        }
        // The components are gathered as Refs beforehand, since a receiver may change the owner's
        // list; one that has vanished gives null and is skipped.
        std::vector<Ref<Component>> comps;
        for (auto& comp : owner.components())
            comps.emplace_back(comp.get());
        for (auto& ref : comps) {
            Component* comp = ref.get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            if (auto* rec = dynamic_cast<AnimationEventReceiver*>(comp)) {
                rec->onAnimationEvent(ev.function, ev.param);
                received = true;
            }
        }
        if (!received && warned_.insert("event:" + ev.function).second)
            Log::warning("Animation on '" + owner.name() + "': clip '" + c.clip->name + "' calls '" +
                         ev.function + "', which nothing on the object receives");
    }
    dispatching_.clear();
}

void Animation::advance(float dt) {
    // Times and fades first, then the pose, then the events (their receivers may start
    // and stop clips; that shows from the next frame).
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        const float from = s.time;
        s.time += dt * s.speed_;
        const float len = s.clip().length;
        bool finished = false;
        if (s.wrapMode() == WrapMode::Once) {
            // A Once clip without length finishes immediately, but its pose is still applied below
            // before it is stopped.
            if (!(len > 0.f)) {
                s.time = 0.f;
                finished = true;
            } else if (s.speed_ >= 0.f && s.time >= len) {
                // Clamped to the exact end so that the last pose is shown and an event there is
                // reached: with length 1, a step from 0.95 to 1.05 is cut to 1.
                s.time = len;
                finished = true;
            } else if (s.speed_ < 0.f && s.time <= 0.f) {
                s.time = 0.f;
                finished = true;
            }
        }
        collectEvents(s, from, s.time);
        // A step that did not move, such as one with dt 0, leaves the state fresh, so its starting
        // event is still to come. collectEvents reads the flag and must run first.
        if (s.time != from) s.fresh_ = false;
        s.finishing_ = finished;
        if (s.fadeRate_ > 0.f) {
            const float step = s.fadeRate_ * dt;
            // The final step lands exactly on the target. At rate 2 and dt 0.1 a step is 0.2, so a
            // weight of 0.5 heading for 1 goes to 0.7, to 0.9 and then to 1.
            if (std::abs(s.targetWeight_ - s.weight_) <= step) {
                s.weight_ = s.targetWeight_;
                s.fadeRate_ = 0.f;
            } else {
                s.weight_ += s.targetWeight_ > s.weight_ ? step : -step;
            }
        }
    }
    applyPose();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        // The target is tested too, because a state just starting to fade in may also have no
        // weight yet.
        const bool fadedOut = s.targetWeight_ <= 0.f && s.weight_ <= 0.f;
        // Stopped only after applyPose, so the final frame of a finished clip still reaches the
        // bones.
        if (s.finishing_ || fadedOut) s.stop();
    }
    dispatchEvents();
}

} // namespace engine
