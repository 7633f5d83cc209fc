/*
 * Turns pointer reports into calls on handler components. BeginFrame gathers the reports from the
 * installed feed or from Input, and ProcessPointer hit-tests each one and passes it to Press,
 * Drag, Release or EnterAndExit according to its phase. What must outlast one report lives in a
 * PointerEventData per pointer id, which is also the event object the handlers receive. The
 * selection is shared by all pointers and decides which object gets text and keys.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Calls fn on every live handler of kind I on `so`; true when there was one.
template <class I, class Fn>
bool Execute(SceneObject* so, Fn&& fn) {
  // Null and inactive objects count as having no handler, so callers can pass the result of a
  // Ref's get() straight in. The result tells whether a handler was found, even if an earlier
  // handler disabled it before its turn came.
  if (!so || !so->activeInHierarchy()) return false;
  std::vector<Ref<Component>> found;
  for (const auto& c : so->components())
    if (ComponentAs<I>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
  // Handlers may destroy or disable each other.
  for (const Ref<Component>& r : found)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*ComponentAs<I>(c));
  return !found.empty();
}

// The first object from `so` upwards with a live handler of kind I.
template <class I>
SceneObject* HandlerAbove(SceneObject* so) {
  // A disabled handler is passed over and the search goes on to the parents. This is how a press
  // on a plain label inside a button reaches the button.
  for (Transform* t = so ? &so->transform() : nullptr; t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    for (const auto& c : o.components())
      if (ComponentAs<I>(c.get()) && c->isActiveAndEnabled()) return &o;
  }
  return nullptr;
}

template <class I, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* so, Fn&& fn) {
  // Only the nearest object with a handler gets the event; ancestors further up do not. Press
  // keeps the returned object as the one that took the pointer.
  SceneObject* h = HandlerAbove<I>(so);
  if (h) Execute<I>(h, fn);
  return h;
}

// Each object counts as its own ancestor, so the result can be a or b itself. Null, for a missing
// object or for separate trees, makes the walks in EnterAndExit run up to the top.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return &ta->sceneObject();
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  World* w = World::Current();
  return w ? &w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::BeginFrame() {
  if (feed_)
    feed_(*this);
  else
    FeedFromInput();
}

void EventSystem::FeedFromInput() {
  // Every finger is its own pointer. The mouse (pointer -1) only speaks when no finger is down,
  // so a touch the platform also reports as a mouse click is not seen twice.
  const std::vector<Touch> touches = Input::touches();
  // The cast relies on the touch phases and PointerPhase having the same numeric values, so the
  // two enums must change together.
  for (const Touch& t : touches) ProcessPointer(t.fingerId, t.position, static_cast<PointerPhase>(t.phase));
  if (!touches.empty()) return;
  const Vector3 m = Input::mousePosition();
  const Vector2 pos(m.x, m.y);
  PointerPhase phase = PointerPhase::Hover;
  if (Input::GetMouseButtonDown(0))
    phase = PointerPhase::Began;
  else if (Input::GetMouseButtonUp(0))
    phase = PointerPhase::Ended;
  else if (Input::GetMouseButton(0))
    phase = pos == lastMouse_ ? PointerPhase::Stationary : PointerPhase::Moved;
  lastMouse_ = pos;
  ProcessPointer(-1, pos, phase);
}

// Forgets pointers and selection without sending up, exit or deselect events. The feed goes too,
// so a later BeginFrame would read Input until a new one is set.
void EventSystem::OnWorldTeardown() {
  feed_ = nullptr;
  pointers_.clear();
  selected_.reset();
  queuedSelection_.reset();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  std::vector<RaycastResult> out;
  UiSystem* ui = world_.FindSystem<UiSystem>();
  if (!ui) return out;
  std::vector<std::pair<DrawKey, RaycastResult>> hits;
  const std::vector<Graphic*> graphics = ui->graphics();
  for (Graphic* g : graphics) {
    if (!g->raycastTarget || !g->isShown() || !g->canvas()->isScreenSpace()) continue;
    if (!CanvasGroup::AllowsRaycasts(g->sceneObject()) || !g->HitsScreenPoint(screenPosition)) continue;
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(&g->sceneObject());
    r.graphic = Ref<Graphic>(g);
    r.screenPosition = screenPosition;
    // The key is needed whole for the sort, so sortingOrder is copied out before the key is moved
    // into the pair.
    DrawKey key = g->drawKey();
    r.sortingOrder = key.sortingOrder;
    hits.emplace_back(std::move(key), std::move(r));
  }
  // Topmost first; equal keys keep the order of enabling.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(std::move(h.second));
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

void EventSystem::Raycast(PointerEventData& d, Vector2 position) {
  d.position = position;
  d.raycastResults = RaycastAll(position);
  // With nothing hit, an empty result replaces the previous one, so the pointer does not keep
  // pointing at an object it has left.
  d.pointerCurrentRaycast = d.raycastResults.empty() ? RaycastResult{} : d.raycastResults.front();
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, PointerPhase phase, PointerButton button) {
  const bool finger = pointerId >= 0;
  const bool releasing = phase == PointerPhase::Ended || phase == PointerPhase::Canceled;
  // A finger is only tracked from the moment it touches.
  if (finger && !pointers_.count(pointerId) && phase != PointerPhase::Began) {
    // A finger that lifts without ever having been tracked has nothing to release. One first seen
    // while moving or resting is treated as touching down now, so its later events have a press to
    // belong to.
    if (releasing) return;
    phase = PointerPhase::Began;
  }
  auto [it, fresh] = pointers_.try_emplace(pointerId);
  PointerEventData& d = it->second;
  d.pointerId = pointerId;
  d.eventSystem = this;
  d.button = button;
  // d.position still holds the previous report here, so the delta must be taken before Raycast
  // overwrites it. A new pointer or a new press has no earlier point to measure from and gets
  // zero.
  d.delta = fresh || phase == PointerPhase::Began ? Vector2(0.0f) : position - d.position;
  d.used = false;
  Raycast(d, position);
  SceneObject* over = d.pointerCurrentRaycast.gameObject.get();

  switch (phase) {
    case PointerPhase::Began:
      // A press that was never released ends quietly before the new one.
      if (d.pressed) Release(d, over, false);
      Press(d, over);
      break;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
    case PointerPhase::Hover:
      EnterAndExit(d, over);
      if (d.pressed) Drag(d);
      break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
      if (d.pressed) Release(d, over, phase == PointerPhase::Ended);
      // Runs after Release, so up, click and end-drag handlers still see pointerEnter and hovered
      // as they were during the press.
      EnterAndExit(d, finger ? nullptr : over);
      break;
  }
  // Must stay last, since d refers to the entry being erased. The mouse entry is kept and carries
  // its hover state and position into the next report.
  if (finger && releasing) pointers_.erase(pointerId);
}

void EventSystem::Press(PointerEventData& d, SceneObject* over) {
  d.pressed = true;
  d.eligibleForClick = true;
  d.delta = Vector2(0.0f);
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  // Comes before the down event so that a down handler can select its own object without having
  // that undone. Pressing inside the selected object keeps the selection; pressing empty space
  // clears it.
  DeselectIfSelectionChanged(over);
  EnterAndExit(d, over);
  SceneObject* taker = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles down wins over a click handler higher up. If that object has no click
  // handler itself, Release finds a different click target and sends no click.
  if (!taker) taker = HandlerAbove<IPointerClickHandler>(over);
  d.pointerPress = Ref<SceneObject>(taker);
  d.rawPointerPress = Ref<SceneObject>(over);
  d.clickCount = 1;
  d.pointerDrag = Ref<SceneObject>(HandlerAbove<IDragHandler>(over));
  // Called after useDragThreshold was reset to true, so a handler can turn the threshold off for
  // this press. The drag target is settled here and stays the same wherever the pointer moves.
  if (d.pointerDrag)
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
}

void EventSystem::Release(PointerEventData& d, SceneObject* over, bool allowClick) {
  SceneObject* press = d.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The click goes to the pressed object only if the pointer came back up over it.
  SceneObject* clickTarget = HandlerAbove<IPointerClickHandler>(over);
  // The pressed object is read from d again because the up handler has just run. A canceled
  // pointer gets its up event but no click, as does a press whose eligibility a drag took away.
  if (allowClick && press && d.pointerPress.get() == clickTarget && d.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  d.eligibleForClick = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  if (d.pointerDrag && d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag.reset();
  d.pressed = false;
}

void EventSystem::Drag(PointerEventData& d) {
  if (!d.pointerDrag || !d.isPointerMoving()) return;
  if (!d.dragging) {
    const Vector2 moved = d.pressPosition - d.position;
    // Squared lengths are compared to avoid a root. With the default threshold of 10, a move of
    // (6, 8) gives 100, which is not below 100, so the drag begins; (6, 7) gives 85 and waits. The
    // report that starts a drag also sends the first OnDrag.
    if (d.useDragThreshold && glm::dot(moved, moved) < pixelDragThreshold * pixelDragThreshold) return;
    Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  // Dragging something else than the pressed object cancels the press: no click.
  if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
    Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
  }
  Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Keeps hovered equal to the object under the pointer and its ancestors, sending events only for
// the difference. Going from A/B/C to A/D exits C and then B, enters D, and leaves A alone.
void EventSystem::EnterAndExit(PointerEventData& d, SceneObject* newEnter) {
  SceneObject* oldEnter = d.pointerEnter.get();
  if (!newEnter || !oldEnter) {
    // Also taken when the old object no longer exists: its parents cannot be found from it any
    // more, so the exits are sent from the hovered list. The list is copied and cleared first, so
    // handlers see it already empty.
    const std::vector<Ref<SceneObject>> left = d.hovered;
    d.hovered.clear();
    for (const Ref<SceneObject>& h : left) Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    d.pointerEnter.reset();
    if (!newEnter) return;
    oldEnter = nullptr;
  }
  if (oldEnter == newEnter) return;
  SceneObject* common = CommonRoot(oldEnter, newEnter);
  // Leave everything from the old object up to (not including) what both share.
  for (Transform* t = oldEnter ? &oldEnter->transform() : nullptr; t; t = t->parent()) {
    SceneObject* o = &t->sceneObject();
    if (o == common) break;
    // Refs whose objects are gone are dropped in the same pass.
    d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(), [o](const Ref<SceneObject>& h) { return h.get() == o || !h; }),
                    d.hovered.end());
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
  }
  d.pointerEnter = Ref<SceneObject>(newEnter);
  for (Transform* t = &newEnter->transform(); t; t = t->parent()) {
    SceneObject* o = &t->sceneObject();
    if (o == common) break;
    d.hovered.emplace_back(o);
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
  }
}

void EventSystem::DeselectIfSelectionChanged(SceneObject* over) {
  // The nearest object with a select handler is compared, not the hit itself, so pressing a child
  // of the selected control does not take its focus.
  if (HandlerAbove<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(SceneObject* so) {
  // A request made from inside OnDeselect or OnSelect is only noted, and a later one replaces an
  // earlier one. The change under way is completed first.
  if (selecting_) {
    selectionQueued_ = true;
    queuedSelection_ = Ref<SceneObject>(so);
    return;
  }
  // A handful of rounds: controls that keep bouncing the focus must not hang the frame.
  for (int round = 0; round < 8; ++round) {
    if (so != selected_.get()) {
      selecting_ = true;
      BaseEventData e;
      e.eventSystem = this;
      Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(e); });
      // Set between the two events, so OnDeselect still sees the old selection as current and
      // OnSelect sees the new one.
      selected_ = Ref<SceneObject>(so);
      Execute<ISelectHandler>(so, [&](ISelectHandler& h) { h.OnSelect(e); });
      selecting_ = false;
    }
    if (!selectionQueued_) return;
    selectionQueued_ = false;
    // A request still queued after the eighth round is dropped, and the selection stays as that
    // round left it.
    so = queuedSelection_.get();
    queuedSelection_.reset();
  }
}

void EventSystem::ProcessTextInput(const std::string& utf8) {
  // With nothing selected, Execute gets null and the text is dropped.
  Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessKey(UiKey key) {
  Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine
