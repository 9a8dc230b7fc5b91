#pragma once
// A canvas at the makeover's size with one mask layer of `w` x `h` (its
// origin at the canvas centre), a colour layer and the painting engine: what
// the mask benchmarks paint on.
#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "core/ui/RawImage.h"
#include "makeover/Masking.h"

struct PaintingScene {
  core::Engine engine;
  core::SceneObject* canvas = core::SceneObject::Create("Canvas");
  core::RawImage* mask = nullptr;
  core::RawImage* colour = nullptr;
  makeover::Masking* masking = nullptr;
  PaintingScene(float w, float h) {
    canvas->GetTransform().SetRootRectSize({1080, 1920});
    canvas->GetTransform().SetLocalPosition({540, 960, 0});
    core::SceneObject* m = core::SceneObject::Create("Mask", canvas);
    m->GetTransform().Layout().pivot = {0, 0};
    m->GetTransform().SetSizeDelta({w, h});
    mask = m->AddComponent<core::RawImage>();
    colour = core::SceneObject::Create("Colour", canvas)->AddComponent<core::RawImage>();
    masking = core::SceneObject::Create("Painter")->AddComponent<makeover::Masking>();
  }
};
