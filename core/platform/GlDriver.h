#pragma once
// Keeps the desktop's GL driver loaded for the life of the process (see
// GlDriver.desktop.cpp); a page's WebGL needs nothing of the kind.
namespace core {

void PinGlDriver();

}  // namespace core
