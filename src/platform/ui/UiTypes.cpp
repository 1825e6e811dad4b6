/*
 * Adds the widget, layout and focus component types to the registry the caller passes in, one call
 * per type, and keeps no state. HoldButton, Canvas, UprightPlacement and ScrollList have no
 * include of their own: they arrive through the headers below.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/IconLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace iron {

void registerUiTypes(TypeRegistry& registry) {
    registry.add<Text>();
    registry.add<Button>();
    registry.add<HoldButton>();
    registry.add<Image>();
    registry.add<IconLabel>();
    registry.add<Slider>();
    registry.add<RectTransform>();
    registry.add<Canvas>();
    registry.add<CompactPlacement>();
    registry.add<UprightPlacement>();
    registry.add<ScrollList>();
    registry.add<FocusScope>();
    registry.add<ModalLayer>();
}

}  // namespace iron
