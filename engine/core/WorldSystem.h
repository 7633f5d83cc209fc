#pragma once
// A module that takes part in the frame: physics, animators, UI, input. Systems are created on
// first use by World::GetSystem<T>() and called at their place in the frame order.
namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Lower runs first within a phase.
  virtual int order() const { return 0; }
  virtual void BeginFrame() {}   // input for the frame, UI pointer events
  virtual void FixedStep() {}    // after FixedUpdate: the physics step and its contacts
  virtual void AfterUpdate() {}  // after routines and delayed calls: animators
  virtual void LateFrame() {}    // after LateUpdate: layout
  virtual void EndFrame() {}     // after drawing, before deferred destroys
  virtual void OnWorldTeardown() {}
};

}  // namespace engine
