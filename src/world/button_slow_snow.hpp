#pragma once

#include "core/base_interactive_obj.hpp"

#include <string>

// A simple tappable (or button): either darkens the screen, waits and creates the next room
// without a walk, or closes the close-up view on its own object.
class ButtonSlowSnow : public BaseInteractiveObj {
public:
    enum class eType { INTERACTIVE_OBJECT = 0, nextPonoramaName = 1 };

    float duration = 0;
    float _from = 0;
    float to = 0;
    std::string nextPonoramaName;
    eType buttonType = eType::INTERACTIVE_OBJECT;

    void onFirstFrame() override;
    void onDestroy() override;
    void Show() override;
    void OnClick() { Show(); }
    engine::Sequence WaitAndLoad(float duration);
};
