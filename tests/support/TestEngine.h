#pragma once
// An engine with the component types of every folder this test program
// links, added in layer order as app/main.cpp adds them. Tests of the engine
// itself use core::Engine.
#include "core/Engine.h"

namespace support {

class TestEngine : public core::Engine {
 public:
  TestEngine();
};

}  // namespace support
