/*
 * Registers the text component's content, font and layout options by name through the type
 * builder; it does no measuring or line breaking itself.
 */
#include "platform/ui/Text.h"

namespace iron {

void Text::describe(TypeBuilder<Text>& t) {
    t.name("Text")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace iron
