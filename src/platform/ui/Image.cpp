/*
 * Limits the fill amount set through setFillAmount and describes the image's fields by name.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace iron {

// 1.3 is stored as 1 and -0.2 as 0.
void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::describe(TypeBuilder<Image>& t) {
    t.name("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget)
        .field("crop", &Image::crop);
}

}  // namespace iron
