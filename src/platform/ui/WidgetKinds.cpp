/*
 * Answers what a widget is from the enabled components on its object, looked up afresh at each
 * call. The answers can overlap, except that hidesWhatIsUnder asks hasText and isControl and gives
 * way to both.
 */
#include "platform/ui/WidgetKinds.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace iron {

bool isControl(const SceneObject& o) {
    if (const Ref<Button> b = o.getComponent<Button>(); b && b->enabled() && b->interactable) return true;
    if (const Ref<HoldButton> b = o.getComponent<HoldButton>(); b && b->enabled() && b->interactable) return true;
    const Ref<Slider> s = o.getComponent<Slider>();
    return s && s->enabled() && s->interactable;
}

bool hasText(const SceneObject& o) {
    const Ref<Text> t = o.getComponent<Text>();
    return t && t->enabled() && !t->text.empty();
}

bool showsAnAmount(const SceneObject& o) {
    const Ref<Image> i = o.getComponent<Image>();
    return i && i->enabled() && i->fillMethod != FillMethod::None;
}

// A button's own touchable image is no panel while the button is interactable; once it is not,
// isControl turns false and the same image counts as one. An empty Text does not prevent that
// either.
bool hidesWhatIsUnder(const UiElement& e) {
    const SceneObject& o = *e.object;
    const Ref<Image> i = o.getComponent<Image>();
    return i && i->enabled() && i->raycastTarget && !hasText(o) && !isControl(o);
}

}  // namespace iron
