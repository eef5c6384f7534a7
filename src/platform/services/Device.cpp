/*
 * Supplies the default device until a backend is installed, and its basic answers: the system's
 * local time and a safe area spanning the whole screen.
 */
#include "platform/services/Device.h"

namespace ringside {
namespace {
Device fallback;
Device* current = &fallback;
} // namespace

Device& Device::Current() { return *current; }
void Device::Install(Device* device) { current = device ? device : &fallback; }

std::tm Device::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's struct, not localtime's shared static buffer.
    localtime_r(&now, &local);
    return local;
}

Rect Device::SafeArea(int screenWidth, int screenHeight) const {
    return Rect{{0.0f, 0.0f}, {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}};
}

} // namespace ringside
