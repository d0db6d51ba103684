/*
 * Registers the probe under the type name that probeObject writes, and its methods as named
 * operations that widgets in content can bind to.
 */
#include "ui_fixture.hpp"

namespace {
const engine::ComponentRegistration<ui_testing::UiProbe> registration("UiProbe");
const engine::OperationRegistration<ui_testing::UiProbe> operations([](auto& ops) {
    using P = ui_testing::UiProbe;
    ops.add("Ping", &P::Ping)
        .add("Named", &P::Named)
        .add("Flag", &P::Flag)
        .add("Amount", &P::Amount)
        .add("Count", &P::Count)
        .add("Fail", &P::Fail)
        .add("Later", &P::Later);
});
} // namespace
