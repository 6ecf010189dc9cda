// The board's part of the game screen: the background and its moving layers,
// the two columns of branches with their roots, and the fog's wind.
#include "game/scenes/GameSceneParts.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/art/SpriteNames.h"
#include "game/core/AnimBGController.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/ui/BackgroundMotion.h"
#include "game/ui/BranchRoots.h"
#include "game/ui/ShopController.h"
#include "game/ui/WindGust.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::parts {

namespace {

constexpr int kBranches = 12;
constexpr Vec2 kBoardSize{1080, 1280};  // y 420 to 1700 from the bottom
constexpr float kBoardY = 100;
constexpr Vec2 kColumnSize{450, 1280};
constexpr float kColumnX = 315;
constexpr Vec2 kBranchSize{430, 160};
constexpr float kColumnSpacing = 50;  // between branch rows on boards of ten or more
constexpr Vec2 kPerchSize{100, 160};
constexpr float kPerchSpacing = 10;
// The outermost perch stands this far in from the branch's root at the screen
// edge, so that a 150-unit bird there keeps clear of the edge; the innermost
// bird still stands on the twig's tip.
constexpr float kPerchInset = 20;
constexpr Vec3 kPoolPosition{700, 1050, 0};  // above the top right corner, off the screen
// How far a streak of the fog's wind travels across its branch.
constexpr float kWindTravel = 620;

using Drifter = BackgroundMotion::Drifter;

// One sprite of a moving layer: its size, where it starts, how it moves.
struct LayerSprite {
    std::string_view sprite;
    Vec2 size;
    Vec2 at;
    Drifter motion;
    float alpha = 1;
};

// The moving layer of background `index` (the shop's order): drifting clouds
// on the meadow, far birds at sunset, falling leaves in the forest, twinkling
// stars at night, gulls and waves by the sea, slow clouds in the spring sky.
std::vector<LayerSprite> LayerOf(int index) {
    auto drift = [](float vx, float bob, float freq, float phase) {
        return Drifter{.velocity = {vx, 0}, .bob = bob, .frequency = freq, .phase = phase};
    };
    switch (index) {
        case 0:
            return {{sprites::kLayerCloud, {300, 150}, {-420, 640}, drift(14, 0, 0, 0), 0.9f},
                    {sprites::kLayerCloud, {220, 110}, {330, 480}, drift(10, 0, 0, 0), 0.8f},
                    {sprites::kLayerCloud, {260, 130}, {60, 860}, drift(18, 0, 0, 0), 0.85f}};
        case 1:
            return {{sprites::kLayerFarBird, {64, 32}, {-300, 520}, drift(22, 10, 0.5f, 0)},
                    {sprites::kLayerFarBird, {48, 24}, {-220, 580}, drift(22, 8, 0.5f, 0.3f)},
                    {sprites::kLayerFarBird, {56, 28}, {260, 700}, drift(16, 10, 0.4f, 0.6f)}};
        case 2: {
            std::vector<LayerSprite> leaves;
            for (int i = 0; i < 7; ++i) {
                const float f = float(i);
                leaves.push_back({sprites::kLayerLeaf,
                                  {44, 44},
                                  {-600 + f * 190, 1100 - f * 330},
                                  Drifter{.velocity = {8, -(38 + f * 5)},
                                          .sway = 46,
                                          .frequency = 0.18f + f * 0.02f,
                                          .phase = f * 0.37f,
                                          .spin = i % 2 == 0 ? 40.0f : -30.0f}});
            }
            return leaves;
        }
        case 3: {
            std::vector<LayerSprite> stars;
            for (int i = 0; i < 12; ++i) {
                const float f = float(i);
                const float size = 30 + std::fmod(f * 13, 24.0f);
                stars.push_back(
                    {sprites::kLayerStar,
                     {size, size},
                     {-650 + std::fmod(f * 397, 1300.0f), 260 + std::fmod(f * 271, 900.0f)},
                     Drifter{.frequency = 0.25f + std::fmod(f * 0.07f, 0.3f),
                             .phase = f * 0.29f,
                             .twinkle = 0.75f}});
            }
            return stars;
        }
        case 4: {
            std::vector<LayerSprite> sea = {
                {sprites::kLayerGull, {80, 40}, {-360, 560}, drift(26, 14, 0.35f, 0)},
                {sprites::kLayerGull, {60, 30}, {200, 700}, drift(20, 10, 0.3f, 0.5f)}};
            for (int i = 0; i < 6; ++i) {
                const float f = float(i);
                sea.push_back({sprites::kLayerWave,
                               {360, 40},
                               {-720 + f * 260, -440 - f * 40},
                               drift(i % 2 == 0 ? 12.0f : -9.0f, 3, 0.2f, f * 0.3f),
                               0.8f});
            }
            return sea;
        }
        default:
            return {{sprites::kLayerCloud, {240, 120}, {-150, 760}, drift(8, 0, 0, 0), 0.8f},
                    {sprites::kLayerCloud, {180, 90}, {420, 560}, drift(6, 0, 0, 0), 0.7f},
                    {sprites::kLayerPetal,
                     {30, 30},
                     {-380, 900},
                     Drifter{.velocity = {14, -30}, .sway = 40, .frequency = 0.2f, .spin = 35}},
                    {sprites::kLayerPetal,
                     {24, 24},
                     {300, 300},
                     Drifter{.velocity = {10, -26},
                             .sway = 30,
                             .frequency = 0.16f,
                             .phase = 0.5f,
                             .spin = -30}}};
    }
}

// Past the design screen's sides the branches reach on to the edge of the
// widest screen, drawn under the branches and the birds.
void BuildBranchRoots(Parts& p, Transform* board) {
    Builder& b = p.b;
    GameObject* node = b.Node("BranchRoots", board, kBoardSize);
    node->transform()->SetAsFirstSibling();
    auto* roots = node->AddComponent<BranchRoots>();
    roots->length = (kBackdrop.x - kScreen.x) / 2;
    for (size_t i = 0; i < p.gm->lstStack.size(); ++i) {
        Image* root = b.ImageNode("Root_" + std::to_string(i), node->transform(),
                                  sprites::kBranchDefault, kBranchSize);
        root->type(Image::Type::Filled);
        root->fillMethod(Image::FillMethod::Horizontal);
        roots->stacks.emplace_back(p.gm->lstStack[i]);
        roots->roots.emplace_back(root);
    }
}

}  // namespace

// The background picture and each background's moving layer, over the
// picture and under the board; the shop shows the one of the background in use.
void BuildBackground(Parts& p) {
    Builder& b = p.b;
    Image* background = b.AddImage(b.Backdrop("Background", p.canvas), sprites::kBackgroundDefault);
    p.shop->curBG = background;
    auto* animBG = b.Node("AnimBGController", p.controllers)->AddComponent<AnimBGController>();
    for (int i = 0; i < int(sprites::kBackgrounds.size()); ++i) {
        GameObject* layer =
            b.Node("AnimBG_" + std::to_string(i + 1), background->transform(), kBackdrop);
        auto* motion = layer->AddComponent<BackgroundMotion>();
        motion->area = kBackdrop;
        int n = 0;
        for (const LayerSprite& l : LayerOf(i)) {
            Image* img = b.ImageNode("Sprite_" + std::to_string(n++), layer->transform(), l.sprite,
                                     l.size, {l.at.x, l.at.y, 0});
            img->color(Color{1, 1, 1, l.alpha});
            Drifter d = l.motion;
            d.object = img->gameObject();
            motion->Add(d, l.at);
        }
        layer->SetActive(i == int(sprites::kBackgrounds.size()) - 1);
        animBG->lstAnimBG.push_back(layer);
    }
}

// The board: two columns of branches, the pool above the top right corner.
void BuildBoard(Parts& p) {
    Builder& b = p.b;
    GameManager* gm = p.gm;
    GameObject* board = b.Node("Board", p.canvas, kBoardSize, {0, kBoardY, 0});
    engine::GridLayoutGroup* columns[2];
    for (int side = 0; side < 2; ++side) {
        GameObject* col = b.Node(side == 0 ? "BoxLeft" : "BoxRight", board->transform(),
                                 kColumnSize, {side == 0 ? -kColumnX : kColumnX, 0, 0});
        auto* grid = col->AddComponent<engine::GridLayoutGroup>();
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        grid->childAlignment = {side == 0 ? 0.0f : 1.0f, 0.5f};
        grid->cellSize(kBranchSize);
        grid->spacing({0, kColumnSpacing});
        columns[side] = grid;
    }
    gm->boxLeft = columns[0];
    gm->boxRight = columns[1];
    for (int i = 0; i < kBranches; ++i) {
        const bool left = i % 2 == 0;
        GameObject* go =
            b.Node("Stack_" + std::to_string(i), columns[left ? 0 : 1]->transform(), kBranchSize);
        if (left) go->tag(Stack::kTagLeft);
        // The right column grows from the right edge: the branch is mirrored.
        if (!left) go->transform()->localScale({-1, 1, 1});
        b.AddImage(go, sprites::kBranchDefault, true);
        auto* btn = go->AddComponent<Button>();
        auto* perches = go->AddComponent<engine::GridLayoutGroup>();
        perches->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        perches->constraintCount = 1;
        perches->childAlignment = {0.0f, 0.5f};
        perches->padding.left = kPerchInset;
        for (int k = 0; k < 4; ++k)
            b.Node("Slot_" + std::to_string(k), go->transform(), kPerchSize);
        perches->cellSize(kPerchSize);
        perches->spacing({kPerchSpacing, 0});
        auto* stack = go->AddComponent<Stack>();
        Ref<Stack> ref(stack);
        btn->onClick().AddPersistentListener([ref] {
            if (Stack* s = ref.get()) s->OnClickStack();
        });
        gm->lstStack.push_back(stack);
    }
    gm->boxPoolBird =
        b.Node("PoolBird", board->transform(), {100, 100}, kPoolPosition)->AddComponent<Stack>();
    BuildBranchRoots(p, board->transform());
}

// The wind of each branch, drawn over the board: hidden until the fog mode
// blows it. Its streaks lie on a flat child: the fog mode turns the effect
// itself to face its branch's side.
void BuildWind(Parts& p) {
    Builder& b = p.b;
    GameObject* box = b.Node("BoxWind", p.canvas, kBoardSize, {0, kBoardY, 0});
    p.fog->boxWind = box->transform();
    struct StreakSpec {
        float x, y, delay, life, alpha, length;
    };
    // From the middle of the board outwards, over the birds of the branch one unit below.
    constexpr StreakSpec kStreaks[] = {
        {-60, -60, 0.00f, 1.2f, 1.0f, 300},   {-140, -130, 0.10f, 1.3f, 0.9f, 240},
        {-20, -175, 0.30f, 1.2f, 0.95f, 280}, {-120, -95, 0.50f, 1.2f, 0.85f, 220},
        {-40, -150, 0.70f, 1.1f, 0.9f, 260},  {-100, -40, 0.85f, 1.0f, 0.8f, 200},
        {-70, -115, 1.00f, 0.95f, 0.8f, 240}};
    for (int i = 0; i < kBranches; ++i) {
        GameObject* fx = b.Node("Wind_" + std::to_string(i), box->transform(), {600, 200});
        GameObject* flat = b.Node("Gust", fx->transform(), {600, 200});
        flat->transform()->localEulerAngles({90, 0, 0});
        auto* gust = fx->AddComponent<WindGust>();
        gust->travel = kWindTravel;
        int n = 0;
        for (const StreakSpec& st : kStreaks) {
            Image* streak = b.ImageNode("Streak_" + std::to_string(n++), flat->transform(),
                                        sprites::kWind, {st.length, 48}, {st.x, st.y, 0});
            gust->streaks.push_back({.graphic = streak,
                                     .from = {st.x, st.y},
                                     .delay = st.delay,
                                     .life = st.life,
                                     .alpha = st.alpha});
        }
        fx->SetActive(false);
    }
}

}  // namespace game::parts
