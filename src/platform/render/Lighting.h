#pragma once
// The scene's light, fog and sky. The sun shines along its object's forward axis (+z turned by
// the object's rotation); fog blends towards its colour between two distances from the camera;
// a sky gradient paints the background for one sky material.

#include "platform/render/DirectionalLight.h"
#include "platform/render/Fog.h"
#include "platform/render/MinimapView.h"
#include "platform/render/SkyGradient.h"
