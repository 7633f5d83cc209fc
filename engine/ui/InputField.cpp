/*
 * Runs the editing of a text field, from typed characters and keys to the stored text, the label
 * and the caret image. OnTextInput and OnKey pass input to the inserting and deleting methods,
 * which change text_ and caret_ and then call Changed to redraw and tell the listeners. The stored
 * text is UTF-8 while caret_ and drawStart_ count code points, so positions are applied to a
 * decoded copy that is encoded again. UpdateLabel has to set the label before it places the caret,
 * since PlaceCaret measures the label's text and reads drawStart_.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REFLECT_ENUM(InputField::ContentType, {"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2},
             {"Alphanumeric", 3}, {"Password", 4});
REFLECT_ENUM(InputField::LineType, {"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2});

REFLECT_TYPE(InputField, Selectable) {
  t.field("contentType", &InputField::contentType);
  t.field("lineType", &InputField::lineType);
  t.field("characterLimit", &InputField::characterLimit);
  t.field("readOnly", &InputField::readOnly);
  t.field("onFocusSelectAll", &InputField::onFocusSelectAll);
  t.field("caretBlinkRate", &InputField::caretBlinkRate);
  t.field("caretColor", &InputField::caretColor);
  t.field("selectionColor", &InputField::selectionColor);
  t.field("textComponent", &InputField::textComponent);
  t.field("placeholder", &InputField::placeholder);
  t.field("onValueChanged", &InputField::onValueChanged);
  t.field("onEndEdit", &InputField::onEndEdit);
  // A value written through this property goes by setText, so it is filtered by contentType,
  // lineType and characterLimit as they stand at that moment, and listeners hear of a change.
  t.property<const std::string&>("text", &InputField::text, &InputField::setText);
  t.method("ActivateInputField", &InputField::ActivateInputField);
  t.method("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow: 0xC3 begins with 110, so one
    // does. A stray continuation byte such as 0x80 fits no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
    if (extra < 0 || truncated) {
      // A broken byte stands for itself rather than swallowing what follows.
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Each further byte adds six bits: 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is passed over, so 0xC3 followed by 'A' yields the replacement mark and
      // then the 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Tells whether c may go in at pos of current, the text as built so far. Callers ask again for
// each character, so an earlier one can rule out a later one: "1.2.3" set on a decimal field
// becomes "1.23".
bool Valid(InputField::ContentType type, const std::u32string& current, size_t pos, char32_t c) {
  using CT = InputField::ContentType;
  if (c == 0) return false;
  switch (type) {
    case CT::Standard:
    case CT::Password: return true;
    case CT::Alphanumeric: return IsDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case CT::IntegerNumber:
    case CT::DecimalNumber: {
      // Nothing goes in front of a leading minus.
      if (pos == 0 && !current.empty() && current[0] == U'-') return false;
      if (IsDigit(c)) return true;
      if (c == U'-') return pos == 0;
      if (c == U'.' && type == CT::DecimalNumber) return current.find(U'.') == std::u32string::npos;
      return false;
    }
  }
  return false;
}

}  // namespace

// Builds the text anew by the rules that hold for typing. With a limit of 3, "a\tbcd" on a
// one-line standard field gives "abc": the tab is skipped before the limit is tested and so does
// not count.
void InputField::SetTextWithoutNotify(const std::string& value) {
  std::u32string out;
  for (char32_t c : Decode(value)) {
    if (lineType == LineType::SingleLine && (c == U'\n' || c == U'\r' || c == U'\t')) continue;
    if (characterLimit > 0 && out.size() >= static_cast<size_t>(characterLimit)) break;
    if (Valid(contentType, out, out.size(), c)) out.push_back(c);
  }
  text_ = Encode(out);
  caret_ = std::min(caret_, static_cast<int>(out.size()));
  if (focused_) caret_ = static_cast<int>(out.size());
  allSelected_ = false;
  UpdateLabel();
}

void InputField::setText(const std::string& value) {
  // The texts are compared after filtering, so a value that filters down to the present text
  // raises no event.
  const std::string before = text_;
  SetTextWithoutNotify(value);
  if (text_ != before) Changed();
}

void InputField::Changed() {
  UpdateLabel();
  onValueChangedEvent.Invoke(text_);
  onValueChanged.Invoke();
}

void InputField::UpdateLabel() {
  if (textComponent) textComponent->text = Encode(VisiblePart());
  if (placeholder) placeholder->setEnabled(text_.empty());
  // Every edit and caret move comes through here: the caret is placed again and its blink
  // starts over, so that it is in sight while the player types.
  blinkStart_ = Time::unscaledTime;
  PlaceCaret();
}

std::u32string InputField::Shown() const {
  std::u32string chars = Decode(text_);
  if (contentType == ContentType::Password) chars.assign(chars.size(), U'*');
  return chars;
}

std::u32string InputField::VisiblePart() {
  std::u32string chars = Shown();
  const float room = std::abs(static_cast<RectTransform&>(textComponent->transform()).rect().width);
  if (lineType != LineType::SingleLine || room <= 0.0f || WidthOf(Encode(chars)) <= room) {
    drawStart_ = 0;
    return chars;
  }
  // Too long for the line: the part that fits, from the text's start, or, while editing, from
  // where the last look began, moved only as far as keeps the caret in sight.
  const size_t n = chars.size();
  const size_t caret = focused_ ? std::min(n, static_cast<size_t>(std::max(caret_, 0))) : 0;
  auto fits = [&](size_t from, size_t to) { return WidthOf(Encode(chars.substr(from, to - from))) <= room; };
  // Take ten characters 10 wide, room for 50, drawStart_ at 0 and the caret at 8: start moves to
  // 3, where characters 3 to 7 fill the room. Moving the caret back to 5 leaves start at 3, so the
  // text does not scroll under a caret that is still in sight.
  size_t start = focused_ ? std::min(drawStart_, caret) : 0;
  while (start < caret && !fits(start, caret)) ++start;
  size_t end = std::max(caret, start);
  while (end < n && fits(start, end + 1)) ++end;
  // At the end of the text the line stays full, as when characters are taken off the end.
  while (end == n && start > 0 && fits(start - 1, end)) --start;
  drawStart_ = start;
  return chars.substr(start, end - start);
}

void InputField::ActivateInputField() {
  // A click and a selection can both lead here. The focused_ test keeps the second call from
  // overwriting originalText_, which Cancel puts back.
  if (focused_ || readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  originalText_ = text_;
  caret_ = static_cast<int>(Decode(text_).size());
  allSelected_ = onFocusSelectAll && !text_.empty();
  UpdateLabel();
}

void InputField::SelectAll() {
  if (!focused_) return;
  caret_ = static_cast<int>(Decode(text_).size());
  allSelected_ = !text_.empty();
  UpdateLabel();
}

// Changes the state only; the caller redraws and notifies. The caret goes to 0 because no
// character is left for it to stand behind.
bool InputField::DeleteSelection() {
  if (!allSelected_) return false;
  allSelected_ = false;
  caret_ = 0;
  if (text_.empty()) return false;
  text_.clear();
  return true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so one that calls this again returns at once and one that
  // activates the field starts a fresh edit. UpdateLabel then hides the caret and shows a long
  // text from its start again.
  focused_ = false;
  allSelected_ = false;
  UpdateLabel();
  onEndEditEvent.Invoke(text_);
  onEndEdit.Invoke();
}

// Leaves redrawing and events to the caller, which lets InsertText undo a fruitless attempt
// unseen. With the caret at 1 in "15", the input "2x3" on an integer field gives "1235" and the
// caret at 3.
bool InputField::InsertFiltered(const std::string& utf8) {
  std::u32string cur = Decode(text_);
  size_t pos = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cur.size())));
  bool changed = false;
  for (char32_t c : Decode(utf8)) {
    if (lineType == LineType::SingleLine && (c == U'\n' || c == U'\r' || c == U'\t')) continue;
    if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) break;
    if (!Valid(contentType, cur, pos, c)) continue;
    cur.insert(cur.begin() + static_cast<std::ptrdiff_t>(pos), c);
    ++pos;
    changed = true;
  }
  caret_ = static_cast<int>(pos);
  if (changed) text_ = Encode(cur);
  return changed;
}

void InputField::InsertText(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  if (allSelected_) {
    // The selection goes only when something of what was typed takes its place: a letter
    // typed into a number field leaves the number as it was.
    const std::string before = text_;
    const int caretBefore = caret_;
    DeleteSelection();
    if (InsertFiltered(utf8)) {
      Changed();
      return;
    }
    // DeleteSelection has cleared the text, the caret and the flag, so all three are put back. The
    // label was not touched meanwhile and needs no update.
    text_ = before;
    caret_ = caretBefore;
    allSelected_ = true;
    return;
  }
  if (InsertFiltered(utf8)) Changed();
}

void InputField::Backspace() {
  if (!focused_ || readOnly) return;
  if (DeleteSelection()) {
    Changed();
    return;
  }
  if (caret_ <= 0) return;
  std::u32string cur = Decode(text_);
  const size_t pos = std::min(static_cast<size_t>(caret_), cur.size());
  if (pos == 0) return;
  cur.erase(pos - 1, 1);
  caret_ = static_cast<int>(pos - 1);
  text_ = Encode(cur);
  Changed();
}

void InputField::DeleteForward() {
  if (!focused_ || readOnly) return;
  if (DeleteSelection()) {
    Changed();
    return;
  }
  std::u32string cur = Decode(text_);
  // The caret stays where it is, as the characters behind it move up. At the end of the text there
  // is nothing to remove and no event is raised.
  const size_t pos = static_cast<size_t>(std::max(caret_, 0));
  if (pos >= cur.size()) return;
  cur.erase(pos, 1);
  text_ = Encode(cur);
  Changed();
}

void InputField::Submit() {
  if (!focused_) return;
  // The edit ends first, so end-edit listeners run before submit listeners. The text is read after
  // them, and copied so that the reference passed on stays unchanged if a submit listener sets the
  // field's text.
  DeactivateInputField();
  const std::string submitted = text_;
  onSubmitEvent.Invoke(submitted);
}

void InputField::Cancel() {
  if (!focused_) return;
  // The old text goes back before the edit ends, so end-edit listeners are given the original.
  // Value-changed listeners are told only if the edit had altered something.
  if (text_ != originalText_) {
    text_ = originalText_;
    Changed();
  }
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_) return;
  if (lineType == LineType::MultiLineNewline) {
    InsertText(utf8);
    return;
  }
  // A line break typed into a one-line field is the return key.
  const size_t nl = utf8.find_first_of("\r\n");
  // Without a break nl is npos and substr takes everything. "ab\ncd" inserts "ab", submits, and
  // drops "cd". A lone "\n" inserts nothing, so a fully selected text survives and is submitted as
  // it was.
  InsertText(utf8.substr(0, nl));
  if (nl != std::string::npos) Submit();
}

void InputField::OnKey(UiKey key) {
  if (!focused_) return;
  const int length = static_cast<int>(Decode(text_).size());
  // A move ends the selection at its side: Left and Home at the start, Right and End at the end.
  const bool selected = allSelected_;
  const bool move = key == UiKey::Left || key == UiKey::Right || key == UiKey::Home || key == UiKey::End;
  // Only moves clear the flag here: the deleting keys and an inserted line break need it set to
  // remove the selected text.
  if (move) allSelected_ = false;
  switch (key) {
    case UiKey::Backspace: Backspace(); break;
    case UiKey::Delete: DeleteForward(); break;
    case UiKey::Left: caret_ = selected ? 0 : std::max(0, caret_ - 1); break;
    case UiKey::Right: caret_ = selected ? length : std::min(length, caret_ + 1); break;
    case UiKey::Home: caret_ = 0; break;
    case UiKey::End: caret_ = length; break;
    case UiKey::SelectAll: SelectAll(); break;
    case UiKey::Submit:
      if (lineType == LineType::MultiLineNewline)
        InsertText("\n");
      else
        Submit();
      break;
    case UiKey::Cancel: Cancel(); break;
  }
  if (move) UpdateLabel();
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::Awake() {
  Selectable::Awake();
  UpdateLabel();
}

void InputField::Update() {
  // Only the blink changes from frame to frame; the caret is placed when the edit changes.
  if (!focused_ || allSelected_ || !caretImage_) return;
  // A rate of 0.85 gives a period of about 1.18 seconds, with the caret lit for the first 0.59. A
  // rate of 0 or less gives period 0, and the test below then keeps the caret lit without reaching
  // fmod.
  const float period = caretBlinkRate > 0.0f ? 1.0f / caretBlinkRate : 0.0f;
  caretImage_->setEnabled(period <= 0.0f || std::fmod(Time::unscaledTime - blinkStart_, period) < period * 0.5f);
}

// Swaps s into the label, measures it with no limit on the width and puts the label's own text
// back, so callers see the label unchanged.
float InputField::WidthOf(std::string s) const {
  // The label measures itself; for a part of the text it is measured with that part in place.
  Text& label = *textComponent;
  std::string shown = std::move(label.text);
  label.text = std::move(s);
  const float width = Text::Measure(label, std::numeric_limits<float>::infinity()).x;
  label.text = std::move(shown);
  return width;
}

Image& InputField::CaretImage() {
  // Made on first use and kept for later edits. As a child of the label it moves along with it,
  // and with raycastTarget off it does not take pointer hits.
  if (!caretImage_) {
    SceneObject& caret = world().CreateObject("Caret", &textComponent->transform(), TypeOf<RectTransform>());
    Image& image = caret.AddComponent<Image>();
    image.raycastTarget = false;
    caretImage_ = Ref<Image>(&image);
  }
  return *caretImage_;
}

void InputField::PlaceCaret() {
  if (!focused_ || !textComponent) {
    if (caretImage_) caretImage_->setEnabled(false);
    return;
  }
  Image& caret = CaretImage();
  // The label shows the part of the text from drawStart_ (stars for a password).
  const std::u32string chars = Shown();
  const size_t at = std::clamp(static_cast<size_t>(std::max(caret_, 0)), drawStart_, std::max(drawStart_, chars.size()));
  const float full = WidthOf(textComponent->text);
  const float before = allSelected_ ? 0.0f : WidthOf(Encode(chars.substr(drawStart_, at - drawStart_)));
  const float size = static_cast<float>(textComponent->fontSize);

  // Where the label's alignment puts its first character, and its line, in the label's rect.
  const auto align = static_cast<int>(textComponent->alignment);
  const float across = static_cast<float>(align % 3) * 0.5f;  // left, centre, right
  const float up = 1.0f - static_cast<float>(align / 3) * 0.5f;  // upper, middle, lower
  const Rect area = static_cast<RectTransform&>(textComponent->transform()).rect();
  auto& rt = static_cast<RectTransform&>(caret.transform());
  // Anchors and pivot share one point on the label's left edge, so the anchored position is simply
  // the distance from that edge.
  rt.setAnchorMin({0.0f, up});
  rt.setAnchorMax({0.0f, up});
  rt.setPivot({0.0f, up});
  // A centred text 120 wide in a label 200 wide starts at 40; a caret behind its first 30 units
  // then stands at 70.
  const float start = (std::abs(area.width) - full) * across;
  if (allSelected_) {
    rt.setAnchoredPosition({start, 0.0f});
    rt.setSizeDelta({full, size * 1.2f});
    caret.color = selectionColor;
    caret.setEnabled(true);
    return;
  }
  rt.setAnchoredPosition({start + before, 0.0f});
  rt.setSizeDelta({std::max(2.0f, size * 0.08f), size * 1.2f});
  caret.color = caretColor;
  caret.setEnabled(true);  // the first half of a blink; Update blinks it from here
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends a running edit before the base class goes through its own disabling, so the end-edit
  // listeners still hear of it.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
