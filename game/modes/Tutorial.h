// Placeholder: InitLevelTut plays no guided steps on any level (it releases the input block and
// makes every branch pressable at once), ShowTut only counts taps, ShowTutAddStack and
// ShowTutRemoveFog are not built; the hints (ShowSuggestUndo, ShowSuggestAdd, TurnOffSuggest) and
// ShowTxtTut are built. The guided steps of levels 1, 2 and 5 are not built yet.
//
// Guidance: the tutorial line, the hand pointer and the hints that point it at
// the undo and extra-branch buttons when the player may be stuck.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

class Tutorial final : public Singleton<Tutorial> {
public:
    int CountTut() const { return countTut; }
    void CountTut(int value) { countTut = value; }

    void InitLevelTut(int level);
    void ShowTut();
    void ShowTxtTut(bool active, const std::string& content, bool white);
    void ShowSuggestUndo();
    void ShowSuggestAdd();
    void TurnOffSuggest(bool isUndo);

    engine::Ref<engine::GameObject> handTut;
    engine::Ref<engine::Text> txtTut;
    engine::Color clrNormal{0.25f, 0.2f, 0.15f, 1};
    engine::Ref<engine::GameObject> overlayTutAddStack;
    bool canShowSuggestUndo = true;
    bool canShowSuggestAddStack = true;
    float rotateZ = 30;

private:
    void PointAt(engine::Button* button);

    int countTut = 0;
};

}  // namespace game
