#include "presentation/RwrdTxtScript.h"

#include "engine/render/Sprite.h"

bool RwrdTxtScript::IsAnimating() const { return world().tweens().IsTweening(sceneObject().instanceId()); }

void RwrdTxtScript::AnimateIn(const std::string&, engine::Sprite*) {}

void RwrdTxtScript::FailIn(engine::Sprite*) {}

REFLECT_TYPE(RwrdTxtScript, Behaviour) {}
