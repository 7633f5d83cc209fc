/*
 * Paints a world's interface into an ImGui draw list: graphics on world-space canvases first,
 * projected through a camera, then the screen-space ones over them. Paint turns a graphic's four
 * corners into a quad in list units, PaintGraphic applies masks and clipping, and PaintImage or
 * PaintText fills the quad. LoadFonts has to run before Paint, which draws nothing without a first
 * face; it also sets up the metrics_ that measuring and painting share. Sprites are cached by name
 * for one world, GL textures by file path until ReleaseTextures.
 */
#include "app/UiPainter.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "app/GlTexture.h"
#include "app/UiShapes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/content/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Glyphs are rasterised once at this size and scaled for every text size.
constexpr float kAtlasSize = 32.0f;
constexpr int kStencilNotEqual = 6;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Clamping keeps an out-of-range component from spilling into its neighbours when the bytes are
// packed. Values round to the nearest byte: 0.5 gives 128.
ImU32 ToImColor(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImVec2 Im(const Vector2& v) { return {v.x, v.y}; }

// Bilinear point in a quad whose corners run bottom-left, top-left, top-right, bottom-right: uv
// (0, 0) is q[0] and (1, 1) is q[2]. It also follows quads skewed by perspective or rotation.
Vector2 Map(const std::array<Vector2, 4>& q, const Vector2& uv) {
  const Vector2 bottom = q[0] + (q[3] - q[0]) * uv.x;
  const Vector2 top = q[1] + (q[2] - q[1]) * uv.x;
  return bottom + (top - bottom) * uv.y;
}

bool HidesOwnGraphic(const engine::SceneObject& so) {
  auto* mask = so.GetComponent<engine::Mask>();
  return mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic;
}

// Screen texts at least this light get a drop shadow of this opacity.
constexpr float kShadowedTextLuminance = 0.7f;
constexpr float kTextShadowAlpha = 0.55f;

// Unity's CompareFunction.Always: the graphic shows through whatever stands in front of it.
constexpr int kZTestAlways = 8;

// A graphic without a material, or whose material lacks the property, counts as depth tested.
bool DrawnOnTop(engine::Graphic& g) {
  engine::Material* m = g.materialForRendering();
  return m && m->HasProperty("_ZTest") && m->GetInt("_ZTest") == kZTestAlways;
}

// The plane through three corners, as window depth over draw-list points; false edge-on.
bool PlaneThrough(const std::array<Vector3, 3>& p, ImGuiGlRenderer::DepthPlane& plane) {
  // Twice the signed area of the triangle, and the divisor below: (0, 0), (0, 10), (10, 10) give
  // -100. It nears 0 when the corners fall on one line, where no plane over the screen exists.
  const float det = p[0].x * (p[1].y - p[2].y) - p[0].y * (p[1].x - p[2].x) + (p[1].x * p[2].y - p[2].x * p[1].y);
  if (!std::isfinite(det) || std::abs(det) < 1e-6f) return false;
  // Cramer's rule on a·x + b·y + c = z for the three points.
  plane.a = (p[0].z * (p[1].y - p[2].y) - p[0].y * (p[1].z - p[2].z) + (p[1].z * p[2].y - p[2].z * p[1].y)) / det;
  plane.b = (p[0].x * (p[1].z - p[2].z) - p[0].z * (p[1].x - p[2].x) + (p[1].x * p[2].z - p[2].x * p[1].z)) / det;
  plane.c = (p[0].x * (p[1].y * p[2].z - p[2].y * p[1].z) - p[0].y * (p[1].x * p[2].z - p[2].x * p[1].z) +
             p[0].z * (p[1].x * p[2].y - p[2].x * p[1].y)) /
            det;
  plane.tested = true;
  return std::isfinite(plane.a) && std::isfinite(plane.b) && std::isfinite(plane.c);
}

// Marks graphics that draw where the mask is not. PaintGraphic imitates this with clip rectangles
// instead of a stencil.
bool IsCutout(engine::Graphic& g) {
  engine::Material* m = g.materialForRendering();
  return m && m->HasProperty("_StencilComp") && m->GetInt("_StencilComp") == kStencilNotEqual;
}

// Inclusive first and last pairs, ended by 0. ImGui keeps the pointer until the atlas is built, so
// the array must not be a local of LoadFonts.
const ImWchar kSymbolRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1
    0x0100, 0x017F,  // Latin Extended-A
    0x2000, 0x206F,  // punctuation: dashes, quotes, ellipsis
    0x2190, 0x21FF,  // arrows
    0x25A0, 0x25FF,  // geometric shapes
    0x2600, 0x26FF,  // symbols: stars, suns, hearts
    0x2700, 0x27BF,  // dingbats: ticks and crosses
    0,
};
// Bold and oblique faces get letters and punctuation but no arrows, shapes or symbols, which keeps
// the atlas smaller.
const ImWchar kTextRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0};

}  // namespace

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;

// Needs a current ImGui context and has to run before the font atlas is built.
void UiPainter::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  auto load = [&](const char* file, const ImWchar* ranges) -> ImFont* {
    const std::string path = std::string(kFontDir) + file;
    std::error_code ec;
    // Checked first because ImGui may assert on a file it cannot open. The error_code overload
    // keeps the check itself from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path.c_str(), kAtlasSize, &config, ranges);
  };
  faces_[0] = load("DejaVuSans.ttf", kSymbolRanges);
  // ImGui's built-in font stands in, so there is a first face on systems without these files.
  if (!faces_[0]) {
    ImFontConfig fallback;
    fallback.SizePixels = kAtlasSize * 0.5f;
    faces_[0] = io.Fonts->AddFontDefault(&fallback);
  }
  faces_[1] = load("DejaVuSans-Bold.ttf", kTextRanges);
  faces_[2] = load("DejaVuSans-Oblique.ttf", kTextRanges);
  faces_[3] = load("DejaVuSans-BoldOblique.ttf", kTextRanges);
  // Missing styles share the regular face, so Face needs no null check.
  for (ImFont*& f : faces_)
    if (!f) f = faces_[0];
  io.FontDefault = faces_[0];

  // Measures with the same faces that PaintText draws with, so line breaks agree with the painted
  // glyphs. The lambda holds this, so the painter must stay where it is while metrics_ is in use.
  metrics_.width = [this](const engine::TextRun& style, std::string_view text, float size) {
    ImFont* font = Face(style.bold, style.italic);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
}

// The measurer is set for the Text class as a whole and holds this, so the painter has to outlive
// any measuring done through it. An infinite maxWidth means no wrapping, passed on as a width of
// 0, which the layout reads as no limit.
void UiPainter::InstallMeasurer() {
  engine::Text::SetMeasurer([this](const engine::Text& text, float maxWidth) {
    TextBox box;
    box.wrap = std::isfinite(maxWidth) && text.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    box.width = box.wrap ? maxWidth : 0.0f;
    box.truncate = false;
    box.lineSpacing = text.lineSpacing;
    return LayoutText(text.runs(), box, metrics_).size;
  });
}

// The index matches the load order in LoadFonts: 0 regular, 1 bold, 2 oblique, 3 both.
ImFont* UiPainter::Face(bool bold, bool italic) const { return faces_[(bold ? 1 : 0) | (italic ? 2 : 0)]; }

// Needs the GL context the textures were made in to be current. An entry of 0 is a remembered
// failure with nothing to delete; after the clear, TextureFor loads files afresh.
void UiPainter::ReleaseTextures() {
  for (auto& [path, tex] : textures_)
    if (tex) glDeleteTextures(1, &tex);
  textures_.clear();
}

// The pixels argument is the screen size in pixels, whose height is used to flip y; toDrawList
// scales pixels to the list's units.
void UiPainter::Paint(engine::World& world, ImDrawList& list, const Vector2& pixels, float toDrawList) {
  engine::UiSystem* ui = world.FindSystem<engine::UiSystem>();
  if (!ui || !faces_[0]) return;
  // Font heights are known once the atlas is built.
  if (faces_[0]->FontSize > 0.0f && faces_[0]->Ascent > 0.0f) metrics_.ascent = faces_[0]->Ascent / faces_[0]->FontSize;
  world_ = &world;
  // Draw-list callbacks hold pointers into this container, so a list has to be rendered before the
  // next Paint clears it.
  depthPlanes_.clear();
  pixels_ = pixels;
  toDrawList_ = toDrawList;
  // Sprites come from a world's own assets, so another world starts with an empty cache. Textures
  // are keyed by file and stay.
  if (spritesFrom_ != &world) {
    sprites_.clear();
    spritesFrom_ = &world;
  }

  // World-space canvases, seen through the main camera: far canvases first.
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera, the first active one of the render system serves; with none at all,
  // world-space canvases are skipped.
  if (!camera)
    if (auto* rs = world.FindSystem<engine::RenderSystem>())
      for (engine::Camera* c : rs->cameras())
        if (c->isActiveAndEnabled()) {
          camera = c;
          break;
        }
  if (camera) {
    struct Entry {
      float distance;
      engine::DrawKey key;
      engine::Graphic* graphic;
    };
    std::vector<Entry> entries;
    const Vector3 eye = camera->transform().position();
    for (engine::Graphic* g : ui->graphics()) {
      if (!g->isShown() || g->canvas()->isScreenSpace()) continue;
      // Measured to the root canvas, so graphics of one canvas share a distance and fall back to
      // their draw keys for order.
      const float d = glm::distance(eye, g->canvas()->rootCanvas().transform().position());
      entries.push_back({d, g->drawKey(), g});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.key < b.key;
    });
    const engine::Matrix4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (const Entry& e : entries) {
      const auto corners = e.graphic->rectTransform()->GetWorldCorners();
      Quad q;
      std::array<Vector3, 3> depths;
      bool visible = true;
      for (size_t i = 0; i < 4; ++i) {
        const Vector3 s = camera->WorldToScreenPoint(corners[i]);
        // One corner at or before the near plane drops the whole graphic, as points behind the eye
        // would project to mirrored positions.
        if (s.z <= camera->nearClipPlane) visible = false;
        q[i] = Vector2(s.x, pixels.y - s.y) * toDrawList;
        const engine::Vector4 clip = viewProj * engine::Vector4(corners[i], 1.0f);
        // After the division by w, depth varies linearly over the screen, so three corners
        // describe the whole flat rectangle.
        if (i < 3) depths[i] = Vector3(q[i], clip.w != 0.0f ? clip.z / clip.w : 0.0f);
      }
      if (!visible) continue;
      ImGuiGlRenderer::DepthPlane plane;
      if (!DrawnOnTop(*e.graphic) && !PlaneThrough(depths, plane)) continue;  // seen edge-on
      // The list stores the plane's address, so depthPlanes_ must not move its elements as it
      // grows. For a graphic drawn on top, PlaneThrough is not run and the plane keeps its
      // defaults, like the one that ends the loop.
      list.AddCallback(&ImGuiGlRenderer::DepthPlaneCallback, &depthPlanes_.emplace_back(plane));
      PaintGraphic(*e.graphic, list, q, false);
    }
    // The interface that follows draws over everything.
    if (!depthPlanes_.empty())
      list.AddCallback(&ImGuiGlRenderer::DepthPlaneCallback, &depthPlanes_.emplace_back());
  }

  for (engine::Graphic* g : ui->ScreenDrawOrder()) {
    const auto corners = g->rectTransform()->GetWorldCorners();
    Quad q;
    // Screen-space corners are already pixels from the bottom: on a screen 720 high, y 700 becomes
    // 20 before scaling.
    for (size_t i = 0; i < 4; ++i) q[i] = Vector2(corners[i].x, pixels.y - corners[i].y) * toDrawList;
    PaintGraphic(*g, list, q, true);
  }
}

void UiPainter::PaintGraphic(engine::Graphic& g, ImDrawList& list, const Quad& quad, bool screenSpace) {
  if (HidesOwnGraphic(g.sceneObject())) return;
  if (g.EffectiveColor().a <= 0.0f) return;
  engine::Rect clip;
  // Clip rectangles are in screen pixels, so they apply to screen-space graphics alone.
  const bool clipped = screenSpace && g.GetClipRect(clip);
  auto toList = [&](const engine::Rect& r, ImVec2& lo, ImVec2& hi) {
    // Flipping y swaps the ends: the rectangle's yMax becomes the upper edge, the smaller value in
    // the list.
    lo = ImVec2(r.xMin() * toDrawList_, (pixels_.y - r.yMax()) * toDrawList_);
    hi = ImVec2(r.xMax() * toDrawList_, (pixels_.y - r.yMin()) * toDrawList_);
  };
  auto draw = [&](const Quad& q) {
    if (auto* image = dynamic_cast<engine::Image*>(&g)) PaintImage(*image, list, q, screenSpace);
    if (auto* text = dynamic_cast<engine::Text*>(&g)) PaintText(*text, list, q, screenSpace);
  };

  if (clipped && IsCutout(g)) {
    // A cut-out shows everywhere except inside the mask: its rectangle around the hole.
    ImVec2 hole0, hole1;
    toList(clip, hole0, hole1);
    ImVec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
    for (const Vector2& p : quad) {
      lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    // Upper and lower bands take the full width, the side bands just the height between them.
    // Nothing overlaps, so a translucent graphic is not blended twice. For bounds 0 to 100 and a
    // hole from 40 to 60 both ways, the bands are y 0 to 40, y 60 to 100, and beside the hole x 0
    // to 40 and x 60 to 100.
    const ImVec4 bands[4] = {{lo.x, lo.y, hi.x, hole0.y},
                             {lo.x, hole1.y, hi.x, hi.y},
                             {lo.x, std::max(lo.y, hole0.y), hole0.x, std::min(hi.y, hole1.y)},
                             {hole1.x, std::max(lo.y, hole0.y), hi.x, std::min(hi.y, hole1.y)}};
    for (const ImVec4& b : bands) {
      // A hole reaching an edge of the graphic, or lying outside it, leaves some bands without
      // area.
      if (b.z <= b.x || b.w <= b.y) continue;
      list.PushClipRect(ImVec2(b.x, b.y), ImVec2(b.z, b.w), true);
      draw(quad);
      list.PopClipRect();
    }
    return;
  }
  if (clipped) {
    ImVec2 lo, hi;
    toList(clip, lo, hi);
    // An empty clip rectangle hides the graphic entirely.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    list.PushClipRect(lo, hi, true);
  }
  draw(quad);
  if (clipped) list.PopClipRect();
}

void UiPainter::PaintImage(engine::Image& image, ImDrawList& list, const Quad& quad, bool) {
  // The sprite asset the image holds; a name only when no asset is set.
  const engine::Sprite* sprite = image.sprite;
  if (!sprite && !image.spriteName.empty()) sprite = SpriteFor(*world_, image.spriteName);
  Color color = image.EffectiveColor();
  if (sprite) color = Multiply(color, sprite->color);
  if (color.a <= 0.0f) return;
  const GLuint texture = sprite && sprite->hasTexture() ? TextureFor(*sprite) : 0;
  // The shape counts when there is no texture, so a sprite whose picture fails to load still shows
  // as its shape. A textured one is drawn as a full rectangle.
  const engine::SpriteShape shape = sprite && !texture ? sprite->shape : engine::SpriteShape::Square;

  const engine::Rect rect = image.rectTransform()->rect();
  Vector2 size(std::abs(rect.width), std::abs(rect.height));
  // The sprite keeps its proportions inside the rectangle when asked to.
  Vector2 lo(0.0f), span(1.0f);
  if (image.preserveAspect && sprite && sprite->size.x > 0.0f && sprite->size.y > 0.0f && size.x > 0.0f &&
      size.y > 0.0f) {
    // A square sprite in a 200 by 100 rectangle has want 1 and have 2: span.x becomes 0.5, lo.x
    // 0.25, and the picture is 100 by 100 in the middle.
    const float want = sprite->size.x / sprite->size.y, have = size.x / size.y;
    if (have > want) span.x = want / have;
    else span.y = have / want;
    lo = (Vector2(1.0f) - span) * 0.5f;
    size *= span;
  }
  ImageFill fill;
  fill.enabled = image.type == engine::Image::Type::Filled;
  fill.method = image.fillMethod;
  fill.origin = image.fillOrigin;
  fill.clockwise = image.fillClockwise;
  fill.amount = image.fillAmount();
  const ImU32 col = ToImColor(color);
  const bool whole = !fill.enabled || fill.amount >= 1.0f;
  // A star is not convex, so the convex filler cannot draw it; it goes through triangles like the
  // rectangle and partly filled images.
  const bool curved = shape != engine::SpriteShape::Square && shape != engine::SpriteShape::Star;
  if (!texture && whole && curved) {
    // Round and slanted outlines go through ImGui's own filler, which smooths their edges;
    // rectangles stay sharp on whole pixels.
    std::vector<ImVec2> points;
    for (const Vector2& uv : ShapeOutline(shape, size)) points.push_back(Im(Map(quad, lo + uv * span)));
    list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), col);
    return;
  }
  const std::vector<Vector2> triangles = ImageTriangles(shape, size, fill);
  if (triangles.empty()) return;

  // Untextured triangles sample the white pixel of the font texture, so plain shapes and text can
  // share a draw call.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  if (texture) list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
  const int count = static_cast<int>(triangles.size());
  // Triangles share no vertices here, so there are as many indices as vertices.
  list.PrimReserve(count, count);
  // Read after PrimReserve, which may begin a new vertex range and reset the index, and before
  // PrimWriteVtx advances it.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (const Vector2& uv : triangles) {
    // The uv runs upwards from the bottom, while v = 0 is the picture's top row, hence the flip.
    const ImVec2 texUv = texture ? ImVec2(uv.x, 1.0f - uv.y) : white;
    list.PrimWriteVtx(Im(Map(quad, lo + uv * span)), texUv, col);
  }
  for (int i = 0; i < count; ++i) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
  if (texture) list.PopTextureID();
}

void UiPainter::PaintText(engine::Text& text, ImDrawList& list, const Quad& quad, bool screenSpace) {
  if (text.text.empty()) return;
  const engine::Rect rect = text.rectTransform()->rect();
  const float w = std::abs(rect.width), h = std::abs(rect.height);
  // One side of zero is still allowed: the layout takes it as no limit, and the other side
  // supplies the scale.
  if (w <= 0.0f && h <= 0.0f) return;
  const TextLayout layout = LayoutTextComponent(text, Vector2(w, h), metrics_);
  // Draw-list units per canvas unit, along the rectangle's sides.
  const float scaleY = h > 0.0f ? glm::length(quad[1] - quad[0]) / h : glm::length(quad[3] - quad[0]) / w;
  // Written as a negation so that NaN is turned away along with zero.
  if (!(scaleY > 0.0f) || !std::isfinite(scaleY)) return;
  // Pieces carry their own run colours, so tint and group opacity are applied to them one by one.
  const Color tint = text.tint();
  const float groupAlpha = engine::CanvasGroup::EffectiveAlpha(text.sceneObject());
  for (const TextPiece& piece : layout.pieces) {
    Color c = Multiply(piece.color, tint);
    c.a *= groupAlpha;
    if (c.a <= 0.0f) continue;
    // A piece's y runs down from the top of the box, uv.y up from the bottom: y 10 in a box 50
    // high gives 0.8.
    const Vector2 uv(w > 0.0f ? piece.x / w : 0.0f, h > 0.0f ? 1.0f - piece.y / h : 1.0f);
    Vector2 at = Map(quad, uv);
    if (screenSpace) at = glm::round(at);  // crisp glyphs on whole pixels
    // A box 50 units high that covers 100 list units has a scale of 2, so 14-unit text is drawn at
    // 28.
    const float size = piece.size * scaleY;
    if (size < 1.0f) continue;
    ImFont* face = Face(piece.bold, piece.italic);
    const char* begin = piece.text.data();
    const char* end = begin + piece.text.size();
    // Light interface text sits right on the world (the HUD's counts over sand and sun-lit
    // grass): a soft dark drop shadow under it keeps it readable on any ground.
    if (screenSpace && c.r * 0.2126f + c.g * 0.7152f + c.b * 0.0722f >= kShadowedTextLuminance) {
      // The offset grows with the text but is at least one unit: size 14 gives 1, size 32 gives 2.
      // The shadow is added before the glyphs so they cover it, and its opacity follows the text's
      // so both fade together.
      const float offset = std::max(1.0f, std::round(size * 0.06f));
      list.AddText(face, size, Im(at + Vector2(offset, offset)), ToImColor({0, 0, 0, c.a * kTextShadowAlpha}), begin,
                   end);
    }
    list.AddText(face, size, Im(at), ToImColor(c), begin, end);
  }
}

// A slot holds a sprite or remembers that its name yielded none, so a name without a sprite is not
// looked up again in each frame. A null sprite without that mark is loaded, be it the first time
// or again.
const engine::Sprite* UiPainter::SpriteFor(engine::World& world, const std::string& name) {
  SpriteSlot& slot = sprites_[name];
  if (engine::Sprite* s = slot.sprite.get()) return s;
  if (slot.missing) return nullptr;
  // Problems are collected rather than logged: an image may name a sprite that is not an asset.
  std::vector<engine::ContentError> problems;
  engine::Asset* asset = world.assets().LoadAsset(name, &problems);
  // The name may belong to an asset of another type; the check before the cast makes that count as
  // missing.
  auto* sprite = asset && asset->type().IsA(engine::TypeOf<engine::Sprite>()) ? static_cast<engine::Sprite*>(asset)
                                                                              : nullptr;
  slot.sprite = sprite;
  slot.missing = sprite == nullptr;
  return sprite;
}

// Needs a current GL context on the first use of a path. Returns 0 for no texture, on which
// PaintImage falls back to the shape.
GLuint UiPainter::TextureFor(const engine::Sprite& sprite) {
  const std::string& path = sprite.texturePath();
  if (path.empty()) return 0;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  GLuint tex = 0;
  int w = 0, h = 0, channels = 0;
  // Asks for 4 channels whatever the file holds, to match the RGBA upload.
  if (unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
    tex = UploadRgbaTexture(pixels, w, h);
    stbi_image_free(pixels);
  }
  // A failed load is stored as 0 as well, so a broken file is tried once and not on every paint.
  textures_.emplace(path, tex);
  return tex;
}

}  // namespace app
