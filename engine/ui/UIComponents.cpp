/*
 * Makes the interface component types known to the shared ComponentRegistry, each under the string
 * name that scene files use for it.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void registerUIComponents() {
    auto& r = ComponentRegistry::instance();
    // The string is what ties a scene file to the class, so a class can be renamed while its
    // string stays, but changing a string breaks the scenes that use it. A new component needs its
    // include above and a line here.
    r.add<UIRoot>("UIRoot");
    r.add<UIPanel>("UIPanel");
    r.add<UIAnchor>("UIAnchor");
    r.add<UIWidget>("UIWidget");
    r.add<UISprite>("UISprite");
    r.add<UILabel>("UILabel");
    r.add<UITexture>("UITexture");
    r.add<UIBoxCollider>("UIBoxCollider");
    r.add<UIEventListener>("UIEventListener");
    r.add<UIToggle>("UIToggle");
    r.add<UIScrollView>("UIScrollView");
    r.add<TweenPosition>("TweenPosition");
    r.add<TweenScale>("TweenScale");
    r.add<TweenAlpha>("TweenAlpha");
    r.add<TweenColor>("TweenColor");
}

} // namespace engine
