#include "engine/render/MeshRenderer.h"
