/*
 * Reads the hit-feedback settings into a checked tuning and later copies the particle looks onto
 * the world's particle systems. Load first gathers the named styles, then resolves each system's
 * style name to a copy of that style, so the finished tuning no longer needs the style names.
 * ApplyParticles matches those entries by object name, so it must run after a successful Load and
 * once the particle objects exist.
 */
#include "scenes/FeedbackTuning.h"

#include "platform/engine/AssetFile.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <map>

namespace ringside {

void ParticleStyle::ApplyTo(ParticleSystem& system) const {
    system.BurstCount = Count;
    system.Lifetime = Lifetime;
    system.Speed = Speed;
    system.Gravity = Gravity;
    system.Size = Size;
    system.FlashSize = Flash;
    system.FlashTime = FlashTime;
}

std::string FeedbackTuning::Load(const std::string& path, FeedbackTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    std::map<std::string, ParticleStyle> styles;
    for (const std::string& name : f.Keys("particles.styles")) {
        const std::string key = "particles.styles." + name;
        ParticleStyle s;
        s.Count = f.Integer(key + ".count");
        // Testing Ok first keeps a failed read from being reported as a range error. The negated
        // form of these checks also rejects NaN in the float values.
        if (f.Ok() && !(s.Count >= 0 && s.Count <= 512)) {
            f.Fail(key + ".count", "a whole number of particles from 0 to 512");
        }
        s.Lifetime = f.Number(key + ".lifetime");
        if (f.Ok() && !(s.Lifetime > 0.0f)) {
            f.Fail(key + ".lifetime", "seconds above 0");
        }
        s.Speed = f.Vec2(key + ".speed");
        // Equal ends are allowed: [2, 2] passes, while [4, 1.5] fails because 4 exceeds 1.5.
        if (f.Ok() && !(s.Speed.x >= 0.0f && s.Speed.x <= s.Speed.y)) {
            f.Fail(key + ".speed", "[slowest, fastest] with 0 <= slowest <= fastest");
        }
        s.Gravity = f.Number(key + ".gravity");
        s.Size = f.Number(key + ".size");
        s.Flash = f.Number(key + ".flash");
        s.FlashTime = f.Number(key + ".flashTime");
        if (f.Ok() && !(s.Size > 0.0f && s.Flash >= 0.0f && s.FlashTime > 0.0f)) {
            f.Fail(key, "size and flashTime above 0, flash 0 or more");
        }
        styles[name] = s;
    }
    FeedbackTuning t;
    for (const std::string& system : f.Keys("particles.systems")) {
        const std::string style = f.Text("particles.systems." + system);
        const auto it = styles.find(style);
        if (f.Ok() && it == styles.end()) {
            f.Fail("particles.systems." + system, "the name of a style under particles.styles");
        }
        // Leaves before the iterator is dereferenced: after an earlier failure it may be the end
        // iterator even though the check above reported nothing.
        if (!f.Ok()) {
            break;
        }
        t.Systems.emplace_back(system, it->second);
    }
    t.HitNumberSize = f.Number("hitNumbers.fontSize");
    if (f.Ok() && !(t.HitNumberSize > 0.0f)) {
        f.Fail("hitNumbers.fontSize", "a size above 0");
    }
    t.HitNumberBoxPerSize = f.Vec2("hitNumbers.boxPerFontSize");
    if (f.Ok() && !(t.HitNumberBoxPerSize.x > 0.0f && t.HitNumberBoxPerSize.y > 0.0f)) {
        f.Fail("hitNumbers.boxPerFontSize", "a width and a height above 0, in type sizes");
    }
    t.HitNumberOnEnemy = f.Colour("hitNumbers.onEnemy");
    t.HitNumberOnPlayer = f.Colour("hitNumbers.onPlayer");
    t.HitNumberLift = f.Vec3("hitNumbers.lift");
    t.HitNumberMachineLift = f.Vec3("hitNumbers.machineLift");
    t.HitNumberKeep = f.Vec3("hitNumbers.keepOnScreen");
    if (f.Ok() && !(t.HitNumberKeep.x > 0.0f && t.HitNumberKeep.y > 0.0f && t.HitNumberKeep.z >= 0.0f)) {
        f.Fail("hitNumbers.keepOnScreen",
               "[character width, height] in type sizes above 0, then the drift, 0 or more");
    }
    if (!f.Ok()) {
        return f.Error();
    }
    // Reached only when every check has passed, so a failed load leaves the caller's tuning as it
    // was.
    out = std::move(t);
    return {};
}

void FeedbackTuning::ApplyParticles(World& world) const {
    for (ParticleSystem* system : world.FindComponents<ParticleSystem>()) {
        // The first entry with the object's name wins. A system without an entry keeps its
        // settings, and an entry that matches no object has no effect.
        for (const auto& [name, style] : Systems) {
            if (system->Object().Name() == name) {
                style.ApplyTo(*system);
                break;
            }
        }
    }
}

} // namespace ringside
