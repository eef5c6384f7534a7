#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace ringside {
namespace {

// splitmix64 of the particles' own: bursts never move the game's random stream.
std::uint64_t& SparkState() {
    static std::uint64_t state = 0x2545F4914F6CDD1Dull;
    return state;
}

float SparkValue() {
    std::uint64_t z = (SparkState() += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777215.0f;
}

float SparkRange(float a, float b) {
    return a + (b - a) * SparkValue();
}

// Every burst played and not yet known to be over, in play order.
std::vector<const ParticleSystem*>& Played() {
    static std::vector<const ParticleSystem*> played;
    return played;
}

} // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : CopyableComponent<ParticleSystem>(other), StartColor(other.StartColor), Lifetime(other.Lifetime),
      BurstCount(other.BurstCount), Speed(other.Speed), Gravity(other.Gravity), Size(other.Size),
      FlashSize(other.FlashSize), FlashTime(other.FlashTime) {}

ParticleSystem::~ParticleSystem() {
    auto& played = Played();
    played.erase(std::remove(played.begin(), played.end(), this), played.end());
}

const std::vector<const ParticleSystem*>& ParticleSystem::ShowingIn(const World& world) {
    static std::vector<const ParticleSystem*> showing;
    showing.clear();
    auto& played = Played();
    played.erase(
        std::remove_if(played.begin(), played.end(), [](const ParticleSystem* p) { return !p->IsShowing(); }),
        played.end());
    for (const ParticleSystem* p : played) {
        if (&p->GetWorld() == &world && p->Object().IsVisibleInScene()) {
            showing.push_back(p);
        }
    }
    return showing;
}

void ParticleSystem::Play() {
    ++playCount_;
    lastPlayTime_ = GetWorld().Time();
    auto& played = Played();
    played.erase(std::remove(played.begin(), played.end(), this), played.end());
    played.push_back(this);

    // Under a canvas the burst lives in interface units, centred on the nearest rectangle.
    inInterface_ = false;
    origin_ = Object().GetTransform().WorldPosition();
    if (Canvas::Of(Object())) {
        for (const SceneObject* o = &Object(); o; o = o->Parent()) {
            if (const auto* rect = o->GetComponent<RectTransform>()) {
                const Vector2 c = rect->WorldRect().Center();
                origin_ = {c.x, c.y, 0.0f};
                inInterface_ = true;
                break;
            }
        }
    }

    particles_.resize(static_cast<std::size_t>(std::max(BurstCount, 0)));
    for (Particle& p : particles_) {
        // A direction uniform over the sphere (flat in the interface), a speed in the range.
        const float z = inInterface_ ? 0.0f : SparkRange(-1.0f, 1.0f);
        const float angle = SparkRange(0.0f, 6.2831853f);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float speed = SparkRange(Speed.x, Speed.y);
        p.Velocity = Vector3{ring * std::cos(angle), ring * std::sin(angle), z} * speed;
        p.Lifetime = Lifetime * SparkRange(0.6f, 1.0f);
        p.Size = Size * SparkRange(0.7f, 1.3f);
    }
}

double ParticleSystem::Age() const {
    return lastPlayTime_ < 0.0 ? -1.0 : GetWorld().Time() - lastPlayTime_;
}

bool ParticleSystem::IsShowing() const {
    const double age = Age();
    return age >= 0.0 && age < std::max<double>(Lifetime, FlashSize > 0.0f ? FlashTime : 0.0f);
}

void ParticleSystem::AppendLive(std::vector<Live>& out) const {
    const double age = Age();
    if (age < 0.0 || age >= Lifetime) {
        return;
    }
    const float t = static_cast<float>(age);
    // Interface y points up as world y does, so the same pull applies.
    const Vector3 fall{0.0f, -0.5f * Gravity * t * t, 0.0f};
    for (const Particle& p : particles_) {
        if (t >= p.Lifetime) {
            continue;
        }
        const float left = 1.0f - t / p.Lifetime;
        Color tint = StartColor;
        tint.a *= left;
        out.push_back({origin_ + p.Velocity * t + fall, p.Size * (0.35f + 0.65f * left), tint});
    }
}

bool ParticleSystem::FlashNow(Live& out) const {
    const double age = Age();
    if (FlashSize <= 0.0f || FlashTime <= 0.0f || age < 0.0 || age >= FlashTime) {
        return false;
    }
    // Blooms to full size in the first quarter, then fades out while it keeps growing a little.
    const float u = static_cast<float>(age) / FlashTime;
    const float grow = u < 0.25f ? u / 0.25f : 1.0f + 0.3f * (u - 0.25f);
    // A white-hot core with a hint of the burst's colour.
    Color tint = Color::Lerp({1.0f, 1.0f, 1.0f, 1.0f}, StartColor, 0.3f);
    tint.a = u < 0.25f ? 1.0f : 1.0f - (u - 0.25f) / 0.75f;
    out = {origin_, FlashSize * (0.4f + 0.6f * std::min(grow, 1.3f)), tint};
    return true;
}

} // namespace ringside
