#pragma once
// A data asset: a read-only record loaded from assets/<folder>/<Name>.json and shared by pointer.
// Its name (the file name without extension) is its identity.
#include <string>

#include "engine/object/Object.h"

namespace engine {

class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  const std::string& assetPath() const { return path_; }  // "GameMaterial/Wood"
  void SetIdentity(std::string path, std::string name) {
    path_ = std::move(path);
    name_ = std::move(name);
  }
  // Called once after the fields were read (and references resolved).
  virtual void OnLoaded() {}

 private:
  std::string path_;
  std::string name_;
};

}  // namespace engine
