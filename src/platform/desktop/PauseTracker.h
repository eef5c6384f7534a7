#pragma once

namespace ringside {

// Decides when the game stops its clock: while the window is minimised, or after it lost the focus
// it once had. A window that never had focus (a display with no window manager) keeps running.
class PauseTracker {
public:
    void FocusGained() {
        everFocused_ = true;
        focused_ = true;
    }
    void FocusLost() { focused_ = false; }
    void Minimised() { minimised_ = true; }
    void Restored() { minimised_ = false; }

    bool IsPaused() const { return minimised_ || (everFocused_ && !focused_); }

private:
    bool everFocused_ = false;
    bool focused_ = false;
    bool minimised_ = false;
};

} // namespace ringside
