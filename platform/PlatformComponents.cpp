/*
 * Registers five components with the engine under their class names and points a bout hook at the
 * double-reward check, so that the bout's side reaches the check through the hook.
 */
#include "platform/PlatformComponents.h"

#include "bout/BoutHooks.h"
#include "platform/ADFree.h"
#include "platform/AnalyticsSetting.h"
#include "platform/ReviveVideo_Button.h"
#include "platform/VideoDouble_Button.h"
#include "platform/Video_Button.h"

#include "engine/core/ComponentRegistry.h"

void registerPlatformComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Video_Button>("Video_Button");
    registry.add<VideoDouble_Button>("VideoDouble_Button");
    registry.add<ReviveVideo_Button>("ReviveVideo_Button");
    registry.add<ADFree>("ADFree");
    registry.add<AnalyticsSetting>("AnalyticsSetting");
    BoutHooks::CanShowDoubleBtn = &VideoDouble_Button::CanShowDoubleBtn;
}
