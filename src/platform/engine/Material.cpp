/*
 * Looks up a colour by property name, giving a default Color when absent.
 */
#include "platform/engine/Material.h"

namespace ringside {

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

} // namespace ringside
