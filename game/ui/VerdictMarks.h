#pragma once
// VerdictMarks: the room verdict of every product at rest, told by shape as well as by the
// outline's colour: a tick over a product that counts in its room, a cross over one that does not
// (in the hall, or in a room it does not belong in). One mark a product, made on demand as a
// child image of this UI object (which should cover its canvas), drawn above the product's top
// on screen; shown only in the house phase and never over the product in the player's hand or
// one still landing or sliding back.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class MeshRenderer;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Nestwork {

class LevelController;
class Product;

class VerdictMarks : public engine::Component {
public:
    float markSize = 84.0f;  // editor; canvas units of a mark
    float lift = 60.0f;      // editor; canvas units the mark stands above the product's top

    // The mark shown over `product` now: 1 tick, -1 cross, 0 none.
    int MarkOf(const Product* product) const;

    static void Describe(engine::TypeBuilder<VerdictMarks>& t);

protected:
    void LateUpdate() override;

private:
    // What a mark's place on the canvas follows: the product's pose, the view and the canvas.
    struct MarkView {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 viewProjection{1.0f};
        glm::vec2 pixelMin{0.0f}, pixelMax{0.0f};
        bool operator==(const MarkView&) const = default;
    };
    struct Mark {
        engine::Ref<Product> product;
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Ref<engine::ui::Image> image;
        int shown = 0;
        // The product's renderers (inactive ones too), found again with the products.
        std::vector<engine::Ref<engine::MeshRenderer>> renderers;
        unsigned renderersGeneration = ~0u;
        MarkView seen;
        glm::vec2 at{0.0f};
        bool placed = false;
    };
    Mark& MarkFor(Product* product);
    glm::vec2 PlaceOver(Mark& m, Product& product, const engine::Camera& camera, glm::vec2 pixelMin,
                        glm::vec2 pixelMax, glm::vec2 unitsPerPixel);
    // The active level's products, found again only when a product was made or destroyed or the
    // level changed (walking the whole level every frame cost more than the rest of the frame).
    std::vector<Product*> LevelProducts(LevelController& level);

    std::vector<Mark> _marks;
    std::vector<engine::Ref<Product>> _products;
    engine::Ref<LevelController> _productsLevel;
    unsigned _productsGeneration = 0;
};

}  // namespace Nestwork
