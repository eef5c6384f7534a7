#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

class World;

// The mini-games chosen on the command line, pressed in the selection grid before the first fight
// as a player would: the grid is opened, each button tapped, and the grid closed again. A choice
// that is already selected is not pressed. Each new load of the fight scene, which starts again
// from the scene's own selection, is pressed again.
class GridChoice {
public:
    // The names offered by the flags, in the order the help lists them.
    static const std::vector<std::string_view>& AttackNames();
    static const std::vector<std::string_view>& DodgeNames();
    // Entry index of a name in the grid's attack or dodge list; nullopt for any other name.
    static std::optional<int> AttackIndex(std::string_view name);
    static std::optional<int> DodgeIndex(std::string_view name);

    // Empty names leave that list as the scene has it.
    GridChoice(std::string attack, std::string dodge);

    // Called before every frame; true while the grid is being pressed (nothing else should play).
    bool BeforeFrame(World& world);
    // Why the choice cannot be made in this build (a grid entry with no game behind it); empty otherwise.
    const std::string& Error() const { return error_; }

private:
    enum class Step { WaitForScene, OpenGrid, PressButtons, CloseGrid, Done };

    struct Press {
        std::string Flag; // "--attack" or "--dodge"
        std::string Name;
        int Index = 0;
        bool Attack = true;
    };

    // The buttons to press on the scene just loaded; false (with the error set) when one is missing.
    bool Plan(World& world);
    bool TapObject(World& world, const std::string& name);

    std::vector<Press> choices_;
    std::vector<std::string> buttons_; // still to press on the scene on screen
    Step step_ = Step::WaitForScene;
    std::weak_ptr<const int> scene_; // the fight controller whose grid was pressed
    int missedTaps_ = 0;
    std::string error_;
};

} // namespace ringside
