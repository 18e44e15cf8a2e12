#pragma once

#include "framework/HandlerList.h"

// Handlers with no arguments: completion notifications, back-key handlers.
using Void_NoneHandler = HandlerList<>;
