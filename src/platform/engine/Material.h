#pragma once

#include "platform/engine/Math.h"

#include <map>
#include <string>
#include <string_view>

namespace ringside {

// A surface description with named colour properties (such as "_Color").
class Material {
public:
    std::string Name;

    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color color) { colors_[std::string(property)] = color; }
    bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

private:
    std::map<std::string, Color, std::less<>> colors_;
};

} // namespace ringside
