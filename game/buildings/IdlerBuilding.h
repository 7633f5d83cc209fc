#pragma once
// A building that produces one material by itself: so many units a minute, up to its storage
// capacity, also while the game is closed (credited from the wall clock at the next start). A
// fill bar shows the way to the next unit and a world text "stored/capacity". While anything
// is stored its taker is open; walking in pours the whole store out to the hero, one batch
// and one flying piece per frame, and the counter goes back to zero.
//
// The wall clock is not trusted further than the store can hold: time credited while closed
// is never negative (a clock set back credits nothing and takes nothing away; the next
// production restarts from the new "now") and never more than fills the store.
#include <string>
#include <vector>

#include "buildings/Building.h"

namespace engine {
class Image;
class MeshRenderer;
class Text;
}  // namespace engine

class GameMaterial;
class MaterialTaker;

class IdlerBuilding : public Building {
 public:
  static constexpr int kFirstUnlockAmount = 50;
  static constexpr const char* kAmountKey = "Idler Amount ";
  static constexpr const char* kLastGenTimeKey = "Idler Last Gen Time ";

  GameMaterial* material = nullptr;
  Ref<engine::Text> tmp;
  float genPerMinute = 1.0f;
  int storageCapacity = 100;
  int currentAmount = 0;
  Ref<engine::Image> iconRend;
  Ref<Transform> rewardAnimPivot;
  Ref<MaterialTaker> materialTaker;
  std::vector<Ref<engine::MeshRenderer>> meshes;
  Ref<engine::Image> barFill;

  void Unlock(bool _firstTime) override;
  void Generate(int amount);
  void UpdateText();
  // Bound in the scene data to the taker's completion: the hero collects the store.
  void ObtainReward();

  // Units produced over `minutes` of closed time at `perMinute`, as stored + that, within
  // [0, capacity]; negative or non-finite time counts as none.
  static int Restored(int stored, float perMinute, double minutes, int capacity);
  // The batch paid in one frame while `left` units are still to pour.
  static int BatchFor(int left);

 private:
  Routine WaitAndGenerate();
  Routine Pour(int amount);
  // The produced material's icon and flying pieces; it does not change while the game runs.
  void ShowMaterial();
  std::string AmountKey() const { return kAmountKey + id; }
  std::string TimeKey() const { return kLastGenTimeKey + id; }

  engine::RoutineHandle production_{};
};
