// The top bar's balance during play: a label that shows the stored coins
// whenever they change (a win, a purchase, an advert's coins), with nothing to
// call. The win panel and the shop count on their own balance label.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class CoinLabel final : public engine::ComponentOf<CoinLabel> {
public:
    const char* typeName() const override { return "CoinLabel"; }
    void Awake() override;
    void Update() override;

    engine::Ref<engine::Text> txt;  // the label on the same object

private:
    bool shown_ = false;
    int value_ = 0;
};

}  // namespace game
