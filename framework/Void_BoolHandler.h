#pragma once

#include "framework/HandlerList.h"

// Handlers of one bool (boolParameter): pressed / released notifications of the controls.
using Void_BoolHandler = HandlerList<bool>;
