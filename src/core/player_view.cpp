#include "core/player_view.hpp"

#include "platform/runtime.hpp"

// Asks the current runtime's services on each call and caches nothing.
engine::Ref<PlayerView> PlayerView::Instance() {
    return engine::Runtime::current().services().find<PlayerView>();
}
