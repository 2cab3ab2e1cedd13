/*
 * Fades an image's alpha in a coroutine, one step per wait. Start makes the image opaque, raises
 * OnInitSelf and only then begins the fade out, which ends by deactivating the object; the
 * opposite fade ends with the callback.
 */
#include "game/ui/Curtain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

void Curtain::Start() {
    _curtain = gameObject().GetComponent<Image>();
    if (Image* image = _curtain.Get()) image->color.a = 1.f;
    OnInitSelf.Raise(*this);
    StartCoroutine(CurtainToggle(false, nullptr, {}));
}

float Curtain::Alpha() const {
    const Image* image = _curtain.Get();
    return image ? image->color.a : 0.f;
}

Routine Curtain::CurtainToggle(bool isTransparent, std::function<void(const std::string&)> callback,
                               std::string sceneName) {
    World& world = gameObject().GetWorld();
    if (!isTransparent) {
        while (_curtain && _curtain->color.a > 0.f) {
            // At speed 2 a frame of 0.05 s takes off 0.1, about ten steps from opaque; the last
            // may end slightly below 0.
            _curtain->color.a -= world.time().deltaTime * speed;
            co_await WaitSeconds(world.time().deltaTime);
        }
        gameObject().SetActive(false);
        co_return;
    }
    while (_curtain && _curtain->color.a < 1.f) {
        _curtain->color.a += world.time().deltaTime * speed;
        co_await WaitSeconds(world.time().deltaTime);
    }
    co_await WaitSeconds(world.time().deltaTime);
    if (callback) callback(sceneName);
}
