#pragma once
// A full-screen image that hides the scene while it starts: opaque at start, it fades out at `speed` alpha per
// second and then switches itself off. The fade can also run the other way and call back with a scene name.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

class Image;

class Curtain : public Component {
public:
    /// Raised when a curtain starts.
    static inline Notification<Curtain&> OnInitSelf;

    /// Alpha per second.
    float speed = 2.f;

    /// Fades out (isTransparent false) or in; fading in, then calls `callback` with `sceneName` if there is one.
    Routine CurtainToggle(bool isTransparent, std::function<void(const std::string&)> callback,
                          std::string sceneName);
    /// The image's alpha, or 0 without an image.
    float Alpha() const;

protected:
    void Start() override;

private:
    Handle<Image> _curtain;
};
