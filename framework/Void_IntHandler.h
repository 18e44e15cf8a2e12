#pragma once

#include "framework/HandlerList.h"

// Handlers of one int (int1): value-changed notifications.
using Void_IntHandler = HandlerList<int>;
