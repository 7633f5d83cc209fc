/*
 * Registers the sprite type for reflection, so that a JSON asset can fill its fields by name. The
 * other fields bind straight to their members, while the texture gets its own reader: it checks
 * the path in steps, then stores the resolved path beside the one written in the data. Saving
 * writes only the latter.
 */
#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// The texture is a file path in content; it may only name a PNG inside the assets folder.
void DeclareTextureField(TypeBuilder<Sprite>& t) {
  FieldInfo f;
  f.name = "texture";
  f.kind = "string";
  f.read = [](void* obj, const Json& j, LoadContext& ctx) {
    Sprite* sprite = SelfOf<Sprite>(obj);
    if (!Codec<std::string>::Read(sprite->texture, j, ctx)) return false;
    if (sprite->texture.empty()) return true;
    std::filesystem::path rel(sprite->texture);
    // The comparison is case-sensitive, so "Sword.PNG" is refused.
    if (rel.extension() != ".png") {
      ctx.Error("a sprite texture is a .png file, not '" + sprite->texture + "'");
      return false;
    }
    // Without a world there are no assets to resolve against: the path passes on its extension
    // alone and texturePath() is not set here.
    if (!ctx.world()) return true;
    const std::string full = ctx.world()->assets().Resolve(sprite->texture);
    if (full.empty()) {
      ctx.Error("texture path '" + sprite->texture + "' leaves the assets folder");
      return false;
    }
    // With an error code the file test returns false instead of throwing, so a file system failure
    // also ends as a load error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
      ctx.Error("texture file '" + sprite->texture + "' not found");
      return false;
    }
    sprite->setTexturePath(full);
    return true;
  };
  f.write = [](const void* obj, SaveContext&) { return Json(SelfOf<Sprite>(obj)->texture); };
  t.info().fields.push_back(std::move(f));
}

}  // namespace

// Each number equals the enumerator's position in the header, so a reorder there must be repeated
// here.
REFLECT_ENUM(SpriteShape, {"Square", 0}, {"Circle", 1}, {"RoundedSquare", 2}, {"Triangle", 3}, {"Diamond", 4},
             {"Star", 5});
REFLECT_TYPE(Sprite, Asset) {
  t.field("color", &Sprite::color);
  t.field("shape", &Sprite::shape);
  DeclareTextureField(t);
  t.field("pivot", &Sprite::pivot);
  t.field("size", &Sprite::size);
  t.field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

Sprite::Sprite() { setType(&TypeOf<Sprite>()); }

}  // namespace engine
