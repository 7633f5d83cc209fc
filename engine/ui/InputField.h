#pragma once
// An editable line of text. Selecting it (a tap, or Select()) starts editing; typed text and
// editing keys arrive through the event system while it is selected; submitting or losing the
// focus ends the edit. Every character typed or set from code is checked against contentType,
// so an integer field never holds anything but an optional leading minus and digits, and the
// text never exceeds characterLimit characters (0: no limit). An edit starts with the whole text
// selected, so what is typed replaces it; while editing, a blinking caret (or the selection)
// is drawn over the text on a child object of the text that the field makes for itself. A
// one-line text longer than its label is shown in part: the part around the caret.
#include <string>

#include "engine/content/EventList.h"
#include "engine/run/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;
  bool readOnly = false;
  bool onFocusSelectAll = true;
  float caretBlinkRate = 0.85f;  // blinks a second; 0: a steady caret
  Color caretColor{0.95f, 0.95f, 0.95f, 1.0f};
  Color selectionColor{0.66f, 0.81f, 1.0f, 0.45f};
  Ref<Text> textComponent;  // shows the text (dots for passwords)
  Ref<Graphic> placeholder;  // shown while the text is empty
  // Authored listeners (their argument is fixed in data) and code listeners given the text.
  EventList onValueChanged;
  EventList onEndEdit;
  Event<const std::string&> onValueChangedEvent;
  Event<const std::string&> onEndEditEvent;
  // The return key (or Submit()): told the text after the edit has ended, so a listener may
  // take the text and start editing again.
  Event<const std::string&> onSubmitEvent;

  const std::string& text() const { return text_; }
  // Filters and trims the value, then tells the value-changed listeners if it changed.
  void setText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const { return focused_; }
  int caretPosition() const { return caret_; }  // in characters
  bool allSelected() const { return allSelected_; }
  void SelectAll();
  void ActivateInputField();
  // Ends the edit (telling the end-edit listeners) without changing the selection.
  void DeactivateInputField();

  // Editing while focused.
  void InsertText(const std::string& utf8);
  void Backspace();
  void DeleteForward();
  // Ends the edit as the return key does.
  void Submit();
  // Puts back the text the edit started with and ends the edit.
  void Cancel();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(UiKey key) override;
  bool Editing() const override { return focused_; }
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Inserts what passes validation at the caret; true when the text changed.
  bool InsertFiltered(const std::string& utf8);
  void Changed();
  void UpdateLabel();
  // Drops the selected text; true when there was some.
  bool DeleteSelection();
  // Places the caret (or the selection) over the label while editing; hides it otherwise.
  void PlaceCaret();
  Image& CaretImage();
  // The text as the label shows it (stars for a password), and the part of it that fits on a
  // one-line label, which starts at drawStart_.
  std::u32string Shown() const;
  std::u32string VisiblePart();
  // Width of `s` in the label's font.
  float WidthOf(std::string s) const;

  std::string text_;
  std::string originalText_;
  int caret_ = 0;
  bool focused_ = false;
  bool allSelected_ = false;
  float blinkStart_ = 0.0f;  // unscaled time of the last edit or caret move
  size_t drawStart_ = 0;     // the first character the label shows
  Ref<Image> caretImage_;
};

}  // namespace engine
