#pragma once

#include "framework/HandlerList.h"

// Handlers of two ints (int1, int2): notifications carrying two values.
using Void_Int_IntHandler = HandlerList<int, int>;
