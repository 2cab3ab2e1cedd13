#pragma once
// Facts about the running application.

class Application {
public:
    /// Development mode (--dev): the game behaves as it would inside an editor, e.g. rewarded ads grant
    /// their reward at once.
    static bool IsDevelopmentMode() { return _developmentMode; }
    static void SetDevelopmentMode(bool enabled) { _developmentMode = enabled; }

private:
    static inline bool _developmentMode = false;
};
