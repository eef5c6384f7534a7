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
    localtime_r(&now, &local);
    return local;
}

} // namespace ringside
