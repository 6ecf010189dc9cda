#include "game/modes/Tutorial.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/ui/UIController.h"

namespace game {

void Tutorial::InitLevelTut(int level) {
    (void)level;
    Singleton<UIController>::Instance()->BlockInput(false);
    if (handTut) handTut->SetActive(false);
    for (Stack* s : Singleton<GameManager>::Instance()->LstStack())
        if (s->btn) s->btn->interactable(true);
}

void Tutorial::ShowTut() {
    countTut += 1;
}

void Tutorial::ShowTxtTut(bool active, const std::string& content, bool white) {
    if (!txtTut) return;
    txtTut->gameObject()->SetActive(active);
    txtTut->text(content);
    txtTut->color(white ? engine::Color{1, 1, 1, 1} : clrNormal);
}

void Tutorial::PointAt(engine::Button* button) {
    if (!handTut || !button) return;
    handTut->transform()->eulerAngles({0, 0, rotateZ});
    handTut->transform()->position(button->transform()->position());
    handTut->SetActive(true);
}

void Tutorial::ShowSuggestUndo() {
    GameManager& gm = *Singleton<GameManager>::Instance();
    if (gm.btnUndo && gm.btnUndo->interactable() && canShowSuggestUndo) PointAt(gm.btnUndo.get());
}

void Tutorial::ShowSuggestAdd() {
    GameManager& gm = *Singleton<GameManager>::Instance();
    if (gm.btnAddStack && gm.btnAddStack->interactable() && canShowSuggestAddStack)
        PointAt(gm.btnAddStack.get());
}

void Tutorial::TurnOffSuggest(bool isUndo) {
    if (isUndo)
        canShowSuggestUndo = false;
    else
        canShowSuggestAddStack = false;
    if (handTut) handTut->SetActive(false);
}

}  // namespace game
