/*
 * Describes the current frame as JSON by walking the live scene in drawing order and projecting
 * what it finds to screen pixels. Birds and labels are handled alike: one walk lists the drawn
 * rectangles and notes at which position each bird or label came, then a second loop looks only at
 * later rectangles to find what covers it. The projection and the visibility test are shared by
 * all sections, so their numbers can be compared with each other. Game state such as stacks and
 * birds is added when a game manager exists, while labels, press areas and open panels are
 * reported in either case.
 */
#include "app/harness/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SceneDrawer.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/scenes/GameScene.h"
#include "game/ui/UIController.h"

using nlohmann::json;

namespace {

// A bird's body centre and a radius well inside its outline, in skeleton
// units above the feet (a bird stands about 150 units tall).
constexpr float kBodyY = 70, kBodyRadius = 40;

// Maps world positions to pixels with y pointing down. For a view centred on 0,0, 10 x 20 units
// large and 100 x 200 px, the world point 5,10 lands on 100,0, the top right corner. It holds a
// reference to the view, which must outlive it.
struct Pixels {
    const engine::DrawView& view;
    engine::Vec2 operator()(engine::Vec3 world) const {
        return {((world.x - view.center.x) / view.size.x + 0.5f) * float(view.pixelWidth),
                (0.5f - (world.y - view.center.y) / view.size.y) * float(view.pixelHeight)};
    }
    // The pixel bounds [x0, y0, x1, y1] of a node's rectangle.
    json Bounds(const engine::Transform& t) const { return Bounds(t, t.rect()); }
    json Bounds(const engine::Transform& t, const engine::Rect& r) const {
        const engine::Affine m = t.worldMatrix();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // All four corners are projected because a turned or mirrored node can have any of them
        // outermost; the result is the upright box around them.
        for (engine::Vec2 c :
             {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y},
              engine::Vec2{r.x, r.y + r.height}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
            const engine::Vec2 p = (*this)(m.Apply({c.x, c.y, 0}));
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1, y1};
    }
};

// Names from the root down, joined with slashes. FrameProblems compares these paths by prefix, so
// the format must stay the same on both sides.
std::string PathOf(const engine::GameObject* o) {
    std::string path = o->name();
    for (const engine::GameObject* p = o->parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// Drawn: every node up to the root is active (the drawer skips inactive
// subtrees) and the object is not on its way out.
bool Drawn(const engine::GameObject* o) {
    // Null counts as not drawn, so lookups can be passed in directly.
    return o && o->activeInHierarchy() && !o->destroying();
}

bool InFlight(game::Bird* bird) {
    game::TweenControl* tc = game::TweenControl::GetInstance();
    return tc && tc->IsTweening(bird->transform());
}

// Whether anything drawn after a bird (not the bird's own overlays) lies over its body.
struct Drawing {
    engine::GameObject* object;
    engine::Vec2 min, max;  // pixel bounds
};

// The circle is tested as its bounding square, and edges that merely touch do not count as an
// overlap.
bool Overlaps(const Drawing& d, engine::Vec2 c, float r) {
    return c.x + r > d.min.x && c.x - r < d.max.x && c.y + r > d.min.y && c.y - r < d.max.y;
}

// An object counts as being under itself, which is how a bird's or label's own drawings are left
// out of its coverers.
bool IsUnder(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

json Birds(engine::Engine& engine, const Pixels& px) {
    struct Shown {
        game::Bird* bird;
        // How many drawings came before the bird; those from this index on are drawn after it,
        // apart from its own entry.
        size_t order;
        engine::Vec2 centre;
        float radius;
    };
    std::vector<Shown> birds;
    std::vector<Drawing> drawings;  // every graphic, in drawing order
    engine::ForEachInDrawOrder(engine, [&](engine::GameObject& o) {
        auto* bird = o.GetComponent<game::Bird>();
        // A bird covers what lies under its body; its outline reaches little further.
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
            // Nearly transparent graphics hide nothing. Graphics on the bird's own object are
            // skipped because the body square pushed below stands in for them.
            if (!g || !g->enabled() || g->color().a <= 0.05f || bird) continue;
            const json b = px.Bounds(*o.transform());
            drawings.push_back({&o, {b[0], b[1]}, {b[2], b[3]}});
        }
        if (auto* b = bird) {
            const engine::Transform* t = b->transform();
            // The centre and two points one radius away, to the side and up, are projected
            // separately so that the bird's scale and turn are included. The smaller pixel
            // distance becomes the radius, which keeps the circle inside the body when the scales
            // differ.
            const engine::Vec2 c = px(t->TransformPoint({0, kBodyY, 0}));
            const engine::Vec2 e = px(t->TransformPoint({kBodyRadius, kBodyY, 0}));
            const engine::Vec2 f = px(t->TransformPoint({0, kBodyY + kBodyRadius, 0}));
            const float r =
                std::min(std::hypot(e.x - c.x, e.y - c.y), std::hypot(f.x - c.x, f.y - c.y));
            birds.push_back({b, drawings.size(), c, r});
            drawings.push_back({&o, {c.x - r, c.y - r}, {c.x + r, c.y + r}});
        }
    });
    json out = json::array();
    for (const Shown& s : birds) {
        json coveredBy = nullptr;
        // Stops at the first coverer, so the one drawn soonest after the bird is reported.
        for (size_t i = s.order; i < drawings.size() && coveredBy.is_null(); ++i)
            if (!IsUnder(drawings[i].object, s.bird->gameObject()) &&
                Overlaps(drawings[i], s.centre, s.radius))
                coveredBy = PathOf(drawings[i].object);
        out.push_back({{"type", s.bird->type()},
                       {"skin", s.bird->skinName()},
                       {"x", s.centre.x},
                       {"y", s.centre.y},
                       {"radius", s.radius},
                       {"fog", Drawn(s.bird->Fog())},
                       {"flying", InFlight(s.bird)},
                       {"coveredBy", coveredBy}});
    }
    return out;
}

// The pixels one UI unit of `t`'s rectangle spans on the screen.
float PixelsPerUnit(const engine::Transform& t, const Pixels& px) {
    const engine::Affine m = t.worldMatrix();
    // The difference of two projected points cancels the node's position, leaving the pixel length
    // of one unit along its own y axis, whatever its turn.
    const engine::Vec2 a = px(m.Apply({0, 0, 0})), b = px(m.Apply({0, 1, 0}));
    return std::hypot(b.x - a.x, b.y - a.y);
}

json Labels(engine::Engine& engine, const Pixels& px, const engine::SceneDrawer& drawer) {
    struct Shown {
        engine::GameObject* object;
        size_t order;
    };
    std::vector<Shown> labels;
    std::vector<Drawing> drawings;
    engine::ForEachInDrawOrder(engine, [&](engine::GameObject& o) {
        auto* text = o.GetComponent<engine::Text>();
        // The position is noted before the label's own graphics are pushed. Any visible alpha
        // makes a label, while covering takes more than 0.05, so faint text is still reported but
        // hides nothing.
        if (text && text->enabled() && !text->text().empty() && text->color().a > 0)
            labels.push_back({&o, drawings.size()});
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
            if (!g || !g->enabled() || g->color().a <= 0.05f) continue;
            const json b = px.Bounds(*o.transform());
            // A graphic covers with its whole rectangle, see-through parts of its picture
            // included.
            drawings.push_back({&o, {b[0], b[1]}, {b[2], b[3]}});
        }
    });
    json out = json::array();
    for (const Shown& s : labels) {
        const auto* text = s.object->GetComponent<engine::Text>();
        const json bounds = px.Bounds(*s.object->transform());
        const std::optional<engine::SceneDrawer::TextFit> fit = drawer.FitOf(*text);
        // Without a fit the node's whole rectangle serves as ink, and the line heights further
        // down are left out, so FrameProblems skips the height check for that label.
        const json ink = fit ? px.Bounds(*s.object->transform(), fit->extent) : bounds;
        const Drawing self{s.object, {ink[0], ink[1]}, {ink[2], ink[3]}};
        // Everything drawn after the label over its ink, first to last.
        json coverers = json::array();
        for (size_t i = s.order; i < drawings.size(); ++i) {
            const Drawing& d = drawings[i];
            if (!IsUnder(d.object, s.object) && d.max.x > self.min.x && d.min.x < self.max.x &&
                d.max.y > self.min.y && d.min.y < self.max.y) {
                const std::string path = PathOf(d.object);
                // An object with several graphics has neighbouring entries in the list; comparing
                // with the last path names it once.
                if (coverers.empty() || coverers.back() != path) coverers.push_back(path);
            }
        }
        const engine::Color c = text->color();
        // The order of the entries matters: coveredBy reads the first coverer before the list is
        // moved into the last entry.
        json label = {{"path", PathOf(s.object)},
                      {"text", text->text()},
                      {"color", {c.r, c.g, c.b, c.a}},
                      {"bounds", bounds},
                      {"ink", ink},
                      {"coveredBy", coverers.empty() ? json(nullptr) : coverers.front()},
                      {"coverers", std::move(coverers)}};
        if (fit && fit->lines > 0) {
            // One line's height as drawn, and at the label's own size.
            const float line = fit->extent.height / float(fit->lines);
            // Worked through: an extent 60 units high with 2 lines gives 30 a line. At a scale of
            // 0.5 that is drawn 15 px high; if the text was fitted to size 20 from its own 40, the
            // design height is 30 px.
            const float scale = PixelsPerUnit(*s.object->transform(), px);
            label["lines"] = fit->lines;
            label["lineHeight"] = line * scale;
            label["designLineHeight"] = line * text->fontSize() / fit->fontSize * scale;
        }
        out.push_back(std::move(label));
    }
    return out;
}

// Every button drawn, with where a press reaches it: the rectangles of the
// press targets under it (not those of a button inside it), in pixels.
json Hits(engine::Engine& engine, const Pixels& px) {
    json out = json::array();
    engine::ForEachInDrawOrder(engine, [&](engine::GameObject& o) {
        const auto* button = o.GetComponent<engine::Button>();
        if (!button || !button->enabled()) return;
        // Starts as an inverted box, so that the first press target sets all four sides and a
        // button without any is recognised below by x1 < x0.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& n) {
            // The walk stops at a nested button, whose targets belong to its own entry, and at
            // inactive branches, which take no part in the frame.
            if (!n.activeInHierarchy() || (&n != &o && n.GetComponent<engine::Button>())) return;
            for (const auto& c : n.components()) {
                const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
                if (!g || !g->enabled() || !g->raycastTarget()) continue;
                // The press rectangle is used instead of the drawn one, and alpha is not asked, so
                // an invisible target still widens the area. The result is one box around all
                // targets, gaps between them included.
                const json b = px.Bounds(*n.transform(), g->HitRect());
                x0 = std::min(x0, b[0].get<float>()), y0 = std::min(y0, b[1].get<float>());
                x1 = std::max(x1, b[2].get<float>()), y1 = std::max(y1, b[3].get<float>());
            }
            for (int i = 0; i < n.childCount(); ++i) visit(*n.child(i));
        };
        visit(o);
        if (x1 < x0) return;
        out.push_back({{"path", PathOf(&o)}, {"hit", {x0, y0, x1, y1}}});
    });
    return out;
}

}  // namespace

// Builds the report that FrameProblems reads; keys are left out when their object is not found, so
// a reader needs a default for them. The view must be the one the frame was drawn with, or the
// pixel numbers will not match the picture.
json DescribeFrame(engine::Engine& engine, const engine::SceneDrawer& drawer,
                   const engine::DrawView& view) {
    const Pixels px{view};
    json out = {{"width", view.pixelWidth}, {"height", view.pixelHeight}};
    auto* gm = engine.FindObjectOfType<game::GameManager>();
    auto* ui = engine.FindObjectOfType<game::UIController>();
    if (gm) {
        out["level"] = gm->indexLevel();
        out["mode"] = gm->modePlay == game::ModePlay::Fog ? "Fog" : "Classic";
        // Zero unless a choice is active, whatever the list of chosen birds still holds.
        out["selected"] = gm->Choosed() ? json(gm->tempBirdChoose.size()) : json(0);
        json stacks = json::array();
        for (game::Stack* st : gm->LstStack()) {
            if (!Drawn(st->gameObject())) continue;
            json types = json::array();
            int fogged = 0;
            for (const game::Bird* b : st->lstCurBird) {
                types.push_back(b->type());
                // Adds one for each bird whose fog is drawn.
                fogged += Drawn(b->Fog());
            }
            json s = {{"index", st->index},
                      {"types", std::move(types)},
                      {"fogged", fogged},
                      {"bounds", px.Bounds(*st->transform())}};
            if (st->img) s["sprite"] = st->img->sprite();
            // The last stack counts as selected only while a choice is active.
            s["selected"] = gm->Choosed() && gm->LastStack() == st;
            stacks.push_back(std::move(s));
        }
        out["stacks"] = std::move(stacks);

        out["birds"] = Birds(engine, px);
    }
    out["labels"] = Labels(engine, px, drawer);
    out["hits"] = Hits(engine, px);
    // Design units to pixels, and one line of the guidance at its own size (the first level's
    // line, the yardstick of a readable label).
    if (engine::GameObject* canvas = engine.Find("Canvas"))
        out["pixelsPerUnit"] = PixelsPerUnit(*canvas->transform(), px);
    // The guidance is measured without asking whether it is drawn, so a hidden one can still give
    // the yardstick. If it is not found, the key is missing and labels are held to their own size.
    if (engine::GameObject* tut = engine.Find(game::paths::kTxtTut))
        if (auto* text = tut->GetComponent<engine::Text>())
            out["guidanceLineHeight"] =
                drawer.LineHeightOf(*text) * PixelsPerUnit(*tut->transform(), px);
    // The scene's named buttons that are drawn: where a finger would press them.
    json buttons = json::object();
    for (const game::NamedButton& nb : game::kButtons)
        if (engine::Button* b = game::FindGameButton(engine, nb.name); b && Drawn(b->gameObject()))
            buttons[nb.name] = {{"bounds", px.Bounds(*b->transform())},
                                {"pressable", b->interactable()}};
    out["buttons"] = std::move(buttons);

    auto shown = [](const engine::Ref<engine::GameObject>& o) { return Drawn(o.get()); };
    // The root of every panel shown, drawn above the board and the guidance.
    json open = json::array();
    // FrameProblems takes these names as path prefixes. A panel missing from this list would have
    // its labels left out of the cover check, and would count as a foreign object when it lies
    // over another panel.
    for (const char* root :
         {game::paths::kSettingPanel, game::paths::kDevMenu, game::paths::kWinPanel,
          game::paths::kRatePopup, game::paths::kShopPanel, game::paths::kPopupConfirm,
          game::paths::kNoInternet, engine::sdk::SimulatedAdSdk::kOverlayName,
          engine::sdk::SimulatedReviewService::kCardName})
        if (Drawn(engine.Find(root))) open.push_back(root);
    out["openPanels"] = std::move(open);
    // Without a UI controller the panels reached through it are reported as closed.
    out["panels"] = {{"win", ui && shown(ui->winPanelOb)},
                     {"rate", ui && shown(ui->ratePop)},
                     {"settings", ui && shown(ui->settingPanelOb)},
                     {"shop", ui && shown(ui->shop)},
                     {"popup", Drawn(engine.Find(game::paths::kPopupConfirm))},
                     {"loading", gm && gm->loading && Drawn(gm->loading.get())}};
    // The board's background picture.
    if (engine::GameObject* bg = engine.Find("Canvas/Background"))
        if (auto* img = bg->GetComponent<engine::Image>()) out["background"] = img->sprite();
    return out;
}
