// One setting as a settings window showed it when it opened, and whether the user has operated its
// control since: what OK counts as the user's change of that setting.
#pragma once

// A value is the user's change when it now differs from the one shown, or when the user operated
// its control (so a value chosen again as it was shown counts too). A value confirmed as shown is
// not: while the settings file could not be read the window shows defaults, and OK on those,
// or on a greyed control the user could not operate, must never replace what the file holds.
template <typename Value> class TShownSetting {
  public:
    // The window shows `value`; nothing is operated yet.
    void Shown(const Value& value) {
        shown_ = value;
        operated_ = false;
    }
    // The user pressed, clicked or typed into the setting's control.
    void Operated() { operated_ = true; }
    bool IsChange(const Value& now) const { return operated_ || now != shown_; }

  private:
    Value shown_{};
    bool operated_ = false;
};
