#pragma once
// The host tests' fixture is the game's (a running engine and a recording
// host; a message receiver on request).
#include "host/HostLanguage.h"
#include "host/JOperateFunction.h"
#include "host/NativeAdViews.h"
#include "support/GameFixture.h"

using HostFixture = support::GameFixture;
