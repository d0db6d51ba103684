/*
 * Flattens the scene into a FrameDrawList of plain values. collectFrame drives it: it picks the
 * view, collects the world only when there is one, then adds widgets canvas by canvas and the blur
 * radius. The last step prunes what a full-screen cover hides, so it needs the finished lists.
 * Position in each vector is paint order, with later items drawn over earlier ones, so the helpers
 * append and must not reorder.
 */
#include "platform/backends/gles2/draw_list.hpp"

#include "platform/physics/camera.hpp"
#include "platform/render/blur_effect.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_view.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/texture_widget.hpp"

#include <algorithm>
#include <iterator>
#include <set>

namespace engine::gles2 {

namespace {

// The height the blur size is measured against: one unit is about a pixel of a 720-line screen.
constexpr float kBlurReferenceHeight = 720;

std::optional<ViewPose> pickView(const World& world) {
    const Camera* chosen = gameCamera(world);
    if (!chosen) {
        return std::nullopt;
    }
    const Transform& t = chosen->object().transform();
    return ViewPose{t.position(), t.rotation(), chosen->fieldOfView, chosen->nearClip,
                    chosen->farClip};
}

// The quad is centred on the local origin: size {2, 1} gives local corners at x ±1 and y ±0.5, z
// 0. Transforming each corner here puts position, rotation and scale into the points, so a quad
// item needs no model matrix.
std::array<Vec3, 4> quadCorners(const Transform& transform, Vec2 size) {
    float w = size.x * 0.5f, h = size.y * 0.5f;
    return {transform.transformPoint({-w, -h, 0}), transform.transformPoint({w, -h, 0}),
            transform.transformPoint({w, h, 0}), transform.transformPoint({-w, h, 0})};
}

// Spheres go to their own bucket because they must be painted before the quads. Within each bucket
// the order of visibleRenderers is kept. A renderer that is neither a mesh nor a sprite adds
// nothing.
void collectWorld(const World& world, FrameDrawList& frame) {
    std::vector<WorldItem> spheres, rest;
    for (const Renderer* renderer : visibleRenderers(world)) {
        const Transform& transform = renderer->object().transform();
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
            WorldItem item;
            item.picture = mesh->material.mainPicture;
            item.color = mesh->material.color;
            if (mesh->shape == MeshShape::Sphere) {
                item.shape = WorldItem::Shape::Sphere;
                item.model =
                    modelMatrix(transform.position(), transform.rotation(), transform.lossyScale());
                spheres.push_back(std::move(item));
            } else {
                // A mesh of any shape but a sphere is drawn as a flat unit square, scaled by its
                // transform, with the default uv that shows the whole picture.
                item.corners = quadCorners(transform, {1, 1});
                rest.push_back(std::move(item));
            }
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
            if (!sprite->sprite) {
                continue;
            }
            WorldItem item;
            item.corners = quadCorners(transform, sprite->localSize());
            item.picture = sprite->sprite->picture;
            item.uv = uvOf(*sprite->sprite);
            item.color = sprite->color;
            rest.push_back(std::move(item));
        }
    }
    frame.world = std::move(spheres);
    frame.world.insert(frame.world.end(), std::make_move_iterator(rest.begin()),
                       std::make_move_iterator(rest.end()));
}

// A filled image shows only its fillAmount part, cut from the rectangle and the picture alike.
void applyFill(const Image& image, WidgetItem& item) {
    if (image.type != ImageType::Filled) {
        return;
    }
    float amount = image.fillAmount();
    if (image.fillMethod == FillMethod::Horizontal) {
        // The rectangle's min stays put, so the left part remains. At amount 0.25 a 200 pixel wide
        // image with u from 0 to 1 becomes 50 pixels wide with u from 0 to 0.25, and the picture
        // is cut rather than squeezed.
        item.rect.size.x *= amount;
        item.uv.u1 = item.uv.u0 + (item.uv.u1 - item.uv.u0) * amount;
    } else {
        item.rect.size.y *= amount;
        // Shrinking the height keeps the bottom edge, and the bottom of the picture is v1, so here
        // v0 is the side that moves. With v from 0.2 to 0.6 and amount 0.5, v0 becomes 0.4.
        item.uv.v0 = item.uv.v1 - (item.uv.v1 - item.uv.v0) * amount;
    }
}

// Gives nothing for a widget that would draw nothing. An image without a sprite still yields a
// plain rectangle in its colour, while a texture widget without a texture is dropped.
std::optional<WidgetItem> widgetItem(const Widget& widget, const ScreenPlacement& placement) {
    WidgetItem item;
    item.rect = placement.rect;
    item.color = widget.color;
    if (const auto* image = dynamic_cast<const Image*>(&widget)) {
        if (const SpriteRef& sprite = image->displayedSprite()) {
            item.picture = sprite->picture;
            item.uv = uvOf(*sprite);
        }
        // Has to follow uvOf, since it cuts the uv range set there, and precede the size check
        // below, which drops an image filled to 0.
        applyFill(*image, item);
    } else if (const auto* texture = dynamic_cast<const TextureWidget*>(&widget)) {
        if (!texture->texture) {
            return std::nullopt;
        }
        item.picture = texture->texture;
    } else if (const auto* text = dynamic_cast<const Text*>(&widget)) {
        if (text->text.empty()) {
            return std::nullopt;
        }
        item.kind = WidgetItem::Kind::Text;
        item.text = text->text;
        item.pixelSize = static_cast<float>(text->fontSize) * placement.pixelsPerUnit.y;
        item.alignment = text->alignment;
    } else {
        return std::nullopt;
    }
    if (item.color.a <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return std::nullopt;
    }
    return item;
}

// A panel put away beside the screen (a close-up's, slid out) draws nothing: its pictures need
// not be on the GPU. Its own size is allowed for, in case it is turned about its middle.
bool offScreen(const ScreenRect& rect, int width, int height) {
    // The margin is the longer side, applied on all four sides. A 400×100 panel is kept until its
    // left edge is more than 400 pixels past the right side of the screen.
    const float margin = std::max(rect.size.x, rect.size.y);
    return rect.max().x < -margin || rect.max().y < -margin ||
           rect.min.x > static_cast<float>(width) + margin ||
           rect.min.y > static_cast<float>(height) + margin;
}

// Walks the tree depth first, an object's own widgets before its children's, so children paint
// over their parent. An inactive or destroy-queued object ends the walk for its whole subtree.
void collectWidgetsUnder(const SceneObject& object, const Canvas& canvas, int width, int height,
                         FrameDrawList& frame) {
    if (!object.activeSelf() || object.destroyQueued()) {
        return;
    }
    // A nested canvas draws its own subtree in its own turn.
    if (const Canvas* own = object.getComponent<Canvas>(); own && own != &canvas) {
        return;
    }
    std::optional<ScreenPlacement> placement;
    for (const Widget* widget : object.getComponents<Widget>()) {
        if (!widget->enabled()) {
            continue;
        }
        // The placement is worked out at the first enabled widget and shared by the object's other
        // widgets; objects without one skip the work. When there is no placement, only the widget
        // loop ends: the children are still visited.
        if (!placement) {
            placement = screenPlacementOf(object, width, height);
            if (!placement) {
                break;
            }
        }
        std::optional<WidgetItem> item = widgetItem(*widget, *placement);
        if (item && !offScreen(item->rect, width, height)) {
            (widget->drawAboveAll ? frame.overlay : frame.widgets).push_back(std::move(*item));
        }
    }
    for (const auto& child : object.children()) {
        collectWidgetsUnder(*child, canvas, width, height, frame);
    }
}

void collectWidgets(const World& world, int width, int height, FrameDrawList& frame) {
    std::vector<const Canvas*> canvases;
    for (const Canvas* canvas : world.findComponents<Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    // The sort is stable so that canvases with equal sortOrder keep the order in which the world
    // lists them. Higher values come later and so paint on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* canvas : canvases) {
        collectWidgetsUnder(canvas->object(), *canvas, width, height, frame);
    }
}

// A plain rectangle over the whole screen that lets nothing under it through (at most half a
// step of an 8-bit channel).
bool coversScreen(const WidgetItem& item, int width, int height) {
    // Only an untinted-by-picture rectangle counts, because a picture may have transparent texels
    // that the colour's alpha does not show.
    return item.kind == WidgetItem::Kind::Picture && !item.picture &&
           item.color.a >= 1 - 0.5f / 255 && item.rect.min.x <= 0 && item.rect.min.y <= 0 &&
           item.rect.max().x >= static_cast<float>(width) &&
           item.rect.max().y >= static_cast<float>(height);
}

// Drops the world and the widgets the topmost cover hides; the cover itself stays.
void leaveOutCovered(FrameDrawList& frame, int width, int height) {
    auto topmost = [&](const std::vector<WidgetItem>& items) {
        // Searches from the back, so the cover painted last is found, the one that hides the most.
        auto found = std::find_if(items.rbegin(), items.rend(), [&](const WidgetItem& item) {
            return coversScreen(item, width, height);
        });
        // The base of a reverse iterator points one past its element. For a cover at index 3 it
        // points at 4, and prev brings it back to 3, so erasing up to the result removes 0 to 2
        // and leaves the cover first.
        return found == items.rend() ? items.end() : std::prev(found.base());
    };
    // The overlay is searched first because it is painted after the widgets: a cover there hides
    // all of them, whatever they contain.
    if (auto cover = topmost(frame.overlay); cover != frame.overlay.end()) {
        frame.overlay.erase(frame.overlay.begin(), cover);
        frame.widgets.clear();
        frame.blurPixels = 0; // nothing left under the cover to blur
    } else if (auto cover = topmost(frame.widgets); cover != frame.widgets.end()) {
        // The overlay stays whole, being painted above this cover. The blur stays too, since the
        // cover and the widgets over it still go through it.
        frame.widgets.erase(frame.widgets.begin(), cover);
    } else {
        return;
    }
    frame.world.clear();
    frame.worldHidden = true;
}

} // namespace

// Divides the sprite's texel rectangle by the sheet's size: x 64 and width 32 in a 256 wide sheet
// give u from 0.25 to 0.375. A missing picture or a non-positive size gives the default 0 to 1
// range, which also avoids a division by zero.
UvRect uvOf(const Sprite& sprite) {
    if (!sprite.picture || sprite.picture->width <= 0 || sprite.picture->height <= 0 ||
        sprite.width <= 0 || sprite.height <= 0) {
        return {};
    }
    float w = static_cast<float>(sprite.picture->width);
    float h = static_cast<float>(sprite.picture->height);
    return {static_cast<float>(sprite.x) / w, static_cast<float>(sprite.y) / h,
            static_cast<float>(sprite.x + sprite.width) / w,
            static_cast<float>(sprite.y + sprite.height) / h};
}

// Pictures come out in order of first use: world, widgets, overlay. Duplicates are told by
// address, so two Picture objects with equal pixels both appear. Items without a picture, texts
// among them, are skipped.
std::vector<PictureRef> FrameDrawList::pictures() const {
    std::vector<PictureRef> out;
    std::set<const Picture*> seen;
    auto add = [&](const PictureRef& picture) {
        if (picture && seen.insert(picture.get()).second) {
            out.push_back(picture);
        }
    };
    for (const WorldItem& item : world) {
        add(item.picture);
    }
    for (const WidgetItem& item : widgets) {
        add(item.picture);
    }
    for (const WidgetItem& item : overlay) {
        add(item.picture);
    }
    return out;
}

FrameDrawList collectFrame(const World& world, int screenWidth, int screenHeight) {
    FrameDrawList frame;
    frame.view = pickView(world);
    // Without a camera the world list stays empty, but the interface is still collected.
    if (frame.view) {
        collectWorld(world, frame);
    }
    collectWidgets(world, screenWidth, screenHeight, frame);
    if (const BlurEffect* blur = appliedBlur(world)) {
        // Scaling by the screen height keeps the blur looking alike at each resolution: a blurSize
        // of 8 gives 16 pixels at height 1440 and 4 at height 360.
        frame.blurPixels = blur->blurSize * static_cast<float>(screenHeight) / kBlurReferenceHeight;
    }
    // Must run after the blur is set, because a cover in the overlay resets blurPixels to 0.
    leaveOutCovered(frame, screenWidth, screenHeight);
    return frame;
}

} // namespace engine::gles2
